// The printer object on recording printers: the printer list and the current
// printer, the document's life, positions and fonts as every operation records them.
#include <gtest/gtest.h>

#include "platform/printer/errors.h"
#include "platform/printer/printer.h"
#include "platform/printer/recording.h"
#include "platform/sys/config.h"
#include "platform/vb/error.h"

namespace {

using printer::OpKind;

// Three recording printers stand in for devices. The one listed first is current until a test
// selects another, so output without a selection lands in "first".
class PrinterObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        printer::InstallPrinters({{"Microsoft Print to PDF", first}, {"SEWOO WTP-150", sewoo},
                                  {"SAMSUNG STP-131", samsung}});
    }
    // The printer list and the configuration are shared by the whole process; both are put back so
    // that no test sees the printers of another.
    void TearDown() override {
        printer::ResetPrinters();
        sys::ResetConfig();
    }
    std::shared_ptr<printer::RecordingBackend> first = std::make_shared<printer::RecordingBackend>();
    std::shared_ptr<printer::RecordingBackend> sewoo = std::make_shared<printer::RecordingBackend>();
    std::shared_ptr<printer::RecordingBackend> samsung = std::make_shared<printer::RecordingBackend>();
    // Taken before SetUp installs the printers, so the tests rely on Printer() giving the same
    // object after the list has changed.
    printer::PrinterObject& p = printer::Printer();
};

// Builds an expected line with all its fields, so that one comparison covers position, font,
// colour, text and height together.
printer::DrawnLine Drawn(double x, double y, const std::string& font, double size, bool bold, long color,
                        const std::string& text, double height) {
    printer::DrawnLine line;
    line.x = x;
    line.y = y;
    line.font.name = font;
    line.font.size = size;
    line.font.bold = bold;
    line.color = color;
    line.text = text;
    line.height = height;
    return line;
}

// Answers 0 when nothing was thrown, so a missing error shows up as a wrong number. Exceptions
// other than vb::Error pass through and fail the test.
long ErrorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}

TEST(PrinterListTest, PrintersComeFromTheConfigurationInItsOrderAndTheFirstIsCurrent) {
    // The third entry has a backend text that names no known kind; it is still listed, and its
    // error comes only when a document is sent.
    sys::PlatformConfig cfg = sys::ParsePlatformConfig(
        "[printers]\nSAMSUNG STP-131 = record\nSEWOO WTP-150 = record\nBad = telex:9\n", "/tmp/p.conf");
    // The configuration is set first and the list reset after it, so that the printers are then
    // taken from the new configuration.
    sys::SetConfig(cfg);
    printer::ResetPrinters();
    auto list = printer::Printers();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].DeviceName, "SAMSUNG STP-131");
    EXPECT_EQ(list[1].DeviceName, "SEWOO WTP-150");
    EXPECT_EQ(printer::Printer().DeviceName(), "SAMSUNG STP-131");
    // The cast gives null if "record" had made some other kind of backend, which the assertion
    // below catches before the pointer is used.
    auto rec = std::dynamic_pointer_cast<printer::RecordingBackend>(printer::BackendOf("SAMSUNG STP-131"));
    ASSERT_TRUE(rec);
    printer::Printer().Print("x");
    printer::Printer().EndDoc();
    EXPECT_EQ(rec->Documents().size(), 1u);

    // A backend text that names nothing fails the document, with the reason.
    ASSERT_TRUE(printer::SelectPrinter({"Bad"}));
    printer::Printer().Print("x");
    try {
        printer::Printer().EndDoc();
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, printer::kErrPrinter);
        EXPECT_NE(e.description.find("unknown printer backend \"telex:9\""), std::string::npos) << e.description;
    }
    EXPECT_FALSE(printer::Printer().DocumentOpen());
    printer::ResetPrinters();
    sys::ResetConfig();
}

