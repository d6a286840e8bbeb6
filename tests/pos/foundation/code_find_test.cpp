// The code finder: its statements against the scripted database, the grid it
// fills, the answers it gives through every way of closing, its sizes.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/forms/input.h"
#include "platform/forms/keys.h"
#include "platform/forms/runtime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/foundation_messages.h"
#include "tests/support/debug_log.h"

using foundation_test::FoundationTest;
namespace user = forms::user;

namespace {

const char* const kFinderMain = "DRIVER={SQL Server};SERVER=main;DATABASE=shop;UID=sa;PWD=x;";
const char* const kFinderManage = "DRIVER={SQL Server};SERVER=m1;DATABASE=ERP_Manage;UID=u;PWD=p;";

using Row = std::vector<std::string>;

// What a caller reads from the dialog once it has closed, compared whole.
struct Seen {
    CodeFindClose how = CodeFindClose::Cancel;
    Row row;
    bool operator==(const Seen&) const = default;
};
[[maybe_unused]] void PrintTo(const Seen& s, std::ostream* os) {
    *os << (s.how == CodeFindClose::Ok ? "ok" : s.how == CodeFindClose::Extra ? "extra" : "cancel") << " [";
    for (const std::string& cell : s.row) *os << "<" << cell << ">";
    *os << "]";
}
Seen Ok(Row row) { return {CodeFindClose::Ok, std::move(row)}; }
Seen SeenOf(const CodeFindAnswer& a) { return {a.how, a.row}; }
const Seen kNothing{CodeFindClose::Cancel, {}};
const Seen kExtra{CodeFindClose::Extra, {}};

const char* const kMemberQry = "select MID, Mname, Point, Tel from Comm_Member ";
const char* const kMemberOptions = "회원번호;MID;S|이름;Mname;S|전화;Tel;S";

class FoundationCodeFind : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        G_ConnMain = kFinderMain;
        G_ConnManage = kFinderManage;
        fake.On("from Comm_Member")
            .Rows({"MID", "Mname", "Point", "Tel"},
                  {{"M001", "김철수", 12345, "010-1"}, {"M002", "김영희", 0, "010-2"}, {"M003", "박민수", 7, "010-3"}});
    }
    void Prepare(std::string qry, std::string where, std::string options, std::string headers, int pos = 0,
                 std::string text = "") {
        f.sQry = std::move(qry);
        f.sWhere = std::move(where);
        f.arrOption = std::move(options);
        f.arrHeader = std::move(headers);
        f.OptionPos = static_cast<std::int16_t>(pos);
        f.OptionStr = std::move(text);
        f.SetCaption("찾기");
    }
    void PrepareMembers(std::string text = "") {
        Prepare(kMemberQry, "Admin_Code='A1'", kMemberOptions, "회원번호,이름", 1, std::move(text));
    }
    // Shows the finder with a driver; answers what the caller reads.
    Seen Run(std::function<void(Frm_Comm_CodeFind&)> driver) {
        ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", std::move(driver));
        f.Show(forms::vbModal);
        EXPECT_FALSE(f.IsLoaded());
        ui->Verify();
        return SeenOf(f.Answer());
    }
    std::string FirstStatement() {
        auto st = fake.Statements();
        return st.empty() ? "" : st[0].sql;
    }
    bool ShownToTheUser() const {
        for (const auto& e : ui->Events())
            if (e == "modal Frm_Comm_CodeFind") return true;
        return false;
    }
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
};

void Escape(Frm_Comm_CodeFind&) { user::Press(forms::vbKeyEscape); }

