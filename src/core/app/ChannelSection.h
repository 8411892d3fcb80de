#pragma once
// The chosen channel in the settings file, in a section of its own: the kind ("serial", "tcp",
// "rfc2217", "listen", "dial") and the fields of that kind as the dialog shows them. The serial
// port number stays the key "COM" of [Settings], which a dialled modem uses too.
#include "link/LineSettings.h"

namespace lumenor {

class IniFile;

inline constexpr char ChannelSection[] = "Channel";

// A file without the section leaves the line as it is, so files of older versions read as before.
// A section that names no known kind, or fields that the dialog would refuse, means the serial port.
void ReadChannel(const IniFile& ini, LineSettings& line);
// Written when a channel other than the serial port is chosen, or over a section already there;
// keys of other kinds stay as they are.
void WriteChannel(IniFile& ini, const LineSettings& line);

}  // namespace lumenor
