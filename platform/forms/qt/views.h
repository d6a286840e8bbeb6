#pragma once
// The widgets that mirror a form and its controls. Each view reads the state
// back from its control when the core reports a change (Apply) and hands
// what the user does to the backend, which routes it to forms::user.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>
#include <optional>
#include <utility>

#include "platform/forms/forms.h"

class QInputMethodEvent;

namespace formsqt {

class QtBackend;

// Colours set over a widget's palette, each in every colour group as
// QPalette::setColor sets it, but for the text roles' disabled group, which
// keeps the style's greyed text; a later colour of a role replaces an earlier
// one. A kept window's load sets the colours its widgets hold already: they
// are compared with the palette in place before a new one is made.
class PaletteColors {
public:
    void Add(QPalette::ColorRole role, const QColor& color);
    // Gives the widget a palette with these colours unless it holds them.
    void SetOn(QWidget* w) const;

private:
    bool HeldBy(const QPalette& pal) const;
    // The colour `color` of `role` as the group `group` shows it.
    static QColor InGroup(QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color);
    static constexpr int kMost = 4;
    std::pair<QPalette::ColorRole, QColor> set_[kMost];
    int count_ = 0;
};

// A form's window; its own area is the form's inner area.
class FormWindow : public QWidget {
public:
    FormWindow(QtBackend& be, forms::Form& f);
    // The form this window shows; nullptr once it was unloaded.
    forms::Form* FormOf() const { return form_; }
    void Detach() { form_ = nullptr; }
    // The same form is loaded again and shows in this window.
    void Attach(forms::Form& f) { form_ = &f; }
    // Geometry being applied from the core: the window system's echo is no user's doing.
    bool applying = false;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QtBackend& be_;
    forms::Form* form_;
};

// What every control's widget has.
class View {
public:
    View(QtBackend& be, forms::Control& c) : be_(be), c_(c) {}
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual QWidget* Widget() = 0;
    forms::Control& Ctl() const { return c_; }
    // Mirrors one property of the control, or all of them.
    void Apply(forms::Prop p);
    void ApplyAll();
    // The view is shown again for its control's next load: drops what the
    // last showing left behind that no property of the control sets (undo,
    // scroll positions, an open list). ApplyAll follows.
    virtual void Recycle() {}
    // Puts the widget at the control's geometry; `origin` is where the
    // inner area of its container (or the form) starts in the parent widget.
    virtual void Place(QPoint origin);
    // Where the children of a container start inside its widget (its border).
    virtual QPoint ChildOrigin() const { return {}; }
    // Text input method: shows the text being composed (text boxes).
    virtual void ShowPreedit(QInputMethodEvent*) {}

protected:
    virtual void Own(forms::Prop) {}
    virtual void OwnAll() {}
    // Palette roles of the control's BackColor and ForeColor, and whether
    // the widget fills its background.
    virtual QPalette::ColorRole BackRole() const { return QPalette::Window; }
    virtual QPalette::ColorRole ForeRole() const { return QPalette::WindowText; }
    virtual bool Opaque() const { return true; }
    // Colours of the view's own over the control's (set in the same
    // palette, so a load that changes nothing sets nothing).
    virtual void OwnColors(PaletteColors&) const {}
    void ApplyColors();
    // The widget font of a control's font.
    const QFont& QFontOf(const forms::Font& f);
    QtBackend& be_;
    forms::Control& c_;

private:
    std::optional<std::pair<forms::Font, QFont>> font_;  // the last font made
};

// Creates the widget of a control.
View* MakeView(QtBackend& be, forms::Control& c, QWidget* parent);
// Whether the view of a control of this kind can be shown again for the
// control's next load (Recycle and ApplyAll make it what a new one shows);
// otherwise the next load makes a new view.
bool ViewKeptAcrossLoads(forms::ControlKind k);

// Draws lines of the runtime's Line method on a surface.
void PaintDrawing(QWidget* w, const std::vector<forms::DrawnLine>& lines, QPoint origin);

// Shows the mouse pointer of a MousePointer value over a widget.
void ShowMousePointer(QWidget* w, int pointer);
// Paints what changed in the windows before a screen's long work.
void PaintBeforeBusyWork();

// The view of a control whose widget is a W.
template <class W>
class ViewOf : public W, public View {
public:
    ViewOf(QtBackend& be, forms::Control& c, QWidget* parent) : W(parent), View(be, c) {}
    QWidget* Widget() override { return this; }
};

// Widgets that show their content in a box of their own (text boxes, lists,
// pickers, the grid): the control's colours are the box's and its text's.
template <class W>
class BoxViewOf : public ViewOf<W> {
public:
    using ViewOf<W>::ViewOf;

protected:
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    bool Opaque() const override { return false; }
};

// Check box and option button.
// A caption broken at blanks into lines no wider than `width`, when it is
// wider and `height` holds those lines; otherwise the caption as it is.
QString WrapCaption(const QString& caption, const QFont& font, int width, int height);
// Room that the box and its spacing take before a check box's or option
// button's caption.
int CaptionIndent(const QWidget* button);

template <class W>
class CheckableViewOf : public ViewOf<W> {
public:
    using ViewOf<W>::ViewOf;

protected:
    // The runtime decides the value.
    void nextCheckState() override {}
    // The whole control takes clicks, not only its box and caption.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    // Shows the caption, on more lines (broken at blanks) when it is wider
    // than the room beside the box and the control is tall enough for them,
    // as a tall option button or check box wraps its caption.
    void ShowCaption(const QString& caption) {
        caption_ = caption;
        this->setText(WrapCaption(caption_, this->font(), this->width() - CaptionIndent(this), this->height()));
    }
    void resizeEvent(QResizeEvent* e) override {
        W::resizeEvent(e);
        if (!caption_.isNull()) ShowCaption(caption_);
    }
    void changeEvent(QEvent* e) override {
        W::changeEvent(e);
        if (e->type() == QEvent::FontChange && !caption_.isNull()) ShowCaption(caption_);
    }

private:
    QString caption_;
};

// ---------------------------------------------------------------------------

class ButtonView : public ViewOf<QPushButton> {
public:
    ButtonView(QtBackend& be, forms::CommandButton& c, QWidget* parent);

protected:
    void Own(forms::Prop p) override;
    QPalette::ColorRole BackRole() const override { return QPalette::Button; }
    QPalette::ColorRole ForeRole() const override { return QPalette::ButtonText; }
    bool Opaque() const override { return false; }
};

class LabelView : public ViewOf<QLabel> {
public:
    LabelView(QtBackend& be, forms::Label& c, QWidget* parent);
    // A caption that its box cannot hold, not even wrapped, is not cut: the
    // label (without a border) grows to the caption's one line, from its
    // left edge (its right edge when right-aligned), as an autosized label.
    void Place(QPoint origin) override;

protected:
    void Own(forms::Prop p) override;

private:
    QPoint origin_;
    bool placed_ = false;
    // The last caption measured against its box: the box it grew to. A
    // window loaded again places its labels with the same captions.
    struct Fitted {
        QString caption;
        QFont font;
        QRect box, grown;
        int alignment = 0;
    };
    std::optional<Fitted> fitted_;
};

class TextView : public BoxViewOf<QLineEdit> {
public:
    TextView(QtBackend& be, forms::TextBox& c, QWidget* parent);
    void ShowPreedit(QInputMethodEvent* e) override;

protected:
    void Own(forms::Prop p) override;

private:
    void SelectionFromUser();
    forms::TextBox& t_;
    bool syncing_ = false;   // the widget is being set from the core
    bool fromUser_ = false;  // the core is being told the user's selection
    bool preedit_ = false;   // a syllable being composed shows
};

class MultiLineView : public BoxViewOf<QPlainTextEdit> {
public:
    MultiLineView(QtBackend& be, forms::TextBox& c, QWidget* parent);
    void ShowPreedit(QInputMethodEvent* e) override;
    void Recycle() override;

protected:
    void Own(forms::Prop p) override;

private:
    forms::TextBox& t_;
};

class CheckView : public CheckableViewOf<QCheckBox> {
public:
    CheckView(QtBackend& be, forms::CheckBox& c, QWidget* parent);

protected:
    void Own(forms::Prop p) override;
};

class OptionView : public CheckableViewOf<QRadioButton> {
public:
    OptionView(QtBackend& be, forms::OptionButton& c, QWidget* parent);

protected:
    void Own(forms::Prop p) override;
};

class ComboView : public BoxViewOf<QComboBox> {
public:
    ComboView(QtBackend& be, forms::ComboBox& c, QWidget* parent);
    void Recycle() override { hidePopup(); }
    void showPopup() override;

protected:
    void Own(forms::Prop p) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Takes the list's items; items past the list's end may wait while the
    // box is hidden (unless `shown`), until FollowListNow.
    void FollowList(bool shown);
    void FollowListNow();
    bool tail_ = false;  // items past the list's end wait
    forms::ComboBox& cb_;
};

class FrameView : public ViewOf<QGroupBox> {
public:
    FrameView(QtBackend& be, forms::Frame& c, QWidget* parent);

protected:
    void Own(forms::Prop p) override;
};

class PictureView : public ViewOf<QFrame> {
public:
    PictureView(QtBackend& be, forms::PictureBox& c, QWidget* parent);
    QPoint ChildOrigin() const override;

protected:
    void Own(forms::Prop p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    forms::PictureBox& p_;
};

class LineView : public ViewOf<QWidget> {
public:
    LineView(QtBackend& be, forms::Line& c, QWidget* parent);
    void Place(QPoint origin) override;

protected:
    void Own(forms::Prop p) override;
    void paintEvent(QPaintEvent* e) override;
    bool Opaque() const override { return false; }

private:
    forms::Line& l_;
    QPoint a_, b_;  // the ends inside the widget
};

class DateView : public BoxViewOf<QDateTimeEdit> {
public:
    DateView(QtBackend& be, forms::DTPicker& c, QWidget* parent);
    void Recycle() override;

protected:
    void Own(forms::Prop p) override;

private:
    forms::DTPicker& d_;
};

class TabView : public ViewOf<QWidget> {
public:
    TabView(QtBackend& be, forms::TabStrip& c, QWidget* parent);
    QTabBar* Bar() const { return bar_; }

protected:
    void Own(forms::Prop p) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool Opaque() const override { return false; }

private:
    forms::TabStrip& t_;
    QTabBar* bar_;
};

}  // namespace formsqt
