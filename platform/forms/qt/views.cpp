/*
 * Shows the controls of a form as Qt widgets and carries the user's input back to the runtime.
 * MakeView picks the view for a control's kind. Apply pushes one property into the widget: it
 * handles the shared ones itself and then calls the view's Own; ApplyAll does this for a whole
 * list in a set order. The other way, widget signals go to the backend, and several views then
 * apply the property again so that the widget shows what the runtime settled on. Blocked signals,
 * flags and comparisons with the control's value keep a pushed value from coming back as user
 * input.
 */
#include "platform/forms/qt/views.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTextBlock>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/page_view_widget.h"
#include "platform/forms/qt/qt_backend.h"

namespace formsqt {

using forms::Prop;

namespace {

Qt::Alignment AlignmentOf(int a) {
    switch (a) {
        case forms::vbRightJustify: return Qt::AlignRight;
        case forms::vbCenter: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}

void NoOwnEditing(QLineEdit* e) {
    // The runtime edits the text: the widget offers no editing of its own.
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setDragEnabled(false);
    e->setAcceptDrops(false);
}

// A picker pattern (yyyy, MM, dd, HH, hh, mm, ss, tt) as a Qt display format.
QString DisplayFormatOf(const std::string& pattern) {
    // Works on runs of one repeated character, so that "yyyy" passes as a unit. "hh:mm tt" gives
    // the runs hh, :, mm, a space and tt, and comes out as "hh:mm AP".
    QString out;
    const QString p = Q(pattern);
    for (qsizetype i = 0; i < p.size();) {
        QChar c = p[i];
        qsizetype n = 1;
        while (i + n < p.size() && p[i + n] == c) ++n;
        if (c == u'y' || c == u'M' || c == u'd' || c == u'H' || c == u'h' || c == u'm' || c == u's') {
            out += p.mid(i, n);
        } else if (c == u't') {
            out += "AP";
        } else if (c == u'\'') {
            for (qsizetype k = 0; k < n; ++k) out += "''";
        } else if (c.unicode() < 0x80 && c.isLetter()) {
            // Qt could read another ASCII letter as a field of its own, so it is quoted: T becomes
            // 'T'. Letters beyond ASCII, such as the Korean date units, need no quotes.
            out += u'\'' + p.mid(i, n) + u'\'';
        } else {
            out += p.mid(i, n);
        }
        i += n;
    }
    return out;
}

// Date and time fall back separately: 30 February 14:00 becomes 1 January 2000, 14:00, and an
// invalid time becomes midnight.
QDateTime ToQDateTime(const vb::Date& d) {
    QDate date(d.year, d.month, d.day);
    if (!date.isValid()) date = QDate(2000, 1, 1);
    QTime time(d.hour, d.minute, d.second);
    if (!time.isValid()) time = QTime(0, 0);
    return QDateTime(date, time);
}

// Milliseconds are dropped: the result counts whole seconds.
vb::Date FromQDateTime(const QDateTime& t) {
    vb::Date d;
    d.year = t.date().year();
    d.month = t.date().month();
    d.day = t.date().day();
    d.hour = t.time().hour();
    d.minute = t.time().minute();
    d.second = t.time().second();
    return d;
}

}  // namespace

// ---------------------------------------------------------------------------
// FormWindow

FormWindow::FormWindow(QtBackend& be, forms::Form& f) : QWidget(nullptr), be_(be), form_(&f) {
    setObjectName(Q(f.Name()));
    // Closing must not delete the window: its end is not decided by Qt's close handling.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

bool FormWindow::event(QEvent* e) {
    // As in the other handlers, nothing goes to the backend while form_ is null.
    if (e->type() == QEvent::WindowActivate && form_) be_.WindowActivated(*this);
    return QWidget::event(e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The runtime decides (QueryUnload may cancel); it hides or unloads the
    // form and the window follows.
    e->ignore();
    if (form_) be_.WindowCloseRequested(*form_);
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only a size that comes from the window system while `applying` is off is reported. A size
    // the program sets itself would otherwise return to the runtime as if the user had dragged the
    // border.
    if (form_ && !applying && e->spontaneous()) be_.WindowResized(*form_, e->size().width(), e->size().height());
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // pos() of a window includes its frame, while the position in the event leaves it out.
    if (form_ && !applying && e->spontaneous()) be_.WindowMoved(*form_, pos().x(), pos().y());
}

void FormWindow::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (form_) PaintDrawing(this, form_->Drawing(), {});
}

// To be called from within w's paintEvent, where Qt allows painting on a widget. `origin` is in
// pixels and is added after the ends are converted, so a picture box can start its drawing inside
// its border.
void PaintDrawing(QWidget* w, const std::vector<forms::DrawnLine>& lines, QPoint origin) {
    if (lines.empty()) return;
    QPainter p(w);
    for (const auto& l : lines) {
        p.setPen(QPen(ToQColor(l.color), 1));
        p.drawLine(origin + QPoint(Px(l.x1), Px(l.y1)), origin + QPoint(Px(l.x2), Px(l.y2)));
    }
}

void ShowMousePointer(QWidget* w, int pointer) {
    Qt::CursorShape shape;
    if (CursorShapeOf(pointer, shape))
        w->setCursor(shape);
    else if (w->testAttribute(Qt::WA_SetCursor))
        w->unsetCursor();
    // (A widget that was given no pointer of its own has none to drop: a
    // load applies the default pointer to every control.)
}

// ---------------------------------------------------------------------------
// View

void View::Place(QPoint origin) {
    Widget()->setGeometry(origin.x() + Px(c_.Left()), origin.y() + Px(c_.Top()), Px(c_.Width()), Px(c_.Height()));
}

// A role given again replaces its colour, so the last caller wins and no further place is used.
// The different roles of one set must not exceed kMost.
void PaletteColors::Add(QPalette::ColorRole role, const QColor& color) {
    for (int i = 0; i < count_; ++i)
        if (set_[i].first == role) {
            set_[i].second = color;
            return;
        }
    Q_ASSERT(count_ < kMost);
    set_[count_++] = {role, color};
}

QColor PaletteColors::InGroup(QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color) {
    // A disabled control's text is greyed as the style greys it, whatever
    // its own colour: a disabled control looks disabled.
    const bool text = role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
    if (group == QPalette::Disabled && text) return QGuiApplication::palette().color(QPalette::Disabled, role);
    return color;
}

bool PaletteColors::HeldBy(const QPalette& pal) const {
    // Setting a colour leaves a palette as it is when each group holds its
    // colour as a plain brush, and has it set.
    for (int i = 0; i < count_; ++i) {
        const auto& [role, color] = set_[i];
        for (int g = 0; g < QPalette::NColorGroups; ++g) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            // The right colour is not enough: one merely inherited would change with the parent's
            // palette, so it counts as not held and SetOn sets it on the widget itself.
            if (!pal.isBrushSet(group, role)) return false;
            const QBrush& b = pal.brush(group, role);
            if (b.style() != Qt::SolidPattern || b.color() != InGroup(group, role, color) ||
                !b.transform().isIdentity())
                return false;
        }
    }
    return true;
}

// Compares first, because a new palette makes Qt send a change event and repaint. Otherwise all
// roles and groups go into one copy, handed over in a single call.
void PaletteColors::SetOn(QWidget* w) const {
    if (HeldBy(w->palette())) return;
    QPalette pal = w->palette();
    for (int i = 0; i < count_; ++i)
        for (int g = 0; g < QPalette::NColorGroups; ++g) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            pal.setColor(group, set_[i].first, InGroup(group, set_[i].first, set_[i].second));
        }
    SetPalette(w, pal);
}

void View::ApplyColors() {
    QWidget* w = Widget();
    PaletteColors colors;
    colors.Add(BackRole(), ToQColor(c_.BackColor()));
    colors.Add(ForeRole(), ToQColor(c_.ForeColor()));
    // Runs after the two common colours, so a view can replace either of them by adding the same
    // role again.
    OwnColors(colors);
    colors.SetOn(w);
    // Inside a frame of the same colour the frame's own look shows through.
    const forms::Control* box = c_.Container();
    const bool sameAsFrame = box && box->Kind() == forms::ControlKind::Frame && box->BackColor() == c_.BackColor();
    w->setAutoFillBackground(Opaque() && !sameAsFrame);
}

void View::Apply(Prop p) {
    QWidget* w = Widget();
    // Silences this widget's own signals, not those of its children: a view with an inner widget,
    // like the tab strip, has to block that one itself.
    QSignalBlocker block(w);
    switch (p) {
        case Prop::Visible: w->setVisible(c_.Visible()); break;
        case Prop::Enabled: w->setEnabled(c_.Enabled()); break;
        case Prop::Font: w->setFont(QFontOf(c_.Font())); break;
        case Prop::ForeColor:
        case Prop::BackColor: ApplyColors(); break;
        case Prop::MousePointer: ShowMousePointer(w, c_.MousePointer()); break;
        case Prop::TabStop:
            // A control that can take focus but is no tab stop still gets it by a click; one that
            // cannot gets it neither way.
            if (!c_.CanTakeFocus())
                w->setFocusPolicy(Qt::NoFocus);
            else
                w->setFocusPolicy(c_.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
            break;
        default: break;
    }
    // Called for the shared properties too, and after they are set: a label refits its caption and
    // the tab strip sizes its bar with the font already changed.
    Own(p);
}

// The reference holds until a call with a different font replaces the stored pair.
const QFont& View::QFontOf(const forms::Font& f) {
    // Each load applies the same font again: it is made once.
    if (!font_ || font_->first != f) font_.emplace(f, ToQFont(f));
    return font_->second;
}

// The order of the list matters. Font comes first because later steps measure with it, List
// precedes ListIndex, Tabs precedes SelectedTab, and Text precedes Selection, since setting a text
// moves the cursor. Visible is last, so that a widget being shown already has its other
// properties. OwnAll runs once the whole list is through.
void View::ApplyAll() {
    // The fore and back colours go into one palette: applying the back
    // colour applies both, and each view's own part of them (the grid's
    // sheet colours, a repaint), so the fore colour is not applied again.
    static const Prop all[] = {
        Prop::Font,      Prop::BackColor,   Prop::Enabled,    Prop::MousePointer, Prop::TabStop, Prop::Caption,
        Prop::Alignment, Prop::BorderStyle, Prop::Appearance, Prop::PasswordChar, Prop::Locked,  Prop::List,
        Prop::Text,      Prop::ListIndex,   Prop::Value,      Prop::Format,       Prop::Tabs,    Prop::SelectedTab,
        Prop::Selection, Prop::Drawing,     Prop::Visible,
    };
    for (Prop p : all) Apply(p);
    OwnAll();
}

// ---------------------------------------------------------------------------
// Command button

ButtonView::ButtonView(QtBackend& be, forms::CommandButton& c, QWidget* parent) : ViewOf(be, c, parent) {
    // With both off the button neither answers Enter as a dialog's default button nor draws the
    // frame of one.
    setAutoDefault(false);
    setDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] { be_.ClickedByMouse(c_); });
}

