/*
 * Wraps lines of text into QTextLayout objects on demand and answers questions about their
 * geometry. Every measurement goes through layout(), so the const methods may fill the mutable map
 * of layouts, and the three setters empty it because each changes what a layout was built from.
 * The viewport queries take the first line and the height from the caller, as no scroll position
 * is stored here. The caret methods work on text offsets instead and need lines to be set, since
 * they use lines_ without a test.
 */
#include "widgets/listing_layout.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace widgets {

void ListingLayout::setLines(std::shared_ptr<const ListingLines> lines)
{
    lines_ = std::move(lines);
    Clear();
}

void ListingLayout::setFont(const QFont &font)
{
    font_ = font;
    Clear();
}

void ListingLayout::setWidth(int viewport_width)
{
    // Held to at least 1, as a very narrow viewport would give a negative width: 5 pixels less the
    // two margins of 4 is -3, which becomes 1.
    width_ = std::max(1, viewport_width - 2 * kMargin);
    Clear();
}

std::shared_ptr<QTextLayout> ListingLayout::layout(qint64 line) const
{
    if (cachedLayouts() >= kCachedLayouts && !layouts_.contains(line))
        std::erase_if(layouts_, [line](const auto &entry) {
            return std::abs(entry.first - line) > kCachedLayouts / 4;
        });
    // For a new line this inserts a null pointer, which the block below fills through the
    // reference.
    std::shared_ptr<QTextLayout> &layout = layouts_[line];
    if (!layout) {
        layout = std::make_shared<QTextLayout>(lines_->line(line), font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        qreal y = 0;
        layout->beginLayout();
        // An empty text still yields one row, so a laid out line has a height and a row 0;
        // offsetAt() and rowMoved() depend on that.
        for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
            row.setLineWidth(width_);
            row.setPosition(QPointF(0, y));
            y += row.height();
        }
        layout->endLayout();
    }
    return layout;
}

int ListingLayout::lineHeight(qint64 line) const
{
    // Rounded up once for the whole line, not row by row: three rows of 14.5 take 44 pixels.
    // Rounding down would let the next line start inside this one, as forEachShown() adds these
    // integers.
    return qCeil(layout(line)->boundingRect().height());
}

// Fills the height from the last line upwards, testing a line before taking it. With ten lines of
// 20 pixels and a height of 108, the room is 100, five lines fit and the result is 5. Without
// lines it is 0.
qint64 ListingLayout::lastTop(int height) const
{
    const qint64 lines = count();
    int room = height - 2 * kMargin;
    qint64 top = lines;
    while (top > 0 && room >= lineHeight(top - 1))
        room -= lineHeight(--top);
    if (top == lines && lines > 0)
        top = lines - 1;  // a last line taller than the box
    return top;
}

qint64 ListingLayout::topShowing(qint64 line, qint64 top, int height) const
{
    if (line < top)
        return line;
    // Counted upwards from the line, over the lines that fit above it.
    int room = height - kMargin - lineHeight(line);
    qint64 lowest = line;
    while (lowest > top && room >= lineHeight(lowest - 1))
        room -= lineHeight(--lowest);
    return lowest;
}

int ListingLayout::wholeLinesShown(qint64 top, int height) const
{
    int shown = 0;
    // The comparison counts as 0 or 1, so a line cut off by the bottom edge is visited but not
    // counted.
    forEachShown(top, height, [&](qint64 line, int y) { shown += y + lineHeight(line) <= height; });
    return shown;
}

qint64 ListingLayout::offsetAt(qint64 top, int height, QPoint point) const
{
    if (!lines_)
        return 0;
    // Lines are visited downwards, so the last one starting at or above the point wins. A point in
    // the top margin matches none and keeps these starting values.
    qint64 found_line = top;
    int found_y = kMargin;
    forEachShown(top, height, [&](qint64 n, int y) {
        if (point.y() >= y) {
            found_line = n;
            found_y = y;
        }
    });
    // The row of that line under the point, or its first or last.
    if (found_line == count() - 1 && point.y() >= found_y + lineHeight(found_line))
        return lines_->length();
    const std::shared_ptr<const QTextLayout> laid = layout(found_line);
    QTextLine row = laid->lineAt(0);
    for (int i = 0; i < laid->lineCount(); ++i)
        if (point.y() - found_y >= laid->lineAt(i).y())
            row = laid->lineAt(i);
    // The layout knows nothing of the margin, so it comes off x first. The result is the caret
    // position nearest to x, which may be the one after the character pointed at.
    return lines_->offset(found_line) + row.xToCursor(point.x() - kMargin);
}

QRect ListingLayout::characterRect(qint64 top, int height, qint64 offset) const
{
    QRect rect;
    if (!lines_)
        return rect;
    const qint64 line = lines_->lineAt(offset);
    forEachShown(top, height, [&](qint64 n, int y) {
        if (n != line)
            return;
        const std::shared_ptr<const QTextLayout> laid = layout(n);
        // The line feed after a line has the column just past its text. In "abc" that is column 3,
        // which has no glyph and gets a box of average character width below.
        const int column
            = static_cast<int>(std::min<qint64>(offset - lines_->offset(n), laid->text().size()));
        const QTextLine row = laid->lineForTextPosition(column);
        if (!row.isValid())
            return;
        const qreal x = row.cursorToX(column);
        const qreal next = column < laid->text().size()
            ? row.cursorToX(column + 1)
            : x + QFontMetrics(font_).averageCharWidth();
        // The width is at least 1 even where the next caret position is not to the right, as in
        // right-to-left text, so a shown character does not give an empty rectangle.
        rect = QRectF(kMargin + x, y + row.y(), std::max<qreal>(next - x, 1), row.height())
                   .toAlignedRect();
    });
    return rect;
}

