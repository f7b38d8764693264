#pragma once
// The registry of a computer, read from its registry export files (the stand-in for
// RegConnectRegistryA, RegOpenKeyExA, RegEnumKeyExA, RegQueryValueExA and RegCloseKey).
//
// A computer's registry comes from the registry sources (see RegistrySource), first from its
// export files: a folder named after the computer (matched without regard to case) under the
// registry root (see RegistryRoot). Every "*.reg" file in that folder is read, in name order,
// when the computer is connected; a Windows computer makes one with
// `reg export HKLM\SOFTWARE\...\Uninstall NAME.reg`. The registry is a snapshot: it cannot be
// written, so a key opened for anything but reading is refused with kAccessDenied.
//
// Every function returns a Windows error number (RegError); kSuccess is 0. A key handle comes
// from RegConnectRegistry or RegOpenKeyEx and is given back with RegCloseKey.

#include "regfile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RegError {
constexpr long kSuccess = 0;
constexpr long kFileNotFound = 2;  // no such key or value
constexpr long kAccessDenied = 5;  // asked for more than reading
constexpr long kInvalidHandle = 6; // not an open key
constexpr long kHandleEof = 38;    // its export file ends inside a key or a value: "export incomplete"
constexpr long kBadNetPath = 53;   // no registry for that computer
constexpr long kInvalidParameter = 87;
constexpr long kBadPathName = 161;      // an empty part in a key path
constexpr long kMoreData = 234;         // the caller's buffer is too small
constexpr long kNoMoreItems = 259;      // enumeration index past the last subkey
constexpr long kNotRegistryFile = 1017; // its export file holds no export: "export unreadable"
} // namespace RegError

// Access rights of RegOpenKeyEx.
namespace RegAccess {
constexpr uint32_t kQueryValue = 0x0001;
constexpr uint32_t kEnumerateSubKeys = 0x0008;
constexpr uint32_t kNotify = 0x0010;
constexpr uint32_t kRead = 0x20019;      // KEY_READ
constexpr uint32_t kAllAccess = 0xF003F; // KEY_ALL_ACCESS: includes writing, so always refused here
} // namespace RegAccess

struct RegistryKey; // an open key; opaque
using HKEY = RegistryKey*;

// Connects to `hive` of the computer `machineName` ("\\NAME" or "NAME"; "" for this computer,
// see GetComputerName). Returns kSuccess with a key in `result`, kBadNetPath when no registry
// source reaches that computer, kHandleEof or kNotRegistryFile when one of its export files is
// incomplete or no export (the computer is then read from none of them, so that a file still
// being written never passes for the whole list), kInvalidParameter for a null `result`.
// What the export files hold that cannot be read as a registry (a key nested too deep) is
// written to standard error, naming the file and line.
long RegConnectRegistry(const std::string& machineName, RegistryHive hive, HKEY* result);

// Opens the subkey path (parts separated by "\", matched without regard to case; a trailing "\"
// is allowed; "" opens the same key again) of an open key. Returns kSuccess with a key in
// `result`, kFileNotFound when a part is missing, kBadPathName for an empty inner part,
// kAccessDenied when `access` asks for anything besides reading, kInvalidHandle.
long RegOpenKeyEx(HKEY key, const std::string& subKey, uint32_t access, HKEY* result);

// The name of the subkey at `index` (0-based, in name order). On entry `*nameSize` is the size
// of `name` in bytes, room for the terminating zero included; on kSuccess the name is copied
// with its zero and `*nameSize` is its length without the zero. Returns kMoreData (buffer too
// small; nothing copied), kNoMoreItems when `index` is past the last subkey, kInvalidHandle,
// kInvalidParameter for null pointers.
long RegEnumKeyEx(HKEY key, uint32_t index, char* name, uint32_t* nameSize);

// Reads the value `valueName` ("" for the default value). `type`, `data` and `dataSize` may each
// be null. On entry `*dataSize` is the size of `data`; on return it is the value's size. With
// `data` null the size alone is reported (kSuccess). Returns kMoreData when `data` is too
// small (nothing copied; `*dataSize` says how much is needed), kFileNotFound when there is no
// such value, kInvalidParameter for `data` without `dataSize`, kInvalidHandle.
long RegQueryValueEx(HKEY key, const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* dataSize);

// Gives the key back. Returns kSuccess, or kInvalidHandle when `key` is not open.
long RegCloseKey(HKEY key);

// Closes a key, if any, when it goes out of scope.
class RegKeyHolder {
public:
    RegKeyHolder() = default;
    ~RegKeyHolder()
    {
        if (key)
            RegCloseKey(key);
    }
    RegKeyHolder(const RegKeyHolder&) = delete;
    RegKeyHolder& operator=(const RegKeyHolder&) = delete;
    HKEY key = nullptr;
};

// The registry root folder now in force: TAMBERLY_REGISTRY_ROOT when it is set; else the folder
// given to SetRegistryRootFallback; else $XDG_DATA_HOME/tamberly/registry.
std::string RegistryRoot();
// The root to use when TAMBERLY_REGISTRY_ROOT is not set, such as the exports kept beside a
// register; "" goes back to the XDG folder.
void SetRegistryRootFallback(const std::string& folder);

// Where computers' registries come from. RegConnectRegistry asks each source in the order they
// were added, the export folders under the registry root first; the first that reaches the
// computer gives the snapshot its keys read. Callers of the registry functions never see which
// source answered, so a live reader of remote registries is one more source.
class RegistrySource {
public:
    virtual ~RegistrySource() = default;
    // The computer's registry (its name without backslashes, never ""), or nullptr when this
    // source cannot give it; `failure` then says why: kBadNetPath when the source does not reach
    // the computer (the next source is asked), another error when it reaches the computer but
    // cannot read its registry (that error is the connection's result).
    virtual std::shared_ptr<const RegistryTree> Load(const std::string& computer, long& failure) = 0;
    // Whether the source speaks for every computer (a live reader): it is asked before the
    // others, and a computer it cannot reach is not looked for in any other source.
    virtual bool AnswersForAll() const { return false; }
};

// Adds a source after those there are (one that answers for all before them), or takes one away
// again. User-interface thread only.
void AddRegistrySource(std::shared_ptr<RegistrySource> source);
void RemoveRegistrySource(const std::shared_ptr<RegistrySource>& source);
