/*
 * Scripts a fake database so that reprint code can run against chosen approval and sale rows. The
 * row builders give their values by position, so each must keep the order and number of the column
 * list it is stored with. A test stores its rows first and then calls the code under test; the
 * fake finds the answer by a fragment of the statement's text. Settings and results pass through
 * globals, which are therefore reset both before and after a test.
 */
#pragma once
// The scripted company database with the stored rows of a slip, as the ERP
// answers the reprint data's two statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/fake.h"
#include "platform/forms/headless.h"
#include "platform/vb/error.h"
#include "pos/foundation/globals.h"
#include "pos/receipts/recept_data_load.h"

namespace reprint_test {

// msg_cd stands here once, although the approval statement selects it twice.
inline const std::vector<std::string> kApprovalColumns = {
    "Re_AuthNo", "Auth_Gibun", "term_id", "CardCompName", "maeipCompName", "tx_Code", "tx_Date",
    "StrRespMsgCode", "ins_mon", "amount", "msg_cd", "co_amount", "RespMsg_Print1", "RespMsg_Print2",
    "RespMsg_Print3", "Ms_Data", "gCompCode"};

// gibun fills both Auth_Gibun and msg_cd. Amounts are given as positive numbers even for a cancel
// such as 1102, since the load puts on the sign.
inline std::vector<db::Value> CardRow(const std::string& authNo, const std::string& gibun, long long amount,
                                      long long coAmount, const std::string& txDate = "261212143005") {
    return {authNo, gibun, "TID0001", "모리카드", "모리카드사", db::Null, txDate, "0000", 3, amount, gibun,
            coAmount, db::Null, db::Null, db::Null, "9410777788881234=2512101", "12345678"};
}

inline std::vector<db::Value> CashRow(const std::string& authNo, const std::string& gibun, long long amount,
                                      long long coAmount) {
    return {authNo, gibun, "TID0002", db::Null, db::Null, "TX9001", "261212150000", "0000", 0, amount, gibun,
            coAmount, "국세청", "126", "현금영수증 문의", "0101234567", db::Null};
}

inline const std::vector<std::string> kLineColumns = {
    "Sl_No", "Sale_Place", "subul_kind", "meachul_amt", "Sale_Place_Name", "G_Code", "G_Name", "G_Price", "G_Qty",
    "Amt", "User_id", "MName", "Off_ID", "Deposit", "Use_Deposit", "Deposit_Today", "TxtPointAmt",
    "TxtMeachul_Dis"};

// total is stored as given and not worked out from price and qty, so a cancelled sale can be given
// a negative one. Without a member its columns hold empty text or 0, as the statement's isnull
// would return them.
inline std::vector<db::Value> LineRow(const std::string& name, long long price, long long qty, bool member,
                                      long long total = 15000) {
    return {"OT202612120001", "S01", "221", total, "강남점", "G" + name, name, price, qty, price * qty,
            member ? "M0001" : "", member ? "김회원" : "", member ? "MQ0001" : "", member ? 1000 : 0,
            member ? 200 : 0, member ? 150 : 0, 0, -1000};
}

class ReprintDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFoundationGlobals();
        vb::Err.Clear();
        // The quote in the code makes the tests notice a statement that does not double it.
        G_AdminCode = "MQ'01";
        G_ConnMain = "Driver={SQL Server};Server=erp;Database=MQ01";
        fake.Install();
        ui = &forms::headless::Install();
        ui->AutoAnswerOk(true);
        ClearReprintRecords();
    }
    void TearDown() override {
        ResetFoundationGlobals();
        ClearReprintRecords();
        vb::Err.Clear();
    }
    void StoreApprovals(std::vector<std::vector<db::Value>> rows) {
        fake.On("from Card_infoM").Rows(kApprovalColumns, std::move(rows));
    }
    void StoreLines(std::vector<std::vector<db::Value>> rows) {
        fake.On("from sale_meachulM").Rows(kLineColumns, std::move(rows));
    }

    db::FakeDatabase fake;
    forms::headless::Headless* ui = nullptr;
};

}  // namespace reprint_test
