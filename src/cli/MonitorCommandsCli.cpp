// decode-log and monitor: the line monitor's rows, from an exchange log or from a line heard
// without ever sending on it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>

#include "Arguments.h"
#include "Cli.h"
#include "CliCommands.h"
#include "CsvWriter.h"
#include "base/Numbers.h"
#include "link/LineAddress.h"
#include "link/LineListener.h"
#include "link/PortNames.h"
#include "monitor/LogDecoder.h"
#include "monitor/SettledRows.h"

namespace lumenor::cli {
namespace {

// The rows as text lines or CSV under its header; the header comes with the first row, or at the
// end when there was none.
class RowPrinter {
public:
    RowPrinter(std::ostream& out, std::optional<CsvStyle> csv, bool flushEach) : out_(out), flushEach_(flushEach) {
        // Without a style no writer exists, and Print falls back to text lines.
        if (csv) writer_.emplace(out, *csv);
    }
    // May be called any number of times; only the first call writes the header, and only for CSV.
    // Callers use it at the end too, so that a table without rows still has its header.
    void Start() {
        if (writer_ && !started_) writer_->Row(CsvHeader());
        started_ = true;
    }
    void Print(const MonitorRow& row) {
        Start();
        if (writer_)
            writer_->Row(RowCells(row, RowFormat::Csv));
        else
            out_ << TextLine(row) << '\n';
        // While a line is being watched, each row must reach a pipe or file at once; a decoded log
        // can stay buffered until the end.
        if (flushEach_) out_.flush();
    }

private:
    std::ostream& out_;
    std::optional<CsvWriter> writer_;
    bool flushEach_;
    bool started_ = false;
};

std::string CountersText(const MonitorCounters& n) {
    return "запросов " + std::to_string(n.Requests) + ", ответов " + std::to_string(n.Answers) + ", тайм-аутов " +
           std::to_string(n.TimeOuts) + ", ошибок контрольной суммы " + std::to_string(n.ChecksumErrors) +
           ", повторов " + std::to_string(n.Retries) + ", ошибок счетчика " + std::to_string(n.DeviceErrors);
}

int DecodeLog(CommandContext& c) {
    std::vector<std::string> args = c.args;
    std::optional<CsvStyle> csv;
    if (!TakeCsvOption(args, csv) || args.size() != 1)
        return RefuseArgument(c, "decode-log takes FILE [--csv|--csv=excel]");
    RowPrinter printer(c.out, csv, false);
    MonitorFeed feed;
    LogReadCounts counts;
    std::string error;
    const auto print = [&](const MonitorRow& row) { printer.Print(row); };
    const auto interrupted = [] { return ConsoleUi::InterruptRequested.exchange(false); };
    const bool read = DecodeExchangeLog(args[0], feed, print, counts, error, interrupted);
    if (!read) {
        c.out.flush();
        c.ui.ShowError(error);
        return ExitFailed;
    }
    printer.Start();
    c.out.flush();
    // Ctrl+C: the rows so far stand, but counts of part of a log would pass for the whole.
    if (counts.Stopped) {
        c.ui.ShowError("чтение журнала " + args[0] + " прервано (Ctrl+C)");
        return ExitFailed;
    }
    c.ui.ShowInfo(CountersText(feed.Counters()));
    if (counts.Skipped > 0) c.ui.ShowInfo("пропущено строк, не похожих на журнал: " + std::to_string(counts.Skipped));
    return ExitOk;
}

// An empty member means no limit of that kind.
struct MonitorLimits {
    std::optional<int> Seconds;
    std::optional<int> Frames;
};

// "--name N" or "--name=N" taken out of the arguments; false when it is there without a positive
// whole number.
bool TakeCount(std::vector<std::string>& args, const std::string& name, std::optional<int>& value) {
    for (auto it = args.begin(); it != args.end(); ++it) {
        std::string text;
        // Marks the last argument to erase: the option itself for "--name=N", the argument after
        // it for "--name N".
        auto last = it;
        if (*it == name && it + 1 != args.end())
            text = *++last;
        else if (it->starts_with(name + "="))
            text = it->substr(name.size() + 1);
        else if (*it != name)
            continue;
        std::int32_t n = 0;
        if (!ParseInt32(text, n) || n < 1) return false;
        value = n;
        // For "--seconds 5 --csv", last stands on "5" and both are erased, leaving "--csv".
        // Returning at once keeps the loop off the invalidated iterator; a repeated option stays
        // in the list, and Monitor refuses it as a leftover.
        args.erase(it, last + 1);
        return true;
    }
    return true;
}

// Listens until Ctrl+C, the time is up, the frames are counted or the port goes away.
class LineWatch {
public:
    LineWatch(LineListener& listener, RowPrinter& printer, const MonitorLimits& limits, const LineSettings& line)
        : listener_(listener), printer_(printer), limits_(limits) {
        feed_.Listen({line.ComSpeed, line.MaxTimeout});
    }

