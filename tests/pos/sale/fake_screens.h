#pragma once
// Small screens for the hooks of screen_hooks.h, so the sale screen's tests
// open a window of the right name without the areas above the sale screen.
// Each is a form with its caption and a close button; the fakes keep the
// request they were handed.
#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "pos/sale/screen_hooks.h"

namespace sale_test {

class FakeScreen : public forms::Form {
public:
    FakeScreen(std::string name, std::string caption)
        : Form(std::move(name), D().Caption(std::move(caption)).Size(6000, 3000)) {
        Handle(BtnClose.Click, &FakeScreen::BtnClose_Click);
    }
    forms::CommandButton BtnClose{this, "BtnClose", {4440, 2040, 1215, 495}, D().Caption("닫  기")};
    void BtnClose_Click() { Unload(); }
};

struct FakeDisCount : FakeScreen {
    FakeDisCount() : FakeScreen("Frm_DisCount", "매출 할인정보") {}
};
struct FakeSiJea : FakeScreen {
    FakeSiJea() : FakeScreen("Frm_SiJea", "시재 입출금 관리") {}
};
struct FakeSiJeaOld : FakeScreen {
    FakeSiJeaOld() : FakeScreen("Frm_SiJea_Old", "시제입금") {}
};
struct FakeDayRpt : FakeScreen {
    FakeDayRpt() : FakeScreen("Frm_DayRpt", "일일 매출현황") {}
};
struct FakeBoRyu : FakeScreen {
    FakeBoRyu() : FakeScreen("Frm_BoRyu", "보류 주문정보") {}
};
struct FakeBeforeSale : FakeScreen {
    FakeBeforeSale() : FakeScreen("Frm_BeforeSale", "이전거래 조회") {}
};

// The requests the fakes were handed last.
struct FakeScreenRequests {
    std::optional<DiscountRequest> discount;
    std::optional<TillRequest> till;
};
inline FakeScreenRequests g_fakeRequests;

// Puts the fakes into the hooks the orders and reports areas fill.
inline void InstallFakeScreens() {
    g_fakeRequests = {};
    G_ShowDisCount = [](const DiscountRequest& r) {
        g_fakeRequests.discount = r;
        forms::Instance<FakeDisCount>().Show(forms::vbModal);
    };
    G_ShowSiJea = [](const TillRequest& r) {
        g_fakeRequests.till = r;
        forms::Instance<FakeSiJea>().Show(forms::vbModal);
    };
    G_ShowSiJeaOld = [](const TillRequest& r) {
        g_fakeRequests.till = r;
        forms::Instance<FakeSiJeaOld>().Show(forms::vbModal);
    };
    G_ShowDayRpt = [] { forms::Instance<FakeDayRpt>().Show(forms::vbModal); };
    G_ShowBoRyu = [] { forms::Instance<FakeBoRyu>().Show(forms::vbModal); };
    G_ShowBeforeSale = [] { forms::Instance<FakeBeforeSale>().Show(forms::vbModal); };
}

inline void RemoveFakeScreens() {
    G_ShowDisCount = nullptr;
    G_ShowSiJea = nullptr;
    G_ShowSiJeaOld = nullptr;
    G_ShowDayRpt = nullptr;
    G_ShowBoRyu = nullptr;
    G_ShowBeforeSale = nullptr;
    g_fakeRequests = {};
}

}  // namespace sale_test
