#include "support/RequestCodes.h"

#include <sstream>

namespace lumenor::test {

std::vector<int> RequestCodesOf(const std::string& logText) {
    static const std::string label = "\tЗапрос:\t";
    std::vector<int> codes;
    std::istringstream log(logText);
    for (std::string line; std::getline(log, line);) {
        const auto at = line.find(label);
        if (at == std::string::npos) continue;
        std::istringstream bytes(line.substr(at + label.size()));
        std::string hex;
        for (int i = 0; i <= 6 && bytes >> hex; ++i)
            if (i == 6) codes.push_back(std::stoi(hex, nullptr, 16));
    }
    return codes;
}

}  // namespace lumenor::test