void ButtonView::Own(Prop p) {
    if (p == Prop::Caption) setText(Q(static_cast<forms::CommandButton&>(c_).Caption()));
}

// ---------------------------------------------------------------------------
// Captions that do not fit

QString WrapCaption(const QString& caption, const QFont& font, int width, int height) {
    // Fills lines word by word and returns them joined by line breaks. The caption comes back
    // unchanged when it already has a line break, fits the width, makes a single line, or would be
    // too high. With a height of 30 and a line spacing of 14, two lines need 28 and are used;
    // three need 42 and are not.
    const QFontMetrics fm(font);
    if (caption.contains(u'\n') || fm.horizontalAdvance(caption) <= width) return caption;
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // The test for an empty line lets a word wider than the whole width stand on a line of its
        // own instead of leaving an empty line before it.
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    if (lines.size() < 2 || lines.size() * fm.lineSpacing() > height) return caption;
    return lines.join(u'\n');
}

// Any button that is not a radio button is measured as a check box. The style is asked on each
// call, as the place depends on the style and on the button's state.
int CaptionIndent(const QWidget* button) {
    // Where the style starts the caption: after the box and its spacing.
    const bool option = qobject_cast<const QRadioButton*>(button) != nullptr;
    QStyleOptionButton opt;
    opt.initFrom(button);
    const QRect text = button->style()->subElementRect(
        option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, button);
    return text.left() + 1;
}

