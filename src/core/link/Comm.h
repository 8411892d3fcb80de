#pragma once
// The serial port: one narrow interface, implemented per platform (CommPosix.cpp, CommWin32.cpp). The port
// is opened exclusively with the line fixed at 8 data bits, no parity, one stop bit, no flow
// control; it stays open for one operation only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace lumenor {

enum class PortResult { Ok, NotFound, Busy, NoPermission, NotSerial, Failed };

struct TCommData {
    std::string ComPort;      // the name the user chose: "COM3" or a device path
    std::string Device;       // the device that name stands for
    int ComSpeed = 9600;      // requested baud rate
    std::intptr_t Handle = -1;  // open descriptor or handle; -1 when closed
    // Bytes already taken off the port (a burst read at once, or a byte taken while waiting for
    // input); handed out before anything more is read, dropped by a purge.
    std::vector<std::uint8_t> Pending;
    PortResult LastResult = PortResult::Ok;
    std::string LastError;    // the operating system's words for the last failure
    // The device went away while open (an adapter pulled, the other end of the line closed): it
    // will answer nothing more until it is opened again.
    bool HungUp = false;
    // USB serial adapters hold received bytes back for some milliseconds unless the driver is
    // asked for low latency. True while this port holds the driver in that mode and must give it
    // back on close; false when it was already on or the driver refused (a pseudo-terminal does).
    bool LowLatencySet = false;

    bool IsOpen() const { return Handle >= 0; }
};

// 600, 1200, 2400, 4800 and 9600 are used as they are; any other rate opens at 600.
int LineBaudRate(int requested);

// The device a port name stands for: a path is used as it is; "COMn" (any case) is looked up in
// the [Ports] map, else on Windows it is the device \\.\COMn, and here the n-th of the serial
// devices present, USB adapters first (ttyUSB*, then ttyACM*, each in number order), then the
// built-in ports ttyS0, ttyS1, ...
std::string ResolvePortDevice(const std::string& name, const std::map<int, std::string>& ports);

// Opens and configures the port; true on success. On failure LastResult and LastError say why.
bool OpenPort(TCommData& port);
// Raises RTS, discards received bytes, closes; nothing when closed.
void ClosePort(TCommData& port);
// Discards received bytes. Bytes still on their way out are never discarded: every write is
// drained before anything else happens on the port.
void PurgePort(TCommData& port);
// A write or drain that does not complete at once (a wedged adapter, a driver that stopped) waits in
// slices of this length and calls this between them: it handles the person's input and returns
// false to give up.
constexpr int PortWaitSliceMs = 20;
using KeepWaiting = std::function<bool()>;
// Hands the bytes to the port, waiting while its output is full, up to timeoutMs. True once all
// were taken; false when the time ran out, keepWaiting gave up or the port failed (HungUp set when
// the device is gone). On false the bytes still queued are discarded, so they cannot hold up the close.
bool WritePort(TCommData& port, std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting);
// Waits until every written byte has left the port (a write only queues them), up to timeoutMs.
// False as for WritePort, the bytes still queued discarded likewise.
bool DrainPort(TCommData& port, int timeoutMs, const KeepWaiting& keepWaiting);
// Number of bytes waiting to be read (at least one when any has arrived); false when the query fails
// (HungUp set when the device is gone).
bool BytesWaiting(TCommData& port, std::size_t& count);
// Reads one waiting byte; false when none could be read (HungUp set when the device is gone).
bool ReadPortByte(TCommData& port, std::uint8_t& byte);
// Blocks until input is waiting or timeoutMs passed, without using the processor meanwhile; returns
// at once, with HungUp set, when the device has gone away. The first quietMicros of the wait the
// caller knows nothing it needs can arrive: there the thread sleeps without being woken by each
// byte, where the platform sleeps that precisely (here; Windows' timer is too coarse, so it waits
// on the port throughout).
void WaitForInput(TCommData& port, int timeoutMs, int quietMicros = 0);

}  // namespace lumenor
