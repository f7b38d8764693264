/*
 * Implements the storage behind result columns. ByteRun keeps growable bytes in malloc memory
 * below kMappedFrom and in an anonymous mapping (with large pages asked for) from there on, moving
 * its bytes between the two kinds when a new capacity crosses that line. TextRun appends each text
 * after a seven-bit length prefix into one ByteRun and hands back the offset. PackedColumn keeps
 * one kind for the whole column until a cell of another kind arrives, then one kind byte a cell;
 * its payloads share one width that only widens, and widening rewrites every row.
 */
#include "packedcolumn.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

size_t PageRounded(size_t bytes)
{
    // The page size is asked for once. With 4096-byte pages, 5000 bytes round up to 8192.
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void* Mapped(size_t bytes)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
    // A failed mapping returns nullptr, which reserve turns into bad_alloc.
    PreferLargePages(block, bytes);
    return block;
}

} // namespace

void PreferLargePages(void* start, size_t bytes)
{
    const size_t page = PageRounded(1);
    // Only whole system pages inside the block are advised: start rounds up and end rounds down.
    // With 0x1000 pages, start 0x1010 and 0x3000 bytes give 0x2000 to 0x4000.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) / page * page;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) / page * page;
    if (to > from) // a hint: without it the memory works as well, more slowly
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

ByteRun::ByteRun(const ByteRun& other)
{
    // extend sets up the block (at least 64 bytes through grow) and zeroes it, and memcpy then
    // overwrites the zeroes.
    if (other.size_ > 0)
        std::memcpy(extend(other.size_), other.data_, other.size_);
}

ByteRun::ByteRun(ByteRun&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

// Copy-and-swap: `other` leaves holding the old block and frees it on return.
ByteRun& ByteRun::operator=(ByteRun other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
}

ByteRun::~ByteRun() { release(); }

void ByteRun::release()
{
    // mapped() reads capacity_, so it must be tested before capacity_ is cleared. size_ is left
    // for the caller to set.
    if (mapped())
        munmap(data_, capacity_);
    else
        std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
}

// Moves the bytes into a block of `capacity` (never below the size), mapped or from malloc.
void ByteRun::reserve(size_t capacity)
{
    void* grown = nullptr;
    // The kind of block follows the new capacity: page-rounded mappings from kMappedFrom on,
    // malloc below. A mapped run that shrinks below the line gets a fresh malloc block.
    if (capacity >= kMappedFrom) {
        capacity = PageRounded(capacity);
        grown = mapped() ? mremap(data_, capacity_, capacity, MREMAP_MAYMOVE) : Mapped(capacity);
        if (grown == MAP_FAILED)
            grown = nullptr;
    } else {
        // realloc keeps the old block when it fails, so the throw below leaves the run as it was.
        grown = mapped() ? std::malloc(capacity) : std::realloc(data_, capacity);
    }
    if (!grown)
        throw std::bad_alloc();
    // mapped() still reports the old capacity_ here. Bytes are copied by hand only when the run
    // switches between malloc and mapping; realloc and mremap carry them over themselves.
    const bool moved = mapped() != (capacity >= kMappedFrom);
    if (moved) {
        if (size_ > 0)
            std::memcpy(grown, data_, size_);
        release();
    }
    data_ = static_cast<unsigned char*>(grown);
    capacity_ = capacity;
}

// Doubles the capacity, with at least 64 and at least the room asked for. Size 100, capacity 128
// and 50 more bytes give 256.
void ByteRun::grow(size_t count) { reserve(std::max(size_ + count, std::max<size_t>(64, capacity_ * 2))); }

unsigned char* ByteRun::extend(size_t count)
{
    unsigned char* added = append(count);
    // An empty run has no storage yet: memset must not be handed its null pointer, even for 0 bytes.
    if (count > 0)
        std::memset(added, 0, count);
    return added;
}

void ByteRun::shrinkToFit()
{
    // An empty run gives back its whole block. A mapped run keeps its page rounding, so its
    // capacity may stay above its size.
    if (size_ == 0)
        release();
    else if (size_ < capacity_) {
        reserve(size_);
    }
}

uint64_t TextRun::addAny(std::string_view text)
{
    // The text may lie in this run, which may move as it grows: copy it by where it lies.
    const uint64_t offset = bytes_.size();
    // The unsigned difference wraps to a huge value when the text lies before the run or the run
    // has no storage, so `inside` is true only for bytes already written. The offset is kept
    // because append may move the block.
    const uintptr_t from = reinterpret_cast<uintptr_t>(text.data()) - reinterpret_cast<uintptr_t>(bytes_.data());
    const bool inside = from < offset;
    // One length byte for each seven bits. 300 needs two bytes, 0xAC and then 0x02.
    size_t lengthBytes = 1;
    for (size_t rest = text.size() >> 7; rest > 0; rest >>= 7)
        ++lengthBytes;
    unsigned char* out = bytes_.append(lengthBytes + text.size());
    size_t rest = text.size();
    for (; rest >= 0x80; rest >>= 7)
        *out++ = static_cast<unsigned char>(0x80 | (rest & 0x7F));
    *out++ = static_cast<unsigned char>(rest);
    // Empty text writes only its zero length byte; its data pointer is never handed to memcpy.
    if (!text.empty())
        std::memcpy(out, inside ? bytes_.data() + from : reinterpret_cast<const unsigned char*>(text.data()),
                    text.size());
    return offset;
}

std::string_view TextRun::at(uint64_t offset) const
{
    const unsigned char* in = bytes_.data() + offset;
    size_t length = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char byte = *in++;
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    // The view points into the run, so an add that grows the run can move the bytes out from under
    // it.
    return {reinterpret_cast<const char*>(in), length};
}

int64_t PackedColumn::load(size_t row) const
{
    const unsigned char* at = payloads_.data() + row * width_;
    switch (width_) {
    case 1:
        // Each width is sign-extended back to 64 bits. Width 0 falls to the default and reads as
        // 0, since every payload is then 0.
        return static_cast<int8_t>(*at);
    case 2: {
        int16_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case 4: {
        int32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case 8: {
        int64_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    default:
        return 0;
    }
}

void PackedColumn::store(size_t row, int64_t payload)
{
    const unsigned width = WidthOf(payload);
    if (width > width_)
        widen(width);
    // Writing is skipped only while the width is 0, which holds only while every payload, this one
    // too, is 0.
    if (width_ > 0)
        Put(payloads_.data() + row * width_, width_, payload);
}

void PackedColumn::widen(unsigned width)
{
    PackedColumn wider;
    wider.width_ = width;
    wider.payloads_.extend(rows_ * width);
    // wider.width_ is already at least each old payload's width, so store never widens again.
    // Width 1 holding -5 (0xFB) becomes 0xFFFB at width 2.
    for (size_t r = 0; r < rows_; ++r)
        wider.store(r, load(r));
    payloads_ = std::move(wider.payloads_);
    width_ = width;
}

namespace {

// The kinds of a column's first `rows` cells, all `uniform`, one a cell.
void SpellOutKinds(ByteRun& kinds, size_t rows, CellValue::Kind uniform)
{
    if (rows > 0)
        std::memset(kinds.extend(rows), static_cast<int>(uniform), rows);
}

} // namespace

void PackedColumn::mix(Kind kind)
{
    // push calls this before counting the new row, so rows_ cells take the old kind and one more
    // byte holds the new kind.
    SpellOutKinds(kinds_, rows_, uniform_);
    *kinds_.append(1) = static_cast<unsigned char>(kind);
    mixed_ = true;
}

void PackedColumn::setKind(size_t row, Kind kind)
{
    if (!mixed_ && kind == uniform_)
        return;
    // A one-row column only changes its uniform kind. Once mixed, a column keeps its per-cell
    // kinds.
    if (!mixed_ && rows_ == 1) {
        uniform_ = kind;
        return;
    }
    if (!mixed_) {
        SpellOutKinds(kinds_, rows_, uniform_);
        mixed_ = true;
    }
    kinds_.data()[row] = static_cast<unsigned char>(kind);
}

CellView PackedColumn::get(size_t row, const TextRun& texts) const
{
    const Kind kind = kindAt(row);
    const int64_t payload = load(row);
    if (kind == Kind::Text)
        return CellView::Text(texts.at(static_cast<uint64_t>(payload)));
    // A double's bits are stored as a number: 1.0 needs width 8, while 0.0 has all-zero bits and
    // needs none.
    if (IsFloating(kind))
        return CellView::Number(kind, std::bit_cast<double>(payload));
    return CellView::Integer(kind, payload);
}

void PackedColumn::set(size_t row, const CellView& value, TextRun& texts)
{
    setKind(row, value.kind());
    // A text cell gets a fresh copy in `texts`; the text it held before stays in the run,
    // unreferenced.
    store(row, value.kind() == Kind::Text ? static_cast<int64_t>(texts.add(value.text())) : value.bits());
}

void PackedColumn::shrinkToFit()
{
    kinds_.shrinkToFit();
    payloads_.shrinkToFit();
}
