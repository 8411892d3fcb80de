#pragma once
// The command codes of the requests in an exchange log's text, in the order they were sent.
#include <string>
#include <vector>

namespace lumenor::test {

std::vector<int> RequestCodesOf(const std::string& logText);

}  // namespace lumenor::test
