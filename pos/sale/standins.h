#pragma once
// Stand-ins for what the sale screen's second half brings (the serial-port
// control of the receipt printer and the customer display, the number pad).
// Each keeps the hand-off its caller relies on and is replaced when the real
// one lands:
//   - SalePort            -> the serial-port control of platform/serial;
//   - CalPadRequest       -> Frm_Cal (G_CalValue = mode, Show vbModal, read G_CalValue);
//   - Frm_Sale::PrinterPortOpen / CustomerDisplay (standins.cpp) -> the
//     receipt-printer port and customer display routines.
//
//   std::string number = CalPadRequest("QtyChange");   // "" = closed without a number
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/controls.h"

// A serial-port control as the sale screen uses it: port number, settings,
// input length, open flag and output. This stand-in opens no device; it
// records what was written, so the routines above it can be checked.
class SalePort {
public:
    std::int16_t CommPort() const { return port_; }
    void SetCommPort(std::int16_t port) { port_ = port; }
    const std::string& Settings() const { return settings_; }
    void SetSettings(std::string s) { settings_ = std::move(s); }
    int InputLen() const { return inputLen_; }
    void SetInputLen(int n) { inputLen_ = n; }
    bool PortOpen() const { return open_; }
    void SetPortOpen(bool on) { open_ = on; }
    // Writes bytes (code page 949 already); error 8018 on a closed port.
    void Output(const std::string& bytes);
    const std::vector<std::string>& Written() const { return written_; }
    void Forget() { written_.clear(); }

private:
    std::int16_t port_ = 1;
    std::string settings_ = "9600,n,8,1";
    int inputLen_ = 0;
    bool open_ = false;
    std::vector<std::string> written_;
};

// The number pad: shows it modally with `mode` ("pricechange" or
// "QtyChange") in G_CalValue and answers what it handed back ("" when it
// was closed without a number). G_CalValue is "" afterwards.
std::string CalPadRequest(const std::string& mode);

// The stand-in number pad, a form named "Frm_Cal" with the number box
// TxtCal and the buttons BtnCalOK and BtnCalClose.
class Frm_CalStandIn : public forms::Form {
public:
    Frm_CalStandIn();
    forms::TextBox TxtCal{this, "TxtCal", {135, 135, 3345, 480}, D().Align(forms::vbRightJustify)};
    forms::CommandButton BtnCalOK{this, "BtnCalOK", {135, 4440, 1590, 870}, D().Caption("확 인")};
    forms::CommandButton BtnCalClose{this, "BtnCalClose", {1800, 4440, 1635, 870}, D().Caption("닫 기")};
    void Form_Activate() override;
    void BtnCalOK_Click();
    void BtnCalClose_Click();
};
