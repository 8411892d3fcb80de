#pragma once
// Request data bytes that must never reach the exchange log in clear: passwords, and the access
// code (with the challenge logged beside it, it would give the password away to a quick search).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/CommandTable.h"

namespace lumenor {

// The secret data bytes of a request with this command code; empty for most commands.
DataRange SecretDataBytes(std::uint8_t code);

// How each encoded byte of a request is logged (a LogMask per byte), given the plain-frame
// position every encoded byte stands for. A secret data byte is one "**" whatever its escaping,
// and so is each checksum byte of a request that carries a secret: the checksum is the sum of the
// bytes on the wire and would otherwise narrow the secret down.
std::vector<std::uint8_t> RequestLogMask(std::uint8_t code, std::size_t dataLength,
                                         std::span<const std::size_t> origins);

// How the bytes received while an answer is awaited are logged, given the request sent and its
// mask: a two-wire adapter echoes the request, and every stretch of the received bytes that
// repeats it (whole, cut short, repeated, behind noise, or split by a damaged byte) takes the
// request's mask. A stretch counts from two bytes at the request's start or end, or three bytes
// anywhere in it, so an answer rarely loses a byte to chance. Empty when the request hides nothing.
std::vector<std::uint8_t> EchoLogMask(std::span<const std::uint8_t> received, std::span<const std::uint8_t> request,
                                      std::span<const std::uint8_t> requestMask);

}  // namespace lumenor
