// The accounts company's users file and its login check. Users made from the input (names without
// NUL bytes, which a setting cannot hold, and any passwords) are written as the engine writes the
// file, with hashes at libsodium's least cost so that the run stays fast; a login is then accepted
// exactly when the first user of that name (ASCII letters compared without regard to case) has
// that password. Any bytes as the users file are read without a crash. Either way a refusal says
// the same whatever the password, so it never shows it. The first byte says which.

#include "companyfolder.h"
#include "csvtable.h"
#include "files.h"
#include "fuzzsupport.h"
#include "locations.h"

#include <cstdint>
#include <cstdio>
#include <fuzzer/FuzzedDataProvider.h>
#include <sodium.h>
#include <string>
#include <strings.h>
#include <vector>

namespace {

struct User {
    std::string name;
    std::string password;
};

std::string CheapHash(const std::string& password)
{
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        Finding("cannot hash a password");
    return hash;
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A hash that the accounts system may write but that costs more than a run can wait for (libsodium
// verifies with the cost the hash names).
bool CostsTooMuch(const std::string& hash)
{
    unsigned memory = 0, passes = 0;
    return std::sscanf(hash.c_str(), "$argon2%*[di]$v=%*u$m=%u,t=%u", &memory, &passes) == 2 &&
           (memory > 65536 || passes > 4);
}

const std::string& Company()
{
    static const std::string company = [] {
        if (sodium_init() < 0)
            Finding("libsodium cannot start");
        const std::string folder = RunFolder() + "/Accounts/Club";
        if (!MakeFolders(folder))
            Finding("cannot make the company folder", folder);
        return folder;
    }();
    return company;
}

// A refusal says the same whatever the password: so it cannot show it.
void NeverShowsThePassword(const std::string& user, const std::string& password, const std::string& error)
{
    std::string other;
    if (!CheckLogin(Company(), user, password + "\x01", other) && other != error)
        Finding("a refused login depends on the password", Shown(error) + "\n" + Shown(other));
}

void KnownUsers(FuzzedDataProvider& in)
{
    std::vector<User> users;
    CsvTable file{{"NAME", "PASSWORD_HASH"}, {}, false};
    for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 3); n > 0; --n) {
        User user{in.ConsumeRandomLengthString(16), in.ConsumeRandomLengthString(16)};
        if (user.name.find('\0') != std::string::npos || !IsStrictUtf8(user.name))
            return;
        file.rows.push_back({user.name, CheapHash(user.password)});
        users.push_back(std::move(user));
    }
    const bool askKnown = !users.empty() && in.ConsumeBool();
    User login = askKnown ? users[in.ConsumeIntegralInRange<size_t>(0, users.size() - 1)]
                          : User{in.ConsumeRandomLengthString(16), ""};
    if (askKnown && in.ConsumeBool())
        login.password = in.ConsumeRandomLengthString(16);
    else if (!askKnown)
        login.password = in.ConsumeRandomLengthString(16);
    if (login.name.find('\0') != std::string::npos)
        return;

    std::string error;
    if (!WriteFileReplacing(Company() + "/" + kUsersFile, FormatCsv(file), 0600, &error))
        Finding("cannot write the users file", error);
    bool expected = false;
    for (const User& user : users) {
        if (SameName(user.name, login.name)) {
            expected = user.password == login.password;
            break;
        }
    }
    const bool accepted = CheckLogin(Company(), login.name, login.password, error);
    if (accepted != expected)
        Finding(accepted ? "a wrong login is accepted" : "a right login is refused: " + error, Shown(login.name));
    if (!accepted)
        NeverShowsThePassword(login.name, login.password, error);
}

void AnyUsersFile(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CsvTable table;
    std::string error;
    if (ParseCsv(bytes, "users.csv", table, error))
        for (const auto& row : table.rows)
            for (const auto& field : row)
                if (CostsTooMuch(field))
                    return;
    if (!WriteFileReplacing(Company() + "/" + kUsersFile, bytes, 0600, &error))
        Finding("cannot write the users file", error);
    const std::string password = "Secret-Pass-4711";
    if (!CheckLogin(Company(), "manager", password, error))
        NeverShowsThePassword("manager", password, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        AnyUsersFile(data + 1, size - 1);
        return 0;
    }
    FuzzedDataProvider in(data + 1, size - 1);
    KnownUsers(in);
    return 0;
}
