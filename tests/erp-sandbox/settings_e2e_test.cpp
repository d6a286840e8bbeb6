// The settings screen on the ERP sandbox, opened from the sale screen: its
// load, the save (update of the live record, insert when there is none, the
// deleted record made live again), the closing time and the user's store,
// then the sale screen reloading what was saved; every statement run as the
// screen sends it and none failing.
#include "pos/sale/screen_hooks.h"
#include "pos/settings/frm_posinfo.h"
#include "pos/settings/settings_globals.h"
#include "tests/erp-sandbox/sale_e2e_fixture.h"

namespace sandbox_test {
namespace {

class SettingsOnSandbox : public SaleSandboxTest {
protected:
    void SetUp() override {
        SaleSandboxTest::SetUp();
        StartSale();
        InstallPosinfo();
    }
    void TearDown() override {
        G_ShowPosinfo = nullptr;
        ResetSettingsGlobals();
        SaleSandboxTest::TearDown();
    }
    // Opens the settings from the sale screen, changes the header, card use
    // and closing time, saves and closes.
    void EditAndSave() {
        ui->OnModal<Frm_Posinfo>("Frm_Posinfo", [&](Frm_Posinfo& f) {
            EXPECT_EQ(f.TxtGName.Text(), loadedName);
            if (!storeShown) {
                // No record yet: the store and the warehouse are chosen.
                for (int i = 0; i < f.CboSalePlace.ListCount(); ++i)
                    if (f.CboSalePlace.List(i) == "데모 본점") forms::user::SelectItem(f.CboSalePlace, i);
                for (int i = 0; i < f.CboChangGo.ListCount(); ++i)
                    if (f.CboChangGo.List(i) == "본사창고") forms::user::SelectItem(f.CboChangGo, i);
                forms::user::SelectItem(f.CboPanDanGu, 3);
            }
            EXPECT_EQ(f.CboSalePlace.Text(), "데모 본점");
            EXPECT_EQ(f.CboChangGo.Text(), "본사창고");
            f.TxtGName.SetText("모리크 2호점");
            f.TxtUpRemk1.SetText("O'Brien 님 감사합니다");
            f.ChkCardYN.SetValue(forms::vbChecked);
            f.TxtCardIP.SetText("127.0.0.1");
            f.TxtCardPort.SetText("9000");
            f.TxtCardTermid.SetText("T0002");
            f.cboMaH.SetListIndex(22);
            f.cboMaM.SetListIndex(30);
            ui->AutoAnswerOk(true);
            forms::user::Click(f.BtnSave);
            ui->AutoAnswerOk(false);
            // Saved: nothing is left to save, so closing asks nothing, also
            // when the header came from the company's details.
            forms::user::Click(f.BtnClose);
        });
        forms::user::Click(sale().BtnPOSinfo);
        ui->Verify();
    }
    std::string loadedName = "모리크 데모 본점";
    bool storeShown = true;
};

TEST_F(SettingsOnSandbox, SavedSettingsAreStoredAndTheSaleScreenUsesThem) {
    EXPECT_EQ(G_CardUseYN, "N");
    EditAndSave();
    EXPECT_EQ(FailedStatements(), "");
    EXPECT_EQ(Scalar("select GName + '|' + Remk1 + '|' + CardUSe_YN + '|' + Termid + '|' + up_user from "
                     "Comm_Pos_info")
                  .TextOrEmpty(),
              "모리크 2호점|O'Brien 님 감사합니다|Y|T0002|fenwadiro");
    EXPECT_EQ(Scalar("select close_time from Comm_Sale_Place_M where Sale_Place_Code = '001'").TextOrEmpty(), "22:30");
    EXPECT_EQ(
        Scalar("select Sale_Place_Code + '|' + ChangGo_Code from Cominfo_T where user_id = 'fenwadiro'", kConnManage)
            .TextOrEmpty(),
        "001|101");
    // The sale screen took the saved settings.
    EXPECT_EQ(G_GName, "모리크 2호점");
    EXPECT_EQ(G_Remk1, "O'Brien 님 감사합니다");
    EXPECT_EQ(G_CardUseYN, "Y");
    EXPECT_EQ(sale().LblSalePlaceMain.Caption(), "데모 본점");

    // Opened again: the screen shows what was saved.
    loadedName = "모리크 2호점";
    EditAndSave();
    EXPECT_EQ(FailedStatements(), "");
}

TEST_F(SettingsOnSandbox, WithoutALiveRecordTheSaveInsertsOne) {
    Execute("delete from Comm_Pos_info");
    loadedName = "모리크 데모";  // the company's details stand in
    storeShown = false;
    ui->Answer(forms::vbOK, "포스 신규사용자입니다");
    ui->Answer(forms::vbOK, "매장선택이 되어있지 않습니다");  // the new user's first store entry is blank
    EditAndSave();
    EXPECT_EQ(FailedStatements(), "");
    EXPECT_EQ(Scalar("select count(*) from Comm_Pos_info where User_ID = 'fenwadiro' and stts = '0'").TextOrEmpty(),
              "1");
    EXPECT_EQ(G_GName, "모리크 2호점");
    EXPECT_EQ(G_CardUseYN, "Y");
}

TEST_F(SettingsOnSandbox, AUserWhoseRecordWasDeletedSavesItAgain) {
    Execute("update Comm_Pos_info set stts = '9' where User_ID = 'fenwadiro'");
    const std::string address = Scalar("select Point_Search_Url from Comm_Pos_info").TextOrEmpty();
    ASSERT_NE(address, "");
    loadedName = "모리크 데모";  // not the deleted record's header: the company's details
    storeShown = false;
    ui->Answer(forms::vbOK, "포스 신규사용자입니다");
    ui->Answer(forms::vbOK, "매장선택이 되어있지 않습니다");
    EditAndSave();
    EXPECT_EQ(FailedStatements(), "");
    // One row, live again, stamped as created today by the logged-in user;
    // the points addresses the program never writes are kept.
    EXPECT_EQ(Scalar("select count(*) from Comm_Pos_info where User_ID = 'fenwadiro'").TextOrEmpty(), "1");
    EXPECT_EQ(Scalar("select stts + '|' + in_date + '|' + in_user + '|' + up_user + '|' + GName + '|' + "
                     "CardUSe_YN + '|' + Point_Search_Url from Comm_Pos_info")
                  .TextOrEmpty(),
              "0|2026-12-12|fenwadiro||모리크 2호점|Y|" + address);
    EXPECT_EQ(Scalar("select PosVer from Cominfo_T where user_id = 'fenwadiro'", kConnManage).TextOrEmpty(), "3");
    // The sale screen reads the record again.
    EXPECT_EQ(G_GName, "모리크 2호점");
    EXPECT_EQ(G_CardUseYN, "Y");
}

}  // namespace
}  // namespace sandbox_test
