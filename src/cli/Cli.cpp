#include "Cli.h"

#include <ostream>

#include "BatchCli.h"
#include "CliCommands.h"
#include "ConsoleUi.h"
#include "Options.h"
#include "PasswordSources.h"
#include "base/ExchangeLog.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "base/FieldValidation.h"
#include "link/ChannelDefaults.h"
#include "link/Exchange.h"
#include "link/LineSettings.h"
#include "link/LineAddress.h"
#include "link/ModemDialogue.h"

namespace lumenor::cli {
namespace {

constexpr char GlobalOptionsHelp[] =
    "usage: lumenor-cli [GLOBAL OPTIONS] COMMAND [ARGUMENTS]\n"
    "\n"
    "Global options (values not given come from the window's settings file lumenor.ini: beside the\n"
    "program, or in the per-user folder Lumenor when the program's folder cannot be written):\n"
    "  --port PORT             COMn or a device path such as /dev/ttyUSB0\n"
    "  --speed BAUD            2400, 4800 or 9600\n"
    "  --serial N              address every request to serial number N (\"Режим 2\")\n"
    "  --system N              address every request to system number N (\"Режим 3\")\n"
    "                          neither: the first request goes to address 0 (\"Режим 1\")\n"
    "  --password TEXT         meter password (default: $LUMENOR_PASSWORD, else the configured default\n"
    "                          password: $LUMENOR_DEFAULT_PASSWORD or the one built in)\n"
    "  --level 1|2             access level requested (default 1)\n"
    "  --tries N               tries per command\n"
    "  --timeout MS            time limit for one answer\n"
    "  --erase-timeout MS      time limit for the answer of the erase commands\n"
    "  --log FILE              exchange log file (default: the window's lumenor.log, beside the program\n"
    "                          or, where it cannot be written there, in the per-user folder Lumenor);\n"
    "                          a link, no regular file, or a file others may write is refused\n"
    "  --yes                   answer Yes to confirmation questions (default: No)\n"
    "  --group N               group address of the group commands\n"
    "  --group-password TEXT   level-1 group password of the group commands\n"
    "                          (default: $LUMENOR_GROUP_PASSWORD)\n"
    "  --serials LIST          run the command once per meter of LIST (see \"Many meters\" below)\n"
    "  --dial NUMBER           the serial port holds a modem: dial NUMBER (digits, + * # , W P) for\n"
    "                          the operation and hang up after it (AT, ATE0, the init string, ATD)\n"
    "  --modem-init AT...      the modem's init string, sent after ATE0 (default none)\n"
    "  --latency MS            added to every answer's time limit on a network or modem channel (0 to\n"
    "                          60000; default 500 for tcp:// and rfc2217://, 2000 for listen:// and --dial)\n"
    "  --connect-timeout S     bound of the connection to a gateway, or of the dialling (1 to 3600;\n"
    "                          default 10, 60 with --dial)\n"
    "  --wait-call S           how long listen:// waits for the modem's call (1 to 86400; default 120)\n"
    "  --help                  print this (after a command: that command's help)\n"
    "  --version               print the version\n";

constexpr char GlobalHelp[] =
    "\n"
    "Passwords: a password on the command line is visible to every user of this machine (ps) and stays\n"
    "in the shell's history. Give it as - instead to read it as one line from standard input, or set\n"
    "LUMENOR_PASSWORD (meter password) or LUMENOR_GROUP_PASSWORD (group password); an option given wins\n"
    "over the environment. The new passwords of set-password1, set-password2, group password1,\n"
    "group password2 and group all also take -. Several - read one line each, in command-line order.\n"
    "On a terminal - asks for the password without echo, and a new password twice.\n"
    "\n"
    "Ctrl+C works as the wait dialog's \"Прервать\" button.\n"
    "\n"
    "Channels: --port also takes tcp://HOST:PORT (a TCP connection to an Ethernet-to-RS-485 gateway or\n"
    "a modem in server mode; bytes pass unchanged), rfc2217://HOST:PORT (the same with the gateway's\n"
    "serial side set and purged through telnet, RFC 2217) and listen://[ADDRESS]:PORT (wait for a modem\n"
    "to call in: the first connection within --wait-call is the line, kept for a whole --serials run);\n"
    "a serial port with --dial NUMBER is a modem that dials the meter's modem. HOST is a name, an IPv4\n"
    "address or an IPv6 address in brackets ([::1]). A channel that cannot be reached is an error with\n"
    "a note naming the reason; monitor listens on serial ports only.\n"
    "\n"
    "Many meters on one line: --serials LIST runs check, params, readings, archive, events or report\n"
    "once per meter, in the order of LIST, on one open port, each meter addressed by its serial number\n"
    "(1 to 4294967294). LIST is serial numbers separated by commas, or @FILE: one a line, blank lines\n"
    "and lines starting with # skipped. A list with a bad or repeated entry is refused before anything\n"
    "is sent; --serial and --system do not go with it. Before each meter's lines standard output has\n"
    "'meter' TAB the serial number. With --csv (or --csv=excel) there is one header line whose first\n"
    "column is serial, and every row starts with its meter's serial number; check, params and readings\n"
    "then give one row per line of their text output: serial,field,value,value2 (value2: the winter\n"
    "cell of the summer/winter rows of params). report OUT writes OUT/SERIAL.txt per meter; OUT is a\n"
    "folder, created when missing and held open for the whole run, so a folder renamed or linked in\n"
    "its place meanwhile gets nothing. Refused: a file or a link in its place, a folder that another\n"
    "user owns or that others may write to (unless it is sticky like /tmp). A meter that fails (also\n"
    "one whose report cannot be written) has its error lines and the run goes on; at the end standard\n"
    "error has 'info: N of M meters read' and 'info: not read: SERIAL (reason), ...'. Ctrl+C ends the\n"
    "whole run. Exit status: 0 all read, 1 any not read, 2 list or arguments refused (nothing sent).\n"
    "A line of @FILE may give the meter's own password after its serial number (SERIAL PASSWORD, a\n"
    "blank or a TAB between) and end in a # comment; meters without one use --password. A file with\n"
    "a password is refused unless only its owner may read it (chmod 600). @- reads the list from\n"
    "standard input (not beside a password given as -); --serials goes once. round prints the\n"
    "window's \"Опрос счетчиков...\" table: one row per meter, its status, then its values; --csv\n"
    "gives the window's CSV file (energy with two decimals, the meter's time in ISO 8601, the clock\n"
    "offset in seconds as the meter's clock minus the computer's).\n"
    "\n"
    "Messages go to standard error as 'error: TEXT', 'question: TEXT -> yes|no' or 'info: TEXT';\n"
    "results to standard output. Exit status: 0 done, 1 failed, 2 arguments or a field refused.\n"
    "\n"
    "Commands (lumenor-cli COMMAND --help describes one):\n";

// Returns the status so that a caller can report and leave in one statement. ApplyOptions, which
// returns bool, drops the status with a comma and gives false.
int Refuse(std::ostream& err, const std::string& why) {
    err << "error: " << why << "\n";
    return ExitRefused;
}

// An option that was not given counts as success and leaves the field with its value from the
// settings. The field is written only once the number has passed, so a refused value never gets
// into it.
bool ReadPositive(const std::optional<std::string>& text, int minimum, int& field) {
    if (!text) return true;
    std::int32_t v = 0;
    if (!ParseInt32(*text, v) || v < minimum) return false;
    field = v;
    return true;
}

// The modem options over the channel settings; false (message shown) when one is refused.
bool ApplyModemOptions(const GlobalOptions& o, ChannelSettings& channel, std::ostream& err) {
    if (!o.Dial && !o.ModemInit) return true;
    const std::optional<LineAddress> address = o.Port ? ParseLineAddress(*o.Port) : std::nullopt;
    if (address && address->Network())
        return Refuse(err, "--dial and --modem-init need a serial port, not a network address"), false;
    if (o.Dial && !ValidDialNumber(*o.Dial))
        return Refuse(err, "--dial takes a number of digits, +, *, #, ',', W and P (at most 40)"), false;
    if (o.ModemInit && !ValidModemInit(*o.ModemInit))
        return Refuse(err, "--modem-init must start with AT and hold no control characters (at most 60)"), false;
    if (o.Dial) channel.DialNumber = *o.Dial;
    if (o.ModemInit) channel.ModemInit = *o.ModemInit;
    return true;
}

// A whole number within [least, most], when given.
bool ReadWithin(const std::optional<std::string>& text, int least, int most, std::optional<int>& field) {
    if (!text) return true;
    std::int32_t v = 0;
    if (!ParseInt32(*text, v) || v < least || v > most) return false;
    field = v;
    return true;
}

// The options of a network channel; false (message shown) when one is refused.
bool ApplyChannelOptions(const GlobalOptions& o, ChannelSettings& channel, std::ostream& err) {
    const auto most = [](int n) { return " to " + std::to_string(n); };
    if (!ReadWithin(o.Latency, 0, MostLatencyMs, channel.LatencyMs))
        return Refuse(err, "--latency must be a whole number of milliseconds from 0" + most(MostLatencyMs)), false;
    if (!ReadWithin(o.ConnectTimeout, 1, MostConnectS, channel.ConnectTimeoutS))
        return Refuse(err, "--connect-timeout must be a whole number of seconds from 1" + most(MostConnectS)), false;
    std::optional<int> waitCall;
    if (!ReadWithin(o.WaitCall, 1, MostWaitCallS, waitCall))
        return Refuse(err, "--wait-call must be a whole number of seconds from 1" + most(MostWaitCallS)), false;
    if (waitCall) channel.WaitCallS = *waitCall;
    return true;
}

// Applies the global options over the settings; false (message shown) when one is refused.
bool ApplyOptions(const GlobalOptions& o, Session& s, ConsoleUi& ui, std::ostream& err) {
    AppSettings& st = s.Settings;
    if (o.Port) {
        // The port named here is the line, whatever channel the window keeps in the settings file
        // (a gateway, a number to dial).
        st.Channel = {};
        st.PortPath.clear();
        // "COM0" numbers no port, as in the settings.
        if (const auto address = ParseLineAddress(*o.Port); address && address->Numbered) {
            st.ComPort = address->ComNumber;
        } else {
            st.PortPath = *o.Port;
        }
    }
    if (o.Speed) {
        std::int32_t baud = 0;
        if (!ParseInt32(*o.Speed, baud) || LineSpeedIndex(baud) < 0)
            return Refuse(err, "--speed must be 2400, 4800 or 9600"), false;
        st.ComSpeed = baud;
    }
    if (o.Serial && o.System) return Refuse(err, "--serial and --system exclude each other"), false;
    st.MainMode = AddressingMode::Discovered;
    if (o.Serial) {
        TextField field(*o.Serial);
        if (!GetEditValueDWORD_Ex(ui, field, "Серийный номер", true, 0, HighestAddress, st.MainSerialNumber, false))
            return false;
        st.MainMode = AddressingMode::SerialNumber;
    }
    if (o.System) {
        TextField field(*o.System);
        if (!GetEditValueDWORD_Ex(ui, field, "Системный номер", true, 0, HighestAddress, st.MainSystemNumber, false))
            return false;
        st.MainMode = AddressingMode::SystemNumber;
    }
    if (o.Password && !PasswordFromText(*o.Password, s.Password))
        return Refuse(err, "Пароль может содержать только символы с кодами от 0 до 255"), false;
    if (o.Level) {
        if (*o.Level != "1" && *o.Level != "2") return Refuse(err, "--level must be 1 or 2"), false;
        s.AccessLevel = *o.Level == "1" ? 1 : 2;
    }
    if (!ReadPositive(o.Tries, 1, st.MaxTries)) return Refuse(err, "--tries must be a whole number of 1 or more"), false;
    if (!ReadPositive(o.Timeout, 10, st.MaxTimeout)) return Refuse(err, "--timeout must be 10 ms or more"), false;
    if (!ReadPositive(o.EraseTimeout, 100, st.EraseTimeout))
        return Refuse(err, "--erase-timeout must be 100 ms or more"), false;
    if (o.Log) s.Link.SetLogName(*o.Log);
    if (!ApplyModemOptions(o, st.Channel, err)) return false;
    return ApplyChannelOptions(o, st.Channel, err);
}

// Only these two commands have subcommands. For other names the span is empty, and the loops of
// the help functions then print nothing.
std::span<const CliCommand> Subcommands(const std::string& name) {
    if (name == "factory") return FactoryCommands();
    if (name == "group") return GroupCommands();
    return {};
}

void PrintHelp(std::ostream& out) {
    // The per-user folder of the settings file and the log, as this user's environment places it.
    out << GlobalOptionsHelp << "\n" << UserProgramFolderHelp() << GlobalHelp;
    for (const CliCommand& c : Commands()) {
        out << "  " << c.Synopsis << "\n";
        for (const CliCommand& sub : Subcommands(c.Name)) out << "    " << c.Name << " " << sub.Synopsis << "\n";
    }
}

void PrintCommandHelp(std::ostream& out, const CliCommand& command) {
    out << "usage: lumenor-cli [GLOBAL OPTIONS] " << command.Synopsis << "\n\n" << command.Help << "\n";
    for (const CliCommand& sub : Subcommands(command.Name))
        out << "\n  " << command.Name << " " << sub.Synopsis << "\n      " << sub.Help << "\n";
}

// Looks at every argument of the command, so --help works in any place, even among arguments that
// would otherwise be refused. It also means that no command can take the text --help as a value.
bool WantsHelp(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end();
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const std::string& programPath, const Console& console) {
    std::ostream& out = console.Out;
    std::ostream& err = console.Err;
    GlobalOptions options;
    std::string error;
    if (!ParseGlobalOptions(args, options, error)) return Refuse(err, error + " (see lumenor-cli --help)");
    if (options.Version) {
        out << "lumenor-cli " LUMENOR_VERSION "\n";
        return ExitOk;
    }
    if (options.Command.empty()) {
        PrintHelp(out);
        return options.Help ? ExitOk : ExitRefused;
    }
    const CliCommand* command = FindCommand(options.Command);
    if (!command) return Refuse(err, "unknown command " + options.Command + " (see lumenor-cli --help)");
    if (options.Help || WantsHelp(options.Arguments)) {
        PrintCommandHelp(out, *command);
        return ExitOk;
    }
    SerialsRun serials;
    if (options.Serials && !PrepareSerialsRun(options, *command, console.In, serials, error)) return Refuse(err, error);
    const int argc = static_cast<int>(options.Arguments.size());
    if (argc < command->MinArgs || argc > command->MaxArgs)
        return Refuse(err, std::string("usage: lumenor-cli [GLOBAL OPTIONS] ") + command->Synopsis);
    SecretInput input(console.In, err, console.InIsTerminal);
    if (!ResolvePasswordOptions(options, input, error) ||
        !ResolvePasswordArguments(options.Arguments, *command, "", input, error))
        return Refuse(err, error);

    ConsoleUi ui(err, options.Yes, console.ErrIsTerminal);
    Session session(ui, DeriveProgramFiles(MainPathOf(programPath) + "lumenor"));
    if (const std::string refused = LoadIni(session.Files.IniName, session.Settings); !refused.empty()) ui.Note(refused);
    session.Limits = {"--timeout MS", "--erase-timeout MS", false};  // the file is only read here
    if (!ApplyOptions(options, session, ui, err)) return ExitRefused;
    CommandContext context{session, ui, out, options.Arguments, options, input};
    try {
        return options.Serials ? RunOnSerials(context, *command, serials) : command->Run(context);
    } catch (const std::exception& e) {
        ui.ShowError(e.what());
        return ExitFailed;
    }
}

}  // namespace lumenor::cli
