// Forms as real windows: geometry, looks, clicks, keys, the input method,
// modal dialogs and message boxes.
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/views.h"
#include "qt_fixture.h"

namespace qttest {
namespace {

using formsqt::Px;

// A double click as the window system delivers it: press, release, double
// click, release.
void DoubleClick(QWidget* w, QPoint pos = {}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

template <class W>
W* As(formsqt::QtBackend* ui, const Control& c) {
    return dynamic_cast<W*>(ui->WidgetOf(c));
}

// Pixels of `img` that differ clearly from `background`.
int InkPixels(const QImage& img, QColor background) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) >
                150)
                ++n;
        }
    return n;
}

TEST_F(QtTest, EveryKindOfControlSitsAtItsTwipsGeometry) {
    auto& f = AllKinds();
    f.Show();
    QWidget* win = ui->WindowOf(f);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->size(), QSize(Px(f.ScaleWidth()), Px(f.ScaleHeight())));
    EXPECT_EQ(win->windowTitle(), QString::fromUtf8("모든 컨트롤"));

    for (Control* c : f.Controls()) {
        QWidget* w = ui->WidgetOf(*c);
        ASSERT_NE(w, nullptr) << c->Name();
        EXPECT_TRUE(w->isVisible()) << c->Name();
        QWidget* parent = c->Container() ? ui->WidgetOf(*c->Container()) : win;
        EXPECT_EQ(w->parentWidget(), parent) << c->Name();
        if (auto* line = c->As<Line>()) {
            QPoint a(Px(line->X1()), Px(line->Y1())), b(Px(line->X2()), Px(line->Y2()));
            EXPECT_TRUE(w->geometry().contains(a) && w->geometry().contains(b)) << c->Name();
            continue;
        }
        EXPECT_EQ(w->geometry(), TwipsRect(*c)) << c->Name();
    }
    // Each kind has the widget of its kind.
    EXPECT_NE(As<QLabel>(ui, f.LblTitle), nullptr);
    EXPECT_NE(As<QLineEdit>(ui, f.TxtCode), nullptr);
    EXPECT_NE(As<QPushButton>(ui, f.BtnFind), nullptr);
    EXPECT_NE(As<QCheckBox>(ui, f.ChkStock), nullptr);
    EXPECT_NE(As<QGroupBox>(ui, f.FraKind), nullptr);
    EXPECT_NE(As<QRadioButton>(ui, f.OptCard), nullptr);
    EXPECT_NE(As<QComboBox>(ui, f.CboKind), nullptr);
    EXPECT_NE(As<QDateTimeEdit>(ui, f.DtpDate), nullptr);
    EXPECT_NE(As<QTableView>(ui, f.sps), nullptr);
    EXPECT_NE(ui->WidgetOf(f.TabKind)->findChild<QTabBar*>(), nullptr);

    // What the controls show.
    EXPECT_EQ(As<QLabel>(ui, f.LblTitle)->text(), QString::fromUtf8("상품 조회(S)"));
    EXPECT_EQ(As<QPushButton>(ui, f.BtnFind)->text(), QString::fromUtf8("조회(&F)"));
    EXPECT_TRUE(As<QRadioButton>(ui, f.OptCard)->isChecked());
    EXPECT_EQ(As<QComboBox>(ui, f.CboKind)->count(), 2);
    EXPECT_EQ(As<QDateTimeEdit>(ui, f.DtpDate)->date(), QDate(2024, 3, 15));
    EXPECT_EQ(As<QLabel>(ui, f.LblTotal)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    QString path = SaveShot(win, "qt_all_kinds");
    QImage shot(path);
    ASSERT_FALSE(shot.isNull()) << path.toStdString();
    EXPECT_EQ(shot.size(), win->size());
    // The blue line is drawn where the control says.
    EXPECT_EQ(shot.pixelColor(Px(3000), Px(2100)), QColor(0, 0, 255));
}

