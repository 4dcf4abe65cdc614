// Readable failure messages for the evaluation's value types, and names for
// the rows of case tables.
#pragma once

#include "evaluation/evaluation.h"
#include "tests/reference/whole_run.h"

#include <concepts>
#include <ostream>

namespace reference {

inline void PrintTo(const Verdict &v, std::ostream *os)
{
    *os << fattorita::VerdictText(v.divisible) << " \"" << v.sentence << '"';
}

}  // namespace reference

namespace fattorita {

inline void PrintTo(const InputError &e, std::ostream *os)
{
    *os << '"' << e.message << "\" focus " << (e.focus == Input::Number ? "number" : "divisor");
}

inline void PrintTo(const ListingState &s, std::ostream *os)
{
    *os << "{FirstResidue " << s.FirstResidue << ", PeriodClosed " << std::boolalpha
        << s.PeriodClosed << '}';
}

}  // namespace fattorita

namespace cases {

// A row of a table of cases. Its name is printed for it, so that
// testing::PrintToStringParamName() names each test after its row.
struct Named {
    const char *name;
};

template <class Case>
requires std::derived_from<Case, Named>
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

}  // namespace cases
