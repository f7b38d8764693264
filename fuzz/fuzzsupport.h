#pragma once
// What the fuzz targets share: reporting a finding, a strict UTF-8 check of their own (so that a
// reader's promise is checked by other code than the reader's), and a folder and a register of
// the run's own for the targets that write files or run statements.

#include <string>
#include <string_view>

// Stops the run on a broken invariant, saying which and on what.
[[noreturn]] void Finding(const std::string& what, const std::string& detail = "");

// Whether the bytes are UTF-8 as RFC 3629 defines it: no overlong form, no surrogate, nothing
// above U+10FFFF.
bool IsStrictUtf8(std::string_view text);

// The bytes made visible for a finding's message: printable ASCII as it is, the rest as \xNN.
std::string Shown(std::string_view bytes);

// A folder made for this run (under TMPDIR, else /tmp) and removed when the process ends.
const std::string& RunFolder();

// A new, empty register in RunFolder(), made on the first call. The database's failure messages
// (expected for the statements a target makes fail) are kept from the output: the last one is
// LastFailure(), and ForgetFailures() empties it.
const std::string& RunRegister();
// A connection to RunRegister(), opened on the first call and kept for the run.
class CADO;
CADO& RunConnection();
const std::string& LastFailure();
void ForgetFailures();
