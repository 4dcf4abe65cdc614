// The keys of the listing, with no widget: what each key of the platform's
// key bindings asks of a read-only text box, in the order the box tries
// them. The arrows, Home, End and the page keys move the caret (with Shift,
// they select), Space scrolls a page, Ctrl+A and Ctrl+C select all and copy,
// and Enter is the box's own (the window's default button is not pressed
// from it); the rest is the window's.
#pragma once

#include "widgets/listing_layout.h"

#include <optional>

class QKeyEvent;

namespace widgets {

struct ListingKey {
    enum Kind { SelectAll, Copy, Caret, PageDown, PageUp, Nothing };
    Kind kind;
    CaretMove move = CaretMove::Left;  // for Caret
    bool extend = false;

    friend bool operator==(const ListingKey &, const ListingKey &) = default;
};

std::optional<ListingKey> ListingKeyFor(const QKeyEvent &event);

}  // namespace widgets
