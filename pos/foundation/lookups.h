#pragma once
// Code-to-name lookups over the cached lists of globals.h, and the window
// style lock of the sale screen.
//
// The lookups compare codes and names with the blanks around them removed and
// hand names back as stored. Their defaults are relied on by the screens:
//   GetSalePlaceName - "No_Place" when the store list holds only element 0;
//                      element 1 (the first real store) for "" and "ALL";
//                      element 0 when the code is not listed;
//   GetSalePlaceCode - element 0 of the codes when the name is not listed;
//   GetChangGoName   - the LAST match wins; element 0 when none;
//   GetPosUserName   - "" when the id is not listed.
// A store or warehouse list that was never filled (empty) raises error 9
// "Subscript out of range" into the caller's error path.
#include <string>

namespace forms {
class Form;
}

std::string GetSalePlaceName(const std::string& SalePlaceCode);
std::string GetSalePlaceCode(const std::string& SalePlaceName);
std::string GetChangGoName(const std::string& ChangGoCode);
std::string GetPosUserName(const std::string& UserID);

// Locks the sale screen's window: the maximize box goes and the user can no
// longer resize it.
void FormResizeLock(forms::Form& form);
