#pragma once
// The channel chosen in the window's "Канал связи...": its kind and its fields as typed, checked
// into a line address and channel settings. The same checks read the settings file's section
// (ChannelSection.h), so the file can hold nothing the dialog would refuse.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "link/LineSettings.h"

namespace lumenor {

enum class ChannelKind { Serial, Tcp, Rfc2217, Listen, Dial };

enum class ChannelField { Host, Port, Number, Init, Latency, ConnectTimeout, WaitCall };

// The kinds in the dialog's order, with their names there and in the settings file.
struct ChannelKindInfo {
    ChannelKind Kind;
    const char* Caption;  // "TCP-шлюз"
    const char* Key;      // "tcp": the file's value and the start of the dialog's control names
};
std::span<const ChannelKindInfo> ChannelKinds();
const ChannelKindInfo& InfoOf(ChannelKind kind);

// A field of a kind as the dialog shows it.
struct ChannelFieldInfo {
    ChannelField Field;
    std::string Caption;  // also the name the refusal gives
    std::string Unit;     // "мс", "с", or empty
    std::string Hint;     // what an empty field stands for; empty when it must be filled
};
// The fields of a kind, in the dialog's order (none for the serial port).
std::span<const ChannelFieldInfo> FieldsOf(ChannelKind kind);
// A field's name in the settings file and in the dialog's control names ("Host", "Latency").
const char* FieldKey(ChannelField field);

// The fields as typed; the ones the kind has not are not looked at.
struct ChannelTexts {
    ChannelKind Kind = ChannelKind::Serial;
    std::string Host;  // a gateway's host, or the address to listen on (empty: all of this computer's)
    std::string Port;
    std::string Number;
    std::string Init;
    std::string Latency;         // empty: the channel's default
    std::string ConnectTimeout;  // empty: the channel's default
    std::string WaitCall;        // empty: the default
    std::string& Of(ChannelField field);
    const std::string& Of(ChannelField field) const;
};

// A checked channel.
struct ChannelLine {
    ChannelKind Kind = ChannelKind::Serial;
    std::string Address;  // "tcp://HOST:PORT", "rfc2217://HOST:PORT", "listen://[ADDRESS]:PORT"; else empty
    ChannelSettings Channel;
};

// The first field that breaks its rule, and the message that names the field and the rule.
struct ChannelRefusal {
    ChannelField Field;
    std::string Message;
};

std::variant<ChannelLine, ChannelRefusal> CheckChannel(const ChannelTexts& texts);

// The address text of a network channel; an IPv6 host goes in brackets.
std::string NetworkAddress(ChannelKind kind, std::string_view host, int port);

// The channel the settings name: a network address carried as the chosen port, a number to dial on
// the serial port, or the serial port itself.
ChannelKind ChannelKindOf(const LineSettings& line);
ChannelTexts ChannelTextsOf(const LineSettings& line);
// Makes the checked channel the line. The serial port and the modem keep the numbered port (the
// status strip's list); a device path chosen for the run stays unless a network address replaces it.
void UseChannel(const ChannelLine& channel, LineSettings& line);
// Back to the plain serial port: a network address and a number to dial are forgotten.
void UseSerialPort(LineSettings& line);
// What the status strip shows for a channel other than the plain serial port ("tcp://host:4001",
// "COM3, дозвон 123"); empty for the serial port.
std::string ChannelInUse(const LineSettings& line);

}  // namespace lumenor