// The cases run in order and share the current printer: the two that find nothing expect the SEWOO
// printer because the first case selected it.
TEST_F(PrinterObjectTest, SelectionTakesTheFirstExactNameAndKeepsTheCurrentWithoutOne) {
    struct Case {
        std::vector<std::string_view> names;
        bool found;
        std::string current;
    } cases[] = {
        {{"SEWOO WTP-150"}, true, "SEWOO WTP-150"},
        {{"sewoo wtp-150"}, false, "SEWOO WTP-150"},  // case counts; the current stays
        {{"SEWOO WTP-15"}, false, "SEWOO WTP-150"},
        {{"VENDOR THERMAL PRINTER", "SAMSUNG STP-131"}, true, "SAMSUNG STP-131"},
        // Two wanted names: the one listed first among the printers wins.
        {{"SAMSUNG STP-131", "Microsoft Print to PDF"}, true, "Microsoft Print to PDF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printer::SelectPrinter(c.names), c.found) << c.current;
        EXPECT_EQ(p.DeviceName(), c.current);
    }
}

TEST_F(PrinterObjectTest, TheDocumentOpensAtTheFirstOutputAndGoesToTheCurrentPrinterAtEndDoc) {
    printer::SelectPrinter({"SEWOO WTP-150"});
    p.SetFontSize(9);
    p.SetFontName("FontControl");
    EXPECT_FALSE(p.DocumentOpen());
    // No document is open yet, so no document may arrive. The call itself is still recorded, as
    // the first EndDoc in the list of operations below.
    p.EndDoc();  // nothing printed: nothing sent
    EXPECT_TRUE(sewoo->Documents().empty());

    p.SetFontBold(true);
    p.Print("상호 매장");
    EXPECT_TRUE(p.DocumentOpen());
    p.SetFontSize(10);
    p.SetFontName("굴림체");
    // The position is kept before the label is printed, since Print moves down a line. Setting it
    // back puts the amount on the label's line: both stand at 216, the height of the first line at
    // 9 points.
    double y = p.CurrentY();
    p.Print("승인금액");
    p.SetCurrentX(2900);
    p.SetCurrentY(y);
    p.SetForeColor(255);
    p.Print("    15,000");
    p.EndDoc();

    ASSERT_EQ(sewoo->Documents().size(), 1u);
    const auto& doc = sewoo->Documents()[0];
    EXPECT_EQ(doc.printerName, "SEWOO WTP-150");
    ASSERT_EQ(doc.lines.size(), 3u);
    EXPECT_EQ(doc.lines[0], Drawn(0, 0, "FontControl", 9, true, 0, "상호 매장", 216));
    EXPECT_EQ(doc.lines[1], Drawn(0, 216, "굴림체", 10, true, 0, "승인금액", 240));
    EXPECT_EQ(doc.lines[2], Drawn(2900, 216, "굴림체", 10, true, 255, "    15,000", 240));
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_EQ(p.CurrentY(), 0);  // a new document starts at the top
    EXPECT_TRUE(first->Documents().empty());
    EXPECT_TRUE(samsung->Documents().empty());

    // Every operation is recorded in order, the prints with font and position.
    std::vector<OpKind> kinds;
    for (const auto& op : sewoo->Operations()) kinds.push_back(op.kind);
    // Reading CurrentY leaves no entry; the setters, the prints and both EndDoc calls do.
    EXPECT_EQ(kinds, (std::vector<OpKind>{OpKind::FontSize, OpKind::FontName, OpKind::EndDoc, OpKind::FontBold,
                                          OpKind::Print, OpKind::FontSize, OpKind::FontName, OpKind::Print,
                                          OpKind::CurrentX, OpKind::CurrentY, OpKind::ForeColor, OpKind::Print,
                                          OpKind::EndDoc}));
    // Counted from 0, entry 11 is the third Print, the one between ForeColor and the last EndDoc.
    const auto& last = sewoo->Operations()[11];
    EXPECT_EQ(last.text, "    15,000");
    EXPECT_EQ(last.x, 2900);
    EXPECT_EQ(last.y, 216);
    EXPECT_EQ(last.font, (printer::Font{"굴림체", 10, true}));
}

// The position is moved before the discard to show that KillDoc resets it too, and not only the
// lines drawn so far.
TEST_F(PrinterObjectTest, KillDocDiscardsTheUnfinishedDocument) {
    p.Print("old");
    p.SetCurrentX(500);
    p.KillDoc();
    EXPECT_FALSE(p.DocumentOpen());
    EXPECT_EQ(p.CurrentX(), 0);
    p.Print("new");
    p.EndDoc();
    ASSERT_EQ(first->Documents().size(), 1u);
    ASSERT_EQ(first->Documents()[0].lines.size(), 1u);
    EXPECT_EQ(first->Documents()[0].lines[0].text, "new");
    // Entries 0 and 1 are the print of "old" and the new CurrentX.
    EXPECT_EQ(first->Operations()[2].kind, OpKind::KillDoc);
}

// A line is 24 twips high per point of font size, so 9.5 points give 228; a height rounded to
// whole points would miss that case.
TEST_F(PrinterObjectTest, LineHeightFollowsTheFontSizeIncludingHalves) {
    struct Case {
        double size;
        double height;
    } cases[] = {{9, 216}, {9.5, 228}, {10, 240}, {11, 264}, {20, 480}, {1, 24}};
    for (const auto& c : cases) {
        p.SetFontSize(c.size);
        // The lines go into one document, so each height is measured as the way CurrentY moves
        // from where the line before ended.
        double y = p.CurrentY();
        p.SetCurrentX(123);
        p.Print("a");
        EXPECT_EQ(p.CurrentY() - y, c.height) << c.size;
        EXPECT_EQ(p.CurrentX(), 0);
    }
}

TEST_F(PrinterObjectTest, FailuresAreRuntimeErrorsAndLeaveNoDocumentOpen) {
    // A rejected size must leave the old one in force, here the 10 points the printer starts with.
    EXPECT_EQ(ErrorNumberOf([&] { p.SetFontSize(0); }), printer::kErrInvalidPropertyValue);
    EXPECT_EQ(p.FontSize(), 10);

    // With failing output the Print still succeeds and the error comes at EndDoc, when the
    // document is sent.
    first->FailOutput(true);
    p.Print("a");
    EXPECT_EQ(ErrorNumberOf([&] { p.EndDoc(); }), printer::kErrPrinter);
    EXPECT_FALSE(p.DocumentOpen());

    // Here the error comes from the Print itself, in the middle of a document, and must close that
    // document as well.
    first->FailWhen([](const printer::Operation& op) { return op.kind == OpKind::Print && op.text == "boom"; });
    EXPECT_EQ(ErrorNumberOf([&] { p.Print("boom"); }), printer::kErrPrinter);
    EXPECT_FALSE(p.DocumentOpen());

    // With an empty list the printer object still answers, with an empty name; only printing is an
    // error, with a number of its own.
    printer::InstallPrinters({});
    EXPECT_EQ(printer::Printer().DeviceName(), "");
    EXPECT_EQ(ErrorNumberOf([&] { printer::Printer().Print("a"); }), printer::kErrNoPrinter);
}

}  // namespace
