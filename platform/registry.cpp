/*
 * Serves read-only registry calls from snapshot trees: RegConnectRegistry asks each registry
 * source in turn for a computer's RegistryTree. Each handle is a heap RegistryKey that shares
 * ownership of its tree and points at one node, so a snapshot lives until its last key is closed.
 * Handles are recorded in a set when made and removed on close, and every call checks that set
 * first.
 */
#include "registry.h"

#include "locations.h"
#include "windowsinfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <vector>

struct RegistryKey {
    using Children = decltype(RegistryNode::children);

    std::shared_ptr<const RegistryTree> tree; // keeps the snapshot alive while any key is open
    const RegistryNode* node = nullptr;
    // Where the last enumeration stopped, so that a walk by index (0, 1, 2 ...) does not count
    // through the subkeys again at every step.
    bool walking = false;
    uint32_t nextIndex = 0;
    Children::const_iterator next;

    // Reuses the cached iterator only when `index` follows the last call's; any other index counts
    // forward from the first child. Indexes 0, 1, 2 step once each, while a repeat of 1 restarts
    // the count.
    Children::const_iterator SubkeyAt(uint32_t index)
    {
        if (!walking || index != nextIndex)
            next = std::next(node->children.begin(), index);
        walking = true;
        nextIndex = index + 1;
        return next++;
    }
};

