// The digit pass of the evaluation run: whether a text is made only of the
// digits 0 to 9, how many of them stand at its end, and its value modulo k,
// read from left to right, piece by piece. A text comes as bytes (the
// checker's) or as UTF-16 code units (the window's, read where they lie);
// a character is a digit only as one of the units 0x30 to 0x39.
//
// The pass runs at the speed of memory: vector kernels where the processor
// has AVX2 (and in the browser, SIMD128), and a long text split between two
// threads whose folds are joined by the residue of the second one's place.
#pragma once

#include "evaluation/integer.h"
#include "numtheory/modulus.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace fattorita {

struct DigitKernels;

// What the pass has found of the characters read so far.
class DecimalFold {
public:
    explicit DecimalFold(Integer k);  // k >= 1

    // The next characters of the text.
    void Add(std::string_view piece);
    void Add(std::u16string_view piece);
    // The characters another fold has read, as if they came next.
    void Append(const DecimalFold &next);

    std::uint64_t length() const { return length_; }
    // How many characters at the end are digits: every one when the text is
    // a number.
    std::uint64_t trailing_digits() const { return trailing_digits_; }
    bool all_digits() const { return trailing_digits_ == length_; }
    // The text's value modulo k, when all_digits().
    Integer residue() const { return static_cast<Integer>(residue_); }

private:
    template <class Char> void AddPiece(std::basic_string_view<Char> piece);

    numtheory::Modulus m_;
    const DigitKernels *kernels_;
    numtheory::Residue residue_ = 0;
    std::uint64_t length_ = 0, trailing_digits_ = 0;
};

// The whole text; one long enough for it is split between threads.
DecimalFold FoldDecimal(std::string_view text, Integer k);
DecimalFold FoldDecimal(std::u16string_view text, Integer k);

// The characters 0 .. length - 1 of a text that fold(from, to) folds a
// part at a time (nothing if it cannot): in one part, or, when the text is
// long enough for it, in its two halves on two threads, each half in halves
// again while it is long enough and there are processors for its parts,
// joined. fold is called from several threads at once.
using PartFolder = std::function<std::optional<DecimalFold>(std::uint64_t from, std::uint64_t to)>;
std::optional<DecimalFold> FoldInHalves(std::uint64_t length, const PartFolder &fold);

// How the pass runs: with the vector kernels where the processor has them,
// from what length a text (or a part of it) is split in halves on two
// threads, and into how many parts at most (0: one a processor, up to
// kMostParts; rounded down to a power of two). The default is
// the fastest, and the programs never change it. It is the tests' seam, and
// process-wide on purpose: the pass is chosen deep inside every fold, where
// its callers (the run, the checker's reader) have no say, and the suites
// that read digits run whole again under each way of reading them
// (tests/digit_pass_main.cpp) without every fold taking a parameter that
// only the tests would give.
struct DigitPass {
    bool vector = true;
    std::size_t threads_from = std::size_t(1) << 21;
    unsigned parts = 0;
};
// Beyond eight threads the memory, not the folding, bounds the pass.
inline constexpr unsigned kMostParts = 8;
void SetDigitPass(DigitPass pass);

}  // namespace fattorita
