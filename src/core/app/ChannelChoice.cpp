#include "app/ChannelChoice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/FieldValidation.h"
#include "link/ChannelDefaults.h"
#include "link/LineAddress.h"
#include "link/ModemDialogue.h"
#include "link/PortNames.h"

namespace lumenor {
namespace {

constexpr std::array<ChannelKindInfo, 5> Kinds{{
    {ChannelKind::Serial, "Последовательный порт", "serial"},
    {ChannelKind::Tcp, "TCP-шлюз", "tcp"},
    {ChannelKind::Rfc2217, "RFC 2217", "rfc2217"},
    {ChannelKind::Listen, "Ожидать вызова модема", "listen"},
    {ChannelKind::Dial, "Модем (дозвон)", "dial"},
}};

struct Range {
    std::int32_t Min, Max;
};
constexpr Range PortRange{1, 65535};
constexpr Range LatencyRange{0, MostLatencyMs};
constexpr Range ConnectRange{1, MostConnectS};
constexpr Range WaitCallRange{1, MostWaitCallS};
const int DefaultWaitCallS = ChannelSettings{}.WaitCallS;


std::string Text(int value) { return std::to_string(value); }

ChannelFieldInfo Latency(int defaultMs) { return {ChannelField::Latency, "Задержка канала", "мс", Text(defaultMs)}; }
ChannelFieldInfo Connect(int defaultS) { return {ChannelField::ConnectTimeout, "Время соединения", "с", Text(defaultS)}; }

const std::vector<ChannelFieldInfo>& FieldTable(ChannelKind kind) {
    static const std::vector<ChannelFieldInfo> none;
    static const std::vector<ChannelFieldInfo> gateway{
        {ChannelField::Host, "Адрес шлюза", "", ""},
        {ChannelField::Port, "Порт TCP", "", ""},
        Latency(GatewayLatencyMs),
        Connect(NetworkConnectS),
    };
    static const std::vector<ChannelFieldInfo> listen{
        {ChannelField::Host, "Адрес приема", "", "все адреса"},
        {ChannelField::Port, "Порт TCP", "", ""},
        Latency(ModemLatencyMs),
        {ChannelField::WaitCall, "Ожидание вызова", "с", Text(DefaultWaitCallS)},
    };
    static const std::vector<ChannelFieldInfo> dial{
        {ChannelField::Number, "Номер телефона", "", ""},
        {ChannelField::Init, "Строка инициализации", "", "нет"},
        Latency(ModemLatencyMs),
        Connect(ModemConnectS),
    };
    switch (kind) {
        case ChannelKind::Tcp:
        case ChannelKind::Rfc2217: return gateway;
        case ChannelKind::Listen: return listen;
        case ChannelKind::Dial: return dial;
        case ChannelKind::Serial: break;
    }
    return none;
}

std::string WithRule(const std::string& message, std::string_view rule) { return message + ": " + std::string(rule); }

std::string RangeRule(Range r) { return "от " + Text(r.Min) + " до " + Text(r.Max); }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A host as typed, without the brackets an IPv6 address may come in.
std::string_view BareHost(std::string_view text) {
    text = Trimmed(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    return text;
}

// A value the field may leave empty (the default, then) or one inside the range.
std::string CheckOptional(const ChannelFieldInfo& info, std::string_view text, Range range,
                          std::optional<int>& value) {
    if (text.empty()) return value.reset(), std::string();
    std::int32_t v = 0;
    const std::string refusal = IntegerRefusal(text, info.Caption, true, range.Min, range.Max, v);
    if (!refusal.empty()) return WithRule(refusal, RangeRule(range));
    value = v;
    return {};
}

std::string CheckHost(const ChannelFieldInfo& info, ChannelKind kind, std::string_view text) {
    const std::string_view host = BareHost(text);
    constexpr char rule[] = "имя узла, адрес IPv4 или IPv6";
    if (host.empty()) return kind == ChannelKind::Listen ? std::string() : WithRule(EmptyFieldMessage(info.Caption), rule);
    // An IPv6 address has two colons at least: one colon is a port typed into the host's field.
    const bool portTyped = std::count(host.begin(), host.end(), ':') == 1;
    if (portTyped || !ParseLineAddress(NetworkAddress(kind, host, PortRange.Min)))
        return WithRule(InputErrorMessage(info.Caption), rule);
    return {};
}

std::string CheckNumber(const ChannelFieldInfo& info, std::string_view text) {
    // The modem's own rule for what it can dial.
    constexpr char rule[] = "цифры и знаки + * # , W P, не больше 40";
    text = Trimmed(text);
    if (text.empty()) return WithRule(EmptyFieldMessage(info.Caption), rule);
    return ValidDialNumber(text) ? std::string() : WithRule(InputErrorMessage(info.Caption), rule);
}

std::string CheckInit(const ChannelFieldInfo& info, std::string_view text) {
    if (text.empty()) return {};
    // The modem takes it as one command line: nothing that would end it or start another.
    return ValidModemInit(text) ? std::string()
                                : WithRule(InputErrorMessage(info.Caption), "команда AT из латинских знаков, не больше 60");
}

// Checks one field and stores its value in line.
std::string CheckField(const ChannelFieldInfo& info, const ChannelTexts& texts, ChannelLine& line, int& port) {
    const std::string& text = texts.Of(info.Field);
    ChannelSettings& c = line.Channel;
    switch (info.Field) {
        case ChannelField::Host: return CheckHost(info, texts.Kind, text);
        case ChannelField::Port: {
            std::int32_t v = 0;
            std::string refusal = IntegerRefusal(text, info.Caption, true, PortRange.Min, PortRange.Max, v);
            if (!refusal.empty()) return WithRule(refusal, RangeRule(PortRange));
            port = v;
            return {};
        }
        case ChannelField::Number: c.DialNumber = std::string(Trimmed(text)); return CheckNumber(info, text);
        case ChannelField::Init: c.ModemInit = text; return CheckInit(info, text);
        case ChannelField::Latency: return CheckOptional(info, text, LatencyRange, c.LatencyMs);
        case ChannelField::ConnectTimeout: return CheckOptional(info, text, ConnectRange, c.ConnectTimeoutS);
        case ChannelField::WaitCall: {
            std::optional<int> wait;
            std::string refusal = CheckOptional(info, text, WaitCallRange, wait);
            c.WaitCallS = wait.value_or(DefaultWaitCallS);
            return refusal;
        }
    }
    return {};
}

bool NetworkKind(ChannelKind kind) {
    return kind == ChannelKind::Tcp || kind == ChannelKind::Rfc2217 || kind == ChannelKind::Listen;
}

bool NetworkPath(const LineSettings& line) {
    const std::optional<LineAddress> address = ParseLineAddress(line.PortPath);
    return address && address->Network();
}

// The text of a field, for a changeable or a constant set of texts alike.
template <typename Texts>
auto& TextOf(Texts& texts, ChannelField field) {
    switch (field) {
        case ChannelField::Host: return texts.Host;
        case ChannelField::Port: return texts.Port;
        case ChannelField::Number: return texts.Number;
        case ChannelField::Init: return texts.Init;
        case ChannelField::Latency: return texts.Latency;
        case ChannelField::ConnectTimeout: return texts.ConnectTimeout;
        case ChannelField::WaitCall: break;
    }
    return texts.WaitCall;
}

std::string OptionalText(const std::optional<int>& value) { return value ? Text(*value) : std::string(); }

}  // namespace

std::span<const ChannelKindInfo> ChannelKinds() { return Kinds; }

const ChannelKindInfo& InfoOf(ChannelKind kind) {
    for (const ChannelKindInfo& info : Kinds)
        if (info.Kind == kind) return info;
    return Kinds.front();
}

std::span<const ChannelFieldInfo> FieldsOf(ChannelKind kind) { return FieldTable(kind); }

const char* FieldKey(ChannelField field) {
    switch (field) {
        case ChannelField::Host: return "Host";
        case ChannelField::Port: return "Port";
        case ChannelField::Number: return "Number";
        case ChannelField::Init: return "Init";
        case ChannelField::Latency: return "Latency";
        case ChannelField::ConnectTimeout: return "ConnectTimeout";
        case ChannelField::WaitCall: return "WaitCall";
    }
    return "";
}

std::string& ChannelTexts::Of(ChannelField field) { return TextOf(*this, field); }

const std::string& ChannelTexts::Of(ChannelField field) const { return TextOf(*this, field); }

std::variant<ChannelLine, ChannelRefusal> CheckChannel(const ChannelTexts& texts) {
    ChannelLine line;
    line.Kind = texts.Kind;
    int port = 0;
    for (const ChannelFieldInfo& info : FieldsOf(texts.Kind))
        if (std::string refusal = CheckField(info, texts, line, port); !refusal.empty())
            return ChannelRefusal{info.Field, std::move(refusal)};
    if (NetworkKind(texts.Kind)) line.Address = NetworkAddress(texts.Kind, BareHost(texts.Host), port);
    return line;
}

std::string NetworkAddress(ChannelKind kind, std::string_view host, int port) {
    const std::string bracketed =
        host.find(':') != std::string_view::npos ? "[" + std::string(host) + "]" : std::string(host);
    return InfoOf(kind).Key + std::string("://") + bracketed + ":" + Text(port);
}

ChannelKind ChannelKindOf(const LineSettings& line) {
    if (const std::optional<LineAddress> address = ParseLineAddress(line.PortPath); address && address->Network()) {
        switch (address->Kind) {
            case LineKind::Tcp: return ChannelKind::Tcp;
            case LineKind::Rfc2217: return ChannelKind::Rfc2217;
            case LineKind::Listen: return ChannelKind::Listen;
            case LineKind::Serial: break;
        }
    }
    return line.Channel.DialNumber.empty() ? ChannelKind::Serial : ChannelKind::Dial;
}

ChannelTexts ChannelTextsOf(const LineSettings& line) {
    ChannelTexts texts;
    texts.Kind = ChannelKindOf(line);
    if (texts.Kind == ChannelKind::Serial) return texts;
    if (const std::optional<LineAddress> address = ParseLineAddress(line.PortPath); address && address->Network()) {
        texts.Host = address->Host;
        texts.Port = Text(address->Port);
    }
    const ChannelSettings& c = line.Channel;
    texts.Number = c.DialNumber;
    texts.Init = c.ModemInit;
    texts.Latency = OptionalText(c.LatencyMs);
    texts.ConnectTimeout = OptionalText(c.ConnectTimeoutS);
    texts.WaitCall = c.WaitCallS == DefaultWaitCallS ? std::string() : Text(c.WaitCallS);
    return texts;
}

void UseChannel(const ChannelLine& channel, LineSettings& line) {
    if (NetworkKind(channel.Kind))
        line.PortPath = channel.Address;
    else if (NetworkPath(line))
        line.PortPath.clear();
    line.Channel = channel.Channel;
}

void UseSerialPort(LineSettings& line) { UseChannel(ChannelLine{}, line); }

std::string ChannelInUse(const LineSettings& line) {
    switch (ChannelKindOf(line)) {
        case ChannelKind::Serial: return {};
        case ChannelKind::Dial: {
            const std::string port = ChosenPortName(line);
            return (port.empty() ? "Дозвон " : port + ", дозвон ") + line.Channel.DialNumber;
        }
        default: return line.PortPath;
    }
}

}  // namespace lumenor