TEST_F(FoundationCodeFind, QueryTexts) {
    struct Case {
        std::string name, qry, where, options;
        int pos;
        std::string text, sql;
    };
    const Case cases[] = {
        {"prefix match on the chosen column", "S", "W", "코드;Code;S|이름;Name;S", 1, "본",
         "S where W  and (Name like '본%')  order by Name"},
        {"empty condition", "S", "", "코드;Code;S|이름;Name;S", 1, "본", "S where  (Name like '본%')  order by Name"},
        {"blank condition", "S", "   ", "코드;Code;S", 0, "1", "S where     (Code like '1%')  order by Code"},
        {"goods: anywhere in the column or the maker", "select G_Code, G_Name from comm_goods ", "Admin_Code='A1'",
         "상품명;G_Name;S|코드;G_Code;S", 0, "100",
         "select G_Code, G_Name from comm_goods  where Admin_Code='A1'  and "
         "(G_Name like '%100%' or G_JeaJoChe like '%100%' )  order by G_Name"},
        {"apostrophes are doubled, not dropped", "S", "", "이름;Name;S", 0, "O'Neil",
         "S where  (Name like 'O''Neil%')  order by Name"},
        {"goods with an apostrophe", "select * from Comm_Goods", "", "상품명;G_Name;S", 0, "L'Or",
         "select * from Comm_Goods where  (G_Name like '%L''Or%' or G_JeaJoChe like '%L''Or%' )  order by G_Name"},
        {"[ matched literally, % and _ kept, blanks trimmed", "S", "", "이름;Name;S", 0, "  a[1]_%  ",
         "S where  (Name like 'a[[]1]_%%')  order by Name"},
        {"empty text lists everything", "S", "W", "이름;Name;S", 0, "",
         "S where W  and (Name like '%')  order by Name"},
        {"option beyond the list selects the first", "S", "", "a;A;S|b;B;S|c;C;S", 5, "x",
         "S where  (A like 'x%')  order by A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.ClearLog();
        Prepare(c.qry, c.where, c.options, "h", c.pos, c.text);
        std::string shown;
        EXPECT_EQ(Run([&](Frm_Comm_CodeFind& d) {
                      shown = d.txtSearch.Text();
                      EXPECT_EQ(d.cboSearch.ListIndex(), c.pos > 2 ? 0 : c.pos);
                      Escape(d);
                  }),
                  kNothing);
        EXPECT_EQ(shown, c.text);  // the box keeps what was typed
        EXPECT_EQ(FirstStatement(), c.sql);
        EXPECT_EQ(f.LastQuery(), c.sql);
        ASSERT_EQ(fake.Statements().size(), 1u);
        EXPECT_EQ(fake.Statements()[0].connection, kFinderMain);
        EXPECT_FALSE(G_AdoMain.IsOpen());  // closed after the search
    }
}

// Each opening lists the options and heads the columns its caller set last,
// the same texts again or others.
TEST_F(FoundationCodeFind, OptionsAndHeadersFollowWhatTheCallerSetLast) {
    struct Case {
        std::string options, headers;
        std::vector<std::string> items, heads;  // heads: the headed columns from 1 on
    };
    const Case a{kMemberOptions, "회원번호,이름", {"회원번호", "이름", "전화"}, {"회원번호", "이름"}};
    const Case b{"|번호;MID;S| |전화;Tel;S|", " 번호 , 이름 ,포인트, 전화 ", {"번호", "전화"}, {"번호", "이름", "포인트", "전화"}};
    for (const Case& c : {a, a, b, b, a}) {
        Prepare(kMemberQry, "Admin_Code='A1'", c.options, c.headers, 1);
        std::vector<std::string> items, heads;
        std::vector<bool> hidden;
        Run([&](Frm_Comm_CodeFind& d) {
            for (int i = 0; i < d.cboSearch.ListCount(); ++i) items.push_back(d.cboSearch.List(i));
            for (int col = 1; col <= 4; ++col) {
                heads.push_back(d.sps.GetText(col, 0));
                hidden.push_back(d.sps.ColHidden(col));
            }
            Escape(d);
        });
        EXPECT_EQ(items, c.items) << c.headers;
        heads.resize(c.heads.size());
        EXPECT_EQ(heads, c.heads) << c.headers;
        for (size_t col = 1; col <= 4; ++col) EXPECT_EQ(hidden[col - 1], col > c.heads.size()) << col;
    }
}

TEST_F(FoundationCodeFind, PostalCodesAreLookedUpInTheManagementDatabase) {
    fake.On("from tb_zip")
        .Rows({"zip_code", "addr"}, {{"100-011", "서울 중구 충무로1가"}, {"100-012", "서울 중구 충무로2가"}});
    Prepare("select zip_code, addr from tb_zip ", "", "우편번호;zip_code;S|주소;addr;S", "우편번호,주소", 1, "서울");
    EXPECT_EQ(Run([](Frm_Comm_CodeFind& d) {
                  EXPECT_EQ(d.sps.MaxRows(), 2);
                  user::DblClickCell(d.sps, 2, 2);
              }),
              Ok({"100-012", "서울 중구 충무로2가"}));
    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].sql, "select zip_code, addr from tb_zip  where  (addr like '서울%')  order by addr");
    EXPECT_EQ(st[0].connection, kFinderManage);
    EXPECT_EQ(st[0].timeoutSeconds, 100);
    for (const auto& e : fake.Events()) EXPECT_NE(e.connection, kFinderMain);
    EXPECT_FALSE(G_AdoManage.IsOpen());
    EXPECT_EQ(fake.OpenSessions(), 0);
}

