#pragma once
// The online shop's member-point reply (OnlinePointXml) and its one reader,
// shared by the sale screen's member load and the member search's online
// check.
//
//   OnlinePointReply r;                                  // values of one request
//   if (FetchOnlinePoints(G_PointSearchUrl, offId, r)) // false: no usable reply
//       balance = r.mileage.value_or(balance);          // a missing element keeps the caller's value
//
// The reply: after the XML declaration one top element (any name) whose child
// elements hold texts. Read by exact, case-sensitive names; other and deeper
// children are ignored; an element given twice leaves the last text.
#include <optional>
#include <string>

struct OnlinePointReply {
    std::optional<std::string> use;           // "T" = the online id may be linked
    std::optional<std::string> pid;           // online member id
    std::optional<std::string> mileage;       // online point balance, a number as text
    std::optional<std::string> name;          // member name; "F" or "" = no such member
    std::optional<std::string> tel;           // telephone
    std::optional<std::string> hp;            // mobile
    std::optional<std::string> user_barcode;  // the member's barcode
};

// Seconds the service may take before the request counts as failed.
constexpr int kOnlinePointTimeoutSeconds = 10;

// Reads a reply text; false (and `reply` untouched) when it is not a
// well-formed document with a top element.
bool ReadOnlinePointXml(const std::string& text, OnlinePointReply& reply);

// The request address: the prefix followed by the member number,
// percent-encoded (letters, digits and "-._~" stay as they are).
std::string OnlinePointUrl(const std::string& prefix, const std::string& memberNumber);

// Asks the service about a member number and reads the reply. False without
// a request when the prefix is empty, and when the service cannot be reached,
// answers an error status, takes longer than the time limit or sends no
// readable document.
bool FetchOnlinePoints(const std::string& prefix, const std::string& memberNumber, OnlinePointReply& reply,
                       int timeoutSeconds = kOnlinePointTimeoutSeconds);
