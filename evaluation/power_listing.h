// The congruence listing as a window keeps it: not as texts but by what
// defines each line. A run lists the places 0, 1, 2, ... in order, all
// modulo the same k, so line n is "10^n = r (mod k)" with r = 10^n mod k,
// and its text is written only when it is looked at. Ten million lines take
// half a megabyte.
//
// The listing's text is its lines joined by line feeds; offsets count its
// characters (all ASCII) from 0.
#pragma once

#include "evaluation/evaluation.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fattorita {

class PowerListing final : public Listing {
public:
    void Clear() override;
    // Lines must come as a run lists them: places 0, 1, 2, ... with one k.
    void AppendPowers(std::uint64_t first, std::span<const Integer> residues, Integer k) override;

    std::uint64_t LineCount() const { return count_; }

    Integer Residue(std::uint64_t line) const;
    std::string Line(std::uint64_t line) const;
    std::size_t LineLength(std::uint64_t line) const;

    // Characters of the whole text, and where each line starts in it.
    std::uint64_t TextLength() const;
    std::uint64_t LineOffset(std::uint64_t line) const;
    // The line holding the character at offset (a line's final line feed
    // belongs to it); the last line for offsets at or past the end.
    std::uint64_t LineAt(std::uint64_t offset) const;
    // The characters from..to (to excluded) of the whole text.
    std::string Text(std::uint64_t from, std::uint64_t to) const;

private:
    static constexpr std::uint64_t kBlock = 256;  // lines between checkpoints

    // A line with its residue and where it starts, walked forward from the
    // checkpoint of its block: every question about a line is answered by
    // one such walk.
    class Cursor;
    Cursor FromBlockOf(std::uint64_t line) const;
    Cursor At(std::uint64_t line) const;
    Cursor Holding(std::uint64_t offset) const;  // the line that holds offset, as LineAt

    // The length of a line, without its line feed.
    std::size_t LengthOf(std::uint64_t place, Integer residue) const;
    std::size_t LengthFor(std::size_t place_digits, Integer residue) const;

    Integer k_ = 0;
    std::size_t k_length_ = 0;
    std::size_t place_length_ = 0;         // digits of the places listed so far
    std::uint64_t next_longer_place_ = 0;  // the first place with one digit more
    std::uint64_t count_ = 0;
    std::uint64_t end_offset_ = 0;  // where the next line would start
    // At the first line of every block: its residue and its offset.
    std::vector<Integer> block_residue_;
    std::vector<std::uint64_t> block_offset_;
};

}  // namespace fattorita
