/*
 * Maps each message id to a fixed Korean text, a literal the caller must not free.
 */
#include "pos/slips/slip_messages.h"

const char* SlipMessage(SlipMsg id) {
    switch (id) {
        case SlipMsg::PrintFailedSaleSaved:
            return "전표를 출력하지 못했습니다. 판매는 정상적으로 저장되었습니다.";
        case SlipMsg::ReprintFailed:
            return "전표를 재발행하지 못했습니다.";
        case SlipMsg::NoPrinterSaleSaved:
            return "환경설정에 프린터 종류가 선택되어 있지 않아 영수증과 전표를 출력하지 않습니다. "
                   "판매는 정상적으로 저장되었습니다.";
        case SlipMsg::NoPrinterReprint:
            return "환경설정에 프린터 종류가 선택되어 있지 않아 영수증과 전표를 재발행할 수 없습니다.";
    }
    // Reached only by a value outside the enumerators; the result is still non-null.
    return "";
}
