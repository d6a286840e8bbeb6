// The member register's detail pane: emptying it, loading a member (list
// click, Enter in the list, card lookup, end of a list search), the save,
// the delete, the postal lookup, the card flow with its reissue and the sex
// taken from the resident number.
#include "platform/db/recordset.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/clock.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/database.h"
#include "pos/foundation/error_path.h"
#include "pos/members/frm_member.h"
#include "pos/members/member_db.h"
#include "pos/members/member_rules.h"
#include "pos/members/member_texts.h"
#include "pos/sale/globals.h"
#include "pos/sale/typed_number.h"

// Moves one member between the database and the boxes of the detail pane, which themselves hold
// the member being edited. List picks and card numbers both end in DetailQuery, which fills the
// cleared pane from one row; MemberSave goes the other way and turns the boxes into one save
// statement. An empty TxtMid marks a member not yet stored, the Tag of TxtOffID keeps the card
// number as loaded, and loadedDeposit_ and unlistedGrade_ keep what the boxes alone cannot tell.
// The database steps share G_Sql, G_AdoRs and one connection, so a statement's row is read before
// the next statement runs.
void Frm_Member::MemberClear() {
    FormControlClear(*this);
    for (forms::TextBox* box : {&TxtMid, &TxtOffID, &TxtMname, &TxtHp, &TxtTel, &TxtJumin1, &TxtJumin2, &TxtPost,
                                &TxtAddr1, &TxtAddr2, &TxtDeposit, &TxtEmail, &TxtRemk})
        box->SetText("");
    // TxtOffID_KeyDown compares this Tag with the number typed; one left from the previous member
    // would bring up the reissue question for a plain lookup.
    TxtOffID.SetTag("");
    // The previous member's sex and grade must not carry over to the next
    // member registered or loaded.
    Opt1.SetValue(false);
    Opt2.SetValue(false);
    if (CboGrade.ListCount() > 0) CboGrade.SetListIndex(0);
    // MemberSave falls back on this code while the combo stands at entry 0, so a leftover would be
    // saved as the next member's grade.
    unlistedGrade_.clear();
    loadedDeposit_.clear();
}

// The pane is emptied before the query because DetailQuery sets the second address line, the sex
// and the grade only when the row has them; without the clear, the previous member's values would
// stay.
bool Frm_Member::DetailLoad(const std::string& key, bool changeMode) {
    if (changeMode) SetMode("U");
    MemberClear();
    return DetailQuery(key);
}

// The key is a MID or a card number; both go through the same MemberDetailSql. The answer is false
// only when the database step fails: with no matching row it is still true, and the pane keeps
// what the caller left in it, with TxtMid empty after a clear.
bool Frm_Member::DetailQuery(const std::string& key) {
    G_Sql = MemberDetailSql(G_AdminCode, key);
    const bool ok = foundation::WithErrorPath([&] {
        MainOpen();
        DbSelect(G_Sql, 100);
        RaisePending();
        db::Recordset rs = G_AdoRs;
        if (!rs.Eof()) {
            TxtMid.SetText(rs["Mid"].Text());
            TxtOffID.SetText(rs["OffID"].TextOrEmpty());
            // The number as stored, kept beside the editable text so that Enter in the box can
            // tell a new card from the loaded one.
            TxtOffID.SetTag(rs["OffID"].TextOrEmpty());
            TxtMname.SetText(rs["Mname"].TextOrEmpty());
            TxtHp.SetText(rs["Mhp"].TextOrEmpty());
            TxtTel.SetText(rs["Mtel"].TextOrEmpty());
            const JuminParts jumin = JuminSplit(rs["MjuminNo"].TextOrEmpty());
            TxtJumin1.SetText(jumin.first);
            TxtJumin2.SetText(jumin.second);
            TxtPost.SetText(rs["MPost"].TextOrEmpty());
            const AddrParts addr = AddrSplit(rs["MAddr"].TextOrEmpty());
            TxtAddr1.SetText(addr.line1);
            if (addr.hasSecond) TxtAddr2.SetText(addr.line2);
            // Set after the resident number, so the stored sex stands even if TxtJumin2_Change has
            // already picked one. Any other text in the column leaves both options as they are.
            const std::string sex = rs["Msex"].TextOrEmpty();
            if (sex == "남자") Opt1.SetValue(true);
            if (sex == "여자") Opt2.SetValue(true);
            TxtEmail.SetText(rs["Memail"].TextOrEmpty());
            TxtDeposit.SetText(rs["DEPOSIT"].TextOrEmpty());
            // Read back from the box and trimmed, so that MemberSave compares like with like when
            // it decides whether the cashier edited the balance.
            loadedDeposit_ = vb::Trim(TxtDeposit.Text());
            TxtRemk.SetText(rs["REMK"].TextOrEmpty());
            TxtSalePlace.SetTag(rs["MSALEPLACE"].TextOrEmpty());
            TxtSalePlace.SetText(rs["SALE_PLACE_NAME"].TextOrEmpty());
            const std::string grade = vb::Trim(rs["MemberGrade"].TextOrEmpty());
            if (!grade.empty() && CboGrade.ListCount() > 0) {
                CboGrade.SetListIndex(0);
                bool listed = false;
                // GradeCodeList runs parallel to the combo, with entry 0 the "choose a grade"
                // line. With the codes " ", "01", "02", a member of grade "02" selects entry 2.
                for (std::size_t i = 1; i < GradeCodeList.size() && static_cast<int>(i) < CboGrade.ListCount(); ++i)
                    if (GradeCodeList[i] == grade) {
                        CboGrade.SetListIndex(static_cast<int>(i));
                        listed = true;
                        break;
                    }
                // A grade no longer listed (deleted since) stays the
                // member's grade on the next save.
                if (!listed) unlistedGrade_ = grade;
            } else if (!grade.empty()) {
                // The combo has no entries to search, so the code is kept aside and the next save
                // writes it back.
                unlistedGrade_ = grade;
            }
        }
        G_AdoMain.Close();
        return true;
    });
    if (!ok) return false;
    return true;
}

