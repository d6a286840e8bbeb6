#pragma once
// Basic types of the form runtime: colours, fonts, constants, multicast events
// and the design description a form gives each of its controls.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms {

class Control;
class Form;

// ---------------------------------------------------------------------------
// Colours: 0x00BBGGRR; a value with the high bit set names a system colour.
using Color = std::uint32_t;

constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr Color vbBlack = 0x000000;
constexpr Color vbRed = 0x0000FF;
constexpr Color vbGreen = 0x00FF00;
constexpr Color vbYellow = 0x00FFFF;
constexpr Color vbBlue = 0xFF0000;
constexpr Color vbMagenta = 0xFF00FF;
constexpr Color vbCyan = 0xFFFF00;
constexpr Color vbWhite = 0xFFFFFF;

constexpr Color vbScrollBars = 0x80000000;
constexpr Color vbDesktop = 0x80000001;
constexpr Color vbWindowBackground = 0x80000005;
constexpr Color vbWindowText = 0x80000008;
constexpr Color vbApplicationWorkspace = 0x8000000C;
constexpr Color vbHighlight = 0x8000000D;
constexpr Color vbHighlightText = 0x8000000E;
constexpr Color vbButtonFace = 0x8000000F;
constexpr Color vbButtonShadow = 0x80000010;
constexpr Color vbGrayText = 0x80000011;
constexpr Color vbButtonText = 0x80000012;

constexpr bool IsSystemColor(Color c) { return (c & 0x80000000u) != 0; }

// ---------------------------------------------------------------------------
struct Font {
    std::string Name = "굴림";
    double Size = 9;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    bool operator==(const Font&) const = default;
};

// ---------------------------------------------------------------------------
// Constants of the runtime.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// QueryUnload reasons.
constexpr int vbFormControlMenu = 0;  // the user closed the window
constexpr int vbFormCode = 1;         // Unload from code
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;

// CheckBox values.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// Alignment of text boxes and labels.
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// Form BorderStyle.
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbSizableToolWindow = 5;

// WindowState.
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// StartUpPosition.
constexpr int vbStartUpManual = 0;
constexpr int vbStartUpOwner = 1;
constexpr int vbStartUpScreen = 2;

// MousePointer.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbCrosshair = 2;
constexpr int vbIbeam = 3;
constexpr int vbSizePointer = 5;
constexpr int vbSizeNESW = 6;
constexpr int vbSizeNS = 7;
constexpr int vbSizeNWSE = 8;
constexpr int vbSizeWE = 9;
constexpr int vbUpArrow = 10;
constexpr int vbHourglass = 11;
constexpr int vbNoDrop = 12;

// ComboBox Style.
constexpr int vbComboDropdown = 0;
constexpr int vbComboSimple = 1;
constexpr int vbComboDropdownList = 2;

// ZOrder positions.
constexpr int vbBringToFront = 0;
constexpr int vbSendToBack = 1;

// Mouse buttons.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

// Twips per pixel of the screen the runtime reports.
constexpr int kTwipsPerPixel = 15;

// ---------------------------------------------------------------------------
// Multicast events and the links to their handlers.
//
//   Btn.Click += [this] { ... };              // kept for the life of the event
//   forms::Subscription link = Pic.Resize.Add([this] { Relayout(); });
//   link.Reset();                            // or let it go out of scope
//
// Handlers run in the order they were added; a handler may add or remove
// handlers while the event fires (the change applies to the next firing).

namespace detail {
// The handler list an event shares with its subscriptions, so that a
// subscription that outlives its event finds it gone instead of dangling.
class HandlerList {
public:
    virtual ~HandlerList() = default;
    virtual void Remove(int id) = 0;
};
}  // namespace detail

// The link between an event and one handler: the handler is removed when the
// subscription goes (destroyed, assigned over or Reset). Release keeps the
// handler for the rest of the event's life and forgets the link. Move-only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : list_(std::move(o.list_)), id_(o.id_) { o.list_.reset(); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            list_ = std::move(o.list_);
            id_ = o.id_;
            o.list_.reset();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now (nothing when already unlinked or the event is gone).
    void Reset() {
        if (auto list = list_.lock()) list->Remove(id_);
        list_.reset();
    }
    // Leaves the handler in place for the event's life; the subscription is
    // empty afterwards.
    void Release() { list_.reset(); }
    // Whether the subscription still holds a handler of a living event.
    bool Linked() const { return !list_.expired(); }
    explicit operator bool() const { return Linked(); }

