// The number box's caret and the pointer: where its characters lie, what the
// mouse's buttons do (a click moves the caret, a drag, a double and a triple
// click select, the middle button pastes the X11 selection), and the caret's
// blinking.
#include "widgets/number_field.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>

#include <algorithm>

namespace widgets {

QRect NumberField::characterRect(qsizetype position) const
{
    if (position < slice_.first() || position >= text().size())
        return QRect();
    const QRect line = TextRect();
    const qreal x = slice_.xOf(text(), position), next = slice_.xOf(text(), position + 1);
    if (x > line.width() || next < 0)
        return QRect();
    return QRectF(line.x() + x, line.y(), std::max<qreal>(next - x, 1), line.height())
        .toAlignedRect();
}

qsizetype NumberField::positionAt(QPoint point) const
{
    return slice_.positionAt(text(), point.x() - TextRect().x());
}

void NumberField::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        event->ignore();  // the window's menu
        return;
    }
    if (event->button() == Qt::LeftButton && clicks_.press(at) == 3) {
        selectAll();
    } else {
        Move(positionAt(at), event->modifiers() & Qt::ShiftModifier);
        selecting_ = event->button() == Qt::LeftButton;
    }
}

void NumberField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const auto [begin, end] = editing_.wordAt(positionAt(event->position().toPoint()));
    Move(begin, false);
    Move(end, true);
    clicks_.doubleClicked(event->position().toPoint());
    selecting_ = false;
}

void NumberField::mouseMoveEvent(QMouseEvent *event)
{
    // Beyond an end of the box the selection reaches as far as the pointer,
    // and the text scrolls with it.
    if (selecting_ && event->buttons() & Qt::LeftButton)
        Move(positionAt(event->position().toPoint()), true);
}

void NumberField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection()) {
            deselect();
            paste(QClipboard::Selection);
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    selecting_ = false;
    OfferSelection(selectedText());
}

void NumberField::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blink_.timerId()) {
        caret_on_ = !caret_on_;
        update();
    } else {
        QWidget::timerEvent(event);
    }
}

void NumberField::RestartBlinking()
{
    caret_on_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

}  // namespace widgets
