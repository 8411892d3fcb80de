// The channel of "Канал связи...": the fields' rules, the address text it yields, and the section of
// the settings file that keeps it.
#include <gtest/gtest.h>

#include "app/ChannelChoice.h"
#include "app/ChannelSection.h"
#include "app/Settings.h"
#include "link/LineAddress.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

ChannelTexts Texts(ChannelKind kind, std::string host, std::string port) {
    ChannelTexts t;
    t.Kind = kind;
    t.Host = std::move(host);
    t.Port = std::move(port);
    return t;
}

TEST(ChannelChoice, NetworkFieldsMakeAnAddressTheLinkParses) {
    const struct {
        ChannelKind kind;
        const char* host;
        const char* port;
        const char* address;
        LineKind parsed;
        const char* parsedHost;
    } cases[] = {
        {ChannelKind::Tcp, "gw-7.local", "4001", "tcp://gw-7.local:4001", LineKind::Tcp, "gw-7.local"},
        {ChannelKind::Tcp, " 10.0.0.5 ", "4001", "tcp://10.0.0.5:4001", LineKind::Tcp, "10.0.0.5"},
        {ChannelKind::Tcp, "::1", "4001", "tcp://[::1]:4001", LineKind::Tcp, "::1"},
        {ChannelKind::Rfc2217, "[fe80::2]", "2217", "rfc2217://[fe80::2]:2217", LineKind::Rfc2217, "fe80::2"},
        {ChannelKind::Listen, "", "65535", "listen://:65535", LineKind::Listen, ""},
        {ChannelKind::Listen, "::", "5000", "listen://[::]:5000", LineKind::Listen, "::"},
    };
    for (const auto& c : cases) {
        const auto checked = CheckChannel(Texts(c.kind, c.host, c.port));
        const auto* line = std::get_if<ChannelLine>(&checked);
        ASSERT_NE(line, nullptr) << c.host;
        EXPECT_EQ(line->Address, c.address);
        const std::optional<LineAddress> address = ParseLineAddress(line->Address);
        ASSERT_TRUE(address) << c.address;
        EXPECT_EQ(address->Kind, c.parsed);
        EXPECT_EQ(address->Host, c.parsedHost);
        EXPECT_EQ(std::to_string(address->Port), c.port);
    }
}

TEST(ChannelChoice, FieldsLeftEmptyTakeTheChannelsDefaultsAndFilledOnesTheirValue) {
    ChannelTexts t = Texts(ChannelKind::Tcp, "gw", "4001");
    auto line = std::get<ChannelLine>(CheckChannel(t));
    EXPECT_FALSE(line.Channel.LatencyMs);
    EXPECT_FALSE(line.Channel.ConnectTimeoutS);
    t.Latency = "0";
    t.ConnectTimeout = "600";
    line = std::get<ChannelLine>(CheckChannel(t));
    EXPECT_EQ(line.Channel.LatencyMs, 0);
    EXPECT_EQ(line.Channel.ConnectTimeoutS, 600);

    ChannelTexts dial;
    dial.Kind = ChannelKind::Dial;
    dial.Number = " +7(495)";
    EXPECT_TRUE(std::holds_alternative<ChannelRefusal>(CheckChannel(dial))) << "brackets are not dialled";
    dial.Number = " +74951234567,,2# ";
    dial.Init = "AT&F S7=60";
    line = std::get<ChannelLine>(CheckChannel(dial));
    EXPECT_EQ(line.Address, "");
    EXPECT_EQ(line.Channel.DialNumber, "+74951234567,,2#");
    EXPECT_EQ(line.Channel.ModemInit, "AT&F S7=60");

    ChannelTexts listen = Texts(ChannelKind::Listen, "", "5000");
    EXPECT_EQ(std::get<ChannelLine>(CheckChannel(listen)).Channel.WaitCallS, 120);
    listen.WaitCall = "3600";
    EXPECT_EQ(std::get<ChannelLine>(CheckChannel(listen)).Channel.WaitCallS, 3600);
}

