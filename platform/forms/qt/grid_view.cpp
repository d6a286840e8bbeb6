#include "platform/forms/qt/grid_view.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTimer>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/qt_backend.h"
#include "platform/forms/qt/text_widths.h"

namespace formsqt {

using forms::GridPart;
using forms::Spread;

// ---------------------------------------------------------------------------
// Model: rows and columns of the view are the grid's data rows and columns
// (1..MaxRows, 1..MaxCols); row 0 and column 0 are the headers.

SpreadModel::SpreadModel(Spread& s, QObject* parent) : QAbstractTableModel(parent), s_(&s) {
    rows_ = s.MaxRows();
    cols_ = s.MaxCols();
}

int SpreadModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int SpreadModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

namespace {
Qt::Alignment CellAlignmentOf(int hAlign) {
    const Qt::Alignment h = hAlign == forms::TypeHAlignRight    ? Qt::AlignRight
                            : hAlign == forms::TypeHAlignCenter ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}
}  // namespace

QString SpreadModel::TextOf(int col, int row) const {
    if (s_->Editing() && s_->ActiveCol() == col && s_->ActiveRow() == row) return Q(s_->EditText());
    return Q(s_->GetText(col, row));
}

QFont SpreadModel::FontOf(const forms::Font& f) const {
    if (!hasLastFont_ || !(lastFont_ == f)) {
        lastFont_ = f;
        lastQFont_ = ToQFont(f);
        hasLastFont_ = true;
    }
    return lastQFont_;
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const {
    if (!s_ || !index.isValid() || index.row() >= rows_ || index.column() >= cols_) return {};
    const int col = index.column() + 1, row = index.row() + 1;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return TextOf(col, row);
        case Qt::TextAlignmentRole: return QVariant::fromValue(CellAlignmentOf(s_->Resolved(col, row).hAlign));
        case Qt::FontRole: return FontOf(s_->Resolved(col, row).font);
        case Qt::ForegroundRole:
            if (s_->IsRowSelected(row)) return QApplication::palette().color(QPalette::HighlightedText);
            return ToQColor(s_->Resolved(col, row).fore);
        case Qt::BackgroundRole:
            if (s_->IsRowSelected(row)) return QApplication::palette().color(QPalette::Highlight);
            return ToQColor(s_->Resolved(col, row).back);
        case ButtonRole:
            if (s_->Resolved(col, row).type != forms::CellType::Button) return {};
            return s_->CanPress(col, row);
        default: return {};
    }
}

bool SpreadModel::LookOf(const QModelIndex& index, Look& look) const {
    if (!s_ || !index.isValid() || index.model() != this || index.row() >= rows_ || index.column() >= cols_)
        return false;
    const int col = index.column() + 1, row = index.row() + 1;
    const forms::CellStyle style = s_->Resolved(col, row);
    if (s_->Editing() && s_->ActiveCol() == col && s_->ActiveRow() == row) {
        look.text = Q(s_->EditText());
    } else {
        std::string scratch;
        const std::string_view text = s_->GetText(col, row, style, scratch);
        look.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    look.font = FontOf(style.font);
    if (s_->IsRowSelected(row)) {
        const QPalette pal = QApplication::palette();
        look.fore = pal.color(QPalette::HighlightedText);
        look.back = pal.color(QPalette::Highlight);
    } else {
        look.fore = ToQColor(style.fore);
        look.back = ToQColor(style.back);
    }
    look.align = CellAlignmentOf(style.hAlign);
    look.button = style.type == forms::CellType::Button;
    look.canPress = look.button && s_->CanPress(col, row);
    return true;
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!s_ || section < 0) return {};
    const bool horizontal = orientation == Qt::Horizontal;
    if (horizontal ? section >= cols_ : section >= rows_) return {};
    const int col = horizontal ? section + 1 : 0, row = horizontal ? 0 : section + 1;
    switch (role) {
        case Qt::DisplayRole: return Q(s_->GetText(col, row));
        case Qt::FontRole: return FontOf(s_->Resolved(col, row).font);
        case Qt::ForegroundRole: return ToQColor(s_->Resolved(col, row).fore);
        case Qt::BackgroundRole: return ToQColor(s_->Resolved(col, row).back);
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        default: return {};
    }
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const {
    if (!s_ || !index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Locked and static cells cannot be edited.
    if (s_->CanEdit(index.column() + 1, index.row() + 1)) f |= Qt::ItemIsEditable;
    return f;
}

void SpreadModel::Reset() {
    beginResetModel();
    rows_ = s_ ? s_->MaxRows() : 0;
    cols_ = s_ ? s_->MaxCols() : 0;
    dataRows_ = dataCols_ = colHeaders_ = rowHeaders_ = {};
    endResetModel();
}

int SpreadModel::FollowRows() {
    const int before = rows_;
    const int rows = s_ ? s_->MaxRows() : 0;
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    return before;
}

void SpreadModel::Detach() {
    beginResetModel();
    s_ = nullptr;
    // The columns stay, empty: the form loaded again with as many columns
    // and no rows finds its view of the size it has.
    rows_ = 0;
    dataRows_ = dataCols_ = colHeaders_ = rowHeaders_ = {};
    endResetModel();
}

namespace {
// The models with changes not yet told to their views.
std::vector<QPointer<SpreadModel>>& WaitingModels() {
    static std::vector<QPointer<SpreadModel>> models;
    return models;
}
}  // namespace

void SpreadModel::Waiting() {
    if (waiting_) return;
    waiting_ = true;
    WaitingModels().emplace_back(this);
    QTimer::singleShot(0, this, [this] { Flush(); });
}

void SpreadModel::Flush() {
    if (!waiting_) return;
    waiting_ = false;
    auto& models = WaitingModels();
    models.erase(std::remove_if(models.begin(), models.end(),
                                [this](const QPointer<SpreadModel>& m) { return !m || m == this; }),
                 models.end());
    // Rows or columns gone since are no longer in the view.
    auto clamp = [](forms::IndexRange& span, int count) {
        forms::IndexRange s = span;
        span = {};
        s.last = std::min(s.last, count - 1);
        s.first = std::max(s.first, 0);
        return s;
    };
    const forms::IndexRange colHeaders = clamp(colHeaders_, cols_), rowHeaders = clamp(rowHeaders_, rows_);
    const forms::IndexRange rows = clamp(dataRows_, rows_), cols = clamp(dataCols_, cols_);
    if (!colHeaders.Empty()) emit headerDataChanged(Qt::Horizontal, colHeaders.first, colHeaders.last);
    if (!rowHeaders.Empty()) emit headerDataChanged(Qt::Vertical, rowHeaders.first, rowHeaders.last);
    if (!rows.Empty() && !cols.Empty()) emit dataChanged(index(rows.first, cols.first), index(rows.last, cols.last));
}

void SpreadModel::FlushAll() {
    GridView::FollowWaitingSizes();
    // Flush takes each model off the list.
    auto& models = WaitingModels();
    while (!models.empty()) {
        QPointer<SpreadModel> m = models.back();
        if (m)
            m->Flush();
        else
            models.pop_back();
    }
}

void SpreadModel::CellChanged(int col, int row) {
    if (row == 0 && col >= 1 && col <= cols_) {
        colHeaders_.Add(col - 1, col - 1);
    } else if (col == 0 && row >= 1 && row <= rows_) {
        rowHeaders_.Add(row - 1, row - 1);
    } else if (row >= 1 && row <= rows_ && col >= 1 && col <= cols_) {
        dataRows_.Add(row - 1, row - 1);
        dataCols_.Add(col - 1, col - 1);
    } else {
        return;
    }
    Waiting();
}

void SpreadModel::RowChanged(int row) {
    if (cols_ == 0) return;
    if (row == 0) {
        colHeaders_.Add(0, cols_ - 1);
    } else if (row >= 1 && row <= rows_) {
        dataRows_.Add(row - 1, row - 1);
        dataCols_.Add(0, cols_ - 1);
        rowHeaders_.Add(row - 1, row - 1);
    } else {
        return;
    }
    Waiting();
}

void SpreadModel::ColumnChanged(int col) {
    if (rows_ == 0) return;
    if (col == 0) {
        rowHeaders_.Add(0, rows_ - 1);
    } else if (col >= 1 && col <= cols_) {
        dataRows_.Add(0, rows_ - 1);
        dataCols_.Add(col - 1, col - 1);
        colHeaders_.Add(col - 1, col - 1);
    } else {
        return;
    }
    Waiting();
}

void SpreadModel::AllChanged() {
    if (cols_ > 0) colHeaders_.Add(0, cols_ - 1);
    if (rows_ > 0) rowHeaders_.Add(0, rows_ - 1);
    if (rows_ > 0 && cols_ > 0) {
        dataRows_.Add(0, rows_ - 1);
        dataCols_.Add(0, cols_ - 1);
    }
    if (cols_ > 0 || rows_ > 0) Waiting();
}

// ---------------------------------------------------------------------------
// Button cells

void ButtonCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    ++cellsPainted;
    SpreadModel::Look look;
    if (!model_ || !model_->LookOf(index, look)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (look.button) {
        PaintButton(painter, option, look);
        return;
    }
    // A cell with the focus frame, or of more than one line, as the style
    // draws it; any other is its background and one line of text.
    if ((option.state & QStyle::State_HasFocus) || look.text.contains(QLatin1Char('\n'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    PaintText(painter, option, look);
}

// What the style draws for a plain cell, without asking the model for each
// of its roles and laying the text out twice: the background, then the text
// in the cell's font, colour and alignment, inside the style's margins, cut
// with "..." where it is wider than the cell. (Half of a list's paint was
// the style's general path.)
void ButtonCellDelegate::PaintText(QPainter* painter, const QStyleOptionViewItem& option,
                                   const SpreadModel::Look& look) const {
    painter->fillRect(option.rect, look.back);
    if (look.text.isEmpty()) return;
    const QWidget* w = option.widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect inner = option.rect.adjusted(margin, 0, -margin, 0);
    // (A text that fits comes back as it is.)
    const QString shown = QFontMetrics(look.font).elidedText(look.text, Qt::ElideRight, inner.width());
    painter->setFont(look.font);
    painter->setPen(look.fore);
    painter->drawText(inner, static_cast<int>(look.align) | Qt::TextSingleLine, shown);
}

void ButtonCellDelegate::PaintButton(QPainter* painter, const QStyleOptionViewItem& option,
                                     const SpreadModel::Look& look) const {
    ++buttonsPainted;
    // The cell's own background around the button (the selection colour on
    // a selected row), then the button over the cell.
    painter->fillRect(option.rect, look.back);
    QStyleOptionButton b;
    b.rect = option.rect.adjusted(1, 1, -1, -1);
    // The caption is text, not an access key.
    b.text = QString(look.text).replace(QLatin1Char('&'), QLatin1String("&&"));
    b.state = QStyle::State_Raised;
    // A locked button, or one in a disabled grid, cannot be pressed: it
    // shows so.
    if ((option.state & QStyle::State_Enabled) && look.canPress) b.state |= QStyle::State_Enabled;
    if (option.state & QStyle::State_HasFocus) b.state |= QStyle::State_HasFocus;
    b.palette = QApplication::palette();
    if (b.state & QStyle::State_Enabled)
        b.palette.setColor(QPalette::ButtonText, look.fore);
    else
        b.palette.setCurrentColorGroup(QPalette::Disabled);
    b.fontMetrics = QFontMetrics(look.font);
    b.direction = option.direction;
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    painter->save();
    painter->setFont(look.font);
    style->drawControl(QStyle::CE_PushButton, &b, painter, w);
    painter->restore();
}

// ---------------------------------------------------------------------------
// View

namespace {
// The cells and headers look the same in a window that is not the active
// one: their colours are the grid's own (set for every colour group, or read
// from the application's palette), the table's selection is not used, and
// the active cell's frame follows the focus, which repaints it. The item
// views repaint their whole viewport when the window is turned to or away
// from (a dialog opening over a list and closing); a grid skips that.
bool ActivationOnly(QEvent* e) {
    return e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate;
}
}  // namespace

namespace {
// The headers have the sizes the grid gives them (the row headers' width,
// the column headers' height), whatever their texts: the size they would
// want is not worked out (the table asks for it at every layout, and that
// measures the texts of a hundred rows).
//
// Each section is painted flat, as the grid's own headers look: its
// background, a dark edge at its right and bottom, its text. (The style's
// header, with its gradient and bevels, costs more to paint than the rows
// of a list.)
// What a header section shows.
struct SectionLook {
    QColor back, dark, fore;
    QString text;
    QFont font;
};

void PaintSection(QPainter* painter, const QRect& rect, const SectionLook& look) {
    painter->fillRect(rect, look.back);
    painter->setPen(look.dark);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (look.text.isEmpty()) return;
    painter->setFont(look.font);
    painter->setPen(look.fore);
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, look.text);
}

// The sections cover the header's inside up to the last one, each with an
// opaque background: the header fills its background itself, beyond them
// only (filling it whole first, then drawing the sections over it, wrote
// every pixel twice). Its background colour lets nothing through, or it
// is filled whole as usual.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) { FollowBackground(); }
    QSize sizeHint() const override { return {minimumWidth(), minimumHeight()}; }
    void FollowBackground() {
        QWidget* port = viewport();
        port->setAttribute(Qt::WA_OpaquePaintEvent, port->palette().brush(port->backgroundRole()).isOpaque());
    }

protected:
    bool viewportEvent(QEvent* e) override {
        if (ActivationOnly(e)) return QAbstractScrollArea::viewportEvent(e);
        if (e->type() == QEvent::PaletteChange) FollowBackground();
        return QHeaderView::viewportEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        QWidget* port = viewport();
        if (port->testAttribute(Qt::WA_OpaquePaintEvent)) {
            QRegion beyond = e->region();
            if (count() > 0 && (orientation() == Qt::Vertical || isLeftToRight())) {
                const int end = length() - offset();
                beyond -= orientation() == Qt::Horizontal ? QRect(0, 0, end, port->height())
                                                          : QRect(0, 0, port->width(), end);
            }
            if (!beyond.isEmpty()) {
                const QBrush brush = port->palette().brush(port->backgroundRole());
                QPainter p(port);
                for (const QRect& r : beyond) p.fillRect(r, brush);
            }
        }
        QHeaderView::paintEvent(e);
    }
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        if (!rect.isValid()) return;
        const QAbstractItemModel* m = model();
        if (!m) return;
        const Qt::Orientation o = orientation();
        SectionLook look;
        const QVariant back = m->headerData(logical, o, Qt::BackgroundRole);
        look.back = back.canConvert<QColor>() ? back.value<QColor>() : palette().color(QPalette::Button);
        look.dark = palette().color(QPalette::Dark);
        look.text = m->headerData(logical, o, Qt::DisplayRole).toString();
        if (!look.text.isEmpty()) {
            const QVariant font = m->headerData(logical, o, Qt::FontRole);
            const QVariant fore = m->headerData(logical, o, Qt::ForegroundRole);
            look.font = font.canConvert<QFont>() ? font.value<QFont>() : this->font();
            look.fore = fore.canConvert<QColor>() ? fore.value<QColor>() : palette().color(QPalette::ButtonText);
        }
        // A section that lets its background through shows the header's.
        if (look.back.alpha() != 255 && viewport()->testAttribute(Qt::WA_OpaquePaintEvent))
            painter->fillRect(rect, viewport()->palette().brush(viewport()->backgroundRole()));
        PaintSection(painter, rect, look);
    }
};

// Every grid on the program's forms.
std::vector<GridView*>& LiveGrids() {
    static std::vector<GridView*> grids;
    return grids;
}
}  // namespace

GridView::GridView(QtBackend& be, Spread& s, QWidget* parent)
    : BoxViewOf(be, s, parent), s_(s), model_(new SpreadModel(s, this)), delegate_(new ButtonCellDelegate(model_, this)) {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(model_);
    setItemDelegate(delegate_);
    // The runtime keeps the active cell, the selection and the cell being
    // edited; the view only shows them.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(0);
        h->setHighlightSections(false);
        h->setSectionsClickable(false);
        h->viewport()->installEventFilter(this);
    }
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The viewport fills its background itself, beyond the cells only.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    LiveGrids().push_back(this);
}

GridView::~GridView() {
    auto& grids = LiveGrids();
    grids.erase(std::remove(grids.begin(), grids.end(), this), grids.end());
}

void GridView::HoldUnchangedPaints() {
    for (GridView* g : LiveGrids()) {
        if (g->changedSincePaint_ || g->paintHeld_ || !g->isVisible()) continue;
        // The viewport's pixels stay on the window as they are: it neither
        // fills its background nor paints until the event loop turns, and
        // then paints what it was asked to paint meanwhile. (Its own
        // background setting is left alone: changing it repaints it whole.)
        QWidget* port = g->viewport();
        g->heldOpaque_ = port->testAttribute(Qt::WA_OpaquePaintEvent);
        g->heldRegion_ = {};
        g->paintHeld_ = true;
        port->setAttribute(Qt::WA_OpaquePaintEvent, true);
        QTimer::singleShot(0, g, [g] { g->ReleaseHeldPaint(); });
    }
}

void GridView::ReleaseHeldPaint() {
    if (!paintHeld_) return;
    paintHeld_ = false;
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, heldOpaque_);
    if (!heldRegion_.isEmpty()) viewport()->update(std::exchange(heldRegion_, {}));
}

void GridView::Changed() {
    changedSincePaint_ = true;
    // What it shows changes: it paints again with the window.
    ReleaseHeldPaint();
}

bool GridView::viewportEvent(QEvent* e) {
    if (ActivationOnly(e)) return QAbstractScrollArea::viewportEvent(e);
    if (e->type() == QEvent::Paint) {
        if (paintHeld_) {
            heldRegion_ += static_cast<QPaintEvent*>(e)->region();
            return true;
        }
        changedSincePaint_ = false;
    }
    return QTableView::viewportEvent(e);
}

namespace {
bool g_ownGridLines = true;
}  // namespace

void GridView::OwnGridLines(bool own) { g_ownGridLines = own; }

bool GridView::DrawsOwnGridLines() const {
    return g_ownGridLines && showGrid() && gridStyle() == Qt::SolidLine && !hadSpans_ && isLeftToRight() &&
           !horizontalHeader()->isHidden() && !verticalHeader()->isHidden();
}

void GridView::paintEvent(QPaintEvent* e) {
    const bool own = DrawsOwnGridLines();
    FillOutsideCells(e->region());
    QTableView::paintEvent(e);
    if (own) PaintGridLines(e->region());
}

void GridView::FillOutsideCells(const QRegion& region) {
    // The viewport's background shows only beyond the last row and column:
    // the cells and their lines cover every pixel before them, each cell
    // with its own opaque background.
    QRegion fill = region;
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* cols = horizontalHeader();
    if (g_ownGridLines && isLeftToRight() && rows->count() > 0 && cols->count() > 0)
        fill -= QRect(0, 0, cols->length() - cols->offset(), rows->length() - rows->offset());
    if (fill.isEmpty()) return;
    QWidget* port = viewport();
    const QBrush brush = port->palette().brush(port->backgroundRole());
    QPainter painter(port);
    for (const QRect& r : fill) painter.fillRect(r, brush);
}

void GridView::PaintGridLines(const QRegion& region) {
    // Where the table draws its lines, over each area it repaints: below
    // each row and right of each column, within the cells' extent.
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* cols = horizontalHeader();
    if (cols->count() == 0 || rows->count() == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The colour the style gives the table's lines (asked without the
    // grid, which it answers with a transparent one).
    const QColor color =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, nullptr)));
    const int x = cols->length() - cols->offset() - 1;
    const int y = rows->length() - rows->offset() - 1;
    QPainter painter(viewport());
    for (QRect dirty : region) {
        dirty.setBottom(std::min(dirty.bottom(), y));
        dirty.setRight(std::min(dirty.right(), x));
        if (!dirty.isValid()) continue;
        int left = cols->visualIndexAt(dirty.left());
        int right = cols->visualIndexAt(dirty.right());
        if (left == -1) left = 0;
        if (right == -1) right = cols->count() - 1;
        int bottom = rows->visualIndexAt(dirty.bottom());
        if (bottom == -1) bottom = rows->count() - 1;
        const int top = rows->visualIndexAt(dirty.top());
        if (top == -1 || top > bottom) continue;
        while (bottom > 0 && rows->isSectionHidden(rows->logicalIndex(bottom))) --bottom;
        for (int v = top; v <= bottom; ++v) {
            const int row = rows->logicalIndex(v);
            if (rows->isSectionHidden(row)) continue;
            const int lineY = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(QRect(dirty.left(), lineY, dirty.width(), 1), color);
        }
        for (int h = left; h <= right; ++h) {
            const int col = cols->logicalIndex(h);
            if (cols->isSectionHidden(col)) continue;
            const int lineX = columnViewportPosition(col) + columnWidth(col) - 1;
            painter.fillRect(QRect(lineX, dirty.top(), 1, dirty.height()), color);
        }
    }
}