// ---------------------------------------------------------------------------
// Label

LabelView::LabelView(QtBackend& be, forms::Label& c, QWidget* parent) : ViewOf(be, c, parent) {
    setWordWrap(true);
    // Without this QLabel would guess the format, and a caption that looks like markup would be
    // shown as rich text.
    setTextFormat(Qt::PlainText);
}

// Gives the label its designed box and then widens it when the caption, wrapped at that width,
// does not fit. It starts from the designed box each time, so repeated calls do not add up. Own
// calls it again with the kept origin when caption or font changes.
void LabelView::Place(QPoint origin) {
    origin_ = origin;
    placed_ = true;
    View::Place(origin);
    const auto& l = static_cast<forms::Label&>(c_);
    const QString caption = text();
    // A label with a border keeps its designed size, as a larger box would show. So does one with
    // no caption or with line breaks of its own.
    if (l.BorderStyle() != 0 || caption.isEmpty() || caption.contains(u'\n')) return;
    const QRect designed = geometry();
    // The kept fit is good only while everything it was computed from is unchanged. It also serves
    // labels that did not need to grow, and saves measuring the caption again.
    if (fitted_ && fitted_->caption == caption && fitted_->box == designed && fitted_->alignment == l.Alignment() &&
        fitted_->font == font()) {
        if (fitted_->grown != designed) setGeometry(fitted_->grown);
        return;
    }
    QRect box = designed;
    const QFontMetrics fm(font());
    // The height given here is merely large enough not to limit the wrapping; the designed height
    // is compared afterwards.
    const QRect wrapped = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, caption);
    if (wrapped.width() > box.width() || wrapped.height() > box.height()) {
        const int width = std::max(box.width(), fm.horizontalAdvance(caption) + 2);
        // QRect's right edge is left + width - 1. A right-justified box at x 100 with width 80
        // ends at 179; grown to 97 it starts at 179 + 1 - 97 = 83 and still ends at 179.
        if (l.Alignment() == forms::vbRightJustify)
            box.setLeft(box.right() + 1 - width);
        else
            box.setWidth(width);
        box.setHeight(std::max(box.height(), fm.height()));
    }
    fitted_ = Fitted{caption, font(), designed, box, l.Alignment()};
    if (box != designed) setGeometry(box);
}

