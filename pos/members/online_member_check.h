#pragma once
// The online member check of the member-number search: asks the online
// shop's member service about a typed member number, refuses a member the
// service does not know or does not allow, and copies a usable one into the
// company's member table so that the lookup after it finds the member.
//
//   if (G_PointGubun == "1" && !OnlineMemberCheck(TxtSearch.Text()))
//       return;                         // refused (told) or a database error (told)
//   ... look the number up ...
//
// The reply is read by the one reader of the sale screen (online_points.h).
#include <string>

#include "pos/sale/online_points.h"

// Runs the check for the member number `number` (as it stands in the search
// box, blanks kept). True: the search goes on -- the member was copied in, or
// the service gave no usable reply (unreachable, no address, error status,
// too slow, not a document). False: the search stops -- the service refused
// the member (a message with the critical icon) or a statement failed (the
// company connection closed, the description shown). The service has
// `timeoutSeconds` to answer.
bool OnlineMemberCheck(const std::string& number, int timeoutSeconds = kOnlinePointTimeoutSeconds);

// The statements of the check, as they are sent.
// The local member key of a member number.
std::string LocalMemberKeyQuery(const std::string& number);

// The copy-in of a usable online member.
struct OnlineMemberCopy {
    std::string mid;    // local member key ("" = not yet known locally)
    std::string offId;  // member number, blanks trimmed
    std::string onId;   // the service's pid
    std::string name;
    std::string tel;
    std::string hp;
};
std::string MemberIdSaveStatement(const OnlineMemberCopy& copy);
