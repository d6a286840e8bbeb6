// The handshake machine (LRC and CRC-16 protocols) against a host that says anything:
// it ends, never reads or writes outside its buffers, and copies at most a frame.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_source.h"
#include "paylib/handshake_machine.h"
#include "paylib/ztbdll.h"

using namespace ztb;

namespace {

class FuzzLink final : public HandshakeLink {
public:
    FuzzLink(const uint8_t* data, std::size_t size) : source_(data, size) {}
    ByteSource& Source() override { return source_; }
    int Send(const void* data, std::size_t length) override {
        if (length == 0) std::abort();
        const auto* bytes = static_cast<const unsigned char*>(data);
        sent_.insert(sent_.end(), bytes, bytes + length);
        return 1;
    }

private:
    FuzzSource source_;
    std::vector<unsigned char> sent_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ShortWaits();
    if (size < 1) return 0;
    const int which = data[0] % 3;
    static constexpr HandshakeProtocol kZtb = ZtbHandshake("ZTB TimeOut");
    static constexpr HandshakeProtocol kCrc{
        .check = HandshakeProtocol::Check::Crc16,
        .reader = RecvFramedCrc,
        .lone_ack_is_reply = false,
        .good_answer = "\x06",
        .eot_wait = HandshakeProtocol::EotWait::None,
        .first_time_out = "w TimeOut",
        .time_out = "w TimeOut",
        .request_refused = kCrcCheckErrorRequest,
    };
    static constexpr HandshakeProtocol kCrcEot = [] {
        HandshakeProtocol protocol = kCrc;
        protocol.eot_wait = HandshakeProtocol::EotWait::RefusedIsError;
        return protocol;
    }();
    const HandshakeProtocol& protocol = which == 0 ? kZtb : which == 1 ? kCrc : kCrcEot;
    FuzzLink link(data + 1, size - 1);
    // The reply buffer is exactly what callers give: 1025 bytes.
    std::vector<char> reply(kReplyBufferSize);
    const HandshakeOutcome outcome = RunHandshake(protocol, link, "\x02" "REQUEST" "\x03", reply.data());
    if (!outcome.ok() && outcome.error.empty()) std::abort();
    return 0;
}