void GridView::focusOutEvent(QFocusEvent*) {
    // Only the active cell shows the focus (its frame): the frame, headers,
    // scroll bars and the other cells look the same without it, so only
    // that cell is repainted (the table's own handler repaints the whole
    // widget, which the hourglass would then paint when a button starting
    // a search takes the focus from the list).
    if (qApp->autoSipEnabled() && testAttribute(Qt::WA_InputMethodEnabled)) QGuiApplication::inputMethod()->hide();
    UpdateActiveCell();
}

void GridView::focusInEvent(QFocusEvent* e) {
    // The same when it comes back (a list the screen gives the focus after
    // filling it). A table without a current cell picks one first: the
    // table's own handler does that.
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        QTableView::focusInEvent(e);
        return;
    }
    setAttribute(Qt::WA_InputMethodEnabled, (current.flags() & Qt::ItemIsEditable) != 0);
    UpdateActiveCell();
}

void GridView::UpdateActiveCell() {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    // The style draws the frame inside the cell (the cells it spans when
    // merged).
    const QRect cell = visualRect(current);
    if (cell.isValid()) viewport()->update(cell);
}

void GridView::Own(forms::Prop p) {
    Changed();
    ForgetWidths();
    switch (p) {
        case forms::Prop::Font: model_->AllChanged(); break;
        case forms::Prop::ForeColor:
        case forms::Prop::BackColor: ApplyColorsOfSheet(); break;
        default: break;
    }
}

