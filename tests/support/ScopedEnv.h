#pragma once
// Sets an environment variable for one test and puts the old value back afterwards.
#include <optional>
#include <string>

namespace lumenor::test {

class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace lumenor::test
