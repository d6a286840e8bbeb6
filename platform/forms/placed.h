#pragma once
// Position and size, in twips, of what has them: forms and controls. The
// accessors are written once here; the owner keeps the geometry (so it is
// saved and restored with the rest of its design) and does the moving:
//   class Control : public Placed<Control> {
//       friend class Placed<Control>;
//       const Geometry& Geo() const { return s_.geo; }
//   public:
//       using Placed<Control>::Move;
//       void Move(double left, double top, double width, double height);
//   };
#include "platform/forms/types.h"

namespace forms {

template <class Owner>
class Placed {
public:
    double Left() const { return Geo().Left; }
    double Top() const { return Geo().Top; }
    double Width() const { return Geo().Width; }
    double Height() const { return Geo().Height; }
    void SetLeft(double v) { Self().Move(v, Geo().Top, Geo().Width, Geo().Height); }
    void SetTop(double v) { Self().Move(Geo().Left, v, Geo().Width, Geo().Height); }
    void SetWidth(double v) { Self().Move(Geo().Left, Geo().Top, v, Geo().Height); }
    void SetHeight(double v) { Self().Move(Geo().Left, Geo().Top, Geo().Width, v); }
    // Moves keeping the size.
    void Move(double left, double top) { Self().Move(left, top, Geo().Width, Geo().Height); }

protected:
    Placed() = default;
    ~Placed() = default;

    // What a move changed.
    enum class Moved { Nothing, Position, Size };
    // Puts the new place into `geo` (a negative size counts as 0) and answers
    // whether it moved, and whether the size changed.
    static Moved Place(Geometry& geo, double left, double top, double width, double height) {
        Geometry g{left, top, width < 0 ? 0 : width, height < 0 ? 0 : height};
        bool sized = g.Width != geo.Width || g.Height != geo.Height;
        if (g.Left == geo.Left && g.Top == geo.Top && !sized) return Moved::Nothing;
        geo = g;
        return sized ? Moved::Size : Moved::Position;
    }

private:
    const Geometry& Geo() const { return static_cast<const Owner&>(*this).Geo(); }
    Owner& Self() { return static_cast<Owner&>(*this); }
};

}  // namespace forms
