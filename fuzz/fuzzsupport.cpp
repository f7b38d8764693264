/*
 * Shared helpers for the fuzz targets, built lazily in a chain: RunConnection needs RunRegister,
 * which needs RunFolder. RunRegister hands the database a failure sink before creating the
 * register, so failure messages land in one shared string instead of the output. Finding prints
 * and aborts, which is what the targets use to stop on a broken invariant.
 */
#include "fuzzsupport.h"

#include "cado.h"
#include "connectiontext.h"
#include "failure.h"
#include "registerfile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string& Failures()
{
    static std::string last;
    return last;
}

} // namespace

void Finding(const std::string& what, const std::string& detail)
{
    std::fprintf(stderr, "FINDING: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

bool IsStrictUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        // Past the end this yields 0, so a truncated sequence fails the range checks instead of
        // reading out of bounds; a lone trailing 0xC3 gives 0, below 0x80.
        const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
        const unsigned c = byte(i);
        size_t length = 0;
        unsigned low = 0x80, high = 0xBF; // the range of the second byte
        if (c < 0x80) {
            length = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            // Example: ED A0 80 is refused because A0 exceeds 0x9F.
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Reached by continuation bytes 80..BF used as a lead, by C0, C1 and by F5..FF.
            return false;
        }
        if (length > 1 && (byte(i + 1) < low || byte(i + 1) > high))
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::string Shown(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a literal "\x41" in the input cannot pass for an
        // escape; it shows as \x5C then x41.
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            shown += c;
        } else {
            char escaped[8];
            // Four characters plus NUL fit in eight.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            shown += escaped;
        }
    }
    return shown;
}

const std::string& RunFolder()
{
    // Never destroyed: the handler that removes the folder at exit runs after static destructors.
    static const std::string& folder = *new std::string([] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tamberly-fuzz.XXXXXX";
        if (!mkdtemp(pattern.data()))
            Finding("cannot make a folder for the run", pattern);
        // Registered once, inside the initialiser; the handler's RunFolder call returns the folder
        // already built.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(RunFolder(), ignored);
        });
        return pattern;
    }());
    return folder;
}

const std::string& RunRegister()
{
    static const std::string path = [] {
        // Must come before CreateRegister so that its failure messages are captured too.
        SetFailureSink([](const std::string& message) { Failures() = message; });
        const std::string file = RunFolder() + "/VELMOR.adb";
        std::string error;
        if (!CreateRegister(file, error))
            Finding("cannot make the run's register", error);
        return file;
    }();
    return path;
}

CADO& RunConnection()
{
    static CADO* connection = [] {
        auto* opened = new CADO;
        if (opened->SetConnection(ConnectionTextFor(RunRegister())) != 1)
            Finding("cannot open the run's register", LastFailure());
        return opened;
    }();
    return *connection;
}

const std::string& LastFailure() { return Failures(); }

// Clearing before a statement makes LastFailure speak only of that statement.
void ForgetFailures() { Failures().clear(); }
