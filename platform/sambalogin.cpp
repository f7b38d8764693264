/*
 * Writes the user, password and optional domain into a sealed anonymous memory file that a Samba
 * program reads through an inherited descriptor. Texts that the file format cannot carry leave the
 * object without a descriptor, and the destructor closes the file.
 */
#include "sambalogin.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool FitsAFile(const std::string& user, const std::string& domain, const std::string& password)
{
    // Only the password is refused a leading space or tab; user and domain are refused only for a
    // line break.
    const bool leadingBlank = !password.empty() && (password[0] == ' ' || password[0] == '\t');
    return !leadingBlank && !HasLineBreak(user) && !HasLineBreak(domain) && !HasLineBreak(password);
}

} // namespace

SambaLogin::SambaLogin(const std::string& user, const std::string& domain, const std::string& password)
    : fits_(FitsAFile(user, domain, password))
{
    if (!fits_)
        return;
    // MFD_CLOEXEC keeps the file from leaking into any exec that does not hand it over on purpose;
    // MFD_ALLOW_SEALING is needed for the F_ADD_SEALS call below.
    const int fd = memfd_create("samba-login", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return;
    // With user "u" and an empty domain this is two lines, "username = u" and "password = …", and
    // no domain line.
    std::string text = "username = " + user + "\npassword = " + password + "\n";
    if (!domain.empty())
        text += "domain = " + domain + "\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Clears the local copy of the password whether or not the write succeeded.
    std::fill(text.begin(), text.end(), '\0');
    // Sealed, so that the program reads what was written and nothing else can be.
    if (written && fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0) {
        fd_ = fd;
        return;
    }
    // errno is saved across close so that a caller seeing Descriptor() < 0 reads the reason from
    // the failed write or seal.
    const int error = errno;
    close(fd);
    errno = error;
}

SambaLogin::~SambaLogin()
{
    if (fd_ >= 0)
        close(fd_);
}
