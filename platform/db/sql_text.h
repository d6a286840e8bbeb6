#pragma once
// The one quoting helper for text values in SQL: every apostrophe doubled.
// The statement keeps its own apostrophes around the value (or SqlQuoted adds them):
//   "... where id='" + db::SqlText(id) + "'"
#include <string>
#include <string_view>

namespace db {

std::string SqlText(std::string_view value);
// The value quoted whole, apostrophes around it: "'" + SqlText(value) + "'".
std::string SqlQuoted(std::string_view value);

}  // namespace db
