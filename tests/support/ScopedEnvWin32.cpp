#include "support/ScopedEnv.h"

#include <cstdlib>

namespace lumenor::test {

// An empty value removes the variable here.
ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    _putenv_s(name_.c_str(), value.c_str());
}

ScopedEnv::~ScopedEnv() { _putenv_s(name_.c_str(), old_ ? old_->c_str() : ""); }

}  // namespace lumenor::test
