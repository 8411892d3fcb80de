#include "link/FrameCodec.h"

#include <algorithm>
#include <array>

namespace lumenor {
namespace {

// Escape code 0..3 and the byte it stands for.
constexpr std::uint8_t EscapedValue[4] = {EscapeByte, DataEndMarker, EndByte, StartByte};

// The table index is the code: 0x83 gives 1. Code 0 is valid, so "no escape needed" has to be -1.
int EscapeCode(std::uint8_t b) {
    const auto* it = std::find(std::begin(EscapedValue), std::end(EscapedValue), b);
    return it == std::end(EscapedValue) ? -1 : static_cast<int>(it - std::begin(EscapedValue));
}

// Request kinds are left out, so a request echoed on the line opens no frame here.
constexpr std::uint8_t AnswerKinds[] = {KindAnswer, KindAnswerAlt};

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> received, std::span<const std::uint8_t> kinds,
            std::span<std::uint8_t> out)
        : in_(received), kinds_(kinds), out_(out) {}

    std::uint32_t Run() {
        for (pos_ = 0; pos_ < in_.size(); ++pos_) Step(in_[pos_]);
        std::uint32_t word = state_;
        if (errorFlag_) word |= (static_cast<std::uint32_t>(errorCode_) << 8) | ErrorFlagBit;
        return word;
    }
    // The same reading, stopped after the byte that first ends a frame: how many bytes that took,
    // or 0 when none does.
    std::size_t RunToFirstEnd() {
        for (pos_ = 0; pos_ < in_.size(); ++pos_) {
            Step(in_[pos_]);
            if (state_ >= BadChecksumField) return pos_ + 1;
        }
        return 0;
    }
    std::size_t Length() const { return len_; }
    std::size_t DataLength() const { return dataLength_; }

    // A frame ends on an end byte that comes exactly three decoded bytes after the last data end
    // marker (at the command position or later), whatever stood between them: an end byte in the
    // wrong place leaves the tail counting on. A marker seen again starts that tail anew, and a
    // start byte with a kind starts a new frame of at least ten bytes (its code may be the marker).
    // A pending escape byte is counted as decoded: its pair can only make the frame longer.
    std::size_t LeastBytesToEnd() const {
        const std::size_t fresh = prev_ == StartByte ? 9 : 10;
        if (broken_ || state_ == NoStart) return fresh;
        if (state_ == AddressRead) return std::min<std::size_t>(10 - len_, fresh);
        if (state_ == CommandRead) return 4;
        // Right after the marker this is 0 and three bytes are due; past the third, a new marker
        // and its tail are needed, hence 4.
        const std::size_t afterMarker = len_ - markerLen_;
        return afterMarker <= 2 ? 3 - afterMarker : 4;
    }

private:
    void Step(std::uint8_t b) {
        // The escape byte is already stored, so its code overwrites it. A decoded value is never
        // taken for framing: 80 03 A0 stores F7 A0 without opening a frame.
        if (state_ >= AddressRead && !broken_ && prev_ == EscapeByte && b <= 3) {
            out_[len_ - 1] = EscapedValue[b];
            prev_ = 0;  // the code byte cannot start another pair
            return;
        }
        if (state_ >= AddressRead && !broken_) Append(b);
        // Must follow Append: restarting first would store the kind byte twice in the new frame.
        if (prev_ == StartByte && std::find(kinds_.begin(), kinds_.end(), b) != kinds_.end()) Restart(b);
        prev_ = b;
    }

    void Append(std::uint8_t b) {
        if (len_ >= out_.size()) {  // no room: the frame cannot be a valid answer
            broken_ = true;
            return;
        }
        out_[len_++] = b;
        if (++counter_ == 7) {
            // All four escaped values have the top bit set, so the flag is right even if this byte
            // is an escape whose code is still to come.
            errorFlag_ = (b & 0x80) != 0;
            state_ = CommandRead;
        }
        if (state_ >= CommandRead && b == DataEndMarker) {
            state_ = MarkerRead;
            dataLength_ = len_ > 8 ? len_ - 8 : 0;  // a marker as the command code leaves no data
            markerPos_ = pos_;
            markerLen_ = len_;
            // The error code is the last two data bytes, low byte first: 01 02 gives 0x0201.
            if (errorFlag_) errorCode_ = static_cast<std::uint16_t>(out_[len_ - 2] << 8 | out_[len_ - 3]);
        } else if (state_ >= MarkerRead && b == EndByte) {
            state_ = BadChecksumField;
            // With the marker as byte 8, the end byte must be byte 11: 11 - 8 - 1 = 2 checksum
            // bytes.
            if (len_ - markerLen_ - 1 == 2) {
                state_ = BadChecksum;
                const unsigned sent = out_[len_ - 3] | out_[len_ - 2] << 8;
                unsigned sum = 0;
                // Sums the received bytes, not out_, because the sender counted escape pairs too.
                for (std::size_t i = startPos_; i <= markerPos_; ++i) sum += in_[i];
                if ((sum & 0xFFFF) == sent) state_ = Complete;
            }
        }
    }

