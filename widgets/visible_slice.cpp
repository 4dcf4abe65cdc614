/*
 * Maps between character positions and pixels for a window onto one line of text, kept as a first
 * character and a pixel shift. follow() moves that window by measuring runs of text; layout()
 * builds the slice on demand, and xOf() and positionAt() read it. The text is not stored but
 * passed in on each call, so the cached slice is right only if textChanged() follows each edit.
 */
#include "widgets/visible_slice.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>

namespace widgets {

void VisibleSlice::setFont(const QFont &font)
{
    font_ = font;
    layout_.reset();
}

void VisibleSlice::setWidth(int width) { width_ = std::max(0, width); }

void VisibleSlice::setPreedit(const QString &preedit, qsizetype at)
{
    preedit_ = preedit;
    // -1 lies before the slice's start, so layout() then adds no preedit area.
    preedit_at_ = preedit.isEmpty() ? -1 : at;
    layout_.reset();
}

qsizetype VisibleSlice::Reach() const
{
    // At least 1, as it is a divisor. With a full stop 4 pixels wide and a box of 200, the reach
    // is 200 / 2 + 4 = 104 characters.
    const int narrowest = std::max(1, QFontMetrics(font_).horizontalAdvance(u'.') / 2);
    return width_ / narrowest + 4;
}

qreal VisibleSlice::Advance(const QString &text, qsizetype from, qsizetype to) const
{
    return QFontMetricsF(font_).horizontalAdvance(
        QStringView(text).mid(from, to - from).toString());
}

const QTextLayout &VisibleSlice::layout(const QString &text) const
{
    if (!layout_) {
        layout_ = std::make_unique<QTextLayout>(text.mid(first_, Reach()), font_);
        layout_->setCacheEnabled(true);
        if (preedit_at_ >= first_ && preedit_at_ <= first_ + layout_->text().size()) {
            QTextLayout::FormatRange underline;
            underline.start = static_cast<int>(preedit_at_ - first_);
            underline.length = static_cast<int>(preedit_.size());
            underline.format.setFontUnderline(true);
            layout_->setPreeditArea(underline.start, preedit_);
            layout_->setFormats({underline});
        }
        layout_->beginLayout();
        QTextLine line = layout_->createLine();
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, 0));
        layout_->endLayout();
    }
    return *layout_;
}

qreal VisibleSlice::xOf(const QString &text, qsizetype position) const
{
    // Just a mark for "left of the box", not a distance.
    if (position < first_)
        return -1;
    const QTextLayout &slice = layout(text);
    const int column
        = static_cast<int>(std::min<qsizetype>(position - first_, slice.text().size()));
    return slice.lineAt(0).cursorToX(column) - shift_;
}

qsizetype VisibleSlice::positionAt(const QString &text, qreal x) const
{
    return first_ + layout(text).lineAt(0).xToCursor(x + shift_);
}

void VisibleSlice::EndAt(const QString &text, qsizetype position, qreal x)
{
    // The last start from which the run up to position is at least x wide,
    // by halving: the run shrinks as its start moves right.
    qsizetype low = std::max<qsizetype>(0, position - Reach()), high = position;
    if (Advance(text, low, position) < x) {
        first_ = low;
        shift_ = 0;
    } else {
        while (low < high) {
            // Rounded up so that the loop ends: with low 4 and high 5, a middle of 4 could leave
            // low unchanged forever.
            const qsizetype middle = low + (high - low + 1) / 2;
            if (Advance(text, middle, position) >= x)
                low = middle;
            else
                high = middle - 1;
        }
        first_ = low;
        // The surplus is hidden at the left: a run of 103 for an x of 99 gives a shift of 4.
        shift_ = Advance(text, low, position) - x;
    }
    layout_.reset();
}

void VisibleSlice::follow(const QString &text, qsizetype cursor)
{
    if (width_ <= 0)
        return;
    // What the whole text needs, as the line edit counts it: its advance and
    // one pixel for the caret.
    constexpr int kCaret = 1;
    const qsizetype reach = Reach();
    // The length is compared first, so a long text is never measured whole.
    if (text.size() <= reach && qRound(Advance(text, 0, text.size())) + kCaret <= width_) {
        if (first_ != 0 || shift_ != 0)
            reset();
        return;
    }
    // A caret this far off is placed without measuring the run from first_ to it.
    if (cursor < first_ || cursor - first_ > reach) {
        if (cursor < first_) {
            first_ = cursor;
            shift_ = 0;
            layout_.reset();
        } else {
            EndAt(text, cursor, width_ - 1);
        }
        return;
    }
    const qreal caret = qRound(Advance(text, first_, cursor)) - shift_;
    if (caret >= width_) {
        EndAt(text, cursor, width_ - 1);  // the caret at the right edge
    } else if (caret < 0) {
        // Reached when the caret stands before a first character that is partly hidden: a shift of
        // 4 puts it at -4.
        first_ = cursor;
        shift_ = 0;
        layout_.reset();
    } else if (text.size() - first_ <= reach) {
        // The end of the text left of the right edge: it goes back to it.
        const qreal end = qRound(Advance(text, first_, text.size())) + kCaret - shift_;
        // True after a deletion near the end, for example; earlier characters then move in from
        // the left.
        if (end < width_)
            EndAt(text, text.size(), width_ - kCaret - 1);
    }
}

}  // namespace widgets