namespace {

// The keys now open, so that a stale or foreign handle is refused instead of followed.
std::set<RegistryKey*>& OpenKeys()
{
    static std::set<RegistryKey*> keys;
    return keys;
}

// A pointer not in the set gives nullptr, so it is never dereferenced.
RegistryKey* Opened(HKEY key) { return OpenKeys().count(key) ? key : nullptr; }

HKEY NewKey(std::shared_ptr<const RegistryTree> tree, const RegistryNode* node)
{
    auto* key = new RegistryKey;
    key->tree = std::move(tree);
    key->node = node;
    OpenKeys().insert(key);
    return key;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir gives no fixed order; sorting by bytes puts "B.reg" before "a.reg", and export files
    // are read in this order.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder of the computer's registry, found without regard to case; "" when there is none.
// A folder named exactly as asked is found without listing the whole root.
std::string ComputerFolder(const std::string& computer)
{
    // Rejects names that would lead to the root itself, above it, or into a nested folder.
    if (computer.empty() || computer == "." || computer == ".." || computer.find('/') != std::string::npos)
        return "";
    const std::string root = RegistryRoot();
    if (IsFolder(root + "/" + computer))
        return root + "/" + computer;
    for (const auto& name : FolderEntries(root))
        if (FoldRegistryName(name) == FoldRegistryName(computer))
            return root + "/" + name;
    return "";
}

bool IsExportFileName(const std::string& name)
{
    // Longer than four, so a file named just ".reg" is passed over; "Hosts.REG" is taken.
    return name.size() > 4 && FoldRegistryName(name.substr(name.size() - 4)) == ".reg";
}

// The export files of each computer, in a folder of its own under the registry root.
class ExportFolderSource : public RegistrySource {
public:
    std::shared_ptr<const RegistryTree> Load(const std::string& computer, long& failure) override
    {
        const std::string folder = ComputerFolder(computer);
        if (folder.empty()) {
            failure = RegError::kBadNetPath;
            return nullptr;
        }
        auto tree = std::make_shared<RegistryTree>();
        std::vector<std::string> problems;
        for (const auto& name : FolderEntries(folder)) {
            if (!IsExportFileName(name))
                continue;
            const ExportRead read = ReadRegistryExport(folder + "/" + name, *tree, &problems);
            // Any file not read whole fails the computer, and the half-filled tree is dropped with
            // it, so keys from earlier files never reach a caller.
            if (read != ExportRead::Whole) {
                failure = read == ExportRead::Incomplete ? RegError::kHandleEof : RegError::kNotRegistryFile;
                return nullptr;
            }
        }
        // The Windows interface has no word for a damaged export; whoever looks after the share
        // hears of it here.
        for (const auto& problem : problems)
            std::fprintf(stderr, "%s\n", problem.c_str());
        return tree;
    }
};

std::vector<std::shared_ptr<RegistrySource>>& Sources()
{
    static std::vector<std::shared_ptr<RegistrySource>> sources{std::make_shared<ExportFolderSource>()};
    return sources;
}

std::string& RootFallback()
{
    static std::string folder;
    return folder;
}

std::string ComputerNamed(const std::string& machineName)
{
    std::string name = machineName;
    // Strips every leading backslash, so "\\PC1" and "PC1" are the same computer, and backslashes
    // alone mean this one.
    while (!name.empty() && name.front() == '\\')
        name.erase(0, 1);
    return name.empty() ? GetComputerName() : name;
}

} // namespace

std::string RegistryRoot()
{
    const char* setting = std::getenv("TAMBERLY_REGISTRY_ROOT");
    if ((!setting || !*setting) && !RootFallback().empty())
        return RootFallback();
    return LocationSetting("TAMBERLY_REGISTRY_ROOT", "tamberly/registry");
}

void SetRegistryRootFallback(const std::string& folder) { RootFallback() = folder; }

void AddRegistrySource(std::shared_ptr<RegistrySource> source)
{
    auto& sources = Sources();
    // A source that answers for all goes to the front, ahead even of earlier ones, so the last
    // added of them is asked first.
    sources.insert(source->AnswersForAll() ? sources.begin() : sources.end(), std::move(source));
}

void RemoveRegistrySource(const std::shared_ptr<RegistrySource>& source) { std::erase(Sources(), source); }

long RegConnectRegistry(const std::string& machineName, RegistryHive hive, HKEY* result)
{
    if (!result)
        return RegError::kInvalidParameter;
    const std::string computer = ComputerNamed(machineName);
    for (const auto& source : Sources()) {
        // Preset so that a source returning nullptr without setting it counts as not reaching the
        // computer, and the next source is asked.
        long failure = RegError::kBadNetPath;
        if (std::shared_ptr<const RegistryTree> tree = source->Load(computer, failure)) {
            // Taken before the tree is moved into the key; the move transfers ownership without
            // relocating the tree, so the pointer stays valid.
            const RegistryNode* root = &tree->Root(hive);
            *result = NewKey(std::move(tree), root);
            return RegError::kSuccess;
        }
        if (source->AnswersForAll() || failure != RegError::kBadNetPath)
            return failure;
    }
    return RegError::kBadNetPath;
}

long RegOpenKeyEx(HKEY key, const std::string& subKey, uint32_t access, HKEY* result)
{
    const RegistryKey* parent = Opened(key);
    if (!parent)
        return RegError::kInvalidHandle;
    if (!result)
        return RegError::kInvalidParameter;
    // Only bits of kRead pass: kQueryValue or 0 is allowed, while kAllAccess has bits outside
    // 0x20019 and is refused.
    if ((access & ~RegAccess::kRead) != 0)
        return RegError::kAccessDenied;
    const RegistryNode* node = parent->node;
    std::string path = subKey;
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    // One part per pass; "" skips the loop and reopens the same node. "Software\Foo" gives
    // "Software" then "Foo". A leading or doubled backslash, or two trailing ones (only one is
    // trimmed), yields an empty part.
    for (size_t start = 0; !path.empty() && start <= path.size();) {
        const size_t end = std::min(path.find('\\', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty())
            return RegError::kBadPathName;
        node = node->Child(part);
        if (!node)
            return RegError::kFileNotFound;
        start = end + 1;
    }
    *result = NewKey(parent->tree, node);
    return RegError::kSuccess;
}

long RegEnumKeyEx(HKEY key, uint32_t index, char* name, uint32_t* nameSize)
{
    RegistryKey* open = Opened(key);
    if (!open)
        return RegError::kInvalidHandle;
    if (!name || !nameSize)
        return RegError::kInvalidParameter;
    if (index >= open->node->children.size())
        return RegError::kNoMoreItems;
    const std::string& childName = open->SubkeyAt(index)->second->name;
    // The zero must fit too: "Foo" needs a size of at least 4; on kMoreData neither buffer nor
    // size changes.
    if (childName.size() + 1 > *nameSize)
        return RegError::kMoreData;
    std::memcpy(name, childName.c_str(), childName.size() + 1);
    *nameSize = static_cast<uint32_t>(childName.size());
    return RegError::kSuccess;
}

long RegQueryValueEx(HKEY key, const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* dataSize)
{
    const RegistryKey* open = Opened(key);
    if (!open)
        return RegError::kInvalidHandle;
    if (data && !dataSize)
        return RegError::kInvalidParameter;
    const auto found = open->node->values.find(FoldRegistryName(valueName));
    if (found == open->node->values.end())
        return RegError::kFileNotFound;
    const RegistryValue& value = found->second;
    if (type)
        *type = value.type;
    if (!dataSize)
        return RegError::kSuccess;
    const auto size = static_cast<uint32_t>(value.data.size());
    // Decided before `*dataSize` is overwritten: a 10-byte value with room for 8 reports 10 and
    // kMoreData.
    const bool fits = size <= *dataSize;
    *dataSize = size;
    if (!data)
        return RegError::kSuccess;
    if (!fits)
        return RegError::kMoreData;
    std::copy(value.data.begin(), value.data.end(), data);
    return RegError::kSuccess;
}

long RegCloseKey(HKEY key)
{
    if (!Opened(key))
        return RegError::kInvalidHandle;
    // Removed from the set before deletion, so the set holds only live keys; deleting may free the
    // snapshot when this key was its last holder.
    OpenKeys().erase(key);
    delete key;
    return RegError::kSuccess;
}
