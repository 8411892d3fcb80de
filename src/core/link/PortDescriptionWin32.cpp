// What Windows says about a serial port: HKLM\HARDWARE\DEVICEMAP\SERIALCOMM maps the device each
// serial driver made (\Device\Serial0 for a built-in port, \Device\VCP0 for one kind of USB
// adapter, ...) to the COM name it is reached by.
#include <windows.h>

#include <cwctype>
#include <string_view>

#include "base/WideText.h"
#include "link/PortNames.h"

namespace lumenor {
namespace {

class RegistryKey {
public:
    explicit RegistryKey(const wchar_t* path) {
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~RegistryKey() {
        if (key_) ::RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
}

// "COM3" for \\.\COM3 or COM3; empty for a device that is no COM port.
std::wstring ComName(const std::string& device) {
    std::string_view name = device;
    if (name.starts_with("\\\\.\\")) name.remove_prefix(4);
    return ComNameNumber(name) > 0 ? WideFromUtf8(std::string(name)) : std::wstring();
}

}  // namespace

std::string DeviceDescription(const std::string& device) {
    const std::wstring com = ComName(device);
    const RegistryKey map(L"HARDWARE\\DEVICEMAP\\SERIALCOMM");
    if (com.empty() || !map.Get()) return {};
    wchar_t name[256];
    wchar_t data[64];
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name / sizeof name[0];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        const LONG status = ::RegEnumValueW(map.Get(), i, name, &nameSize, nullptr, &type,
                                            reinterpret_cast<BYTE*>(data), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) return {};
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;  // too long, or not a name: not ours
        // The stored text may or may not end in its terminator.
        std::wstring_view value(data, dataSize / sizeof(wchar_t));
        while (!value.empty() && value.back() == L'\0') value.remove_suffix(1);
        if (SameName(value, com)) return Utf8FromWide(std::wstring(name, nameSize));
    }
}

}  // namespace lumenor
