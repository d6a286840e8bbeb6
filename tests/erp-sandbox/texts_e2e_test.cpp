// Goods and member texts holding the characters that separate fields
// elsewhere (";", "|", "^", ","), quotes, brackets and Korean, carried through
// every screen that hands them on, on the ERP sandbox: the goods found by
// their name and by their barcode through the code finder, the member found
// by name in the member search, the sale held and recalled, paid in cash and
// posted, then listed among the earlier sales, reloaded by its slip number
// and read for a reprint. Each step checks the name, price and points as the
// cashier and the database see them.
#include "platform/db/sql_text.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "pos/members/frm_member_find.h"
#include "pos/orders/frm_before_sale.h"
#include "pos/orders/frm_boryu.h"
#include "pos/orders/install.h"
#include "pos/receipts/recept_data_load.h"
#include "pos/sale/screen_hooks.h"
#include "tests/pos/card/pay_on_sandbox.h"

namespace sandbox_test {
namespace {

struct TextRow {
    const char* what;
    const char* goods;   // the goods' name
    const char* member;  // the member's name
};

[[maybe_unused]] void PrintTo(const TextRow& row, std::ostream* os) { *os << row.what; }

const TextRow kTexts[] = {
    {"Semicolon", "우유; 1L", "김;철수"},
    {"SemicolonSet", "A;B 세트", "이;"},
    {"Bar", "컵|받침", "박|민"},
    {"Caret", "2^3 퍼즐", "최^수"},
    {"Comma", "사과,배 세트", "정,호"},
    {"Apostrophe", "O'Neil 쿠키", "O'Neil 한"},
    {"OpenBracket", "[행사] 라면", "[VIP] 강"},
    {"CloseBracket", "특가] 커피", "윤]서"},
    {"Korean", "한글 상품명", "홍길순"},
};

const char* const kCode = "9809999000011";
const char* const kMemberId = "M009901";
constexpr double kListed = 3300;
constexpr double kEarns = 77;

class TextsOnSandbox : public PayOnSandbox, public ::testing::WithParamInterface<TextRow> {
protected:
    void SetUp() override {
        PayOnSandbox::SetUp();
        const TextRow& t = GetParam();
        barcode = std::string("880199990001") + erp_sandbox::Ean13CheckDigit("880199990001");
        Execute(
            "insert into Comm_Goods (Admin_Code, G_Code, G_OnCode, G_Name, G_Stand, G_JeaJoChe, G_dn1, G_dn2, G_dn3, "
            "G_dn4, G_dn5, DaiPyo_YN, Point, stts, in_date) values ('pelmardoxi', '" +
            std::string(kCode) + "', 'T00001', '" + db::SqlText(t.goods) +
            "', '1개', '시험상사', 3300, 3300, 3300, 3300, 3300, 'N', 77, '0', '2026-01-02 09:00:00')");
        Execute("insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) values ('pelmardoxi', '" +
                std::string(kCode) + "', '" + barcode + "')");
        Execute(
            "insert into Comm_Member (Admin_Code, MID, MName, Off_ID, ON_ID, MHp, MTel, MSalePlaceCode, in_date, "
            "membergrade, STTS) values ('pelmardoxi', '" +
            std::string(kMemberId) + "', '" + db::SqlText(t.member) +
            "', 'MQ99000001', '', '010-9999-0001', '02-999-0001', '001', '2026-03-01', null, '0')");
        // Points by the goods' own points rather than by a rate.
        Execute("update Comm_Pos_info set Point_Location = '1'");
        InstallOrders();
        InstallMemberFind();
        StartSale();
        G_PrinterKind = "";
        ui->AutoAnswerOk(true);
    }
    void TearDown() override {
        G_MemberSearch = nullptr;
        G_HeldOrderSave = nullptr;
        G_ShowBoRyu = nullptr;
        G_ShowBeforeSale = nullptr;
        G_ShowDisCount = nullptr;
        PayOnSandbox::TearDown();
    }
    // The sale screen's line `row`: name, charged price, points, quantity.
    void ExpectLine(int row, double qty, const char* step) {
        SCOPED_TRACE(step);
        const Frm_Sale& f = sale();
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::GoodsCode), row), kCode);
        EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), row), GetParam().goods);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), row), kListed);
        EXPECT_EQ(vb::Val(f.sps.GetText(Col(SaleCol::Points), row)), kEarns);
        EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), row), qty);
    }
    void Hold() {
        ui->Answer(forms::vbYes, "보류로 전환 하시려면");
        forms::user::Click(sale().BtnBoRyu);
        ui->Verify();
    }
    std::string Where(const std::string& slip) { return " where Sl_No = '" + db::SqlText(slip) + "'"; }
    std::string barcode;
};