TEST_F(FoundationCodeFind, OneRowIsAnsweredAtOnceWithEveryColumn) {
    fake.On("from Comm_Goods").Rows({"G_Code", "G_Name", "Price", "DAIPYO_YN"}, {{"G001", "우유", 1500, "Y"}});
    Prepare("select G_Code, G_Name, Price, DAIPYO_YN from Comm_Goods", "", "상품명;G_Name;S", "코드,상품명", 0, "우");
    f.Exta_Btn_Caption = "상품등록";
    f.Show(forms::vbModal);  // no driver: the dialog must not wait
    EXPECT_EQ(SeenOf(f.Answer()), Ok({"G001", "우유", "1,500", "Y"}));
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(ShownToTheUser());
    EXPECT_EQ(f.Exta_Btn_Caption, "");  // used up by this opening
    ui->Verify();
}

// Find answers as Show(vbModal) does, the statement run once: one row is
// answered without the dialog ever being loaded; several rows show the
// dialog with the rows already found; a failing statement is left to the
// dialog, which says why.
TEST_F(FoundationCodeFind, FindAnswersAsTheDialogWithoutLoadingItForOneRow) {
    fake.On("from Comm_Goods").Rows({"G_Code", "G_Name", "Price", "DAIPYO_YN"}, {{"G001", "우유", 1500, "Y"}});
    fake.On("from Broken").Fail(db::kErrErrorsInCommand, "Invalid object name 'Broken'.");
    auto loaded = [&] {
        for (const auto& e : ui->Events())
            if (e.find("Frm_Comm_CodeFind") != std::string::npos) return true;
        return false;
    };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void(Frm_Comm_CodeFind&)> driver;  // none: never shown
        Seen answer;
        int statements;
        int boxes;
    };
    const Case cases[] = {
        {"one row",
         [&] {
             Prepare("select G_Code, G_Name, Price, DAIPYO_YN from Comm_Goods", "", "상품명;G_Name;S", "코드,상품명", 0,
                     "우");
             f.Exta_Btn_Caption = "상품등록";
         },
         nullptr, Ok({"G001", "우유", "1,500", "Y"}), 1, 0},
        {"several rows",
         [&] { PrepareMembers("김"); },
         [](Frm_Comm_CodeFind& d) {
             EXPECT_EQ(d.sps.MaxRows(), 3);  // the rows the database answered
             EXPECT_EQ(d.txtSearch.Text(), "김");
             user::ClickCell(d.sps, 1, 2);
             user::Press(forms::vbKeyReturn);
         },
         Ok({"M002", "김영희", "0", "010-2"}), 1, 0},
        {"a failing statement",
         [&] {
             Prepare("select a from Broken", "", "a;a;S", "a", 0, "");
             ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
         },
         [](Frm_Comm_CodeFind& d) {
             EXPECT_EQ(d.sps.MaxRows(), 0);
             Escape(d);
         },
         kNothing, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearLog();
        ui->ClearRecords();
        c.prepare();
        if (c.driver) ui->OnModal<Frm_Comm_CodeFind>("Frm_Comm_CodeFind", c.driver);
        f.Find();
        EXPECT_EQ(SeenOf(f.Answer()), c.answer);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(loaded(), c.driver != nullptr);
        EXPECT_EQ(static_cast<int>(fake.Statements().size()), c.statements);
        EXPECT_EQ(static_cast<int>(ui->Boxes().size()), c.boxes);
        EXPECT_EQ(f.sps.MaxRows(), 0);  // the grid as the dialog's design has it
        EXPECT_EQ(f.Exta_Btn_Caption, "");
        ui->Verify();
    }
}

