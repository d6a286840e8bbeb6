// The searches of the member search dialog: the shape of the text for each
// kind, the Hangul-mode corrections of a member number, the online check and
// the member query handed to the code finder.
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/members/frm_member_find.h"
#include "pos/members/member_texts.h"
#include "pos/members/online_member_check.h"
#include "pos/sale/globals.h"

namespace {
// Code-finder option positions of the member query.
constexpr int kByName = 1;
constexpr int kByTel = 2;
constexpr int kByMobile = 3;
constexpr int kByMemberNo = 4;
}  // namespace

std::string MemberNoCorrect(const std::string& text) {
    return vb::Replace(vb::Replace(text, "ㄴ미퍠", "SALVO"), "ㅉㅉ", "WW");
}

void MemberLookupSetUp(Frm_Comm_CodeFind& f, int optionPos, const std::string& text) {
    f.sQry = std::string("SELECT M.MID AS MID, ") + " isnull(M.MName, '') AS MNAMe, " +
             " isnull(M.MTel, '') AS MTel, " + " isnull(M.MHp, '') AS Mhp, " + " isnull(M.Off_ID, '') AS Off_ID, " +
             " isnull(S.Sale_Place_Name, '') AS Sale_Place_Name, " + " isnull(M.in_date, '') AS in_date " +
             " FROM Comm_Member M Left Outer Join comm_sale_place_m S On " + " M.Admin_Code = S.Admin_Code And " +
             " M.MSalePlaceCode = S.Sale_Place_Code ";
    f.sWhere = "M.Admin_Code='" + db::SqlText(vb::Trim(G_AdminCode)) + "' and M.stts <> '9'";
    f.arrOption = "등록번호;M.MID;S|회원명;M.MNAMe;S|전화번호;M.MTel;S|핸드폰;M.Mhp;S|회원번호;M.Off_ID;S";
    f.arrHeader = "등록번호, 회원명, 전화번호,핸드폰,회원번호, 등록매장, 등록일";
    f.OptionPos = static_cast<std::int16_t>(optionPos);
    f.OptionStr = text;
    f.SetCaption("회원정보조회");
}

void Frm_MemberFind::Lookup(int optionPos, const std::string& text) {
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
    MemberLookupSetUp(f, optionPos, text);
    f.Show(forms::vbModal);
    if (f.Answer().Chosen()) TakeMember(f.Answer().Value(0));
}

// The member number is corrected for Hangul input mode first, so the online
// check, its copy-in and the lookup all see the number the cashier meant.
void Frm_MemberFind::MemberNoFind() {
    if (vb::Trim(TxtSearch.Text()).empty()) return;
    TxtSearch.SetText(MemberNoCorrect(TxtSearch.Text()));
    if (G_PointGubun == "1" && !OnlineMemberCheck(TxtSearch.Text())) return;
    Lookup(kByMemberNo, TxtSearch.Text());
}

void Frm_MemberFind::MemberFind() {
    const std::string text = TxtSearch.Text();
    if (vb::Trim(text).empty() || vb::IsNumeric(text)) return;
    Lookup(kByName, text);
}

void Frm_MemberFind::MemberTelFind() {
    const std::string digits = vb::Trim(vb::Replace(TxtSearch.Text(), "-", ""));
    if (digits.empty() || !vb::IsNumeric(digits)) return;
    Lookup(Opt3.Value() ? kByMobile : kByTel, TxtSearch.Text());
}

void Frm_MemberFind::SearchLenCheck() {
    if (vb::Len(TxtSearch.Text()) <= kMaxSearchChars) return;
    forms::MsgBox(members_text::kSearchTooLong);
    TxtSearch.SetText("");
    TxtSearch.SetFocus();
}
