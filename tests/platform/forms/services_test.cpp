// Message boxes, the save-file dialog, clipboard, screen, DoEvents and End.
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/input.h"

using namespace forms;

namespace {

// SetUp runs before each test body, so a test queues its answers on a newly installed headless UI.
// ui only borrows the object that Install hands out.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { ui = &headless::Install(); }
    headless::Headless* ui = nullptr;
};

TEST_F(ServicesTest, MessageBoxesAreRecordedAndAnsweredInOrder) {
    // Answers are queued ahead because MsgBox needs its reply before it returns; the first one
    // queued goes to the first box shown.
    ui->Answer(vbYes);
    ui->Answer(vbCancel, "보류");
    ui->Answer(vbOK);
    // The flags arrive as one sum, 4 + 64 + 256 = 324, and the record must split it back into
    // buttons, icon and default button.
    EXPECT_EQ(MsgBox("삭제하시겠습니까?", vbYesNo + vbInformation + vbDefaultButton2, "선택 삭제"), vbYes);
    EXPECT_EQ(MsgBox("보류전환 및 조회", vbYesNoCancel + vbQuestion, "보류"), vbCancel);
    EXPECT_EQ(MsgBox("매장이 존재하지않습니다."), vbOK);
    const auto& b = ui->Boxes();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].buttons, vbYesNo);
    EXPECT_EQ(b[0].icon, vbInformation);
    EXPECT_EQ(b[0].defaultButton, vbDefaultButton2);
    EXPECT_EQ(b[0].title, "선택 삭제");
    EXPECT_EQ(b[1].answer, vbCancel);
    EXPECT_EQ(b[2].title, "Moriq_POS");  // no title of its own: the program's
    EXPECT_EQ(b[2].icon, 0);
    ui->Verify();
    SetAppTitle("Other");
    ui->Answer(vbOK);
    MsgBox("x");
    EXPECT_EQ(ui->Boxes().back().title, "Other");
}

TEST_F(ServicesTest, WrongOrMissingAnswersFailWithTheBoxText) {
    EXPECT_THROW(MsgBox("첫 번째"), UnexpectedUi);
    ui->Answer(vbYes);
    // The refused Yes still leaves the queue. Otherwise the third box would meet it first, and its
    // failure could not name the text queued with vbOK.
    EXPECT_THROW(MsgBox("확인만", vbOKOnly), UnexpectedUi);  // Yes is no button of an OK box
    ui->Answer(vbOK, "다른 문구");
    EXPECT_THROW(MsgBox("실제 문구"), UnexpectedUi);
    ASSERT_EQ(ui->Failures().size(), 3u);
    EXPECT_NE(ui->Failures()[0].find("첫 번째"), std::string::npos);
    EXPECT_NE(ui->Failures()[2].find("다른 문구"), std::string::npos);
    // Catching the exceptions above does not settle them: Verify throws again because the failures
    // stay listed.
    EXPECT_THROW(ui->Verify(), UnexpectedUi);
}

TEST_F(ServicesTest, OkBoxesCanBeAnsweredAutomatically) {
    ui->AutoAnswerOk(true);
    ui->Answer(vbNo);
    // vbInformation alone leaves the button bits at 0, which is an OK box, so it is answered
    // without taking the queued No. It is recorded all the same.
    EXPECT_EQ(MsgBox("저장되었습니다.", vbInformation, "저장완료"), vbOK);
    EXPECT_EQ(MsgBox("종료하시겠습니까?", vbYesNo), vbNo);  // the queue is kept for real questions
    EXPECT_EQ(ui->Boxes().size(), 2u);
    ui->Verify();
}

TEST_F(ServicesTest, ClearingRecordsKeepsQueuedAnswersAndFailures) {
    EXPECT_THROW(MsgBox("답이 없는 상자"), UnexpectedUi);
    ui->Answer(vbYes);
    ui->Answer(vbNo);
    EXPECT_EQ(MsgBox("첫 질문", vbYesNo), vbYes);
    ui->ClearRecords();
    EXPECT_TRUE(ui->Boxes().empty());
    EXPECT_TRUE(ui->Events().empty());
    EXPECT_EQ(ui->Failures().size(), 1u);  // a failure is still reported at the end
    EXPECT_EQ(MsgBox("둘째 질문", vbYesNo), vbNo);
    ASSERT_EQ(ui->Boxes().size(), 1u);
    EXPECT_EQ(ui->Boxes()[0].prompt, "둘째 질문");
}

