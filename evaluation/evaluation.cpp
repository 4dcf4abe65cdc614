#include "evaluation/evaluation.h"

#include "evaluation/divisor.h"
#include "numtheory/modulus.h"

#include <algorithm>
#include <cstdint>

namespace fattorita {

char *WritePowerLine(char *out, std::uint64_t place, Integer residue, Integer k)
{
    out = std::copy_n("10^", 3, out);
    out = WriteDecimal(out, place);
    out = std::copy_n(" = ", 3, out);
    out = WriteDecimal(out, static_cast<std::uint64_t>(residue));
    out = std::copy_n(" (mod ", 6, out);
    out = WriteDecimal(out, static_cast<std::uint64_t>(k));
    *out++ = ')';
    return out;
}

std::string_view VerdictMiddle(bool divisible)
{
    return divisible ? " è divisibile per " : " non è divisibile per ";
}

std::string_view VerdictText(bool divisible) { return divisible ? "SI" : "NO"; }

bool Evaluation::ListResidues(
    std::uint64_t first, std::span<const Integer> residues, Integer k, Listing &listing)
{
    if (state_.PeriodClosed)
        return false;
    const auto closing = std::find(residues.begin(), residues.end(), state_.FirstResidue);
    listing.AppendPowers(
        first, residues.first(static_cast<std::size_t>(closing - residues.begin())), k);
    state_.PeriodClosed = closing != residues.end();
    return !state_.PeriodClosed;
}

Integer Evaluation::PowerResidue(Integer base, Integer exp, Integer k, Listing &listing)
{
    // Square and multiply: the same residue as exp multiplications by base.
    const numtheory::Modulus m(static_cast<std::uint32_t>(k));
    const auto r = static_cast<Integer>(
        m.Pow(m.Reduce(static_cast<std::uint64_t>(base)), static_cast<std::uint64_t>(exp)));
    ListResidues(static_cast<std::uint64_t>(exp), std::span(&r, 1), k, listing);
    return r;
}

Decision Evaluation::Decide(
    std::string_view number_text, std::string_view divisor_text, Listing &listing)
{
    return Decide(
        [number_text](Integer k) { return FoldDecimal(number_text, k); }, divisor_text, listing);
}

Decision Evaluation::Decide(
    std::u16string_view number_text, std::string_view divisor_text, Listing &listing)
{
    return Decide(
        [number_text](Integer k) { return FoldDecimal(number_text, k); }, divisor_text, listing);
}

Decision Evaluation::Decide(
    const NumberFolder &fold_number, std::string_view divisor_text, Listing &listing)
{
    listing.Clear();
    const std::optional<Integer> divisor = CheckDivisor(divisor_text);
    if (!divisor)
        return InputError{kDivisorRefused, Input::Divisor};
    const Integer k = *divisor;
    // The sum is the number modulo k, in one pass that also finds out
    // whether every character is a digit. If one is not, the walk from the
    // right stops there: only the places to its right are evaluated.
    const DecimalFold number = fold_number(k);
    if (number.length() == 0)
        return InputError{kNumberMissing, Input::Number};

    state_ = ListingState{};
    ListPlaces(number.trailing_digits(), k, listing);
    if (!number.all_digits())
        return InputError{kNotANumber, Input::Number};
    return number.residue() == 0;
}

void Evaluation::ListPlaces(std::uint64_t places, Integer k, Listing &listing)
{
    // Place 0 is the exercise's first step, taken as it is stated: its
    // residue, 1, is listed (FirstResidue is still 0) and becomes
    // FirstResidue; the first later place whose residue is 1 again closes the
    // period: nothing more is listed, and the state no longer changes. Each
    // later residue follows from the one before; eight places are carried at
    // a time, each ten^8 times the one eight before it, so that the products
    // do not wait on each other, and the lines go to the listing a batch at a
    // time.
    if (places == 0)
        return;
    state_.FirstResidue = PowerResidue(10, 0, k, listing);
    const numtheory::Modulus m(static_cast<std::uint32_t>(k));
    constexpr std::size_t kLanes = 8, kBatch = 1024;
    numtheory::Residue lane[kLanes] = {m.Reduce(10)};
    for (std::size_t j = 1; j < kLanes; ++j)
        lane[j] = m.Mul(lane[j - 1], m.Reduce(10));
    const numtheory::Residue step = m.Pow(m.Reduce(10), kLanes);

    Integer batch[kBatch];
    for (std::uint64_t first = 1; first < places; first += kBatch) {
        const auto count
            = static_cast<std::size_t>(std::min<std::uint64_t>(kBatch, places - first));
        for (std::size_t i = 0; i < count; i += kLanes) {
            for (std::size_t j = 0; j < kLanes; ++j) {
                batch[i + j] = static_cast<Integer>(lane[j]);
                lane[j] = m.Mul(lane[j], step);
            }
        }
        if (!ListResidues(first, std::span<const Integer>(batch, count), k, listing))
            return;
    }
}

}  // namespace fattorita