TEST_F(FoundationCodeFind, GridShowsTextAndNumbersAndHidesUnheadedColumns) {
    PrepareMembers("김");
    EXPECT_EQ(Run([](Frm_Comm_CodeFind& d) {
                  auto& s = d.sps;
                  ASSERT_EQ(s.MaxRows(), 3);
                  EXPECT_EQ(s.GetText(1, 0), "회원번호");
                  EXPECT_EQ(s.GetText(2, 0), "이름");
                  EXPECT_FALSE(s.ColHidden(1));
                  EXPECT_FALSE(s.ColHidden(2));
                  for (int c = 3; c <= s.MaxCols(); ++c) EXPECT_TRUE(s.ColHidden(c)) << c;
                  EXPECT_EQ(s.GetText(2, 1), "김철수");
                  EXPECT_EQ(s.GetText(3, 1), "12,345");  // a number column
                  EXPECT_EQ(s.GetText(3, 2), "0");
                  EXPECT_EQ(s.Resolved(3, 1).type, forms::CellType::Number);
                  EXPECT_EQ(s.Resolved(1, 1).type, forms::CellType::Edit);
                  for (int c = 1; c <= 4; ++c) EXPECT_TRUE(s.Resolved(c, 2).lock) << c;
                  EXPECT_EQ(s.RowHeight(1), 24);
                  EXPECT_EQ(d.ActiveControl(), &s);  // rows: the grid has the focus
                  EXPECT_FALSE(d.btnExtra.Visible());
                  EXPECT_EQ(d.Top(), (forms::Screen.Height() - d.Height()) / 2);  // centred
                  EXPECT_EQ(d.Left(), (forms::Screen.Width() - d.Width()) / 2);
                  user::DblClickCell(s, 1, 3);
              }),
              Ok({"M003", "박민수", "7", "010-3"}));
    // Hidden columns come back too, one value each.
    EXPECT_EQ(f.Answer().row.size(), 4u);
}

TEST_F(FoundationCodeFind, RepresentativeGoodsAreBoldAndUnderlined) {
    fake.On("from Comm_Goods")
        .Rows({"G_Code", "G_Name", "G_JeaJoChe", "Price", "daipyo_yn"},
              {{"G1", "A", "M", 1, "y"}, {"G2", "B", "M", 2, "N"}});
    Prepare("select * from Comm_Goods", "", "상품명;G_Name;S", "코드,상품명,제조사,가격", 0, "");
    Run([](Frm_Comm_CodeFind& d) {
        for (int c = 1; c <= 4; ++c) {
            const bool marked = c <= 3;
            EXPECT_EQ(d.sps.Resolved(c, 1).font.Bold, marked) << c;
            EXPECT_EQ(d.sps.Resolved(c, 1).font.Underline, marked) << c;
            EXPECT_FALSE(d.sps.Resolved(c, 2).font.Bold) << c;
        }
        Escape(d);
    });
}

TEST_F(FoundationCodeFind, WaysOfClosing) {
    struct Case {
        std::string name;
        std::function<void(Frm_Comm_CodeFind&)> driver;
        Seen answer;
    };
    const Case cases[] = {
        {"Enter in the grid answers the active row",
         [](Frm_Comm_CodeFind& d) {
             user::ClickCell(d.sps, 2, 2);
             user::Press(forms::vbKeyReturn);
         },
         Ok({"M002", "김영희", "0", "010-2"})},
        {"OK answers the active row",
         [](Frm_Comm_CodeFind& d) {
             user::ClickCell(d.sps, 1, 3);
             user::Click(d.BtnOK);
         },
         Ok({"M003", "박민수", "7", "010-3"})},
        {"double-click on a row header picks that row", [](Frm_Comm_CodeFind& d) { user::DblClickCell(d.sps, 0, 2); },
         Ok({"M002", "김영희", "0", "010-2"})},
        {"double-click on the header row does nothing",
         [](Frm_Comm_CodeFind& d) {
             user::DblClickCell(d.sps, 1, 0);
             EXPECT_TRUE(d.IsLoaded());
             user::Click(d.btnClose);
         },
         kNothing},
        {"Esc", [](Frm_Comm_CodeFind& d) { Escape(d); }, kNothing},
        {"Esc from the search box", [](Frm_Comm_CodeFind& d) { user::Press(d.txtSearch, forms::vbKeyEscape); },
         kNothing},
        {"close button", [](Frm_Comm_CodeFind& d) { user::Click(d.btnClose); }, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareMembers();
        EXPECT_EQ(Run(c.driver), c.answer);
    }
}

TEST_F(FoundationCodeFind, ExtraButtonServesOneOpening) {
    PrepareMembers();
    f.Exta_Btn_Caption = "상품등록";
    EXPECT_EQ(Run([](Frm_Comm_CodeFind& d) {
                  EXPECT_TRUE(d.btnExtra.Visible());
                  EXPECT_EQ(d.btnExtra.Caption(), "상품등록");
                  EXPECT_EQ(d.btnExtra.Width(), 4 * 510);
                  EXPECT_LE(d.btnExtra.Left() + d.btnExtra.Width(), d.BtnOK.Left());
                  EXPECT_EQ(d.Exta_Btn_Caption, "");
                  user::Click(d.btnExtra);
              }),
              kExtra);

    PrepareMembers();  // the caption is not set again
    EXPECT_EQ(Run([](Frm_Comm_CodeFind& d) {
                  EXPECT_FALSE(d.btnExtra.Visible());
                  Escape(d);
              }),
              kNothing);

    PrepareMembers();
    f.Exta_Btn_Caption = "   ";  // blank: no button
    Run([](Frm_Comm_CodeFind& d) {
        EXPECT_FALSE(d.btnExtra.Visible());
        Escape(d);
    });
}

TEST_F(FoundationCodeFind, SearchingAgainFromTheSearchBox) {
    fake.On("like '김철%'").Rows({"MID", "Mname"}, {{"M001", "김철수"}});
    fake.On("like '없음%'").Rows({"MID", "Mname"}, {});
    PrepareMembers();
    EXPECT_EQ(Run([&](Frm_Comm_CodeFind& d) {
                  ASSERT_EQ(d.sps.MaxRows(), 3);
                  // Nothing found: the box is emptied and keeps the focus.
                  user::SetText(d.txtSearch, "없음");
                  user::Press(d.txtSearch, forms::vbKeyReturn);
                  EXPECT_EQ(d.sps.MaxRows(), 0);
                  EXPECT_EQ(d.txtSearch.Text(), "");
                  EXPECT_EQ(d.ActiveControl(), &d.txtSearch);
                  // One row on a later search is not answered at once.
                  user::SetText(d.txtSearch, "김철");
                  user::Press(d.txtSearch, forms::vbKeyReturn);
                  ASSERT_TRUE(d.IsLoaded());
                  EXPECT_EQ(d.sps.MaxRows(), 1);
                  EXPECT_EQ(d.sps.ActiveRow(), 1);
                  EXPECT_EQ(d.sps.ActiveCol(), 1);
                  EXPECT_EQ(d.ActiveControl(), &d.sps);
                  user::Press(forms::vbKeyReturn);
              }),
              Ok({"M001", "김철수"}));
    auto st = fake.Statements();
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[2].sql, std::string(kMemberQry) + " where Admin_Code='A1'  and (Mname like '김철%')  order by Mname");
}