TEST_F(QtTest, HangulIsDrawnWithAFontThatHasHangul) {
    auto& f = AllKinds();
    f.Show();
    auto* label = As<QLabel>(ui, f.LblTitle);
    struct Case {
        const char* systemFont;
        const char* family;
    };
    const Case cases[] = {{"굴림", "NanumGothic"},         {"돋움", "NanumGothic"},   {"굴림체", "NanumGothicCoding"},
                          {"돋움체", "NanumGothicCoding"}, {"바탕", "NanumMyeongjo"}, {"궁서", "NanumMyeongjo"}};
    for (const auto& c : cases) {
        f.LblTitle.SetFontName(c.systemFont);
        QFontInfo info(label->font());
        EXPECT_EQ(info.family().toStdString(), c.family) << c.systemFont;
        EXPECT_TRUE(QFontMetrics(label->font()).inFont(QChar(0xAC00))) << c.systemFont;  // 가
    }
    // The caption is really drawn: the label holds dark text on its background.
    f.LblTitle.SetFontName("굴림");
    QImage img = label->grab().toImage();
    EXPECT_GT(InkPixels(img, label->palette().color(QPalette::Window)), 30);
}

TEST_F(QtTest, CaptionsThatDoNotFitTheirControlAreNotCut) {
    auto& f = AllKinds();
    f.Show();
    // A label too small for its caption, even wrapped, grows to the caption's
    // one line from its left edge; one that holds it keeps its box.
    auto* title = As<QLabel>(ui, f.LblTitle);
    f.LblTitle.SetFontSize(9);
    f.LblTitle.Move(120, 120, 720, 165);
    f.LblTitle.SetCaption("현금영수증 정보입력");
    const QFontMetrics fm(title->font());
    EXPECT_EQ(title->x(), Px(120));
    EXPECT_GE(title->width(), fm.horizontalAdvance(title->text()));
    EXPECT_GE(title->height(), fm.height());
    f.LblTitle.SetCaption("합계");
    f.LblTitle.Move(120, 120, 720, 300);
    EXPECT_EQ(title->geometry(), TwipsRect(f.LblTitle));
    // Right-aligned: it grows to the left.
    auto* total = As<QLabel>(ui, f.LblTotal);
    f.LblTotal.Move(3000, 5460, 600, 165);
    f.LblTotal.SetCaption("합계 1,234,567원");
    EXPECT_EQ(total->geometry().right(), TwipsRect(f.LblTotal).right());
    EXPECT_GE(total->width(), QFontMetrics(total->font()).horizontalAdvance(total->text()));

    // An option button's caption wider than the button wraps at a blank
    // when the button is tall enough for two lines, and stays one line when
    // it is not.
    auto* option = As<QRadioButton>(ui, f.OptCash);
    f.OptCash.SetFontName("돋움체");
    f.OptCash.SetFontSize(18);
    f.OptCash.SetFontBold(true);
    f.OptCash.Move(120, 360, 4200, 870);
    f.OptCash.SetCaption("당일 시재 출금 (경비처리)");
    EXPECT_EQ(option->text(), QString::fromUtf8("당일 시재 출금\n(경비처리)"));
    const QFontMetrics om(option->font());
    for (const QString& line : option->text().split(u'\n'))
        EXPECT_LE(om.horizontalAdvance(line) + formsqt::CaptionIndent(option), option->width()) << line.toStdString();
    f.OptCash.Move(120, 360, 4200, 300);
    EXPECT_EQ(option->text(), QString::fromUtf8("당일 시재 출금 (경비처리)"));
    f.OptCash.Move(120, 360, 6000, 870);
    EXPECT_EQ(option->text(), QString::fromUtf8("당일 시재 출금 (경비처리)"));
    SaveShot(ui->WindowOf(f), "qt_captions_not_cut");
}

