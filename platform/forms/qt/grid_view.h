#pragma once
// The spread grid as a table view over the core's grid. The model reads
// every cell from the core when the view paints it; the view mirrors the
// grid's layout (widths, heights, hidden columns, merged cells, headers,
// scroll bars, the active cell) and sends clicks back. Keys go to the
// runtime like every key, which edits the active cell and moves it.
#include <QAbstractTableModel>
#include <QRegion>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/forms/qt/text_widths.h"
#include "platform/forms/qt/views.h"

namespace formsqt {

class SpreadModel : public QAbstractTableModel {
public:
    // Button cells: whether the button can be pressed (a bool); nothing for
    // other cells.
    static constexpr int ButtonRole = Qt::UserRole + 1;

    explicit SpreadModel(forms::Spread& s, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What a data cell shows, read from the core at once (the delegate
    // draws a button cell from it). False for no cell.
    struct Look {
        QString text;
        QFont font;
        QColor fore, back;
        Qt::Alignment align;
        bool button = false;
        bool canPress = false;
    };
    bool LookOf(const QModelIndex& index, Look& look) const;

    // The view starts over (the columns changed, or the form was loaded).
    void Reset();
    // The row count follows the grid's: rows added or removed at the end
    // are told to the view as such. Answers the rows the model had.
    int FollowRows();
    // The form was unloaded: the model shows no row and nothing of the
    // grid from now on (its columns stay, empty).
    void Detach();
    // The form was loaded again with this view kept: the model reads `s`
    // once it is reset.
    void Attach(forms::Spread& s) { s_ = &s; }
    // What a cell, row, column or the whole grid shows changed. The model
    // reads every cell from the core whenever it is asked, so only the
    // repaint waits: the changes are gathered and told to the view once the
    // event loop turns (a screen filling a list changes thousands of cells
    // in a row; telling each one would lay out the headers at each).
    void CellChanged(int col, int row);
    void RowChanged(int row);
    void ColumnChanged(int col);
    void AllChanged();
    // Tells the view what changed since the last time, now.
    void Flush();
    // Flushes every model with changes waiting (before a screen's long work
    // paints the windows as they are).
    static void FlushAll();

private:
    void Waiting();
    // The text a cell shows: the text being typed into the active cell
    // shows in its place.
    QString TextOf(int col, int row) const;
    // The fonts of a grid are few: the last one made is kept.
    QFont FontOf(const forms::Font& f) const;
    forms::Spread* s_;
    mutable forms::Font lastFont_;
    mutable QFont lastQFont_;
    mutable bool hasLastFont_ = false;
    int rows_ = 0, cols_ = 0;
    // Rows or columns of the view that changed.
    forms::IndexRange dataRows_, dataCols_, colHeaders_, rowHeaders_;
    bool waiting_ = false;
};

// Draws button cells as push buttons with their caption; other cells as
// the table draws them, through the style.
class ButtonCellDelegate : public QStyledItemDelegate {
public:
    ButtonCellDelegate(const SpreadModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Cells and button cells painted so far (for the tests).
    mutable int cellsPainted = 0;
    mutable int buttonsPainted = 0;

private:
    void PaintButton(QPainter* painter, const QStyleOptionViewItem& option, const SpreadModel::Look& look) const;
    void PaintText(QPainter* painter, const QStyleOptionViewItem& option, const SpreadModel::Look& look) const;
    const SpreadModel* model_;
};

class GridView : public BoxViewOf<QTableView> {
public:
    GridView(QtBackend& be, forms::Spread& s, QWidget* parent);
    ~GridView() override;
    SpreadModel* Model() const { return model_; }
    ButtonCellDelegate* Delegate() const { return delegate_; }
    void GridChanged(forms::GridPart part, int col, int row);
    void Detach() {
        ForgetWidths();
        sizeWaiting_ = false;
        model_->Detach();
    }
    void Attach() {
        ForgetWidths();
        sizeWaiting_ = false;
        model_->Attach(s_);
    }
    // Every grid whose size change waits follows it now (before a paint
    // that cannot wait for the event loop).
    static void FollowWaitingSizes();
    // Rows changed since the event loop last turned are laid out now (the
    // table does it as the loop turns, or at its next paint).
    void LayOutWaitingRows() { executeDelayedItemsLayout(); }
    // Model resets and rows laid out (height, hidden) so far (for the tests).
    int resets = 0;
    int rowsLaidOut = 0;
    // Before a screen's long work: the grids that show what they showed at
    // their last paint (a repaint waiting for them only restyles them, as
    // when the grid lost the focus to the button that started the work)
    // are painted once the event loop turns, not now. A grid whose content
    // changed since is painted with the rest of the window.
    static void HoldUnchangedPaints();
    // Whether the grid draws its lines itself (as flat one-pixel fills, in
    // the pixels the table's own lines take; the table draws them pixel by
    // pixel): with both headers shown, left to right, no merged cells. The
    // style gives the table a transparent grid colour then.
    bool DrawsOwnGridLines() const;
    // For the tests: whether grids draw their lines themselves, and fill
    // their background only beyond their cells (they do unless told
    // otherwise).
    static void OwnGridLines(bool own);

protected:
    void Own(forms::Prop p) override;
    void OwnAll() override;
    void OwnColors(PaletteColors& colors) const override;
    void ApplyColorsOfSheet();

    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void ApplyLayout();
    void PaintGridLines(const QRegion& region);
    void FillOutsideCells(const QRegion& region);
    // What the grid shows changed: a paint held back is let go.
    void Changed();
    void ReleaseHeldPaint();
    // The active cell's frame follows the focus: only that cell repaints.
    void UpdateActiveCell();
    void ApplyColumn(int col);
    void ApplyRowHeaders();
    void ApplyRow(int row);
    void ApplySpans();
    void ScheduleSpans();
    // Columns of the default width are as wide as their widest text
    // (header included), never narrower than the default: a list whose
    // design names no widths shows whole slip numbers and dates.
    int ShownWidth(int col) const;
    // Forgets the measured width of a column (-1: of every column).
    void ForgetWidths(int col = -1);
    void ScheduleFit();
    // Every column fitted to its texts given the width they need.
    void FitColumns();
    // A column's width as the grid sets it, in pixels.
    int DesignedWidth(int col) const;
    // The active cell becomes the view's current cell, scrolled into view.
    // A grid not on the screen (its form loading, a list filled before its
    // window shows) does that when it shows: the view is laid out once,
    // then, not also for the current cell of each fill.
    void ApplyActive();
    void ApplyActiveNow();
    // Whether a column merges cells, whether one has the default width:
    // asked at every cell a screen fills, so known until columns change.
    bool AnyMerged();
    bool AnyFitted();
    void ColumnsChanged() { anyMerged_ = anyFitted_ = -1; }
    // The grid's size changed: rows added or removed at the end, rows
    // moved, or columns added or removed. A grid with fewer rows than the
    // view is followed once, when the event loop turns or before the grid's
    // next change reaches the view: a screen empties its list and fills it
    // again in one go, and the view would otherwise lose every row and get
    // them back (its scroll bars hidden and shown, its inside laid out
    // twice). Other size changes are followed at once.
    void SizeChanged(int row);
    void FollowWaitingSize();
    // The view's first `kept` rows still show the grid's rows of the same
    // place; the rest of them show other rows now.
    void FollowSize(int kept);
    // Row heights change one by one while a screen fills a list: the row
    // headers repaint once it is done, not at every row.
    void HoldRowHeaders();
    forms::Spread& s_;
    SpreadModel* model_;
    ButtonCellDelegate* delegate_;
    bool hadSpans_ = false;
    bool spansScheduled_ = false;
    bool fitScheduled_ = false;
    bool rowHeadersHeld_ = false;
    bool sizeWaiting_ = false;
    int rowsKept_ = 0;  // while a size change waits: the view's rows still in place
    bool paintHeld_ = false;
    bool activeWaiting_ = false;  // the active cell is applied when the grid shows
    bool heldOpaque_ = false;  // the viewport's, while held
    QRegion heldRegion_;       // what it was asked to paint while held
    // What the grid shows changed since the viewport last painted.
    bool changedSincePaint_ = true;
    int anyMerged_ = -1, anyFitted_ = -1;  // not known while -1
    // Columns the grid shows again once it shows itself: a kept window's
    // load shows every column of the design, most of which its screen hides
    // again at once, before the window shows.
    std::vector<int> columnsToShow_;
    // Shows them, as the grid shows (before it is first laid out).
    void ShowWaitingColumns();
    // Columns fitted to their texts wait for the view to show to be measured.
    bool fitAtShow_ = false;
    mutable std::vector<int> measured_;    // ShownWidth by column, -1: not measured
    mutable std::vector<MeasuredRows> measuredRows_;  // by column: what its last measure found
};

}  // namespace formsqt
