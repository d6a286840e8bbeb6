#pragma once
// Helpers of the printer tests: run a tool of the machine and take its output,
// and a document printed through the printer object that looks like a slip.
#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <string>

#include "platform/printer/printer.h"

namespace printer_test {

// Runs a shell command; answers its standard output, with its exit status.
inline std::string RunTool(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int rc = pclose(pipe);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// A short slip on the current printer: header, an amount line, the barcode of
// `slipNumber`, the end-of-page fonts; ended.
inline void PrintSampleSlip(const std::string& slipNumber) {
    printer::PrinterObject& p = printer::Printer();
    p.KillDoc();
    p.SetFontSize(10);
    p.SetFontName("FontControl");
    p.SetFontBold(true);
    p.Print("모리크상사 강남점");
    p.SetFontSize(9);
    p.Print(std::string(53, '-'));
    p.SetFontName("verdana");
    p.Print("Americano 아메리카노");
    p.SetFontName("굴림체");
    p.SetFontSize(10);
    double y = p.CurrentY();
    p.Print("승인금액");
    p.SetCurrentX(2900);
    p.SetCurrentY(y);
    p.Print("    15,000");
    p.SetFontSize(20);
    p.SetFontName("Code128");
    p.Print("{A{S" + slipNumber);
    p.SetFontSize(1);
    p.SetFontName("Korean2x1");
    p.SetFontBold(false);
    p.SetFontSize(9.5);
    p.SetFontName("FontControl");
    p.EndDoc();
}

}  // namespace printer_test