    // False when the port went away.
    bool Run() {
        const auto end =
            limits_.Seconds ? Clock::now() + std::chrono::seconds(*limits_.Seconds) : Clock::time_point::max();
        std::vector<std::uint8_t> bytes;
        while (!ConsoleUi::InterruptRequested.exchange(false) && Clock::now() < end && !CountReached()) {
            bytes.clear();
            if (!listener_.Read(bytes, WaitMs(end))) return Finish(false);
            if (!bytes.empty()) feed_.Take(LineSide::Line, bytes, {}, WhenTaken(), out_);
            feed_.Expire(Now(), out_);
            settled_.Take(feed_, out_, [this](const MonitorRow& row) { Print(row); });
        }
        return Finish(true);
    }
    const MonitorCounters& Counters() const { return feed_.Counters(); }

private:
    using Clock = std::chrono::steady_clock;
    // Ctrl+C is looked at between reads at least this often.
    static constexpr long long SliceMs = 100;

    // Until the feed's next deadline, a slice at most, or less when the time is nearly up.
    int WaitMs(Clock::time_point end) const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        long long wait = std::min<long long>(left, SliceMs);
        if (const auto due = feed_.Deadline())
            wait = std::min(wait, static_cast<long long>(std::ceil((*due - Now()) * MSecsPerDay)));
        return static_cast<int>(std::max(wait, 0LL));
    }
    // The local time of the last read that brought bytes.
    TDateTime WhenTaken() const {
        const auto ago = std::chrono::duration<double, std::milli>(Clock::now() - listener_.TakenAt()).count();
        return Now() - ago / MSecsPerDay;
    }
    bool CountReached() const { return limits_.Frames && frames_ >= *limits_.Frames; }

    void Print(const MonitorRow& row) {
        if (CountReached()) return;
        printer_.Print(row);
        if (row.Frame.Direction != FrameDirection::Noise) ++frames_;
    }
    // What the line still held is given out as it is, unless the frames asked for are all there.
    bool Finish(bool alive) {
        feed_.Flush(out_);
        settled_.Release(out_, [this](const MonitorRow& row) { Print(row); });
        return alive;
    }

