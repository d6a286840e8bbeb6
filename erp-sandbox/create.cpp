#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

#include "erp-sandbox/goods_search.h"
#include "erp-sandbox/sandbox.h"
#include "erp-sandbox/sqlite.h"
#include "platform/db/error.h"

namespace erp_sandbox {

// Embedded at build time from schema.sql and demo.sql (embedded_sql.cpp).
extern const char* const kSchemaSqlText;
extern const char* const kDemoSqlText;

namespace {

constexpr const char* kCompany = "pelmardoxi";
constexpr const char* kSpCode = "98";  // goods-code prefix of the demo company
constexpr long long kGoodsCodeBase = 123400000;  // goods n has the number kGoodsCodeBase + n after the prefix

// Goods names: a kind and a variant, so a name search finds a handful.
const char* const kKinds[] = {"생수", "라면",     "우유", "커피", "과자", "초콜릿", "주스",   "두부", "계란", "식빵",
                              "치즈", "요구르트", "김치", "햄",   "참치", "사과",   "바나나", "휴지", "세제", "샴푸"};
const char* const kMakers[] = {"한빛식품", "푸른농장", "새벽유업", "동해수산", "온누리생활"};
const char* const kStands[] = {"500ml", "1L", "120g", "5입", "1kg", "10매"};

void CreateGoods(SqliteDb& db, int count) {
    for (int i = 1; i <= count; ++i) {
        char seq[16];
        std::snprintf(seq, sizeof seq, "%05d", i);
        const std::string code = DemoGoodsCode(i);
        // Goods 50n are representative goods (DaiPyo_YN); 50n + 1 and 50n + 2
        // are synchronised with them.
        const db::Value representative =
            i > 50 && (i % 50 == 1 || i % 50 == 2) ? db::Value(DemoGoodsCode(i - i % 50)) : db::Value();
        const std::string barcode = DemoBarcode(i);
        const int kind = (i - 1) % 20, maker = (i - 1) % 5, stand = (i - 1) % 6;
        const std::string name = std::string(kKinds[kind]) + " " + std::to_string(i);
        const long long price = 500 + static_cast<long long>((i * 37) % 300) * 100;  // 500 .. 30,400 won
        const long long point = price / 100;
        db.Run(
            "insert into Comm_Goods (Admin_Code, G_Code, G_OnCode, G_Name, "
            "G_Stand, G_JeaJoChe, G_dn1, G_dn2, "
            "G_dn3, G_dn4, G_dn5, DaiPyo_YN, Point, stts, in_date, G_Brand, DaiPyo_G_Code) values (?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "'0', '2026-01-02 09:00:00', ?, ?)",
            {kCompany, code, "A" + std::string(seq), name, kStands[stand], kMakers[maker], price * 80 / 100,
             price * 90 / 100, price, price * 95 / 100, price * 85 / 100, i % 50 == 0 ? "Y" : "N", point,
             "0000" + std::to_string(maker + 1), representative});
        db.Run(
            "insert into Comm_Goods_interCode (Admin_Code, G_Code, Barcode) "
            "values (?, ?, ?)",
            {kCompany, code, barcode});
        // The goods' stock in warehouse 101, received at the purchase price
        // (G_dn1); the receipt puts it into JeGoM too.
        db.Run(
            "insert into JeGo_IpGo (Admin_Code, IpGo_No, Seq, IpGo_Date, ChangGo_Code, G_Code, Qty, DanGa) "
            "values (?, 'IP202601020001', ?, '2026-01-02', '101', ?, ?, ?)",
            {kCompany, static_cast<long long>(i), code, static_cast<long long>(10 + i % 90), price * 80 / 100});
    }
}

const std::regex& BlockMarker() {
    static const std::regex marker(R"(^--\s*database:\s*(\w+)\s*(?:,\s*version\s+(\d+)\s*)?$)", std::regex::icase);
    return marker;
}

// The schema version a database was made with or brought to (0: made before
// the sandbox kept one, which is version 1).
int VersionOf(SqliteDb& db) {
    const db::ResultSet rs = db.Query("pragma user_version");
    return rs.rows.empty() ? 0 : static_cast<int>(rs.rows[0][0].Number());
}

void Stamp(SqliteDb& db, int version) { db.Script("pragma user_version = " + std::to_string(version)); }

bool HasTable(SqliteDb& db, const char* name) {
    const db::ResultSet rs = db.Query("select count(*) from sqlite_master where type = 'table' and name = ?", {name});
    return !rs.rows.empty() && rs.rows[0][0].Number() > 0;
}

// Which database of the sandbox a file holds ("" for none of them).
std::string KindOf(SqliteDb& db) {
    if (HasTable(db, "Sale_MeaChulM")) return "company";
    if (HasTable(db, "Cominfo_M")) return "manage";
    return "";
}

void Build(const std::filesystem::path& file, const std::string& kind, int goods) {
    const std::filesystem::path partial = file.string() + ".partial";
    std::filesystem::remove(partial);
    {
        SqliteDb db(partial, true);
        db.Script("begin");
        db.Script(ScriptFor(SchemaSql(), kind));
        db.Script(ScriptFor(DemoSql(), kind));
        if (kind == "company") {
            CreateGoods(db, goods);
            CreateGoodsTextIndex(db);
        }
        Stamp(db, SchemaVersion());
        db.Script("commit");
    }
    // A half-made database never takes the place of a real one.
    std::filesystem::rename(partial, file);
}

}  // namespace

