// A form unloaded and loaded again shows exactly what its first load
// showed: nothing of the last showing (texts, checks, grid rows, scrolling,
// the active cell, focus, caption, geometry, owner, modality) shows through.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QWindow>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/qt/views.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

// Handles what the window has waiting (layouts, paints, the grid's widths
// worked out once a fill is done): these are posted events and zero-time
// timers, all handled by the time the queue is empty twice.
void Settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

std::string S(const QString& q) { return q.toStdString(); }

std::string ScrollOf(const QAbstractScrollArea* a) {
    return " scroll " + std::to_string(a->horizontalScrollBar()->value()) + "," +
           std::to_string(a->verticalScrollBar()->value());
}

// What one control's widget shows, as a line of text.
std::string LookOf(const Control& c, QWidget* w, QWidget* window) {
    const QRect g = w->geometry();
    std::string out = c.Name() + " at " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
                      std::to_string(g.width()) + "x" + std::to_string(g.height()) +
                      (w->isVisibleTo(window) ? " shown" : " hidden") + (w->isEnabled() ? "" : " disabled") +
                      (w->hasFocus() ? " focused" : "");
    if (auto* t = dynamic_cast<QLineEdit*>(w))
        out += " text '" + S(t->text()) + "' cursor " + std::to_string(t->cursorPosition()) + " selected '" +
               S(t->selectedText()) + "'" + (t->isUndoAvailable() ? " undo" : "");
    if (auto* m = dynamic_cast<QPlainTextEdit*>(w))
        out += " text '" + S(m->toPlainText()) + "' cursor " + std::to_string(m->textCursor().position()) +
               (m->document()->isUndoAvailable() ? " undo" : "") + ScrollOf(m);
    if (auto* b = dynamic_cast<QAbstractButton*>(w))
        out += " caption '" + S(b->text()) + "' checked " + std::to_string(b->isChecked());
    if (auto* l = dynamic_cast<QLabel*>(w)) out += " caption '" + S(l->text()) + "'";
    if (auto* cb = dynamic_cast<QComboBox*>(w))
        out += " item " + std::to_string(cb->currentIndex()) + " of " + std::to_string(cb->count());
    if (auto* d = dynamic_cast<QDateTimeEdit*>(w))
        out += " date " + S(d->dateTime().toString(Qt::ISODate)) + " part " + std::to_string(d->currentSectionIndex());
    if (auto* bar = w->findChild<QTabBar*>())
        out += " tab " + std::to_string(bar->currentIndex()) + " of " + std::to_string(bar->count());
    if (auto* g = dynamic_cast<QTableView*>(w)) {
        const QAbstractItemModel* m = g->model();
        out += " rows " + std::to_string(m->rowCount()) + " cols " + std::to_string(m->columnCount()) + " current " +
               std::to_string(g->currentIndex().row()) + "," + std::to_string(g->currentIndex().column()) +
               ScrollOf(g) + " cells";
        for (int r = 0; r < m->rowCount(); ++r) {
            out += " |" + std::to_string(g->rowHeight(r)) + (g->isRowHidden(r) ? "h" : "");
            for (int col = 0; col < m->columnCount(); ++col) out += " " + S(m->index(r, col).data().toString());
        }
        out += " widths";
        for (int col = 0; col < m->columnCount(); ++col)
            out += " " + std::to_string(g->columnWidth(col)) + (g->isColumnHidden(col) ? "h" : "");
    }
    return out;
}

// Everything a window shows: the window itself, each control, a picture.
struct WindowLook {
    std::string window;
    std::vector<std::string> controls;
    QImage picture;
};

WindowLook LookOf(formsqt::QtBackend* ui, const Form& f) {
    WindowLook look;
    QWidget* win = ui->WindowOf(f);
    const QRect g = win->geometry();
    QWindow* owner = win->windowHandle() ? win->windowHandle()->transientParent() : nullptr;
    look.window = S(win->windowTitle()) + " at " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
                  std::to_string(g.width()) + "x" + std::to_string(g.height()) +
                  (win->isEnabled() ? "" : " disabled") + " modality " + std::to_string(win->windowModality()) +
                  (owner ? " owned" : "") + " state " + std::to_string(win->windowState());
    for (Control* c : f.Controls()) look.controls.push_back(LookOf(*c, ui->WidgetOf(*c), win));
    // The order Tab walks the controls in.
    std::map<const QWidget*, std::string> names;
    for (Control* c : f.Controls()) names[ui->WidgetOf(*c)] = c->Name();
    look.window += " tab order";
    for (QWidget* w = win->nextInFocusChain(); w && w != win; w = w->nextInFocusChain())
        if (auto n = names.find(w); n != names.end() && (w->focusPolicy() & Qt::TabFocus)) look.window += " " + n->second;
    look.picture = win->grab().toImage();
    return look;
}

