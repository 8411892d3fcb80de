#include "support/ScopedEnv.h"

#include <cstdlib>

#include "base/WideText.h"

namespace lumenor::test {

// Names and values are UTF-8, set through the wide environment the program reads. An empty value
// removes the variable here.
ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const wchar_t* old = _wgetenv(WideFromUtf8(name_).c_str())) old_ = Utf8FromWide(old);
    _wputenv_s(WideFromUtf8(name_).c_str(), WideFromUtf8(value).c_str());
}

ScopedEnv::~ScopedEnv() { _wputenv_s(WideFromUtf8(name_).c_str(), WideFromUtf8(old_ ? *old_ : "").c_str()); }

}  // namespace lumenor::test
