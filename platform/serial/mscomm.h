#pragma once
// The serial-port control: a port number, a settings text, open and close,
// text and bytes out, what came in, and a receive event. A screen holds it as a
// member, as it holds its other controls, and wires its event like theirs:
//
//   serial::MSComm MSComm2;                          // in the form's class
//   Handle(MSComm2.OnComm, &Frm_Card::MSComm2_OnComm);
//
//   MSComm2.SetCommPort(3);                          // COM3 -> device by the platform configuration
//   MSComm2.SetSettings("9600,n,8,1");
//   MSComm2.SetRThreshold(1);                        // OnComm for every arrival
//   MSComm2.SetPortOpen(true);                       // 8005 when another control or program holds it
//   MSComm2.Output("합계금액");                      // UTF-8 text, sent in code page 949
//   MSComm2.OutputBytes("\x1b\x70\x00\x01\x01"s);    // bytes sent as they are
//   if (MSComm2.CommEvent() == serial::comEvReceive) text = MSComm2.Input();
//   MSComm2.SetPortOpen(false);
//
// COM<n> is the device the platform configuration names for it
// (sys::ComPortDevice). A device is held by one control at a time, in this
// program and against every other program that locks serial devices (the
// payment library does): a second open fails with 8005 until the first control
// closes the port, so two controls on one device hand it over by closing one
// before opening the other. Failures throw serial::Error (serial_error.h).
//
// Received bytes are collected while the form runtime handles events (DoEvents,
// the window system's loop): the control is one of the runtime's device event
// sources while its port is open. When RThreshold is above 0 and the bytes
// collected reach it, CommEvent becomes comEvReceive and OnComm fires, once per
// arrival.
//
// The port closes with the control; a screen that is unloaded but lives on
// closes its ports itself when the system's screen would have lost them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/types.h"
#include "platform/serial/serial_error.h"

namespace serial {

// CommEvent values.
constexpr int comEvReceive = 2;  // received bytes reached RThreshold

class MSComm {
public:
    MSComm();
    ~MSComm();
    MSComm(const MSComm&) = delete;
    MSComm& operator=(const MSComm&) = delete;

    // Port number: 1 = COM1. Setting it while the port is open raises 8000; a
    // number outside 1 to 255 raises 8002.
    std::int16_t CommPort() const { return commPort_; }
    void SetCommPort(std::int16_t port);

    // "<baud>,<parity>,<data bits>,<stop bits>" (line_settings.h); default
    // "9600,n,8,1". A text that cannot be applied raises 380 and leaves the
    // settings as they were; on an open port the new settings apply at once.
    const std::string& Settings() const { return settings_; }
    void SetSettings(std::string text);

    // Bytes Input takes at most; 0 = everything received. Negative raises 380.
    int InputLen() const { return inputLen_; }
    void SetInputLen(int length);

    // Received bytes that raise OnComm; 0 = no receive event. Negative raises 380.
    int RThreshold() const { return rThreshold_; }
    void SetRThreshold(int count);

    // Opening: 8005 when the port is open already or another control or
    // program holds the device; 8002 when the port has no device, the device
    // does not exist or is not a serial device, or may not be opened; 8015
    // when it refuses the settings. Closing a closed port does nothing;
    // closing waits (briefly) for what was written to leave.
    bool PortOpen() const { return port_ != nullptr; }
    void SetPortOpen(bool open);
    // The device of the open port ("" when closed).
    std::string Device() const;

    // Writes text in code page 949 (a character without a CP949 form goes out
    // as "?"). 8018 on a closed port, 8021 when the device fails or takes
    // nothing for a few seconds.
    void Output(std::string_view text);
    // Writes bytes as they are (device commands, already encoded text).
    void OutputBytes(std::string_view bytes);

    // Bytes received and not yet taken. Setting 0 discards them; any other
    // value raises 380. 8018 on a closed port, 8020 when the device failed.
    int InBufferCount();
    void SetInBufferCount(int count);
    // Takes up to InputLen received bytes (all when 0) as text: bytes of code
    // page 949 read into UTF-8 (a byte that begins no character becomes "?";
    // a double-byte character whose second byte has not arrived yet stays for
    // the next call when everything is taken). 8018 on a closed port.
    std::string Input();
    // The same as bytes, unconverted.
    std::string InputBytes();

    // What raised the last OnComm (comEvReceive); 0 before any.
    int CommEvent() const { return commEvent_; }
    forms::Event<> OnComm;

private:
    struct Port;
    void Open();
    void Close();
    Port& OpenPort();
    static void Poll(const std::weak_ptr<Port>& weak);
    std::string Take(bool asText);

    std::int16_t commPort_ = 1;
    std::string settings_ = "9600,n,8,1";
    int inputLen_ = 0;
    int rThreshold_ = 0;
    int commEvent_ = 0;
    std::shared_ptr<Port> port_;
};

}  // namespace serial
