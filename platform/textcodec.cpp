/*
 * Converts text between UTF-16LE, UTF-8 and Windows-1252 bytes. Utf8SequenceLength is the single
 * validator: IsValidUtf8 walks a text with it, and AnsiToUtf8 and AnsiLinesToUtf8 use that to keep
 * valid UTF-8 and send other bytes through Windows1252ToUtf8. Utf8ToUtf16Le first passes its input
 * through AnsiToUtf8, so its decoder only sees valid sequences. WriteUtf8 is the shared encoder;
 * Utf16LeToUtf8 joins surrogate pairs itself and writes straight into a buffer sized up front.
 */
#include "textcodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Writes the code point's UTF-8 bytes at `to`; returns the place after them.
char* WriteUtf8(char* to, uint32_t code)
{
    // For example, U+00E9 falls below 0x800: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
    if (code < 0x80) {
        *to++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *to++ = static_cast<char>(0xC0 | (code >> 6));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (code >> 12));
        *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (code >> 18));
        *to++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return to;
}

void AppendUtf8(std::string& out, uint32_t code)
{
    char bytes[4];
    // Four bytes hold any code point up to U+10FFFF, which is the most any caller here passes.
    out.append(bytes, static_cast<size_t>(WriteUtf8(bytes, code) - bytes));
}

constexpr uint32_t kReplacement = 0xFFFD;

// 0x80 to 0x9F of Windows-1252; the rest of the code page equals Latin-1.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

} // namespace

std::string Utf16LeToUtf8(std::string_view bytes)
{
    // Written through a pointer into room for the longest result (three bytes a unit; a pair of
    // units gives four), left unfilled until written, and four ASCII units at a time: appending a
    // character at a time cost a quarter of an audit's reading.
    static_assert(std::endian::native == std::endian::little, "the units are read eight bytes at a time");
    const size_t units = bytes.size() / 2;
    // A single unit yields at most three bytes and a surrogate pair at most four, so three bytes
    // per unit always fits.
    const std::unique_ptr<char[]> room(new char[units * 3 + 1]);
    char* to = room.get();
    const auto* from = reinterpret_cast<const uint8_t*>(bytes.data());
    // Unit k is byte 2k (low) plus byte 2k+1 (high); units rounds down, so an odd last byte is
    // never read.
    const auto unit = [from](size_t k) { return static_cast<uint32_t>(from[2 * k] | (from[2 * k + 1] << 8)); };
    for (size_t k = 0; k < units;) {
        // Most of an export is ASCII: four such units give their four low bytes in one store.
        for (uint64_t four = 0; k + 4 <= units; k += 4, to += 4) {
            std::memcpy(&four, from + 2 * k, sizeof four);
            // The mask covers every high byte and bit 7 of every low byte, so it is zero only when
            // all four units are below 0x80; a unit such as 0x00E9 ends the fast path.
            if ((four & 0xFF80FF80FF80FF80ULL) != 0)
                break;
            // Gathers the low bytes found at bits 0, 16, 32 and 48 into one 32-bit value, whose
            // little-endian store writes them in their original order.
            const auto low = static_cast<uint32_t>((four & 0xFF) | ((four >> 8) & 0xFF00) | ((four >> 16) & 0xFF0000) |
                                                   ((four >> 24) & 0xFF000000));
            std::memcpy(to, &low, sizeof low);
        }
        // Otherwise fewer than four units remain or a unit is not ASCII, and exactly one unit or
        // pair is decoded before trying four at a time again.
        if (k == units)
            break;
        uint32_t code = unit(k++);
        if (code >= 0xD800 && code < 0xDC00 && k < units && unit(k) >= 0xDC00 && unit(k) < 0xE000) {
            // For example, D83C followed by DFBE gives 0x10000 + 0xF000 + 0x3BE = 0x1F3BE.
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(k) - 0xDC00);
            ++k;
        } else if (code >= 0xD800 && code < 0xE000) {
            // A high surrogate with no low one after it, or a low surrogate on its own.
            code = kReplacement;
        }
        to = WriteUtf8(to, code);
    }
    return std::string(room.get(), to);
}

size_t Utf8SequenceLength(std::string_view bytes, size_t i)
{
    // Positions past the end read as 0, which is never a continuation byte, so a sequence cut
    // short returns 0 instead of reading beyond the text.
    const auto byte = [&](size_t k) { return k < bytes.size() ? static_cast<uint8_t>(bytes[k]) : 0u; };
    const auto follows = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
    const unsigned lead = byte(i);
    if (lead < 0x80)
        return i < bytes.size() ? 1 : 0;
    // Leads 0xC0 and 0xC1 could only encode overlong two-byte forms, so they are left out of this
    // range.
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(i + 1) ? 2 : 0;
    const unsigned second = byte(i + 1);
    if (lead >= 0xE0 && lead <= 0xEF) {
        // 0xE0 with a second byte below 0xA0 encodes a value under U+0800; 0xED with 0xA0 or more
        // encodes U+D800 to U+DFFF.
        const bool overlong = lead == 0xE0 && second < 0xA0;
        const bool surrogate = lead == 0xED && second >= 0xA0;
        return follows(i + 1) && follows(i + 2) && !overlong && !surrogate ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // 0xF0 below 0x90 encodes a value under U+10000; 0xF4 at 0x90 or more goes above U+10FFFF;
        // leads 0xF5 and up fall through to 0.
        const bool overlong = lead == 0xF0 && second < 0x90;
        const bool beyondUnicode = lead == 0xF4 && second >= 0x90;
        return follows(i + 1) && follows(i + 2) && follows(i + 3) && !overlong && !beyondUnicode ? 4 : 0;
    }
    return 0;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string Windows1252ToUtf8(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // Only 0x80 to 0x9F use the table; every other byte is its own code point.
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    }
    return out;
}

std::string AnsiToUtf8(const std::string& bytes) { return IsValidUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes); }

std::string AnsiLinesToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t start = 0; start < bytes.size();) {
        // The end is one past the '\n', or the size when no '\n' remains: in "ab\ncd" the first
        // end is 3, then npos is capped at 4 and gives 5.
        const size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
        const std::string_view line = bytes.substr(start, end - start);
        if (IsValidUtf8(line))
            out += line;
        else
            out += Windows1252ToUtf8(std::string(line));
        start = end;
    }
    return out;
}

std::string Utf8ToUtf16Le(const std::string& text)
{
    const std::string utf8 = AnsiToUtf8(text);
    std::string out;
    auto appendUnit = [&out](uint32_t unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        // The lead byte alone decides the length, which is enough because AnsiToUtf8 has already
        // made the text valid UTF-8.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000) {
            // For example, U+1F3BE minus 0x10000 is 0xF3BE, which gives D83C from its top ten bits
            // and DFBE from its low ten.
            appendUnit(0xD800 + ((code - 0x10000) >> 10));
            appendUnit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            appendUnit(code);
        }
    }
    return out;
}
