#pragma once
// The serial printer test: a small window of the test mode that takes COM1
// from whatever holds it in this program and sends a fixed pattern to the
// printer there. Shown without waiting:
//
//   forms::Instance<Frm_commTest>().Show();
//   // "연결": the sale screen's printer and display ports closed, COM1 opened
//   //        at "9600,n,8,1"; the box shows "True" or "False"
//   // "프린트": ESC @, four CR LF, 54 times "8", ESC @ to COM1
//   // "닫기": the window goes, and COM1 with it
//
// A port that cannot be opened or written shows "False" and a message; the
// program goes on.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/serial/mscomm.h"

class Frm_commTest : public forms::Form {
public:
    Frm_commTest();

    forms::Line Line1{this, "Line1", {0, 120, 7155, 120}};
    forms::Line Line2{this, "Line2", {0, 150, 7155, 150}};
    forms::TextBox txtinfo{this, "txtinfo", {240, 360, 5355, 4125}, D().Text("Text1").MultiLine()};
    forms::CommandButton cmd_conn{this, "cmd_conn", {5760, 360, 1215, 495}, D().Caption("연결")};
    forms::CommandButton cmdPrint{this, "cmdPrint", {5760, 960, 1215, 495}, D().Caption("프린트")};
    forms::CommandButton cmdClose{this, "cmdClose", {5760, 3990, 1215, 495}, D().Caption("닫기")};
    serial::MSComm MSComm3;  // the tested port

    void Form_Unload(int& Cancel) override;
    void cmd_conn_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

private:
    // The test failed: the box shows "False" and the cashier is told why.
    void PortFailed(long number);
};
