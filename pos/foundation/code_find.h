#pragma once
// Frm_Comm_CodeFind: the program's one generic lookup dialog.
//
// A caller describes the search in the public fields, sets the title, shows
// the dialog modally and reads its answer, the chosen row as a list of values:
//
//   auto& f = forms::Instance<Frm_Comm_CodeFind>();
//   f.sQry = "select ChangGo_Code, ChangGo_Name from Comm_ChangGo ";
//   f.sWhere = "Admin_Code = '" + db::SqlText(G_AdminCode) + "'";
//   f.arrOption = "코드;ChangGo_Code;S|창고명;ChangGo_Name;S";
//   f.arrHeader = "코드,창고명";
//   f.OptionPos = 1;
//   f.OptionStr = typed;
//   f.SetCaption("창고");
//   f.Show(forms::vbModal);
//   const CodeFindAnswer& a = f.Answer();
//   if (a.Chosen()) code = a.Value(0);    // every cell of the row, hidden ones too
//   else if (a.how == CodeFindClose::Extra) ...
//
// The dialog searches once when it loads and again on Enter in its search box.
// The query is sQry + " where " + sWhere (+ " and ") + a condition on the
// column of the chosen option: a goods lookup (sQry naming COMM_GOODS) finds
// the text anywhere in that column or in the maker column G_JeaJoChe, any other
// lookup finds the column starting with it; then " order by " + the column.
// The search text goes into the statement with its apostrophes doubled and
// "[" written "[[]" (matched literally); "%" and "_" keep their pattern meaning.
// Options that mention "우편번호" search the management database, all others
// the company database.
//
// When the first search finds exactly one row, that row is answered at once
// and the dialog closes without being seen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/spread.h"

// How the lookup dialog was closed.
enum class CodeFindClose {
    Cancel,  // closed, Escape or unloaded otherwise: nothing chosen
    Ok,      // a row chosen (OK, Enter or a double click in the grid)
    Extra,   // the extra button
};

// What the dialog answers when it closes: how it was closed and, for Ok, the
// cells of the chosen row from column 1 to the last result column, each as
// the grid shows it. The cells travel as values, so a text holding ";" or any
// other character reaches the caller whole.
struct CodeFindAnswer {
    CodeFindClose how = CodeFindClose::Cancel;
    std::vector<std::string> row;

    // A row was taken (Ok on a grid with rows).
    bool Chosen() const { return how == CodeFindClose::Ok && !row.empty(); }
    // The cell at 0-based `index`; "" beyond the row.
    std::string Value(std::size_t index) const { return index < row.size() ? row[index] : std::string(); }
};

// The statement of one search: sQry + " where " + sWhere (+ " and ") + the
// condition on `column` for the typed text (see above), then " order by "
// + the column.
std::string CodeFindQuery(const std::string& sQry, const std::string& sWhere, const std::string& column,
                          const std::string& typed);

// Fills the lookup grid with the rows of `rs` from row 1 on (the grid is
// emptied first): text columns as text, other columns as whole numbers with
// thousands separators, every cell locked, the first three cells of a
// representative row (DAIPYO_YN = "Y") bold and underlined. Columns beyond
// the grid's are added hidden when they are not headed. Answers the number of
// result columns.
int FillCodeFindGrid(forms::Spread& sps, db::Recordset& rs, int headerCount);

class Frm_Comm_CodeFind : public forms::Form {
public:
    Frm_Comm_CodeFind();

    // ---- set by the caller before the dialog loads; kept between uses ----
    std::string sQry;            // SELECT list and FROM part, without WHERE and ORDER BY
    std::string sWhere;          // condition without the word WHERE; may be empty
    std::string arrOption;       // "caption;column;kind|caption;column;kind|..."
    std::string arrHeader;       // column headers separated by ","
    std::int16_t OptionPos = 0;  // option selected at start (beyond the last: option 0)
    std::string OptionStr;       // search text at start
    // Caption of the extra button for the next opening only ("" = none).
    std::string Exta_Btn_Caption;

    // ---- controls ----
    forms::ComboBox cboSearch{
        this, "cboSearch", {60, 60, 1800, 405}, D().Style(forms::vbComboDropdownList).Font(kSearchFont)};
    forms::TextBox txtSearch{this, "txtSearch", {1905, 60, 2355, 405}, D().Font(kSearchFont)};
    forms::Spread sps{this, "sps", {15, 540, 4290, 5520}};
    // The extra button grows to the right (510 twips per caption character),
    // up to the OK button for a caption of four characters.
    forms::CommandButton btnExtra{this, "btnExtra", {60, 6135, 1200, 390}, D().Hidden().Font(kSearchFont)};
    forms::CommandButton BtnOK{this, "BtnOK", {2130, 6135, 1050, 390}, D().Caption("확  인")};
    forms::CommandButton btnClose{this, "btnClose", {3210, 6135, 1050, 390}, D().Caption("닫  기")};

    // ---- events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtSearch_KeyDown(int& KeyCode, int Shift);
    void sps_KeyDown(int& KeyCode, int Shift);
    void sps_DblClick(int Col, int Row);
    void BtnOK_Click();
    void btnClose_Click();
    void btnExtra_Click();

    // Shows the dialog modally, as Show(vbModal), after running the search
    // its load would make: when that finds exactly one row, the row is the
    // answer (Ok) and the dialog is not loaded at all; else the dialog shows
    // the rows found, without searching again.
    void Find();

    // The statement of the last search.
    const std::string& LastQuery() const { return sQryText; }
    // How the dialog was closed the last time (Cancel while it is open).
    CodeFindClose ClosedBy() const { return answer_.how; }
    // The answer of the last closing; nothing chosen while it is open.
    const CodeFindAnswer& Answer() const { return answer_; }

    // Grid columns ready for the widest lookup; columns after the headed ones
    // stay hidden.
    static constexpr int kGridCols = 30;

private:
    static inline const forms::Font kSearchFont{"돋움", 14.25, true};

    // One search: builds the statement from the options and the typed text,
    // runs it on its database and fills the grid (a failure is shown in a
    // message box).
    void QueryMake();
    // fitNow: the columns and the dialog are fitted to the rows at once
    // (else at the first activation).
    void DataSelect(bool fitNow = true);
    // The search itself (DataSelect); silent: a failure is not shown.
    // False after a failure.
    bool Search(bool fitNow, bool silent);
    // The cells of grid row `row`, columns 1 to the last result column.
    std::vector<std::string> RowAnswer(int row) const;
    void GridSize();
    void CloseWith(CodeFindClose how);

    // arrOption and arrHeader as the last load took them apart: the
    // captions, searched columns and kinds ("S") of the non-blank options,
    // the database they search, and the headers trimmed.
    struct Parsed {
        std::string options, header;  // the texts they were taken from
        bool valid = false;
        bool manage = false;  // an option mentions "우편번호": the management database is searched
        std::vector<std::string> captions, columns, kinds, headers;
    };
    const Parsed& ParsedOptions();

    Parsed parsed_;
    int iHeaderCnt = 0;
    int iColCnt = 0;  // result columns of the last search
    std::string sQryText;
    std::string prefilled_;  // the statement whose rows Find left in the grid
    CodeFindAnswer answer_;
    bool bActivated = false;
    bool typedAtList_ = false;  // characters typed at the list went to the search box since its last search
    bool bGridToFit = false;  // the load's search filled the grid; fitted at the first activation
    double lWidth = 0, lHeight = 0;  // size at the first activation
};