TEST(ChannelChoice, TheFirstFieldThatBreaksItsRuleIsNamedWithTheRule) {
    const auto tcp = [](const char* host, const char* port, const char* latency = "", const char* connect = "") {
        ChannelTexts t = Texts(ChannelKind::Tcp, host, port);
        t.Latency = latency;
        t.ConnectTimeout = connect;
        return t;
    };
    ChannelTexts listen = Texts(ChannelKind::Listen, "", "5000");
    listen.WaitCall = "0";
    ChannelTexts badListenHost = Texts(ChannelKind::Listen, "all", "5000");
    badListenHost.Host = "a/b";
    ChannelTexts dial;
    dial.Kind = ChannelKind::Dial;
    ChannelTexts injected = dial;
    injected.Number = "123;H";
    ChannelTexts init = dial;
    init.Number = "123";
    init.Init = "ATZ\rATD666";
    ChannelTexts notAt = init;
    notAt.Init = "Z";
    const struct {
        ChannelTexts texts;
        ChannelField field;
        const char* message;
    } cases[] = {
        {tcp("", "4001"), ChannelField::Host, "Введите значение поля \"Адрес шлюза\": имя узла, адрес IPv4 или IPv6"},
        {tcp("gw", "x"), ChannelField::Port, "Ошибка ввода \"Порт TCP\": от 1 до 65535"},
        {tcp("gate way", "0"), ChannelField::Host, "Ошибка ввода \"Адрес шлюза\": имя узла, адрес IPv4 или IPv6"},
        {tcp(std::string(254, 'a').c_str(), "1"), ChannelField::Host,
         "Ошибка ввода \"Адрес шлюза\": имя узла, адрес IPv4 или IPv6"},
        {tcp("[::1", "1"), ChannelField::Host, "Ошибка ввода \"Адрес шлюза\": имя узла, адрес IPv4 или IPv6"},
        {tcp("10.0.0.5:4001", "4001"), ChannelField::Host,
         "Ошибка ввода \"Адрес шлюза\": имя узла, адрес IPv4 или IPv6"},
        {tcp("gw", "65536"), ChannelField::Port, "Ошибка диапазона значений поля \"Порт TCP\": от 1 до 65535"},
        {tcp("gw", ""), ChannelField::Port, "Введите значение поля \"Порт TCP\": от 1 до 65535"},
        {tcp("gw", "1", "60001"), ChannelField::Latency,
         "Ошибка диапазона значений поля \"Задержка канала\": от 0 до 60000"},
        {tcp("gw", "1", "-1"), ChannelField::Latency, "Ошибка диапазона значений поля \"Задержка канала\": от 0 до 60000"},
        {tcp("gw", "1", "5", "0"), ChannelField::ConnectTimeout,
         "Ошибка диапазона значений поля \"Время соединения\": от 1 до 3600"},
        {listen, ChannelField::WaitCall, "Ошибка диапазона значений поля \"Ожидание вызова\": от 1 до 86400"},
        {badListenHost, ChannelField::Host, "Ошибка ввода \"Адрес приема\": имя узла, адрес IPv4 или IPv6"},
        {dial, ChannelField::Number, "Введите значение поля \"Номер телефона\": цифры и знаки + * # , W P, не больше 40"},
        {injected, ChannelField::Number, "Ошибка ввода \"Номер телефона\": цифры и знаки + * # , W P, не больше 40"},
        {init, ChannelField::Init, "Ошибка ввода \"Строка инициализации\": команда AT из латинских знаков, не больше 60"},
        {notAt, ChannelField::Init, "Ошибка ввода \"Строка инициализации\": команда AT из латинских знаков, не больше 60"},
    };
    for (const auto& c : cases) {
        const auto checked = CheckChannel(c.texts);
        const auto* refusal = std::get_if<ChannelRefusal>(&checked);
        ASSERT_NE(refusal, nullptr) << c.message;
        EXPECT_EQ(refusal->Field, c.field) << c.message;
        EXPECT_EQ(refusal->Message, c.message);
    }
}

