#include "erp-sandbox/goods_search.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <regex>

#include "erp-sandbox/sqlite.h"

namespace erp_sandbox {
namespace {

// Every barcode ('B') and maker's name ('M') of the goods with its company
// and goods code, and their trigrams. The goods tables have no row ids to
// key a full-text index on, so the texts are kept in a table of their own
// that has them; triggers on the goods tables keep it in step (a row leaves
// by its goods tables' key, whatever text it held).
constexpr const char* kTextIndexSql = R"(
create table Goods_Text (
  Id integer primary key,
  Kind char(1) not null,
  Admin_Code varchar(20) collate TSQL not null,
  G_Code varchar(13) collate TSQL not null,
  Text nvarchar(50) collate TSQL not null
);
create index Goods_Text_Key on Goods_Text (Admin_Code, G_Code);
insert into Goods_Text (Kind, Admin_Code, G_Code, Text)
  select 'B', Admin_Code, G_Code, Barcode from Comm_Goods_interCode;
insert into Goods_Text (Kind, Admin_Code, G_Code, Text)
  select 'M', Admin_Code, G_Code, G_JeaJoChe from Comm_Goods where G_JeaJoChe is not null;
create virtual table Goods_Text_Index using fts5(Text, content='Goods_Text', content_rowid='Id', tokenize='trigram');
insert into Goods_Text_Index (Goods_Text_Index) values ('rebuild');
create trigger Goods_Text_Added after insert on Goods_Text begin
  insert into Goods_Text_Index (rowid, Text) values (new.Id, new.Text);
end;
create trigger Goods_Text_Removed after delete on Goods_Text begin
  insert into Goods_Text_Index (Goods_Text_Index, rowid, Text) values ('delete', old.Id, old.Text);
end;
create trigger Comm_Goods_interCode_Text_Added after insert on Comm_Goods_interCode begin
  insert into Goods_Text (Kind, Admin_Code, G_Code, Text) values ('B', new.Admin_Code, new.G_Code, new.Barcode);
end;
create trigger Comm_Goods_interCode_Text_Removed after delete on Comm_Goods_interCode begin
  delete from Goods_Text where Kind = 'B' and Admin_Code = old.Admin_Code and G_Code = old.G_Code and Text = old.Barcode;
end;
create trigger Comm_Goods_interCode_Text_Changed after update of Admin_Code, G_Code, Barcode on Comm_Goods_interCode begin
  delete from Goods_Text where Kind = 'B' and Admin_Code = old.Admin_Code and G_Code = old.G_Code and Text = old.Barcode;
  insert into Goods_Text (Kind, Admin_Code, G_Code, Text) values ('B', new.Admin_Code, new.G_Code, new.Barcode);
end;
create trigger Comm_Goods_Text_Added after insert on Comm_Goods when new.G_JeaJoChe is not null begin
  insert into Goods_Text (Kind, Admin_Code, G_Code, Text) values ('M', new.Admin_Code, new.G_Code, new.G_JeaJoChe);
end;
create trigger Comm_Goods_Text_Removed after delete on Comm_Goods begin
  delete from Goods_Text where Kind = 'M' and Admin_Code = old.Admin_Code and G_Code = old.G_Code;
end;
create trigger Comm_Goods_Text_Changed after update of Admin_Code, G_Code, G_JeaJoChe on Comm_Goods begin
  delete from Goods_Text where Kind = 'M' and Admin_Code = old.Admin_Code and G_Code = old.G_Code;
  insert into Goods_Text (Kind, Admin_Code, G_Code, Text)
    select 'M', new.Admin_Code, new.G_Code, new.G_JeaJoChe where new.G_JeaJoChe is not null;
end;
)";

// The trigger made last: with it, the whole index is there (it is made in
// one transaction).
constexpr const char* kTextIndexLast = "Comm_Goods_Text_Changed";

long long Count(SqliteDb& db, const std::string& sql) {
    const db::ResultSet rs = db.Query(sql);
    return rs.rows.empty() ? 0 : static_cast<long long>(rs.rows[0][0].Number());
}

bool HasGoodsTables(SqliteDb& db) {
    return Count(db, "select count(*) from sqlite_master where type = 'table' and name in ('Comm_Goods', "
                     "'Comm_Goods_interCode')") == 2;
}

bool HasTextIndex(SqliteDb& db) {
    return Count(db, std::string("select count(*) from sqlite_master where type = 'trigger' and name = '") +
                         kTextIndexLast + "'") == 1;
}

// The index can be read by this SQLite (one without FTS5 fails here, and the
// search keeps the scans).
bool TextIndexReadable(SqliteDb& db) {
    try {
        db.Query("select rowid from Goods_Text_Index where Goods_Text_Index match '\"abc\"' limit 0");
        return true;
    } catch (...) {
        return false;
    }
}

// The typed text of a '%t%' pattern when the index finds every match of it:
// 3 or more ASCII letters, digits or "-" (no like wildcard, no apostrophe,
// nothing the index or like() would fold differently); else empty.
std::string IndexedText(const std::string& pattern) {
    if (pattern.size() < 2 + 2 + 3 || pattern.compare(0, 2, "'%") != 0 ||
        pattern.compare(pattern.size() - 2, 2, "%'") != 0)
        return {};
    const std::string t = pattern.substr(2, pattern.size() - 4);
    for (const char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) && c != '-') return {};
    return t;
}

