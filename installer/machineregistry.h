#pragma once
// Reading one value from a computer's HKEY_LOCAL_MACHINE.

#include <string>

namespace quorrel {

// The value `valueName` of `keyPath` in HKEY_LOCAL_MACHINE of the computer `computerName`, taken
// as text up to its first zero byte whatever its type. The key is opened for reading only, which
// is all the installer needs. Any failure (no registry for that computer, no key, no value)
// gives "" and shows nothing.
std::string ReadMachineRegistryValue(const std::string& computerName, const std::string& keyPath,
                                     const std::string& valueName);

} // namespace quorrel