TEST_F(FoundationCodeFind, OkWithAnEmptyGridAnswersNothing) {
    Prepare("S", "", "이름;Name;S", "이름", 0, "x");
    EXPECT_EQ(Run([](Frm_Comm_CodeFind& d) {
                  EXPECT_EQ(d.sps.MaxRows(), 0);
                  EXPECT_EQ(d.ActiveControl(), &d.txtSearch);
                  user::Click(d.BtnOK);
              }),
              Ok({}));
}

TEST_F(FoundationCodeFind, DatabaseErrorIsShownAndTheDialogStaysUsable) {
    test_support::DebugLog log;
    fake.On("from Broken").Fail(db::kErrErrorsInCommand, "Invalid object name 'Broken'.");
    Prepare("select a from Broken", "", "a;a;S", "a", 0, "");
    // The driver's text goes to the log; the cashier reads it in Korean.
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 -2147217900)");
    EXPECT_EQ(Run([](Frm_Comm_CodeFind& d) {
                  EXPECT_EQ(d.sps.MaxRows(), 0);
                  Escape(d);
              }),
              kNothing);
    ASSERT_FALSE(ui->Boxes().empty());
    EXPECT_EQ(ui->Boxes()[0].buttons, forms::vbOKOnly);
    EXPECT_FALSE(G_AdoMain.IsOpen());
    EXPECT_EQ(vb::Err.Number, 0);
    EXPECT_TRUE(log.Holds("Invalid object name 'Broken'.")) << log.Text();
}

// A NULL read as text stops the fill at its cell: the message is shown and the
// grid keeps the rows up to that one, that row's cells before the NULL filled
// and locked, none after it, no row beyond.
TEST_F(FoundationCodeFind, AFillStoppedByANullKeepsTheRowsUpToIt) {
    test_support::DebugLog log;
    fake.On("from Comm_Member")
        .Rows({"MID", "Mname", "Point", "Tel"},
              {{"M001", "김철수", 12345, "010-1"}, {"M002", db::Null, 0, "010-2"}, {"M003", "박민수", 7, "010-3"}});
    PrepareMembers("김");
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 94)");
    Run([](Frm_Comm_CodeFind& d) {
        auto& s = d.sps;
        ASSERT_EQ(s.MaxRows(), 2);
        EXPECT_EQ(s.DataRowCnt(), 2);
        EXPECT_EQ(s.GetText(4, 1), "010-1");
        EXPECT_EQ(s.GetText(1, 2), "M002");
        EXPECT_TRUE(s.Resolved(1, 2).lock);
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(s.GetText(c, 2), "") << c;
            EXPECT_FALSE(s.Resolved(c, 2).lock) << c;
        }
        EXPECT_EQ(s.RowHeight(2), 24);
        EXPECT_EQ(s.Row(), 2);  // the cursor stays on the cell that failed
        EXPECT_EQ(s.Col(), 2);
        EXPECT_EQ(s.ActiveRow(), 1);
        Escape(d);
    });
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_TRUE(log.Holds("Invalid use of Null")) << log.Text();
    EXPECT_FALSE(G_AdoMain.IsOpen());
}