    // The marker fields may keep old values: they are read only from MarkerRead on, and entering
    // that state sets them.
    void Restart(std::uint8_t kind) {
        if (out_.size() < 2) {
            broken_ = true;
            return;
        }
        out_[0] = StartByte;
        out_[1] = kind;
        len_ = counter_ = 2;
        state_ = AddressRead;
        errorFlag_ = false;
        errorCode_ = 0;
        dataLength_ = 0;
        startPos_ = pos_ - 1;
        broken_ = false;
    }

    std::span<const std::uint8_t> in_;
    std::span<const std::uint8_t> kinds_;
    std::span<std::uint8_t> out_;
    std::size_t pos_ = 0, len_ = 0, counter_ = 0, dataLength_ = 0;
    std::size_t startPos_ = 0, markerPos_ = 0, markerLen_ = 0;
    std::uint8_t state_ = NoStart, prev_ = 0;
    bool errorFlag_ = false, broken_ = false;
    std::uint16_t errorCode_ = 0;
};

}  // namespace

std::vector<std::uint8_t> BuildPlainFrame(std::uint8_t kind, std::uint32_t address, std::uint8_t code,
                                          std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> f{StartByte, kind};
    // Low byte first: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    f.push_back(code);
    f.insert(f.end(), data.begin(), data.end());
    f.insert(f.end(), {DataEndMarker, 0, 0, EndByte});
    return f;
}

bool CheckOutBuffer(std::span<const std::uint8_t> plain, std::size_t dataLength,
                    std::vector<std::uint8_t>& out, std::vector<std::size_t>* origins) {
    out.clear();
    if (origins) origins->clear();
    unsigned sum = 0;
    auto put = [&](std::uint8_t b, std::size_t origin, bool counted) {
        out.push_back(b);
        if (origins) origins->push_back(origin);
        if (counted) sum += b;
    };
    // Both bytes of a pair get the same origin and both count: 0x83 goes out as 80 01 and adds
    // 0x81 to the sum.
    auto putEscaped = [&](std::uint8_t b, std::size_t origin, bool counted) {
        if (const int code = EscapeCode(b); code >= 0) {
            put(EscapeByte, origin, counted);
            put(static_cast<std::uint8_t>(code), origin, counted);
        } else {
            put(b, origin, counted);
        }
    };
    const std::size_t marker = dataLength + 7;
    const std::size_t last = std::min(marker, plain.empty() ? 0 : plain.size() - 1);
    for (std::size_t p = 0; p <= last && p < plain.size(); ++p) {
        if (p == 0 || p == 1 || p == marker)
            put(plain[p], p, true);
        else
            putEscaped(plain[p], p, true);
    }
    // Left uncounted, so sum is unchanged when the next line takes its high byte; the decoder's
    // sum also stops at the marker.
    putEscaped(static_cast<std::uint8_t>(sum), marker + 1, false);
    putEscaped(static_cast<std::uint8_t>(sum >> 8), marker + 2, false);
    put(EndByte, marker + 3, false);
    return true;
}

std::uint32_t DecodeFrame(std::span<const std::uint8_t> received, std::span<const std::uint8_t> kinds,
                          std::size_t& dataLength, std::span<std::uint8_t> decoded,
                          std::size_t& decodedLength) {
    Decoder d(received, kinds, decoded);
    const std::uint32_t word = d.Run();
    // Set whatever the outcome, so the lengths describe a valid frame only when the word's state
    // is Complete.
    dataLength = d.DataLength();
    decodedLength = d.Length();
    return word;
}

std::size_t FirstFrameEnd(std::span<const std::uint8_t> received, std::span<const std::uint8_t> kinds) {
    std::array<std::uint8_t, MaxDecodedFrame> scratch;
    Decoder d(received, kinds, scratch);
    return d.RunToFirstEnd();
}

std::size_t LeastBytesToAnswerEnd(std::span<const std::uint8_t> received) {
    return LeastBytesToFrameEnd(received, AnswerKinds);
}

std::size_t LeastBytesToFrameEnd(std::span<const std::uint8_t> received, std::span<const std::uint8_t> kinds) {
    std::array<std::uint8_t, MaxDecodedFrame> scratch;
    Decoder d(received, kinds, scratch);
    d.Run();
    return d.LeastBytesToEnd();
}

std::uint32_t CheckInBuffer(std::span<const std::uint8_t> received, std::size_t& dataLength,
                            std::span<std::uint8_t> decoded, std::size_t& decodedLength) {
    return DecodeFrame(received, AnswerKinds, dataLength, decoded, decodedLength);
}

}  // namespace lumenor
