#pragma once
// Text conversions for files written on Windows.

#include <string>

// UTF-16LE bytes (no byte-order mark) to UTF-8. An odd last byte is dropped; a lone surrogate
// becomes U+FFFD.
std::string Utf16LeToUtf8(const std::string& bytes);

// UTF-8 to UTF-16LE bytes (no byte-order mark); bytes that are not UTF-8 are read as Windows-1252.
std::string Utf8ToUtf16Le(const std::string& text);

bool IsValidUtf8(const std::string& bytes);

// Windows-1252 ("ANSI") bytes to UTF-8; the five bytes that code page leaves unassigned become U+FFFD.
std::string Windows1252ToUtf8(const std::string& bytes);

// Text of unknown 8-bit encoding: kept when it is valid UTF-8, else read as Windows-1252.
std::string AnsiToUtf8(const std::string& bytes);