TEST_F(QtTest, ChangesInTheCoreShowAtOnce) {
    auto& f = AllKinds();
    f.Show();
    QWidget* win = ui->WindowOf(f);

    f.BtnFind.SetCaption("검색(&R)");
    EXPECT_EQ(As<QPushButton>(ui, f.BtnFind)->text(), QString::fromUtf8("검색(&R)"));
    f.LblTotal.SetCaption("합계 1,200원");
    EXPECT_EQ(As<QLabel>(ui, f.LblTotal)->text(), QString::fromUtf8("합계 1,200원"));

    auto* txt = As<QLineEdit>(ui, f.TxtCode);
    f.TxtCode.SetText("가나다라마");
    EXPECT_EQ(txt->text(), QString::fromUtf8("가나다라마"));
    f.TxtCode.SetSelStart(1);
    f.TxtCode.SetSelLength(3);
    EXPECT_EQ(txt->selectedText(), QString::fromUtf8("나다라"));
    f.TxtCode.SetPasswordChar("*");
    EXPECT_EQ(txt->text(), "*****");
    f.TxtCode.SetPasswordChar("");

    f.ChkStock.SetValue(vbChecked);
    EXPECT_TRUE(As<QCheckBox>(ui, f.ChkStock)->isChecked());
    f.ChkStock.SetValue(vbGrayed);
    EXPECT_EQ(As<QCheckBox>(ui, f.ChkStock)->checkState(), Qt::PartiallyChecked);
    f.OptCash.SetValue(true);
    EXPECT_TRUE(As<QRadioButton>(ui, f.OptCash)->isChecked());
    EXPECT_FALSE(As<QRadioButton>(ui, f.OptCard)->isChecked());
    f.CboKind.SetListIndex(1);
    EXPECT_EQ(As<QComboBox>(ui, f.CboKind)->currentText(), QString::fromUtf8("매출반품"));
    f.CboKind.AddItem("이동출고");
    EXPECT_EQ(As<QComboBox>(ui, f.CboKind)->count(), 3);
    f.TabKind.SetSelectedIndex(2);
    EXPECT_EQ(ui->WidgetOf(f.TabKind)->findChild<QTabBar*>()->currentIndex(), 1);
    f.DtpDate.SetValue({2024, 12, 25});
    EXPECT_EQ(As<QDateTimeEdit>(ui, f.DtpDate)->date(), QDate(2024, 12, 25));

    f.BtnFind.SetEnabled(false);
    EXPECT_FALSE(ui->WidgetOf(f.BtnFind)->isEnabled());
    f.LblTotal.SetVisible(false);
    EXPECT_FALSE(ui->WidgetOf(f.LblTotal)->isVisible());
    f.BtnFind.Move(2640, 960, 1500, 450);
    EXPECT_EQ(ui->WidgetOf(f.BtnFind)->geometry(), QRect(176, 64, 100, 30));
    f.LblTitle.SetForeColor(vbRed);
    f.LblTitle.SetBackColor(RGB(255, 255, 192));
    EXPECT_EQ(ui->WidgetOf(f.LblTitle)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(ui->WidgetOf(f.LblTitle)->palette().color(QPalette::Window), QColor(255, 255, 192));
    f.LblTotal.SetFontBold(true);
    f.LblTotal.SetFontSize(14.25);
    EXPECT_TRUE(ui->WidgetOf(f.LblTotal)->font().bold());
    EXPECT_EQ(ui->WidgetOf(f.LblTotal)->font().pixelSize(), 19);  // 14.25 points at 96 dots an inch

    // A control moved out of its picture box.
    f.BtnSeven.SetContainer(nullptr);
    EXPECT_EQ(ui->WidgetOf(f.BtnSeven)->parentWidget(), win);
    EXPECT_EQ(ui->WidgetOf(f.BtnSeven)->geometry(), QRect(6, 6, 60, 40));
    // Brought to the front: drawn over its neighbours. Labels and lines stay
    // beneath the controls with windows of their own.
    auto stack = [&] { return win->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); };
    EXPECT_LT(stack().indexOf(ui->WidgetOf(f.LinSep)), stack().indexOf(ui->WidgetOf(f.PicPad)));
    f.TxtCode.ZOrder(vbBringToFront);
    EXPECT_EQ(stack().back(), ui->WidgetOf(f.TxtCode));
    f.TxtCode.ZOrder(vbSendToBack);
    EXPECT_LT(stack().indexOf(ui->WidgetOf(f.TxtCode)), stack().indexOf(ui->WidgetOf(f.BtnFind)));
    EXPECT_GT(stack().indexOf(ui->WidgetOf(f.TxtCode)), stack().indexOf(ui->WidgetOf(f.LblTotal)));
    f.LblTitle.ZOrder(vbBringToFront);
    EXPECT_LT(stack().indexOf(ui->WidgetOf(f.LblTitle)), stack().indexOf(ui->WidgetOf(f.TxtCode)));
    EXPECT_GT(stack().indexOf(ui->WidgetOf(f.LblTitle)), stack().indexOf(ui->WidgetOf(f.LblTotal)));

    // The form itself.
    f.SetCaption("상품 조회");
    EXPECT_EQ(win->windowTitle(), QString::fromUtf8("상품 조회"));
    f.Move(f.Left(), f.Top(), 7500, 6400);
    EXPECT_EQ(win->width(), Px(f.ScaleWidth()));
    f.SetBackColor(RGB(244, 244, 244));
    EXPECT_EQ(win->palette().color(QPalette::Window), QColor(244, 244, 244));

    // The focus and the tab order.
    f.TxtCode.SetFocus();
    EXPECT_TRUE(WaitFor([&] { return txt->hasFocus(); }));
    f.BtnFind.SetEnabled(true);
    f.BtnFind.SetFocus();
    EXPECT_TRUE(WaitFor([&] { return ui->WidgetOf(f.BtnFind)->hasFocus(); }));
    EXPECT_EQ(txt->nextInFocusChain(), ui->WidgetOf(f.BtnFind));
    f.BtnFind.SetTabIndex(0);
    EXPECT_EQ(ui->WidgetOf(f.BtnFind)->nextInFocusChain(), txt);
}

