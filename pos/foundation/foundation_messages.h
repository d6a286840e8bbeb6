#pragma once
// The messages of the foundation: what the user is told when the login or a
// change of screen mode fails.
//
//   forms::MsgBox(foundation_text::kLoginFailed, forms::vbCritical + forms::vbOKOnly, foundation_text::kErrorTitle);
namespace foundation_text {

inline constexpr const char* kErrorTitle = "오류";
inline constexpr const char* kLoginFailed = "로그인에 실패했습니다. 한번더 확인하시고 로그인하세요.";
inline constexpr const char* kScreenModeFailed = "화면모드 전환 오류발생.";

}  // namespace foundation_text
