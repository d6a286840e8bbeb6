#pragma once
// Messages of the reports area's screens, in one place: the two till
// screens (namespace till) and the stock, sales-summary and export screens
// (namespace report_text).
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

namespace report_text {

inline const char* const kQueryErrorTitle = "조회오류";
inline const char* const kChooseStoreFirst = "매장을 먼저 지정해주세요.";

// Stock screen.
inline const char* const kEnterGoodsCode = "상품코드(명)를 입력하세요.";
inline const char* const kEnterGoodsName = "상품명(또는 일부분)을 입력하세요.";
inline const char* const kChooseWarehouse = "창고코드(명)을 선택하세요.";
inline const char* const kEnterGoodsCondition = "조회조건을 입력하세요.(상품코드 또는 상품명의 일부)";
inline const char* const kGoodsQueryTitle = "상품조회";

// Sales summary by brand.
inline const char* const kBadPeriod = "조회기간이 잘못되었습니다.";
inline const char* const kNoMaker = "제조사를 선택하지 않았습니다.";
inline const char* const kNoBrand = "브랜드를 지정하지 않았습니다.";
inline const char* const kEnterBrandCondition = "조회조건을 입력하세요.(브랜드코드 또는 브랜드명의 일부)";
inline const char* const kBrandQueryTitle = "브랜드조회";

// Sales export to a spreadsheet file.
inline const char* const kFileExistsHead = "이미 '";
inline const char* const kFileExistsTail = "'파일이 존재합니다.\r\n기존파일을 이파일로 바꾸시겠습니까?";
inline const char* const kFileSaveTitle = "파일저장";
inline const char* const kExportFailed = "엑셀파일을 생성하지 못했습니다.\r\n기존파일이 열려있는지 확인하십시오.";
inline const char* const kExportFailedTitle = "엑셀파일생성실패";

}  // namespace report_text