void LabelView::Own(Prop p) {
    auto& l = static_cast<forms::Label&>(c_);
    switch (p) {
        case Prop::Caption:
            setText(WithoutAccessMarks(Q(l.Caption())));
            // Before the first Place no origin is known; that call will do the fitting.
            if (placed_) Place(origin_);
            break;
        case Prop::Font:
            if (placed_) Place(origin_);
            break;
        case Prop::Alignment: setAlignment(AlignmentOf(l.Alignment()) | Qt::AlignTop); break;
        case Prop::BorderStyle:
            if (l.BorderStyle() == 1) {
                setFrameStyle(QFrame::Panel | QFrame::Sunken);
                setLineWidth(1);
            } else {
                setFrameStyle(QFrame::NoFrame);
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Text box

TextView::TextView(QtBackend& be, forms::TextBox& c, QWidget* parent) : BoxViewOf(be, c, parent), t_(c) {
    NoOwnEditing(this);
    QObject::connect(this, &QLineEdit::selectionChanged, this, [this] { SelectionFromUser(); });
    QObject::connect(this, &QLineEdit::cursorPositionChanged, this, [this] { SelectionFromUser(); });
}

// Turns the widget's selection into the runtime's. The widget counts UTF-16 units and the runtime
// code points: behind one emoji the cursor is at 2 here and at 1 there. Without a selection, the
// cursor position serves as both ends.
void TextView::SelectionFromUser() {
    // Only the mouse selects in the widget itself (keys go to the runtime).
    if (syncing_) return;
    const QString txt = text();
    int start16 = hasSelectedText() ? selectionStart() : cursorPosition();
    int end16 = hasSelectedText() ? start16 + static_cast<int>(selectedText().size()) : start16;
    int start = CodePointIndex(txt, start16);
    int len = CodePointIndex(txt, end16) - start;
    // One act of the user can raise both connected signals; the second finds the runtime up to
    // date and stops here.
    if (start == t_.SelStart() && len == t_.SelLength()) return;
    // Keeps Own from writing the selection back in the middle of a drag. setSelection leaves the
    // cursor at the end of the range, which would turn round a drag towards the left.
    fromUser_ = true;
    be_.Route([&] {
        t_.SetSelStart(start);
        t_.SetSelLength(len);
    });
    fromUser_ = false;
}

void TextView::Own(Prop p) {
    // Text and cursor changes made below must not be taken for the user's; SelectionFromUser
    // returns while this is set.
    syncing_ = true;
    switch (p) {
        case Prop::Text:
        case Prop::PasswordChar: {
            // The text it shows already (a load applying the box's text
            // again) is not set again: setting it would lay it out anew
            // and leave the widget as it is (nothing to undo, not
            // modified); the selection below places the cursor as
            // setting it would have.
            const QString shown = Q(t_.DisplayText());
            if (preedit_ || isModified() || isUndoAvailable() || isRedoAvailable() || shown != text()) setText(shown);
            setAttribute(Qt::WA_InputMethodEnabled, t_.PasswordChar().empty() && !t_.Locked());
            [[fallthrough]];
        }
        case Prop::Selection: {
            if (fromUser_) break;
            const QString txt = text();
            int start = Utf16Index(txt, t_.SelStart());
            // The end is converted as a position of its own, since a length in code points is not
            // one in UTF-16 units. In "a😀b", a start of 1 and a length of 1 give 1 and 3, so two
            // units are selected.
            int end = Utf16Index(txt, t_.SelStart() + t_.SelLength());
            if (end > start)
                setSelection(start, end - start);
            else
                setCursorPosition(start);
            break;
        }
        case Prop::Locked:
            setReadOnly(t_.Locked());
            // Depends on Locked and PasswordChar together, so the same test stands in both cases:
            // either may change alone.
            setAttribute(Qt::WA_InputMethodEnabled, t_.PasswordChar().empty() && !t_.Locked());
            break;
        case Prop::Alignment: setAlignment(AlignmentOf(t_.Alignment()) | Qt::AlignVCenter); break;
        default: break;
    }
    syncing_ = false;
}

// Passes on the composed text without the commit string; otherwise the widget would insert the
// character itself, besides the runtime.
void TextView::ShowPreedit(QInputMethodEvent* e) {
    // The syllable being composed shows in the box; the runtime gets the
    // character once the input method commits it.
    QInputMethodEvent pre(e->preeditString(), e->attributes());
    // text() does not contain the composed part, so comparing texts cannot find it. This flag
    // makes the next Text step call setText even when the texts are equal.
    preedit_ = !e->preeditString().isEmpty();
    syncing_ = true;
    QLineEdit::inputMethodEvent(&pre);
    syncing_ = false;
}

// Multi-line text box: the runtime keeps "\r\n" line ends, the widget "\n".
MultiLineView::MultiLineView(QtBackend& be, forms::TextBox& c, QWidget* parent) : BoxViewOf(be, c, parent), t_(c) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // Tab moves to the next control instead of being typed into the text.
    setTabChangesFocus(true);
}

void MultiLineView::Own(Prop p) {
    switch (p) {
        case Prop::Text:
        case Prop::PasswordChar: {
            QString shown = Q(t_.DisplayText());
            shown.replace("\r\n", "\n");
            // setPlainText drops the undo history and resets the cursor, so an equal text is left
            // alone.
            if (shown != toPlainText()) setPlainText(shown);
            [[fallthrough]];
        }
        case Prop::Selection: {
            // Character positions of the runtime count the "\r" of each line end.
            auto widgetPos = [&](int runtimePos) {
                const QString full = Q(t_.DisplayText());
                int utf16 = Utf16Index(full, runtimePos);
                // In "ab\r\ncd" the runtime's position 4 stands before the c. One "\r" lies to its
                // left, so the widget's position is 3.
                return utf16 - static_cast<int>(full.left(utf16).count(u'\r'));
            };
            QTextCursor cur = textCursor();
            cur.setPosition(widgetPos(t_.SelStart()));
            // The first setPosition moved anchor and cursor together; this one moves the cursor
            // and leaves the anchor, which makes the selection.
            cur.setPosition(widgetPos(t_.SelStart() + t_.SelLength()), QTextCursor::KeepAnchor);
            setTextCursor(cur);
            break;
        }
        case Prop::Locked: setReadOnly(t_.Locked()); break;
        default: break;
    }
}

void MultiLineView::Recycle() {
    // A new box: empty, no undo, scrolled to its start.
    clear();
    horizontalScrollBar()->setValue(0);
}

void MultiLineView::ShowPreedit(QInputMethodEvent* e) {
    QInputMethodEvent pre(e->preeditString(), e->attributes());
    QSignalBlocker block(this);
    QPlainTextEdit::inputMethodEvent(&pre);
}

// ---------------------------------------------------------------------------
// Check box and option button

CheckView::CheckView(QtBackend& be, forms::CheckBox& c, QWidget* parent) : CheckableViewOf(be, c, parent) {
    // clicked is not emitted when setCheckState changes the box, so a value coming from the
    // runtime does not count as a click.
    QObject::connect(this, &QCheckBox::clicked, this, [this] { be_.ClickedByMouse(c_); });
}

void CheckView::Own(Prop p) {
    auto& c = static_cast<forms::CheckBox&>(c_);
    if (p == Prop::Caption) ShowCaption(Q(c.Caption()));
    if (p == Prop::Value) {
        // The third state is open only while the value is grayed; left on, the user's clicks would
        // step through it as well.
        setTristate(c.Value() == forms::vbGrayed);
        setCheckState(c.Value() == forms::vbChecked  ? Qt::Checked
                      : c.Value() == forms::vbGrayed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
    }
}

OptionView::OptionView(QtBackend& be, forms::OptionButton& c, QWidget* parent) : CheckableViewOf(be, c, parent) {
    // It also lets setChecked(false) work: Qt does not uncheck the checked button of an exclusive
    // group.
    setAutoExclusive(false);  // the runtime clears the other options of the container
    QObject::connect(this, &QRadioButton::clicked, this, [this] { be_.ClickedByMouse(c_); });
}

void OptionView::Own(Prop p) {
    auto& o = static_cast<forms::OptionButton&>(c_);
    if (p == Prop::Caption) ShowCaption(Q(o.Caption()));
    if (p == Prop::Value) setChecked(o.Value());
}

// ---------------------------------------------------------------------------
// Combo box

ComboView::ComboView(QtBackend& be, forms::ComboBox& c, QWidget* parent) : BoxViewOf(be, c, parent), cb_(c) {
    // Has to come before lineEdit() is asked for: a combo box has one only while it is editable.
    setEditable(c.Style() != forms::vbComboDropdownList);
    // Otherwise Enter would add the typed text as an item, and the widget's indexes would no
    // longer match the runtime's list.
    setInsertPolicy(QComboBox::NoInsert);
    if (lineEdit()) NoOwnEditing(lineEdit());
    QObject::connect(this, &QComboBox::activated, this, [this](int index) {
        be_.Route([&] { forms::user::SelectItem(cb_, index); });
        // Shows the index the runtime ended with, which may differ from the one picked.
        Apply(Prop::ListIndex);
    });
}

void ComboView::Own(Prop p) {
    switch (p) {
        case Prop::List:
            FollowList(false);
            [[fallthrough]];
        case Prop::ListIndex:
        case Prop::Text:
            if (currentIndex() != cb_.ListIndex()) setCurrentIndex(cb_.ListIndex());
            // Comes after the index, because choosing an item writes its text into the edit field.
            if (isEditable()) setEditText(Q(cb_.Text()));
            break;
        default: break;
    }
}

// Keeps the leading items that agree with the list and replaces the rest: A, B, C against a list
// of A, X keeps A, removes two rows and adds X. In a hidden box, emptying the list sets tail_ and
// leaves A, B, C in place. Adding A and B again still waits; with C all three agree, tail_ clears
// and no row was touched.
void ComboView::FollowList(bool shown) {
    // The items the widget shows as the list has them stay: a list filled
    // an item at a time (a form's load adding its options) takes only the
    // new one, a window loaded again mostly shows the list it showed.
    const int n = cb_.ListCount();
    int kept = 0;
    while (kept < n && kept < count() && itemText(kept) == Q(cb_.List(kept))) ++kept;
    // Unseen, the items past the list's end wait: a hidden window's load
    // empties the list and adds its options again, mostly the same ones.
    // They go before the box shows or opens its list.
    tail_ = kept == n && count() > n && !shown && !isVisible();
    if (tail_) return;
    if (count() > kept) model()->removeRows(kept, count() - kept, rootModelIndex());
    QStringList added;
    for (int i = kept; i < n; ++i) added << Q(cb_.List(i));
    if (!added.isEmpty()) addItems(added);
}

// Removes the waiting items. That can move the current index and change the edit text, so both are
// set again. Apply is not around this call, hence a blocker of its own.
void ComboView::FollowListNow() {
    if (!tail_) return;
    QSignalBlocker block(this);
    FollowList(true);
    setCurrentIndex(cb_.ListIndex());
    if (isEditable()) setEditText(Q(cb_.Text()));
}

void ComboView::showEvent(QShowEvent* e) {
    FollowListNow();
    QComboBox::showEvent(e);
}

void ComboView::showPopup() {
    FollowListNow();
    QComboBox::showPopup();
}

// A hidden box can be painted too, for instance through QWidget::render, without a show event
// before it.
void ComboView::paintEvent(QPaintEvent* e) {
    FollowListNow();
    QComboBox::paintEvent(e);
}

// ---------------------------------------------------------------------------
// Frame and picture box

FrameView::FrameView(QtBackend& be, forms::Frame& c, QWidget* parent) : ViewOf(be, c, parent) {}

void FrameView::Own(Prop p) {
    if (p == Prop::Caption) setTitle(Q(static_cast<forms::Frame&>(c_).Caption()));
}

PictureView::PictureView(QtBackend& be, forms::PictureBox& c, QWidget* parent) : ViewOf(be, c, parent), p_(c) {}

// The inset leaves room for the border. Drawn lines start from the same point in paintEvent.
QPoint PictureView::ChildOrigin() const { return {Px(p_.InsetX()), Px(p_.InsetY())}; }

void PictureView::Own(Prop p) {
    switch (p) {
        case Prop::BorderStyle:
        case Prop::Appearance:
            // The frame depends on both properties, so either one rebuilds it whole and the order
            // in which they arrive does not matter.
            if (p_.BorderStyle() == 0) {
                setFrameStyle(QFrame::NoFrame);
            } else if (p_.Appearance() == 1) {
                setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // two pixels, as InsetX says
            } else {
                setFrameStyle(QFrame::Box | QFrame::Plain);
                setLineWidth(1);
            }
            break;
        case Prop::Drawing:
        case Prop::AutoRedraw:
        case Prop::ForeColor: update(); break;
        default: break;
    }
}

void PictureView::paintEvent(QPaintEvent* e) {
    // The frame is painted first, so that the lines lie over it.
    QFrame::paintEvent(e);
    PaintDrawing(this, p_.Drawing(), ChildOrigin());
}

// ---------------------------------------------------------------------------
// Line

LineView::LineView(QtBackend& be, forms::Line& c, QWidget* parent) : ViewOf(be, c, parent), l_(c) {
    // The widget covers the whole rectangle around the line, and a slanted line leaves most of it
    // empty. Clicks there have to reach what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Makes a rectangle around both ends, padded so that a thick pen is not cut off, and keeps the
// ends relative to it. In pixels, a line from (10, 20) to (40, 50) with width 1 gets a box from
// (9, 19) to (41, 51), and ends at (1, 1) and (31, 31).
void LineView::Place(QPoint origin) {
    const int pad = std::max(1, l_.BorderWidth());
    QPoint a(Px(l_.X1()), Px(l_.Y1())), b(Px(l_.X2()), Px(l_.Y2()));
    QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad);
    a_ = a - box.topLeft();
    b_ = b - box.topLeft();
    setGeometry(box.translated(origin));
    // A line turned to the other diagonal can keep the same rectangle, and setGeometry alone would
    // then not repaint it.
    update();
}

void LineView::Own(Prop p) {
    if (p == Prop::ForeColor || p == Prop::BorderStyle) update();
}

void LineView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(ToQColor(l_.BorderColor()), std::max(1, l_.BorderWidth())));
    p.drawLine(a_, b_);
}

// ---------------------------------------------------------------------------
// Date picker

DateView::DateView(QtBackend& be, forms::DTPicker& c, QWidget* parent) : BoxViewOf(be, c, parent), d_(c) {
    if (lineEdit()) NoOwnEditing(lineEdit());
    QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        vb::Date d = FromQDateTime(t);
        // A value the control already holds needs no report.
        if (d == d_.Value()) return;
        be_.Route([&] { forms::user::SetDate(d_, d); });
        // The runtime may have kept or changed the date. Apply blocks the signals, so showing its
        // value does not lead back here.
        Apply(Prop::Value);
    });
}

