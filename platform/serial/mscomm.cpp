#include "platform/serial/mscomm.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/forms/runtime.h"
#include "platform/serial/device.h"
#include "platform/serial/line_settings.h"
#include "platform/sys/config.h"
#include "platform/text/cp949.h"

namespace serial {

namespace {

// Received bytes kept for the program at most; a program that never takes
// its input loses what comes beyond.
constexpr std::size_t kInBufferCapacity = 1 << 20;

// Bytes of `bytes` that form whole code page 949 characters: a lead byte
// (81 to FE) takes the byte after it.
std::size_t WholeCharacters(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t width = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (i + width > bytes.size()) break;
        i += width;
    }
    return i;
}

}  // namespace

// The open port: its device file, what has come in, and the link to the
// runtime's event sources. The poll of the event source holds it weakly, so a
// port closed (or a control gone) meanwhile is never touched.
struct MSComm::Port {
    MSComm* owner = nullptr;
    int fd = -1;
    Where where;  // the port's name and device, for the errors
    int baud = 9600;
    std::string received;
    std::size_t arrived = 0;  // bytes read since the last receive-event check
    int readError = 0;        // errno of a failed read; the device is not asked again
    int sourceId = 0;

    // Reads what the device holds into `received`.
    void Collect() {
        if (fd < 0 || readError != 0) return;
        const std::size_t before = received.size();
        readError = ReadDevice(fd, received, kInBufferCapacity);
        arrived += received.size() - before;
        if (readError != 0) forms::RemoveEventSource(sourceId);
    }
};

MSComm::MSComm() = default;

MSComm::~MSComm() { Close(); }

void MSComm::SetCommPort(std::int16_t port) {
    if (port_) Raise(kErrPortOpen, port_->where);
    if (port < 1 || port > 255) Raise(kErrInvalidPort, Where{"COM" + std::to_string(port), ""});
    commPort_ = port;
}

void MSComm::SetSettings(std::string text) {
    const LineSettings s = ParseSettings(text);
    if (port_) {
        if (!ApplySettings(port_->fd, s)) Raise(kErrSetCommState, port_->where, {}, std::strerror(errno));
        port_->baud = s.baud;
    }
    settings_ = std::move(text);
}

void MSComm::SetInputLen(int length) {
    if (length < 0) Raise(kErrInvalidPropertyValue);
    inputLen_ = length;
}

void MSComm::SetRThreshold(int count) {
    if (count < 0) Raise(kErrInvalidPropertyValue);
    rThreshold_ = count;
}

void MSComm::SetPortOpen(bool open) {
    if (open) Open();
    else Close();
}

std::string MSComm::Device() const { return port_ ? port_->where.device : std::string(); }

void MSComm::Open() {
    if (port_) Raise(kErrPortAlreadyOpen, port_->where, {}, "the control holds the port already");
    Where where{"COM" + std::to_string(commPort_), ""};
    try {
        where.device = sys::ComPortDevice(commPort_);
    } catch (const std::exception& e) {  // the configuration file cannot be read
        Raise(kErrInvalidPort, where, "장치 설정 파일을 읽을 수 없습니다", e.what());
    }
    if (where.device.empty()) Raise(kErrInvalidPort, where, "장치가 정해져 있지 않습니다");
    const LineSettings settings = ParseSettings(settings_);

    auto port = std::make_shared<Port>();
    port->owner = this;
    port->where = where;
    port->baud = settings.baud;
    port->fd = OpenDevice(where, settings);
    std::weak_ptr<Port> weak = port;
    port->sourceId = forms::AddEventSource([weak] { Poll(weak); }, port->fd);
    port_ = std::move(port);
}

void MSComm::Close() {
    if (!port_) return;
    std::shared_ptr<Port> port = std::move(port_);
    port_.reset();
    forms::RemoveEventSource(port->sourceId);
    CloseDevice(port->fd, port->baud);
    port->fd = -1;
    port->owner = nullptr;
}

void MSComm::Poll(const std::weak_ptr<Port>& weak) {
    const std::shared_ptr<Port> port = weak.lock();
    if (!port || port->fd < 0) return;
    port->Collect();
    MSComm* owner = port->owner;
    const bool news = port->arrived > 0;
    port->arrived = 0;
    if (!news || owner == nullptr || owner->rThreshold_ <= 0) return;
    if (port->received.size() < static_cast<std::size_t>(owner->rThreshold_)) return;
    owner->commEvent_ = comEvReceive;
    owner->OnComm();
}

MSComm::Port& MSComm::OpenPort() {
    if (!port_) Raise(kErrPortNotOpen, Where{"COM" + std::to_string(commPort_), ""});
    return *port_;
}

void MSComm::Output(std::string_view text) { OutputBytes(text::ToCp949Lossy(text)); }

void MSComm::OutputBytes(std::string_view bytes) {
    Port& port = OpenPort();
    WriteDevice(port.fd, port.where, bytes);
}

int MSComm::InBufferCount() {
    Port& port = OpenPort();
    port.Collect();
    if (port.readError != 0 && port.received.empty())
        Raise(kErrReadFailed, port.where, {}, std::strerror(port.readError));
    return static_cast<int>(port.received.size());
}

void MSComm::SetInBufferCount(int count) {
    if (count != 0) Raise(kErrInvalidPropertyValue);
    Port& port = OpenPort();
    port.Collect();
    port.received.clear();
}

std::string MSComm::Take(bool asText) {
    const int waiting = InBufferCount();
    Port& port = *port_;
    std::size_t n = static_cast<std::size_t>(waiting);
    if (inputLen_ > 0) n = std::min(n, static_cast<std::size_t>(inputLen_));
    else if (asText) n = WholeCharacters(port.received);
    std::string bytes = port.received.substr(0, n);
    port.received.erase(0, n);
    return asText ? text::FromCp949Lossy(bytes) : bytes;
}

std::string MSComm::Input() { return Take(true); }

std::string MSComm::InputBytes() { return Take(false); }

}  // namespace serial
