// A TCP line against real peers on the loopback: an answer that comes in pieces or just before the
// peer half-closes is whole, a connection that breaks in an answer is a lost port at once, a peer
// that never answers is a silent meter, and every way a connection fails is told in its own words.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "link/FrameCodec.h"
#include "link/LineAddress.h"
#include "link/MeterLink.h"
#include "link/Socket.h"
#include "link/TcpLine.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

constexpr std::uint8_t Code = 0x28;

std::vector<std::uint8_t> AnswerFrame() {
    const std::uint8_t data[] = {0x11, 0x22, 0x33, 0x44};
    std::vector<std::uint8_t> frame;
    CheckOutBuffer(BuildPlainFrame(KindAnswer, 0, Code, data), 4, frame);
    return frame;
}

// How the peer ends after it took the request.
enum class PeerEnd { Answer, AnswerThenHalfClose, HalfAnswerThenClose, HalfAnswerThenReset, Silence };

// A gateway on the loopback: accepts one connection, reads a request, and does as told.
class Peer {
public:
    explicit Peer(PeerEnd end, const std::string& host = "127.0.0.1") {
        SocketError error;
        listener_ = Socket::Listen(host, 0, error);
        thread_ = std::thread([this, end] { Run(end); });
    }
    ~Peer() {
        stop_ = true;
        thread_.join();
    }
    bool Listening() const { return listener_.IsOpen(); }
    std::string Address(const std::string& host = "127.0.0.1") const {
        return "tcp://" + host + ":" + std::to_string(listener_.LocalPort());
    }

private:
    void Run(PeerEnd end) {
        std::string peer;
        SocketError error;
        const LineWait wait{[this] { return !stop_.load(); }, [this] { return stop_.load(); }};
        client_ = listener_.Accept(10'000, wait, peer, error);
        std::uint8_t request[64];
        std::size_t got = 0;
        while (!stop_ && client_.IsOpen() && client_.Read(request, sizeof request, got, error) != SocketRead::Data)
            client_.WaitReadable(20);
        const std::vector<std::uint8_t> answer = AnswerFrame();
        const std::size_t half = end == PeerEnd::Answer || end == PeerEnd::AnswerThenHalfClose ? answer.size()
                                 : end == PeerEnd::Silence                                     ? 0
                                                                                                : answer.size() / 2;
        // Byte by byte with pauses: the line sees as many reads as there are bytes.
        for (std::size_t k = 0; k < half; ++k) {
            client_.SendAll(std::span(answer).subspan(k, 1), 1000, [] { return true; }, error);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const int fd = static_cast<int>(client_.Handle());
        if (end == PeerEnd::AnswerThenHalfClose) ::shutdown(fd, SHUT_WR);
        if (end == PeerEnd::HalfAnswerThenReset) {
            const linger abort{1, 0};  // closed with a reset, as a gateway that restarts does
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        if (end == PeerEnd::HalfAnswerThenClose || end == PeerEnd::HalfAnswerThenReset) client_.Close();
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    Socket listener_, client_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class TcpLineTest : public ::testing::Test {
protected:
    TcpLineTest() { settings_.Channel.LatencyMs = 0; }

    std::unique_ptr<TcpLine> LineTo(const std::string& text) {
        const auto address = ParseLineAddress(text);
        EXPECT_TRUE(address) << text;
        return std::make_unique<TcpLine>(*address, settings_);
    }
    // Opens a link over the line to text and runs one exchange with the given limit.
    ExchangeResult ExchangeWith(const std::string& text, int limitMs) {
        settings_.PortPath = text;
        link_.UseLine(LineTo(text));
        EXPECT_TRUE(link_.Start());
        Answer answer;
        return link_.Exchange(ExchangeRequest{Code, {}, MeterTarget{}, limitMs}, answer);
    }

    TempDir dir_;
    LineSettings settings_;
    RecordingUi ui_;
    MeterLink link_{settings_, ui_, dir_.File("lumenor.log")};
};

TEST_F(TcpLineTest, AnAnswerInManyReadsIsWholeAlsoWhenThePeerHalfClosesAfterIt) {
    for (const PeerEnd end : {PeerEnd::Answer, PeerEnd::AnswerThenHalfClose}) {
        Peer peer(end);
        EXPECT_EQ(ExchangeWith(peer.Address(), 5000).Outcome, ExchangeOutcome::Done);
        if (end == PeerEnd::AnswerThenHalfClose) {
            Answer answer;
            const ExchangeResult next = link_.Exchange(ExchangeRequest{Code, {}, MeterTarget{}, 5000}, answer);
            EXPECT_TRUE(next.Outcome == ExchangeOutcome::PortLost || next.Outcome == ExchangeOutcome::NoPort)
                << "a peer that closed carries nothing more";
            EXPECT_TRUE(link_.PortLost());
        }
        link_.Stop();
    }
}

// Lost within the limit, not after it: the limit here is far beyond any test's patience.
// A name resolves on a worker thread, to each of its addresses in turn: "localhost" may stand for
// ::1 before 127.0.0.1, where nobody listens.
TEST_F(TcpLineTest, AHostIsNamedByNameOrByAnIpv4OrIpv6Address) {
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1", "127.0.0.1"}, {"127.0.0.1", "localhost"}, {"::1", "[::1]"}};
    for (const auto& [listen, host] : cases) {
        Peer peer(PeerEnd::Answer, listen);
        if (!peer.Listening()) continue;  // no IPv6 on this loopback
        EXPECT_EQ(ExchangeWith(peer.Address(host), 5000).Outcome, ExchangeOutcome::Done) << host;
        link_.Stop();
    }
}

TEST_F(TcpLineTest, AConnectionThatBreaksInAnAnswerIsALostPortWithItsReason) {
    const std::pair<PeerEnd, const char*> cases[] = {
        {PeerEnd::HalfAnswerThenClose, "соединение закрыто другой стороной"},
        {PeerEnd::HalfAnswerThenReset, "соединение разорвано"},
    };
    for (const auto& [end, words] : cases) {
        Peer peer(end);
        const ExchangeResult lost = ExchangeWith(peer.Address(), 600'000);
        EXPECT_EQ(lost.Outcome, ExchangeOutcome::PortLost) << words;
        EXPECT_NE(lost.LostReason.find(words), std::string::npos) << lost.LostReason;
        EXPECT_EQ(lost.LostReason.rfind(peer.Address(), 0), 0u) << lost.LostReason;
        link_.Stop();
    }
}

TEST_F(TcpLineTest, APeerThatTakesRequestsAndNeverAnswersIsASilentMeter) {
    Peer peer(PeerEnd::Silence);
    EXPECT_EQ(ExchangeWith(peer.Address(), 50).Outcome, ExchangeOutcome::NoAnswer);
    EXPECT_FALSE(link_.PortLost());
    link_.Stop();
}

// A port nobody listens on: one that was listened on a moment ago.
std::uint16_t ClosedPort() {
    SocketError error;
    const Socket s = Socket::Listen("127.0.0.1", 0, error);
    return s.LocalPort();
}

TEST_F(TcpLineTest, AConnectionThatCannotBeMadeSaysWhy) {
    const std::string refused = "tcp://127.0.0.1:" + std::to_string(ClosedPort());
    const std::string refused6 = "tcp://[::1]:" + std::to_string(ClosedPort());
    const std::pair<std::string, const char*> cases[] = {
        {refused, "соединение отвергнуто"},
        {"tcp://nosuchhost.invalid:4001", "нет такого узла"},
    };
    for (const auto& [address, words] : cases) {
        auto line = LineTo(address);
        EXPECT_FALSE(line->Open(LineWait{}));
        EXPECT_EQ(line->LastError().rfind(address + ": " + words, 0), 0u) << line->LastError();
    }
    // Where this computer has IPv6 on its loopback, that is refused the same way.
    auto six = LineTo(refused6);
    if (!six->Open(LineWait{})) {
        EXPECT_NE(six->LastError().find(": "), std::string::npos);
    }
}

// A listening socket whose queue is full drops further connection attempts without a word, as a
// host that does not answer does.
TEST_F(TcpLineTest, AConnectionThatNobodyAnswersEndsAtItsBound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), len), 0);
    ASSERT_EQ(::listen(fd, 0), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string address = "tcp://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    SocketError error;
    const Socket filler = Socket::Connect("127.0.0.1", ntohs(a.sin_port), 2000, LineWait{}, error);
    ASSERT_TRUE(filler.IsOpen());
    settings_.Channel.ConnectTimeoutS = 1;
    auto line = LineTo(address);
    EXPECT_FALSE(line->Open(LineWait{}));
    EXPECT_EQ(line->LastError(), address + ": нет ответа в отведенное время (1 с)");
    // The person may give up sooner.
    settings_.Channel.ConnectTimeoutS = 3600;
    int looks = 0;
    auto patient = LineTo(address);
    EXPECT_FALSE(patient->Open(LineWait{[&] { return ++looks < 3; }, [&] { return looks >= 3; }}));
    EXPECT_EQ(patient->LastError(), address + ": прервано");
    ::close(fd);
}

TEST_F(TcpLineTest, AGatewayThatSaysWhyAndClosesIsToldInItsWords) {
    SocketError error;
    Socket listener = Socket::Listen("127.0.0.1", 0, error);
    const std::string address = "tcp://127.0.0.1:" + std::to_string(listener.LocalPort());
    std::thread gateway([&] {
        std::string peer;
        Socket client = listener.Accept(10'000, LineWait{}, peer, error);
        const std::string words = "Port already in use\r\n";
        client.SendAll(std::span(reinterpret_cast<const std::uint8_t*>(words.data()), words.size()), 1000,
                       [] { return true; }, error);
    });
    // Heard on opening, the words refuse the line; heard later, they are why it was lost.
    settings_.PortPath = address;
    link_.UseLine(LineTo(address));
    const StartResult start = link_.Start();
    std::string told = start.Reason;
    if (start) {
        Answer answer;
        told = link_.Exchange(ExchangeRequest{Code, {}, MeterTarget{}, 600'000}, answer).LostReason;
    }
    gateway.join();
    EXPECT_EQ(told, address + ": соединение закрыто, ответ: \"Port already in use\"");
    link_.Stop();
}

TEST_F(TcpLineTest, AListeningLineTakesTheCallAndNamesTheCaller) {
    const std::uint16_t port = ClosedPort();
    const std::string address = "listen://127.0.0.1:" + std::to_string(port);
    auto line = LineTo(address);
    std::vector<std::string> notes;
    line->SetNotes([&](std::string_view text) { notes.emplace_back(text); });
    auto opened = std::async(std::launch::async, [&] { return line->Open(LineWait{}); });
    Socket modem;
    SocketError error;
    while (!modem.IsOpen()) modem = Socket::Connect("127.0.0.1", port, 1000, LineWait{}, error);
    const std::string ident = "MODEM 42\r\n";
    modem.SendAll(std::span(reinterpret_cast<const std::uint8_t*>(ident.data()), ident.size()), 1000,
                  [] { return true; }, error);
    ASSERT_TRUE(opened.get()) << line->LastError();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("вызов от 127.0.0.1:", 0), 0u) << notes[0];
    std::vector<std::uint8_t> heard;
    while (heard.size() < ident.size() && line->Take(heard, 64)) line->WaitForInput(20, 0);
    EXPECT_EQ(std::string(heard.begin(), heard.end()), ident) << "what the modem says first is the line's";
    EXPECT_EQ(line->Timing().LatencyMs, 0);
}

TEST_F(TcpLineTest, AListeningLineWaitsForTheCallOnlySoLong) {
    settings_.Channel.WaitCallS = 1;
    const std::string address = "listen://127.0.0.1:" + std::to_string(ClosedPort());
    auto line = LineTo(address);
    EXPECT_FALSE(line->Open(LineWait{}));
    EXPECT_EQ(line->LastError(), address + ": вызова не было за 1 с");
    settings_.Channel.WaitCallS = 3600;
    int looks = 0;
    auto patient = LineTo(address);
    EXPECT_FALSE(patient->Open(LineWait{[&] { return ++looks < 3; }, [&] { return looks >= 3; }}));
    EXPECT_EQ(patient->LastError(), address + ": прервано");
}

}  // namespace
}  // namespace lumenor::test