void DateView::Recycle() {
    // The part the user stepped into is forgotten: a new picker starts at its first.
    setCurrentSectionIndex(0);
}

void DateView::Own(Prop p) {
    switch (p) {
        case Prop::Value: setDateTime(ToQDateTime(d_.Value())); break;
        case Prop::Format:
            switch (d_.Format()) {
                case forms::dtpLongDate: setDisplayFormat(DisplayFormatOf("yyyy년 M월 d일")); break;
                case forms::dtpTime: setDisplayFormat(DisplayFormatOf("HH:mm:ss")); break;
                case forms::dtpCustom: setDisplayFormat(DisplayFormatOf(d_.CustomFormat())); break;
                default: setDisplayFormat(DisplayFormatOf("yyyy-MM-dd")); break;
            }
            // A calendar is of no use where only the time is shown.
            setCalendarPopup(d_.Format() != forms::dtpTime);
            // setDisplayFormat can change the value, as a format without time fields drops the
            // time of day, so the control's value is set again.
            setDateTime(ToQDateTime(d_.Value()));
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Tab strip: the tabs along the top of a panel.

TabView::TabView(QtBackend& be, forms::TabStrip& c, QWidget* parent)
    : ViewOf(be, c, parent), t_(c), bar_(new QTabBar(this)) {
    // paintEvent draws the panel's frame itself, so the bar leaves out its base line.
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    setFocusProxy(bar_);
    QObject::connect(bar_, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click beside the tabs reports -1.
        if (index < 0) return;
        // The bar counts tabs from 0 and the control from 1: a click on the third tab arrives as 2
        // and selects 3.
        be_.Route([&] { forms::user::SelectTab(t_, index + 1); });
        Apply(Prop::SelectedTab);
    });
    QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        // Covers changes that come without a click, such as by key. After a click the control
        // already has this tab, so it is not selected twice.
        if (index < 0 || index + 1 == t_.SelectedIndex()) return;
        be_.Route([&] { forms::user::SelectTab(t_, index + 1); });
        Apply(Prop::SelectedTab);
    });
}

