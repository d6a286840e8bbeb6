/*
 * Maps error numbers and errno values to Korean texts and throws them as serial::Error. Both Raise
 * overloads take their default text from ErrorText; the longer one also passes it through Describe
 * to add the port and device.
 */
#include "platform/serial/serial_error.h"

#include <cerrno>

namespace serial {

const char* ErrorText(long number) {
    switch (number) {
        case kErrInvalidPropertyValue: return "설정 값이 올바르지 않습니다";
        case kErrPortOpen: return "포트가 열려 있는 동안에는 바꿀 수 없습니다";
        case kErrInvalidPort: return "포트 번호가 올바르지 않습니다";
        case kErrPortAlreadyOpen: return "포트가 이미 열려 있습니다";
        case kErrSetCommState: return "통신 설정을 적용할 수 없습니다";
        case kErrPortNotOpen: return "포트가 열려 있지 않습니다";
        case kErrReadFailed: return "장치에서 읽지 못했습니다";
        case kErrWriteFailed: return "장치에 쓰지 못했습니다";
        default: return "";
    }
}

const char* OpenFailureText(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENODEV:
        case ENXIO: return "장치가 없습니다";
        case EACCES:
        case EPERM:
        case EROFS: return "장치를 열 권한이 없습니다";
        case EBUSY:
        // EBUSY comes from a terminal in exclusive mode, EWOULDBLOCK from a non-blocking flock
        // that another holder blocks.
        case EWOULDBLOCK: return "다른 프로그램이 사용 중입니다";
        case ENOTTY: return "직렬 장치가 아닙니다";
        default: return "장치를 열 수 없습니다";
    }
}

std::string Describe(const Where& where, std::string_view what) {
    std::string text = where.port.empty() ? std::string(what) : where.port + ": " + std::string(what);
    if (!where.device.empty()) text += " (" + where.device + ")";
    return text;
}

void Raise(long number) { throw Error(number, ErrorText(number), {}, {}); }

void Raise(long number, const Where& where, std::string_view what, std::string reason) {
    // The device goes into the description and also into its own field, while the reason stays out
    // of the description.
    throw Error(number, Describe(where, what.empty() ? std::string_view(ErrorText(number)) : what), where.device,
                std::move(reason));
}

}  // namespace serial