private:
    template <class... Args>
    friend class Event;
    Subscription(std::weak_ptr<detail::HandlerList> list, int id) : list_(std::move(list)), id_(id) {}
    std::weak_ptr<detail::HandlerList> list_;
    int id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler for as long as the returned subscription lives.
    Subscription Add(Handler h) {
        int id = List().Insert(std::move(h));
        return Subscription(list_, id);
    }
    // Adds a handler for the life of the event (a form's handlers of its own
    // controls).
    void operator+=(Handler h) { List().Insert(std::move(h)); }
    void Clear() {
        if (list_) list_->entries.clear();
    }
    bool Empty() const { return Count() == 0; }
    size_t Count() const { return list_ ? list_->entries.size() : 0; }

    // Runs the handlers present when the firing starts, in the order they
    // were added. A handler removed by an earlier one of the same firing
    // (subscription reset, Clear) does not run; one added during the firing
    // runs from the next firing on.
    void operator()(Args... args) const {
        if (!list_ || list_->entries.empty()) return;
        const std::shared_ptr<Entries> list = list_;  // alive even if a handler ends the event
        const auto copy = list->entries;
        for (const auto& e : copy)
            if (list->Contains(e.id)) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    struct Entries : detail::HandlerList {
        std::vector<Entry> entries;
        int lastId = 0;
        int Insert(Handler h) {
            entries.push_back({++lastId, std::move(h)});
            return lastId;
        }
        void Remove(int id) override {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
        bool Contains(int id) const {
            return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        }
    };
    Entries& List() {
        if (!list_) list_ = std::make_shared<Entries>();
        return *list_;
    }
    std::shared_ptr<Entries> list_;
};

// ---------------------------------------------------------------------------
// The shape of every property setter: compare, assign, notify. Answers whether
// the value changed (the setter may then do more, such as firing an event).
//   bool SetProp(T& field, U&& value, Prop p) { return AssignAndNotify(field, value, [&] { Changed(p); }); }
template <class T, class U, class Notify>
bool AssignAndNotify(T& field, U&& value, Notify&& notify) {
    if (field == value) return false;
    field = std::forward<U>(value);
    notify();
    return true;
}

// ---------------------------------------------------------------------------
// Position and size in twips. For a Line control the four numbers are
// X1, Y1, X2, Y2.
struct Geometry {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// The design of a control or form as the screen declares it: every field not
// given keeps the runtime's default. Written fluently:
//   D().Caption("확 인").Font(kBold).In(PicCal).Tag("S")
class Design {
public:
    std::optional<std::string> caption, text, tag, passwordChar, format;
    std::optional<forms::Font> font;
    std::optional<Color> fore, back;
    std::optional<int> alignment, maxLength, value, style, borderStyle, appearance, mousePointer;
    std::optional<int> startUpPosition, windowState;
    std::optional<double> left, top, width, height;
    std::vector<std::string> items;
    Control* container = nullptr;
    bool hidden = false, disabled = false, noTabStop = false, locked = false, multiLine = false;
    bool noControlBox = false, noMinButton = false, noMaxButton = false, keyPreview = false;
    bool autoRedraw = false, topMost = false;

    // clang-format off
    Design& Caption(std::string s) { caption = std::move(s); return *this; }
    Design& Text(std::string s) { text = std::move(s); return *this; }
    Design& Tag(std::string s) { tag = std::move(s); return *this; }
    Design& Font(forms::Font f) { font = std::move(f); return *this; }
    Design& Fore(Color c) { fore = c; return *this; }
    Design& Back(Color c) { back = c; return *this; }
    Design& Hidden() { hidden = true; return *this; }
    Design& Disabled() { disabled = true; return *this; }
    Design& NoTabStop() { noTabStop = true; return *this; }
    Design& In(Control& c) { container = &c; return *this; }
    Design& Align(int a) { alignment = a; return *this; }
    Design& MaxLength(int n) { maxLength = n; return *this; }
    Design& Password(std::string ch) { passwordChar = std::move(ch); return *this; }
    Design& Locked() { locked = true; return *this; }
    Design& MultiLine() { multiLine = true; return *this; }
    Design& Value(int v) { value = v; return *this; }
    Design& Style(int s) { style = s; return *this; }
    Design& Border(int b) { borderStyle = b; return *this; }
    Design& Appearance(int a) { appearance = a; return *this; }
    Design& Pointer(int p) { mousePointer = p; return *this; }
    Design& Items(std::vector<std::string> v) { items = std::move(v); return *this; }
    Design& Format(std::string f) { format = std::move(f); return *this; }
    Design& AutoRedraw() { autoRedraw = true; return *this; }
    // Form-level design.
    Design& Pos(double l, double t) { left = l; top = t; return *this; }
    Design& Size(double w, double h) { width = w; height = h; return *this; }
    Design& NoControlBox() { noControlBox = true; return *this; }
    Design& NoMinButton() { noMinButton = true; return *this; }
    Design& NoMaxButton() { noMaxButton = true; return *this; }
    Design& KeyPreview() { keyPreview = true; return *this; }
    Design& StartUp(int p) { startUpPosition = p; return *this; }
    Design& TopMost() { topMost = true; return *this; }
    // clang-format on
};

using D = Design;

}  // namespace forms