void TabView::Own(Prop p) {
    // Apply blocks the signals of the outer widget only. Rebuilding the tabs changes the bar's
    // current index several times, which would otherwise select tabs in the control.
    QSignalBlocker block(bar_);
    switch (p) {
        case Prop::Tabs:
            while (bar_->count() > 0) bar_->removeTab(bar_->count() - 1);
            // The first tab added becomes the current one by itself, so the case falls through to
            // restore the control's selection.
            for (int i = 1; i <= t_.TabCount(); ++i) bar_->addTab(Q(t_.TabCaption(i)));
            [[fallthrough]];
        case Prop::SelectedTab: bar_->setCurrentIndex(t_.SelectedIndex() - 1); break;
        // The bar's height follows its font, so its geometry is set again right after.
        case Prop::Font: bar_->setFont(font()); [[fallthrough]];
        case Prop::Geometry: bar_->setGeometry(0, 0, width(), bar_->sizeHint().height()); break;
        default: break;
    }
}

void TabView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

void TabView::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    int barHeight = bar_->sizeHint().height();
    // The frame begins one pixel above the bar's lower edge, so that it meets the tabs: with a bar
    // 24 pixels high its top is at y 23.
    opt.rect = rect().adjusted(0, barHeight - 1, 0, 0);
    opt.shape = bar_->shape();
    opt.tabBarSize = bar_->sizeHint();
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}

