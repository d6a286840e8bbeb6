#pragma once
// The messages of the foundation: what the user is told when the login or a
// change of screen mode fails, and for a failure whose own text is technical.
//
//   forms::MsgBox(foundation_text::kLoginFailed, forms::vbCritical + forms::vbOKOnly, foundation_text::kErrorTitle);
namespace foundation_text {

inline constexpr const char* kErrorTitle = "오류";
inline constexpr const char* kLoginFailed = "로그인에 실패했습니다. 한번더 확인하시고 로그인하세요.";
inline constexpr const char* kScreenModeFailed = "화면모드 전환 오류발생.";

// A failure whose own text is technical (cashier_text.h), by its kind.
inline constexpr const char* kDatabaseUnavailable =
    "데이터베이스를 지금 사용할 수 없습니다(연결이 끊겼거나 다른 작업이 사용 중입니다). 잠시 후 다시 시도하세요.";
inline constexpr const char* kDatabaseTimeout =
    "데이터베이스의 응답이 늦어 작업을 멈췄습니다. 잠시 후 다시 시도하세요.";
inline constexpr const char* kDatabaseFailed =
    "데이터베이스 작업을 처리하지 못했습니다. 계속되면 관리자에게 문의하세요.";
// A file the till could not write or read (a folder it may not write in,
// a full disk, a name the file system refuses).
inline constexpr const char* kFileFailed =
    "파일을 저장하거나 읽지 못했습니다. 폴더와 파일 이름을 확인하고 다시 시도하세요.";
// A printer that is missing or failed the job.
inline constexpr const char* kPrinterFailed =
    "프린터로 인쇄하지 못했습니다. 프린터가 켜져 있고 연결되어 있는지 확인하세요.";
inline constexpr const char* kWorkFailed = "작업을 처리하지 못했습니다. 계속되면 관리자에게 문의하세요.";
inline constexpr const char* kErrorNumber = "오류번호 ";
inline constexpr const char* kCancelSelected = "취소를 선택하였습니다.";
// A number beyond what the till's numbers hold (2,147,483,647): a typed one
// in a number box, or a total of the lines.
// A text that cannot be read as a number (a typed amount, a column).
inline constexpr const char* kNotANumber = "숫자로 읽을 수 없습니다. 숫자만 입력해주세요.";
inline constexpr const char* kNumberTooLarge = "입력한 숫자가 너무 큽니다. 2,147,483,647 이하로 입력해주세요.";

}  // namespace foundation_text
