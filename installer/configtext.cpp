/*
 * Turns file pieces into decoded lines. Feed gathers the first bytes until Decide can tell the
 * encoding from a byte-order mark, then sends bytes through FeedEightBit or FeedUtf16 to
 * TakeCharacter and Append, which build line_; EndLine and the cut cases pass it to Hand, which
 * converts it to UTF-8 for the taker. A false answer from the taker sets stopped_, after which
 * Feed does nothing. Finish comes last, to settle an undecided encoding and hand on an
 * unterminated last line.
 */
#include "configtext.h"

#include "textcodec.h"

#include <algorithm>
#include <utility>

namespace quorrel {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// True when `start` could still grow into `mark`.
bool CouldBecome(std::string_view start, std::string_view mark)
{
    // So a first piece holding only the first byte of the UTF-8 mark keeps the decision waiting.
    return start.size() < mark.size() && mark.starts_with(start);
}

} // namespace

bool ConfigTextReader::Feed(std::string_view bytes)
{
    if (stopped_)
        return false;
    if (encoding_ == Encoding::Undecided) {
        start_.append(bytes);
        return Decide(false);
    }
    if (encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be)
        FeedUtf16(bytes);
    else
        FeedEightBit(bytes);
    return !stopped_;
}

bool ConfigTextReader::Finish()
{
    // At the end nothing can grow any more: a file that is just that one byte is read as eight-bit
    // text.
    if (encoding_ == Encoding::Undecided && !Decide(true))
        return false;
    if (!stopped_ && !skipping_ && !line_.empty())
        Hand(std::move(line_), false);
    line_.clear();
    return !stopped_;
}

// Decides the encoding from the byte-order mark, once enough of the file's start is known, and
// reads what came so far.
bool ConfigTextReader::Decide(bool atEnd)
{
    const std::string_view start = start_;
    if (!atEnd &&
        (CouldBecome(start, kUtf8Mark) || CouldBecome(start, kUtf16LeMark) || CouldBecome(start, kUtf16BeMark)))
        return true;
    size_t mark = 0;
    if (start.starts_with(kUtf8Mark))
        encoding_ = Encoding::Utf8, mark = kUtf8Mark.size();
    else if (start.starts_with(kUtf16LeMark))
        encoding_ = Encoding::Utf16Le, mark = kUtf16LeMark.size();
    else if (start.starts_with(kUtf16BeMark))
        encoding_ = Encoding::Utf16Be, mark = kUtf16BeMark.size();
    else
        encoding_ = Encoding::EightBit;
    const std::string rest = start_.substr(mark);
    start_.clear();
    // The encoding is set now, so this Feed decodes instead of gathering.
    return Feed(rest);
}

void ConfigTextReader::FeedEightBit(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size() && !stopped_;) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // Line ends and the first byte of a line go one at a time; the rest of a line in one piece.
        if (byte == '\n' || byte == '\r' || (line_.empty() && !skipping_)) {
            TakeCharacter(byte, bytes.substr(at, 1));
            ++at;
            continue;
        }
        // A line that runs on into the next piece continues through Append there.
        const size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        Append(bytes.substr(at, end - at));
        at = end;
    }
}

void ConfigTextReader::FeedUtf16(std::string_view bytes)
{
    // A unit split between two pieces is rejoined with the byte kept from the last one.
    const std::string pieces = oddByte_ + std::string(bytes);
    const size_t whole = pieces.size() - pieces.size() % 2;
    oddByte_ = pieces.substr(whole);
    for (size_t at = 0; at < whole && !stopped_; at += 2) {
        char unit[2] = {pieces[at], pieces[at + 1]};
        // Swapping keeps line_ in little-endian order whatever the file's byte order.
        if (encoding_ == Encoding::Utf16Be)
            std::swap(unit[0], unit[1]);
        const uint32_t character = static_cast<unsigned char>(unit[0]) | (static_cast<unsigned char>(unit[1]) << 8);
        TakeCharacter(character, std::string_view(unit, 2));
    }
}

// One character of the file, `bytes` being its bytes as the line keeps them.
void ConfigTextReader::TakeCharacter(uint32_t character, std::string_view bytes)
{
    // CR LF ends one line even when split between pieces; CR CR gives a line and then an empty
    // one.
    const bool secondHalfOfCrLf = afterCr_ && character == '\n';
    afterCr_ = false;
    if (secondHalfOfCrLf)
        return;
    if (character == '\n' || character == '\r') {
        afterCr_ = character == '\r';
        EndLine();
    } else if (line_.empty() && !skipping_ && StopsReadingAtLineStart(character)) {
        // The stopping character is handed on alone, so the grammar can stop without reading on.
        Hand(std::string(bytes), true);
        skipping_ = true;
    } else {
        Append(bytes);
    }
}

void ConfigTextReader::Append(std::string_view bytes)
{
    if (skipping_)
        return;
    if (line_.size() + bytes.size() <= kMaxConfigLineBytes) {
        line_.append(bytes);
        return;
    }
    // The line is filled to exactly the limit: with 65530 bytes kept and a 10-byte run, 6 more are
    // kept.
    line_.append(bytes.substr(0, kMaxConfigLineBytes - line_.size()));
    Hand(std::move(line_), true);
    line_.clear();
    skipping_ = true;
}

void ConfigTextReader::EndLine()
{
    // Empty lines are handed on too, so the grammar's line numbers count them.
    if (!skipping_)
        Hand(std::move(line_), false);
    line_.clear();
    skipping_ = false;
}

void ConfigTextReader::Hand(std::string bytes, bool cut)
{
    Line line;
    line.cut = cut;
    if (encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be)
        line.text = Utf16LeToUtf8(bytes);
    else if (encoding_ == Encoding::EightBit && !IsValidUtf8(bytes))
        line.text = Windows1252ToUtf8(bytes);
    else
        line.text = std::move(bytes);
    if (!take_(line))
        stopped_ = true;
}

} // namespace quorrel
