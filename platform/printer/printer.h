#pragma once
// The printer object of the form runtime. The machine's printers are the
// platform configuration's [printers], in the order of the file; one of them is
// the current printer of the whole process (at start the first one listed, as
// the system's default printer), and every drawing call goes to it.
//
//   printer::SelectPrinter({"SEWOO WTP-150"});   // first exact name; none: keep the current
//   printer::PrinterObject& p = printer::Printer();
//   p.KillDoc();                                  // drop an unfinished document
//   p.SetFontSize(9); p.SetFontName("FontControl"); p.SetFontBold(true);
//   p.Print("상호 매장");                         // opens the document; X = 0, Y += line height
//   p.SetCurrentX(2900); p.SetCurrentY(y); p.Print("    15,000");
//   p.EndDoc();                                   // hands the document to the backend
//
// The backend of a printer is its configured text:
//   record          keeps every operation and document in memory (tests)
//   pdf:<folder>    writes each document as PDF and PNG into the folder
//   cups:<queue>    sends each document as PDF to the CUPS queue
// Failures are vb::Error with the numbers of errors.h.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer/backend.h"

namespace printer {

struct PrinterInfo {
    std::string DeviceName;
};

// The printers in their order.
std::vector<PrinterInfo> Printers();

// Makes the first printer (in list order) whose device name equals one of
// `deviceNames` exactly, case included, the current printer. Answers whether
// one was found; without a match the current printer stays.
bool SelectPrinter(const std::vector<std::string_view>& deviceNames);

class PrinterObject {
public:
    // Device name of the current printer ("" when there is none).
    std::string DeviceName() const;

    // Discards the unfinished document, if any.
    void KillDoc();
    // Ends the document and hands it to the current printer's backend; without
    // a document nothing is sent. The position goes back to 0, 0 either way.
    void EndDoc();

    const std::string& FontName() const { return font_.name; }
    void SetFontName(std::string name);
    double FontSize() const { return font_.size; }
    void SetFontSize(double points);  // error 380 for 0 or below
    bool FontBold() const { return font_.bold; }
    void SetFontBold(bool bold);
    long ForeColor() const { return color_; }
    void SetForeColor(long color);

    double CurrentX() const { return x_; }
    void SetCurrentX(double twips);
    double CurrentY() const { return y_; }
    void SetCurrentY(double twips);

    // Draws `text` at the position in the current font (the first output opens
    // a document), then X = 0 and Y += the line height of the font.
    void Print(std::string_view text = {});

    bool DocumentOpen() const { return open_; }

    // Width in twips that `text` takes in the current font, as the page is
    // drawn (TextWidth of the Windows printer object).
    double TextWidth(std::string_view text) const;
    // Width in twips of the current printer's printable area (ScaleWidth of
    // the Windows printer object): nothing drawn should pass it.
    double ScaleWidth() const;
    // What the open document holds so far (empty when none is open).
    const Document& OpenDocument() const { return doc_; }

private:
    friend void ResetPrinters();
    friend bool SelectPrinter(const std::vector<std::string_view>&);
    void Send(const Operation& op);
    void Discard();

    Font font_;
    long color_ = 0;
    double x_ = 0;
    double y_ = 0;
    bool open_ = false;
    Document doc_;
};

// The one printer object of the process.
PrinterObject& Printer();

// The backend of a printer, by exact device name (nullptr when there is none),
// e.g. to read what a "record" printer kept.
std::shared_ptr<Backend> BackendOf(std::string_view deviceName);

// The backend that a configured text names; a text that names none gives a
// backend whose every document fails with the reason.
std::shared_ptr<Backend> MakeBackend(const std::string& printerName, const std::string& text);

// For tests: these printers, in this order, instead of the configured ones; the
// first becomes current and the printer object starts afresh.
void InstallPrinters(std::vector<std::pair<std::string, std::shared_ptr<Backend>>> printers);
// Forgets the printers and the printer object's state; the next use reads the
// configuration again.
void ResetPrinters();

}  // namespace printer
