#include "link/MeterLink.h"

#include <algorithm>
#include <vector>

#include "base/ExchangeLog.h"
#include "link/BoundedCall.h"
#include "link/DeviceErrors.h"
#include "link/SecretFields.h"

namespace lumenor {
namespace {

constexpr char RequestLabel[] = "Запрос:";
constexpr char AnswerLabel[] = "Ответ:";
constexpr char PortLostNote[] = ": порт отключен";
constexpr char PortStuckNote[] = ": порт не передает данные";
// Beyond the line time of the bytes, what a USB adapter or a busy machine may add to a write.
constexpr int WriteSlackMs = 250;

}  // namespace

std::uint16_t Answer::Word(std::size_t dataPos) const { return static_cast<std::uint16_t>(Value(dataPos, 2)); }

std::uint32_t Answer::Dword(std::size_t dataPos) const { return static_cast<std::uint32_t>(Value(dataPos, 4)); }

std::uint64_t Answer::Value(std::size_t dataPos, std::size_t size) const {
    std::uint64_t v = 0;
    for (std::size_t i = size; i-- > 0;) v = v << 8 | Byte(dataPos + i);
    return v;
}

int ProgressPercent(std::uint32_t elapsed, std::uint32_t limit) {
    if (limit == 0) return 100;
    const std::uint64_t scaled = static_cast<std::uint64_t>(elapsed) * 100;
    std::uint64_t q = scaled / limit;
    const std::uint64_t twice = (scaled % limit) * 2;
    if (twice > limit || (twice == limit && (q & 1))) ++q;
    return static_cast<int>(std::min<std::uint64_t>(q, 1000000));
}

MeterLink::MeterLink(LineSettings& settings, UserInterface& ui, std::string logName)
    : Settings(settings), Ui(ui), LogName(std::move(logName)) {}

MeterLink::~MeterLink() { ClosePort(CommData); }

bool MeterLink::Start() {
    std::string name = Settings.PortPath;
    if (name.empty()) {
        if (Settings.ComPort <= 0) return false;  // "Нет": no port, no message
        name = "COM" + std::to_string(Settings.ComPort);
    }
    Mass.fill(0);
    CommData.HungUp = false;
    CommData.ComPort = name;
    CommData.Device = ResolvePortDevice(name, Settings.PortDevices);
    CommData.ComSpeed = Settings.ComSpeed;
    if (!OpenPort(CommData)) {
        Settings.Starting = false;
        Ui.Beep();
        Ui.ShowError("Ошибка инициализации порта " + name);
        Ui.Note(CommData.LastError);
        return false;
    }
    Settings.Starting = true;
    return true;
}

bool MeterLink::Stop() {
    ClosePort(CommData);
    Settings.Starting = false;
    return true;
}

void MeterLink::Log(bool emptyLine, std::string_view label, std::span<const std::uint8_t> bytes,
                    std::span<const std::uint8_t> hidden) {
    AppendLog(LogName, emptyLine, label, bytes, Ui.CurrentTime(), hidden);
}

bool MeterLink::SendRequest(std::uint8_t kind, std::uint32_t address, std::uint8_t code,
                            std::span<const std::uint8_t> data, int limitMs) {
    const std::vector<std::uint8_t> plain = BuildPlainFrame(kind, address, code, data);
    std::vector<std::uint8_t> encoded;
    std::vector<std::size_t> origins;
    CheckOutBuffer(plain, data.size(), encoded, &origins);
    const bool sent = WriteBytes(encoded, limitMs);
    sentRequestMask_ = RequestLogMask(code, data.size(), origins);
    sentRequest_ = std::move(encoded);
    Log(false, RequestLabel, sentRequest_, sentRequestMask_);
    return sent;
}

int MeterLink::WriteBoundMs(std::size_t bytes, int limitMs) const {
    const auto bitsPerSecond = static_cast<std::size_t>(LineBaudRate(CommData.ComSpeed));
    const auto lineMs = static_cast<int>((bytes * 10 * 1000 + bitsPerSecond - 1) / bitsPerSecond);  // 10 bits a byte
    return std::max(limitMs, 0) + lineMs + WriteSlackMs;
}

bool MeterLink::WriteBytes(std::span<const std::uint8_t> bytes, int limitMs) {
    PurgePort(CommData);
    // A wedged adapter must not hold the operation: every wait on the port is bounded, and the
    // wait dialog's button (or Ctrl+C) is looked at between its slices.
    const KeepWaiting keepWaiting = [this] {
        if (Ui.WaitVisible()) Ui.ProcessEvents();
        return !Ui.Cancelled();
    };
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WriteBoundMs(bytes.size(), limitMs));
    bool sent = true;
    for (std::size_t i = 0; sent && i < bytes.size(); ++i)
        sent = WritePort(CommData, bytes.subspan(i, 1), MillisecondsLeft(deadline), keepWaiting);
    // Only now are the bytes on the line: an answer's time limit starts after this, and a purge
    // or close that follows cannot cut the request short.
    sent = sent && DrainPort(CommData, MillisecondsLeft(deadline), keepWaiting);
    if (!sent && !Ui.Cancelled() && !CommData.HungUp) {
        // Bytes that do not leave in that time never will: the port is given up as a vanished one.
        CommData.HungUp = true;
        CommData.LastError = CommData.Device + PortStuckNote;
    }
    return sent;
}

