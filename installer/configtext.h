#pragma once
// The lines of a configuration file, whatever editor saved it: its encoding and its line ends
// are read here, before the grammar (configfile.h) sees a line.
//
//  - A UTF-8 byte-order mark is skipped. With a UTF-16 byte-order mark (either byte order) the
//    text is UTF-16. Without a mark each line is read as UTF-8 when it is valid UTF-8, and as
//    Windows-1252 (what Windows editors save as "ANSI") otherwise. Lines are handed on in UTF-8.
//  - A line ends at a line feed, a carriage return, or a carriage return and a line feed.
//  - The file's bytes come a piece at a time (Feed) and are never held whole. A line holds at
//    most kMaxConfigLineBytes of the file's bytes: a longer one is handed on cut. A line whose
//    first character stops the grammar is handed on as soon as that character is read, so a
//    source without end (/dev/zero) is read no further than the grammar needs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorrel {

inline constexpr size_t kMaxConfigLineBytes = 64 * 1024;

// True for a character that stops the reading when it starts a line: anything but printable
// ASCII (0x20-0x7E), so also a tab, a zero byte or any letter beyond ASCII.
inline bool StopsReadingAtLineStart(uint32_t character) { return character < 0x20 || character > 0x7E; }

class ConfigTextReader {
public:
    struct Line {
        std::string text; // UTF-8, without its line end
        bool cut = false; // only the start of the line was read
    };
    // Takes each line in turn; returns false to stop the reading.
    using LineTaker = std::function<bool(const Line&)>;

    explicit ConfigTextReader(LineTaker take) : take_(std::move(take)) {}

    // The next bytes of the file. Returns false once the taker has stopped the reading.
    bool Feed(std::string_view bytes);
    // The end of the file: hands on its last line, also one without a line end. Returns false
    // when the taker stopped the reading.
    bool Finish();

private:
    enum class Encoding { Undecided, EightBit, Utf8, Utf16Le, Utf16Be };

    bool Decide(bool atEnd);
    void FeedEightBit(std::string_view bytes);
    void FeedUtf16(std::string_view bytes);
    void TakeCharacter(uint32_t character, std::string_view bytes);
    void Append(std::string_view bytes);
    void EndLine();
    void Hand(std::string bytes, bool cut);

    LineTaker take_;
    Encoding encoding_ = Encoding::Undecided;
    std::string start_;     // the first bytes, until the encoding is known
    std::string line_;      // the current line's bytes (UTF-16 in little-endian order)
    std::string oddByte_;   // half a UTF-16 unit from the end of the last piece
    bool afterCr_ = false;  // a carriage return ended the last line: a line feed now belongs to it
    bool skipping_ = false; // the current line was handed on cut: its rest is not read
    bool stopped_ = false;
};

} // namespace quorrel