TEST_F(FoundationCodeFind, ColumnsAndDialogAreSizedToTheRows) {
    // 25 Korean characters: 50 bytes, wider than any column may be.
    const std::string longName = "가나다라마바사아자차카타파하가나다라마바사아자차카";
    fake.On("from Wide").Rows({"Code", "Name"}, {{"G1", longName}, {"G2", "짧음"}});
    fake.On("from Narrow").Rows({"Code", "Name"}, {{"G1", "A"}, {"G2", "B"}});

    // 7 + 22 + the row header's 4 = 33 units: 33 * 121 + 400 twips.
    Prepare("select Code, Name from Wide", "", "a;Name;S", "코드,상품명");
    Run([](Frm_Comm_CodeFind& d) {
        EXPECT_EQ(d.sps.ColWidth(1), 7);
        EXPECT_EQ(d.sps.ColWidth(2), 22);
        EXPECT_EQ(d.sps.Width(), 4393);
        EXPECT_EQ(d.Width(), 4543);
        // It can be widened but not narrowed, and keeps its height.
        user::ResizeForm(d, 3000, 5000);
        EXPECT_EQ(d.Width(), 4543);
        EXPECT_EQ(d.Height(), 7020);
        EXPECT_EQ(d.sps.Width(), 4393);
        user::ResizeForm(d, 6000, 8000);
        EXPECT_EQ(d.Width(), 6000);
        EXPECT_EQ(d.Height(), 7020);
        EXPECT_EQ(d.sps.Width(), 5850);
        Escape(d);
    });

    // Narrow lookups keep the designed width.
    Prepare("select Code, Name from Narrow", "", "a;Name;S", "코드,상품명");
    Run([](Frm_Comm_CodeFind& d) {
        EXPECT_EQ(d.sps.ColWidth(2), 7);
        EXPECT_EQ(d.Width(), 4400);
        EXPECT_EQ(d.sps.Width(), 4400);
        Escape(d);
    });

    // Never wider than the screen allows.
    ui->SetScreenPixels(300, 600);
    Prepare("select Code, Name from Wide", "", "a;Name;S", "코드,상품명");
    Run([](Frm_Comm_CodeFind& d) {
        EXPECT_EQ(d.sps.Width(), 300 * 15 - 200);
        EXPECT_EQ(d.Width(), 300 * 15 - 200 + 150);
        Escape(d);
    });
}

