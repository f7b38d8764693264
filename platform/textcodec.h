#pragma once
// Text conversions for files written on Windows.

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16LE bytes (no byte-order mark) to UTF-8. An odd last byte is dropped; a lone surrogate
// becomes U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// UTF-8 to UTF-16LE bytes (no byte-order mark); bytes that are not UTF-8 are read as Windows-1252.
std::string Utf8ToUtf16Le(const std::string& text);

// The length of the UTF-8 sequence that starts at byte `i`, or 0 when none does: a stray
// continuation byte, a sequence cut short, an overlong form, an encoded surrogate (U+D800 to
// U+DFFF) and a code point above U+10FFFF are not UTF-8. The one check of every reader here and
// of the accounts ledger, so that a text let in by one is never refused by another.
size_t Utf8SequenceLength(std::string_view bytes, size_t i);

// Whether every byte belongs to a UTF-8 sequence (see Utf8SequenceLength).
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 ("ANSI") bytes to UTF-8; the five bytes that code page leaves unassigned become U+FFFD.
std::string Windows1252ToUtf8(const std::string& bytes);

// Text of unknown 8-bit encoding: kept when it is valid UTF-8, else read as Windows-1252.
std::string AnsiToUtf8(const std::string& bytes);

// The same, line by line (each line up to and including its '\n'): a file edited in tools of both
// kinds holds both, and one Windows-1252 byte must not turn its correct UTF-8 texts into mojibake.
std::string AnsiLinesToUtf8(std::string_view bytes);
