#pragma once
// A field value as the data layer hands it over: NULL, text, a whole number or
// a floating-point number, with the conversions of the language runtime
// (reading NULL as text or number is error 94 "Invalid use of Null").
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace db {

struct NullValue {
    bool operator==(const NullValue&) const = default;
};
// The database NULL: Value v = db::Null;
inline constexpr NullValue Null{};

// Column types, numbered as ADO numbers them, so that code which asks a
// field for its type compares against the same numbers.
enum DataType : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adDecimal = 14,
    adTinyInt = 16,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

// Text columns (char, varchar, nchar, nvarchar and their long forms).
bool IsTextType(DataType type);
// Numeric columns (integers, decimals, money, floating point, bit).
bool IsNumberType(DataType type);

class Value {
public:
    enum class Kind { Null, Text, Integer, Double };

    Value() = default;  // NULL
    Value(NullValue) {}
    Value(std::nullptr_t) {}
    Value(const char* text) : v_(std::string(text)) {}
    Value(std::string text) : v_(std::move(text)) {}
    Value(std::string_view text) : v_(std::string(text)) {}
    Value(int n) : v_(static_cast<std::int64_t>(n)) {}
    Value(long n) : v_(static_cast<std::int64_t>(n)) {}
    Value(long long n) : v_(static_cast<std::int64_t>(n)) {}
    Value(double d) : v_(d) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsText() const { return kind() == Kind::Text; }
    bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    // The value as text, as the runtime converts it: numbers in their
    // shortest form ("100", "1.5", "1E+20"). NULL raises error 94.
    std::string Text() const;
    // As Text, with NULL read as "" (what `value & ""` gives).
    std::string TextOrEmpty() const;
    // TextOrEmpty without a copy: a text value's own string, a shared "" for
    // NULL, a number's text written into `numberText` (and answered from it).
    const std::string& TextOrEmptyIn(std::string& numberText) const {
        if (const std::string* text = std::get_if<std::string>(&v_)) return *text;
        return NonTextOrEmptyIn(numberText);
    }
    // The value as a number. Text converts as vb::CDbl converts it (blanks
    // around it and thousands commas are allowed): otherwise error 13 "Type
    // mismatch", error 6 when it is too large. NULL raises error 94.
    double Number() const;
    // As Number, with NULL read as 0.
    double NumberOrZero() const;

    // Exact content, kind included (for tests): Value(1) != Value(1.0) != Value("1").
    bool operator==(const Value& other) const = default;

private:
    const std::string& NonTextOrEmptyIn(std::string& numberText) const;
    std::variant<std::monostate, std::string, std::int64_t, double> v_;
};

std::ostream& operator<<(std::ostream& out, const Value& v);

// The runtime's text of a floating-point number (vb::CStr): up to 15
// significant digits, no trailing zeros, exponent form ("1E+15", "1E-05")
// below 0.0001 and from 1E15 on; "." as decimal sign whatever the locale.
std::string NumberText(double d);

}  // namespace db