// Colours given to a widget: the palette it holds is kept when, and only
// when, setting them would leave it as it is (each colour group holds the
// colour as a plain brush set on the widget, the disabled text greyed);
// otherwise every group takes them.
TEST_F(QtTest, ColoursAreSetUnlessTheWidgetHoldsThemInEveryGroup) {
    const QColor back(255, 255, 192), fore(200, 0, 0);
    struct Case {
        const char* name;
        std::function<void(QPalette&)> before;
        bool kept;
    };
    // A disabled widget's text keeps the style's greyed colour: a disabled
    // control looks disabled whatever its fore colour.
    const QColor greyed = QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_NE(greyed, fore);
    const std::vector<Case> cases = {
        {"both set in every group, the disabled text greyed",
         [&](QPalette& p) {
             p.setColor(QPalette::Window, back), p.setColor(QPalette::WindowText, fore);
             p.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
         },
         true},
        {"the disabled text in the fore colour",
         [&](QPalette& p) { p.setColor(QPalette::Window, back), p.setColor(QPalette::WindowText, fore); }, false},
        {"neither set", [](QPalette&) {}, false},
        {"one group differs",
         [&](QPalette& p) {
             p.setColor(QPalette::Window, back), p.setColor(QPalette::WindowText, fore);
             p.setColor(QPalette::Inactive, QPalette::Window, Qt::white);
         },
         false},
        {"a pattern of the colour",
         [&](QPalette& p) {
             p.setColor(QPalette::WindowText, fore);
             p.setBrush(QPalette::Window, QBrush(back, Qt::Dense4Pattern));
         },
         false},
    };
    for (const Case& c : cases) {
        QWidget w;
        QPalette start = w.palette();
        c.before(start);
        w.setPalette(start);
        const qint64 key = w.palette().cacheKey();

        formsqt::PaletteColors colors;
        colors.Add(QPalette::Window, Qt::black);  // a later colour of a role replaces it
        colors.Add(QPalette::WindowText, fore);
        colors.Add(QPalette::Window, back);
        colors.SetOn(&w);

        EXPECT_EQ(w.palette().cacheKey() == key, c.kept) << c.name;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (auto [role, color] : {std::pair{QPalette::Window, back},
                                       std::pair{QPalette::WindowText, g == QPalette::Disabled ? greyed : fore}}) {
                EXPECT_TRUE(w.palette().isBrushSet(g, role)) << c.name;
                EXPECT_EQ(w.palette().brush(g, role), QBrush(color)) << c.name;
            }
    }
}

