/*
 * Implements T-SQL's scalar functions as SQLite callbacks and registers them on a connection. A
 * callback reads its arguments through Text or SQLite's own accessors and answers through the
 * context, either with a value or with an error worded by FailureDetail. Texts are UTF-8, so
 * lengths, cuts and positions go through CharStarts, which turns characters into byte offsets.
 * Dates travel as "yyyy-mm-dd hh:mm:ss.fff" texts, the layout that Now writes and Convert slices
 * by position.
 */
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
inline char FoldLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Removes blanks only, not tabs or line ends. The result points into the caller's text, which must
// outlive it.
std::string_view RTrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Byte offsets of the UTF-8 characters of a text.
std::vector<size_t> CharStarts(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a character and are skipped: "a가b" takes five bytes and
    // gives the starts 0, 1 and 4.
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// A NULL becomes an empty text, so callers that must tell the two apart test the type first. The
// text is fetched before its byte count, because fetching may convert the value and change its
// size.
std::string Text(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? std::string(t, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite take its own copy; `s` is often a temporary that is gone once
    // the callback returns.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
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
    // Asking for as many characters as there are, or more, gives the whole text; it also keeps the
    // index for the left cut inside `starts`.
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
    // The time comes from the program's clock, not SQLite's, in the same layout as TsqlDateText
    // with a time.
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
    // Without this test a blank text would read as 0, as strtod would stop at once on the
    // terminator that the last line accepts.
    if (b == t.size()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str() + b, &end);
    // The number must fill the text up to its trailing blanks: " 12 " is 12, while "12a" fails
    // although `out` has been set.
    return end && *end == '\0';
}

void IsNumeric(sqlite3_context* ctx, int, sqlite3_value** v) {
    // NULL and blobs answer 0, not NULL.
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
    // Two texts join even when both look like numbers: '1' + '2' is '12', but 1 + '2' goes on to
    // the addition and gives 3.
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
    // The sum stays an integer when neither operand is a float and both are whole: '2' + 3 is 5,
    // '2.5' + 3 is 5.5, and 2.0 + 3 stays a float.
    if (a != SQLITE_FLOAT && b != SQLITE_FLOAT && x == std::floor(x) && y == std::floor(y))
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(x) + static_cast<sqlite3_int64>(y));
    sqlite3_result_double(ctx, x + y);
}

void CharIndex(sqlite3_context* ctx, int, sqlite3_value** v) {
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    std::string needle = Text(v[0]), hay = Text(v[1]);
    std::transform(needle.begin(), needle.end(), needle.begin(), FoldLetter);
    std::transform(hay.begin(), hay.end(), hay.begin(), FoldLetter);
    const size_t at = hay.find(needle);
    // find() reports an empty needle at offset 0, so it is turned into "not found" here.
    if (needle.empty() || at == std::string::npos) return sqlite3_result_int(ctx, 0);
    // Folding keeps the byte length, so the offset holds for the original too. The answer is the
    // characters before the match plus one: 'B' in '가b' is found at byte 3, which is position 2.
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
    // Text '2026-12-12' gives "2026-12-12" for date and "2026-12-12 00:00:00.000" for the other
    // date types.
    if (read == DateRead::Ok) return ResultText(ctx, TsqlDateText(d, !dayOnly));
    const std::string m =
        FailureDetail(read == DateRead::OutOfRange ? Failure::DateOutOfRange : Failure::NotADate, {"convert", text});
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// convert(type, value[, style]) for the types and date styles statements use.
void Convert(sqlite3_context* ctx, int argc, sqlite3_value** v) {
    std::string type = Text(v[0]);
    std::transform(type.begin(), type.end(), type.begin(), FoldLetter);
    // Lower case without blanks lets "Numeric (18, 2)" compare as "numeric(18,2)" in every test
    // below.
    type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
    if (sqlite3_value_type(v[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string base = type.substr(0, type.find('('));
    size_t length = std::string::npos;
    // `length` is the first number in the parentheses, and only the text types use it. "max"
    // leaves it at npos, which means no cut; a text type without parentheses gets 30.
    if (const size_t open = type.find('('); open != std::string::npos) {
        const std::string n = type.substr(open + 1, type.find_first_of(",)", open) - open - 1);
        if (n != "max") length = static_cast<size_t>(std::atoi(n.c_str()));
    } else if (base == "varchar" || base == "char" || base == "nvarchar" || base == "nchar") {
        length = 30;
    }
    const int valueType = sqlite3_value_type(v[1]);
    if (base == "varchar" || base == "char" || base == "nvarchar" || base == "nchar") {
        std::string s = Text(v[1]);
        // A style applies only to a text laid out like yyyy-mm-dd; numbers and other texts ignore
        // it. The size test comes first so that s[4] and s[7] exist.
        if (argc == 3 && valueType == SQLITE_TEXT && s.size() >= 10 && s[4] == '-' && s[7] == '-') {
            const int style = sqlite3_value_int(v[2]);
            // Fixed positions: the day is bytes 0 to 9, the time 11 to 18, the fraction with its
            // point 19 to 22. A text with the day alone gets midnight.
            const std::string date = s.substr(0, 10), time = s.size() >= 19 ? s.substr(11, 8) : "00:00:00";
            const std::string ms = s.size() >= 23 ? s.substr(19, 4) : ".000";
            switch (style) {
            case 120:
            case 20: s = date + " " + time; break;
            case 121:
            case 21: s = date + " " + time + ms; break;
            case 23: s = date; break;
            // The three slices skip the dashes: "2026-12-31" becomes "20261231".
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
        // The cut comes after the style and counts characters: varchar(10) with style 120 keeps
        // just the day.
        if (length != std::string::npos && length < starts.size()) s = s.substr(0, starts[length]);
        return ResultText(ctx, s);
    }
    double d = 0;
    const bool numeric = valueType == SQLITE_INTEGER || valueType == SQLITE_FLOAT ||
                         (valueType == SQLITE_TEXT && ReadNumber(Text(v[1]), d));
    // ReadNumber has filled `d` for a text; other values are fetched here.
    if (valueType != SQLITE_TEXT) d = sqlite3_value_double(v[1]);
    // numeric or decimal without a comma has no scale and so gives a whole number. The int types
    // drop the fraction while these round: 2.7 becomes 2 as int and 3 as numeric(18).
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
    // A type none of the branches knows is an error, so the value never passes through
    // unconverted.
    const std::string m = FailureDetail(Failure::ConvertType, {type});
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// A deterministic function may be evaluated once and its result reused by SQLite, so the flag
// suits only functions whose result depends on nothing but their arguments.
void Define(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
            bool deterministic = true) {
    sqlite3_create_function(db, name, args, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), nullptr, fn,
                            nullptr, nullptr);
}

}  // namespace

long long TsqlLen(std::string_view text) {
    // Trailing blanks go before the count, leading ones stay: " ab  " has length 3.
    return static_cast<long long>(CharStarts(RTrim(text)).size());
}

void RegisterTsqlFunctions(sqlite3* db) {
    RegisterTsqlComparisons(db);
    Define(db, "tsql_len", 1, Len);
    Define(db, "tsql_left", 2, Left);
    Define(db, "tsql_right", 2, Right);
    Define(db, "tsql_getdate", 0, GetDate, false);
    // SQLite looks a function up by name and argument count, so the form with a style needs its
    // own entry; Convert tells them apart by argc.
    Define(db, "tsql_convert", 2, Convert);
    Define(db, "tsql_convert", 3, Convert);
    Define(db, "tsql_add", 2, Add);
    Define(db, "tsql_charindex", 2, CharIndex);
    Define(db, "tsql_isnumeric", 1, IsNumeric);
}

}  // namespace erp_sandbox
