#include "evaluation/power_listing.h"

#include "numtheory/modulus.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace fattorita {

namespace {

std::size_t DecimalLength(std::uint64_t value)
{
    constexpr std::uint64_t kPowers[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
        100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
        100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL, 1000000000000000000ULL,
        10000000000000000000ULL};
    // log10 from log2 (1233 / 4096 is just above log10(2)), then one
    // correction; value | 1 has the same digits and is never 0.
    const std::uint64_t v = value | 1;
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
    const std::size_t residue_digits = residue < 10 ? 1 : DecimalLength(static_cast<std::uint64_t>(residue));
    return 3 + place_digits + 3 + residue_digits + 6 + k_length_ + 1;
}

std::size_t PowerListing::LengthOf(std::uint64_t place, Integer residue) const
{
    return LengthFor(DecimalLength(place), residue);
}

void PowerListing::AppendPower(std::uint64_t place, Integer residue, Integer k)
{
    if (place != count_ || (count_ != 0 && k != k_) || k < 2)
        throw std::logic_error("a power listing takes the places 0, 1, 2, ... of one run");
    if (count_ == 0) {
        k_ = k;
        k_length_ = DecimalLength(static_cast<std::uint64_t>(k));
    }
    if (count_ % kBlock == 0) {
        block_residue_.push_back(residue);
        block_offset_.push_back(end_offset_);
    }
    // Ten million lines come this way: the place's digits are counted as
    // they grow, not anew.
    if (place == next_longer_place_) {
        ++place_length_;
        next_longer_place_ = next_longer_place_ == 0 ? 10 : next_longer_place_ * 10;
    }
    end_offset_ += LengthFor(place_length_, residue) + 1;  // and its line feed
    ++count_;
}

Integer PowerListing::Residue(std::uint64_t line) const
{
    const numtheory::Modulus m(static_cast<std::uint32_t>(k_));
    auto r = static_cast<numtheory::Residue>(block_residue_[line / kBlock]);
    const numtheory::Residue ten = m.Reduce(10);
    for (std::uint64_t n = line / kBlock * kBlock; n < line; ++n)
        r = m.Mul(r, ten);
    return static_cast<Integer>(r);
}

std::string PowerListing::Line(std::uint64_t line) const
{
    char text[kMaxPowerLineLength];
    return std::string(text, WritePowerLine(text, line, Residue(line), k_));
}

std::size_t PowerListing::LineLength(std::uint64_t line) const { return LengthOf(line, Residue(line)); }

std::uint64_t PowerListing::TextLength() const { return count_ == 0 ? 0 : end_offset_ - 1; }

std::uint64_t PowerListing::LineOffset(std::uint64_t line) const
{
    if (line >= count_)
        return end_offset_;
    const numtheory::Modulus m(static_cast<std::uint32_t>(k_));
    const numtheory::Residue ten = m.Reduce(10);
    std::uint64_t n = line / kBlock * kBlock, offset = block_offset_[line / kBlock];
    auto r = static_cast<numtheory::Residue>(block_residue_[line / kBlock]);
    for (; n < line; ++n, r = m.Mul(r, ten))
        offset += LengthOf(n, static_cast<Integer>(r)) + 1;
    return offset;
}

std::uint64_t PowerListing::LineAt(std::uint64_t offset) const
{
    if (count_ == 0)
        return 0;
    // The last block that starts at or before offset, then line by line.
    const auto block = static_cast<std::uint64_t>(
        std::upper_bound(block_offset_.begin(), block_offset_.end(), offset) - block_offset_.begin() - 1);
    const numtheory::Modulus m(static_cast<std::uint32_t>(k_));
    const numtheory::Residue ten = m.Reduce(10);
    std::uint64_t n = block * kBlock, start = block_offset_[block];
    auto r = static_cast<numtheory::Residue>(block_residue_[block]);
    for (; n + 1 < count_; ++n, r = m.Mul(r, ten)) {
        const std::uint64_t next = start + LengthOf(n, static_cast<Integer>(r)) + 1;
        if (offset < next)
            break;
        start = next;
    }
    return n;
}

std::string PowerListing::Text(std::uint64_t from, std::uint64_t to) const
{
    to = std::min(to, TextLength());
    std::string text;
    if (from >= to)
        return text;
    text.reserve(static_cast<std::size_t>(to - from));
    const numtheory::Modulus m(static_cast<std::uint32_t>(k_));
    const numtheory::Residue ten = m.Reduce(10);
    std::uint64_t line = LineAt(from), start = LineOffset(line);
    auto r = static_cast<numtheory::Residue>(Residue(line));
    char buffer[kMaxPowerLineLength + 1];
    for (; start < to; ++line, r = m.Mul(r, ten)) {
        char *end = WritePowerLine(buffer, line, static_cast<Integer>(r), k_);
        *end++ = '\n';
        const auto length = static_cast<std::uint64_t>(end - buffer);
        const std::uint64_t skip = from > start ? from - start : 0;
        const std::uint64_t take = std::min(length, to - start) - skip;
        text.append(buffer + skip, static_cast<std::size_t>(take));
        start += length;
    }
    return text;
}

}  // namespace fattorita
