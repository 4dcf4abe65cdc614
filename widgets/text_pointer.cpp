/*
 * Pieces of mouse and selection handling that know nothing of the widget using them: callers pass
 * in points, offsets and layouts, and get back click counts, ranges and formats.
 */
#include "widgets/text_pointer.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPalette>

#include <algorithm>

namespace widgets {

int ClickCounter::press(QPoint at)
{
    // isValid() comes first, as elapsed() means nothing on a timer not started. Invalidating it
    // below makes a fourth press count as 1 again.
    const bool triple = since_double_.isValid()
        && since_double_.elapsed() < QApplication::doubleClickInterval()
        && (at - double_at_).manhattanLength() < QApplication::startDragDistance();
    since_double_.invalidate();
    return triple ? 3 : 1;
}

void ClickCounter::doubleClicked(QPoint at)
{
    since_double_.start();
    double_at_ = at;
}

std::pair<qint64, qint64> SelectionUnit::extendTo(
    qint64 offset, qint64 begin, qint64 end, qint64 anchor) const
{
    if (kind_ == Character)
        return {anchor, offset};
    // Started on the word [10, 15), a pointer at 4 in [3, 6) gives (15, 3), with the anchor at the
    // far end so that the first word stays selected; at 20 in [18, 22) it gives (10, 22).
    if (offset < begin_)
        return {end_, begin};
    return {begin_, std::max(end, end_)};
}

DragScroll::DragScroll(std::function<void()> tick)
{
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
}

void DragScroll::follow(bool beyond)
{
    // A running timer is left alone: restarting it at each mouse move would keep putting off the
    // tick.
    if (!beyond)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

void OfferSelection(const QString &text)
{
    QClipboard *clipboard = QApplication::clipboard();
    // An empty selection leaves the earlier offer standing.
    if (!text.isEmpty() && clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

void OfferSelection(QMimeData *data)
{
    QClipboard *clipboard = QApplication::clipboard();
    // The clipboard takes ownership of data; without a selection to offer it must be deleted here.
    if (clipboard->supportsSelection())
        clipboard->setMimeData(data, QClipboard::Selection);
    else
        delete data;
}

QList<QTextLayout::FormatRange> SelectionFormat(
    qint64 from, qint64 to, qint64 start, const QTextLayout &layout, const QPalette &palette)
{
    // For [95, 120) and a layout of 10 characters from 100 on, this gives 0 to 10. The limits keep
    // the later casts to int within the layout.
    const qint64 begin = std::max(from, start) - start,
                 end = std::min<qint64>(to - start, layout.text().size());
    if (end <= begin)
        return {};
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(begin);
    range.length = static_cast<int>(end - begin);
    range.format.setBackground(palette.brush(QPalette::Highlight));
    range.format.setForeground(palette.brush(QPalette::HighlightedText));
    return {range};
}

}  // namespace widgets
