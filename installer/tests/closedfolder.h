#pragma once
// A folder that takes no new file from the user who owns the files in it, as a product folder
// owned by root (mode 0755) holding a user's files. As root, the files go to another user, who runs
// the code under test (AsTheFilesOwner); as any other user, the folder loses its write permission.

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorrel {

class AFolderClosedToNewFiles {
public:
    // `files` go to the user; `openFolders` (the folders above, the upgrade's folder) become
    // readable and passable to everyone.
    AFolderClosedToNewFiles(std::string folder, std::vector<std::string> files, std::vector<std::string> openFolders)
        : folder_(std::move(folder)), files_(std::move(files))
    {
        for (const auto& open : openFolders)
            chmod(open.c_str(), 0755);
        if (geteuid() == 0) {
            chmod(folder_.c_str(), 0755);
            for (const auto& file : files_)
                (void)!chown(file.c_str(), kUser, kUser);
        } else {
            chmod(folder_.c_str(), 0555);
        }
    }
    ~AFolderClosedToNewFiles()
    {
        if (geteuid() == 0)
            for (const auto& file : files_)
                (void)!chown(file.c_str(), 0, 0);
        chmod(folder_.c_str(), 0755);
    }
    AFolderClosedToNewFiles(const AFolderClosedToNewFiles&) = delete;
    AFolderClosedToNewFiles& operator=(const AFolderClosedToNewFiles&) = delete;

    static constexpr uid_t kUser = 65534; // "nobody", who owns no folder of a test

private:
    std::string folder_;
    std::vector<std::string> files_;
};

// Runs as the owner of the files of an AFolderClosedToNewFiles while it lives (as root: by
// taking that user's id as the effective one; otherwise the current user already is).
class AsTheFilesOwner {
public:
    AsTheFilesOwner() : wasRoot_(geteuid() == 0)
    {
        if (wasRoot_)
            (void)!seteuid(AFolderClosedToNewFiles::kUser);
    }
    ~AsTheFilesOwner()
    {
        if (wasRoot_)
            (void)!seteuid(0);
    }
    AsTheFilesOwner(const AsTheFilesOwner&) = delete;
    AsTheFilesOwner& operator=(const AsTheFilesOwner&) = delete;

private:
    bool wasRoot_;
};

} // namespace quorrel