void Frm_Member::sps_Click(int /*Col*/, int Row) {
    if (Row < 1 || Row > sps.DataRowCnt()) return;
    DetailLoad(vb::Trim(sps.GetText(1, sps.ActiveRow())), true);
}

// Loads the active row without a click. The row is checked first, since an empty list or a row
// past the data has no key to load.
bool Frm_Member::MemberDetailSelect() {
    const int row = sps.ActiveRow();
    if (row < 1 || row > sps.DataRowCnt()) return false;
    return DetailLoad(vb::Trim(sps.GetText(1, row)), true);
}

// Looks a member up by card number. The number is put back after the clear, so when nobody holds
// it the pane shows that number with the other fields empty and a new member can be entered under
// it.
bool Frm_Member::MemberDetailByOffID(const std::string& OffIDArg) {
    const std::string OffID = OffIDArg;  // a copy: callers pass the box's own text, which the clear empties
    if (OffID.empty()) return false;
    SetMode("U");
    MemberClear();
    TxtOffID.SetText(OffID);
    const std::string key = vb::Trim(OffID);
    if (key.empty()) return false;
    return DetailQuery(key);
}

// Runs inside the caller's error path: RaisePending may raise, and the connection stays open for
// the caller's next statement, which closes it. False means no such member; an empty stored
// balance is given as "0".
bool Frm_Member::CurrentDeposit(const std::string& mid, std::string& deposit) {
    G_Sql = MemberDetailSql(G_AdminCode, mid);
    MainOpen();
    DbSelect(G_Sql, 100);
    RaisePending();
    db::Recordset rs = G_AdoRs;
    if (rs.Eof()) return false;
    deposit = vb::Trim(rs["DEPOSIT"].TextOrEmpty());
    if (deposit.empty()) deposit = "0";
    return true;
}

