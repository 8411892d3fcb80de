#include "support/TempDir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace lumenor::test {

TempDir::TempDir() {
    // A random part keeps test programs that run side by side apart; the counter, one program's folders.
    static const unsigned processPart = std::random_device{}();
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("lumenor-test-" + std::to_string(processPart) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& fileName, const std::string& text) {
    std::ofstream(fileName, std::ios::binary) << text;
}

}  // namespace lumenor::test