void GridView::OwnAll() {
    Changed();
    ForgetWidths();
    ColumnsChanged();
    sizeWaiting_ = false;
    // A view of the grid's size (a new one; a kept one whose form loaded
    // again with the columns it had and no rows) shows it anew without
    // starting over: the layout below sets every column and row as the grid
    // has them.
    if (model_->rowCount() == s_.MaxRows() && model_->columnCount() == s_.MaxCols()) {
        model_->AllChanged();
    } else {
        ++resets;
        model_->Reset();
    }
    ApplyLayout();
}

void GridView::OwnColors(PaletteColors& colors) const {
    colors.Add(QPalette::Base, ToQColor(s_.GrayAreaBackColor()));  // beyond the last row and column
    colors.Add(QPalette::Mid, ToQColor(s_.GridColor()));           // the grid lines
}

void GridView::ApplyColorsOfSheet() {
    PaletteColors own;
    OwnColors(own);
    own.SetOn(this);
    PaletteColors headers;
    headers.Add(QPalette::Button, ToQColor(s_.ShadowColor()));
    headers.Add(QPalette::ButtonText, ToQColor(s_.ShadowText()));
    headers.Add(QPalette::Dark, ToQColor(s_.ShadowDark()));
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) headers.SetOn(h);
}

void GridView::ApplyRowHeaders() {
    // Column 0 is the row headers: hiding it hides them, as turning the
    // row headers off does.
    QHeaderView* headers = verticalHeader();
    headers->setVisible(s_.DisplayRowHeaders() && !s_.ColHidden(0));
    // As wide as designed, or as the last row's header (the largest number
    // of a long list) needs with the margins its section keeps.
    int width = Px(Spread::ColWidthToTwips(s_.ColWidth(0)));
    if (const int last = model_->rowCount(); last > 0) {
        const QVariant font = model_->headerData(last - 1, Qt::Vertical, Qt::FontRole);
        const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : headers->font());
        const QString text = model_->headerData(last - 1, Qt::Vertical, Qt::DisplayRole).toString();
        width = std::max(width, metrics.horizontalAdvance(text) + 6);
    }
    if (headers->minimumWidth() == width && headers->maximumWidth() == width) return;
    headers->setFixedWidth(width);
    updateGeometries();
}

