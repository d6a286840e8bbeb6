// The sale's member: the member load with its offline and online points, the
// member card scanned into the barcode box, and the member button.
#include <vector>

#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/discount_lines.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"
#include "pos/sale/online_points.h"
#include "pos/sale/sale_line.h"
#include "pos/sale/sale_messages.h"
#include "pos/sale/screen_hooks.h"
#include "pos/sale/step_errors.h"

namespace {

// Both joins are outer joins, so a member without a deposit row or a grade still comes back, with
// ISNULL turning the gaps into 0 or ''. With inner joins such a member would be reported as not
// found. DataSelectMmberInfo reads the columns by these alias names, so an alias and its reader
// must change together.
std::string MemberQuery(const std::string& code) {
    return std::string("SELECT   M.MName AS MNAMe ,") + "   M.Off_ID AS Off_ID," + "   isnull(M.ON_ID, '') AS ON_ID," +
           "   M.MHp AS Mhp," + "   ISNULL(D.DEPOSIT, 0) AS DEPOSIT," + "   ISNULL(D.USE_DEPOSIT, 0) AS USE_DEPOSIT," +
           "   ISNULL(D.DEPOSIT_TODAY, 0) AS DEPOSIT_TODAY," + "   ISNULL(D.RESENT_DATE, '') AS RESENT_DATE, " +
           "   ISNULL(G.dispercent, 0) AS dispercent  " +
           " FROM  Comm_Member M LEFT OUTER JOIN Comm_MeMber_Deposit_info D ON" +
           "           M.ADMIN_CODE    = D.ADMIN_CODE  AND" + "           M.MID       = D.MID         AND" +
           "           D.GUBUN = '1'" + "       Left Outer Join comm_membergrade G on" +
           "           m.admin_code = g.admin_code and " + "           m.membergrade = g.member_grade " +
           " WHERE   M.ADMIN_CODE    = '" + db::SqlText(G_AdminCode) + "'        AND" + "   M.MID       = '" +
           db::SqlText(code) + "'      AND" + "   M.STTS      <> '9'       ";
}

// The rows of the sale's points lines (a line marked for deletion aside).
std::vector<int> PointsRows(const forms::Spread& g) {
    // Row numbers start at 1 and stay valid only while no line is removed from the grid.
    std::vector<int> rows;
    for (int row = 1; row <= g.MaxRows(); ++row)
        if (discount_lines::KindOf(g.GetText(Col(SaleCol::Name), row)) == discount_lines::Kind::PointsDiscount &&
            RowStateOf(g, row) != RowState::Deleted)
            rows.push_back(row);
    return rows;
}

// The names of the live members holding the card number `card` (none when
// the books could not be read: told already).
std::vector<std::string> CardHolders(const std::string& card) {
    std::vector<std::string> names;
    (void)sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Select("Select isnull(MName, '') From Comm_Member Where Admin_Code = '" +
                           db::SqlText(G_AdminCode) + "' and Off_ID = '" + db::SqlText(card) +
                           "' and stts <> '9' Order By MID");
        while (!G_AdoRs.Eof()) {
            // A member without a name is still pushed, as an empty string, because
            // CardChooserWanted counts members by the size of this list.
            names.push_back(vb::Trim(G_AdoRs[0].Value().TextOrEmpty()));
            G_AdoRs.MoveNext();
        }
        sale_steps::CloseMain();
        return true;
    });
    return names;
}

}  // namespace

// True means the member list may open. With no holder or one there is nothing to ask, and a failed
// read that yields no names also lets the search go on. Only a refusal at the question empties the
// barcode box and returns false.
bool Frm_Sale::CardChooserWanted(const std::string& card) {
    const std::vector<std::string> holders = CardHolders(card);
    if (holders.size() < 2) return true;
    std::string names;
    for (const std::string& n : holders) names += (names.empty() ? "" : ", ") + n;
    // A box takes only the cashier's deliberate keys: a code scanned after
    // the card never opens the list, let alone picks a member in it.
    if (forms::MsgBox(sale_text::CardOfSeveralMembers(card, static_cast<int>(holders.size()), names),
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      sale_text::kCardOfSeveralTitle) == forms::vbYes)
        return true;
    TxtBarcode.SetText("");
    return false;
}

// The member code is kept in the tag of the points line's name cell. The first line with a
// non-blank tag decides; "" covers both a sale without points lines and points lines that carry no
// code.
std::string Frm_Sale::PointsGivenFor() const {
    for (int row : PointsRows(sps)) {
        const std::string member = vb::Trim(sps.GetCellTag(Col(SaleCol::Name), row));
        if (!member.empty()) return member;
    }
    return "";
}

