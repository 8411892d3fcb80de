#pragma once
// Port names as the user sees them ("COM3", or a device path) and what they stand for here.
#include <map>
#include <string>
#include <string_view>

#include "link/LineSettings.h"

namespace lumenor {

// n for a name "COMn" (any case, n ≥ 1), else 0.
int ComNameNumber(std::string_view name);

// The device a port name stands for: a path is used as it is; "COMn" is looked up in the [Ports]
// map, else on Windows it is the device \\.\COMn, and here the n-th of the serial devices present,
// USB adapters first (ttyUSB*, then ttyACM*, each in number order), then the built-in ports ttyS0,
// ttyS1, ... (PortDevicePosix.cpp, PortDeviceWin32.cpp).
std::string ResolvePortDevice(const std::string& name, const std::map<int, std::string>& ports);

// The name of the port the settings choose: the device path given, else "COMn"; empty for none.
std::string ChosenPortName(const LineSettings& line);

// What the system says about a serial device, or empty: on Linux a USB adapter's maker and product
// (PortDescriptionPosix.cpp), on Windows the driver's device that the registry's SERIALCOMM map
// gives for a COM port, such as \Device\VCP0 (PortDescriptionWin32.cpp).
std::string DeviceDescription(const std::string& device);

// The hint of a numbered port: the device it opens, with the adapter's description when known.
std::string PortHint(int number, const std::map<int, std::string>& ports);

}  // namespace lumenor