namespace {
// The width a column has until the screen gives it one.
constexpr double kDefaultColWidth = 9;
// The rows a column's width is measured on, from the first (and the last).
constexpr int kFirstRowsMeasured = 500;
bool Fitted(const Spread& s, int col) { return s.ColWidth(col) == kDefaultColWidth; }
}  // namespace

void GridView::ApplyColumn(int col) {
    if (col == 0) {
        ApplyRowHeaders();
        return;
    }
    if (col < 1 || col > s_.MaxCols() || col > model_->columnCount()) return;
    const bool hidden = s_.ColHidden(col);
    // A hidden column's width waits in the table until the column shows.
    if (!hidden && !isVisible() && isColumnHidden(col - 1)) {
        if (std::find(columnsToShow_.begin(), columnsToShow_.end(), col) == columnsToShow_.end())
            columnsToShow_.push_back(col);
    } else {
        if (hidden)
            columnsToShow_.erase(std::remove(columnsToShow_.begin(), columnsToShow_.end(), col), columnsToShow_.end());
        setColumnHidden(col - 1, hidden);
    }
    // A column fitted to its texts is measured when the view shows: a
    // screen's load often gives it its width first (the code finder fits its
    // columns to the rows it found), and the measure of a long list's rows
    // would be for nothing.
    if (!hidden && !isVisible() && Fitted(s_, col)) {
        setColumnWidth(col - 1, DesignedWidth(col));
        fitAtShow_ = true;
        return;
    }
    setColumnWidth(col - 1, ShownWidth(col));
}

