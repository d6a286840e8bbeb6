#include "layout_check.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/views.h"

namespace qttest {
namespace {

using formsqt::CaptionIndent;
using formsqt::S;
using formsqt::WithoutAccessMarks;

std::string Str(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

std::string Str(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The room a text of these lines needs in a font: the widest line, and a
// line height for each line.
QSize TextSize(const QFontMetrics& fm, const QString& text) {
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return {width, static_cast<int>(lines.size()) * fm.height()};
}

bool Fits(const QSize& need, const QSize& room) { return need.width() <= room.width() && need.height() <= room.height(); }

std::string Cut(const QString& text, const QSize& need, const QSize& room) {
    return "\"" + S(text) + "\" needs " + Str(need) + " px, has " + Str(room);
}

// The fault of a caption or text cut by its widget ("" when it fits).
std::string TextFault(QWidget* w) {
    const QFontMetrics fm(w->font());
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const QString text = WithoutAccessMarks(b->text());
        if (text.isEmpty()) return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QSize need = TextSize(fm, text);
        return Fits(need, room.size()) ? std::string() : Cut(text, need, room.size());
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {  // check box, option button
        const QString text = WithoutAccessMarks(b->text());
        if (text.isEmpty()) return {};
        const QSize room(b->width() - CaptionIndent(b), b->height());
        const QSize need = TextSize(fm, text);
        return Fits(need, room) ? std::string() : Cut(text, need, room);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return {};
        const QRect room = l->contentsRect();
        const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QSize need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, l->text()).size();
        return Fits(need, room.size()) ? std::string() : Cut(l->text(), need, room.size());
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // A line of the box's font fits between its frame's edges.
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QSize room(e->width() - 2 * frame, e->height() - 2 * frame);
        const QSize need(fm.horizontalAdvance(e->text()), fm.height());
        return Fits(need, room) ? std::string() : Cut(e->text(), need, room);
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.currentText = c->currentText();
        const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QSize need(fm.horizontalAdvance(c->currentText()), fm.height());
        return Fits(need, room.size()) ? std::string() : Cut(c->currentText(), need, room.size());
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        const QSize need(fm.horizontalAdvance(WithoutAccessMarks(g->title())) + 16, fm.height());
        return Fits(need, g->size()) ? std::string() : Cut(g->title(), need, g->size());
    }
    if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // The date as shown and the button beside it.
        const QSize need(fm.horizontalAdvance(d->text()) + d->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6,
                         fm.height());
        return Fits(need, d->size()) ? std::string() : Cut(d->text(), need, d->size());
    }
    return {};
}

// The cells of a grid cut by their column (the first one of each column),
// the headers included: the first rows and the last ones (a total row).
void GridFaults(QTableView* t, const std::string& name, const std::string& control, const LayoutRules& rules,
                std::vector<std::string>& faults) {
    QAbstractItemModel* m = t->model();
    if (!m || rules.designedCutColumns.count(control + ":*")) return;
    // The table's text margin on each side of a cell, and one for its grid line.
    const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    const int headerMargin = t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, t->horizontalHeader());
    const int count = m->rowCount(), first = std::min(count, 60);
    std::vector<int> rows;
    for (int r = 0; r < count; r = r + 1 < first ? r + 1 : std::max(r + 1, count - 3)) rows.push_back(r);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (t->isColumnHidden(c) || rules.designedCutColumns.count(control + ":" + std::to_string(c + 1))) continue;
        auto check = [&](const QString& text, const QFont& font, const std::string& where, int side) {
            const int room = t->columnWidth(c) - 2 * side - 1;
            if (text.isEmpty()) return false;
            const int need = QFontMetrics(font).horizontalAdvance(text);
            if (need <= room) return false;
            faults.push_back(name + " column " + std::to_string(c + 1) + " " + where + ": \"" + S(text) + "\" needs " +
                             std::to_string(need) + " px, has " + std::to_string(room));
            return true;
        };
        if (t->horizontalHeader()->isVisible()) {
            const QVariant f = m->headerData(c, Qt::Horizontal, Qt::FontRole);
            if (check(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                      f.isValid() ? f.value<QFont>() : t->horizontalHeader()->font(), "header", headerMargin))
                continue;
        }
        for (int r : rows) {
            if (t->isRowHidden(r) || m->data(m->index(r, c), formsqt::SpreadModel::ButtonRole).isValid()) continue;
            const QVariant f = m->data(m->index(r, c), Qt::FontRole);
            if (check(m->data(m->index(r, c), Qt::DisplayRole).toString(), f.isValid() ? f.value<QFont>() : t->font(),
                      "row " + std::to_string(r + 1), margin))
                break;
        }
    }
}

