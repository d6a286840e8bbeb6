// From a stored settings row to what the settings screen shows and to the
// settings values in force.
#include <functional>
#include <optional>

#include "tests/pos/settings/settings_fixture.h"

namespace settings_test {
namespace {

using State = std::map<std::string, std::string>;

// One digit per box, in the order of the vector, so a whole row of boxes compares as a single
// string and a failure shows which position differs.
std::string Flags(const std::vector<forms::CheckBox*>& boxes) {
    std::string s;
    for (auto* b : boxes) s += std::to_string(b->Value());
    return s;
}
// Gives "-" when nothing is selected, which keeps that state apart from a selected placeholder
// such as (미지정). Asking for the text at index -1 is avoided as well.
std::string Pick(const forms::ComboBox& c) { return c.ListIndex() < 0 ? "-" : c.List(c.ListIndex()); }

// Takes a copy of everything a case may ask about. Plain keys are what the screen shows and G_
// keys are the settings in force; the two can differ for the same column, as with price kind 9,
// where the list shows its last entry while the global keeps 9.
State Observe(Frm_Posinfo& f) {
    return {
        {"goodsYul", f.TxtGoodsYul.Text()},
        {"pointYul", f.TxtPointYul.Text()},
        {"cash", f.TxtCashSiJea.Text()},
        {"usePoint", f.TxtUSePoint.Text()},
        {"memberLen", f.TxtMember_Find_Len.Text()},
        {"cols", Flags(f.ColumnBoxes())},
        {"buttons", Flags(f.ButtonBoxes())},
        {"name", f.TxtGName.Text()},
        {"sano", f.TxtGsano.Text()},
        {"card", std::to_string(f.ChkCardYN.Value())},
        {"cardIP", f.TxtCardIP.Text()},
        {"cardIPEnabled", f.TxtCardIP.Enabled() ? "1" : "0"},
        {"serve", std::to_string(f.ChkServeYN.Value())},
        {"printer", Pick(f.cboPrinterKind)},
        {"port", Pick(f.cboPortKind)},
        {"ports", std::to_string(f.cboPortKind.ListCount())},
        {"kind", Pick(f.CboPanDanGu)},
        {"store", Pick(f.CboSalePlace)},
        {"warehouse", Pick(f.CboChangGo)},
        {"pointGubun", std::to_string(f.Chk_Point_Gubun.Value())},
        {"pointLocation", std::to_string(f.Chk_Point_Location.Value())},
        {"pointEdit", std::to_string(f.chkPointYN.Value())},
        {"todayView", std::to_string(f.chkMeachulTodayView.Value())},
        {"tirlo", std::to_string(f.chkTirloMeachul.Value())},
        {"hour", Pick(f.cboMaH)},
        {"minute", Pick(f.cboMaM)},
        {"headerFromCominfo", f.HeaderFromCominfo ? "1" : "0"},
        {"G_CardIP", G_CardIP},
        {"G_CardPort", G_CardPort},
        {"G_CardUseYN", G_CardUseYN},
        {"G_TermID", G_TermID},
        {"G_ServeAmt_YN", G_ServeAmt_YN},
        {"G_Pos_PanDanGu", G_Pos_PanDanGu},
        {"G_SalePlaceCode", G_SalePlaceCode},
        {"G_PointGubun", G_PointGubun},
        {"G_PointLocation", G_PointLocation},
        {"G_PointSearchUrl", G_PointSearchUrl},
    };
}

struct LoadCase {
    const char* name;
    // Only the differences from the fixture's row are listed. An empty list means the stored row
    // as it is.
    std::vector<std::pair<std::string, db::Value>> columns;  // changes to the stored row
    // Need not be complete: only the keys named here are compared. A dash stands for a list
    // without a selection, so port 12 expects "-", while a blank port expects the placeholder.
    State expected;                                          // what must be seen
    // Left out, the fixture's closing time stays. The text is split at the colon and padded: 7:5
    // selects 07 and 05. 24:00 finds its minute but no such hour, 2200 finds neither, and an empty
    // text selects 22 and 00.
    std::optional<db::Value> closeTime = std::nullopt;       // stored closing time
    // True makes the user a new one without a stored row, so the screen shows its defaults and the
    // card values already in force stay.
    bool noRecord = false;
};

// Found by the test framework through the parameter's namespace. Without it a failing case would
// be printed as raw bytes instead of its name.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class RecordLoad : public SettingsTest, public ::testing::WithParamInterface<LoadCase> {};

// Runs once for each entry of kCases: script the row, open the screen, take a snapshot, then
// compare the named keys and the boxes shown.
TEST_P(RecordLoad, StoredRowToScreenAndValues) {
    const LoadCase& c = GetParam();
    Row row;
    for (const auto& [column, value] : c.columns) row.Set(column, value);
    ScriptCompany(row);
    // This and the closing time come after ScriptCompany, because they replace answers that it has
    // set up for the ordinary case.
    if (c.noRecord) NoRecord("u01");
    if (c.closeTime) fake.On("isnull(close_time").Rows({"close_time"}, {{*c.closeTime}});
    // Card values of the running program before the load.
    G_CardIP = "old-ip";
    // Known values from before make "left alone" differ from "cleared". A stored card use of N
    // must empty the address and turn this to N, while a lower-case y or an N with a blank before
    // it must leave both as they were.
    G_CardUseYN = "Y";
    // Starts as Y, so the N expected when card use is off must have been written by the load, even
    // though the stored row says Y for the service charge.
    G_ServeAmt_YN = "Y";

    Frm_Posinfo& f = Open();
    const State seen = Observe(f);
    // Uses at, so a misspelt key in a case throws instead of comparing with an empty text that was
    // never observed.
    for (const auto& [key, want] : c.expected) EXPECT_EQ(seen.at(key), want) << c.name << ": " << key;
    // A value the screen cannot show never ends the load half way: no error
    // box, only the new user's note and the store list's own note.
    for (const std::string& p : Prompts())
        EXPECT_TRUE(p == "포스 신규사용자입니다 해당정보를 세팅하여 저장하십시요" ||
                    p == "매장선택이 되어있지 않습니다.. 매장을 선택하여 주십시요..")
            << c.name << ": " << p;
    f.Unload();
}

// clang-format off
const LoadCase kCases[] = {
    {"stored record",
     {},
     {{"goodsYul", "2.50"}, {"cash", "50,000"}, {"usePoint", "1,000"}, {"memberLen", "8"},
      {"cols", "11111001111110"}, {"buttons", "11111111111111110"}, {"name", "모리크 상점"},
      {"card", "1"}, {"cardIP", "10.0.0.9"}, {"cardIPEnabled", "1"}, {"serve", "1"}, {"printer", "WTP-150"},
      {"port", "3"}, {"ports", "8"}, {"kind", "도매가"}, {"store", "본점"}, {"warehouse", "보조창고"},
      {"pointGubun", "1"}, {"pointLocation", "0"}, {"pointEdit", "1"}, {"todayView", "1"}, {"tirlo", "0"},
      {"hour", "23"}, {"minute", "30"}, {"headerFromCominfo", "0"}, {"G_CardIP", "10.0.0.9"},
      {"G_CardUseYN", "Y"}, {"G_TermID", "T0001"}, {"G_ServeAmt_YN", "Y"}, {"G_Pos_PanDanGu", "2"},
      {"G_SalePlaceCode", "S01"}, {"G_PointGubun", "1"}, {"G_PointLocation", "0"},
      {"G_PointSearchUrl", "http://p/"}}},
    {"no record",
     {},
     {{"goodsYul", "0.0"}, {"pointYul", "0.0"}, {"cash", "0"}, {"cols", "10111001111100"},
      {"buttons", "11111111111111111"}, {"printer", "(미지정)"}, {"port", "(미지정)"}, {"ports", "8"},
      {"kind", "(미지정)"}, {"store", "(매장미지정)"}, {"pointEdit", "0"}, {"todayView", "1"},
      {"G_CardIP", "old-ip"}, {"G_CardUseYN", "Y"}, {"G_Pos_PanDanGu", "3"}, {"G_SalePlaceCode", "S01"},
      {"G_PointGubun", "0"}, {"G_PointLocation", "0"}, {"G_PointSearchUrl", ""}, {"hour", "23"}},
     std::nullopt,
     true},
    {"NULL flags read as the defaults",
     {{"SpsColGuBun", "1,0,1,1,1,0,0,1,1,1,1,1,0,0"}, {"PosButtonGuBun", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"}},
     {{"cols", "10111001111100"}, {"buttons", "11111111111111111"}}},
    {"twelve column flags keep the last two boxes",
     {{"SpsColGuBun", "0,0,0,0,0,0,0,0,0,0,0,0"}, {"PosButtonGuBun", "0,1"}},
     {{"cols", "00000000000000"}, {"buttons", "01000000000000000"}, {"G_Pos_PanDanGu", "2"}}},
    {"flag with a blank or a letter unchecks",
     {{"SpsColGuBun", " 1,x,1,1,1,0,0,1,1,1,1,1,1,1,1"}},
     {{"cols", "00111001111111"}}},
    {"card use N",
     {{"CardUSe_YN", "N"}, {"ServeAmt_YN", "Y"}},
     {{"card", "0"}, {"cardIP", "10.0.0.9"}, {"cardIPEnabled", "0"}, {"serve", "1"}, {"G_CardIP", ""},
      {"G_CardPort", ""}, {"G_CardUseYN", "N"}, {"G_TermID", ""}, {"G_ServeAmt_YN", "N"}}},
    {"card use lower-case y changes nothing",
     {{"CardUSe_YN", "y"}},
     {{"card", "0"}, {"cardIP", ""}, {"G_CardIP", "old-ip"}, {"G_CardUseYN", "Y"}}},
    {"card use with a blank changes nothing",
     {{"CardUSe_YN", " N"}},
     {{"G_CardIP", "old-ip"}, {"G_CardUseYN", "Y"}}},
    {"service charge N with blanks",
     {{"ServeAmt_YN", " N "}},
     {{"serve", "0"}, {"G_ServeAmt_YN", " N "}}},
    {"price kind 0", {{"Pos_PanDanGu", "0"}}, {{"kind", "(미지정)"}, {"G_Pos_PanDanGu", "0"}}},
    {"price kind -1", {{"Pos_PanDanGu", "-1"}}, {{"kind", "인터넷가"}, {"G_Pos_PanDanGu", "-1"}}},
    {"price kind above the list",
     {{"Pos_PanDanGu", "9"}},
     {{"kind", "인터넷가"}, {"G_Pos_PanDanGu", "9"}, {"pointGubun", "1"}, {"store", "본점"},
      {"G_PointSearchUrl", "http://p/"}}},
    {"port 7 is offered", {{"PortKind", "7"}}, {{"port", "7"}}},
    {"port outside the list",
     {{"PortKind", "12"}},
     {{"port", "-"}, {"kind", "도매가"}, {"store", "본점"}, {"G_PointGubun", "1"}}},
    {"printer blank", {{"PrinterKind", "  "}, {"PortKind", " "}}, {{"printer", "(미지정)"}, {"port", "(미지정)"}}},
    {"printer unknown", {{"PrinterKind", "XP-58"}}, {{"printer", "-"}, {"warehouse", "보조창고"}}},
    {"store not in the list",
     {{"Set_PlaceCode", "S99"}},
     {{"store", "-"}, {"G_SalePlaceCode", "S99"}, {"G_PointGubun", "1"}}},
    {"empty store selects the placeholder", {{"Set_PlaceCode", ""}}, {{"store", "(매장미지정)"}}},
    {"point editing stored off, own record", {{"Point_Update", "N"}}, {{"pointEdit", "0"}}},
    {"per-goods points zero the rate and threshold",
     {{"Point_Location", "1"}},
     {{"pointLocation", "1"}, {"pointYul", "0"}, {"usePoint", "0"}}},
    {"points digit not a number", {{"Point_Gubun", "x"}}, {{"pointGubun", "0"}, {"G_PointGubun", "x"}}},
    {"empty name takes the company header",
     {{"GNAME", ""}, {"GSANO", "111-11-11111"}},
     {{"name", "본사"}, {"sano", "999-99-99999"}, {"headerFromCominfo", "1"}}},
    {"closing time empty", {}, {{"hour", "22"}, {"minute", "00"}}, db::Value("")},
    {"closing time 7:5", {}, {{"hour", "07"}, {"minute", "05"}}, db::Value("7:5")},
    {"closing time 24:00", {}, {{"hour", "-"}, {"minute", "00"}}, db::Value("24:00")},
    {"closing time without colon", {}, {{"hour", "-"}, {"minute", "-"}, {"kind", "도매가"}}, db::Value("2200")},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, RecordLoad, ::testing::ValuesIn(kCases), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so each other character becomes an
    // underscore: "closing time 7:5" turns into closing_time_7_5. Two cases that differ only in
    // such characters would get the same name, which the framework refuses.
    std::string n;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST_F(SettingsTest, NoStoreRowForTheClosingTimeSelectsNothing) {
    ScriptCompany();
    // No row at all is not the same as an empty text: the empty text falls back to 22:00, whereas
    // here neither list gets a selection.
    fake.On("isnull(close_time").Rows({"close_time"}, {});
    Frm_Posinfo& f = Open();
    EXPECT_EQ(f.cboMaH.ListIndex(), -1);
    EXPECT_EQ(f.cboMaM.ListIndex(), -1);
    f.Unload();
}

TEST_F(SettingsTest, TheLoadReadsLiveRowsOnlyAndQuotesTheUser) {
    ScriptCompany();
    // Set before Open, because the load takes its user from the request. The apostrophe would end
    // the SQL text early if it were not doubled.
    forms::Instance<Frm_Posinfo>().Request = PosinfoRequest{"S01", "본점", "o'neil", "오닐"};
    Open().Unload();
    const auto loads = Statements("from Comm_Pos_info");
    // Stops the test here when the load sent nothing, since the lines below read the first
    // element.
    ASSERT_FALSE(loads.empty());
    // Expects the apostrophe doubled. Rows whose stts is 9 are left out, and a NULL stts is read
    // as 0, so such a row still counts as live.
    EXPECT_NE(loads[0].find(" user_id = 'o''neil'   and isnull(stts, '0') <> '9' "), std::string::npos) << loads[0];
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // statement begins with the text.
    EXPECT_EQ(loads[0].rfind("Select isnull(Goods_DisYul, 0) as Goods_DisYul, isnull(Point_Yul, 0) as Point_Yul,", 0),
              0u);
}

}  // namespace
}  // namespace settings_test