// A long list (written a few columns at once) reads back as the same rows in
// a short list (written row by row): every cell's text, value and looks, the
// widths its columns need, the rows' heights and the cursor, representative
// rows and all. A value that takes the row-by-row road (a fraction, a NULL)
// in one of its rows makes the whole list go that road, and a NULL stops it
// on its row as it stops a short list.
TEST_F(FoundationCodeFind, ALongListReadsBackAsTheSameRowsOfAShortOne) {
    const std::vector<std::vector<db::Value>> kinds = {
        {"G1", "88010001", "아주 긴 이름의 대표 상품 하나", 1200, "Y", 5},
        {"G2", "", "우유", 0, "N", -3},
        {"G3", "8801000000003", "short", 123456789012LL, "y", 0},
        {"G4", "x", "가나다라마바사아자차카타파하", -98765, "", 70},
        {"G5", "88010", "이름", 7, "N", 1000000},
    };
    const std::vector<std::string> names = {"G_Code", "Barcode", "G_Name", "Price", "DaiPyo_YN", "Stock"};
    struct Filled {
        std::vector<std::string> cells;  // text|value|type,lock,bold,underline of each cell, row height
        std::vector<double> widths;
        int rows = 0, row = 0, col = 0;
        int unlike = 0;  // cells of rows 6 on unlike those of their kind's row
    };
    // The finder's grid after listing `count` rows (row k of kind k % 5),
    // changed by `change`.
    auto list = [&](int count, const std::function<void(std::vector<std::vector<db::Value>>&)>& change) {
        std::vector<std::vector<db::Value>> rows;
        for (int k = 0; k < count; ++k) rows.push_back(kinds[static_cast<size_t>(k) % kinds.size()]);
        change(rows);
        fake.On("from Comm_Goods").Rows(names, rows);
        Prepare("select * from Comm_Goods", "", "상품명;G_Name;S", "코드,바코드,상품명,가격,대표,재고", 0, "");
        Filled seen;
        Run([&](Frm_Comm_CodeFind& d) {
            auto& s = d.sps;
            seen.rows = s.MaxRows();
            seen.row = s.Row();
            seen.col = s.Col();
            seen.widths = s.MaxTextColWidths(1, 6);
            for (int r = 1; r <= std::min(s.MaxRows(), 5); ++r) {
                for (int c = 1; c <= 6; ++c) {
                    const forms::CellStyle st = s.Resolved(c, r);
                    seen.cells.push_back(s.GetText(c, r) + "|" + s.GetValue(c, r) + "|" +
                                         std::to_string(static_cast<int>(st.type)) + std::to_string(st.lock) +
                                         std::to_string(st.font.Bold) + std::to_string(st.font.Underline));
                }
                seen.cells.push_back(vb::CStr(s.RowHeight(r)));
            }
            // Every later row as the row of its kind among the first five.
            for (int r = 6; r <= s.MaxRows(); ++r)
                for (int c = 1; c <= 6; ++c) {
                    const int twin = (r - 1) % 5 + 1;
                    const forms::CellStyle a = s.Resolved(c, r), b = s.Resolved(c, twin);
                    if (s.GetText(c, r) != s.GetText(c, twin) || a.lock != b.lock || a.font.Bold != b.font.Bold ||
                        a.font.Underline != b.font.Underline || a.type != b.type || s.RowHeight(r) != 24)
                        ++seen.unlike;
                }
            Escape(d);
        });
        return seen;
    };
    auto none = [](std::vector<std::vector<db::Value>>&) {};
    const Filled shortList = list(5, none);
    ASSERT_EQ(shortList.rows, 5);
    EXPECT_EQ(shortList.col, 6);

    const Filled longList = list(4000, none);  // ends on kind 5: not representative
    EXPECT_EQ(longList.rows, 4000);
    EXPECT_EQ(longList.unlike, 0);
    EXPECT_EQ(longList.cells, shortList.cells);
    EXPECT_EQ(longList.widths, shortList.widths);
    EXPECT_EQ(longList.row, 4000);
    EXPECT_EQ(longList.col, 6);
    // Ending on a representative row leaves the cursor on its third column.
    const Filled endsMarked = list(4003, none);
    EXPECT_EQ(endsMarked.row, 4003);
    EXPECT_EQ(endsMarked.col, 3);
    EXPECT_EQ(endsMarked.unlike, 0);
    EXPECT_EQ(endsMarked.cells, shortList.cells);

    // A fraction of one row: every row still listed, that one rounded.
    const Filled fraction = list(4000, [](auto& rows) { rows[2999][5] = 2.5; });
    EXPECT_EQ(fraction.rows, 4000);
    EXPECT_EQ(fraction.unlike, 1);
    EXPECT_EQ(fraction.cells, shortList.cells);
    // A NULL name stops the list on its row, with the database's message.
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 94)");
    const Filled stopped = list(4000, [](auto& rows) { rows[2999][2] = db::Null; });
    EXPECT_EQ(stopped.rows, 3000);
    EXPECT_EQ(stopped.row, 3000);
    EXPECT_EQ(stopped.col, 3);
    EXPECT_EQ(stopped.unlike, 4);  // its cells from the name on are empty
    EXPECT_EQ(stopped.cells, shortList.cells);
}

}  // namespace

