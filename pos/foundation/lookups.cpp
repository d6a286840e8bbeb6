/*
 * Searches the paired code and name lists of globals.h from the front and uses the index of the
 * match to pick the element of the other list. The store and warehouse lookups fall back on
 * element 0, and the user lookup on an empty text.
 */
#include "pos/foundation/lookups.h"

#include "platform/forms/form.h"
#include "platform/vb/strings.h"
#include "pos/foundation/globals.h"

using vb::Item;
using vb::Trim;

std::string GetSalePlaceName(const std::string& SalePlaceCode) {
    // Tested before the "" and "ALL" case, since a list of one store has no element 1 to hand
    // back.
    if (G_SalePlaceCodes.size() == 1) return "No_Place";
    if (SalePlaceCode.empty() || SalePlaceCode == "ALL") return Item(G_SalePlaceNames, 1);
    const std::string code = Trim(SalePlaceCode);
    for (size_t i = 0; i < G_SalePlaceCodes.size(); ++i)
        if (Trim(G_SalePlaceCodes[i]) == code) return Item(G_SalePlaceNames, static_cast<long>(i));
    return Item(G_SalePlaceNames, 0);
}

std::string GetSalePlaceCode(const std::string& SalePlaceName) {
    // Read before the search, so an empty code list raises its error whatever name is asked for.
    std::string result = Item(G_SalePlaceCodes, 0);
    const std::string name = Trim(SalePlaceName);
    for (size_t i = 0; i < G_SalePlaceNames.size(); ++i) {
        if (Trim(G_SalePlaceNames[i]) == name) {
            result = Item(G_SalePlaceCodes, static_cast<long>(i));
            break;
        }
    }
    return Trim(result);
}

std::string GetChangGoName(const std::string& ChangGoCode) {
    std::string result = Item(G_ChangGoNames, 0);
    const std::string code = Trim(ChangGoCode);
    // The loop runs to the end: with codes "A", "B", "B" a search for "B" takes index 1, then
    // overwrites it with index 2.
    for (size_t i = 0; i < G_ChangGoCodes.size(); ++i)
        if (Trim(G_ChangGoCodes[i]) == code) result = Item(G_ChangGoNames, static_cast<long>(i));
    return result;
}

std::string GetPosUserName(const std::string& UserID) {
    const std::string id = Trim(UserID);
    // Element 0 is not read as a default here, so an unfilled user list raises nothing.
    for (size_t i = 0; i < G_PosUserIDs.size(); ++i)
        if (Trim(G_PosUserIDs[i]) == id) return Item(G_PosUserNames, static_cast<long>(i));
    return "";
}

void FormResizeLock(forms::Form& form) {
    form.SetMaxButton(false);
    form.SetSizeLocked(true);
}
