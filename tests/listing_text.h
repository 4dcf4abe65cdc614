// What the listing holds, read as a text document of it reads: its whole text
// (its lines joined by line feeds), and how many lines that has (an empty
// text one). For listings small enough to be read whole.
#pragma once

#include "widgets/listing_view.h"

#include <QString>

#include <algorithm>

namespace listing {

inline QString Text(const widgets::ListingView &view)
{
    const auto &lines = view.lines();
    return lines ? lines->text(0, lines->length()) : QString();
}

inline qint64 BlockCount(const widgets::ListingView &view)
{
    return view.lines() ? std::max<qint64>(1, view.lines()->count()) : 1;
}

}  // namespace listing
