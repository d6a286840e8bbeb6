// DataSelectPOSinfo: the logged-in user's settings record into the settings
// values, the store's closing time into G_CloseTime, then the screen layout.
#include "pos/sale/settings_loader.h"

#include "platform/db/recordset.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/step_errors.h"

using namespace sale_steps;

namespace {

const char* const kDefaultColumns = "1,0,1,1,1,0,0,1,1,1,1,1,0,0";
const char* const kDefaultButtons = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";

// A column read as a whole number (32 bits, halves to even); NULL or a text
// that is no number raises.
std::int32_t Number(const db::Field& f, bool trim = false) {
    if (f.IsNull()) f.Text();  // error 94, Invalid use of Null
    if (f.Value().IsNumber()) return vb::CLng(f.Number());
    return vb::CLng(trim ? vb::Trim(f.Text()) : f.Text());
}
// A column read as a number with its decimals; NULL or a text that is no
// number raises.
double Decimal(const db::Field& f) {
    if (f.IsNull()) f.Text();  // error 94, Invalid use of Null
    if (f.Value().IsNumber()) return f.Number();
    return vb::CDbl(vb::Trim(f.Text()));
}
// A column read as text; NULL raises.
std::string Text(const db::Field& f) { return f.Text(); }
// A column kept as it is; NULL reads "".
std::string AsIs(const db::Field& f) { return f.TextOrEmpty(); }

void ReadSettingsRow(const db::Recordset& rs, Frm_Sale& screen) {
    G_GoodsDisYul = Number(rs["Goods_DisYul"], true);
    G_Point_Yul = Decimal(rs["Point_Yul"]);
    G_SpsColGuBun = Text(rs["SpsColGuBun"]);
    G_GName = Text(rs["GName"]);
    G_Gsano = Text(rs["Gsano"]);
    G_GCeo = Text(rs["GCeo"]);
    G_GAddr = Text(rs["GAddr"]);
    G_GTel = Text(rs["GTel"]);
    G_Remk1 = Text(rs["Remk1"]);
    G_Remk2 = Text(rs["Remk2"]);
    G_Remk3 = Text(rs["Remk3"]);
    G_Remk4 = Text(rs["Remk4"]);
    G_PointUse = Number(rs["PointUse"]);
    G_Member_Find_Len = Number(rs["Member_Find_Len"]);
    G_PosButtonGubun = Text(rs["PosButtonGubun"]);
    screen.G_ChangGoCode = Text(rs["Set_ChangGoCode"]);

    // The card rule: "N" clears the card host, "Y" loads it, anything else
    // (other case, NULL) leaves it as it was.
    const db::Field cardUse = rs["CardUSe_YN"];
    if (!cardUse.IsNull() && cardUse.Text() == "N") {
        G_CardIP.clear();
        G_CardPort.clear();
        G_TermID.clear();
        G_TermVersion.clear();
        G_CardUseYN = "N";
    } else if (!cardUse.IsNull() && cardUse.Text() == "Y") {
        G_CardIP = AsIs(rs["Card_ip"]);
        G_CardPort = AsIs(rs["Card_Port"]);
        G_CardUseYN = AsIs(rs["Carduse_YN"]);
        G_TermID = AsIs(rs["Termid"]);
        G_TermVersion = AsIs(rs["TermVersion"]);
    }

    G_Pos_PanDanGu = Text(rs["Pos_PanDanGu"]);
    G_PrinterKind = AsIs(rs["PrinterKind"]);
    G_PortKind = Text(rs["PortKind"]);
    G_PointGubun = Text(rs["Point_Gubun"]);
    G_PointLocation = Text(rs["Point_Location"]);
    G_PointSearchUrl = Text(rs["Point_Search_Url"]);
    G_PointMinusUrl = Text(rs["Point_Minus_Url"]);
    G_PointUpdate = Text(rs["Point_Update"]);
    G_meachulTodayView = Text(rs["meachulTodayView"]);
}

void TakeDefaults() {
    G_GoodsDisYul = 0;
    G_Point_Yul = 0;
    G_SpsColGuBun = kDefaultColumns;
    for (std::string* s : {&G_GName, &G_Gsano, &G_GCeo, &G_GAddr, &G_GTel, &G_Remk1, &G_Remk2, &G_Remk3, &G_Remk4})
        s->clear();
    G_PointUse = 0;
    G_Member_Find_Len = 0;
    G_PosButtonGubun = kDefaultButtons;
    G_CardUseYN = "N";
    G_CardIP.clear();
    G_CardPort.clear();
    G_TermID.clear();
    G_TermVersion.clear();
    G_Pos_PanDanGu = "3";
    G_PointGubun = "0";
    G_PointLocation = "0";
    G_PointSearchUrl.clear();
    G_PointMinusUrl.clear();
    G_PointUpdate = "N";
    G_meachulTodayView = "Y";
    // The set warehouse, the printer kind and its port keep their values.
}

}  // namespace

std::int16_t CloseTimeMinutes(const std::string& closeTime) {
    const std::string text = closeTime.empty() ? "22:00" : closeTime;
    const std::vector<std::string> parts = vb::Split(text, ":");
    const std::int32_t hours = vb::CInt(std::string_view(vb::Item(parts, 0)));
    std::int32_t minutes = vb::CInt(std::string_view(vb::Item(parts, 1)));
    // "-1:30" is an hour and a half before midnight: the minutes go with the
    // sign of the hours' text ("-0:30" too, whose hours read 0).
    if (vb::Left(vb::Trim(parts[0]), 1) == "-" && minutes > 0) minutes = -minutes;
    return vb::CInt(static_cast<double>(hours * 60 + minutes));
}

bool Frm_Sale::DataSelectPOSinfo(std::string& /*SalePlaceCode: the current store is used*/) {
    const bool loaded = WithErrorPath([&] {
        OpenMain();
        Select(PosSelect("설정조회") + AdminArg() + SalePlaceArg(G_SalePlaceCode) + UserArg());
        if (G_AdoRs.Eof()) {
            if (G_UserLevel == "1") {
                forms::MsgBox(sale_text::kNoSettingsAdmin);
            } else {
                forms::MsgBox(sale_text::kNoSettingsUser);
                Unload();  // asks; Yes ends the program, No goes on with the defaults
            }
            TakeDefaults();
        } else {
            ReadSettingsRow(G_AdoRs, *this);
        }
        CloseMain();

        OpenMain();
        Select(PosSelect("마감시간") + AdminArg() + SalePlaceArg(G_SalePlaceCode));
        G_CloseTime = G_AdoRs.Eof() ? 0 : CloseTimeMinutes(G_AdoRs["close_time"].Text());
        CloseMain();
        return true;
    });
    if (!loaded) return false;
    PosinfoApply();
    return true;
}
