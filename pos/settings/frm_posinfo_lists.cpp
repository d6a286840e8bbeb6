// The settings screen's lists: users, stores (with the price kinds) and the
// warehouses of a store, each with its code list kept in step by index.
#include "platform/db/sql_text.h"
#include "platform/forms/msgbox.h"
#include "platform/vb/strings.h"
#include "pos/foundation/database.h"
#include "pos/foundation/globals.h"
#include "pos/settings/frm_posinfo.h"
#include "pos/settings/posinfo_steps.h"
#include "pos/settings/settings_messages.h"

using namespace posinfo_steps;

namespace {

const char* const kStorePlaceholder = "(매장미지정)";
const char* const kWarehousePlaceholder = "(창고미지정)";
// ShowRecord uses the record's Pos_PanDanGu as an index into this list, so the order must stay:
// "2" selects 도매가. When nothing is selected, PosinfoLoad falls back to entry 3, 인터넷가.
const char* const kPriceKinds[] = {"(미지정)", "매입가", "도매가", "인터넷가", "소매가", "권장소비자가"};

// Index of the first entry equal to `code` (both trimmed); the number of
// entries when none is.
int IndexOf(const std::vector<std::string>& list, const std::string& code) {
    // A blank code trims to "" just as entry 0 (" ") does, so it finds the placeholder: with {" ",
    // "01"}, "" gives 0, "01 " gives 1 and "07" gives 2.
    const std::string want = vb::Trim(code);
    for (size_t i = 0; i < list.size(); ++i)
        if (vb::Trim(list[i]) == want) return static_cast<int>(i);
    // One past the end is no valid selection, so ShowRecord compares the result with ListCount and
    // selects -1 instead.
    return static_cast<int>(list.size());
}

}  // namespace

bool Frm_Posinfo::UserComboLoad() {
    return WithErrorPath([&] {
        G_Sql = std::string("Select User_ID, isnull(User_Name,'') as User_Name ") +
                ", isnull(ChangGo_Code,'') as ChangGo_Code, isnull(Sale_Place_Code,'') as Sale_Place_Code " +
                " From Cominfo_T Where com_code='" + db::SqlText(G_AdminCode) + "' and stts='0' ";
        if (!G_AdoManage.IsOpen()) G_AdoManage.Open(G_ConnManage);
        ManageDbSelect(G_Sql, 100);
        CboUserID.Clear();
        std::vector<std::string> ids, names;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            ids.push_back(G_AdoRs["User_ID"].TextOrEmpty());
            names.push_back(G_AdoRs["User_Name"].TextOrEmpty());
            CboUserID.AddItem(ids.back());
        }
        // Both globals are replaced together and only after the last row, so their indexes keep
        // matching.
        G_PosUserIDs = ids;
        G_PosUserNames = names;
        CloseManage();
        // The match is exact, without the trimming IndexOf does; if no ID equals the label,
        // nothing is selected here.
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == LblAdminID.Caption()) {
                CboUserID.SetListIndex(static_cast<int>(i));
                break;
            }
        return true;
    });
}

// The store is selected by name, so LblSalePlaceName must be filled before this call.
bool Frm_Posinfo::SalePlaceComboLoad(const std::string& /*SalePlaceCode: the store label is used*/) {
    return WithErrorPath([&] {
        G_Sql = std::string("SELECT SALE_PLACE_CODE, ") + " ISNULL(SALE_PLACE_NAME ,'') AS SALE_PLACE_NAME" +
                " FROM    Comm_Sale_Place_M " + " WHERE   ADMIN_CODE       = '" + db::SqlText(G_AdminCode) + "' AND" +
                " STTS         = '0'   ";
        OpenMain();
        Select(G_Sql);
        CboSalePlace.Clear();
        CboSalePlace.AddItem(kStorePlaceholder);
        std::vector<std::string> codes{" "}, names{kStorePlaceholder};
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            codes.push_back(G_AdoRs["Sale_Place_Code"].TextOrEmpty());
            names.push_back(G_AdoRs["Sale_Place_Name"].TextOrEmpty());
            CboSalePlace.AddItem(names.back());
        }
        // The codes start with the placeholder, so a size of 1 means the query returned no store.
        if (codes.size() == 1) {
            CloseMain();
            forms::MsgBox(SettingsText(SettingsMsg::NoStores));
            return false;
        }
        // Set before the selection below, because SetListIndex runs the store handler, which must
        // find these lists in step with the combo. The loop does not stop at a match: of two
        // stores with the same name, the later one stays selected.
        SalePlaceCodeList = codes;
        SalePlaceNameList = names;
        // Every row is read: the store list's handler reuses the result set.
        for (size_t i = 0; i < names.size(); ++i)
            if (LblSalePlaceName.Caption() == names[i]) CboSalePlace.SetListIndex(static_cast<int>(i));
        CloseMain();
        // Filled without a selection; ShowRecord and ShowNewUser choose the entry, so this has to
        // run before PosinfoLoad.
        CboPanDanGu.Clear();
        for (const char* kind : kPriceKinds) CboPanDanGu.AddItem(kind);
        return true;
    });
}