// ---------------------------------------------------------------------------

bool ViewKeptAcrossLoads(forms::ControlKind k) {
    // The page viewer keeps drawn pages, its zoom and its scrolling in the
    // widget: it is made anew.
    return k != forms::ControlKind::PageView;
}

// Kind must agree with the control's real class, as the casts are not checked. MultiLine is read
// here once: a text box that changes it later needs a new view, since the two kinds are different
// widgets. The result is null for a kind that has no case.
View* MakeView(QtBackend& be, forms::Control& c, QWidget* parent) {
    using K = forms::ControlKind;
    switch (c.Kind()) {
        case K::CommandButton: return new ButtonView(be, static_cast<forms::CommandButton&>(c), parent);
        case K::TextBox: {
            auto& t = static_cast<forms::TextBox&>(c);
            if (t.MultiLine()) return new MultiLineView(be, t, parent);
            return new TextView(be, t, parent);
        }
        case K::Label: return new LabelView(be, static_cast<forms::Label&>(c), parent);
        case K::CheckBox: return new CheckView(be, static_cast<forms::CheckBox&>(c), parent);
        case K::OptionButton: return new OptionView(be, static_cast<forms::OptionButton&>(c), parent);
        case K::ComboBox: return new ComboView(be, static_cast<forms::ComboBox&>(c), parent);
        case K::Frame: return new FrameView(be, static_cast<forms::Frame&>(c), parent);
        case K::PictureBox: return new PictureView(be, static_cast<forms::PictureBox&>(c), parent);
        case K::Line: return new LineView(be, static_cast<forms::Line&>(c), parent);
        case K::Spread: return new GridView(be, static_cast<forms::Spread&>(c), parent);
        case K::DTPicker: return new DateView(be, static_cast<forms::DTPicker&>(c), parent);
        case K::TabStrip: return new TabView(be, static_cast<forms::TabStrip&>(c), parent);
        case K::PageView: return new PageViewWidget(be, static_cast<forms::PageView&>(c), parent);
    }
    return nullptr;
}

}  // namespace formsqt