// Counts the rows a combo box's widget takes and drops, and reads the items
// it shows.
struct ComboRows {
    explicit ComboRows(QComboBox* cb) : cb(cb) {
        QObject::connect(cb->model(), &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
        QObject::connect(cb->model(), &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (int i = 0; i < cb->count(); ++i) out.push_back(cb->itemText(i).toStdString());
        return out;
    }
    QComboBox* cb;
    int inserted = 0, removed = 0;
};

// The combo box's widget follows its list by the items that changed: the
// items before a change stay as they are (a form's load adding its options
// one by one takes each new one alone).
TEST_F(QtTest, AComboBoxsWidgetKeepsTheItemsBeforeAChangeOfItsList) {
    auto& f = AllKinds();
    f.Show();
    auto* cb = As<QComboBox>(ui, f.CboKind);
    ASSERT_NE(cb, nullptr);
    ComboRows rows(cb);
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> shown;
        int inserted, removed;
    };
    const std::vector<Step> steps = {
        {"added at the end", [&] { f.CboKind.AddItem("이동출고"); }, {"매출출고", "매출반품", "이동출고"}, 1, 0},
        {"last removed", [&] { f.CboKind.RemoveItem(2); }, {"매출출고", "매출반품"}, 0, 1},
        {"first changed", [&] { f.CboKind.SetList(0, "반품"); }, {"반품", "매출반품"}, 2, 2},
        {"emptied", [&] { f.CboKind.Clear(); }, {}, 0, 2},
        {"filled one by one",
         [&] {
             for (const char* item : {"상품코드", "상품명", "바코드"}) f.CboKind.AddItem(item);
         },
         {"상품코드", "상품명", "바코드"},
         3,
         0},
    };
    for (const Step& step : steps) {
        rows.inserted = rows.removed = 0;
        step.change();
        EXPECT_EQ(rows.Items(), step.shown) << step.name;
        EXPECT_EQ(rows.inserted, step.inserted) << step.name;
        EXPECT_EQ(rows.removed, step.removed) << step.name;
    }
    f.Unload();
}

// A hidden window's combo box filled again (a kept window's load empties
// the list and adds its options again) keeps the items it already shows;
// by the time it shows, it shows exactly the list.
TEST_F(QtTest, AHiddenComboBoxFilledAgainKeepsTheItemsItShows) {
    auto& f = AllKinds();
    f.Show();
    auto* cb = As<QComboBox>(ui, f.CboKind);
    ASSERT_NE(cb, nullptr);
    ComboRows rows(cb);
    struct Step {
        const char* name;
        std::vector<std::string> list;
        int inserted, removed;
    };
    const std::vector<Step> steps = {
        {"the same again", {"매출출고", "매출반품"}, 0, 0},
        {"fewer", {"매출출고"}, 0, 1},
        {"others", {"반품", "매출반품"}, 2, 1},
        {"the same again, then emptied", {}, 0, 2},
    };
    for (const Step& step : steps) {
        f.Hide();
        rows.inserted = rows.removed = 0;
        f.CboKind.Clear();
        for (const std::string& item : step.list) f.CboKind.AddItem(item);
        if (!step.list.empty()) f.CboKind.SetListIndex(static_cast<int>(step.list.size()) - 1);
        f.Show();
        EXPECT_EQ(rows.Items(), step.list) << step.name;
        EXPECT_EQ(cb->currentIndex(), f.CboKind.ListIndex()) << step.name;
        EXPECT_EQ(cb->currentText().toStdString(), f.CboKind.Text()) << step.name;
        EXPECT_EQ(rows.inserted, step.inserted) << step.name;
        EXPECT_EQ(rows.removed, step.removed) << step.name;
    }
    f.Unload();
}

TEST_F(QtTest, ClicksReachTheirHandlers) {
    auto& f = AllKinds();
    f.Show();
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    QTest::mouseClick(ui->WidgetOf(f.ChkStock), Qt::LeftButton);
    QTest::mouseClick(ui->WidgetOf(f.OptCash), Qt::LeftButton);
    QTest::mouseClick(ui->WidgetOf(f.LblTitle), Qt::LeftButton);
    emit As<QComboBox>(ui, f.CboKind)->activated(1);  // the user picks from the open list
    QTabBar* bar = ui->WidgetOf(f.TabKind)->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(f.log, (std::vector<std::string>{"BtnFind_Click", "ChkStock_Click 1", "OptCash_Click", "LblTitle_Click",
                                               "CboKind_Click 1", "TabKind_Click 2"}));
    // The widgets show what the runtime decided.
    EXPECT_TRUE(As<QCheckBox>(ui, f.ChkStock)->isChecked());
    EXPECT_FALSE(As<QRadioButton>(ui, f.OptCard)->isChecked());
    EXPECT_FALSE(f.OptCard.Value());
    EXPECT_EQ(f.CboKind.ListIndex(), 1);
    EXPECT_EQ(bar->currentIndex(), 1);
    // Each click moved the focus; the tab strip has it last.
    EXPECT_EQ(f.ActiveControl(), &f.TabKind);

    // A double click on a label: one Click, then DblClick.
    f.log.clear();
    DoubleClick(ui->WidgetOf(f.LblTitle));
    EXPECT_EQ(f.log, (std::vector<std::string>{"LblTitle_Click", "LblTitle_DblClick"}));

    // A disabled control gets nothing.
    f.log.clear();
    f.BtnFind.SetEnabled(false);
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    EXPECT_TRUE(f.log.empty());
}

TEST_F(QtTest, AKeyReachesTheTextBoxAfterTheFormsPreview) {
    auto& f = AllKinds();
    f.Show();
    f.TxtCode.SetFocus();
    QWidget* txt = ui->WidgetOf(f.TxtCode);

    QTest::keyClick(txt, Qt::Key_F2);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 113/0", "TxtCode_KeyDown 113/0"}));
    // The form's preview may keep a key from the control.
    f.log.clear();
    QTest::keyClick(txt, Qt::Key_F5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 116/0"}));

    f.log.clear();
    QTest::keyClicks(txt, "a1");
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 65/0", "TxtCode_KeyDown 65/0", "Form_KeyPress 97",
                                               "TxtCode_KeyPress 97", "Form_KeyDown 49/0", "TxtCode_KeyDown 49/0",
                                               "Form_KeyPress 49", "TxtCode_KeyPress 49"}));
    EXPECT_EQ(f.TxtCode.Text(), "a1");
    EXPECT_EQ(As<QLineEdit>(ui, f.TxtCode)->text(), "a1");

    // Numpad digits and signs have their own codes; they type as digits.
    f.log.clear();
    QTest::keyClick(txt, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(txt, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f.log.at(0), "Form_KeyDown 103/0");
    EXPECT_EQ(f.log.at(4), "Form_KeyDown 107/0");
    EXPECT_EQ(f.TxtCode.Text(), "a17+");

    // Backspace and Home edit in the runtime.
    QTest::keyClick(txt, Qt::Key_Backspace);
    QTest::keyClick(txt, Qt::Key_Home);
    EXPECT_EQ(f.TxtCode.Text(), "a17");
    EXPECT_EQ(As<QLineEdit>(ui, f.TxtCode)->cursorPosition(), 0);

    // Alt+letter: the Alt key itself, then the letter with the Alt mask and
    // no character; the control whose caption carries the letter is pressed.
    f.log.clear();
    QTest::keyClick(txt, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 18/4", "TxtCode_KeyDown 18/4", "Form_KeyDown 70/4",
                                               "TxtCode_KeyDown 70/4", "BtnFind_Click"}));
    EXPECT_EQ(f.TxtCode.Text(), "a17");

    // Tab moves the focus along the runtime's tab order.
    f.TxtCode.SetFocus();
    QTest::keyClick(txt, Qt::Key_Tab);
    EXPECT_EQ(f.ActiveControl(), &f.BtnFind);
    EXPECT_TRUE(WaitFor([&] { return ui->WidgetOf(f.BtnFind)->hasFocus(); }));
    // Enter on the focused button clicks it.
    f.log.clear();
    QTest::keyClick(ui->WidgetOf(f.BtnFind), Qt::Key_Return);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 13/0", "BtnFind_Click", "Form_KeyPress 13"}));
}