int GridView::DesignedWidth(int col) const { return Px(Spread::ColWidthToTwips(s_.ColWidth(col))); }

void GridView::ShowWaitingColumns() {
    if (columnsToShow_.empty()) return;
    for (int col : std::exchange(columnsToShow_, {}))
        if (col <= s_.MaxCols() && col <= model_->columnCount() && !s_.ColHidden(col)) setColumnHidden(col - 1, false);
}

int GridView::ShownWidth(int col) const {
    const int designed = DesignedWidth(col);
    // A hidden column is measured when it shows again.
    if (!Fitted(s_, col) || s_.ColHidden(col)) return designed;
    // Measured once until something it depends on changes: a screen that
    // fits its columns itself after a fill (the code finder) has them
    // measured as it sets them, and the fit after the fill finds them.
    if (col < static_cast<int>(measured_.size()) && measured_[static_cast<size_t>(col)] >= 0)
        return measured_[static_cast<size_t>(col)];
    // The first rows tell (a long list is not measured to its end), and the
    // last one: a list's total row stands there, its figure the widest of
    // the column. Cells whose row and own looks set no font show the
    // column's, found once.
    TextWidths& widths = Widths();
    TextWidths::InFont* columnFont = nullptr;
    if (col >= static_cast<int>(measuredRows_.size())) measuredRows_.resize(static_cast<size_t>(col) + 1);
    MeasuredRows& before = measuredRows_[static_cast<size_t>(col)];
    int widest = designed;
    const int rows = std::min(s_.MaxRows(), kFirstRowsMeasured);
    // A column with no rows (a list's form loaded again) is its header alone:
    // what the last measure found in its rows stays for the next fill.
    const bool walk = rows > 0;
    if (walk) before.Begin();
    std::string scratch;
    const int lastRow = s_.MaxRows() > rows ? rows + 1 : rows;
    for (int k = 0; k <= lastRow; ++k) {
        const int r = k <= rows ? k : s_.MaxRows();
        const std::string_view text = s_.GetText(col, r, scratch);
        if (text.empty()) {
            if (walk) before.SkipEmpty();
            continue;
        }
        TextWidths::InFont* in = columnFont;
        if (s_.OwnFont(col, r))
            in = &widths.In(s_.CellFont(col, r));
        else if (!in)
            in = columnFont = &widths.In(s_.CellFont(col, r));
        widest = std::max(widest, (walk ? before.Next(widths, *in, text) : widths.Of(*in, text)) + 10);
    }
    if (walk) before.End();
    if (col >= static_cast<int>(measured_.size())) measured_.resize(static_cast<size_t>(col) + 1, -1);
    measured_[static_cast<size_t>(col)] = widest;
    return widest;
}

