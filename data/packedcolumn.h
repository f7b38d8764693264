#pragma once
// How a result table keeps its cells: one column's values together, each payload as narrow as the
// column's values allow, and every text of the table in one run of bytes. A query over the whole
// register holds millions of cells, most of them small numbers, short texts or missing.

#include "cellvalue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Memory of a million rows is written from end to end as a query fills it. In pages of 2 MB, where
// the system offers them, the first writing takes a page fault per 2 MB rather than per 4 KB (on a
// virtual machine each costs microseconds), and reading it back misses the TLB less. Asks for them
// for the whole pages within the block.
void PreferLargePages(void* start, size_t bytes);

// Bytes that grow at their end, in one block (a large one grows without its bytes being copied).
class ByteRun {
public:
    ByteRun() = default;
    ByteRun(const ByteRun& other);
    ByteRun(ByteRun&& other) noexcept;
    ByteRun& operator=(ByteRun other) noexcept;
    ~ByteRun();

    size_t size() const { return size_; }
    const unsigned char* data() const { return data_; }
    unsigned char* data() { return data_; }
    // Makes room for `count` more bytes (zeroed) and returns where they start.
    unsigned char* extend(size_t count);
    // The same, the bytes left for the caller to write.
    unsigned char* append(size_t count)
    {
        if (capacity_ - size_ < count)
            grow(count);
        unsigned char* added = data_ + size_;
        size_ += count;
        return added;
    }
    // Gives back the room kept for growing.
    void shrinkToFit();

private:
    void reserve(size_t capacity);
    void grow(size_t count);
    void release();
    bool mapped() const { return capacity_ >= kMappedFrom; }

    // A run this large has a mapping of its own, which grows by moving its pages rather than
    // copying them; malloc does so only above a threshold that it raises as blocks are freed.
    static constexpr size_t kMappedFrom = size_t(1) << 20;

    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Texts one after another, each after its length (seven bits a byte, low first); a text is known
// by where its length starts.
class TextRun {
public:
    // Keeps a copy of `text` (which may lie in this run) and returns where it starts.
    uint64_t add(std::string_view text)
    {
        if (text.size() >= 0x80 || text.empty())
            return addAny(text);
        const uint64_t offset = bytes_.size();
        const size_t size = text.size();
        const uintptr_t from = reinterpret_cast<uintptr_t>(text.data()) - reinterpret_cast<uintptr_t>(bytes_.data());
        const bool inside = from < offset; // the run may move as it grows
        unsigned char* out = bytes_.append(1 + size);
        *out = static_cast<unsigned char>(size);
        std::memcpy(out + 1, inside ? bytes_.data() + from : reinterpret_cast<const unsigned char*>(text.data()), size);
        return offset;
    }
    std::string_view at(uint64_t offset) const;
    void shrinkToFit() { bytes_.shrinkToFit(); }

private:
    uint64_t addAny(std::string_view text);

    ByteRun bytes_;
};

class PackedColumn {
public:
    CellView get(size_t row, const TextRun& texts) const;
    void push(const CellView& value, TextRun& texts)
    {
        using enum CellValue::Kind;
        const Kind kind = value.kind();
        const int64_t payload = kind == Text ? static_cast<int64_t>(texts.add(value.text())) : value.bits();
        if (mixed_)
            *kinds_.append(1) = static_cast<unsigned char>(kind);
        else if (kind != uniform_ && rows_ > 0)
            mix(kind);
        else
            uniform_ = kind;
        if (width_ < 8 && WidthOf(payload) > width_)
            widen(WidthOf(payload));
        if (width_ > 0)
            Put(payloads_.append(width_), width_, payload);
        ++rows_;
    }
    void set(size_t row, const CellView& value, TextRun& texts);
    void shrinkToFit();

private:
    using Kind = CellValue::Kind;

    // The fewest bytes that hold `v` as a signed number (0 for 0 itself).
    static unsigned WidthOf(int64_t v)
    {
        if (v == 0)
            return 0;
        if (v >= INT8_MIN && v <= INT8_MAX)
            return 1;
        if (v >= INT16_MIN && v <= INT16_MAX)
            return 2;
        return v >= INT32_MIN && v <= INT32_MAX ? 4 : 8;
    }
    static void Put(unsigned char* at, unsigned width, int64_t payload)
    {
        switch (width) {
        case 1:
            *at = static_cast<unsigned char>(payload);
            break;
        case 2: {
            const auto v = static_cast<int16_t>(payload);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case 4: {
            const auto v = static_cast<int32_t>(payload);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        default:
            std::memcpy(at, &payload, sizeof payload);
            break;
        }
    }
    // Gives each cell its own kind, the row just added `kind`.
    void mix(Kind kind);
    Kind kindAt(size_t row) const { return mixed_ ? static_cast<Kind>(kinds_.data()[row]) : uniform_; }
    void setKind(size_t row, Kind kind);
    int64_t load(size_t row) const;
    void store(size_t row, int64_t payload);
    void widen(unsigned width);

    size_t rows_ = 0;
    Kind uniform_ = Kind::Empty; // every cell's kind while the column is not mixed
    bool mixed_ = false;         // cells of more than one kind: kinds_ holds one a cell
    ByteRun kinds_;
    unsigned width_ = 0; // bytes a payload: 0 (all payloads 0), 1, 2, 4 or 8
    ByteRun payloads_;
};
