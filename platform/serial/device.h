#pragma once
// A serial device file held for one control: opened for exclusive use,
// read without waiting, written within a time limit, closed after its output
// has left. Used by MSComm; errors are serial::Error.
//
//   const serial::Where com1{"COM1", "/dev/ttyS0"};       // names the port in errors
//   int fd = serial::OpenDevice(com1, ParseSettings("9600,n,8,1"));
//   serial::WriteDevice(fd, com1, bytes);
//   serial::CloseDevice(fd, 9600);
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/serial/line_settings.h"
#include "platform/serial/serial_error.h"

namespace serial {

// Opens the device without blocking and without making it the controlling
// terminal, takes the lock every serial user honours (flock; a second open,
// in this process or another, fails) and the terminal's exclusive mode,
// discards stale input and applies the settings. Throws 8002 (missing, not a
// serial device, not permitted), 8005 (held), 8015 (settings refused), each
// described with what is wrong with the device.
int OpenDevice(const Where& where, const LineSettings& settings);

// Appends what has arrived to `into`, keeping at most `capacity` bytes (the
// rest is dropped). Answers 0, or the errno of a failed read.
int ReadDevice(int fd, std::string& into, std::size_t capacity);

// Writes every byte; waits while the device's queue is full, but throws 8021
// when it takes nothing for a few seconds or fails.
void WriteDevice(int fd, const Where& where, std::string_view bytes);

// Waits (bounded by the line speed) until written bytes have left, then
// releases the lock and closes the file.
void CloseDevice(int fd, int baud);

}  // namespace serial