const std::string& SchemaSql() {
    static const std::string text = kSchemaSqlText;
    return text;
}

const std::string& DemoSql() {
    static const std::string text = kDemoSqlText;
    return text;
}

int SchemaVersion() {
    static const int latest = [] {
        int version = 1;
        std::istringstream in(SchemaSql());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_match(line, m, BlockMarker()) && m[2].matched) version = std::max(version, std::stoi(m[2]));
        return version;
    }();
    return latest;
}

bool UpgradeSchema(SqliteDb& db) noexcept {
    try {
        if (VersionOf(db) >= SchemaVersion()) return true;
        const std::string kind = KindOf(db);
        if (kind.empty()) return false;
        // Another process may be upgrading it too: the write lock first, then
        // look again.
        db.Script("begin immediate");
        try {
            const int version = VersionOf(db);
            if (version < SchemaVersion()) {
                db.Script(ScriptFor(SchemaSql(), kind, std::max(version, 1)));
                Stamp(db, SchemaVersion());
            }
            db.Script("commit");
        } catch (...) {
            db.Script("rollback");
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

std::string ScriptFor(const std::string& script, const std::string& kind, int after) {
    const std::regex& marker = BlockMarker();
    static const std::regex textType(R"(\b((?:n?var)?char\s*\(\s*(?:\d+|max)\s*\)|n?text)(?=\s|,|$))",
                                     std::regex::icase);
    std::istringstream in(script);
    std::string line, out, current;
    bool inTable = false;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, marker)) {
            const int version = m[2].matched ? std::stoi(m[2]) : 1;
            current = version > after ? m[1].str() : "";
            continue;
        }
        if (current != kind || line.rfind("--", 0) == 0) continue;
        // Only column definitions of create table get the collation.
        if (std::regex_search(line, std::regex(R"(^\s*create\s+table\b)", std::regex::icase))) inTable = true;
        if (inTable) line = std::regex_replace(line, textType, "$1 collate TSQL");
        if (inTable && line.find(';') != std::string::npos) inTable = false;  // ");" or ") without rowid;"
        out += line + "\n";
    }
    return out;
}

std::string DemoGoodsCode(int n) {
    // Bought-in goods keep their maker's code, as a catalogue registers them:
    // the shop's own range stays free for the goods the till registers.
    if (n > kInHouseDemoGoods) return DemoBarcode(n);
    char body[16];
    std::snprintf(body, sizeof body, "%s%010lld", kSpCode, kGoodsCodeBase + n);
    return body + std::string(1, Ean13CheckDigit(body));
}

std::string DemoBarcode(int n) {
    char body[16];
    std::snprintf(body, sizeof body, "880%04d%05d", 1000 + n / 100000, n % 100000);
    return body + std::string(1, Ean13CheckDigit(body));
}

char Ean13CheckDigit(const std::string& body12) {
    int sum = 0;
    for (size_t i = 0; i < 12 && i < body12.size(); ++i) sum += (body12[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool CreateSandbox(const std::filesystem::path& manageFile, const DemoOptions& options) {
    const auto companyFile = DatabaseFile(manageFile, kDemoCompanyDatabase);
    if (!options.replace && std::filesystem::exists(manageFile) && std::filesystem::exists(companyFile)) return false;
    std::filesystem::create_directories(manageFile.parent_path().empty() ? "." : manageFile.parent_path());
    if (options.replace || !std::filesystem::exists(manageFile)) {
        std::filesystem::remove(manageFile);
        Build(manageFile, "manage", 0);
    }
    std::filesystem::remove(companyFile);
    Build(companyFile, "company", options.goods);
    return true;
}

}  // namespace erp_sandbox