constexpr size_t kLongest = 4000;

// A text literal ('' inside for an apostrophe).
#define MQ_TEXT "'(?:[^']|'')*'"

// ... from Comm_Goods g left [outer] join Comm_Goods_interCode a on a.Admin_Code = g.Admin_Code and
// a.G_Code = g.G_Code where g.Admin_Code = 'c' and [col = 'x' and | col <> 'x' and]...
// (q.col like 'p' or [g.]G_JeaJoChe like 'p') order by q.col
const std::regex& Shape() {
    static const std::regex shape(
        R"((from\s+Comm_Goods\s+(\w+)\s+left\s+(?:outer\s+)?join\s+Comm_Goods_interCode\s+(\w+)\s+on\s+)"
        R"((\w+)\.Admin_Code\s*=\s*(\w+)\.Admin_Code\s+and\s+(\w+)\.G_Code\s*=\s*(\w+)\.G_Code\s+where\s+))"
        R"(((\w+)\.Admin_Code\s*=\s*()" MQ_TEXT R"()\s+and\s+)"
        R"((?:[\w.]+\s*(?:=|<>)\s*)" MQ_TEXT R"(\s+and\s+)*)"
        R"(\(\s*(\w+)\.(\w+)\s+like\s+()" MQ_TEXT R"()\s+or\s+(?:(\w+)\.)?G_JeaJoChe\s+like\s+()" MQ_TEXT R"()\s*\)\s*)"
        R"(order\s+by\s+[\w.]+\s*)$)",
        std::regex::icase | std::regex::optimize);
    return shape;
}

// Where `word` is in `text` from `start` on, letter case aside (npos when
// it is not).
size_t Find(const std::string& text, std::string_view word, size_t start) {
    if (start > text.size()) return std::string::npos;
    const auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), word.begin(),
                                word.end(), [](char x, char y) {
                                    return std::tolower(static_cast<unsigned char>(x)) ==
                                           std::tolower(static_cast<unsigned char>(y));
                                });
    return at == text.end() ? std::string::npos : static_cast<size_t>(at - text.begin());
}

bool Holds(const std::string& text, std::string_view word) { return Find(text, word, 0) != std::string::npos; }

bool Same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The piece of the typed text the index is asked for: its last 6
// characters. A text holding the typed text holds them too, so the index
// still answers every row the like keeps; and the trigrams every barcode
// shares (country and maker prefix: "880", "000") are not read, whose lists
// hold every goods and cost more than the rest of the statement.
std::string Tail(const std::string& typed) {
    constexpr size_t kTail = 6;
    return typed.size() > kTail ? typed.substr(typed.size() - kTail) : typed;
}

}  // namespace

