// The listing's lines laid out at a width, with no widget: each line a
// QTextLayout wrapped at word boundaries (or anywhere in a long word), the
// lines near the last asked for kept, and the geometry the box asks of them
// (line heights, how far the box scrolls, which lines a viewport shows, hit
// tests, caret positions and moves by rows). Nothing walks more lines than a
// viewport holds, so ten million lines cost no more than ten.
//
// Positions are in a viewport whose first line shown is `top` and whose
// height is given; the text stands kMargin inside it, as in a text document.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <map>
#include <memory>

class QTextLayout;

namespace widgets {

// The text the listing shows: its lines joined by line feeds. Offsets count
// the characters of that text from 0. The lines must not change while they
// are shown.
class ListingLines {
public:
    virtual ~ListingLines() = default;
    virtual qint64 count() const = 0;
    virtual QString line(qint64 n) const = 0;
    virtual qint64 length() const = 0;             // of the whole text
    virtual qint64 offset(qint64 line) const = 0;  // where the line starts
    virtual qint64 lineAt(qint64 offset) const = 0;
    virtual QString text(qint64 from, qint64 to) const = 0;
};

// The caret's moves in a read-only text box.
enum class CaretMove {
    Left,
    Right,
    WordLeft,
    WordRight,
    Up,
    Down,
    RowStart,
    RowEnd,
    PageUp,
    PageDown,
    Start,
    End
};

class ListingLayout {
public:
    static constexpr int kMargin = 4;
    // At most this many layouts are kept (a walk over the whole listing keeps
    // the last ones); one handed out lives on with whoever holds it, kept
    // or not.
    static constexpr qint64 kCachedLayouts = 512;

    // Each change lays the lines out afresh.
    void setLines(std::shared_ptr<const ListingLines> lines);
    void setFont(const QFont &font);
    void setWidth(int viewport_width);

    const std::shared_ptr<const ListingLines> &lines() const { return lines_; }
    qint64 count() const { return lines_ ? lines_->count() : 0; }
    std::shared_ptr<QTextLayout> layout(qint64 line) const;
    qint64 cachedLayouts() const { return static_cast<qint64>(layouts_.size()); }
    int lineHeight(qint64 line) const;

    // Each line a viewport shows, from top, with the y of its layout.
    template <class Visit> void forEachShown(qint64 top, int height, Visit visit) const
    {
        int y = kMargin;
        for (qint64 line = top; line < count() && y < height; ++line) {
            visit(line, y);
            y += lineHeight(line);
        }
    }
    // The first of the last lines that fill a viewport: as far as it scrolls.
    qint64 lastTop(int height) const;
    // The lowest top, not above top, from which the line shows whole.
    qint64 topShowing(qint64 line, qint64 top, int height) const;
    // How many lines show whole from top.
    int wholeLinesShown(qint64 top, int height) const;

    // The offset of the character at a point; below the last line, the end
    // of the text.
    qint64 offsetAt(qint64 top, int height, QPoint point) const;
    // Where the character at offset stands (empty when it is not shown).
    QRect characterRect(qint64 top, int height, qint64 offset) const;

    // Where the caret at offset stands in its row, from the text's left.
    qreal caretX(qint64 offset) const;
    // The offset rows up (< 0) or down, nearest x, across the lines.
    qint64 rowMoved(qint64 offset, int rows, qreal x) const;
    // How many rows there are up (direction < 0) or down from the caret's
    // row, up to limit: only the lines that far are laid out.
    int rowsToward(qint64 offset, int direction, int limit) const;
    // Where a move takes the caret at position, with the selection from
    // anchor (Left and Right collapse it to its end, unless extending it);
    // x is where moves up and down keep the caret, page the rows of a page.
    // Up or Down with no row that way stays.
    qint64 caretMoved(
        CaretMove move, qint64 anchor, qint64 position, bool extend, qreal x, int page) const;

private:
    void Clear() { layouts_.clear(); }

    std::shared_ptr<const ListingLines> lines_;
    QFont font_;
    int width_ = 1;
    mutable std::map<qint64, std::shared_ptr<QTextLayout>> layouts_;
};

}  // namespace widgets
