/*
 * Seals settings values with libsodium's secretbox under a key kept in a file that only its owner
 * may access. EncryptSetting loads the key, creating it and its folders on first use, puts a
 * random nonce before the sealed bytes and stores them base64-encoded behind the prefix.
 * DecryptSetting hands back unprefixed values as they are, otherwise reads the existing key
 * without ever making one, decodes and opens the box. Key and plaintext buffers are wiped after
 * use.
 */
#include "secretbox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Values beginning with this prefix are sealed; any other stored value is taken as plain text.
const char kPrefix[] = "enc:";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;

using Key = std::vector<unsigned char>;

bool MakeFolders(const std::string& file, std::string& error)
{
    // Starts at index 1 so the leading slash of an absolute path makes no empty folder: for /a/b/k
    // it makes /a and then /a/b, accepting folders that already exist.
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "Cannot create the folder " + folder + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool ReadKey(const std::string& path, Key& key, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "Cannot read the settings key " + path + ": " + std::strerror(errno);
        return false;
    }
    // As ssh does with a private key: a key that others may read or replace keeps no secret, so
    // it is not used until its owner alone may use it.
    struct stat info {};
    // Any group or other permission bit refuses the key: a file of mode 0640 is reported as 0640.
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) != 0) {
        ::close(fd);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        error = "The settings key " + path + " may be read or changed by others (its mode is " + mode +
                "), so it is not used. Make it yours alone: chmod 600 " + path;
        return false;
    }
    // One byte more than a key is read, so a longer file yields 33 bytes and is refused just as a
    // shorter one is; only exactly 32 are accepted.
    key.assign(crypto_secretbox_KEYBYTES + 1, 0);
    const ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(crypto_secretbox_KEYBYTES)) {
        error = "The settings key " + path + " is damaged (it must hold 32 bytes).";
        return false;
    }
    key.resize(crypto_secretbox_KEYBYTES);
    return true;
}

bool LoadOrMakeKey(Key& key, std::string& error)
{
    const std::string path = SettingsKeyPath();
    if (::access(path.c_str(), F_OK) == 0)
        return ReadKey(path, key, error);
    if (!MakeFolders(path, error))
        return false;
    // O_EXCL makes creation exclusive: if another process made the key after the access check,
    // EEXIST leads to reading its key instead. Mode 0600 passes ReadKey's check.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST
                   ? ReadKey(path, key, error)
                   : (error = "Cannot create the settings key " + path + ": " + std::strerror(errno), false);
    key.assign(crypto_secretbox_KEYBYTES, 0);
    randombytes_buf(key.data(), key.size());
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    // A short write removes the file, so a later run does not find a damaged key and refuse every
    // value.
    if (!written) {
        ::unlink(path.c_str());
        error = "Cannot write the settings key " + path + ".";
        return false;
    }
    return true;
}

bool Initialise(std::string& error)
{
    // sodium_init returns 1 when already started, which counts as success; only a negative value
    // is a failure.
    if (sodium_init() < 0) {
        error = "The encryption library cannot start.";
        return false;
    }
    return true;
}

} // namespace

// compare with a length works on shorter strings too: "en" compares unequal to the prefix.
bool IsEncryptedSetting(const std::string& stored) { return stored.compare(0, kPrefixLength, kPrefix) == 0; }

std::string SettingsKeyPath()
{
    // Order: TAMBERLY_KEY_FILE, then XDG_CONFIG_HOME only when absolute, then HOME, then the
    // current folder.
    if (const char* file = std::getenv("TAMBERLY_KEY_FILE"); file && *file)
        return file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::string(config) + "/tamberly/settings.key";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/tamberly/settings.key";
}

bool EncryptSetting(const std::string& plain, std::string& stored, std::string& error)
{
    Key key;
    if (!Initialise(error) || !LoadOrMakeKey(key, error))
        return false;
    // Layout is nonce, then MAC and ciphertext: a 10-byte value seals to 24 + 16 + 10 = 50 bytes.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, key.data());
    // The encoded length includes the terminating NUL, so text.data() can be read as a C string.
    std::vector<char> text(sodium_base64_encoded_len(sealed.size(), sodium_base64_VARIANT_ORIGINAL));
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
    sodium_memzero(key.data(), key.size());
    stored = kPrefix + std::string(text.data());
    return true;
}

bool DecryptSetting(const std::string& stored, std::string& plain, std::string& error)
{
    if (!IsEncryptedSetting(stored)) {
        plain = stored;
        return true;
    }
    Key key;
    if (!Initialise(error) || !ReadKey(SettingsKeyPath(), key, error))
        return false;
    const std::string text = stored.substr(kPrefixLength);
    // Decoded bytes are never more than the base64 text, so its length is room enough.
    std::vector<unsigned char> sealed(text.size());
    size_t length = 0;
    const bool decoded = sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length,
                                           nullptr, sodium_base64_VARIANT_ORIGINAL) == 0;
    const size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    bool opened = false;
    // At least nonce plus MAC must be present; exactly 40 bytes open to an empty value.
    if (decoded && length >= overhead) {
        std::vector<unsigned char> value(length - overhead);
        // The box starts after the nonce, and its length is the decoded length less the nonce.
        opened = crypto_secretbox_open_easy(value.data(), sealed.data() + crypto_secretbox_NONCEBYTES,
                                            length - crypto_secretbox_NONCEBYTES, sealed.data(), key.data()) == 0;
        if (opened)
            plain.assign(value.begin(), value.end());
        sodium_memzero(value.data(), value.size());
    }
    sodium_memzero(key.data(), key.size());
    if (!opened)
        error = "The value was sealed with another key than " + SettingsKeyPath() + ", or it is damaged.";
    return opened;
}
