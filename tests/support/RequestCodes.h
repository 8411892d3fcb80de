#pragma once
// The command codes of the requests in an exchange log's text, in the order they were sent.
#include <string>
#include <vector>

namespace lumenor::test {

// Each request line's bytes are decoded as a request frame, so an address that travels with escape
// pairs does not shift the code. Bytes sent outside a frame (the run that ends the clock
// calibration) are no request and give no code.
std::vector<int> RequestCodesOf(const std::string& logText);

}  // namespace lumenor::test
