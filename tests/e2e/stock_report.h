#pragma once
// The stock screen (상품재고, Alt+G on the sale screen) and the report viewer
// its 출  력 opens, as the cashier reaches them, and the viewer's PDF export
// watched while it works: its progress window in front of the viewer it was
// started from, owned by it, gone once the file is whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/held_files.h"
#include "tests/e2e/till_session.h"

namespace e2e {

inline constexpr const char* kStock = "재고현황 조회";
inline constexpr int kSearchX = 10200 + 600, kSearchY = 100 + 250;  // stock screen: 조  회
inline constexpr int kPrintX = 11500 + 600, kPrintY = 100 + 250;    // stock screen: 출  력
// The statement each row the stock grid reaches asks its movements by.
inline constexpr const char* kMovements = "exec Moriq_Sp_JeGo_SuBul_State_Apply_DaiPyo";
inline constexpr const char* kViewer = "재고현황표";
inline constexpr int kPdfX = 2520 + 547, kPdfY = 90 + 277;  // report viewer: PDF 전환
inline constexpr const char* kPdfDialog = "Export to PDF";
inline constexpr const char* kPdfWorking = "PDF 파일을 만들고 있습니다.";  // the PDF export's progress window
// A fill or an export of the demo's thousand goods may take a while under the sanitizers.
inline constexpr std::chrono::seconds kFillWait{240};

// The stock screen opened from the sale screen and its 조  회 done (the search
// ends by asking for the first row's movements): the screen's id, 0 (and a
// failure) when it did not come.
inline unsigned long SearchTheStock(TillSession& till) {
    till.Focus(till.WaitWindow(kSale));
    till.Key("alt+g");
    const unsigned long stock = till.WaitWindow(kStock);
    if (stock == 0) return 0;
    till.Focus(stock);
    till.ClickAt(stock, kSearchX, kSearchY);
    return till.WaitFor(
               "the stock list filled", [&] { return till.StatementCount(kMovements) > 0; }, kFillWait)
               ? stock
               : 0;
}

// The open stock screen's 출  력: the report viewer's id, 0 (and a failure)
// when it did not come.
inline unsigned long PrintTheStock(TillSession& till, unsigned long stock) {
    till.Focus(stock);
    till.ClickAt(stock, kPrintX, kPrintY);
    unsigned long viewer = 0;
    till.WaitFor(
        "the report viewer", [&] { return (viewer = till.FindWindow(kViewer)) != 0; }, kFillWait);
    return viewer;
}

// The open viewer's PDF 전환: its save dialog, with the keyboard (0, and a
// failure, when it does not come).
inline unsigned long OpenPdfSaveDialog(TillSession& till, unsigned long viewer) {
    till.Focus(viewer);
    till.ClickAt(viewer, kPdfX, kPdfY);
    const unsigned long dialog = till.WaitWindow(kPdfDialog);
    if (dialog != 0) till.Focus(dialog);
    return dialog;
}

// Whether `file` is a whole PDF: its header first, its end-of-file marker
// last.
inline bool WholePdf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = pdf.rfind("%%EOF");
    return pdf.rfind("%PDF-", 0) == 0 && end != std::string::npos &&
           pdf.find_first_not_of("\r\n", end + 5) == std::string::npos;
}

// From the open viewer: its PDF export into `file` through the save dialog,
// the till slowed down, shows its progress in front of the viewer and
// belonging to it (picture `shot`) until the file is whole, then the
// progress window goes. The export writes a temporary file and renames it:
// once the file is there, it is whole.
inline void ExportShowsItsProgressInFront(TillSession& till, unsigned long viewer, const std::filesystem::path& file,
                                          const std::string& shot) {
    const unsigned long dialog = OpenPdfSaveDialog(till, viewer);
    ASSERT_NE(dialog, 0UL);
    // The export's file is begun a second and a half after its progress
    // display: the display is due at its next page, whatever the build.
    SlowFirstOpen slow(file.parent_path());
    ASSERT_TRUE(slow.Held()) << "no open can be held here (fanotify needs CAP_SYS_ADMIN)";
    till.TypeText(file.string());
    till.KeyAfterPause("Return");  // the save dialog takes a deliberate Enter
    ASSERT_TRUE(slow.HoldFirstOpen(std::chrono::milliseconds(1500), kFillWait)) << "the export began no file";
    unsigned long progress = 0;
    ASSERT_TRUE(till.SlowTillUntil("the PDF export's progress window", [&] {
        return (progress = till.FindWindow(kPdfWorking)) != 0 || std::filesystem::exists(file);
    }));
    // The till stands still: the window manager alone stacks the window,
    // above the viewer it belongs to (a window of no owner it may leave
    // under the window that has the keyboard).
    const bool inFront = progress != 0 && till.WaitFor(
                                              "the progress window in front of the viewer",
                                              [&] { return till.InFront(progress); }, std::chrono::seconds(10));
    const unsigned long owner = progress != 0 ? till.TransientFor(progress) : 0;
    till.Shot(shot);
    till.ResumeTill();
    ASSERT_NE(progress, 0UL) << "the PDF was written before its progress showed";
    EXPECT_TRUE(inFront);
    EXPECT_EQ(owner, viewer) << "the progress window does not belong to the viewer it was started from";
    ASSERT_TRUE(till.WaitFor(
        "the exported PDF", [&] { return std::filesystem::exists(file); }, kFillWait));
    EXPECT_TRUE(WholePdf(file)) << file;
    ASSERT_TRUE(till.WaitWindowGone(kPdfWorking));
}

}  // namespace e2e