void GridView::ForgetWidths(int col) {
    if (col < 0)
        measured_.clear();
    else if (col < static_cast<int>(measured_.size()))
        measured_[static_cast<size_t>(col)] = -1;
}

void GridView::ScheduleFit() {
    // Texts change cell by cell while a screen fills the list: the widths
    // are worked out once it is done.
    if (fitScheduled_ || !AnyFitted()) return;
    fitScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        fitScheduled_ = false;
        FitColumns();
    });
}

void GridView::FitColumns() {
    for (int c = 1; c <= s_.MaxCols() && c <= model_->columnCount(); ++c)
        if (Fitted(s_, c) && !s_.ColHidden(c)) setColumnWidth(c - 1, ShownWidth(c));
}

void GridView::ApplyRow(int row) {
    if (row == 0) {
        horizontalHeader()->setFixedHeight(Px(Spread::RowHeightToTwips(s_.RowHeight(0))));
        return;
    }
    if (row < 1 || row > s_.MaxRows() || row > model_->rowCount()) return;
    ++rowsLaidOut;
    // Only what differs is handed to the view: each change moves the rows
    // below it.
    const bool hidden = s_.RowHidden(row);
    if (isRowHidden(row - 1) != hidden) setRowHidden(row - 1, hidden);
    const int height = Px(Spread::RowHeightToTwips(s_.RowHeight(row)));
    // A hidden row keeps its height for when it shows again.
    if (hidden || rowHeight(row - 1) != height) setRowHeight(row - 1, height);
}

void GridView::HoldRowHeaders() {
    // A grid not on the screen paints nothing meanwhile (a list filled
    // before its window shows): there is nothing to hold back.
    if (!isVisible()) return;
    // The table turns the row headers' updates back on when it lays itself
    // out (after rows went, say): each call makes sure they are off until
    // the fill is done.
    if (verticalHeader()->updatesEnabled()) verticalHeader()->setUpdatesEnabled(false);
    if (rowHeadersHeld_) return;
    rowHeadersHeld_ = true;
    QTimer::singleShot(0, this, [this] {
        rowHeadersHeld_ = false;
        verticalHeader()->setUpdatesEnabled(true);
    });
}

