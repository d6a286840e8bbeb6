/*
 * Converts a stored value to text or a number and sorts column types into text and numeric. The
 * conversions switch on kind(), which is the variant's index cast to Kind, so both lists must keep
 * the same order. The OrEmpty and OrZero forms test for NULL first and so do not reach the raise.
 */
#include "platform/db/value.h"

#include <ostream>

#include "platform/db/error.h"
#include "platform/vb/numbers.h"

namespace db {

// Date, GUID and binary types belong neither to this group nor to the numeric one.
bool IsTextType(DataType type) {
    switch (type) {
        case adChar:
        case adWChar:
        case adVarChar:
        case adVarWChar:
        case adLongVarChar:
        case adLongVarWChar: return true;
        default: return false;
    }
}

bool IsNumberType(DataType type) {
    switch (type) {
        case adSmallInt:
        case adInteger:
        case adSingle:
        case adDouble:
        case adCurrency:
        case adBoolean:
        case adDecimal:
        case adTinyInt:
        case adBigInt:
        case adNumeric: return true;
        default: return false;
    }
}

namespace {

[[noreturn]] void InvalidUseOfNull() { Raise(kErrInvalidUseOfNull); }

}  // namespace

std::string NumberText(double d) { return vb::CStr(d); }

std::string Value::Text() const {
    switch (kind()) {
        case Kind::Null: InvalidUseOfNull();
        case Kind::Text: return std::get<std::string>(v_);
        case Kind::Integer: return std::to_string(std::get<std::int64_t>(v_));
        case Kind::Double: return NumberText(std::get<double>(v_));
    }
    return {};
}

std::string Value::TextOrEmpty() const { return IsNull() ? std::string() : Text(); }

const std::string& Value::NonTextOrEmptyIn(std::string& numberText) const {
    static const std::string kEmpty;
    if (IsNull()) return kEmpty;
    // Overwrites the caller's buffer, so a reference from an earlier call with the same buffer now
    // shows this text.
    numberText = Text();
    return numberText;
}

double Value::Number() const {
    switch (kind()) {
        case Kind::Null: InvalidUseOfNull();
        case Kind::Text: return vb::CDbl(std::get<std::string>(v_));
        case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Double: return std::get<double>(v_);
    }
    return 0;
}

double Value::NumberOrZero() const { return IsNull() ? 0.0 : Number(); }

std::ostream& operator<<(std::ostream& out, const Value& v) {
    switch (v.kind()) {
        // Written without Text(), which would raise for NULL.
        case Value::Kind::Null: return out << "Null";
        case Value::Kind::Text: return out << '"' << v.Text() << '"';
        case Value::Kind::Integer: return out << v.Text();
        // The suffix tells 1.0 from the integer 1: they print as 1 (double) and 1.
        case Value::Kind::Double: return out << v.Text() << " (double)";
    }
    return out;
}

}  // namespace db
