// Frames the line spoils or that answer the wrong request, secrets as the log hides them, and the
// bytes of the line split into frames and noise.
#include <gtest/gtest.h>

#include "base/ExchangeLog.h"
#include "link/CommandTable.h"
#include "link/SecretFields.h"
#include "monitor/FrameDescriber.h"
#include "core/monitor/MonitorFrames.h"

namespace lumenor::test {
namespace {

// Builds wire frames byte by byte, spoils some of them and checks what FrameDescriber and
// SplitFrames make of them. A describer remembers what it was shown, so the status of a frame
// depends on the frames described before it: the tests feed the request first, then the frame in
// question. The secrets test also carries a log mask alongside the bytes, one entry per byte on
// the line. The last test runs a whole line through SplitFrames and then passes the frames, in
// order, to one describer.
constexpr std::uint32_t Serial = 1234;

Bytes GroupAddressRequest(std::uint32_t to = Serial) { return Wire(KindSerial, to, Cmd::ReadGroupAddressCounter, {}); }
// The sender and the command code can be changed, so that a sound answer fails to fit the request:
// another address or another code gives a Mismatch.
Bytes GroupAddressAnswer(std::uint32_t from = Serial, std::uint8_t code = Cmd::ReadGroupAddressCounter) {
    return Wire(KindAnswer, from, code, BytesOf("02 01"));
}

// An answer with an escape byte followed by 05, summed as it travels so only the escape is wrong.
Bytes BadEscapeAnswer() {
    // Built by hand because the wrong pair has to reach the line as it is. The sum runs over every
    // byte so far, F7 included: F7 A0, D2 04 00 00 for 1234, then 2D 80 05 83 add up to 930, or
    // 0x03A2, which travels low byte first as A2 03 before the closing 8C.
    Bytes frame = Join(BytesOf("F7 A0"), LeBytes(Serial, 4));
    frame = Join(frame, BytesOf("2D 80 05 83"));
    unsigned sum = 0;
    for (const std::uint8_t b : frame) sum += b;
    return Join(Join(frame, LeBytes(sum & 0xFFFF, 2)), BytesOf("8C"));
}

Bytes WithBadChecksum(Bytes frame) {
    // A frame ends with two checksum bytes and 8C, so size - 3 is the low checksum byte. Flipping
    // one bit there leaves address, code and data as they were. The frame must hold at least three
    // bytes.
    frame[frame.size() - 3] ^= 0x01;
    return frame;
}

struct StatusCase {
    const char* What;
    Bytes Before;  // what the describer saw first (a request, or nothing)
    Bytes Frame;
    FrameStatus Status;
};

TEST(FrameStatus, EachFaultHasItsWord) {
    // Kept in a variable because the cut case takes begin() and end() from it; two calls of
    // GroupAddressAnswer() would give iterators into two different vectors. Taking off the last 3
    // bytes removes the checksum and the end byte.
    const Bytes cut = GroupAddressAnswer();
    // The order of frames decides some cases. The same request bytes are an Echo straight after
    // the request, but Ok once an answer has come in between. A request to address 0 accepts an
    // answer from 1234, while a request to 1234 does not accept one from 4321.
    const StatusCase cases[] = {
        {"sound answer", GroupAddressRequest(), GroupAddressAnswer(), FrameStatus::Ok},
        {"answer to a request to address 0", GroupAddressRequest(0), GroupAddressAnswer(), FrameStatus::Ok},
        {"bad checksum", GroupAddressRequest(), WithBadChecksum(GroupAddressAnswer()), FrameStatus::Checksum},
        {"bad escape", GroupAddressRequest(), BadEscapeAnswer(), FrameStatus::Escape},
        {"cut short", GroupAddressRequest(), Bytes(cut.begin(), cut.end() - 3), FrameStatus::Cut},
        {"answer to another command", GroupAddressRequest(),
         GroupAddressAnswer(Serial, Cmd::ReadCounterDateTime), FrameStatus::Mismatch},
        {"answer from another meter", GroupAddressRequest(), GroupAddressAnswer(4321), FrameStatus::Mismatch},
        {"echo of the request", GroupAddressRequest(), GroupAddressRequest(), FrameStatus::Echo},
        {"request sent again after its answer", Join(GroupAddressRequest(), GroupAddressAnswer()),
         GroupAddressRequest(), FrameStatus::Ok},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A new describer for each case, or a request remembered from the case before would change
        // the status.
        FrameDescriber describer;
        // Before may hold more than one frame, as in the last case, so it is split and the
        // describer sees the request and its answer one after the other.
        for (const FramePiece& p : SplitFrames(c.Before))
            describer.Describe(std::span(c.Before).subspan(p.From, p.To - p.From));
        const FrameDescription d = describer.Describe(c.Frame);
        EXPECT_EQ(d.Status, c.Status) << StatusWord(d.Status);
        EXPECT_TRUE(d.DeviceErrors.empty());
    }
    // Error is listed here although no case above yields it; ErrorAnswerNamesItsBits covers that
    // status.
    const std::pair<FrameStatus, std::string_view> words[] = {
        {FrameStatus::Ok, "ok"},         {FrameStatus::Checksum, "checksum"}, {FrameStatus::Escape, "escape"},
        {FrameStatus::Cut, "cut"},       {FrameStatus::Error, "error"},       {FrameStatus::Mismatch, "mismatch"},
        {FrameStatus::Echo, "echo"},
    };
    for (const auto& [status, word] : words) EXPECT_EQ(StatusWord(status), word);
}

TEST(FrameStatus, ErrorAnswerNamesItsBits) {
    FrameDescriber describer;
    describer.Describe(GroupAddressRequest());
    // An error answer carries the request's code with the high bit set, and the title is still
    // that of the plain command. The data 01 01 has two bits set, hence two messages, compared in
    // their order.
    const FrameDescription d = describer.Describe(Wire(KindAnswer, Serial, 0x80 | Cmd::ReadGroupAddressCounter,
                                                       BytesOf("01 01")));
    EXPECT_EQ(d.Status, FrameStatus::Error);
    EXPECT_EQ(d.Title, "Считать групповой адрес счетчика электроэнергии");
    EXPECT_EQ(d.DeviceErrors, (std::vector<std::string>{"Не открыт нужный уровень доступа, команда не может быть выполнена",
                                                        "Неверная длина поля \"Данные\""}));
    EXPECT_EQ(FieldsOf(d), (Fields{{"Код ошибки", "0101"}}));
}

TEST(FrameStatus, NoiseIsNoFrame) {
    FrameDescriber describer;
    // F7 and 8C are both present, but the piece starts with 00 and F7 is followed by 12, so
    // nothing here counts as a frame.
    const FrameDescription d = describer.Describe(BytesOf("00 F7 12 8C"));
    EXPECT_EQ(d.Direction, FrameDirection::Noise);
    EXPECT_TRUE(d.Fields.empty());
}

// A request with a secret, logged with its mask: the secret's field reads "**" whether the
// bytes are there or lost, the hidden checksum is no fault, and its echo hides the same field.
TEST(FrameSecrets, HiddenAsTheLogHidesThem) {
    struct Secret {
        std::uint8_t Code;
        std::string Data;
        std::string Field;
    };
    // The data also takes in bytes with a meaning on the line, such as F7, 8C and the escape byte
    // 80, so that the hidden stretch can be longer on the line than in Data.
    const Secret secrets[] = {
        {Cmd::OpenCounter, "01 80 F7 83 8C", "Код доступа"},
        {Cmd::WriteCounterSetupPersonalPassword1, "31 32 33 34 35 36 37 38", "Пароль"},
        {Cmd::WriteCounterSetupPersonalPassword2, "80 80 80 80 80 80 80 80", "Пароль"},
        {Cmd::CheckGroupAddressPassword, "02 01 31*8 32*8", "Групповой пароль, уровень 1"},
        {Cmd::WriteGroupPassword1, "31*8 32*8", "Новый пароль, уровень 1"},
    };
    for (const Secret& s : secrets) {
        SCOPED_TRACE(std::string(FindCommand(s.Code)->Name));
        const Bytes data = BytesOf(s.Data);
        // Depends on the numeric order of the command codes: a row whose code is
        // WriteGroupPassword1 or higher is sent as a group request and leaves the loop before the
        // echo check.
        const std::uint8_t kind = s.Code >= Cmd::WriteGroupPassword1 ? KindGroup : KindSerial;
        std::vector<std::size_t> origins;
        Bytes request = Wire(kind, Serial, s.Code, data, &origins);
        // Wire fills origins while it builds the frame, so it has to run first. With them the mask
        // is laid over the bytes as they travel, escapes included, and can be indexed by position
        // in request below.
        const std::vector<std::uint8_t> mask = RequestLogMask(s.Code, data.size(), origins);
        // The length stays the same so that the same mask fits both versions. A parsed log line
        // would be shorter wherever a byte is marked LogOmitted.
        Bytes lost = request;  // as read back from a log: the hidden bytes are gone
        for (std::size_t i = 0; i < lost.size(); ++i)
            if (mask[i] != LogShown) lost[i] = 0x2A;
        for (const Bytes& bytes : {request, lost}) {
            FrameDescriber describer;
            const FrameDescription d = describer.Describe(bytes, mask);
            EXPECT_EQ(d.Status, FrameStatus::Ok);
            EXPECT_EQ(d.Mask, mask);
            // Without this flag a description that lacks the secret's field altogether would pass
            // the loop.
            bool found = false;
            for (const DescribedField& f : d.Fields) {
                if (f.Name == s.Field) {
                    found = true;
                    EXPECT_EQ(f.Value, "**");
                }
                if (f.Value == "**") {  // nothing but the secret
                    // The first letter is left out so that both a capital and a small one match,
                    // as in "Пароль" and "Групповой пароль, уровень 1".
                    EXPECT_TRUE(f.Name.find("ароль") != std::string::npos || f.Name == "Код доступа") << f.Name;
                }
            }
            EXPECT_TRUE(found);
        }
        if (kind == KindGroup) continue;
        FrameDescriber describer;
        describer.Describe(request, mask);
        // The echo arrives with an answer right behind it, so EchoLogMask gets the longer buffer.
        // Bytes and mask are then both cut to the request's length, which keeps them in step.
        const Bytes received = Join(request, GroupAddressAnswer());
        const std::vector<std::uint8_t> echoMask = EchoLogMask(received, request, mask);
        const FrameDescription echo = describer.Describe(std::span(received).first(request.size()),
                                                         std::span(echoMask).first(request.size()));
        EXPECT_EQ(echo.Status, FrameStatus::Echo);
        for (const DescribedField& f : echo.Fields) {
            if (f.Name == s.Field) {
                EXPECT_EQ(f.Value, "**");
            }
        }
    }
}

TEST(SplitFrames, NoiseFramesAndEchoes) {
    const Bytes noise = BytesOf("00 FF F7 12");
    // The data holds F7 and 83 on purpose: a start byte inside the data must not split the request
    // in two.
    const Bytes request = Wire(KindSerial, Serial, Cmd::WriteCounterSetupSysNumber, BytesOf("80 F7 83 01"));
    const Bytes answer = Wire(KindAnswer, Serial, Cmd::WriteCounterSetupSysNumber, {});
    const Bytes cut = BytesOf("F7 A1 01 02");
    const Bytes line = Join(Join(Join(Join(noise, request), request), cut), answer);
    // Each offset is where one part ends and the next begins, so the expected pieces touch without
    // gap or overlap. The noise is 4 bytes, which makes a = 4. The cut frame has no end byte and
    // stops where the answer starts.
    const std::size_t a = noise.size(), b = a + request.size(), c = b + request.size(), e = c + cut.size();
    const std::vector<std::tuple<std::size_t, std::size_t, bool>> expected = {
        {0, a, false}, {a, b, true}, {b, c, true}, {c, e, true}, {e, line.size(), true}};
    std::vector<std::tuple<std::size_t, std::size_t, bool>> got;
    for (const FramePiece& p : SplitFrames(line)) got.emplace_back(p.From, p.To, p.IsFrame);
    EXPECT_EQ(got, expected);

    // One describer hears the whole line. The second request is an echo because no answer came
    // between, and the answer at the end is still Ok: neither the echo nor the cut frame makes the
    // describer forget the request.
    FrameDescriber describer;
    std::vector<FrameStatus> statuses;
    for (const FramePiece& p : SplitFrames(line))
        if (p.IsFrame) {
            statuses.push_back(describer.Describe(std::span(line).subspan(p.From, p.To - p.From)).Status);
        }
    EXPECT_EQ(statuses, (std::vector<FrameStatus>{FrameStatus::Ok, FrameStatus::Echo, FrameStatus::Cut,
                                                  FrameStatus::Ok}));
    const Bytes tail = Join(answer, BytesOf("55"));
    // ASSERT rather than EXPECT, because the next line reads element 1.
    ASSERT_EQ(SplitFrames(tail).size(), 2u);
    EXPECT_FALSE(SplitFrames(tail)[1].IsFrame);
    EXPECT_TRUE(SplitFrames({}).empty());
}

}  // namespace
}  // namespace lumenor::test
