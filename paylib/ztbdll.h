// The exported interface of libZTBDLL.so (host exchanges, EDI, DES and PIN blocks,
// card-data scrambler, time stamps). Callers load the library at run time and bind
// these names with dlsym; this header gives their exact shapes.
//
// Conventions of every export:
// - 32-bit integers are int32_t; strings are zero-terminated byte strings in code
//   page 949 (ASCII for protocol data); the caller owns every buffer.
// - The exchanges answer 1 with the reply, or 0 with an English error text, copied
//   into the caller's reply buffer WITHOUT a terminating zero; the bytes after the
//   copied ones keep what the caller put there. The reply buffer holds 1024 bytes:
//   no export writes past them, and a reply longer than that fails as the export's
//   other read failures do (0 with its read-error text).
// - The library keeps its state process-wide and takes no lock: make one library
//   call at a time per process.
// - No exception leaves an export (each is noexcept): a failure inside one, an
//   allocation that fails say, ends the call with the export's failure result (for
//   the exchanges 0 with "Host Data Read Error").
//
// The serial-port exports and the Hangul code conversion (OpenConnection,
// CloseConnection, ReadCommBlock, WriteCommBlock, ReadComm, VBReadComm,
// VBWriteCommBlock, Hcdcv, Check_LRC) are declared in serial_ports.h and
// hangul_code.h.
#pragma once

#include <cstdint>

#ifndef ZTB_EXPORT
#define ZTB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Plain host exchanges: (host as dotted IPv4 text, port, request, reply).
ZTB_EXPORT int32_t DataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;
ZTB_EXPORT int32_t DataProcess1(const char* host, int32_t port, const char* request, char* reply) noexcept;
ZTB_EXPORT int32_t QUDADataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;
ZTB_EXPORT int32_t FDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;
ZTB_EXPORT int32_t KDataProcess(const char* host, int32_t port, const char* request, char* reply,
                                int32_t count) noexcept;
ZTB_EXPORT int32_t ADataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;

// Handshake host exchanges (ENQ/ACK/NAK/EOT with LRC or CRC-16).
ZTB_EXPORT int32_t ZTBDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;
ZTB_EXPORT int32_t wDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;
ZTB_EXPORT int32_t NCDataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;

// TLS host exchanges. The host must present a certificate; it is not verified (any
// certificate is accepted, as the card hosts of this protocol expect).
ZTB_EXPORT int32_t SSL_DataProcess(const char* host, int32_t port, const char* request, char* reply) noexcept;
ZTB_EXPORT int32_t SSL_ZTBDataProcess(const char* host, int32_t port, const char* request,
                                      char* reply) noexcept;
ZTB_EXPORT int32_t SSL_ZTBDataProcPos(const char* host, int32_t port, const char* request,
                                      char* reply) noexcept;

// EDI file transfer: (host, port, frame header, file name, option, reply).
ZTB_EXPORT int32_t EDISendDataProcess(const char* host, int32_t port, const char* header,
                                      const char* file_name, const char* option, char* reply) noexcept;
ZTB_EXPORT int32_t EDIRecvDataProcess(const char* host, int32_t port, const char* header,
                                      const char* file_name, const char* option, char* reply) noexcept;

// DES and two-key triple DES on one block. Keys, inputs and outputs are 16 hex
// characters (outputs upper case, no terminating zero) or, after a successful PIN
// call, 8 raw bytes. The decrypting exports take the output BEFORE the input.
ZTB_EXPORT int32_t DesEncrypt(const char* key, const char* input, char* output) noexcept;
ZTB_EXPORT int32_t DesDecrypt(const char* key, char* output, const char* input) noexcept;
ZTB_EXPORT int32_t TripleDesEncrypt(const char* key1, const char* key2, const char* input,
                                    char* output) noexcept;
ZTB_EXPORT int32_t TripleDesDecrypt(const char* key1, const char* key2, char* output,
                                    const char* input) noexcept;

// ISO 9564 format-0 PIN blocks. A "counted digits" argument is a signed 16-bit
// length (native byte order) followed by that many ASCII digits.
ZTB_EXPORT int32_t PinEncrypt(const char* key, const void* card_number, const void* pin,
                              char* output) noexcept;
ZTB_EXPORT int32_t PinDecrypt(const char* key, const void* card_number, void* pin_output,
                              const char* pin_block) noexcept;
ZTB_EXPORT int32_t MakePinBlock(const char* card_number, const char* pin, const char* unused,
                                const char* encrypted_working_key, char* output) noexcept;

// Card-data scrambler: kind 1 scrambles, kind 2 unscrambles the 40-byte card field
// in place and copies it into output (40 bytes). 0, or -1 with nothing changed.
ZTB_EXPORT int32_t cryptCard(int32_t kind, char* card_field, char* output) noexcept;

// Time stamp parts (kind 0 to 5) without a terminating zero; always 1.
ZTB_EXPORT int32_t GetTimeVal(char* output, int32_t kind) noexcept;

// Internal, for the library's own tests only (no caller uses it): shortens the
// 30-second host wait and the 500-millisecond receive-retry pause. Values that are
// not positive or not shorter than the standard ones restore the standard ones.
ZTB_EXPORT void ZTB_TestSetTimeouts(int32_t host_wait_ms, int32_t retry_pause_ms) noexcept;