// The window is shown and the window system has made it the active one
// (its focused control shows so).
bool ShownAndActive(formsqt::QtBackend* ui, const Form& f) {
    QWidget* win = ui->WindowOf(f);
    return win && win->isVisible() && win->isActiveWindow();
}

void ExpectSameLook(const WindowLook& fresh, const WindowLook& again) {
    EXPECT_EQ(fresh.window, again.window);
    ASSERT_EQ(fresh.controls.size(), again.controls.size());
    for (size_t i = 0; i < fresh.controls.size(); ++i) EXPECT_EQ(fresh.controls[i], again.controls[i]);
    EXPECT_TRUE(fresh.picture == again.picture) << "the window looks different from its first load";
}

// The text cursor shows steadily, so pictures of a focused text box compare.
struct SteadyCursor {
    int saved = QApplication::cursorFlashTime();
    SteadyCursor() { QApplication::setCursorFlashTime(0); }
    ~SteadyCursor() { QApplication::setCursorFlashTime(saved); }
};

TEST_F(QtTest, AFormLoadedAgainShowsWhatItsFirstLoadShowed) {
    SteadyCursor steady;
    auto& f = AllKinds();
    // Another window beside it takes the activation while the screen is unloaded.
    Ask().Show();
    f.Show();
    ASSERT_TRUE(WaitFor([&] { return ShownAndActive(ui, f); }));
    Settle();
    const WindowLook fresh = LookOf(ui, f);
    SaveShot(ui->WindowOf(f), "qt_reload_first");
    QPointer<QWidget> window = ui->WindowOf(f);

    // A whole session's changes: texts, checks, lists, a long grid scrolled
    // to its end with a selected row, the focus, the caption, the place.
    f.TxtCode.SetText("8801043014809");
    f.TxtCode.SetSelStart(2);
    f.TxtCode.SetSelLength(4);
    f.ChkStock.SetValue(vbChecked);
    f.OptCash.SetValue(true);
    f.CboKind.SetListIndex(1);
    f.TabKind.SetSelectedIndex(2);
    f.DtpDate.SetValue({2025, 12, 31});
    f.LblTitle.SetCaption("다른 제목");
    f.LblTotal.SetVisible(false);
    f.BtnFind.SetEnabled(false);
    f.SetCaption("검색 중");
    f.Move(f.Left() + 600, f.Top() + 300);
    f.sps.SetMaxRows(300);
    for (int r = 1; r <= 300; ++r) {
        f.sps.SetText(1, r, "분류" + std::to_string(r % 7));
        f.sps.SetText(2, r, "상품 " + std::to_string(r));
        f.sps.SetText(3, r, std::to_string(r * 100));
    }
    f.sps.SetRowHeight(7, 30);
    f.sps.SetRowHidden(4, true);
    f.sps.SetColWidth(2, 20);
    f.sps.SetOperationMode(OperationModeRow);
    f.sps.SetActiveCell(2, 300);
    f.sps.SetRowSelected(300, true);
    f.sps.SetFocus();
    Settle();
    const WindowLook changed = LookOf(ui, f);
    SaveShot(ui->WindowOf(f), "qt_reload_changed");
    auto* grid = dynamic_cast<QTableView*>(ui->WidgetOf(f.sps));
    ASSERT_GT(grid->verticalScrollBar()->value(), 0) << "the grid was not scrolled";
    EXPECT_FALSE(changed.picture == fresh.picture);

    f.Unload();
    EXPECT_EQ(ui->WindowOf(f), nullptr);
    // The window beside is the active one again before the screen opens
    // anew, as the user meets it.
    ASSERT_TRUE(WaitFor([&] { return ShownAndActive(ui, Ask()); }));
    f.Show();
    ASSERT_TRUE(WaitFor([&] { return ShownAndActive(ui, f); }));
    Settle();
    // The same window, shown as its first load showed it.
    EXPECT_EQ(ui->WindowOf(f), window.data());
    const WindowLook again = LookOf(ui, f);
    SaveShot(ui->WindowOf(f), "qt_reload_again");
    ExpectSameLook(fresh, again);
    f.Unload();
    Ask().Unload();
}

