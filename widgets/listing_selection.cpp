/*
 * Keeps the selection as two offsets into the joined text and works out the spans that clicks and
 * drags select. The offsets are clamped when set, against the lines passed in, because no lines
 * are stored with the selection. A copy is handed out as a separate object that shares ownership
 * of the lines and has its own fixed range.
 */
#include "widgets/listing_selection.h"

#include "widgets/accessible_text.h"

#include <QMimeData>
#include <QStringList>
#include <QVariant>

namespace widgets {

namespace {

// A copied part of the lines: its text is written out when it is pasted,
// and kept once written.
class LinesText final : public QMimeData {
public:
    LinesText(std::shared_ptr<const ListingLines> lines, qint64 from, qint64 to)
        : lines_(std::move(lines)),
          from_(from),
          to_(to)
    {
    }

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString &mime) const override { return mime == u"text/plain"; }

protected:
    QVariant retrieveData(const QString &mime, QMetaType) const override
    {
        if (mime != u"text/plain")
            return {};
        // Null means not fetched yet; the member is mutable because Qt asks through a const
        // method.
        if (text_.isNull())
            text_ = lines_->text(from_, to_);
        return text_;
    }

private:
    std::shared_ptr<const ListingLines> lines_;
    qint64 from_, to_;
    mutable QString text_;
};

}  // namespace

// Clamping comes before the comparison, so the result tells whether the stored ends changed. With
// 10 characters, (-3, 25) becomes (0, 10), and setting it again returns false.
bool ListingSelection::set(const ListingLines *lines, qint64 anchor, qint64 position)
{
    const qint64 length = lines ? lines->length() : 0;
    const qint64 old_anchor = anchor_, old_position = position_;
    anchor_ = std::clamp<qint64>(anchor, 0, length);
    position_ = std::clamp<qint64>(position, 0, length);
    return anchor_ != old_anchor || position_ != old_position;
}

// The range is fixed here, so later changes to the selection do not alter what is pasted. The
// caller receives ownership of the object.
QMimeData *ListingSelection::mimeData(std::shared_ptr<const ListingLines> lines) const
{
    return new LinesText(std::move(lines), from(), to());
}

std::pair<qint64, qint64> ListingSelection::draggedTo(
    const ListingLines &lines, qint64 offset) const
{
    // For a character the span is empty, at the offset itself; words and lines are taken whole.
    const auto [begin, end] = unit_.kind() == SelectionUnit::Word ? WordSpan(lines, offset)
        : unit_.kind() == SelectionUnit::Line                     ? LineWithBreak(lines, offset)
                                                                  : std::pair{offset, offset};
    return unit_.extendTo(offset, begin, end, anchor_);
}

std::pair<qint64, qint64> ListingSelection::WordSpan(const ListingLines &lines, qint64 offset)
{
    const qint64 line = lines.lineAt(offset), start = lines.offset(line);
    // The word is looked up in its line's text alone, so the offset is made relative to the line
    // and the result is moved back by its start.
    const auto [begin, end]
        = AccessibleText::WordIn(lines.line(line), static_cast<int>(offset - start));
    return {start + begin, start + end};
}

std::pair<qint64, qint64> ListingSelection::LineSpan(const ListingLines &lines, qint64 offset)
{
    const qint64 line = lines.lineAt(offset), start = lines.offset(line);
    return {start, start + lines.line(line).size()};
}

std::pair<qint64, qint64> ListingSelection::LineWithBreak(const ListingLines &lines, qint64 offset)
{
    const auto [begin, end] = LineSpan(lines, offset);
    // The last line has no break to include. In "ab\ncd", offset 1 gives [0, 3), while offset 4
    // gives [3, 5), held to the length.
    return {begin, std::min(end + 1, lines.length())};
}

}  // namespace widgets
