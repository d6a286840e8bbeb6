// Scanning on the ERP sandbox with 1,000, 10,000 and 100,000 demo goods, one
// sandbox after the other (SCAN_GOODS=N for one count), these pairs:
// 1. scan to line vs the finder's statement:
//    - ours: the barcode typed into the headless sale screen's barcode box and
//      Enter; the goods looked up through the code finder (its own connection,
//      the statement log), the line added and the total shown;
//    - reference: the code finder's lookup statement of the same barcode run
//      on an open connection to the same database, its row read.
//    For information: a scan costs a tenth of a millisecond or so here, far
//    below what a cashier can feel; the scan that counts is timed in the real
//    window (bench_window_scan).
// 2. for information, the finder's statement against the same statement run
//    by plain SQLite on plain copies of its three tables (same keys, the
//    same goods-code index): what SQLite's own join of every goods to its
//    barcode costs, which the sandbox's text index avoids;
// 3. for information, the indexed exact-barcode lookup on the sandbox (the
//    finder's statement with "A.Barcode = '...'" for its like) against the
//    finder's statement: what the search by a part of the text costs beside
//    a seek;
// 4. the finder's statement vs its FTS5 floor:
//    - ours: the finder's statement on the sandbox (as in pair 1);
//    - reference: the same statement run by plain SQLite on the plain copies
//      of its tables, with an FTS5 trigram index of its own over the
//      barcodes and makers' names, asked the text the sandbox asks its
//      goods text index (the typed text's last 6 characters); the goods
//      codes it finds are a condition of the statement, as the sandbox adds
//      it. The reference is prepared once and its texts bound for each
//      barcode, as the sandbox keeps the prepared statement of a shape and
//      binds its literals. Both sides answer the same rows (every row of
//      every barcode is compared before the timing, stock summed as the
//      finder sums it).
//    For information: the statement's fixed cost (the T-SQL layer, the
//    statement log, the connection) is what it measures at small counts, tens
//    of microseconds no cashier gains.
// Each operation takes the next barcode of one list, the same list for every
// side.
#include <sqlite3.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_pairs.h"
#include "bench/pole_display.h"
#include "bench/scratch_folder.h"
#include "erp-sandbox/sandbox.h"
#include "erp-sandbox/sqlite.h"
#include "platform/db/connection.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "pos/foundation/code_find.h"
#include "pos/foundation/globals.h"
#include "pos/foundation/login.h"
#include "pos/sale/frm_sale.h"
#include "pos/sale/globals.h"

