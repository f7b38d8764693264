#include "softwareinventory.h"

#include "registry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Room for the longest name and its zero when every character takes UTF-8's four bytes.
constexpr uint32_t kBufferBytes = (CSoftwareInventory::kLongestName + 1) * 4;

size_t CharacterCount(const char* utf8, size_t bytes)
{
    return static_cast<size_t>(std::count_if(utf8, utf8 + bytes, [](char c) { return (c & 0xC0) != 0x80; }));
}

bool TooLong(const char* utf8, size_t bytes) { return CharacterCount(utf8, bytes) > CSoftwareInventory::kLongestName; }

// The subkey's display name: its text up to the first zero byte and never beyond the length the
// registry gave, whatever the value's type. False when there is none or it is too long.
bool ReadDisplayName(HKEY subkey, std::string& name)
{
    std::vector<char> buffer(kBufferBytes);
    uint32_t size = kBufferBytes;
    if (RegQueryValueEx(subkey, "DisplayName", nullptr, reinterpret_cast<uint8_t*>(buffer.data()), &size) !=
        RegError::kSuccess)
        return false;
    const size_t length = std::find(buffer.data(), buffer.data() + size, '\0') - buffer.data();
    if (TooLong(buffer.data(), length))
        return false;
    name.assign(buffer.data(), length);
    return true;
}

} // namespace

int CSoftwareInventory::Scan(const std::string& computerName)
{
    names_.clear();
    RegKeyHolder machine, uninstall;
    failure_ = RegConnectRegistry("\\\\" + computerName, RegistryHive::LocalMachine, &machine.key);
    if (failure_ == RegError::kSuccess)
        failure_ = RegOpenKeyEx(machine.key, kUninstallKey, RegAccess::kRead, &uninstall.key);
    if (failure_ != RegError::kSuccess)
        return -1;
    uint32_t index = 0;
    for (;; ++index) {
        char keyName[kBufferBytes];
        uint32_t size = sizeof keyName;
        const long status = RegEnumKeyEx(uninstall.key, index, keyName, &size);
        // A key that is no longer open would answer the same for every index: that ends the walk too.
        if (status == RegError::kNoMoreItems || status == RegError::kInvalidHandle)
            break;
        if (status != RegError::kSuccess || TooLong(keyName, size))
            continue;
        RegKeyHolder subkey;
        std::string name;
        if (RegOpenKeyEx(uninstall.key, keyName, RegAccess::kRead, &subkey.key) == RegError::kSuccess &&
            ReadDisplayName(subkey.key, name))
            names_.push_back(std::move(name));
    }
    return static_cast<int>(index);
}
