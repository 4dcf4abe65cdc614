// The evaluation run: from a number text and a divisor text to the
// congruence listing and a verdict, or to an input error. It knows nothing of
// windows; the main window and the command-line checker each supply a Listing.
#pragma once

#include "evaluation/digits.h"
#include "evaluation/integer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fattorita {

// The longest congruence line: "10^" place " = " residue " (mod " k ")".
inline constexpr std::size_t kMaxPowerLineLength
    = 3 + kMaxDecimalLength + 3 + kMaxDecimalLength + 6 + kMaxDecimalLength + 1;

// Writes the congruence line of a place at out and returns its end.
char *WritePowerLine(char *out, std::uint64_t place, Integer residue, Integer k);

// Where the congruence lines go, given by what defines them: the line
// "10^place = residue (mod k)" for each residue, of the places first,
// first + 1, ... (WritePowerLine writes its text). A run hands over its
// lines in batches, so that ten million of them cost no more than a call
// each thousand.
class Listing {
public:
    virtual ~Listing() = default;
    virtual void Clear() = 0;
    virtual void AppendPowers(std::uint64_t first, std::span<const Integer> residues, Integer k)
        = 0;
};

// The two fields that govern the listing across the places of one run.
struct ListingState {
    Integer FirstResidue = 0;   // residue of place 0 once evaluated, else 0
    bool PeriodClosed = false;  // a residue has come back to FirstResidue

    friend bool operator==(const ListingState &, const ListingState &) = default;
};

enum class Input { Number, Divisor };

inline constexpr std::string_view kDivisorRefused = "Inserire un numero primo positivo!";
inline constexpr std::string_view kNumberMissing = "Manca il numero da valutare!";
inline constexpr std::string_view kNotANumber = "Inserire un numero!";

struct InputError {
    std::string_view message;  // one of the three texts above
    Input focus;               // the input to correct

    friend bool operator==(const InputError &, const InputError &) = default;
};

// The run's decision: whether the number is divisible, or the input error.
using Decision = std::variant<bool, InputError>;

// " è divisibile per " or " non è divisibile per ": what stands between the
// number and the divisor in the verdict sentence.
std::string_view VerdictMiddle(bool divisible);

// "SI" or "NO": the verdict itself, above its sentence.
std::string_view VerdictText(bool divisible);

// Holds the listing state between runs; the main window keeps one for its life.
class Evaluation {
public:
    Evaluation() = default;

    // The tests' seam: a run from a given state, and the state a run left,
    // which decides the next run's listing and which no program shows.
    explicit Evaluation(ListingState state) : state_(state) {}
    const ListingState &state() const { return state_; }

    // Used by the clear command and at window creation.
    void ResetPeriod() { state_.PeriodClosed = false; }

    // base^exp mod k for exp >= 0 and k >= 2. Records the congruence line
    // "10^exp = r (mod k)" while the period is open; a residue equal to
    // FirstResidue closes it first.
    //
    // This is the exercise's step for one place, computed afresh. The run takes
    // place 0 through it and computes the later residues otherwise, each
    // place's from the one before and eight places at a time, a batch of
    // lines at a time, which is linear in the number's length where a fresh
    // power per place would cost a power each; both list through the same
    // rule (ListResidues), which this step's tests pin.
    Integer PowerResidue(Integer base, Integer exp, Integer k, Listing &listing);

    // The whole run: clears the listing, checks the divisor, then the number,
    // walking its places from the right, and gives the decision; the caller
    // writes the sentence from its parts (the number may be very long). On a
    // bad character the lines of the places to its right stay in the
    // listing. The number may also come as UTF-16, read where it lies.
    Decision Decide(std::string_view number_text, std::string_view divisor_text, Listing &listing);
    Decision Decide(
        std::u16string_view number_text, std::string_view divisor_text, Listing &listing);

    // The same run for a number that the caller reads as it folds it, once
    // the divisor is known (the checker, from its standard input):
    // fold_number(k) gives the fold of the whole number text.
    using NumberFolder = std::function<DecimalFold(Integer k)>;
    Decision Decide(
        const NumberFolder &fold_number, std::string_view divisor_text, Listing &listing);

private:
    // Lists the places 0 .. places - 1 until the period closes. Places are
    // counted wider than an Integer so that a number text of more than 2^31
    // characters still gets the right place in its lines.
    void ListPlaces(std::uint64_t places, Integer k, Listing &listing);
    // The lines of the places first, first + 1, ... with these residues,
    // each while the period is open: a residue equal to FirstResidue closes
    // it first. Whether it is still open.
    bool ListResidues(
        std::uint64_t first, std::span<const Integer> residues, Integer k, Listing &listing);

    ListingState state_;
};

}  // namespace fattorita