// Call this before DataSelectMmberInfo or MemberLabelsClear: it compares `next` with the member
// code still in LblOffID's tag and names the present member in the question. A blank `next` stands
// for taking the member off the sale. True without a question when the member stays the same or no
// points line is live.
bool Frm_Sale::MemberMayChange(const std::string& next) {
    if (vb::Trim(next) == vb::Trim(LblOffID.Tag())) return true;
    const std::vector<int> rows = PointsRows(sps);
    if (rows.empty()) return true;
    double points = 0;
    // The sign is turned round for the question: lines of -3,000 and -500 are shown as 3,500
    // points.
    for (int row : rows) points -= CellNumber(Col(SaleCol::Amount), row);
    const int answer = forms::MsgBox(sale_text::PointsGoWithMember(vb::Format(points, "#,##0"), LblOffName.Caption()),
                                     forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                     sale_text::kMemberChangeTitle);
    if (answer != forms::vbYes) {
        TxtBarcode.SetText("");
        return false;
    }
    // The lines are marked first and removed together afterwards. Deleting them one by one here
    // would shift the lines below and make the remaining numbers in `rows` point at other lines.
    for (int row : rows) SetRowState(sps, row, RowState::Deleted);
    RemoveMarkedLines();
    // The result is not used: AmtSum also returns false when the points lines were the last ones
    // and the grid is now empty.
    AmtSum();
    return true;
}

// Works in two stages: the local books fill the labels and the grade rate, then the online shop is
// asked for its balance. False means the read failed or no live member has the code; an online
// shop that does not answer still counts as a successful load.
bool Frm_Sale::DataSelectMmberInfo(const std::string& code) {
    std::string offId;
    std::string offBalance = "0";
    std::string onBalance = "0";

    // Kept apart from `ok` so that a failed read does not also bring up the message that the
    // member was not found.
    bool found = false;
    const bool ok = sale_steps::WithErrorPath([&] {
        sale_steps::OpenMain();
        sale_steps::Select(MemberQuery(code));
        // Reset before the row is looked at, so the previous member's grade rate cannot survive a
        // code that finds nothing.
        G_MemberDisPercent = 0;
        if (!G_AdoRs.Eof()) {
            found = true;
            offId = G_AdoRs["Off_ID"].TextOrEmpty();
            // The tag holds the member code (MID), while the caption holds the card number for
            // display. MemberMayChange compares the tag, so the two must not be swapped.
            LblOffID.SetTag(code);
            LblOffID.SetCaption(offId);
            LblOffName.SetCaption(G_AdoRs["MNAMe"].TextOrEmpty());
            const std::string onId = G_AdoRs["ON_ID"].TextOrEmpty();
            // With card number 1001 and online id kim the caption reads "1001 (kim)". `offId`
            // stays the bare number, which is what the online request needs.
            if (!onId.empty()) LblOffID.SetCaption(LblOffID.Caption() + " (" + onId + ")");
            G_MemberDisPercent = vb::CLng(G_AdoRs["dispercent"].NumberOrZero());
            const double deposit = G_AdoRs["DEPOSIT"].NumberOrZero();
            // Only the first ten characters are compared, so a time of day after the date does not
            // matter. The stored day figures are shown only when the balance last moved today.
            if (vb::Left(G_AdoRs["RESENT_DATE"].TextOrEmpty(), 10) == sale_steps::Today()) {
                LblOffPoint.SetCaption(vb::Format(deposit, "#,##0"));
                LblOffPointSum.SetCaption(vb::Format(deposit, "#,##0"));
                LblOffPointToday.SetCaption(vb::Format(G_AdoRs["DEPOSIT_TODAY"].NumberOrZero(), "#,##0"));
                LblOffUseToday.SetCaption(vb::Format(G_AdoRs["USE_DEPOSIT"].NumberOrZero(), "#,##0"));
            } else {
                // Balances last moved on another day: nothing earned or used today.
                LblOffPoint.SetCaption(vb::Format(deposit, "#,##"));
                LblOffPointSum.SetCaption(vb::Format(deposit, "#,##0"));
                LblOffPointToday.SetCaption("0");
                LblOffUseToday.SetCaption("0");
            }
            // Formatted without thousands separators because Val stops at a comma: "1,200" would
            // be read as 1 in the sum below.
            offBalance = vb::Format(deposit, "###0");
        }
        // Closed before the online request, so the database connection is not held while the
        // shop's answer is awaited.
        sale_steps::CloseMain();
        return true;
    });
    if (!ok) return false;
    if (!found) {
        // The labels must not go on showing another member.
        MemberLabelsClear();
        forms::MsgBox(sale_text::kMemberNotFound);
        return false;
    }
    // LblOffPointSum already shows the local deposit at this point, so leaving early keeps the sum
    // right.
    if (offId.empty()) {
        // No card number, no online balance: never the previous member's.
        LblOnPoint.SetCaption("0");
        return true;
    }

    // The online shop's balance; an unreachable service shows an empty balance.
    OnlinePointReply reply;
    if (FetchOnlinePoints(G_PointSearchUrl, offId, reply)) {
        // A reply without a mileage element leaves the "0" set at the top, so the label shows 0
        // and not the blank that marks a failed request.
        if (reply.mileage) onBalance = *reply.mileage;
        LblOnPoint.SetCaption(vb::Format(vb::Val(vb::Replace(onBalance, ",", "")), "#,##0"));
    } else {
        onBalance = "";
        LblOnPoint.SetCaption("");
    }
    // Each balance is brought to a whole number before the two are added. A deposit of 1200 and a
    // mileage of "3,500" give 4700, shown as "4,700"; after a failed request the empty online text
    // counts as 0 and the local deposit remains.
    const double sum = vb::Val(vb::Format(vb::Val(offBalance), "###0")) +
                       vb::Val(vb::Format(vb::Val(vb::Replace(onBalance, ",", "")), "###0"));
    LblOffPointSum.SetCaption(vb::Format(sum, "#,##0"));
    return true;
}