// Measured without the margin, in the same coordinates that rowMoved() expects for its x.
qreal ListingLayout::caretX(qint64 offset) const
{
    const qint64 line = lines_->lineAt(offset);
    const std::shared_ptr<const QTextLayout> laid = layout(line);
    const int column = static_cast<int>(offset - lines_->offset(line));
    return laid->lineForTextPosition(column).cursorToX(column);
}

qint64 ListingLayout::rowMoved(qint64 offset, int rows, qreal x) const
{
    qint64 line = lines_->lineAt(offset);
    // The row is counted from the first row of the current line and may fall outside it. One row
    // up from row 0 gives -1; if the line above has 3 rows, that becomes its row 2.
    int row = layout(line)
                  ->lineForTextPosition(static_cast<int>(offset - lines_->offset(line)))
                  .lineNumber()
        + rows;
    // Across the lines above or below, row by row of their layouts.
    while (row < 0 && line > 0)
        row += layout(--line)->lineCount();
    // The count subtracted is that of the line being left, since line advances only afterwards.
    while (row >= layout(line)->lineCount() && line + 1 < count())
        row -= layout(line++)->lineCount();
    const std::shared_ptr<const QTextLayout> laid = layout(line);
    // Reached out of range only when the lines ran out; the move then ends in the first or last
    // row of the text.
    row = std::clamp(row, 0, laid->lineCount() - 1);
    return lines_->offset(line) + laid->lineAt(row).xToCursor(x);
}

int ListingLayout::rowsToward(qint64 offset, int direction, int limit) const
{
    const qint64 line = lines_->lineAt(offset);
    const std::shared_ptr<const QTextLayout> laid = layout(line);
    const int row
        = laid->lineForTextPosition(static_cast<int>(offset - lines_->offset(line))).lineNumber();
    // Rows left within the caret's own line: from row 1 of 4 there is one above and two below.
    // Further lines are added only until limit is reached.
    int rows = direction < 0 ? row : laid->lineCount() - 1 - row;
    for (qint64 n = line + direction; rows < limit && n >= 0 && n < count(); n += direction)
        rows += layout(n)->lineCount();
    return std::min(rows, limit);
}

qint64 ListingLayout::caretMoved(
    CaretMove move, qint64 anchor, qint64 position, bool extend, qreal x, int page) const
{
    const qint64 length = lines_->length();
    const qint64 line = lines_->lineAt(position), start = lines_->offset(line);
    const std::shared_ptr<const QTextLayout> laid = layout(line);
    const int column = static_cast<int>(position - start);
    const QTextLine row = laid->lineForTextPosition(column);
    const bool selected = anchor != position;
    switch (move) {
    // Steps come from the layout, so a character made of several code units is not split. At
    // column 0, one less is the line feed's offset, which is the end of the line before.
    case CaretMove::Left:
        // A selection collapses to its start, as it does in a text box.
        return !extend && selected ? std::min(anchor, position)
            : column > 0           ? start + laid->previousCursorPosition(column)
                                   : std::max<qint64>(position - 1, 0);
    case CaretMove::Right:
        return !extend && selected         ? std::max(anchor, position)
            : column < laid->text().size() ? start + laid->nextCursorPosition(column)
                                           : std::min(position + 1, length);
    // Word moves start from the position even with a selection. At a line's edge they only cross
    // the break, as each layout holds a single line.
    case CaretMove::WordLeft:
        return column > 0 ? start + laid->previousCursorPosition(column, QTextLayout::SkipWords)
                          : std::max<qint64>(position - 1, 0);
    case CaretMove::WordRight:
        return column < laid->text().size()
            ? start + laid->nextCursorPosition(column, QTextLayout::SkipWords)
            : std::min(position + 1, length);
    case CaretMove::Up:
    case CaretMove::Down: {
        const int direction = move == CaretMove::Up ? -1 : 1;
        // The test is needed because rowMoved() would stay in the same row but still shift the
        // caret to x.
        return rowsToward(position, direction, 1) == 0 ? position
                                                       : rowMoved(position, direction, x);
    }
    case CaretMove::PageUp:
    case CaretMove::PageDown: {
        const int direction = move == CaretMove::PageUp ? -1 : 1;
        return rowMoved(position, direction * rowsToward(position, direction, page), x);
    }
    case CaretMove::RowStart:
        return start + row.textStart();
    case CaretMove::RowEnd: {
        // A row's length includes the blank it was broken at. For "ab cd" broken after the blank,
        // end is 3, which already belongs to the next row, so 2 is returned and the caret stays on
        // this one.
        int end = row.textStart() + row.textLength();
        // A wrapped row ends before the blank it was broken at.
        if (row.lineNumber() < laid->lineCount() - 1 && end > row.textStart()
            && laid->text().at(end - 1).isSpace())
            --end;
        return start + end;
    }
    case CaretMove::Start:
        return 0;
    case CaretMove::End:
        return length;
    }
    return position;
}

}  // namespace widgets
