// The port list's hints name the driver's device from the registry's SERIALCOMM map. The map is
// the system's (writable by an administrator only, and by Wine's prefix owner): a port of our own
// is entered for the test and taken out again.
#include <windows.h>

#include <gtest/gtest.h>

#include "link/PortNames.h"

namespace lumenor {
namespace {

class SerialCommEntry {
public:
    SerialCommEntry(const wchar_t* device, const wchar_t* com) : device_(device) {
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        const DWORD size = static_cast<DWORD>((wcslen(com) + 1) * sizeof(wchar_t));
        if (::RegSetValueExW(key_, device, 0, REG_SZ, reinterpret_cast<const BYTE*>(com), size) != ERROR_SUCCESS) {
            ::RegCloseKey(key_);
            key_ = nullptr;
        }
    }
    ~SerialCommEntry() {
        if (!key_) return;
        ::RegDeleteValueW(key_, device_);
        ::RegCloseKey(key_);
    }
    SerialCommEntry(const SerialCommEntry&) = delete;
    SerialCommEntry& operator=(const SerialCommEntry&) = delete;
    bool Made() const { return key_ != nullptr; }

private:
    const wchar_t* device_;
    HKEY key_ = nullptr;
};

TEST(PortDescription, HintNamesTheDriversDeviceFromSerialComm) {
    const SerialCommEntry entry(L"\\Device\\LumenorTest0", L"COM87");
    if (!entry.Made()) GTEST_SKIP() << "the SERIALCOMM map takes no entry from this user";
    EXPECT_EQ(DeviceDescription("\\\\.\\COM87"), "\\Device\\LumenorTest0");
    EXPECT_EQ(DeviceDescription("com87"), "\\Device\\LumenorTest0");
    EXPECT_EQ(PortHint(87, {}), "\\\\.\\COM87 (\\Device\\LumenorTest0)");
    // A port the map does not hold, and a device that is no COM port, have no description.
    EXPECT_EQ(PortHint(88, {}), "\\\\.\\COM88");
    EXPECT_EQ(DeviceDescription("\\\\.\\pipe\\COM87"), "");
}

}  // namespace
}  // namespace lumenor