void CreateGoodsTextIndex(SqliteDb& db) {
    if (HasGoodsTables(db) && !HasTextIndex(db)) db.Script(kTextIndexSql);
}

bool EnsureGoodsTextIndex(SqliteDb& db) noexcept {
    try {
        if (!HasGoodsTables(db)) return false;
        if (HasTextIndex(db)) return TextIndexReadable(db);
        // Another process may be making it too: the write lock first, then
        // look again.
        db.Script("begin immediate");
        try {
            CreateGoodsTextIndex(db);
            db.Script("commit");
        } catch (...) {
            db.Script("rollback");
            return false;
        }
        return HasTextIndex(db) && TextIndexReadable(db);
    } catch (...) {
        return false;
    }
}

bool GoodsTextIndexNarrows(SqliteDb& db, const std::string& text) noexcept {
    try {
        // Goods_Text's ids count up from 1: the last is about how many texts
        // it holds.
        const long long texts = Count(db, "select ifnull(max(Id), 0) from Goods_Text");
        const long long limit = texts / 4 + 1;
        const db::ResultSet found = db.Query(
            "select count(*) from (select 1 from Goods_Text_Index where Goods_Text_Index match ? limit ?)",
            {db::Value("\"" + text + "\""), db::Value(limit)});
        return found.rows.empty() || found.rows[0][0].Number() < static_cast<double>(limit);
    } catch (...) {
        return true;
    }
}

std::string WithGoodsCandidates(std::string_view statement, bool textIndex,
                                const std::function<bool(const std::string& text)>& narrows) {
    const std::string text(statement);
    // Only a statement naming both tables and the maker's name is looked at
    // closer (and never a long one: the pattern match recurses per character).
    if (text.size() > kLongest || !Holds(text, "comm_goods_intercode") || !Holds(text, "g_jeajoche")) return text;
    // The shape is tried from each "from" on (anchored: a search from every
    // character would cost more than the statement it spares).
    std::smatch m;
    size_t from = std::string::npos;
    for (size_t at = Find(text, "from", 0); at != std::string::npos; at = Find(text, "from", at + 4)) {
        const bool word = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        if (word && std::regex_match(text.cbegin() + static_cast<std::ptrdiff_t>(at), text.cend(), m, Shape())) {
            from = at;
            break;
        }
    }
    if (from == std::string::npos) return text;
    const std::string g = m[2], a = m[3];
    // The join as the finder writes it: a's company and code equal g's.
    if (!Same(m[4], a) || !Same(m[5], g) || !Same(m[6], a) || !Same(m[7], g) || !Same(m[9], g)) return text;
    const std::string company = m[10], owner = m[11], column = m[12], pattern = m[13], maker = m[15];
    if (m[14].matched && !Same(m[14], g)) return text;
    // Both likes search the same text.
    if (pattern != maker) return text;
    std::string codes;
    const std::string typed = textIndex && Same(owner, a) && Same(column, "Barcode") ? IndexedText(pattern) : "";
    if (!typed.empty() && narrows && !narrows(Tail(typed))) return text;
    if (!typed.empty()) {
        codes = "select T.G_Code from Goods_Text_Index cross join Goods_Text T on T.Id = Goods_Text_Index.rowid "
                "where Goods_Text_Index match '\"" + Tail(typed) + "\"' and T.Admin_Code = " + company +
                " and T.Text like " + pattern;
    } else if (Same(owner, a)) {
        codes = "select G_Code from Comm_Goods_interCode where Admin_Code = " + company + " and " + column + " like " +
                pattern + " union all select G_Code from Comm_Goods where Admin_Code = " + company +
                " and G_JeaJoChe like " + maker;
    } else if (Same(owner, g)) {
        codes = "select G_Code from Comm_Goods where Admin_Code = " + company + " and (" + column + " like " +
                pattern + " or G_JeaJoChe like " + maker + ")";
    } else {
        return text;
    }
    return text.substr(0, from) + std::string(m[1]) + g + ".G_Code in (" + codes + ") and " + std::string(m[8]);
}

}  // namespace erp_sandbox