namespace {

// The number of demo goods (SCAN_GOODS), or 0 when none is set.
int GoodsCount() {
    const char* env = std::getenv("SCAN_GOODS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 && n <= erp_sandbox::kMostDemoGoods ? n : 0;
}

// This program again for each count of goods, one process each (each makes
// its sandbox and its till afresh); answers the worst exit code of the runs
// (bench::ExitCode's: 1 wrong over 3 missed over 0).
int RunEachCount() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return 1;
    int worst = 0;
    for (const int n : {1000, 10000, 100000}) {
        const std::string command = "SCAN_GOODS=" + std::to_string(n) + " '" + self.string() + "'";
        std::fflush(stdout);
        const int status = std::system(command.c_str());
        worst = bench::WorseExit(worst, WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    return worst;
}

// A plain SQLite database (no sandbox functions, SQLite's own like and
// collation) with the three tables the finder's statement reads, copied from
// the company database with their keys and indexes (the finder's statement
// as plain SQLite runs it, join and seeks included), and an FTS5 trigram
// index of its own.
class PlainCopy {
public:
    PlainCopy(const std::filesystem::path& company, const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail();
        erp_sandbox::SqliteDb source(company, false);
        Exec("begin");
        Copy(source.Query("select * from Comm_Goods"), "Comm_Goods", ", primary key (Admin_Code, G_Code)");
        Copy(source.Query("select * from Comm_Goods_interCode"), "Comm_Goods_interCode",
             ", primary key (Admin_Code, G_Code, Barcode)");
        Copy(source.Query("select * from JeGoM"), "JeGoM", ", primary key (Admin_Code, ChangGo_Code, G_Code)");
        Exec("create index Comm_Goods_interCode_Goods on Comm_Goods_interCode (G_Code, Admin_Code)");
        Exec("create index Comm_Goods_interCode_Barcode on Comm_Goods_interCode (Admin_Code, Barcode)");
        // The FTS5 floor's own text index: every barcode and maker's name
        // with its goods code, as trigrams.
        Exec("create table Goods_Text (Id integer primary key, Admin_Code, G_Code, Text)");
        Exec(
            "insert into Goods_Text (Admin_Code, G_Code, Text) select Admin_Code, G_Code, Barcode from "
            "Comm_Goods_interCode");
        Exec(
            "insert into Goods_Text (Admin_Code, G_Code, Text) select Admin_Code, G_Code, G_JeaJoChe from "
            "Comm_Goods where G_JeaJoChe is not null");
        Exec(
            "create virtual table Goods_Text_Index using fts5(Text, content='Goods_Text', content_rowid='Id', "
            "tokenize='trigram')");
        Exec("insert into Goods_Text_Index (Goods_Text_Index) values ('rebuild')");
        Exec("commit");
    }
    ~PlainCopy() { sqlite3_close(db_); }
    PlainCopy(const PlainCopy&) = delete;
    PlainCopy& operator=(const PlainCopy&) = delete;

    // A statement on the copied tables, read whole. Answers the rows found;
    // the first row's barcode (its second column) in `first`.
    int Rows(const std::string& sql, std::string& first) {
        Statement st(*this, sql);
        return st.Rows({}, first);
    }

    // A statement prepared once on the copied tables, its named parameters
    // (":typed") bound anew for each run.
    class Statement {
    public:
        Statement(PlainCopy& copy, const std::string& sql) : copy_(copy) {
            if (sqlite3_prepare_v2(copy_.db_, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) copy_.Fail();
        }
        ~Statement() { sqlite3_finalize(st_); }
        // How often SQLite has prepared it again since it was made.
        int Reprepared() { return sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        using Texts = std::vector<std::pair<const char*, std::string>>;
        // Every row, as texts.
        std::vector<std::vector<std::string>> Table(const Texts& texts) {
            Bind(texts);
            std::vector<std::vector<std::string>> rows;
            while (sqlite3_step(st_) == SQLITE_ROW) {
                rows.emplace_back();
                for (int c = 0; c < sqlite3_column_count(st_); ++c) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
                    rows.back().push_back(text ? text : "");
                }
            }
            return rows;
        }
        // The rows read whole; answers their number, the first row's second
        // column in `first`.
        int Rows(const Texts& texts, std::string& first) {
            Bind(texts);
            int rows = 0;
            first.clear();
            while (sqlite3_step(st_) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st_); ++c) bench::Keep(sqlite3_column_text(st_, c));
                if (rows++ == 0) first = reinterpret_cast<const char*>(sqlite3_column_text(st_, 1));
            }
            return rows;
        }

    private:
        void Bind(const Texts& texts) {
            sqlite3_reset(st_);
            for (const auto& [name, text] : texts) {
                const int i = sqlite3_bind_parameter_index(st_, name);
                if (i == 0 || sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
                                  SQLITE_OK)
                    copy_.Fail();
            }
        }
        PlainCopy& copy_;
        sqlite3_stmt* st_ = nullptr;
    };

private:
    // A table named `name` holding `rows`, columns without types.
    void Copy(const db::ResultSet& rows, const std::string& name, const std::string& key) {
        std::string columns, marks;
        for (const auto& c : rows.columns) {
            columns += (columns.empty() ? "" : ", ") + c.name;
            marks += marks.empty() ? "?" : ", ?";
        }
        Exec("create table " + name + " (" + columns + key + ")" + (key.empty() ? "" : " without rowid"));
        sqlite3_stmt* insert = nullptr;
        const std::string sql = "insert into " + name + " values (" + marks + ")";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) Fail();
        for (const auto& row : rows.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                const int i = static_cast<int>(c) + 1;
                if (row[c].IsNull()) {
                    sqlite3_bind_null(insert, i);
                } else if (row[c].kind() == db::Value::Kind::Text) {
                    const std::string text = row[c].Text();
                    sqlite3_bind_text(insert, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                } else if (row[c].kind() == db::Value::Kind::Double) {
                    sqlite3_bind_double(insert, i, row[c].Number());
                } else {
                    sqlite3_bind_int64(insert, i, static_cast<sqlite3_int64>(row[c].Number()));
                }
            }
            if (sqlite3_step(insert) != SQLITE_DONE) Fail();
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    void Exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
    }
    [[noreturn]] void Fail() {
        std::fprintf(stderr, "plain copy: %s\n", sqlite3_errmsg(db_));
        std::exit(1);
    }
    sqlite3* db_ = nullptr;
};

// The finder's statement in SQLite's own words: isnull is ifnull.
std::string PlainWords(std::string sql) {
    std::string lower = sql;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = 0; (at = lower.find("isnull(", at)) != std::string::npos; at += 6) sql.replace(at, 6, "ifnull");
    return sql;
}

// The finder's statement with the FTS5 floor's condition, for preparing once:
// the goods codes whose barcode or maker's name holds the typed text, found
// through the index by the text's last 6 characters (as the sandbox asks its
// own index). Its parameters: ":match" the index's phrase, ":typed" the typed
// text (FtsTexts). The patterns are made from the text in the statement: a
// parameter standing alone on the right of a like that an index might serve
// has SQLite prepare the statement again at every new binding.
std::string FtsStatement(const std::string& sQry, const std::string& sWhere, const std::string& admin) {
    const std::string mark = "@typed@";
    const std::string codes =
        "G.G_Code in (select T.G_Code from Goods_Text_Index cross join Goods_Text T on T.Id = Goods_Text_Index.rowid "
        "where Goods_Text_Index match :match and T.Admin_Code = '" +
        admin + "' and T.Text like ('%' || :typed || '%'))";
    std::string sql = CodeFindQuery(sQry, codes + " and " + sWhere, "A.Barcode", mark);
    const std::string literal = "'%" + mark + "%'";
    const std::string pattern = "('%' || :typed || '%')";
    for (size_t at = 0; (at = sql.find(literal, at)) != std::string::npos;) sql.replace(at, literal.size(), pattern);
    return PlainWords(sql);
}

PlainCopy::Statement::Texts FtsTexts(const std::string& typed) {
    const std::string tail = typed.size() > 6 ? typed.substr(typed.size() - 6) : typed;
    return {{":match", "\"" + tail + "\""}, {":typed", typed}};
}

// Every row of a recordset as texts.
std::vector<std::vector<std::string>> Table(db::Recordset& rs) {
    std::vector<std::vector<std::string>> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        rows.emplace_back();
        for (int c = 0; c < rs.FieldCount(); ++c) rows.back().push_back(rs[c].TextOrEmpty());
    }
    return rows;
}

}  // namespace