void GridView::SizeChanged(int row) {
    if (!sizeWaiting_) rowsKept_ = model_->rowCount();
    // Rows dropped, or moved from `row` on.
    rowsKept_ = std::min(rowsKept_, s_.MaxRows());
    if (row > 0) rowsKept_ = std::min(rowsKept_, row - 1);
    if (sizeWaiting_) return;
    if (s_.MaxRows() >= model_->rowCount()) {
        FollowSize(rowsKept_);
        return;
    }
    // Fewer rows: a screen about to fill its list again empties it first.
    sizeWaiting_ = true;
    QTimer::singleShot(0, this, [this] { FollowWaitingSize(); });
}

void GridView::FollowWaitingSize() {
    if (!sizeWaiting_) return;
    sizeWaiting_ = false;
    FollowSize(rowsKept_);
}

void GridView::FollowWaitingSizes() {
    for (GridView* g : LiveGrids()) g->FollowWaitingSize();
}

void GridView::FollowSize(int kept) {
    if (model_->columnCount() != s_.MaxCols()) {
        ColumnsChanged();
        ++resets;
        model_->Reset();
        ApplyLayout();
        return;
    }
    HoldRowHeaders();
    const int activeRow = s_.ActiveRow();
    // A list filled from empty: its rows come with the height of the first
    // one, which is the height of most (no row is resized as it comes).
    if (model_->rowCount() == 0 && s_.MaxRows() > 0) {
        // (Set again, the same size lays the header out all the same.)
        const int first = Px(Spread::RowHeightToTwips(s_.RowHeight(1)));
        if (verticalHeader()->defaultSectionSize() != first) verticalHeader()->setDefaultSectionSize(first);
    }
    const int before = model_->FollowRows();
    const int rows = model_->rowCount();
    if (rows != before) ApplyRowHeaders();  // a longer list may need wider row headers
    // Rows the view had whose place now holds other rows (rows moved, or
    // the list emptied and filled again): they show, and are laid out as,
    // the rows now in their place.
    // Most rows of a list share one height: its pixels are worked out once.
    double lastHeight = -1;
    int lastPx = 0;
    auto px = [&](int r) {
        const double h = s_.RowHeight(r);
        if (h != lastHeight) {
            lastHeight = h;
            lastPx = Px(Spread::RowHeightToTwips(h));
        }
        return lastPx;
    };
    const int stale = std::min(before, rows);
    if (kept < stale) {
        model_->AllChanged();
        const bool anyHidden = verticalHeader()->sectionsHidden();
        for (int r = kept + 1; r <= stale; ++r) {
            const bool hidden = s_.RowHidden(r);
            if (hidden || (anyHidden && isRowHidden(r - 1)) || rowHeight(r - 1) != px(r)) ApplyRow(r);
        }
    }
    // Rows added at the end come blank, with their own heights.
    const int usual = verticalHeader()->defaultSectionSize();
    for (int r = before + 1; r <= rows; ++r)
        if (s_.RowHidden(r) || px(r) != usual) ApplyRow(r);
    if (kept < stale) {
        ApplySpans();
        ApplyActive();
        return;
    }
    // The active cell moves only when the grid shrank past it or it comes
    // into the grid.
    ScheduleSpans();
    if (rows < before || activeRow > before) ApplyActive();
}

void GridView::ApplyLayout() {
    horizontalHeader()->setVisible(s_.DisplayColHeaders());
    for (int c = 0; c <= s_.MaxCols(); ++c) ApplyColumn(c);
    // Most rows of a list share the first one's height: it becomes the
    // rows' usual size, so that only rows of another height are resized one
    // by one (each such resize moves every row below it: a list of 100,000
    // rows, filled before its window was made, laid out row by row took
    // time growing with the square of its rows).
    if (s_.MaxRows() > 0 && model_->rowCount() > 0) {
        const int first = Px(Spread::RowHeightToTwips(s_.RowHeight(1)));
        if (verticalHeader()->defaultSectionSize() != first) verticalHeader()->setDefaultSectionSize(first);
    }
    for (int r = 0; r <= s_.MaxRows(); ++r) ApplyRow(r);
    // Scroll bars: none, horizontal, vertical or both; with the "ext" mode
    // only when the rows or columns do not fit.
    auto policy = [&](bool on) {
        if (!on) return Qt::ScrollBarAlwaysOff;
        return s_.ScrollBarExtMode() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    };
    setHorizontalScrollBarPolicy(policy(s_.ScrollBars() & forms::ScrollBarsHorizontal));
    setVerticalScrollBarPolicy(policy(s_.ScrollBars() & forms::ScrollBarsVertical));
    ApplyColorsOfSheet();
    ApplySpans();
    ApplyActive();
}

void GridView::ApplySpans() {
    spansScheduled_ = false;
    const bool any = AnyMerged();
    if (!any && !hadSpans_) return;
    clearSpans();
    hadSpans_ = any;
    if (!any) return;
    const int rows = std::min(s_.MaxRows(), model_->rowCount());
    const int cols = std::min(s_.MaxCols(), model_->columnCount());
    for (int c = 1; c <= cols; ++c) {
        if (s_.ColMerge(c) == forms::MergeNone) continue;
        for (int r = 1; r <= rows;) {
            int last = std::min(s_.MergedRows(c, r).second, rows);
            if (last > r) setSpan(r - 1, c - 1, last - r + 1, 1);
            r = std::max(last, r) + 1;
        }
    }
}