TEST_F(QtTest, KoreanComesThroughTheInputMethodAsKey229) {
    auto& f = AllKinds();
    f.Show();
    f.TxtCode.SetFocus();
    QWidget* txt = ui->WidgetOf(f.TxtCode);

    // Composing: every stroke is key 229, nothing is typed yet.
    QInputMethodEvent first(QString::fromUtf8("ㅎ"), {});
    QCoreApplication::sendEvent(txt, &first);
    QInputMethodEvent second(QString::fromUtf8("하"), {});
    QCoreApplication::sendEvent(txt, &second);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 229/0", "TxtCode_KeyDown 229/0", "Form_KeyDown 229/0",
                                               "TxtCode_KeyDown 229/0"}));
    EXPECT_EQ(f.TxtCode.Text(), "");

    // The syllable is committed: 229 and the character as KeyPress.
    f.log.clear();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("한"));
    QCoreApplication::sendEvent(txt, &commit);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Form_KeyDown 229/0", "TxtCode_KeyDown 229/0", "Form_KeyPress 54620",
                                               "TxtCode_KeyPress 54620"}));
    QInputMethodEvent next(QString::fromUtf8("ㄱ"), {});
    next.setCommitString(QString::fromUtf8("글"));
    QCoreApplication::sendEvent(txt, &next);
    QInputMethodEvent done;
    done.setCommitString(QString::fromUtf8("과"));
    QCoreApplication::sendEvent(txt, &done);
    EXPECT_EQ(f.TxtCode.Text(), "한글과");
    EXPECT_EQ(As<QLineEdit>(ui, f.TxtCode)->text(), QString::fromUtf8("한글과"));
    SaveShot(ui->WindowOf(f), "qt_hangul_input");
}