TEST_F(FoundationCodeFind, ClosedByTellsHowTheDialogClosed) {
    struct Case {
        const char* name;
        std::function<void(Frm_Comm_CodeFind&)> driver;
        CodeFindClose how;
        Seen answer;
    };
    const Case cases[] = {
        {"OK", [](Frm_Comm_CodeFind& d) { user::Click(d.BtnOK); }, CodeFindClose::Ok,
         Ok({"M001", "김철수", "12,345", "010-1"})},
        {"close", [](Frm_Comm_CodeFind& d) { user::Click(d.btnClose); }, CodeFindClose::Cancel, kNothing},
        {"extra", [](Frm_Comm_CodeFind& d) { user::Click(d.btnExtra); }, CodeFindClose::Extra, kExtra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareMembers();
        f.Exta_Btn_Caption = "등록";
        EXPECT_EQ(Run(c.driver), c.answer);
        EXPECT_EQ(f.ClosedBy(), c.how);
    }
}

TEST(CodeFindParts, TheAnswerOfEachWayOfClosing) {
    const CodeFindAnswer ok{CodeFindClose::Ok, {"M001", "김철수", ""}};
    EXPECT_TRUE(ok.Chosen());
    EXPECT_EQ(ok.Value(0), "M001");
    EXPECT_EQ(ok.Value(2), "");
    EXPECT_EQ(ok.Value(3), "");  // beyond the row
    EXPECT_FALSE((CodeFindAnswer{CodeFindClose::Ok, {}}).Chosen());
    EXPECT_FALSE((CodeFindAnswer{CodeFindClose::Extra, {"M001"}}).Chosen());
    EXPECT_FALSE((CodeFindAnswer{CodeFindClose::Cancel, {"M001"}}).Chosen());
}

TEST(CodeFindParts, TheQueryIsBuiltWithoutTheDialog) {
    EXPECT_EQ(CodeFindQuery("select a from T ", "", "a", " O'K[1] "),
              "select a from T  where  (a like 'O''K[[]1]%')  order by a");
    EXPECT_EQ(CodeFindQuery("select G_Code from COMM_GOODS ", "S=1", "G_Name", "라면"),
              "select G_Code from COMM_GOODS  where S=1  and (G_Name like '%라면%' or G_JeaJoChe like '%라면%' )  "
              "order by G_Name");
}

// Cells holding the characters that once separated the answer's fields come
// back whole, one value per column.
TEST_F(FoundationCodeFind, CellsWithSeparatorsComeBackWhole) {
    const Row texts[] = {{"G;1", "우유; 1L", "A;B 세트"}, {"G|2", "a|b^c,d", "O'K [x]"}, {"G3", ";", ""}};
    for (const Row& cells : texts) {
        SCOPED_TRACE(cells[1]);
        fake.On("from Goods").Rows({"G_Code", "G_Name", "G_Stand"}, {{cells[0], cells[1], cells[2]}});
        Prepare("select G_Code, G_Name, G_Stand from Goods", "", "상품명;G_Name;S", "코드,상품명,규격", 0, "");
        f.Show(forms::vbModal);  // one row: answered at once
        EXPECT_EQ(SeenOf(f.Answer()), Ok(cells));
    }
}

// What the grid holds after a fill, cell by cell: text, value, number, looks.
// Whole numbers, fractions rounded to the column's whole numbers, numbers
// too large for a cell, a text in a number column, and a NULL that stops the
// fill on its cell with the looks it had been given.
TEST_F(FoundationCodeFind, EveryCellOfAFillReadsBackItsTextNumberAndLooks) {
    fake.On("from Comm_Member")
        .Rows({"MID", "Point", "Rate"}, {{"M1", 12345, 1234.56},
                                         {"M2", -7, 2.5},
                                         {"M3", 0, -0.5},
                                         {"M4", "12a", 1e20},
                                         {"M5", 123456789012345LL, 3.0},
                                         {"M6", 1000000000000000LL, -0.0},
                                         {"M7", db::Null, 1.0}});
    PrepareMembers("M");
    ui->Answer(forms::vbOK, std::string(foundation_text::kDatabaseFailed) + " (오류번호 94)");
    std::vector<std::string> seen;
    Run([&](Frm_Comm_CodeFind& d) {
        auto& s = d.sps;
        for (int r = 1; r <= s.MaxRows(); ++r)
            for (int c = 1; c <= 3; ++c) {
                const forms::CellStyle st = s.Resolved(c, r);
                seen.push_back(s.GetText(c, r) + "|" + s.GetValue(c, r) + "|" + vb::CStr(s.GetNumber(c, r)) + "|" +
                               std::to_string(static_cast<int>(st.type)) + std::to_string(st.decimals) +
                               std::to_string(st.separator) + std::to_string(st.lock));
            }
        EXPECT_EQ(s.Row(), 7);
        EXPECT_EQ(s.Col(), 2);
        Escape(d);
    });
    const std::vector<std::string> expected = {
        "M1|M1|0|1201",  "12,345|12345|12345|2011",  "1,235|1235|1235|2011",
        "M2|M2|0|1201",  "-7|-7|-7|2011",            "3|3|3|2011",
        "M3|M3|0|1201",  "0|0|0|2011",               "-1|-1|-1|2011",
        "M4|M4|0|1201",  "12|12|12|2011",            "||0|2011",
        "M5|M5|0|1201",  "123,456,789,012,345|123456789012345|123456789012345|2011", "3|3|3|2011",
        "M6|M6|0|1201",  "||0|2011",                 "0|0|0|2011",
        "M7|M7|0|1201",  "||0|2010",                 "||0|1200",
    };
    EXPECT_EQ(seen, expected);
}
