// The listing's selection, with no widget: between the anchor (where it was
// started) and the position (where it was extended to), held to the text,
// extended by the unit of the click that started it (a character, a word,
// a line with its break), and handed to a clipboard as a text that is
// written out only when it is pasted.
#pragma once

#include "widgets/listing_layout.h"
#include "widgets/text_pointer.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>

class QMimeData;

namespace widgets {

class ListingSelection {
public:
    qint64 anchor() const { return anchor_; }
    qint64 position() const { return position_; }
    qint64 from() const { return std::min(anchor_, position_); }
    qint64 to() const { return std::max(anchor_, position_); }
    bool empty() const { return anchor_ == position_; }

    // Held to the text of lines (none: an empty text); whether it moved.
    bool set(const ListingLines *lines, qint64 anchor, qint64 position);
    QString text(const ListingLines &lines) const { return lines.text(from(), to()); }
    // The selected part, its text written out when it is asked for.
    QMimeData *mimeData(std::shared_ptr<const ListingLines> lines) const;

    // A drag started with a click of this unit, over [begin, end); where a
    // drag to offset extends the selection (anchor, position).
    void startUnit(SelectionUnit::Kind kind, qint64 begin, qint64 end)
    {
        unit_.start(kind, begin, end);
    }
    std::pair<qint64, qint64> draggedTo(const ListingLines &lines, qint64 offset) const;

    // The word around offset, as a double click selects it; the line holding
    // it without its line break, and with it, as a triple click selects it:
    // [begin, end).
    static std::pair<qint64, qint64> WordSpan(const ListingLines &lines, qint64 offset);
    static std::pair<qint64, qint64> LineSpan(const ListingLines &lines, qint64 offset);
    static std::pair<qint64, qint64> LineWithBreak(const ListingLines &lines, qint64 offset);

private:
    qint64 anchor_ = 0, position_ = 0;
    SelectionUnit unit_;
};

}  // namespace widgets