bool Frm_Member::MemberSave() {
    if (vb::Trim(TxtMname.Text()).empty()) {
        forms::MsgBox(members_text::kNameMissing);
        TxtOffID.SetFocus();
        return false;
    }
    // An empty balance counts as 0. The comparison with loadedDeposit_ further down treats an
    // empty loaded balance as "0" too, so this filling in is not taken for an edit.
    if (vb::Trim(TxtDeposit.Text()).empty()) TxtDeposit.SetText("0");
    // The balance is money the books keep in whole won: read by the till's
    // one rule for typed figures, never rounded.
    const typed_number::Reading typed = typed_number::Read(TxtDeposit.Text());
    if (!typed.Taken()) {
        forms::MsgBox(typed.refusal == typed_number::Refusal::TooLarge ? members_text::DepositTooLarge()
                      : typed.refusal == typed_number::Refusal::Fraction ? members_text::kDepositNotWhole
                                                                          : members_text::kDepositNotNumber);
        TxtDeposit.SetFocus();
        return false;
    }
    // One card, one member: a number another live member holds is refused.
    const std::string offId = vb::Trim(TxtOffID.Text());
    if (!offId.empty() && !OffIdFree(offId)) {
        TxtOffID.SetFocus();
        return false;
    }
    const std::string mid = vb::Trim(TxtMid.Text());
    const std::string j1 = vb::Trim(TxtJumin1.Text()), j2 = vb::Trim(TxtJumin2.Text());
    const std::string sex = Opt1.Value() ? "남자" : (Opt2.Value() ? "여자" : "");
    std::string grade = " ";
    const int idx = CboGrade.ListIndex();
    // Entry 0 has no grade of its own: it saves the kept unlisted code if there is one, otherwise
    // a single blank.
    if (idx > 0 && idx < static_cast<int>(GradeCodeList.size()))
        grade = GradeCodeList[idx];
    else if (!unlistedGrade_.empty())
        grade = unlistedGrade_;
    const bool ok = foundation::WithErrorPath([&] {
        // Points earned at a till while the pane was open must not be
        // overwritten: an existing member's balance is read again now,
        // unless the cashier changed it in the box.
        const std::string boxText = vb::Trim(TxtDeposit.Text());
        // Loaded as 1000 and untouched while a till raised it to 1500, the balance is saved as
        // 1500; changed in the box to 1200, it is saved as 1200. A disabled box does not count as
        // edited.
        const bool edited = TxtDeposit.Enabled() && boxText != (loadedDeposit_.empty() ? "0" : loadedDeposit_);
        std::string deposit = vb::Format(typed.value, "0");
        if (!mid.empty() && !edited) {
            std::string current;
            if (CurrentDeposit(mid, current)) deposit = current;
        }
        // The values are told apart by position alone, so one added or dropped in the middle
        // shifts those after it. The address lines are joined with " : ", which stays even when
        // both are empty.
        const std::vector<std::string> args = {G_AdminCode,
                                               "",
                                               G_SalePlaceCode,
                                               mid,
                                               vb::Trim(TxtOffID.Text()),
                                               "",
                                               vb::Trim(TxtMname.Text()),
                                               j1 + "-" + j2,
                                               BirthDate(j1, j2),
                                               "양력",
                                               sex,
                                               "",
                                               vb::Trim(TxtTel.Text()),
                                               vb::Trim(TxtHp.Text()),
                                               vb::Trim(TxtEmail.Text()),
                                               vb::Trim(TxtPost.Text()),
                                               vb::Trim(TxtAddr1.Text()) + " : " + vb::Trim(TxtAddr2.Text()),
                                               deposit,
                                               "0",
                                               vb::Format(sys::Now(), "yyyy-mm-dd"),
                                               G_UserID,
                                               "0",
                                               vb::Trim(TxtRemk.Text()),
                                               grade};
        // Assigned only after CurrentDeposit, which puts its own query into G_Sql; set earlier,
        // that query would run again in place of the save.
        G_Sql = MemberSaveSql(args);
        MainOpen();
        DbSelect(G_Sql, 100);
        RaisePending();
        db::Recordset rs = G_AdoRs;
        // The save answers with a row whose first column is the new member's key. Kept in TxtMid,
        // it makes the next save address this same member.
        if (!rs.Eof() && mid.empty()) TxtMid.SetText(rs[0].TextOrEmpty());
        // Box and remembered value both take the figure just written, so a second save does not
        // see a till's points as the cashier's edit.
        TxtDeposit.SetText(deposit);
        loadedDeposit_ = deposit;
        G_AdoMain.Close();
        return true;
    });
    if (!ok) return false;
    return true;
}

// Deletes the member shown in the pane (not whatever row of the list is
// active), asking by that member's name.
bool Frm_Member::MemberDelete() {
    const std::string mid = vb::Trim(TxtMid.Text());
    if (mid.empty()) {
        forms::MsgBox(members_text::kNoMemberToDelete);
        return false;
    }
    const std::string name = vb::Trim(TxtMname.Text());
    // 아니요 is the default: a held Enter deletes nobody.
    if (forms::MsgBox(members_text::MemberDeleteAsk(name), forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      members_text::kDeleteTitle) != forms::vbYes)
        return false;
    // True means only that the statement ran; the pane still shows the member, and clearing it is
    // left to the caller.
    return ExecuteOrShow(MemberDeleteSql(G_AdminCode, mid));
}

void Frm_Member::PostFind() {
    if (vb::Trim(TxtPost.Text()).empty()) {
        forms::MsgBox(members_text::kPostMissing);
        return;
    }
    Frm_Comm_CodeFind& f = forms::Instance<Frm_Comm_CodeFind>();
    f.sQry = "select isnull(ZipCode, '') as ZipCode , ";
    f.sQry += " isnull(SiDo, '') as SiDo ,";
    f.sQry += " isnull(Gugun, '') as GuGun ,";
    f.sQry += " isnull(Dong, '') as Dong ";
    f.sQry += " from tb_zip ";
    f.sWhere = " ZipCode <> '' ";
    f.arrOption = "우편번호;ZipCode;S|시도;SiDo;S|구군;GuGun;S|동;Dong;S";
    f.arrHeader = "우편번호, 시도, 구군, 동 ";
    f.OptionPos = 3;
    f.OptionStr = vb::Trim(TxtPost.Text());
    f.SetCaption("우편번호조회");
    f.Show(forms::vbModal);
    const CodeFindAnswer& answer = f.Answer();
    if (!answer.Chosen()) return;
    addressTaken_ = true;
    // The values follow the order of the select: 0 the postal code, 1 to 3 the parts of the
    // address. The second address line is left as typed.
    TxtPost.SetText(answer.Value(0));
    TxtAddr1.SetText(answer.Value(1) + " " + answer.Value(2) + " " + answer.Value(3));
}

