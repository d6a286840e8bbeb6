/*
 * Records what the slips print and turns it into values a test can compare. SetUp installs two
 * recording printers and fixes what a page depends on besides the sale: settings, clerk and time.
 * A test then passes a SlipValues, usually a changed copy of the sample sale, to a print function
 * and reads the result through Doc and the line helpers. Printers, settings source, globals and
 * clock are shared by the whole process, so TearDown has to reset them before the next test.
 */
#pragma once
// Common set-up of the slip tests: recording printers ("SEWOO WTP-150" listed
// second, so that choosing it shows), settings through the slips' source, a
// clerk, a fixed clock, headless message boxes, and a card sale with a member
// as the payment dialog would hand it over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/headless.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/clock.h"
#include "pos/foundation/globals.h"
#include "pos/slip_values/slip_values.h"

namespace slips_test {

// A printed line as the tests compare it.
struct Line {
    double x, y;
    std::string font;
    double size;
    bool bold;
    std::string text;
    // Compares each field, the positions and sizes exactly and without a tolerance.
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by its name in the namespace of Line and uses it to show both sides of a
// failed comparison.
inline void PrintTo(const Line& l, std::ostream* os) {
    *os << "{" << l.x << ", " << l.y << ", \"" << l.font << "\", " << l.size << ", " << l.bold << ", \"" << l.text
        << "\"}";
}

inline std::vector<Line> LinesOf(const printer::Document& doc) {
    std::vector<Line> out;
    for (const auto& l : doc.lines) out.push_back({l.x, l.y, l.font.name, l.font.size, l.font.bold, l.text});
    return out;
}

inline std::vector<std::string> TextsOf(const printer::Document& doc) {
    std::vector<std::string> out;
    for (const auto& l : doc.lines) out.push_back(l.text);
    return out;
}

// The whole text must be equal, padding included: "15,000" does not find "    15,000".
inline bool HasText(const printer::Document& doc, const std::string& text) {
    for (const auto& l : doc.lines)
        if (l.text == text) return true;
    return false;
}

// Answers the first match, or null if there is none. The pointer leads into `doc`, so it must not
// be used after the recording is cleared.
inline const printer::DrawnLine* FindLine(const printer::Document& doc, const std::string& text) {
    for (const auto& l : doc.lines)
        if (l.text == text) return &l;
    return nullptr;
}

inline SlipSettings SampleSettings() {
    SlipSettings s;
    s.GName = "모리크상사";
    s.Gsano = "1234567890";
    s.GCeo = "홍길동";
    s.GAddr = "서울시 강남구 테헤란로 1";
    s.GTel = "02-123-4567";
    s.Remk1 = "감사합니다";
    s.Remk3 = "(비)교환은 7일 이내";
    return s;
}

// A card approval of 15,000 with a member, two goods lines.
inline SlipValues CardSaleWithMember() {
    // The figures agree with each other: 9,000 and 6,000 make the 15,000 approved, and 1000 points
    // plus 150 make the balance of 1,150 on the page. A test that changes one has to follow it
    // through.
    SlipValues v;
    v.PayKind = SlipPayKind::Card;
    v.CardMsgCd = "1100";
    v.CardInsMon = "00";
    v.CardAmount = "00015000";
    v.CardName = "모리카드";
    v.CardMerchantNo = "12345678";
    v.CardAcquirer = "모리카드사";
    v.CardTxDate = "261212143005";
    v.CardAuthNo = "30012345";
    v.TxtCardNo = "9410123456781234=2512101";
    v.TxtKelJaeAmt = "15,000";
    v.TxtMeachul_Dis = "0";
    v.TxtPointAmt = "0";
    v.TxtCardAmt = "15,000";
    v.TxtCashAmt = "0";
    v.LblOffPoint = "1000";
    v.TxtPoint_Deposit = "150";
    v.LblSalePlaceMain = "강남점";
    v.LblSlNo = "OT202612120001";
    v.LblOffName = "김회원";
    v.LblOffID = "M0001";
    v.Rows = {{"아메리카노", "2", "4,500", "9,000"}, {"카페라떼", "1", "6,000", "6,000"}};
    return v;
}

class SlipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        printer::InstallPrinters({{"Microsoft Print to PDF", other}, {"SEWOO WTP-150", slip}});
        settings = SampleSettings();
        // The source captures this fixture and hands out a copy of `settings` as it is when asked.
        // TearDown must remove it, or it would point to a destroyed object.
        SetSlipSettingsSource([this] { return settings; });
        G_UserName = "김점원";
        sys::SetFixedNow({2026, 12, 12, 14, 30, 5, 0});
        ui = &forms::headless::Install();
    }
    void TearDown() override {
        printer::ResetPrinters();
        SetSlipSettingsSource({});
        ResetFoundationGlobals();
        sys::ClearFixedNow();
    }
    // at() throws on a missing document, so tests check the count first to fail with a clear
    // message.
    const printer::Document& Doc(size_t i) const { return slip->Documents().at(i); }

    std::shared_ptr<printer::RecordingBackend> other = std::make_shared<printer::RecordingBackend>();
    std::shared_ptr<printer::RecordingBackend> slip = std::make_shared<printer::RecordingBackend>();
    SlipSettings settings;
    // Not owned here, and null until SetUp has run.
    forms::headless::Headless* ui = nullptr;
};

}  // namespace slips_test
