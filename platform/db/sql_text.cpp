/*
 * Doubles apostrophes inside SQL text values, so it's becomes it''s, and can add the enclosing
 * pair.
 */
#include "platform/db/sql_text.h"

namespace db {

std::string SqlText(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 8);
    for (char c : value) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

std::string SqlQuoted(std::string_view value) { return "'" + SqlText(value) + "'"; }

}  // namespace db
