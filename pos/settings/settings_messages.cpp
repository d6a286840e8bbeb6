/*
 * Looks up the screen's texts by enum value and fills the one placeholder that some of them carry.
 */
#include "pos/settings/settings_messages.h"

#include <map>

#include "platform/vb/strings.h"

const std::string& SettingsText(SettingsMsg m) {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<SettingsMsg, std::string> kTexts = {
        {SettingsMsg::NoHandOff, "매장이 선택되어 있지 않아서 환경설정을 진행할 수 없습니다. 한번 더 확인하세요."},
        {SettingsMsg::NoStores,
         "매장이 등록되어있지 않습니다.. 먼저 매장등록을 Moriq에서 처리 하신후에 다시 로그인해 주세요."},
        {SettingsMsg::StoreNotChosen, "매장선택이 되어있지 않습니다.. 매장을 선택하여 주십시요.."},
        {SettingsMsg::NewUser, "포스 신규사용자입니다 해당정보를 세팅하여 저장하십시요"},
        {SettingsMsg::StoreRequired, "매장선택은 필수사항입니다."},
        {SettingsMsg::WarehouseRequired, "창고선택은 필수사항입니다."},
        {SettingsMsg::PriceKindRequired, "판매단가 구분은 필수선택사항입니다."},
        {SettingsMsg::PrinterRequired, "프린터선택은 필수사항입니다"},
        {SettingsMsg::RecordNotRead, "사용자 {0}의 환경설정을 읽지 못하여 저장할 수 없습니다."},
        {SettingsMsg::NotANumber, "{0}에는 숫자를 입력하세요."},
        {SettingsMsg::UserNotFound, "사용자 {0}의 정보를 읽을 수 없습니다."},
        {SettingsMsg::Saved, "환경설정이 저장/적용 되었습니다."},
        {SettingsMsg::ApplyFailed, "적용에 실패하였습니다. 한번더 확인하세요"},
        {SettingsMsg::SaveFirst, "종료하시기 전에 먼저 저장을 하셔야합니다.\r\n\r\n닫으시겠습니까?"},
        {SettingsMsg::SaveFirstTitle, "저장여부"},
    };
    // at() throws std::out_of_range for an enumerator without a row, so a new SettingsMsg needs
    // its text added above.
    return kTexts.at(m);
}

// A text without the placeholder comes back unchanged.
std::string SettingsText(SettingsMsg m, const std::string& arg) { return vb::Replace(SettingsText(m), "{0}", arg); }