int main() {
    const int kGoods = GoodsCount();
    if (kGoods == 0) return RunEachCount();
    const std::filesystem::path dir = bench::ScratchFolder("sale-bench");
    const std::filesystem::path manage = dir / "ERP_Manage.sqlite";
    std::printf("making the ERP sandbox with %d goods in %s ...\n", kGoods, dir.c_str());
    std::fflush(stdout);
    erp_sandbox::CreateSandbox(manage, {.goods = kGoods});

    sys::PlatformConfig config;
    config.registryFile = dir / "registry.ini";
    // The demo's printer kind shows the total on the pole display, COM4.
    bench::PoleDisplay pole;
    config.comPorts[4] = pole.Path();
    sys::SetConfig(config);
    sys::SetProgramFolder(dir);
    sys::SetCommand(kTestModeWord);
    double clock = 0;
    sys::SetElapsedSecondsSource([&clock] { return clock += 1; });  // the start-up's waits pass at once
    sys::SetEndProgramHook(sys::ThrowProgramEnd);
    db::SetDefaultBackend(erp_sandbox::MakeBackend(manage));
    auto& ui = forms::headless::Install();

    Frm_Sale& sale = forms::Instance<Frm_Sale>();
    sale.Show();
    if (!ui.Boxes().empty() || sale.LblTodaySum.Caption() != "0") {
        std::fprintf(stderr, "the sale screen did not start: %s\n",
                     ui.Boxes().empty() ? "" : ui.Boxes().front().prompt.c_str());
        return 1;
    }

    // Barcodes spread over the goods, the same sequence for both sides.
    std::vector<std::string> barcodes;
    for (int i = 0; i < 257; ++i)
        barcodes.push_back(erp_sandbox::DemoBarcode(1 + static_cast<int>((i * 7919L) % kGoods)));
    std::size_t oursNext = 0, refNext = 0;
    bool wrong = false;

    auto scan = [&] {
        // One line at a time: the grid does not grow from scan to scan.
        sale.sps.SetMaxRows(0);
        const std::string& code = barcodes[oursNext++ % barcodes.size()];
        forms::user::SetText(sale.TxtBarcode, code);
        forms::user::Press(sale.TxtBarcode, forms::vbKeyReturn);
        if (sale.sps.MaxRows() != 1 || sale.sps.GetText(Col(SaleCol::Barcode), 1) != code || sale.TxtAmt.Text() == "0")
            wrong = true;
    };
    scan();
    Frm_Comm_CodeFind& finder = forms::Instance<Frm_Comm_CodeFind>();
    const std::string sQry = finder.sQry, sWhere = finder.sWhere;

    db::Connection bare;
    bare.Open(G_ConnMain);
    auto lookup = [&] {
        const std::string& code = barcodes[refNext++ % barcodes.size()];
        db::Recordset rs = bare.Query(CodeFindQuery(sQry, sWhere, "A.Barcode", code), 0);
        if (rs.Eof() || rs[1].TextOrEmpty() != code) wrong = true;
        bench::Keep(rs);
    };

    PlainCopy plain(erp_sandbox::DatabaseFile(manage, erp_sandbox::kDemoCompanyDatabase), dir / "plain.sqlite");
    std::size_t joinNext = 0;
    auto plainJoin = [&] {
        const std::string& code = barcodes[joinNext++ % barcodes.size()];
        std::string first;
        if (plain.Rows(PlainWords(CodeFindQuery(sQry, sWhere, "A.Barcode", code)), first) < 1 || first != code)
            wrong = true;
    };
    std::size_t exactNext = 0;
    auto exact = [&] {
        const std::string& code = barcodes[exactNext++ % barcodes.size()];
        db::Recordset rs =
            bare.Query(sQry + " where " + sWhere + " and A.Barcode = '" + code + "' order by A.Barcode", 0);
        if (rs.Eof() || rs[1].TextOrEmpty() != code) wrong = true;
        bench::Keep(rs);
    };

    PlainCopy::Statement fts(plain, FtsStatement(sQry, sWhere, G_AdminCode));
    std::size_t ftsNext = 0;
    auto ftsFloor = [&] {
        const std::string& code = barcodes[ftsNext++ % barcodes.size()];
        std::string first;
        if (fts.Rows(FtsTexts(code), first) < 1 || first != code) wrong = true;
    };
    // Both sides of the floor answer the same rows, row by row. (This reads
    // every barcode once on the open connection; the sale screen's connection
    // reads each once too below, so that neither side meets its pages cold in
    // the timing.)
    for (const std::string& code : barcodes) {
        db::Recordset rs = bare.Query(CodeFindQuery(sQry, sWhere, "A.Barcode", code), 0);
        if (Table(rs) != fts.Table(FtsTexts(code))) {
            std::fprintf(stderr, "the FTS5 floor answers other rows than the finder's statement for %s\n",
                         code.c_str());
            return 1;
        }
    }

    for (std::size_t i = 1; i < barcodes.size(); ++i) scan();
    oursNext = 0;

    bench::PairTable table("sale screen on the ERP sandbox, " + bench::Thousands(kGoods) + " goods", 31);
    table.Run("scan to line vs finder's statement", 5, 0, scan, lookup, bench::Target::Information());
    table.Run("finder's statement vs plain join", 5, 0, lookup, plainJoin, bench::Target::Information());
    table.Run("exact barcode vs finder's statement", 5, 0, exact, lookup, bench::Target::Information());
    table.Run("finder's statement vs FTS5 floor", 5, 0, lookup, ftsFloor, bench::Target::Information());
    bare.Close();
    if (fts.Reprepared() != 0) {
        std::fprintf(stderr, "the FTS5 floor's statement was prepared again %d times\n", fts.Reprepared());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (wrong) std::fprintf(stderr, "a scan or a lookup did not find its goods\n");
    return bench::ExitCode(!wrong);
}
