#include "erp-sandbox/tsql_functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "erp-sandbox/errors.h"
#include "erp-sandbox/tsql_dates.h"
#include "platform/sys/clock.h"

namespace erp_sandbox {
namespace {

// ASCII letters fold to lower case whatever the process locale; other bytes
// (Korean text included) compare as they are.
inline char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string_view RTrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Byte offsets of the UTF-8 characters of a text.
std::vector<size_t> CharStarts(std::string_view s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// Reads one UTF-8 character at i (advancing i) as its code point.
char32_t Next(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t cp = b & (0x3F >> more);
    while (more-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

char32_t FoldCp(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

bool LikeAt(const std::u32string& t, size_t ti, const std::u32string& p, size_t pi) {
    while (pi < p.size()) {
        const char32_t pc = p[pi];
        if (pc == U'%') {
            while (pi < p.size() && p[pi] == U'%') ++pi;
            if (pi == p.size()) return true;
            for (size_t k = ti; k <= t.size(); ++k)
                if (LikeAt(t, k, p, pi)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        if (pc == U'_') {
            ++ti, ++pi;
            continue;
        }
        if (pc == U'[') {
            const size_t close = p.find(U']', pi + 2);
            if (close != std::u32string::npos) {
                size_t k = pi + 1;
                bool negate = false;
                if (p[k] == U'^' && k + 1 < close) negate = true, ++k;
                bool hit = false;
                const char32_t c = FoldCp(t[ti]);
                for (; k < close; ++k) {
                    if (k + 2 < close && p[k + 1] == U'-') {
                        if (c >= FoldCp(p[k]) && c <= FoldCp(p[k + 2])) hit = true;
                        k += 2;
                    } else if (c == FoldCp(p[k])) {
                        hit = true;
                    }
                }
                if (hit == negate) return false;
                ++ti, pi = close + 1;
                continue;
            }
        }
        if (FoldCp(pc) != FoldCp(t[ti])) return false;
        ++ti, ++pi;
    }
    return ti == t.size();
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out.push_back(Next(s, i));
    return out;
}

std::string Text(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? std::string(t, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

int Collate(void*, int na, const void* a, int nb, const void* b) {
    return TsqlCompare({static_cast<const char*>(a), static_cast<size_t>(na)},
                       {static_cast<const char*>(b), static_cast<size_t>(nb)});
}

void IsNull(sqlite3_context* ctx, int, sqlite3_value** v) {
    sqlite3_result_value(ctx, sqlite3_value_type(v[0]) == SQLITE_NULL ? v[1] : v[0]);
}

void Len(sqlite3_context* ctx, int, sqlite3_value** v) {
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, TsqlLen(Text(v[0])));
}

// Left(text, n) and Right(text, n), counted in characters.
void Side(sqlite3_context* ctx, sqlite3_value** v, bool left) {
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::string s = Text(v[0]);
    const long long n = sqlite3_value_int64(v[1]);
    if (n < 0) {
        const std::string m = FailureDetail(Failure::InvalidLength, {left ? "LEFT" : "RIGHT"});
        return sqlite3_result_error(ctx, m.c_str(), -1);
    }
    const auto starts = CharStarts(s);
    if (static_cast<size_t>(n) >= starts.size()) return ResultText(ctx, s);
    if (left) return ResultText(ctx, s.substr(0, starts[static_cast<size_t>(n)]));
    ResultText(ctx, s.substr(starts[starts.size() - static_cast<size_t>(n)]));
}
void Left(sqlite3_context* ctx, int, sqlite3_value** v) {
    Side(ctx, v, true);
}
void Right(sqlite3_context* ctx, int, sqlite3_value** v) {
    Side(ctx, v, false);
}

std::string Now() {
    const vb::Date d = sys::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second, d.millisecond);
    return buf;
}
void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, Now());
}

bool ReadNumber(const std::string& text, double& out) {
    const std::string t(RTrim(text));
    size_t b = 0;
    while (b < t.size() && t[b] == ' ') ++b;
    if (b == t.size()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str() + b, &end);
    return end && *end == '\0';
}

void IsNumeric(sqlite3_context* ctx, int, sqlite3_value** v) {
    const int type = sqlite3_value_type(v[0]);
    double d = 0;
    sqlite3_result_int(
        ctx, type == SQLITE_INTEGER || type == SQLITE_FLOAT || (type == SQLITE_TEXT && ReadNumber(Text(v[0]), d)));
}

// T-SQL "+": two texts join; otherwise the operands add as numbers (a text
// that is not a number is a conversion error). NULL gives NULL.
void Add(sqlite3_context* ctx, int, sqlite3_value** v) {
    const int a = sqlite3_value_type(v[0]), b = sqlite3_value_type(v[1]);
    if (a == SQLITE_NULL || b == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (a == SQLITE_TEXT && b == SQLITE_TEXT) return ResultText(ctx, Text(v[0]) + Text(v[1]));
    double x = 0, y = 0;
    for (int i = 0; i < 2; ++i) {
        double& out = i == 0 ? x : y;
        if (sqlite3_value_type(v[i]) == SQLITE_TEXT) {
            if (!ReadNumber(Text(v[i]), out)) {
                const std::string m = FailureDetail(Failure::ConversionFailed, {Text(v[i]), "a number"});
                return sqlite3_result_error(ctx, m.c_str(), -1);
            }
        } else {
            out = sqlite3_value_double(v[i]);
        }
    }
    if (a != SQLITE_FLOAT && b != SQLITE_FLOAT && x == std::floor(x) && y == std::floor(y))
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(x) + static_cast<sqlite3_int64>(y));
    sqlite3_result_double(ctx, x + y);
}

void Like(sqlite3_context* ctx, int argc, sqlite3_value** v) {
    // SQLite passes like(pattern, text[, escape]).
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    std::string pattern = Text(v[0]);
    if (argc == 3) {
        // ESCAPE c: "c%" stands for a literal "%": write it as a bracket class.
        const std::string esc = Text(v[2]);
        if (esc.size() == 1) {
            std::string p;
            for (size_t i = 0; i < pattern.size(); ++i) {
                if (pattern[i] == esc[0] && i + 1 < pattern.size()) {
                    p += "[";
                    p += pattern[++i];
                    p += "]";
                } else {
                    p += pattern[i];
                }
            }
            pattern = p;
        }
    }
    sqlite3_result_int(ctx, TsqlLike(Text(v[1]), pattern));
}

void CharIndex(sqlite3_context* ctx, int, sqlite3_value** v) {
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    std::string needle = Text(v[0]), hay = Text(v[1]);
    std::transform(needle.begin(), needle.end(), needle.begin(), Fold);
    std::transform(hay.begin(), hay.end(), hay.begin(), Fold);
    const size_t at = hay.find(needle);
    if (needle.empty() || at == std::string::npos) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(CharStarts(hay.substr(0, at)).size()) + 1);
}

void ConversionError(sqlite3_context* ctx, const std::string& value, const std::string& type) {
    const std::string m = FailureDetail(Failure::ConversionFailed, {value, type});
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// A text read as a date ("date": the day only), as the server reads it.
void ConvertDate(sqlite3_context* ctx, sqlite3_value* v, bool dayOnly) {
    TsqlDate d;
    const std::string text = Text(v);
    const DateRead read = sqlite3_value_type(v) == SQLITE_TEXT ? ReadTsqlDate(text, d) : DateRead::NotADate;
    if (read == DateRead::Ok) return ResultText(ctx, TsqlDateText(d, !dayOnly));
    const std::string m =
        FailureDetail(read == DateRead::OutOfRange ? Failure::DateOutOfRange : Failure::NotADate, {"convert", text});
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// convert(type, value[, style]) for the types and date styles statements use.
void Convert(sqlite3_context* ctx, int argc, sqlite3_value** v) {
    std::string type = Text(v[0]);
    std::transform(type.begin(), type.end(), type.begin(), Fold);
    type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
    if (sqlite3_value_type(v[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string base = type.substr(0, type.find('('));
    size_t length = std::string::npos;
    if (const size_t open = type.find('('); open != std::string::npos) {
        const std::string n = type.substr(open + 1, type.find_first_of(",)", open) - open - 1);
        if (n != "max") length = static_cast<size_t>(std::atoi(n.c_str()));
    } else if (base == "varchar" || base == "char" || base == "nvarchar" || base == "nchar") {
        length = 30;
    }
    const int valueType = sqlite3_value_type(v[1]);
    if (base == "varchar" || base == "char" || base == "nvarchar" || base == "nchar") {
        std::string s = Text(v[1]);
        if (argc == 3 && valueType == SQLITE_TEXT && s.size() >= 10 && s[4] == '-' && s[7] == '-') {
            const int style = sqlite3_value_int(v[2]);
            const std::string date = s.substr(0, 10), time = s.size() >= 19 ? s.substr(11, 8) : "00:00:00";
            const std::string ms = s.size() >= 23 ? s.substr(19, 4) : ".000";
            switch (style) {
            case 120:
            case 20: s = date + " " + time; break;
            case 121:
            case 21: s = date + " " + time + ms; break;
            case 23: s = date; break;
            case 112: s = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2); break;
            case 102: s = date.substr(0, 4) + "." + date.substr(5, 2) + "." + date.substr(8, 2); break;
            case 111: s = date.substr(0, 4) + "/" + date.substr(5, 2) + "/" + date.substr(8, 2); break;
            case 108:
            case 8: s = time; break;
            default: {
                const std::string m = FailureDetail(Failure::ConvertStyle, {std::to_string(style)});
                return sqlite3_result_error(ctx, m.c_str(), -1);
            }
            }
        }
        const auto starts = CharStarts(s);
        if (length != std::string::npos && length < starts.size()) s = s.substr(0, starts[length]);
        return ResultText(ctx, s);
    }
    double d = 0;
    const bool numeric = valueType == SQLITE_INTEGER || valueType == SQLITE_FLOAT ||
                         (valueType == SQLITE_TEXT && ReadNumber(Text(v[1]), d));
    if (valueType != SQLITE_TEXT) d = sqlite3_value_double(v[1]);
    if (base == "int" || base == "bigint" || base == "smallint" || base == "tinyint" ||
        ((base == "numeric" || base == "decimal") && type.find(',') == std::string::npos)) {
        if (!numeric) return ConversionError(ctx, Text(v[1]), base);
        return sqlite3_result_int64(
            ctx, static_cast<sqlite3_int64>(base.find("int") != std::string::npos ? std::trunc(d) : std::nearbyint(d)));
    }
    if (base == "money" || base == "float" || base == "real" || base == "numeric" || base == "decimal") {
        if (!numeric) return ConversionError(ctx, Text(v[1]), base);
        return sqlite3_result_double(ctx, d);
    }
    if (base == "datetime" || base == "date" || base == "smalldatetime") return ConvertDate(ctx, v[1], base == "date");
    const std::string m = FailureDetail(Failure::ConvertType, {type});
    sqlite3_result_error(ctx, m.c_str(), -1);
}

void Define(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
            bool deterministic = true) {
    sqlite3_create_function(db, name, args, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), nullptr, fn,
                            nullptr, nullptr);
}

}  // namespace

int TsqlCompare(std::string_view a, std::string_view b) {
    a = RTrim(a), b = RTrim(b);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;  // the usual case: no folding needed
        const auto x = static_cast<unsigned char>(Fold(a[i])), y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool TsqlLike(std::string_view text, std::string_view pattern) {
    // Without "_" and "[" the pattern matches byte for byte (letter case
    // folded for ASCII, as the character-wise match does): pieces between
    // "%" in order. That is the code finder's every search; it spares the
    // decoding of each row's text.
    if (pattern.find_first_of("_[") == std::string_view::npos) {
        auto fold = [](char a, char b) { return Fold(a) == Fold(b); };
        size_t at = 0, from = 0;
        bool anchored = true;  // the first piece must start the text
        for (;;) {
            const size_t pct = pattern.find('%', from);
            const std::string_view piece =
                pattern.substr(from, pct == std::string_view::npos ? std::string_view::npos : pct - from);
            if (pct == std::string_view::npos) {
                // The last piece ends the text.
                if (text.size() < at + piece.size()) return false;
                if (anchored && text.size() != piece.size()) return false;
                const std::string_view tail = text.substr(text.size() - piece.size());
                return std::equal(tail.begin(), tail.end(), piece.begin(), piece.end(), fold);
            }
            if (!piece.empty()) {
                if (anchored) {
                    if (text.size() < piece.size() || !std::equal(piece.begin(), piece.end(), text.begin(), fold))
                        return false;
                    at = piece.size();
                } else {
                    const auto it =
                        std::search(text.begin() + static_cast<long>(at), text.end(), piece.begin(), piece.end(), fold);
                    if (it == text.end()) return false;
                    at = static_cast<size_t>(it - text.begin()) + piece.size();
                }
            }
            anchored = false;
            from = pct + 1;
        }
    }
    return LikeAt(Decode(text), 0, Decode(pattern), 0);
}

long long TsqlLen(std::string_view text) {
    return static_cast<long long>(CharStarts(RTrim(text)).size());
}

void RegisterTsqlFunctions(sqlite3* db) {
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, Collate);
    Define(db, "tsql_isnull", 2, IsNull);
    Define(db, "tsql_len", 1, Len);
    Define(db, "tsql_left", 2, Left);
    Define(db, "tsql_right", 2, Right);
    Define(db, "tsql_getdate", 0, GetDate, false);
    Define(db, "tsql_convert", 2, Convert);
    Define(db, "tsql_convert", 3, Convert);
    Define(db, "tsql_add", 2, Add);
    Define(db, "tsql_charindex", 2, CharIndex);
    Define(db, "tsql_isnumeric", 1, IsNumeric);
    Define(db, "like", 2, Like);
    Define(db, "like", 3, Like);
}

}  // namespace erp_sandbox
