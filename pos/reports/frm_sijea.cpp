// Till cash in and out (settings version "3"): the amount pad, the float
// lookup and the posting of the accounting entry (see frm_sijea.h).
#include "pos/reports/frm_sijea.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/db/sql_text.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/sys/debug_output.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/lookups.h"
#include "pos/reports/frm_sijea_texts.h"
#include "pos/sale/form_opening.h"
#include "pos/sale/globals.h"
#include "pos/sale/step_errors.h"

namespace reports {

using namespace sale_steps;

// Only the leading number counts: "12a5" gives 12, "1.2.3" gives 1.2, and "-5" gives 0 because the
// minus sign stops the scan at once.
double TillAmountRead(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ',' && c != ' ') s += c;
    std::size_t i = 0;
    bool point = false;
    // The cast matters because isdigit is undefined for negative char values, which the bytes of
    // Korean text can be.
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !point))) {
        if (s[i] == '.') point = true;
        ++i;
    }
    return i == 0 ? 0 : vb::Val(s.substr(0, i));
}

std::string TillAmountPlain(double value) {
    char buf[64];
    // Fractions need this branch too: 12.5 stays "12.5", where "%.0f" would round it away.
    if (std::fabs(value) >= 1e15 || value != std::floor(value))
        std::snprintf(buf, sizeof buf, "%.15g", value);
    else
        std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

// Reading the joined text back as a number drops leading zeros: "0" and "7" become "7", and "0"
// and "00" stay "0".
std::string TillPadAppend(const std::string& text, const std::string& key) {
    return TillAmountPlain(TillAmountRead(vb::Replace(text, ",", "") + key));
}

// Works on the text, not the number, so commas stay where they were: "100,000" becomes "100,00",
// which the next pad key reads as 10000 before adding its digit. The last remaining character
// turns into "0", so the box does not end up empty.
std::string TillPadBack(const std::string& text) {
    const std::string t = vb::Trim(text);
    if (t.empty() || t == "0") return text;
    if (vb::Len(t) == 1) return "0";
    return vb::Left(t, vb::Len(t) - 1);
}

// The float lookup both till screens share: the store's default float from
// the settings records, first by the code of the store name, then by the
// handed-over code. Answers the float, or nothing when no row was found.
std::optional<double> TillFloatLookup(const std::string& storeName, const std::string& storeCode) {
    OpenMain();
    Select("Select isnull(PosSijeainfo, 0) From Comm_Pos_Info " + std::string(" Where admin_code='") +
           db::SqlText(G_AdminCode) + "' and " + "       salePlaceCode='" + db::SqlText(GetSalePlaceCode(storeName)) +
           "' ");
    // Only a missing row leads to the second query. A row whose float is NULL or 0 counts as found
    // and answers 0.
    if (G_AdoRs.Eof()) {
        Select("Select isnull(PosSiJeaInfo , 0) From Comm_Pos_info " + std::string(" Where Admin_Code = '") +
               db::SqlText(G_AdminCode) + "' and " + "       SalePlaceCode = '" + db::SqlText(vb::Trim(storeCode)) +
               "' ");
    }
    std::optional<double> found;
    // The value is copied out before CloseMain, since G_AdoRs is a shared recordset that the next
    // Select fills again.
    if (!G_AdoRs.Eof()) found = G_AdoRs[0].NumberOrZero();
    CloseMain();
    return found;
}

Frm_SiJea::Frm_SiJea()
    : Form("Frm_SiJea", D().Caption("시재 입출금 관리")
                            .Size(9105, 5340)
                            .Border(forms::vbFixedSingle)
                            .NoControlBox()
                            .NoMinButton()
                            .NoMaxButton()) {
    for (forms::OptionButton* o : {&Opt1, &Opt2, &Opt3, &Opt4, &Opt5}) Handle(o->Click, &Frm_SiJea::Opt_Click);
    // The button pointer is captured by value because the loop variable is gone when a click
    // arrives. Pad_Click appends the button's caption, so a pad's caption is also its input.
    for (forms::CommandButton* b : {&Btn0, &Btn1, &Btn2, &Btn3, &Btn4, &Btn5, &Btn6, &Btn7, &Btn8, &Btn9, &Btn00})
        b->Click.Add([this, b] { Pad_Click(*b); }).Release();
    Handle(BtnCalDel.Click, &Frm_SiJea::BtnCalDel_Click);
    Handle(BtnSave.Click, &Frm_SiJea::BtnSave_Click);
    Handle(BtnClose.Click, &Frm_SiJea::BtnClose_Click);
}

void Frm_SiJea::Form_Load() {
    OpenLikeSaleScreen(*this);
    if (!Request) {
        forms::MsgBox(till::kHandOffMissing, forms::vbInformation, till::kHandOffTitle);
        Unload();
        return;
    }
    // The labels carry the store from here on: the lookup and the save read the name from the
    // caption, and the lookup takes its fallback code from the tag. They must be filled before
    // SiJeaAmtSelect runs.
    LblPosCode.SetTag(Request->storeCode);
    LblPosCode.SetCaption(Request->storeName);
    Request.reset();
    SiJeaAmtSelect();
}

// Without a settings row no kind is chosen here and the amount is left alone, yet the answer is
// still true.
bool Frm_SiJea::SiJeaAmtSelect() {
    return WithErrorPath([&] {
        const std::optional<double> found = TillFloatLookup(LblPosCode.Caption(), LblPosCode.Tag());
        if (found) {
            Opt1.SetValue(true);  // sets the box to "0" first
            // Has to follow the choice of Opt1, whose click handler would otherwise wipe the
            // float. A float of 50000 shows as "50,000", and picking another kind later clears it
            // again.
            TxtCal.SetText(vb::Format(*found, "#,##0"));
        }
        return true;
    });
}

forms::OptionButton* Frm_SiJea::ChosenKind() {
    for (forms::OptionButton* o : {&Opt1, &Opt2, &Opt3, &Opt4, &Opt5})
        if (o->Value()) return o;
    return nullptr;
}

// The checks and the amount conversion come before OpenMain, so a refused entry returns with no
// connection opened here. False keeps the screen open, because BtnSave_Click unloads only on true.
bool Frm_SiJea::SiJeaSave() {
    return WithErrorPath([&] {
        if (TxtCal.Text().empty()) TxtCal.SetText("0");
        const std::string storeCode = GetSalePlaceCode(LblPosCode.Caption());
        if (storeCode.empty() || G_CashBankCode.empty()) {
            forms::MsgBox(till::kNoCashAccount);
            return false;
        }
        // Without a kind the entry would have no remark and no direction.
        forms::OptionButton* kind = ChosenKind();
        if (!kind) {
            forms::MsgBox(till::kNoKind);
            return false;
        }
        // The amount as a whole number; beyond 32 bits is an overflow error.
        const std::int32_t amount = vb::CLng(TillAmountRead(vb::Format(vb::Replace(TxtCal.Text(), ",", ""), "###0")));
        OpenMain();
        // The arguments are passed by position, so their order and the empty ones must stay in
        // step with the procedure's parameters.
        std::string sql = " Moriq_Sp_Acct_Account_Insert ";
        sql += "'" + db::SqlText(G_AdminCode) + "',";
        sql += "'" + Today() + "',";
        sql += "'B',";
        sql += "'" + db::SqlText(G_CashBankCode) + "',";
        sql += "'10100',";
        // Opt1 is the only deposit; the four withdrawal kinds share 'D'.
        sql += kind == &Opt1 ? "'C'," : "'D',";
        sql += "'" + db::SqlText(G_PosGereaCheCode) + "',";
        sql += "'POS 일반소비자',";
        sql += "'',";
        sql += "'',";
        // The option's caption goes into the entry's text, so rewording a caption on the form also
        // changes what is posted.
        sql += "'POS " + db::SqlText(kind->Caption()) + "','',";
        sql += std::to_string(amount) + ",";
        sql += "'','','',";
        sql += "'" + db::SqlText(G_LoginID) + "'";
        // Run through Select because the procedure answers with a row: its KL_No is the entry
        // number shown to the user, and no row means the posting failed.
        Select(sql);
        if (G_AdoRs.Eof())
            forms::MsgBox(till::kPostFailed, forms::vbInformation, till::kPostFailedTitle);
        else
            forms::MsgBox(std::string(till::kPostDoneHead) + G_AdoRs["KL_No"].TextOrEmpty() + till::kPostDoneTail,
                          forms::vbInformation, till::kPostDoneTitle);
        CloseMain();
        return true;
    });
}

void Frm_SiJea::BtnSave_Click() {
    if (SiJeaSave()) Unload();
}

void Frm_SiJea::BtnClose_Click() {
    TxtCal.SetText("0");
    Unload();
}

void Frm_SiJea::Form_KeyDown(int& KeyCode, int Shift) {
    try {
        // The comparison is exact, so Alt together with Shift or Ctrl does not match. Setting
        // KeyCode to 0 consumes the key, so the focused control does not handle it as well.
        if (Shift == forms::vbAltMask && KeyCode == forms::vbKeyX) {
            KeyCode = 0;
            BtnClose_Click();
        } else if (Shift == forms::vbAltMask && KeyCode == forms::vbKeyS) {
            KeyCode = 0;
            BtnSave_Click();
        } else if (KeyCode == forms::vbKeyEscape) {
            KeyCode = 0;
            Unload();
        } else if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            // Only Enter asks first; the save button and Alt+S post straight away.
            if (forms::MsgBox(till::kAskSave, forms::vbYesNo | forms::vbInformation, till::kAskSaveTitle) ==
                forms::vbYes)
                BtnSave_Click();
        } else if (KeyCode >= forms::vbKeyNumpad0 && KeyCode <= forms::vbKeyNumpad0 + 9) {
            // The order is the index: numpad key 7 picks element 7, Btn7. KeyCode is cleared only
            // after it has served as that index.
            const forms::CommandButton* pads[] = {&Btn0, &Btn1, &Btn2, &Btn3, &Btn4, &Btn5, &Btn6, &Btn7, &Btn8, &Btn9};
            Pad_Click(*pads[KeyCode - forms::vbKeyNumpad0]);
            KeyCode = 0;
        } else if (KeyCode == forms::vbKeyDelete || KeyCode == forms::vbKeyBack) {
            // Both keys act like the "←" button and take off the last character, wherever the
            // caret stands in the box.
            KeyCode = 0;
            BtnCalDel_Click();
        }
    } catch (const std::exception& e) {
        // A key that failed leaves the screen as it is; the failure is traced.
        sys::DebugOutput(std::string("Frm_SiJea key ") + std::to_string(KeyCode) + ": " + e.what());
    }
}

}  // namespace reports
