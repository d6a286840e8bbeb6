// What the card host receives when a posting fails after it granted: each
// cancel names the grant it undoes -- its approval number, amount, date and
// the card data or identity that went out with it -- in the cancel's own
// fields and in its block of the original. And a cancellation whose posting
// fails after the host cancelled: the books keep nothing of it, and the
// cashier's retry posts it without a second cancel at the host.
#include "completion_fixture.h"
#include "platform/db/error.h"
#include "platform/text/cp949.h"
#include "pos/card/card_messages.h"
#include "pos/posting/posting.h"
#include "pos/posting/posting_messages.h"
#include "tests/support/debug_log.h"

namespace card_test {
namespace {

// The fields of a request as the host reads them: the main block split at FS
// (from the version on), then the original's block split at SI.
struct Fields {
    std::vector<std::string> main, original;
};
Fields Split(const std::string& raw) {
    Fields f;
    const std::size_t stx = raw.find('\x02'), etx = raw.find('\x03');
    const std::string body = raw.substr(stx + 1, etx - stx - 1);
    const std::size_t si = body.find('\x0f');
    f.main = vb::Split(body.substr(0, si), "\x1c");
    if (si != std::string::npos) f.original = vb::Split(body.substr(si + 1), "\x0f");
    return f;
}

// The quoted arguments of a procedure call, in order.
std::vector<std::string> Arguments(const std::string& sql) {
    std::vector<std::string> out;
    for (std::size_t at = sql.find('\''); at != std::string::npos;) {
        std::string value;
        std::size_t i = at + 1;
        for (; i < sql.size(); ++i) {
            if (sql[i] == '\'' && i + 1 < sql.size() && sql[i + 1] == '\'') {
                value += '\'';
                ++i;
            } else if (sql[i] == '\'') {
                break;
            } else {
                value += sql[i];
            }
        }
        out.push_back(value);
        at = sql.find('\'', i + 1);
    }
    return out;
}

class CancelContents : public CompletionTest {
protected:
    void SetUp() override {
        CompletionTest::SetUp();
        host.SetMode(cardhost::Mode::Approve);
        host.KeepRawRequests(true);
    }
    // The card field as the scrambler gives it for a track.
    static std::string Scrambled(const std::string& track) {
        std::string field;
        for (char c : track)
            if (c != ';' && c != '?') field += c;
        field.resize(40, ' ');
        char out[40] = {};
        EXPECT_EQ(ztb::cryptCard(1, field.data(), out), 0);
        std::string s = text::ToCp949Lossy(text::FromCp949Lossy(std::string(out, 40)));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

TEST_F(CancelContents, ACancelAfterAFailedPostingNamesTheGrantItUndoes) {
    struct Case {
        const char* name;
        bool card;            // a card sale; otherwise cash with a cash receipt
        const char* approve;  // the grant's kind
        const char* cancel;   // the cancel's kind
    };
    const Case cases[] = {{"card", true, "1100", "1102"}, {"cash receipt", false, "7100", "7102"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Reset();
        fake.Install();
        host.ClearRequests();
        fake.On("exec SP_POS_CardinfoM_Save").Fail(-2147217900, "record refused");
        Goods(15000);
        Frm_Card& d = Open(c.card ? CardRequest(15000) : CashRequest(15000));
        if (c.card) {
            d.TxtCardNo.SetText(kTrack);
        } else {
            d.ChkCashReceipt.SetValue(forms::vbChecked);
            d.TxtCardKeyin.SetText("010-1234-5678");
        }
        forms::user::Click(d.BtnOK);
        const std::vector<cardhost::Seen> seen = host.Requests();
        ASSERT_EQ(seen.size(), 2u);
        ASSERT_EQ(seen[0].kind, c.approve);
        ASSERT_EQ(seen[1].kind, c.cancel);
        EXPECT_FALSE(d.IsLoaded());

        // The grant: its approval number as the refused record held it.
        std::string authNo;
        for (const auto& e : fake.Statements())
            if (e.sql.find("exec SP_POS_CardinfoM_Save") != std::string::npos) authNo = Arguments(e.sql).at(2);
        ASSERT_FALSE(authNo.empty());

        const Fields f = Split(host.LastRaw());
        const std::string identity = c.card ? Scrambled(kTrack) : "01012345678";
        // Main block: version, kind, terminal, tx type, card data, [filler],
        // months, amount, service, tax, date, approval number, flag, code.
        const std::size_t shift = c.card ? 1 : 0;
        ASSERT_EQ(f.main.size(), 13u + shift);
        EXPECT_EQ(f.main[1], c.cancel);
        EXPECT_EQ(f.main[2], "T0001");
        EXPECT_EQ(f.main[4], identity);
        EXPECT_EQ(f.main[6 + shift], seen[0].amount);
        EXPECT_EQ(f.main[9 + shift], "261212");
        EXPECT_EQ(f.main[10 + shift], authNo);
        // The original's block: terminal, tx type, card data, filler, months,
        // amount, service, tax, date, approval number, filler.
        ASSERT_EQ(f.original.size(), 11u);
        EXPECT_EQ(f.original[0], "T0001");
        EXPECT_EQ(f.original[2], identity);
        EXPECT_EQ(f.original[5], seen[0].amount);
        EXPECT_EQ(f.original[8], "261212");
        EXPECT_EQ(f.original[9], authNo);
        EXPECT_FALSE(dlg().Saved);
    }
}

// A finished card sale of 10,000 loaded for cancelling; the host cancels,
// then the cancellation's posting fails.
TEST_F(CancelContents, ACancellationFailingAfterTheHostCancelledIsPostedOnRetryWithoutASecondCancel) {
    test_support::DebugLog log;
    const std::vector<std::string> columns = {
        "version", "auth_gibun", "term_id", "tx_type",    "re_authno", "ins_mon",   "amount",    "svcAmt",
        "taxAmt",  "otx_dt",     "ms_data", "subul_kind", "hap_amt",   "card_code", "card_name", "card_gano"};
    const std::vector<std::vector<db::Value>> slip = {
        {"V1", "1100", "T0001", "20", "30001234", "00", 10000, 0, 909, "261201", kTrack + 1, "", 0, "", "", ""},
        {"", "", "", "", "", "", 0, 0, 0, "", "", "723", 10000, "", "", ""}};
    auto finishedSale = [&] {
        Goods(10000);
        sale().sps.SetCellTag(Col(SaleCol::State), 1, "UU");
        sale().TxtAmt.SetText("10,000");
        sale().LblSlNo.SetCaption("OT202612010001(과)");
        fake.On("From card_infoM Where").Rows(columns, slip);
        return &Open(CancelRequest("OT202612010001(과)", 0));
    };
    fake.On("Moriq_Sp_Sale_MeaChulMT_Cancel").Rows({"Sl_No"}, {{"OT202612120009"}});
    fake.On("Moriq_SP_ACCT_IPJI_INFO_POS_INSERT").Fail(db::kErrGeneralFailure, "link lost").Once();
    // The host granted this approval earlier, and cancels only what it granted.
    host.Remember({"1100", "30001234", "00010000", "261201", Scrambled(kTrack)});
    Frm_Card* d = finishedSale();
    ASSERT_EQ(d->Sps_Cancel.DataRowCnt(), 1);
    forms::user::Click(d->BtnOK);
    ASSERT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(host.Requests()[0].kind, "1102");
    EXPECT_TRUE(host.Requests()[0].matched);
    EXPECT_FALSE(dlg().Saved);
    EXPECT_NE(fake.Trace().find('R'), std::string::npos);  // rolled back
    EXPECT_EQ(fake.Trace().find('M'), std::string::npos);  // nothing committed
    bool told = false;
    // What failed, in Korean; the driver's text went to the log, not to a box.
    for (const auto& b : ui->Boxes()) {
        told = told || b.prompt == posting::msg::kEntriesFailed;
        EXPECT_EQ(b.prompt.find("link lost"), std::string::npos);
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(log.Holds("link lost")) << log.Text();

    // The cashier loads the slip again and presses OK: the cancel the host
    // made is recorded under the cancelling slip, and not asked for again.
    if (dlg().IsLoaded()) dlg().Unload();
    fake.Reset();
    fake.Install();
    fake.On("Moriq_Sp_Sale_MeaChulMT_Cancel").Rows({"Sl_No"}, {{"OT202612120010"}});
    d = finishedSale();
    ASSERT_EQ(d->Sps_Cancel.DataRowCnt(), 1);
    forms::user::Click(d->BtnOK);
    EXPECT_EQ(host.Requests().size(), 1u);
    EXPECT_TRUE(dlg().Saved);
    EXPECT_NE(fake.Trace().find('M'), std::string::npos);
    EXPECT_EQ(fake.Count("exec SP_POS_CardinfoM_Save 'MQ01', 'OT202612120010', '"), 1);
    EXPECT_EQ(fake.Count("'1102'"), 1);
}

}  // namespace
}  // namespace card_test
