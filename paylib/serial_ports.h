#pragma once
// Terminals on serial ports: ports 1 to 10 (COM1 to COM10, mapped to serial
// devices by the platform configuration) opened by OpenConnection and kept
// open until CloseConnection, block reads and writes, framed messages up to
// ETX, Johab text with an LRC byte, and the LRC itself.
//
// The ports live in ten process-wide slots and take no lock: callers use the
// serial exports from one thread at a time.
#include <cstdint>

#ifndef ZTB_EXPORT
#define ZTB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

extern "C" {
// Receives the library's serial-port messages (what would be message boxes:
// "Port Open Error in DLL" with the device, "<CE-n>" with an I/O error number).
// window is the window handle the caller passed, or null.
typedef void (*ZtbSerialMessageHook)(void* window, const char* text, const char* caption);
}

// Installs the hook for serial-port messages and answers the one it replaces.
// A null hook restores the default, which writes the message to standard
// error.
ZTB_EXPORT ZtbSerialMessageHook SetSerialMessageHook(ZtbSerialMessageHook hook) noexcept;

// Opens and configures port portNumber (1 to 10) for exclusive use: baud rate,
// data bits (5 to 8), parity text (N, O or E, either case) and stop-bits text
// ("1" or "2"), raw 8-bit input and output, XON/XOFF both ways, no hardware
// flow control, DTR and RTS raised. Opening a port that is open closes it
// first. Answers 1, or 0 when the port cannot be opened or the settings are
// not supported (reported through the message hook) or cannot be applied.
ZTB_EXPORT int32_t OpenConnection(void* window, int32_t portNumber, int32_t baudRate,
                                  int32_t dataBits, const char* parity, const char* stopBits) noexcept;
// Drops DTR, discards both queues and closes the port; always answers 1.
ZTB_EXPORT int32_t CloseConnection(void* window, int32_t portNumber) noexcept;
// Zeroes the first four bytes of buffer, then reads what the port has already
// received, at most maxBytes; answers the bytes read (0 when none).
ZTB_EXPORT int32_t ReadCommBlock(void* window, char* buffer, int32_t maxBytes, int32_t portNumber) noexcept;
// Waits 100 ms, then writes the bytes; answers 1, or 0 when they could not all
// be written within a second (the error goes to the message hook).
ZTB_EXPORT int32_t WriteCommBlock(void* window, const char* data, int32_t byteCount,
                                  int32_t portNumber) noexcept;
// Reads a message up to and including ETX into buffer (at most 1024 bytes are
// stored); answers its length, or -1 when no ETX came or the port is not open.
ZTB_EXPORT int32_t ReadComm(void* window, int32_t portNumber, char* buffer) noexcept;
// As ReadComm, then converts the message from Johab to KS X 1001 into buffer
// and answers the terminal with ACK.
ZTB_EXPORT int32_t VBReadComm(void* window, int32_t portNumber, char* buffer) noexcept;
// Converts the bytes (at most 1023) from KS X 1001 to Johab, appends the LRC
// byte and writes them; answers as WriteCommBlock.
ZTB_EXPORT int32_t VBWriteCommBlock(void* window, const char* data, int32_t byteCount,
                                    int32_t portNumber) noexcept;
// Writes into output the LRC of buffer (the exclusive or of the bytes at
// positions 1 to byteCount; for a count below 1 the low byte of the count)
// followed by a terminating zero; answers 1.
ZTB_EXPORT int32_t Check_LRC(const char* buffer, int32_t byteCount, char* output) noexcept;

// Internal, for the library's own tests only (no caller uses it): port
// portNumber (1 to 10) opens device instead of the configured one; a null or
// empty device gives the configured one back.
ZTB_EXPORT void ZTB_TestSetComPortDevice(int32_t portNumber, const char* device) noexcept;