void Frm_Member::TxtPost_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyReturn) PostFind();
}

void Frm_Member::TxtOffID_Click() {
    // The whole number is selected so that the next card read replaces it instead of being added
    // to it.
    TxtOffID.SetSelStart(0);
    TxtOffID.SetSelLength(static_cast<int>(vb::Len(TxtOffID.Text())));
    TxtOffID.SetFocus();
}

// The loaded member's own MID goes into the query, so keeping one's own card is no conflict. A
// failed query also answers false, which stops the save rather than letting an unchecked number
// through.
bool Frm_Member::OffIdFree(const std::string& offId) {
    G_Sql = MemberOffIdHolderSql(G_AdminCode, offId, vb::Trim(TxtMid.Text()));
    const bool ok = foundation::WithErrorPath([&] {
        MainOpen();
        DbSelect(G_Sql, 100);
        RaisePending();
        db::Recordset rs = G_AdoRs;
        const bool taken = !rs.Eof();
        const std::string holder = taken ? rs["MName"].TextOrEmpty() : "";
        // Closed before the message, so the connection is not held open while the cashier reads
        // it.
        G_AdoMain.Close();
        if (taken) {
            forms::MsgBox(members_text::OffIdTaken(offId, holder));
            return false;
        }
        return true;
    });
    if (!ok) return false;
    return true;
}

// Enter in the member-number box: a card read or typed. With another
// member's card loaded, the cashier chooses between giving the loaded member
// this new card and looking up the member of the number.
void Frm_Member::TxtOffID_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode != forms::vbKeyReturn) return;
    // "ㅉㅉ" is what the keys for "WW" give in Hangul input mode: "ㅉㅉ123" becomes "WW123" before it
    // is compared or looked up.
    TxtOffID.SetText(vb::UCase(vb::Replace(TxtOffID.Text(), "ㅉㅉ", "WW")));
    const std::string newNo = vb::Trim(TxtOffID.Text());
    const std::string loadedNo = vb::Trim(TxtOffID.Tag());
    if (!loadedNo.empty() && loadedNo != newNo) {
        if (forms::MsgBox(members_text::kReissueAsk, forms::vbYesNo + forms::vbInformation,
                          members_text::kReissueTitle) == forms::vbYes) {
            // Checked before the remark is written, so a number already taken leaves no reissue
            // note; the box goes back to the loaded card.
            if (!OffIdFree(newNo)) {
                TxtOffID.SetText(TxtOffID.Tag());
            } else {
                // The note names the old card from the Tag, which is why the Tag changes only
                // after the save has succeeded.
                TxtRemk.SetText(TxtRemk.Text() + "\r\n" + TxtOffID.Tag() + " 의 회원카드를 재발급하였습니다." + "\r\n" +
                                "재발급일은 " + vb::Format(sys::Now(), "yyyy-mm-dd hh:nn:ss"));
                if (MemberSave()) {
                    // The member now holds the new card: Enter again must not
                    // ask to reissue it once more.
                    TxtOffID.SetTag(newNo);
                    forms::MsgBox(members_text::kReissued, forms::vbInformation, members_text::kReissuedTitle);
                }
            }
        } else {
            MemberDetailByOffID(TxtOffID.Text());
        }
    } else {
        // With text in the box, MemberDetailByOffID moves on to mode "U"; with an empty box it
        // returns at once and mode "I" stays.
        SetMode("I");
        MemberDetailByOffID(TxtOffID.Text());
    }
    TxtMname.SetFocus();
}

void Frm_Member::TxtJumin2_Change() {
    // Acts only on the full seven characters, so a half-typed number does not change the sex. A
    // number that tells nothing leaves the present choice alone.
    if (vb::Len(vb::Trim(TxtJumin2.Text())) != 7) return;
    switch (JuminSex(TxtJumin2.Text())) {
        case JuminSexKind::Male: Opt1.SetValue(true); break;
        case JuminSexKind::Female: Opt2.SetValue(true); break;
        case JuminSexKind::Unknown: break;
    }
}