    LineListener& listener_;
    RowPrinter& printer_;
    MonitorLimits limits_;
    MonitorFeed feed_;
    FeedOutput out_;
    SettledRows settled_;
    int frames_ = 0;
};

int Monitor(CommandContext& c) {
    std::vector<std::string> args = c.args;
    std::optional<CsvStyle> csv;
    MonitorLimits limits;
    if (!TakeCount(args, "--seconds", limits.Seconds))
        return RefuseArgument(c, "--seconds must be a whole number of 1 or more");
    if (!TakeCount(args, "--count", limits.Frames))
        return RefuseArgument(c, "--count must be a whole number of 1 or more");
    if (!TakeCsvOption(args, csv) || !args.empty())
        return RefuseArgument(c, "monitor takes [--seconds S] [--count N] [--csv|--csv=excel]");
    const LineSettings& line = c.session.Settings;
    const std::string name = ChosenPortName(line);
    if (name.empty()) return RefuseArgument(c, "monitor needs a port: --port PORT");
    // The passive listener hears a wire; a gateway's socket carries only what it is asked for.
    if (const auto address = ParseLineAddress(name); address && address->Network())
        return RefuseArgument(c, "monitor listens on serial ports only");
    const std::string device = ResolvePortDevice(name, line.PortDevices);
    LineListener listener;
    if (std::string error; !listener.Open(device, line.ComSpeed, error)) {
        c.ui.ShowError(error);
        return ExitFailed;
    }
    c.ui.ShowInfo("прослушивание " + device + ", " + std::to_string(line.ComSpeed) + " бод; Ctrl+C завершает");
    RowPrinter printer(c.out, csv, true);
    printer.Start();
    LineWatch watch(listener, printer, limits, line);
    const bool alive = watch.Run();
    c.out.flush();
    if (!alive) c.ui.ShowError(device + ": порт отключен");
    c.ui.ShowInfo(CountersText(watch.Counters()));
    return alive ? ExitOk : ExitFailed;
}

// The row format both commands print.
#define LUMENOR_ROW_HELP                                                \
    "A row is TAB-separated: time (ISO 8601 local time with milliseconds), direction (request, answer,\n" \
    "group or noise), address (decimal), code (two hex digits), title (the command's), fields (\"name:\n" \
    "value; ...\", an answer's time after its request first as \"через N мс\", a request sent once more\n" \
    "after no answer first as \"повтор\", a meter's error texts last), status (ok, checksum, escape, cut,\n" \
    "error, mismatch, echo or timeout) and hex (the bytes as the exchange log shows them). N runs from\n" \
    "the request's last byte to the answer's last byte: in a log from the request's stamp (logged once it\n" \
    "has left) to the answer's (logged once received); on a line heard, between the reads that brought\n" \
    "those bytes. timeout: a sound request that got no answer (its exchange in the log ended without one;\n" \
    "heard on a line, the next request came first or --timeout passed); a request's row is printed once\n" \
    "its answer came or that is known (when listening ends, as it stands). An answer that comes after\n" \
    "that (in a log: bytes the next try's purge discarded, logged before its request) is late: its fields\n" \
    "lead with \"поздний ответ через N мс\". echo: a request heard again before any answer, within 100 ms\n" \
    "of its end (an echoing meter or adapter); later, it is a retry. monitor: a frame heard in pieces\n" \
    "waits for its rest as long as that can take at --speed plus 100 ms, then is printed as it is; noise\n" \
    "is one row per burst (up to 1024 bytes a row). --csv: the header\n" \
    "time,direction,kind,address,code,title,fields,status,hex, then one RFC 4180 row per frame (kind: the\n" \
    "frame kind, two hex digits). --csv=excel: the same rows for a spreadsheet on a Russian desktop: a\n" \
    "UTF-8 byte-order mark and \";\" between fields. At the end 'info: ' on standard error counts requests\n" \
    "(an echo is none), answers (late ones too), time-outs (a late answer's request too), checksum\n" \
    "errors, retries and device errors."

constexpr CliCommand Table[] = {
    {"decode-log", "decode-log FILE [--csv|--csv=excel]",
     "Decodes an exchange log (the --log file, or one copied from elsewhere) into one row per logged\n"
     "frame, in log order, answers paired with their requests; no port is opened. Bytes the log hides\n"
     "stay hidden: \"**\" in the hex and as the field's value. Lines that are no log lines are skipped\n"
     "and counted in an 'info: ' line. Exit status 0 when the file was read (an empty file is a log\n"
     "with no exchange yet), 1 when it cannot be, when it has lines but not one of them is a log line\n"
     "(it is no exchange log: UTF-16 text, another program's dump, a binary), or when Ctrl+C ends the\n"
     "reading (the rows printed so far stand; no counts).\n" LUMENOR_ROW_HELP,
     1, 2, DecodeLog},
    {"monitor", "monitor [--seconds S] [--count N] [--csv|--csv=excel]",
     "Listens on --port at --speed and prints a row per frame as it goes by. The port is opened for\n"
     "reading only and held alone: nothing is ever sent or discarded from its output, RTS is lowered\n"
     "(it never transmits) and DTR left as the open set it. A port that another program has open is\n"
     "refused and left as it is (its speed, mode and unread bytes), since two readers of one port each\n"
     "get part of its bytes; to listen beside another program, connect a second adapter to the same\n"
     "pair of wires. Another user's program is seen only when it locks the port as Lumenor's do.\n"
     "Ends on Ctrl+C, after S seconds, or once N frames were printed (noise between frames is printed\n"
     "but not counted); what the line still held is printed then. Exit status 0 on those endings, 1\n"
     "when the port cannot be opened (missing, or in use by another program) or goes away.\n" LUMENOR_ROW_HELP,
     0, 5, Monitor},
};

#undef LUMENOR_ROW_HELP

}  // namespace

std::span<const CliCommand> MonitorCommands() { return Table; }

}  // namespace lumenor::cli