TEST(ChannelChoice, TheSettingsSayWhichChannelIsInUseAndThePortListReturnsToTheSerialPort) {
    LineSettings s;
    s.ComPort = 3;
    EXPECT_EQ(ChannelInUse(s), "");
    UseChannel(std::get<ChannelLine>(CheckChannel(Texts(ChannelKind::Rfc2217, "::1", "2217"))), s);
    EXPECT_EQ(s.PortPath, "rfc2217://[::1]:2217");
    EXPECT_EQ(ChannelInUse(s), "rfc2217://[::1]:2217");
    const ChannelTexts back = ChannelTextsOf(s);
    EXPECT_EQ(back.Kind, ChannelKind::Rfc2217);
    EXPECT_EQ(back.Host, "::1");
    EXPECT_EQ(back.Port, "2217");

    ChannelTexts dial;
    dial.Kind = ChannelKind::Dial;
    dial.Number = "123";
    UseChannel(std::get<ChannelLine>(CheckChannel(dial)), s);
    EXPECT_EQ(s.PortPath, "") << "the modem is on the numbered port";
    EXPECT_EQ(ChannelInUse(s), "COM3, дозвон 123");
    EXPECT_EQ(ChannelKindOf(s), ChannelKind::Dial);

    s.PortPath = "/dev/ttyUSB0";
    UseSerialPort(s);
    EXPECT_EQ(s.PortPath, "/dev/ttyUSB0") << "a device chosen for the run stays";
    EXPECT_EQ(s.Channel.DialNumber, "");
    EXPECT_EQ(ChannelKindOf(s), ChannelKind::Serial);
    s.PortPath = "tcp://gw:1";
    s.Channel.LatencyMs = 900;
    UseSerialPort(s);
    EXPECT_EQ(s.PortPath, "");
    EXPECT_FALSE(s.Channel.LatencyMs);
    EXPECT_EQ(ChannelInUse(s), "");
}

// Every channel as the window leaves it comes back from the file as it was.
TEST(ChannelSettingsFile, EveryChannelReadsBackAsSaved) {
    ChannelTexts tcp = Texts(ChannelKind::Tcp, "gw.example", "4001");
    tcp.Latency = "800";
    ChannelTexts rfc = Texts(ChannelKind::Rfc2217, "fe80::2", "2217");
    rfc.ConnectTimeout = "30";
    ChannelTexts listen = Texts(ChannelKind::Listen, "", "5000");
    listen.WaitCall = "300";
    ChannelTexts dial;
    dial.Kind = ChannelKind::Dial;
    dial.Number = "84951234567";
    dial.Init = "AT+CBST=71,0,1";
    for (const ChannelTexts& texts : {tcp, rfc, listen, dial}) {
        TempDir dir;
        AppSettings s;
        s.ComPort = 4;
        UseChannel(std::get<ChannelLine>(CheckChannel(texts)), s);
        ASSERT_TRUE(SaveIni(dir.File("a.ini"), s));
        AppSettings back;
        LoadIni(dir.File("a.ini"), back);
        EXPECT_EQ(back.PortPath, s.PortPath) << InfoOf(texts.Kind).Key;
        EXPECT_EQ(back.ComPort, 4);
        EXPECT_EQ(back.Channel.LatencyMs, s.Channel.LatencyMs);
        EXPECT_EQ(back.Channel.ConnectTimeoutS, s.Channel.ConnectTimeoutS);
        EXPECT_EQ(back.Channel.WaitCallS, s.Channel.WaitCallS);
        EXPECT_EQ(back.Channel.DialNumber, s.Channel.DialNumber);
        EXPECT_EQ(back.Channel.ModemInit, s.Channel.ModemInit);
        EXPECT_EQ(ChannelKindOf(back), texts.Kind);

        // Back to the serial port: the section says so, and the file reads as the serial port.
        UseSerialPort(s);
        ASSERT_TRUE(SaveIni(dir.File("a.ini"), s));
        EXPECT_NE(ReadFile(dir.File("a.ini")).find("[Channel]\r\nKind=serial\r\n"), std::string::npos);
        LoadIni(dir.File("a.ini"), back);
        EXPECT_EQ(ChannelKindOf(back), ChannelKind::Serial);
        EXPECT_EQ(back.PortPath, "");
    }
}