bool MeterLink::Exchange(const ExchangeRequest& request, Answer& answer) {
    Log(true, {}, {});
    if (!PortOpen()) return false;
    std::uint8_t kind = KindSerial;
    std::uint32_t address = request.Address;
    if (Settings.MainMode == 1) {
        address = Settings.MainSerialNumber;
    } else if (Settings.MainMode == 2) {
        kind = KindSystem;
        address = Settings.MainSystemNumber;
    }
    if (!SendRequest(kind, address, request.Code, request.Data, request.TimeoutMs)) {
        ReportFailure(0, request.Title);
        return false;
    }
    bool done = false;
    const std::uint32_t result = ReceiveAnswer(request.Code, request.TimeoutMs, answer, done);
    if (done) return true;
    ReportFailure(result, request.Title);
    return false;
}

std::uint32_t MeterLink::ReceiveAnswer(std::uint8_t code, int timeoutMs, Answer& answer, bool& done) {
    answer = Answer{};
    done = false;
    std::size_t received = 0;
    std::uint32_t result = 0;
    const std::uint32_t limit = static_cast<std::uint32_t>(std::max(timeoutMs, 0));
    const std::uint32_t start = Ui.TickCount();
    std::uint32_t elapsed = 0;
    std::chrono::steady_clock::time_point lastByteTaken{};
    do {
        std::size_t waiting = 0;
        bool gotByte = false;
        if (BytesWaiting(CommData, waiting) && waiting > 0 && ReadPortByte(CommData, Mass[received])) {
            lastByteTaken = std::chrono::steady_clock::now();
            gotByte = true;
            ++received;
            result = CheckInBuffer(std::span(Mass.data(), received), answer.DataLength, answer.Bytes,
                                   answer.Length);
            if (result == Complete && answer.At(CommandPos) == code) done = true;
            if (HasErrorFlag(result) && (StateOf(result) == BadChecksum || StateOf(result) == Complete)) break;
        }
        if (received >= ReceiveLimit) break;
        if (!gotByte && CommData.HungUp) break;  // nothing more can come
        elapsed = Ui.TickCount() - start;
        if (Ui.WaitVisible()) {
            Ui.ProcessEvents();
            Ui.SetProgress(std::min(ProgressPercent(elapsed, limit), 100));
            if (Ui.Cancelled()) break;
        }
        // Having taken the last byte in hand, wait at once: the port wakes us for the next one, and
        // asking it again first would only cost a call per byte.
        if ((!gotByte || waiting <= 1) && !done && elapsed < limit)
            WaitForBytes(CommData, static_cast<int>(std::min<std::uint32_t>(WaitSliceMs, limit - elapsed)),
                         QuietMicros(received, lastByteTaken));
    } while (!done && elapsed < limit);
    if (received > 0) {
        const std::span<const std::uint8_t> bytes(Mass.data(), received);
        Log(false, AnswerLabel, bytes, EchoLogMask(bytes, sentRequest_, sentRequestMask_));
    }
    return result;
}

int MeterLink::QuietMicros(std::size_t received, std::chrono::steady_clock::time_point lastByteTaken) const {
    // Before the first byte the meter's think time is unknown, and a line without pacing (a
    // simulator) brings whole answers at once: sleeping starts once an answer is under way.
    if (received == 0) return 0;
    const std::size_t least = std::min(LeastBytesToAnswerEnd(std::span(Mass.data(), received)),
                                       ReceiveLimit - std::min(received, ReceiveLimit));
    // The last of those bytes cannot come sooner than the others' time on the line after the
    // first; one more byte time is left over for an adapter that passes bytes on in bursts.
    if (least <= 2) return 0;
    const auto bitsPerSecond = static_cast<std::size_t>(LineBaudRate(CommData.ComSpeed));
    const auto quiet = static_cast<long long>((least - 2) * 10 * 1'000'000 / bitsPerSecond);  // 10 bits a byte
    const auto gone = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                            lastByteTaken).count();
    return static_cast<int>(std::max(quiet - gone, 0LL));
}

void MeterLink::ReportFailure(std::uint32_t lastResult, std::string_view title) {
    if (lastResult > 0xFF) {
        Ui.SetCancelled(true);  // a refusal by the meter is not retried
        ShowErrorMessage(lastResult >> 8);
    }
    // A vanished port is not retried either, so its failure is told at once, even on a silent try.
    NoteLostPort();
    if (!SilentMode || CommData.HungUp) Ui.ShowError("Ошибка команды \"" + std::string(title) + "\"");
}

void MeterLink::NoteLostPort() {
    if (!CommData.HungUp) return;
    Ui.SetCancelled(true);
    Ui.Note(CommData.LastError.empty() ? CommData.Device + PortLostNote : CommData.LastError);
}

bool MeterLink::SendGroup(std::uint16_t groupAddress, std::uint8_t code, std::span<const std::uint8_t> data) {
    Log(true, {}, {});
    if (!PortOpen()) return false;
    if (SendRequest(KindGroup, groupAddress, code, data, Settings.MaxTimeout)) return true;
    NoteLostPort();
    return false;
}

bool MeterLink::SendRaw(std::span<const std::uint8_t> bytes) {
    if (!PortOpen()) return false;
    const bool sent = WriteBytes(bytes, Settings.MaxTimeout);
    Log(false, RequestLabel, bytes);
    if (!sent) NoteLostPort();
    return sent;
}

void MeterLink::ShowErrorMessage(std::uint32_t errorCode) {
    for (const DeviceErrorBit& bit : DeviceErrorBits())
        if (errorCode & bit.Mask) Ui.ShowError(bit.Message);
}

}  // namespace lumenor
