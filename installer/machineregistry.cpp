#include "machineregistry.h"

#include "registry.h"

#include <vector>

namespace quorrel {

namespace {

// Closes a key when the read is done, whichever way it ends.
class KeyHolder {
public:
    ~KeyHolder()
    {
        if (key)
            RegCloseKey(key);
    }
    HKEY key = nullptr;
};

std::string TextUpToZero(const std::vector<uint8_t>& bytes, uint32_t size)
{
    std::string text(bytes.begin(), bytes.begin() + size);
    return text.substr(0, text.find('\0'));
}

} // namespace

std::string ReadMachineRegistryValue(const std::string& computerName, const std::string& keyPath,
                                     const std::string& valueName)
{
    KeyHolder machine, key;
    if (RegConnectRegistry("\\\\" + computerName, RegistryHive::LocalMachine, &machine.key) != RegError::kSuccess ||
        RegOpenKeyEx(machine.key, keyPath, RegAccess::kRead, &key.key) != RegError::kSuccess)
        return "";
    // A first try with a small buffer; when the value is longer, again with the size it reported.
    std::vector<uint8_t> buffer(64);
    uint32_t size = static_cast<uint32_t>(buffer.size());
    long status = RegQueryValueEx(key.key, valueName, nullptr, buffer.data(), &size);
    if (status == RegError::kMoreData) {
        buffer.resize(size + 1u);
        size = static_cast<uint32_t>(buffer.size());
        status = RegQueryValueEx(key.key, valueName, nullptr, buffer.data(), &size);
    }
    return status == RegError::kSuccess ? TextUpToZero(buffer, size) : "";
}

} // namespace quorrel