TEST(ChannelSettingsFile, ABrokenSectionMeansTheSerialPort) {
    const std::string longHost(300, 'h');
    const std::string sections[] = {
        "[Channel]\r\n",
        "[Channel]\r\nKind=ftp\r\nHost=gw\r\nPort=1\r\n",
        "[Channel]\r\nKind=tcp\r\nHost=\r\nPort=4001\r\n",
        "[Channel]\r\nKind=tcp\r\nHost=gw\r\nPort=99999\r\n",
        "[Channel]\r\nKind=tcp\r\nHost=gw\r\nPort=4001\r\nLatency=abc\r\n",
        "[Channel]\r\nKind=rfc2217\r\nHost=" + longHost + "\r\nPort=1\r\n",
        "[Channel]\r\nKind=tcp\r\nHost=gw\x1b[2J\r\nPort=1\r\n",
        "[Channel]\r\nKind=listen\r\nPort=5000\r\nWaitCall=-5\r\n",
        "[Channel]\r\nKind=dial\r\nNumber=\r\n",
        std::string("[Channel]\r\nKind=dial\r\nNumber=12") + '\0' + "ATH\r\n",
        "[Channel]\r\nKind=dial\r\nNumber=123\r\nInit=AT\x01Z\r\n",
    };
    for (const std::string& section : sections) {
        TempDir dir;
        WriteFile(dir.File("a.ini"), "[Settings]\r\nCOM=2\r\n" + section);
        AppSettings s;
        s.PortPath = "tcp://before:1";
        s.Channel.DialNumber = "555";
        LoadIni(dir.File("a.ini"), s);
        EXPECT_EQ(s.PortPath, "") << section;
        EXPECT_EQ(s.Channel.DialNumber, "") << section;
        EXPECT_EQ(ChannelKindOf(s), ChannelKind::Serial);
        EXPECT_EQ(s.ComPort, 2);
    }
}

TEST(ChannelSettingsFile, AFileWithoutTheSectionReadsAndWritesAsBefore) {
    TempDir dir;
    WriteFile(dir.File("a.ini"), "[Settings]\r\nCOM=2\r\n");
    AppSettings s;
    LoadIni(dir.File("a.ini"), s);
    EXPECT_EQ(ChannelKindOf(s), ChannelKind::Serial);
    ASSERT_TRUE(SaveIni(dir.File("a.ini"), s));
    EXPECT_EQ(ReadFile(dir.File("a.ini")).find("[Channel]"), std::string::npos);
    // Keys of the section's other kinds stay where they are.
    WriteFile(dir.File("b.ini"), "[channel]\r\nKind=TCP\r\nHost=gw\r\nPort=4001\r\nWaitCall=50\r\nMine=x\r\n");
    LoadIni(dir.File("b.ini"), s);
    EXPECT_EQ(s.PortPath, "tcp://gw:4001");
    ASSERT_TRUE(SaveIni(dir.File("b.ini"), s));
    EXPECT_NE(ReadFile(dir.File("b.ini"))
                  .find("[channel]\r\nKind=tcp\r\nHost=gw\r\nPort=4001\r\nWaitCall=50\r\nMine=x\r\nLatency=\r\n"
                        "ConnectTimeout=\r\n"),
              std::string::npos)
        << ReadFile(dir.File("b.ini"));
}

}  // namespace
}  // namespace lumenor::test
