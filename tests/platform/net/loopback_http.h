#pragma once
// The tests' web server on 127.0.0.1 is the one the member-service double
// serves with (tools/member_service_double/loopback_http.h).
#include "tools/member_service_double/loopback_http.h"

namespace net_test {

using LoopbackHttp = loopback::HttpServer;
using loopback::ClosedPort;

}  // namespace net_test