// Fills the common search dialog with a query, shows it modally and loads the chosen member. It
// opens only for an unfinished slip.
void Frm_Sale::MemberFind() {
    if (RefuseOnFinishedSlip()) return;
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = std::string("SELECT M.MID AS MID, ") + " isnull(M.MName, '') AS MNAMe, " +
             " isnull(M.Off_ID, '') AS Off_ID, " + " isnull(M.MHp, '') AS Mhp, " + " isnull(M.MTel, '') AS MTel," +
             " isnull(M.MSalePlaceCode,'') As  MSalePlaceCode ," + " isnull(S.Sale_Place_Name,'') As  Sale_Place_Name ," +
             " isnull(m.in_date,'') As  in_date " + " FROM    Comm_Member M Left Outer join  comm_sale_place_m S On  " +
             " M.Admin_Code    = S.Admin_Code And " + " m.MSalePlaceCode = S.Sale_Place_Code ";
    f.sWhere = "M.Admin_Code='" + db::SqlText(vb::Trim(G_AdminCode)) + "' and M.stts <> '9'";
    f.arrOption = "회원코드;M.MID;S|회원명;M.MNAMe;S|회원아이디;M.Off_ID;S|핸드폰;M.Mhp;S|전화번호;M.MTel;S";
    // The eight headings stand in the order of the eight selected columns. MID must stay first,
    // since Value(0) of the answer is used as the member code.
    f.arrHeader = "회원코드, 회원명, 회원아이디, 핸드폰, 전화번호, 매장코드, 매장명, 등록일";
    // The length of the typed text decides the search field: if it equals G_Member_Find_Len the
    // text is taken for a card number (position 2), otherwise position 1 is preset.
    const long length = vb::Len(vb::Trim(vb::Replace(TxtBarcode.Text(), ",", "")));
    f.OptionPos = static_cast<std::int16_t>(length == G_Member_Find_Len ? 2 : 1);
    // On a Korean keyboard in Hangul mode Shift+W types ㅉ, so a code beginning WW can arrive as ㅉㅉ
    // and would not match the stored number.
    f.OptionStr = vb::Trim(vb::Replace(TxtBarcode.Text(), "ㅉㅉ", "WW"));
    // A card the books give to several members: the cashier is asked first.
    if (f.OptionPos == 2 && !CardChooserWanted(f.OptionStr)) return;
    f.SetCaption("회원정보조회");
    f.Show(forms::vbModal);
    const CodeFindAnswer& answer = f.Answer();
    // The order matters: the points question comes before the load overwrites the member, and a
    // refusal there skips the load.
    if (answer.Chosen() && MemberMayChange(answer.Value(0)) && DataSelectMmberInfo(answer.Value(0))) {
        TxtBarcode.SetText("");
        TxtBarcode.SetFocus();
    }
}

void Frm_Sale::BtnMemberFind_Click() {
    if (!vb::Trim(LblSlNo.Tag()).empty()) {
        forms::MsgBox(sale_text::kNotOnFinishedSlip);
        return;
    }
    G_SalePlaceCode = GetSalePlaceCode(LblSalePlaceMain.Caption());
    // An empty key is not ignored: after the same points question it takes the member off the
    // sale, and the grade discount with it.
    const std::string member = SearchMember();
    if (!MemberMayChange(member)) return;
    if (!member.empty())
        DataSelectMmberInfo(member);
    else
        MemberLabelsClear();
}

// A non-blank tag on LblSlNo marks a finished slip. True means refused and already told, so the
// caller just returns.
bool Frm_Sale::RefuseOnFinishedSlip() {
    if (vb::Trim(LblSlNo.Tag()).empty()) return false;
    forms::MsgBox(sale_text::kNotOnFinishedSlip);
    return true;
}