bool GridView::AnyMerged() {
    if (anyMerged_ < 0) {
        anyMerged_ = 0;
        for (int c = 1; c <= s_.MaxCols() && !anyMerged_; ++c) anyMerged_ = s_.ColMerge(c) != forms::MergeNone;
    }
    return anyMerged_ != 0;
}

bool GridView::AnyFitted() {
    if (anyFitted_ < 0) {
        anyFitted_ = 0;
        for (int c = 1; c <= s_.MaxCols() && !anyFitted_; ++c) anyFitted_ = Fitted(s_, c) && !s_.ColHidden(c);
    }
    return anyFitted_ != 0;
}

void GridView::ScheduleSpans() {
    // Merged cells follow the texts; a screen filling a grid changes many
    // cells in a row, so they are worked out once it is done.
    if (spansScheduled_ || (!hadSpans_ && !AnyMerged())) return;
    spansScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        if (spansScheduled_) ApplySpans();
    });
}

void GridView::ApplyActive() {
    if (!isVisible()) {
        activeWaiting_ = true;
        return;
    }
    ApplyActiveNow();
}

void GridView::showEvent(QShowEvent* e) {
    ShowWaitingColumns();
    if (std::exchange(fitAtShow_, false)) FitColumns();
    QTableView::showEvent(e);
    if (activeWaiting_) ApplyActiveNow();
}

void GridView::ApplyActiveNow() {
    activeWaiting_ = false;
    int row = s_.ActiveRow(), col = s_.ActiveCol();
    if (row < 1 || col < 1 || row > model_->rowCount() || col > model_->columnCount()) return;
    QModelIndex i = model_->index(row - 1, col - 1);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    // The table scrolls only to a cell it shows. A screen may keep its active
    // cell in a hidden column (the sale screen's, on the barcode): the row
    // still comes into view, through the shown column at the left edge, so
    // that only the rows scroll.
    if (isColumnHidden(col - 1)) {
        int shown = columnAt(0);
        for (int c = 0; shown < 0 && c < model_->columnCount(); ++c)
            if (!isColumnHidden(c)) shown = c;
        if (shown < 0) return;
        i = model_->index(row - 1, shown);
    }
    // Rows just added (a scanned line) are laid out when the event loop
    // turns; until then the scroll bar does not reach them.
    executeDelayedItemsLayout();
    scrollTo(i);
}

void GridView::GridChanged(GridPart part, int col, int row) {
    Changed();
    // A block of cells is told by its corners: any cell, row or size change
    // may change the texts of every column.
    if (part == GridPart::Column)
        ForgetWidths(col);
    else if (part != GridPart::Active && part != GridPart::Selection)
        ForgetWidths();
    if (part == GridPart::Size) {
        SizeChanged(row);
        return;
    }
    // Every other change is told of the grid at its present size.
    FollowWaitingSize();
    switch (part) {
        case GridPart::Cell:
            model_->CellChanged(col, row);
            if (row >= 1 && col >= 1) ScheduleSpans();
            ScheduleFit();
            break;
        case GridPart::Row:
            HoldRowHeaders();
            model_->RowChanged(row);
            ApplyRow(row);
            ScheduleFit();
            break;
        case GridPart::Column:
            ColumnsChanged();
            model_->ColumnChanged(col);
            ApplyColumn(col);
            ApplySpans();
            break;
        case GridPart::Sheet:
            ColumnsChanged();
            model_->AllChanged();
            ApplyLayout();
            break;
        case GridPart::Size: break;
        case GridPart::Active:
            ApplyActive();
            viewport()->update();
            break;
        case GridPart::Selection: viewport()->update(); break;
    }
}

// Clicks: the runtime moves the active cell and selects rows.
void GridView::mousePressEvent(QMouseEvent* e) {
    FollowWaitingSize();
    QModelIndex i = indexAt(e->position().toPoint());
    const int shift = ShiftMask(e->modifiers());
    if (e->button() == Qt::LeftButton && i.isValid()) {
        const int col = i.column() + 1, row = i.row() + 1;
        be_.Route([&] { forms::user::ClickCell(s_, col, row, shift); });
    }
    ApplyActive();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
    FollowWaitingSize();
    // The first click of the two already clicked the cell; the second one
    // is the double click.
    QModelIndex i = indexAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !i.isValid()) return;
    const int col = i.column() + 1, row = i.row() + 1;
    be_.Route([&] {
        if (s_.IsUsable()) s_.DblClick(col, row);
    });
}

void GridView::mouseMoveEvent(QMouseEvent*) {}
void GridView::mouseReleaseEvent(QMouseEvent*) {}

bool GridView::eventFilter(QObject* o, QEvent* e) {
    const bool colHeader = o == horizontalHeader()->viewport();
    const bool rowHeader = o == verticalHeader()->viewport();
    if (!colHeader && !rowHeader) return QTableView::eventFilter(o, e);
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            FollowWaitingSize();
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::LeftButton) return true;
            QHeaderView* h = colHeader ? horizontalHeader() : verticalHeader();
            int section = h->logicalIndexAt(me->position().toPoint());
            if (section < 0) return true;
            const int col = colHeader ? section + 1 : 0, row = colHeader ? 0 : section + 1;
            const int shift = ShiftMask(me->modifiers());
            be_.Route([&] { forms::user::ClickCell(s_, col, row, shift); });
            return true;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: return true;
        default: return false;
    }
}

}  // namespace formsqt
