// Arbitrary bytes through the line monitor: heard on a line in arbitrary pieces, or sent and
// received with arbitrary masks. Nothing may be read or written outside the buffers, every byte
// heard comes out in exactly one row, in order (but a secret's, kept hidden), and every row can be
// written as text and CSV.
#include <cstdlib>
#include <vector>

#include "base/CsvWriter.h"
#include "base/ExchangeLog.h"
#include "monitor/MonitorFeed.h"
#include "monitor/SettledRows.h"

namespace {

using namespace lumenor;
using Bytes = std::span<const std::uint8_t>;

void Check(bool condition) {
    if (!condition) std::abort();
}

void WriteRows(const FeedOutput& out) {
    for (const MonitorRow& row : out.Rows) {
        Check(!TextLine(row).empty());
        Check(!CsvWriter::RowText(RowCells(row, RowFormat::Csv), CsvStyle::Rfc4180).empty());
        Check(!StatusText(row).empty() || row.Frame.Direction == FrameDirection::Noise);
    }
}

// The first byte picks the piece sizes (low bits) and the time between pieces (high bits: within
// and past the feed's deadlines, which are kept as the command line keeps them); the rest is the
// line. Rows are taken as the command line prints them, each once its request is settled.
void HearInPieces(Bytes input) {
    if (input.empty()) return;
    const std::size_t step = input[0] % 64 + 1;
    const double gapMs = (input[0] >> 6) * 40.0;
    const Bytes line = input.subspan(1);
    MonitorFeed feed;
    feed.Listen({9600, 1500});
    FeedOutput out, given;
    SettledRows settled;
    std::uint64_t rows = 0;  // given out by the feed so far
    const RowSink keep = [&given](const MonitorRow& row) { given.Rows.push_back(row); };
    for (std::size_t at = 0, k = 0; at < line.size(); at += step, ++k) {
        const TDateTime time = 46000.0 + static_cast<double>(k) * gapMs / MSecsPerDay;
        feed.Expire(time, out);
        feed.Take(LineSide::Line, line.subspan(at, std::min(step, line.size() - at)), {}, time, out);
        rows += out.Rows.size();
        for (const std::uint64_t row : out.Unanswered) Check(row < rows);
        settled.Take(feed, out, keep);
    }
    feed.Flush(out);
    settled.Release(out, keep);
    // Every byte in one row, in order; a hidden byte is kept as '*', with one mask entry per byte.
    std::size_t at = 0;
    for (const MonitorRow& row : given.Rows) {
        const FrameDescription& f = row.Frame;
        Check(f.Mask.size() == f.Bytes.size() || f.Mask.empty());
        for (std::size_t i = 0; i < f.Bytes.size(); ++i, ++at) {
            const bool hidden = i < f.Mask.size() && f.Mask[i] != LogShown;
            Check(at < line.size() && f.Bytes[i] == (hidden ? 0x2A : line[at]));
        }
    }
    Check(at == line.size());
    Check(!feed.Holding());
    WriteRows(given);
}

// The input's halves as a request and the bytes received after it, each byte masked by its low bits.
void SendAndReceive(Bytes input) {
    const Bytes sent = input.first(input.size() / 2), received = input.subspan(input.size() / 2);
    std::vector<std::uint8_t> mask(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) mask[i] = input[i] % 3 == 0 ? input[i] % 2 + 1 : 0;
    MonitorFeed feed;
    FeedOutput out;
    feed.Take(LineSide::Sent, sent, std::span(mask).first(sent.size()), 46000.0, out);
    feed.Take(LineSide::Received, received, std::span(mask).subspan(sent.size()), 46000.001, out);
    feed.Ended(ExchangeOutcome::NoAnswer, out);
    WriteRows(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, size);
    HearInPieces(input);
    SendAndReceive(input);
    return 0;
}
