#pragma once
// The widgets that mirror a form and its controls. Each view reads the state
// back from its control when the core reports a change (Apply) and hands
// what the user does to the backend, which routes it to forms::user.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>

#include "platform/forms/forms.h"

class QInputMethodEvent;

namespace formsqt {

class QtBackend;

// A form's window; its own area is the form's inner area.
class FormWindow : public QWidget {
public:
    FormWindow(QtBackend& be, forms::Form& f);
    // The form this window shows; nullptr once it was unloaded.
    forms::Form* FormOf() const { return form_; }
    void Detach() { form_ = nullptr; }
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
    void ApplyColors();
    QtBackend& be_;
    forms::Control& c_;
};

// Creates the widget of a control.
View* MakeView(QtBackend& be, forms::Control& c, QWidget* parent);

// Draws lines of the runtime's Line method on a surface.
void PaintDrawing(QWidget* w, const std::vector<forms::DrawnLine>& lines, QPoint origin);

// ---------------------------------------------------------------------------

class ButtonView : public QPushButton, public View {
public:
    ButtonView(QtBackend& be, forms::CommandButton& c, QWidget* parent);
    QWidget* Widget() override { return this; }

protected:
    void Own(forms::Prop p) override;
    QPalette::ColorRole BackRole() const override { return QPalette::Button; }
    QPalette::ColorRole ForeRole() const override { return QPalette::ButtonText; }
    bool Opaque() const override { return false; }
};

class LabelView : public QLabel, public View {
public:
    LabelView(QtBackend& be, forms::Label& c, QWidget* parent);
    QWidget* Widget() override { return this; }

protected:
    void Own(forms::Prop p) override;
};

class TextView : public QLineEdit, public View {
public:
    TextView(QtBackend& be, forms::TextBox& c, QWidget* parent);
    QWidget* Widget() override { return this; }
    void ShowPreedit(QInputMethodEvent* e) override;

protected:
    void Own(forms::Prop p) override;
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    bool Opaque() const override { return false; }

private:
    void SelectionFromUser();
    forms::TextBox& t_;
    bool syncing_ = false;   // the widget is being set from the core
    bool fromUser_ = false;  // the core is being told the user's selection
};

class MultiLineView : public QPlainTextEdit, public View {
public:
    MultiLineView(QtBackend& be, forms::TextBox& c, QWidget* parent);
    QWidget* Widget() override { return this; }
    void ShowPreedit(QInputMethodEvent* e) override;

protected:
    void Own(forms::Prop p) override;
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    bool Opaque() const override { return false; }

private:
    forms::TextBox& t_;
};

class CheckView : public QCheckBox, public View {
public:
    CheckView(QtBackend& be, forms::CheckBox& c, QWidget* parent);
    QWidget* Widget() override { return this; }

protected:
    void Own(forms::Prop p) override;
    // The runtime decides the value.
    void nextCheckState() override {}
    // The whole control takes clicks, not only its box and caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class OptionView : public QRadioButton, public View {
public:
    OptionView(QtBackend& be, forms::OptionButton& c, QWidget* parent);
    QWidget* Widget() override { return this; }

protected:
    void Own(forms::Prop p) override;
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class ComboView : public QComboBox, public View {
public:
    ComboView(QtBackend& be, forms::ComboBox& c, QWidget* parent);
    QWidget* Widget() override { return this; }

protected:
    void Own(forms::Prop p) override;
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    bool Opaque() const override { return false; }

private:
    forms::ComboBox& cb_;
};

class FrameView : public QGroupBox, public View {
public:
    FrameView(QtBackend& be, forms::Frame& c, QWidget* parent);
    QWidget* Widget() override { return this; }

protected:
    void Own(forms::Prop p) override;
};

class PictureView : public QFrame, public View {
public:
    PictureView(QtBackend& be, forms::PictureBox& c, QWidget* parent);
    QWidget* Widget() override { return this; }
    QPoint ChildOrigin() const override;

protected:
    void Own(forms::Prop p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    forms::PictureBox& p_;
};

class LineView : public QWidget, public View {
public:
    LineView(QtBackend& be, forms::Line& c, QWidget* parent);
    QWidget* Widget() override { return this; }
    void Place(QPoint origin) override;

protected:
    void Own(forms::Prop p) override;
    void paintEvent(QPaintEvent* e) override;
    bool Opaque() const override { return false; }

private:
    forms::Line& l_;
    QPoint a_, b_;  // the ends inside the widget
};

class DateView : public QDateTimeEdit, public View {
public:
    DateView(QtBackend& be, forms::DTPicker& c, QWidget* parent);
    QWidget* Widget() override { return this; }

protected:
    void Own(forms::Prop p) override;
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    bool Opaque() const override { return false; }

private:
    forms::DTPicker& d_;
};

class TabView : public QWidget, public View {
public:
    TabView(QtBackend& be, forms::TabStrip& c, QWidget* parent);
    QWidget* Widget() override { return this; }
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
