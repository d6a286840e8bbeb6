#pragma once
// Messages of the two till screens, in one place.
//
//   forms::MsgBox(till::kHandOffMissing, forms::vbInformation, till::kHandOffTitle);

namespace till {

inline const char* const kHandOffMissing = "매장정보 및 사용자 정보가 정확치가 않습니다. 한번더 확인하세요.";
inline const char* const kHandOffTitle = "정보오류";

// Till cash in and out (version 3).
inline const char* const kNoCashAccount = "매장/현금시제 계좌가 불분명합니다. 매장을 선택하시고 시도해주세요.";
inline const char* const kNoKind = "입출금 구분이 선택되지 않았습니다. 입금 또는 출금 구분을 선택하시고 시도해주세요.";
inline const char* const kPostFailed = "시제처리에 실패하였습니다, 한번더 확인하시고 시도해주세요.";
inline const char* const kPostFailedTitle = "시제처리실패";
inline const char* const kPostDoneHead = "경리번호:";
inline const char* const kPostDoneTail = " 로 시제처리가 완료되었습니다.";
inline const char* const kPostDoneTitle = "시제처리완료";
inline const char* const kAskSave = "저장하시겠습니까?";
inline const char* const kAskSaveTitle = "시제저장";

// Older till float.
inline const char* const kNoStore = "매장 선택이 불분명합니다. 매장을 선택하시고 시도해주세요.";
inline const char* const kBadAmount = "입금금액은 0 이상의 숫자(원 단위)로 입력하세요.";

}  // namespace till
