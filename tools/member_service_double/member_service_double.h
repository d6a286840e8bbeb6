#pragma once
// A stand-in for the online shop's member service on loopback, for the tests
// and the demo. The till asks it with the settings' point-search address
// followed by a member number; it answers the member's reply document (the
// elements use, pid, mileage, name, tel, hp, user_barcode under one top
// element) from a small table of online members.
//
//   memberservice::MemberServiceDouble service;          // 127.0.0.1, a free port
//   G_PointSearchUrl = service.SearchUrl();              // ".../point?user_barcode="
//   ... the member search checks "MQ00000011" ...
//   EXPECT_EQ(service.Requests(), 1);
//
// The member number is the value of the request's last query parameter,
// percent-decoded; a request without one is answered 404. A number the
// table does not hold is answered as the service tells an unknown member:
// use "F", an empty pid and the name "F".
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/member_service_double/loopback_http.h"

namespace memberservice {

struct OnlineMember {
    std::string number;  // the member number the till sends (its card number)
    std::string use;     // "T": the online id may be used
    std::string pid;     // the online id
    std::string name;
    std::string tel;
    std::string hp;
    std::string mileage;  // online point balance
};

// The demo's online members:
//   MQ00000001 홍길동, MQ00000002 김영희  usable, also members of the shop
//                                        (their online points add to the shop's)
//   MQ00000011 정다은, MQ00000013 O'Neil  usable, known online only (the member
//                                        search copies them in)
//   MQ00000012 한가람                     known, not usable ("N")
//   any other number                     unknown
const std::vector<OnlineMember>& DemoMembers();

// The reply to a request path (query included), from `members`.
loopback::HttpServer::Page Answer(const std::string& path, const std::vector<OnlineMember>& members);

// The member number a request path carries ("" = none).
std::string MemberNumberOf(const std::string& path);

class MemberServiceDouble {
public:
    // Listens on 127.0.0.1:`port` (0 = any free port); throws
    // std::runtime_error when the port cannot be had.
    explicit MemberServiceDouble(std::uint16_t port = 0, std::vector<OnlineMember> members = DemoMembers());

    std::uint16_t Port() const { return server_.Port(); }
    // The address prefix the till's settings take: the number follows it.
    std::string SearchUrl() const { return server_.Url("/point?user_barcode="); }
    int Requests() const { return server_.Requests(); }
    void SetLog(std::function<void(const std::string&)> log) { server_.SetLog(std::move(log)); }

private:
    std::vector<OnlineMember> members_;
    loopback::HttpServer server_;
};

}  // namespace memberservice