// A blank code, such as the store placeholder's " ", shows a message and returns false with the
// warehouse list untouched.
bool Frm_Posinfo::ChangGoComboLoad(const std::string& SalePlaceCode) {
    const std::string code = vb::Trim(SalePlaceCode);
    if (code.empty()) {
        forms::MsgBox(SettingsText(SettingsMsg::StoreNotChosen));
        return false;
    }
    const bool read = WithErrorPath([&] {
        G_Sql = std::string("SELECT ISNULL(C.CHANGGO_CODE, '') AS  CHANGGO_CODE ,") +
                " ISNULL(X.NAME, '') AS CHANGGO_NAME " +
                " FROM    Comm_Sale_Place_ChangGo C INNER JOIN COMM_CODEX X     ON" +
                " X.ADMIN_CODE        = C.ADMIN_CODE AND" + " x.CODE = C.CHANGGO_CODE" +
                " WHERE   C.ADMIN_CODE       = '" + db::SqlText(G_AdminCode) + "' AND";
        // "ALL" drops the store condition and lists the warehouses of every store. There is one
        // row per store link, so a warehouse linked to two stores appears twice and ChangGoIndexOf
        // finds the first.
        if (code != "ALL") G_Sql += " C.SALE_PLACE_CODE  = '" + db::SqlText(code) + "' AND";
        G_Sql += " C.STTS          = '1'";
        // The store handler can lead here while SalePlaceComboLoad still has the main connection
        // open, so it is opened only when closed.
        if (!G_AdoMain.IsOpen()) G_AdoMain.Open(G_ConnMain);
        Select(G_Sql);
        // Only the codes start with a placeholder; the combo gets its own below, which makes row 1
        // index 1 in both.
        std::vector<std::string> codes{" "}, names;
        for (; !G_AdoRs.Eof(); G_AdoRs.MoveNext()) {
            codes.push_back(G_AdoRs["CHANGGO_CODE"].TextOrEmpty());
            names.push_back(G_AdoRs["CHANGGO_NAME"].TextOrEmpty());
        }
        CboChangGo.Clear();
        CboChangGo.AddItem(kWarehousePlaceholder);
        for (const std::string& n : names) CboChangGo.AddItem(n);
        ChangGoCodeList = codes;
        // Otherwise no entry is selected here; ShowRecord picks one by Set_ChangGoCode after the
        // store's list is built.
        if (vb::Trim(SaleWarehouseLabel()).empty()) CboChangGo.SetListIndex(0);
        CloseMain();
        return true;
    });
    if (!read) {
        // The list held the warehouses of the store chosen before: none of
        // them may be saved with this store.
        CboChangGo.Clear();
        CboChangGo.AddItem(kWarehousePlaceholder);
        // With this single entry, ChangGoIndexOf returns 1 for any code that isn't blank, which
        // ShowRecord turns into no selection.
        ChangGoCodeList = {" "};
        CboChangGo.SetListIndex(0);
    }
    return read;
}

int Frm_Posinfo::SalePlaceIndexOf(const std::string& Code) const { return IndexOf(SalePlaceCodeList, Code); }
int Frm_Posinfo::ChangGoIndexOf(const std::string& Code) const { return IndexOf(ChangGoCodeList, Code); }
