#include <windows.h>
#include <aclapi.h>

#include <memory>
#include <vector>

#include "base/BoundedFile.h"

namespace lumenor {
namespace {

// The user the program runs as; empty when it cannot be told.
std::vector<BYTE> TokenUser() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    ::GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    const bool ok = size > 0 && ::GetTokenInformation(token, ::TokenUser, user.data(), size, &size);
    ::CloseHandle(token);
    return ok ? user : std::vector<BYTE>{};
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return ::IsWellKnownSid(sid, type) != FALSE; }

// Whoever besides the user an entry lets read the file: the system and the administrators hold
// every file of a profile anyway.
bool GrantsReadToOthers(const ACE_HEADER* header, PSID user) {
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
    const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
    if ((ace->Mask & (FILE_READ_DATA | GENERIC_READ | GENERIC_ALL)) == 0) return false;
    const PSID sid = const_cast<DWORD*>(&ace->SidStart);
    return !::EqualSid(sid, user) && !IsWellKnown(sid, WinLocalSystemSid) &&
           !IsWellKnown(sid, WinBuiltinAdministratorsSid);
}

}  // namespace

bool InputFile::PrivateToOwner() const {
    if (handle_ == -1) return false;
    const std::vector<BYTE> token = TokenUser();
    if (token.empty()) return false;
    const PSID user = reinterpret_cast<const TOKEN_USER*>(token.data())->User.Sid;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(reinterpret_cast<HANDLE>(handle_), SE_FILE_OBJECT,
                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, decltype(&::LocalFree)> held(descriptor, &::LocalFree);
    if (!owner || !::EqualSid(owner, user) || !dacl) return false;  // no list at all lets everyone in
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace) || GrantsReadToOthers(static_cast<const ACE_HEADER*>(ace), user)) return false;
    }
    return true;
}

}  // namespace lumenor
