#pragma once
// The member register on the scripted database: a company with two grades,
// a fixed clock, and a driver that works the register while it is shown.
#include <functional>
#include <string>
#include <vector>

#include "members_fixture.h"
#include "platform/sys/clock.h"
#include "platform/sys/config.h"
#include "platform/sys/process.h"
#include "platform/vb/dates.h"
#include "pos/members/frm_member.h"
#include "tests/support/temp_dir.h"

namespace members_test {

inline const char* const kDetail = "Moriq_Sp_Comm_Member_Select_Detail";
inline const char* const kList = "Moriq_Sp_Comm_Member_Select '";
inline const char* const kSave = "Moriq_Sp_Comm_Member_SAVE";

inline const std::vector<std::string> kDetailCols = {
    "Mid",  "OffID",  "Mname",   "Mhp",  "Mtel",       "MjuminNo",        "MPost",      "MAddr",
    "Msex", "Memail", "DEPOSIT", "REMK", "MSALEPLACE", "SALE_PLACE_NAME", "MemberGrade"};

class RegisterTest : public MembersTest {
protected:
    void SetUp() override {
        MembersTest::SetUp();
        ui->AutoAnswerOk(true);
        sys::SetProgramFolder(dir.path());
        {
            // The layout file Grid.ini lands in the configuration's folder.
            sys::PlatformConfig config = sys::Config();
            config.sourceFile = dir.path() / "platform.conf";
            sys::SetConfig(config);
        }
        G_UserName = "관리자";
        G_SalePlaceCode = "S01";
        sys::SetFixedNow(vb::DateAdd("n", 14 * 60 + 5, vb::DateSerial(2026, 3, 4)));
        fake.On("from Comm_MemberGrade")
            .Rows({"Member_Grade", "Member_GradeName", "DisPercent"}, {{"01", "일반", 0}, {"02", "VIP", 10}});
    }
    void TearDown() override {
        sys::ClearFixedNow();
        sys::ClearProgramFolder();
        MembersTest::TearDown();
    }
    // A member as the detail procedure answers it.
    static std::vector<db::Value> Member(const std::string& mid, const std::string& offId, const std::string& name) {
        return {mid,    offId,   name,  "010-1", "02-1", "800101-1234567", "04500", "서울 중구 : 1-2",
                "남자", "a@b.c", "100", "메모",  "S01",  "본점",           "02"};
    }
    void Answers(const std::vector<db::Value>& row) { fake.On(kDetail).Rows(kDetailCols, {row}); }
    // Opens the register from the member finder, as the sale screen does, and
    // picks 박철수 (M002) from its list; answers whether the finder stayed open.
    bool PickFromTheRegister() {
        fake.On(kList).Rows({"MID", "MName", "MTEL", "Mhp", "OffID", "MSALEPLACE", "Sale_Place_Name", "in_Date"},
                            {{"M002", "박철수", "", "", "WW2", "S01", "본점", ""}});
        ui->Answer(forms::vbYes, "회원코드 박철수 고객으로 주문을 진행하시겠습니까?");
        ui->OnModal<Frm_Member>("Frm_Member", [&](Frm_Member& f) {
            forms::user::SetText(f.TxtSName, "박");
            forms::user::Click(f.BtnSearch);
            forms::user::DblClickCell(f.sps, 2, 1);
            EXPECT_FALSE(f.IsLoaded());
        });
        return members_test::MembersTest::Run([](Frm_MemberFind& d) { forms::user::Click(d.BtnRegist); });
    }
    // Shows the register; `work` acts in it; it is closed afterwards when
    // `work` left it open.
    void Run(const std::function<void(Frm_Member&)>& work) {
        ui->OnModal<Frm_Member>("Frm_Member", [&](Frm_Member& f) {
            work(f);
            if (f.IsLoaded()) forms::user::Click(f.BtnClose);
        });
        reg.Show(forms::vbModal);
    }
    std::vector<std::string> Texts(const std::string& fragment) const {
        std::vector<std::string> found;
        for (const db::FakeEvent& e : fake.Statements())
            if (e.sql.find(fragment) != std::string::npos) found.push_back(e.sql);
        return found;
    }
    // Loads a member through the member-number box.
    static void CardLookup(Frm_Member& f, const std::string& offId) {
        forms::user::SetText(f.TxtOffID, offId);
        forms::user::Press(f.TxtOffID, forms::vbKeyReturn);
    }
    test_support::TempDir dir;
    Frm_Member& reg = forms::Instance<Frm_Member>();
};

}  // namespace members_test