// Where the ink of a text box's or a label's text lies, in the widget's own
// coordinates (an empty rectangle for other widgets and empty texts).
QRect InkOf(QWidget* w) {
    const QFontMetrics fm(w->font());
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text().isEmpty()) return {};
        // The line edit's line: inside its frame and one pixel of margin,
        // placed by its vertical alignment.
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QRect line = e->rect().adjusted(frame, frame + 1, -frame, -frame - 1);
        int top = line.top() + (line.height() - fm.height() + 1) / 2;
        if (e->alignment() & Qt::AlignTop) top = line.top();
        if (e->alignment() & Qt::AlignBottom) top = line.bottom() + 1 - fm.height();
        return fm.tightBoundingRect(e->text()).translated(line.left(), top + fm.ascent());
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return {};
        // The lines as laid out, less the blank rows above the first line's
        // ink and below the last line's.
        const QRect room = l->contentsRect();
        const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect lines = fm.boundingRect(room, flags, l->text());
        const QRect ink = fm.tightBoundingRect(l->text());
        return lines.adjusted(0, fm.ascent() + ink.top(), 0, -(fm.descent() - 1 - ink.bottom()));
    }
    return {};
}

// What may hide part of `w` from outside its containers: each container
// holding it (up to the window), paired with every shown sibling stacked
// above that container (a grid laid over the lower edge of a frame).
std::vector<std::pair<QWidget*, QWidget*>> CoveringSiblings(QWidget* win, QWidget* w) {
    std::vector<std::pair<QWidget*, QWidget*>> found;
    for (QWidget* box = w ? w->parentWidget() : nullptr; box && box != win; box = box->parentWidget()) {
        QWidget* parent = box->parentWidget();
        if (!parent) break;
        bool above = false;
        for (QObject* o : parent->children()) {
            if (o == box) {
                above = true;
                continue;
            }
            auto* sibling = qobject_cast<QWidget*>(o);
            if (above && sibling && sibling->isVisible() && !sibling->isWindow()) found.push_back({box, sibling});
        }
    }
    return found;
}

bool Designed(const LayoutRules& rules, const std::string& a, const std::string& b) {
    return rules.designedOverlaps.count({a, b}) || rules.designedOverlaps.count({b, a});
}

}  // namespace

std::vector<std::string> LayoutFaults(formsqt::QtBackend& ui, const forms::Form& form, const LayoutRules& rules) {
    std::vector<std::string> faults;
    QWidget* win = ui.WindowOf(form);
    if (!win) return {form.Name() + ": no window"};
    struct Shown {
        const forms::Control* c;
        QWidget* w;
    };
    std::vector<Shown> shown;
    auto NameOf = [&](QWidget* w) {
        for (const forms::Control* c : form.Controls())
            if (ui.WidgetOf(*c) == w) return c->Name();
        return std::string("a widget");
    };
    for (const forms::Control* c : form.Controls()) {
        QWidget* w = ui.WidgetOf(*c);
        if (!w || !w->isVisibleTo(win)) continue;
        shown.push_back({c, w});
        const std::string name = form.Name() + "." + c->Name();
        // Inside its form, or inside the inner area of its container.
        QWidget* parent = w->parentWidget();
        // A frame's controls are placed from its outer corner (they may
        // cover its border line); a picture box's inside its border.
        const QRect room =
            parent == win || qobject_cast<QGroupBox*>(parent) ? parent->rect() : parent->contentsRect();
        // A line's widget reaches a pen's width past its ends, and a line may end
        // on the far edge of its form.
        const int pad = c->Kind() == forms::ControlKind::Line ? 2 : 0;
        const QRect placed = w->geometry().adjusted(pad, pad, -pad, -pad);
        const std::string where = parent == win ? form.Name() : c->Container()->Name();
        if (!room.contains(placed) && !rules.designedPastEdge.count(c->Name()))
            faults.push_back(name + ": " + Str(w->geometry()) + " lies outside " + where + " (" + Str(room) + ")");
        // One designed past the edge still shows the whole of its text, and
        // no control laid over its container hides any of it.
        const QRect ink = InkOf(w);
        if (!ink.isEmpty() && !room.contains(ink.translated(w->pos())))
            faults.push_back(name + ": its text " + Str(ink.translated(w->pos())) + " is cut by the edge of " +
                             where + " (" + Str(room) + ")");
        for (const auto& [box, over] : CoveringSiblings(win, ink.isEmpty() ? nullptr : w)) {
            const QRect seen(w->mapTo(box->parentWidget(), ink.topLeft()), ink.size());
            if (seen.intersects(over->geometry()) && !Designed(rules, c->Name(), NameOf(over)))
                faults.push_back(name + ": its text " + Str(seen) + " lies under " + NameOf(over) + " " +
                                 Str(over->geometry()));
        }
        if (c->Kind() == forms::ControlKind::Spread) {
            if (auto* t = qobject_cast<QTableView*>(w)) GridFaults(t, name, c->Name(), rules, faults);
        } else if (std::string cut = TextFault(w); !cut.empty()) {
            faults.push_back(name + ": " + cut);
        }
    }
    // Controls of the same container that cover each other; lines are drawn
    // over whatever they cross.
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            if (a.w->parentWidget() != b.w->parentWidget()) continue;
            if (a.c->Kind() == forms::ControlKind::Line || b.c->Kind() == forms::ControlKind::Line) continue;
            const QRect both = a.w->geometry() & b.w->geometry();
            if (both.isEmpty() || Designed(rules, a.c->Name(), b.c->Name())) continue;
            faults.push_back(form.Name() + "." + a.c->Name() + " and " + b.c->Name() + " overlap by " + Str(both));
        }
    }
    return faults;
}

}  // namespace qttest
