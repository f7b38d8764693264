#pragma once
// CFileReplacement: one file of an upgrade put in the place of the old one, so that the target
// is never left half written, whatever fails or whoever else is copying.
//
// Staged (the usual way): the new copy is written whole beside the target under a temporary name
// (".quorrel-copy-" and six characters) and renamed over the target by Complete. The copy takes
// the old target's permission bits, and its owner and group as far as this process may give them
// (root gives both; another user only a group it belongs to); where there is no old file, or the
// target is a symbolic link (replaced, never followed), the source's permission bits. While it is
// being written the temporary file is locked, so that RemoveAbandonedCopies of another installer
// leaves it alone; an unfinished copy is removed when the object goes, also when an exception
// (exhausted memory) leaves the copy half done.
//
// In place: when the target's folder takes no new file (a user who may write the product's files
// but not its folder) and the target is a plain file that can be written, Complete writes the new
// contents into the target itself. The old contents are kept aside until the new ones are whole,
// and written back when the writing fails; the file keeps its owner, group and permissions.

#include <string>

namespace quorrel {

class CFileReplacement {
public:
    CFileReplacement() = default;
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Makes the new copy of `source` for `target` ready: the staged copy written whole, or, when
    // the folder takes no new file, the source and the target opened for writing in place.
    // Returns false, with `error` in words, when neither can be done; the target is untouched.
    bool Prepare(const std::string& source, const std::string& target, std::string* error = nullptr);

    // Puts the new copy in the target's place. Returns false, with `error` in words, when nothing
    // was prepared or it cannot be done; the target then has its old contents.
    bool Complete(std::string* error = nullptr);

    bool InPlace() const { return inPlace_; }

private:
    bool PrepareInPlace(const std::string& target, std::string* error);
    bool WriteInPlace(std::string* error);
    void Abandon();

    std::string target_;
    std::string temporary_; // the staged copy, "" when there is none
    int staged_ = -1;       // the staged copy, open and locked until it is renamed or removed
    int source_ = -1;       // for a copy in place
    int targetFile_ = -1;   // for a copy in place
    bool inPlace_ = false;
};

// Prepares and completes one replacement (see CFileReplacement). Returns false with `error`.
bool ReplaceFile(const std::string& source, const std::string& target, std::string* error = nullptr);

// Removes what copies that were interrupted (a killed installer) left in `folder`: the files
// named as CFileReplacement names its staged copies, except those that a running installer is
// still writing. Returns how many were removed.
int RemoveAbandonedCopies(const std::string& folder);

} // namespace quorrel