TEST_F(ServicesTest, UnusedAnswersAndDriversAreReported) {
    ui->Answer(vbYes);
    EXPECT_THROW(ui->Verify(), UnexpectedUi);
    // Verify reports the unused answer but does not take it off the queue.
    EXPECT_EQ(ui->PendingAnswers(), 1);
    auto& fresh = headless::Install();
    // No form named Frm_X is shown, so the driver stays pending, and that alone makes Verify
    // throw.
    fresh.OnModal("Frm_X", [](Form&) {});
    EXPECT_EQ(fresh.PendingDrivers(), 1);
    EXPECT_THROW(fresh.Verify(), UnexpectedUi);
}

TEST_F(ServicesTest, SaveFileDialogAnswersPathAndTitle) {
    SaveFileRequest r;
    r.title = "Export to Excel";
    r.filters = ParseFilters("Excel Format (*.xls)| *.xls");
    r.defaultExt = "*.xls";
    r.overwritePrompt = true;
    r.initialDir = "/tmp/reports";
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Excel Format (*.xls)");
    // The blank after the bar in the filter string is trimmed from the pattern.
    EXPECT_EQ(r.filters[0].pattern, "*.xls");

    ui->AnswerSaveFile("/home/shop/daily");  // typed without an extension
    auto a = SaveFileDialog(r);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->path, "/home/shop/daily.xls");
    EXPECT_EQ(a->title, "daily.xls");

    ui->AnswerSaveFile("/home/shop/day.2024.xls");
    a = SaveFileDialog(r);
    ASSERT_TRUE(a);
    // Only the ending counts as the extension: the inner dot does no harm, and no second .xls is
    // added.
    EXPECT_EQ(a->path, "/home/shop/day.2024.xls");

    ui->CancelSaveFile();
    EXPECT_FALSE(SaveFileDialog(r));

    // The cancelled dialog is recorded too, which makes three requests.
    ASSERT_EQ(ui->SaveFileRequests().size(), 3u);
    const auto& seen = ui->SaveFileRequests()[0];
    EXPECT_EQ(seen.title, "Export to Excel");
    EXPECT_TRUE(seen.overwritePrompt);
    EXPECT_EQ(seen.initialDir, "/tmp/reports");
    EXPECT_THROW(SaveFileDialog(r), UnexpectedUi);  // no answer queued
}

TEST_F(ServicesTest, FiltersWithSeveralEntries) {
    auto f = ParseFilters("Portable Document Format (*.PDF)|*.PDF|All files|*.*");
    // Parts pair up as description and pattern, so four parts make two filters. filterIndex counts
    // from 1, so index 2 below means f[1].
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[1].pattern, "*.*");
    SaveFileRequest r;
    r.filters = f;
    r.filterIndex = 2;  // "*.*" has no extension: the default one is taken
    r.defaultExt = "pdf";
    ui->AnswerSaveFile("out");
    EXPECT_EQ(SaveFileDialog(r)->path, "out.pdf");
}

TEST_F(ServicesTest, ClipboardScreenAndPointer) {
    Clipboard.SetText("00-1A-2B-3C-4D-5E");
    EXPECT_EQ(Clipboard.GetText(), "00-1A-2B-3C-4D-5E");
    Clipboard.Clear();
    EXPECT_EQ(Clipboard.GetText(), "");
    // 1440 twips to the inch at 96 pixels to the inch gives 15 twips per pixel.
    EXPECT_EQ(Screen.TwipsPerPixelX(), 15);
    EXPECT_EQ(Screen.TwipsPerPixelY(), 15);
    EXPECT_EQ(Screen.Width(), 1920 * 15);
    Screen.SetMousePointer(vbHourglass);
    EXPECT_EQ(Screen.MousePointer(), vbHourglass);
    Screen.SetMousePointer(vbDefault);
    EXPECT_EQ(Screen.MousePointer(), vbDefault);
    EXPECT_EQ(Screen.ActiveForm(), nullptr);
}

TEST_F(ServicesTest, DoEventsLetsEventSourcesRaiseTheirEvents) {
    int polls = 0;
    // The lambda refers to the local polls, so the source must be removed before the test returns.
    // The third DoEvents shows that removal works.
    int id = AddEventSource([&] { ++polls; });
    DoEvents();
    DoEvents();
    RemoveEventSource(id);
    DoEvents();
    EXPECT_EQ(polls, 2);
}

TEST_F(ServicesTest, EndUnloadsEverythingWithoutEventsAndKeepsTheClipboard) {
    struct F : Form {
        F() : Form("F") {}
        void Form_Unload(int&) override { ++unloads; }
        int unloads = 0;
    } f;
    f.Show();
    Clipboard.SetText("address");
    try {
        End(3);
        // Reached only if End returns; it has to leave by throwing.
        FAIL();
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.unloads, 0);
    EXPECT_EQ(ui->EndedWith(), 3);
    EXPECT_EQ(Clipboard.GetText(), "address");
    // f is still in scope here: unloading takes a form out of the collection without destroying
    // the object.
    EXPECT_TRUE(Forms().empty());
}

}  // namespace
