// A card slip drawn through the folder backend: its PDF text read back with
// pdftotext, its barcode read back from the PNG with zbarimg. The PNG stays in
// the test's build folder for a person to look at.
#include "tests/pos/slips/slips_fixture.h"

#include <filesystem>

#include "platform/printer/page_backends.h"
#include "pos/slips/at_sale.h"
#include "tests/platform/printer/tools.h"
#include "tests/support/temp_dir.h"

namespace slips_test {
namespace {

TEST_F(SlipsTest, TheCardSlipRendersWithItsTextsAndABarcodeOfTheSlipNumber) {
    test_support::TempDir dir;
    auto folder = std::make_shared<printer::FolderBackend>(dir.path());
    printer::InstallPrinters({{"SEWOO WTP-150", folder}});
    SlipValues v = CardSaleWithMember();
    v.LblSlNo = "(과)OT202612120001";
    ReceptPrint(v);
    const auto& files = folder->LastFiles();
    ASSERT_EQ(files.size(), 2u);

    std::string text = printer_test::RunTool("pdftotext -layout '" + files[0].string() + "' -");
    for (const char* expected : {"모리크상사 강남점", "[신용승인정보(고객용)]", "9410-****-****-1234(**/**)",
                                 "아메리카노", "4,500", "15,000", "회원성명", "1,150", "교환은 7일 이내", "담당자 : 김점원"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    int status = -1;
    std::string code = printer_test::RunTool("zbarimg --quiet --raw '" + files[1].string() + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(code, "OT202612120001\n");

    std::error_code ec;
    std::filesystem::copy_file(files[1], "slip_card_customer.png", std::filesystem::copy_options::overwrite_existing,
                               ec);
    EXPECT_FALSE(ec) << ec.message();
}

// Every copy's barcode, drawn and read back from its PNG, is the slip number
// alone, the label's "(과)" left out.
TEST_F(SlipsTest, EveryCopysRenderedBarcodeReadsAsTheSlipNumber) {
    test_support::TempDir dir;
    auto folder = std::make_shared<printer::FolderBackend>(dir.path());
    printer::InstallPrinters({{"SEWOO WTP-150", folder}});
    SlipValues v = CardSaleWithMember();
    v.LblSlNo = "(과)OT202612120007";
    v.CashMsgCd = "7100";
    v.CashAmount = "00015000";
    v.CashReceiptKind = "0";
    const std::pair<const char*, void (*)(const SlipValues&)> copies[] = {
        {"Card", ReceptPrint},         {"Card_Pan", CardReceptPrint_Pan}, {"Card_Recover", CardReceptPrint_Recover},
        {"Cash", CashReceptPrint},     {"Cash_Pan", CashReceptPrint_Pan},
    };
    for (const auto& [name, print] : copies) {
        print(v);
        const auto& files = folder->LastFiles();
        ASSERT_EQ(files.size(), 2u) << name;
        int status = -1;
        std::string code = printer_test::RunTool("zbarimg --quiet --raw '" + files[1].string() + "'", &status);
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(code, "OT202612120007\n") << name;
    }
}

}  // namespace
}  // namespace slips_test
