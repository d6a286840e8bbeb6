// Exports whose families are not built into the library yet: the handshake host
// exchanges (ENQ/ACK/NAK/EOT with LRC or CRC-16), the TLS host exchanges and the EDI
// file transfer. They are exported already, so that callers binding them by name
// find them; until their family is in, each answers 0 with "Not Supported" in the
// reply buffer (copied without a terminating zero, like every error text).
// Their families will be built on the frame of library_frame.h and frame_readers.h.

#include <string_view>

#include "paylib/library_frame.h"
#include "paylib/ztbdll.h"

using namespace ztb;

namespace {

constexpr std::string_view kNotSupported = "Not Supported";

int32_t NotSupported(char* reply) {
    CopyReplyText(reply, kNotSupported);
    return 0;
}

}  // namespace

ZTB_EXPORT int32_t ZTBDataProcess(const char*, int32_t, const char*, char* reply) {
    return NotSupported(reply);
}

ZTB_EXPORT int32_t wDataProcess(const char*, int32_t, const char*, char* reply) {
    return NotSupported(reply);
}

ZTB_EXPORT int32_t NCDataProcess(const char*, int32_t, const char*, char* reply) {
    return NotSupported(reply);
}

ZTB_EXPORT int32_t SSL_DataProcess(const char*, int32_t, const char*, char* reply) {
    return NotSupported(reply);
}

ZTB_EXPORT int32_t SSL_ZTBDataProcess(const char*, int32_t, const char*, char* reply) {
    return NotSupported(reply);
}

ZTB_EXPORT int32_t SSL_ZTBDataProcPos(const char*, int32_t, const char*, char* reply) {
    return NotSupported(reply);
}

ZTB_EXPORT int32_t EDISendDataProcess(const char*, int32_t, const char*, const char*, const char*,
                                      char* reply) {
    return NotSupported(reply);
}

ZTB_EXPORT int32_t EDIRecvDataProcess(const char*, int32_t, const char*, const char*, const char*,
                                      char* reply) {
    return NotSupported(reply);
}
