/*
 * Keeps a checkpoint, residue and text offset, for every 256th line of a listing of powers of ten
 * modulo k, and rebuilds the lines between on request. Appending advances the counters and drops
 * the other residues; a lookup picks a checkpoint, by line number or by binary search on offsets,
 * and walks a Cursor forward from it. Offsets come from computed lengths, so LengthFor must agree
 * character for character with what WritePowerLine writes.
 */
#include "evaluation/power_listing.h"

#include "numtheory/modulus.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace fattorita {

namespace {

std::size_t DecimalLength(std::uint64_t value)
{
    constexpr std::uint64_t kPowers[]
        = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
            1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
            100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
            1000000000000000000ULL, 10000000000000000000ULL};
    // log10 from log2 (1233 / 4096 is just above log10(2)), then one
    // correction; value | 1 has the same digits and is never 0.
    const std::uint64_t v = value | 1;
    // For 999 and 1000 the bit width is 10 and the guess 3; the comparison with 1000 then gives 3
    // digits and 4. A width of 64 gives 19, the table's last index.
    const auto guess = static_cast<std::size_t>((std::bit_width(v) * 1233) >> 12);
    return guess + (v >= kPowers[guess] ? 1 : 0);
}

}  // namespace

void PowerListing::Clear()
{
    k_ = 0;
    k_length_ = 0;
    place_length_ = 0;
    next_longer_place_ = 0;
    count_ = 0;
    end_offset_ = 0;
    block_residue_.clear();
    block_offset_.clear();
}

std::size_t PowerListing::LengthFor(std::size_t place_digits, Integer residue) const
{
    // "10^" place " = " residue " (mod " k ")"
    const std::size_t residue_digits
        = residue < 10 ? 1 : DecimalLength(static_cast<std::uint64_t>(residue));
    return 3 + place_digits + 3 + residue_digits + 6 + k_length_ + 1;
}

std::size_t PowerListing::LengthOf(std::uint64_t place, Integer residue) const
{
    return LengthFor(DecimalLength(place), residue);
}

void PowerListing::AppendPowers(std::uint64_t first, std::span<const Integer> residues, Integer k)
{
    // Checked before anything changes, so a refused batch leaves the listing as it was. A
    // different k is accepted only while no line is listed, as after Clear.
    if (first != count_ || (count_ != 0 && k != k_) || k < 2)
        throw std::logic_error("a power listing takes the places 0, 1, 2, ... of one run");
    if (count_ == 0) {
        k_ = k;
        k_length_ = DecimalLength(static_cast<std::uint64_t>(k));
    }
    // Ten million lines come this way: the place's digits are counted as
    // they grow, not anew.
    for (const Integer residue : residues) {
        // Must precede the advance of end_offset_, since a checkpoint holds the start of its line.
        // Residues not kept here are recomputed later, so those passed in must really be
        // successive powers of ten modulo k.
        if (count_ % kBlock == 0) {
            block_residue_.push_back(residue);
            block_offset_.push_back(end_offset_);
        }
        // Place 0 sets the length to 1 and the next threshold to 10; place 10 sets them to 2 and
        // 100.
        if (count_ == next_longer_place_) {
            ++place_length_;
            next_longer_place_ = next_longer_place_ == 0 ? 10 : next_longer_place_ * 10;
        }
        end_offset_ += LengthFor(place_length_, residue) + 1;  // and its line feed
        ++count_;
    }
}

class PowerListing::Cursor {
public:
    Cursor(const PowerListing &listing, std::uint64_t block)
        : listing_(listing),
          m_(static_cast<std::uint32_t>(listing.k_)),
          ten_(m_.Reduce(10)),
          line_(block * kBlock),
          residue_(static_cast<numtheory::Residue>(listing.block_residue_[block])),
          offset_(listing.block_offset_[block])
    {
    }

    std::uint64_t line() const { return line_; }
    Integer residue() const { return static_cast<Integer>(residue_); }
    std::uint64_t offset() const { return offset_; }
    // Where the next line starts: past this one and its line feed.
    std::uint64_t next_offset() const { return offset_ + listing_.LengthOf(line_, residue()) + 1; }

    void Next()
    {
        // The offset moves first, because next_offset() measures the current line from line_ and
        // residue_.
        offset_ = next_offset();
        residue_ = m_.Mul(residue_, ten_);
        ++line_;
    }

private:
    const PowerListing &listing_;
    numtheory::Modulus m_;
    numtheory::Residue ten_;
    std::uint64_t line_;
    numtheory::Residue residue_;
    std::uint64_t offset_;
};

PowerListing::Cursor PowerListing::FromBlockOf(std::uint64_t line) const
{
    return Cursor(*this, line / kBlock);
}

PowerListing::Cursor PowerListing::At(std::uint64_t line) const
{
    Cursor cursor = FromBlockOf(line);
    while (cursor.line() < line)
        cursor.Next();
    return cursor;
}

Integer PowerListing::Residue(std::uint64_t line) const { return At(line).residue(); }

std::string PowerListing::Line(std::uint64_t line) const
{
    char text[kMaxPowerLineLength];
    return std::string(text, WritePowerLine(text, line, Residue(line), k_));
}

std::size_t PowerListing::LineLength(std::uint64_t line) const
{
    return LengthOf(line, Residue(line));
}

// The last line has no line feed, though end_offset_ counts one: with k = 7 a lone "10^0 = 1 (mod
// 7)" has 16 characters and end_offset_ is 17.
std::uint64_t PowerListing::TextLength() const { return count_ == 0 ? 0 : end_offset_ - 1; }

std::uint64_t PowerListing::LineOffset(std::uint64_t line) const
{
    return line >= count_ ? end_offset_ : At(line).offset();
}

// Needs a non-empty listing: its first block starts at offset 0, so the search finds a block for
// any offset. The walk stops at the last line, which therefore also answers for offsets past the
// end.
PowerListing::Cursor PowerListing::Holding(std::uint64_t offset) const
{
    // The last block that starts at or before offset, then line by line.
    const auto block = static_cast<std::uint64_t>(
        std::upper_bound(block_offset_.begin(), block_offset_.end(), offset) - block_offset_.begin()
        - 1);
    Cursor cursor = FromBlockOf(block * kBlock);
    while (cursor.line() + 1 < count_ && offset >= cursor.next_offset())
        cursor.Next();
    return cursor;
}

std::uint64_t PowerListing::LineAt(std::uint64_t offset) const
{
    return count_ == 0 ? 0 : Holding(offset).line();
}

std::string PowerListing::Text(std::uint64_t from, std::uint64_t to) const
{
    to = std::min(to, TextLength());
    std::string text;
    if (from >= to)
        return text;
    text.reserve(static_cast<std::size_t>(to - from));
    char buffer[kMaxPowerLineLength + 1];
    for (Cursor cursor = Holding(from); cursor.offset() < to; cursor.Next()) {
        char *end = WritePowerLine(buffer, cursor.line(), cursor.residue(), k_);
        *end++ = '\n';
        const std::uint64_t start = cursor.offset();
        const std::uint64_t skip = from > start ? from - start : 0;
        const std::uint64_t take
            = std::min(static_cast<std::uint64_t>(end - buffer), to - start) - skip;
        text.append(buffer + skip, static_cast<std::size_t>(take));
    }
    return text;
}

}  // namespace fattorita
