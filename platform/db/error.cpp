/*
 * Supplies the texts of the data layer's own failures and throws them. Raise looks up the text for
 * its number and throws both as one Error, while a malformed connection string gets a text built
 * from its fault.
 */
#include "platform/db/error.h"

namespace db {

const char* ErrorText(long number) {
    switch (number) {
        case kErrInvalidUseOfNull: return "Invalid use of Null";
        case kErrInvalidArgument:
            return "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one "
                   "another.";
        case kErrNoCurrentRecord:
            return "Either BOF or EOF is True, or the current record has been deleted. "
                   "Requested operation requires a current record.";
        case kErrItemNotFound:
            return "Item cannot be found in the collection corresponding to the requested name or ordinal.";
        case kErrObjectClosed: return "Operation is not allowed when the object is closed.";
        case kErrObjectOpen: return "Operation is not allowed when the object is open.";
        case kErrProviderNotFound: return "Provider cannot be found. It may not be properly installed.";
        case kErrConnectionUnusable:
            return "The connection cannot be used to perform this operation. "
                   "It is either closed or invalid in this context.";
        // Raise with a number that has no case, such as kErrTimeout, throws an Error with an empty
        // description.
        default: return "";
    }
}

void Raise(long number) { throw Error(number, ErrorText(number)); }

// Uses the same number as Raise(kErrInvalidArgument), 3001, so only the description tells the two
// apart.
void RaiseMalformedConnectionString(const std::string& what) {
    throw Error(kErrInvalidArgument, "Invalid connection string: " + what);
}

}  // namespace db