TEST_F(QtTest, AModalDialogRunsItsOwnLoopAndCloses) {
    auto& f = AllKinds();
    auto& ask = Ask();
    Hook<> open(f.BtnFind.Click, [&] {
        f.log.push_back("open");
        ask.Show(vbModal);
        f.log.push_back("back");
    });
    f.Show();
    bool sawDialog = false;
    WhenModalForm(ask, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        sawDialog = modal && modal == ui->WindowOf(ask) && modal->isVisible();
        EXPECT_EQ(Runtime::Get().TopModal(), &ask);
        ask.TxtQty.SetFocus();
        QTest::keyClicks(ui->WidgetOf(ask.TxtQty), "3");
        QTest::mouseClick(ui->WidgetOf(ask.BtnOK), Qt::LeftButton);
    });
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);

    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(f.log, (std::vector<std::string>{"BtnFind_Click", "open", "back"}));
    EXPECT_EQ(ask.log, (std::vector<std::string>{"Ask Load", "Ask OK 3", "Ask Unload"}));
    EXPECT_FALSE(ask.IsLoaded());
    EXPECT_EQ(ui->WindowOf(ask), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Runtime::Get().ActiveForm(), &f);
}

TEST_F(QtTest, MessageBoxesAreRealDialogs) {
    auto& f = AllKinds();
    f.Show();
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        int width = 0, titleWidth = 0;
    } seen;
    auto answerWith = [&](const QString& button) {
        WhenModal<QMessageBox>([&, button](QMessageBox* box) {
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons.clear();
            for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            seen.width = box->width();
            seen.titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            if (button.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) QTest::mouseClick(b, Qt::LeftButton);
        });
    };

    answerWith(QString::fromUtf8("아니요(&N)"));
    EXPECT_EQ(MsgBox("삭제하시겠습니까?", vbYesNo + vbQuestion + vbDefaultButton2, "삭제"), vbNo);
    EXPECT_EQ(seen.title, QString::fromUtf8("삭제"));
    EXPECT_EQ(seen.text, QString::fromUtf8("삭제하시겠습니까?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(seen.buttons.contains(QString::fromUtf8("예(&Y)")));
    EXPECT_TRUE(seen.buttons.contains(QString::fromUtf8("아니요(&N)")));
    EXPECT_EQ(seen.buttons.size(), 2);
    EXPECT_EQ(seen.defaultButton, QString::fromUtf8("아니요(&N)"));

    // No title: the program's; Esc answers OK on a box with OK alone.
    answerWith("");
    EXPECT_EQ(MsgBox("저장되었습니다.", vbInformation), vbOK);
    EXPECT_EQ(seen.title, "Moriq_POS");
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QStringList{QString::fromUtf8("확인")});
    // A short prompt still leaves the title bar room for the whole title
    // beside a window manager's buttons (160 pixels).
    EXPECT_GE(seen.width, seen.titleWidth + 160);

    // Esc is Cancel where there is one.
    answerWith("");
    EXPECT_EQ(MsgBox("다시 시도할까요?", vbRetryCancel + vbExclamation), vbCancel);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

TEST_F(QtTest, TheCloseButtonAsksTheForm) {
    auto& f = AllKinds();
    f.Show();
    QWidget* win = ui->WindowOf(f);
    f.refuseClose = true;
    win->close();
    EXPECT_EQ(f.log, (std::vector<std::string>{"QueryUnload 0"}));
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(win->isVisible());
    f.refuseClose = false;
    win->close();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(ui->WindowOf(f), nullptr);
}

TEST_F(QtTest, ModelessWindowsStayUsableSideBySide) {
    auto& f = AllKinds();
    auto& ask = Ask();
    f.Show();
    ask.Show();
    QWidget* main = ui->WindowOf(f);
    QWidget* dialog = ui->WindowOf(ask);
    EXPECT_TRUE(main->isVisible() && dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(Runtime::Get().ActiveForm(), &ask);
    // A click in the other window works there and makes it the active form.
    QTest::mouseClick(ui->WidgetOf(f.BtnFind), Qt::LeftButton);
    EXPECT_EQ(f.log, (std::vector<std::string>{"BtnFind_Click"}));
    EXPECT_EQ(Runtime::Get().ActiveForm(), &f);
    // A multi-line box shows the runtime's "\r\n" lines; keys edit them.
    ask.TxtNote.SetText("첫 줄\r\n둘째 줄");
    auto* note = As<QPlainTextEdit>(ui, ask.TxtNote);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->toPlainText(), QString::fromUtf8("첫 줄\n둘째 줄"));
    ask.TxtNote.SetFocus();
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, "ok");
    EXPECT_EQ(ask.TxtNote.Text(), "첫 줄\r\n둘째 줄\r\nok");
    EXPECT_EQ(note->toPlainText(), QString::fromUtf8("첫 줄\n둘째 줄\nok"));
    EXPECT_EQ(note->textCursor().position(), note->toPlainText().size());
    ask.Hide();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(ask.IsLoaded());
    ask.Unload();
    EXPECT_EQ(ui->WindowOf(ask), nullptr);
}

TEST_F(QtTest, ASizeLockedWindowCannotBeResized) {
    auto& f = AllKinds();
    f.SetBorderStyle(forms::vbSizable);
    f.Show();
    QWidget* win = ui->WindowOf(f);
    EXPECT_NE(win->minimumSize(), win->maximumSize());
    f.SetSizeLocked(true);
    EXPECT_EQ(win->minimumSize(), win->maximumSize());
    EXPECT_EQ(win->size(), QSize(Px(f.ScaleWidth()), Px(f.ScaleHeight())));
    f.SetSizeLocked(false);
    f.SetBorderStyle(forms::vbFixedSingle);
}

}  // namespace
}  // namespace qttest
