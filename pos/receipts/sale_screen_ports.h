#pragma once
// The sale screen's serial-port controls as the screens of the receipts area
// reach them: the receipt printer's port and the customer display's port. The
// sale screen names its two controls here when it is created:
//
//   G_SaleScreenPorts = {&MSComm2, &MSComm1};
//
// A port left null is not there to be closed (a test without a sale screen).
#include "platform/serial/mscomm.h"

struct SaleScreenPorts {
    serial::MSComm* MSComm2 = nullptr;  // the serial receipt printer (G_PortKind)
    serial::MSComm* MSComm1 = nullptr;  // the customer pole display (COM4)
};

inline SaleScreenPorts G_SaleScreenPorts;