// Counts the palette changes of the widgets of one window.
struct PaletteChanges : QObject {
    QWidget* window = nullptr;
    std::vector<std::string> seen;
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::PaletteChange && w && w->window() == window) seen.push_back(o->metaObject()->className());
        return false;
    }
};

TEST_F(QtTest, AFormLoadedAgainSetsNoColoursItsWidgetsAlreadyHave) {
    auto& f = AllKinds();
    QWidget* win = ShowExposed(f);
    ASSERT_NE(win, nullptr);
    f.Unload();
    // The kept window's widgets hold the colours the load applies: none is
    // set again (a grid's palette set twice made the grid, its headers and
    // scroll bars take it in at every load).
    PaletteChanges changes;
    changes.window = win;
    qApp->installEventFilter(&changes);
    f.Show();
    qApp->removeEventFilter(&changes);
    ASSERT_EQ(ui->WindowOf(f), win);
    EXPECT_TRUE(changes.seen.empty()) << changes.seen.size() << " first: " << (changes.seen.empty() ? "" : changes.seen.front());
    f.Unload();
}

TEST_F(QtTest, ADialogShownAgainHasNoOwnerModalityOrTextOfItsLastShowing) {
    SteadyCursor steady;
    auto& main = AllKinds();
    auto& ask = Ask();
    // First showing: modeless, alone, for the picture of a new window.
    ask.Show();
    ASSERT_TRUE(WaitFor([&] { return ShownAndActive(ui, ask); }));
    Settle();
    const WindowLook fresh = LookOf(ui, ask);
    ask.Unload();

    // Second: modal over the main screen, a long note scrolled to its end.
    main.Show();
    bool owned = false, modal = false;
    int scrolled = 0;
    WhenModalForm(ask, [&] {
        QWidget* win = ui->WindowOf(ask);
        owned = win->windowHandle()->transientParent() == ui->WindowOf(main)->windowHandle();
        modal = win->windowModality() == Qt::ApplicationModal;
        std::string note;
        for (int i = 1; i <= 40; ++i) note += "메모 " + std::to_string(i) + "\r\n";
        ui->Route([&] {
            ask.TxtNote.SetText(note);
            ask.TxtNote.SetSelStart(static_cast<int>(note.size()));
        });
        Settle();
        scrolled = dynamic_cast<QPlainTextEdit*>(ui->WidgetOf(ask.TxtNote))->verticalScrollBar()->value();
        QTest::mouseClick(ui->WidgetOf(ask.BtnOK), Qt::LeftButton);
    });
    ask.Show(vbModal);
    EXPECT_TRUE(owned);
    EXPECT_TRUE(modal);
    EXPECT_GT(scrolled, 0);
    EXPECT_FALSE(ask.IsLoaded());
    main.Unload();

    // Third: modeless and alone again, as the first, shown in the same
    // turn of the event loop that took the main screen down.
    ask.Show();
    ASSERT_TRUE(WaitFor([&] { return ShownAndActive(ui, ask); }));
    Settle();
    ExpectSameLook(fresh, LookOf(ui, ask));
    ask.Unload();
}

// A form of the test's own, destroyed while its window is kept or shown.
class Frm_Brief : public Form {
public:
    Frm_Brief() : Form("Frm_Brief", D().Caption("잠시").Size(3000, 2000)) {}
    TextBox TxtName{this, "TxtName", {120, 120, 2000, 360}};
    Spread sps{this, "sps", {120, 600, 2600, 900}};
};

TEST_F(QtTest, TheWindowOfADestroyedFormGoesWithIt) {
    for (bool unloadFirst : {true, false}) {
        SCOPED_TRACE(unloadFirst ? "unloaded, then destroyed" : "destroyed while shown");
        QPointer<QWidget> window;
        {
            Frm_Brief f;
            f.Show();
            ASSERT_TRUE(WaitFor([&] { return ShownAndActive(ui, f); }));
            window = ui->WindowOf(f);
            f.TxtName.SetText("홍길동");
            f.sps.SetMaxRows(20);
            f.sps.SetText(1, 20, "끝");
            if (unloadFirst) f.Unload();
        }
        EXPECT_TRUE(window.isNull());
        // Nothing of it is left to run: the queue drains without touching it.
        Settle();
    }
}

}  // namespace
}  // namespace qttest
