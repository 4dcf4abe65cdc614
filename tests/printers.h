// Readable failure messages for the evaluation's value types.
#pragma once

#include "evaluation.h"

#include <ostream>

namespace fattorita {

inline void PrintTo(const Verdict &v, std::ostream *os) { *os << v.text() << " \"" << v.sentence << '"'; }

inline void PrintTo(const InputError &e, std::ostream *os)
{
    *os << '"' << e.message << "\" focus " << (e.focus == Input::Number ? "number" : "divisor");
}

inline void PrintTo(const ListingState &s, std::ostream *os)
{
    *os << "{FirstResidue " << s.FirstResidue << ", PeriodClosed " << std::boolalpha << s.PeriodClosed << '}';
}

}  // namespace fattorita
