#pragma once
// A login handed to Samba's client programs (net, rpcclient) as their authentication file
// (-A FILE) without the password ever resting in a file: the text lives in an anonymous memory
// file that the program inherits as descriptor 3 and opens as /dev/fd/3. It goes when the last
// descriptor to it closes, however the processes end (kill -9 included).
//
//   const SambaLogin login(user, domain, password);
//   if (!login.Fits()) ...                 // a text that an authentication file cannot carry
//   program.arguments.push_back(std::string("--authentication-file=") + SambaLogin::kPath);
//   program.handedDescriptor = login.Descriptor();
//   RunPiped(program, ...);                // pipedprogram.h

#include <string>

class SambaLogin {
public:
    // What the program opens.
    static constexpr const char* kPath = "/dev/fd/3";

    SambaLogin(const std::string& user, const std::string& domain, const std::string& password);
    ~SambaLogin();
    SambaLogin(const SambaLogin&) = delete;
    SambaLogin& operator=(const SambaLogin&) = delete;

    // Whether the texts fit an authentication file: Samba reads it a line a setting and passes
    // over the blanks after "=", so no text may hold a line break and the password may not
    // begin with a blank. When not, there is no descriptor.
    bool Fits() const { return fits_; }
    // The memory file (close-on-exec; RunPiped hands it over), or -1 when the texts do not fit or
    // the system would not make one (errno says why).
    int Descriptor() const { return fd_; }

private:
    bool fits_ = false;
    int fd_ = -1;
};
