#include "widgets/text_pointer.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace widgets {

int ClickCounter::press(QPoint at)
{
    const bool triple = since_double_.isValid() && since_double_.elapsed() < QApplication::doubleClickInterval()
        && (at - double_at_).manhattanLength() < QApplication::startDragDistance();
    since_double_.invalidate();
    return triple ? 3 : 1;
}

void ClickCounter::doubleClicked(QPoint at)
{
    since_double_.start();
    double_at_ = at;
}

std::pair<qint64, qint64> SelectionUnit::extendTo(qint64 offset, qint64 begin, qint64 end, qint64 anchor) const
{
    if (kind_ == Character)
        return {anchor, offset};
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
    if (!beyond)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

void OfferSelection(const QString &text)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!text.isEmpty() && clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

void OfferSelection(QMimeData *data)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setMimeData(data, QClipboard::Selection);
    else
        delete data;
}

}  // namespace widgets