TEST_P(TextsOnSandbox, TheTextsComeThroughWholeFromTheFinderToTheReprint) {
    const TextRow& t = GetParam();
    Frm_Sale& f = sale();

    // Held and recalled: the line comes back with its name and price (a held
    // order keeps no points), then is held again.
    Scan(t.goods);
    ASSERT_EQ(f.sps.DataRowCnt(), 1);
    Hold();
    ASSERT_EQ(f.sps.DataRowCnt(), 0);
    EXPECT_EQ(Scalar("select G_Name from Sale_MeaChulT_POS_BoRyu").TextOrEmpty(), t.goods);
    EXPECT_EQ(vb::Val(Scalar("select G_Price from Sale_MeaChulT_POS_BoRyu").TextOrEmpty()), kListed);
    orders::Frm_BoRyu& held = forms::Instance<orders::Frm_BoRyu>();
    ui->OnModal("Frm_BoRyu", [&](forms::Form&) {
        ASSERT_EQ(held.sps.MaxRows(), 1);
        EXPECT_EQ(held.sps.GetText(4, 1), t.goods);
        forms::user::DblClickCell(held.sps, 2, 1);
    });
    ui->Answer(forms::vbNo, "보류를 조회하시려면");
    forms::user::Click(f.BtnBoRyu);
    ASSERT_EQ(f.sps.DataRowCnt(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::GoodsCode), 1), kCode);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), t.goods);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), kListed);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 1);
    Hold();
    ASSERT_EQ(f.sps.DataRowCnt(), 0);

    // The name typed in the barcode box: one goods matches, taken at once.
    Scan(t.goods);
    ASSERT_EQ(f.sps.DataRowCnt(), 1);
    ExpectLine(1, 1, "found by name");
    // Its barcode scanned: one more unit of the same line.
    Scan(barcode);
    ASSERT_EQ(f.sps.DataRowCnt(), 1);
    ExpectLine(1, 2, "scanned");
    EXPECT_EQ(f.TxtAmt.Text(), vb::Format(2 * kListed, "#,##0"));

    // The member found by name in the member search.
    ui->OnModal<Frm_MemberFind>("Frm_MemberFind", [&](Frm_MemberFind& d) {
        forms::user::Click(d.Opt2);
        forms::user::SetText(d.TxtSearch, t.member);
        forms::user::Click(d.BtnSearch);
        EXPECT_FALSE(d.IsLoaded());
    });
    forms::user::Click(f.BtnMemberFind);
    EXPECT_EQ(f.LblOffID.Tag(), kMemberId);
    EXPECT_EQ(f.LblOffName.Caption(), t.member);

    // Paid in cash and posted.
    Pay(f.BtnCash, [](Frm_Card& d) { forms::user::Click(d.BtnOK); });
    ASSERT_EQ(f.sps.DataRowCnt(), 0);
    const std::string slip = Scalar("select Sl_No from Sale_MeaChulM").TextOrEmpty();  // the one sale
    ASSERT_FALSE(slip.empty());
    EXPECT_EQ(Scalar("select G_name from Sale_MeaChulT" + Where(slip)).TextOrEmpty(), t.goods);
    EXPECT_EQ(vb::Val(Scalar("select G_Price from Sale_MeaChulT" + Where(slip)).TextOrEmpty()), kListed);
    EXPECT_EQ(vb::Val(Scalar("select G_Qty from Sale_MeaChulT" + Where(slip)).TextOrEmpty()), 2);
    EXPECT_EQ(vb::Val(Scalar("select Amt from Sale_MeaChulT" + Where(slip)).TextOrEmpty()), 2 * kListed);
    EXPECT_EQ(Scalar("select user_id from Sale_MeaChulM" + Where(slip)).TextOrEmpty(), kMemberId);
    EXPECT_EQ(Scalar("select User_name from Sale_MeaChulM" + Where(slip)).TextOrEmpty(), t.member);
    EXPECT_EQ(vb::Val(Scalar("select Deposit_Today from Comm_Member_Deposit_info where Mid = '" +
                             std::string(kMemberId) + "'")
                          .TextOrEmpty()),
              2 * kEarns);

    // Among the earlier sales, with the member's name; the list's member box
    // takes the member through the code finder and lists the member's sales.
    bool listed = false;
    ui->OnModal<orders::Frm_BeforeSale>("Frm_BeforeSale", [&](orders::Frm_BeforeSale& list) {
        list.DT_Sdate.SetValue(sys::Now());
        list.DT_Edate.SetValue(sys::Now());
        ASSERT_TRUE(list.MeaChulListSelect());
        ASSERT_EQ(list.Sps.MaxRows(), 1);
        EXPECT_EQ(list.Sps.GetText(1, 1), slip);
        EXPECT_EQ(list.Sps.GetText(2, 1), t.member);
        forms::user::SetText(list.TxtName, t.member);
        forms::user::Press(list.TxtName, forms::vbKeyReturn);
        EXPECT_EQ(list.TxtId.Tag(), kMemberId);
        EXPECT_EQ(list.TxtId.Text(), "MQ99000001");
        EXPECT_EQ(list.TxtName.Text(), t.member);
        ASSERT_EQ(list.Sps.MaxRows(), 1);
        EXPECT_EQ(list.Sps.GetText(1, 1), slip);
        listed = true;
        forms::user::Click(list.BtnClose);
    });
    forms::user::Click(f.BtnBefore);
    ui->Verify();
    EXPECT_TRUE(listed);

    // Reloaded by its slip number: the posted line on the screen.
    Scan(slip);
    ASSERT_EQ(f.sps.DataRowCnt(), 1);
    EXPECT_EQ(f.sps.GetText(Col(SaleCol::Name), 1), t.goods);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Price), 1), kListed);
    EXPECT_EQ(f.sps.GetNumber(Col(SaleCol::Qty), 1), 2);

    // Read for a reprint.
    ASSERT_TRUE(ReceptDataLoad("", slip));
    ASSERT_EQ(G_ReceptLines.size(), 1u);
    EXPECT_EQ(G_ReceptLines[0].G_Name, t.goods);
    EXPECT_EQ(vb::Val(G_ReceptLines[0].G_Price), kListed);
    EXPECT_EQ(G_ReceptLines[0].MName, t.member);
    EXPECT_EQ(FailedStatements(), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, TextsOnSandbox, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextRow>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace sandbox_test
