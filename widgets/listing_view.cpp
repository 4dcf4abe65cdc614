/*
 * Connects the layout, the selection and the vertical scroll bar to Qt's events. The bar's value
 * is the only record of the first line shown, so painting and hit tests read it anew and scrolling
 * goes through the bar, which calls back into scrollContentsBy(). Keys and the pointer are turned
 * into text offsets and then pass through setSelection(), which repaints and reports the change.
 * Whatever alters the lines, the font or the size must go through Relayout(), or the scroll range
 * no longer fits the text.
 */
#include "widgets/listing_view.h"

#include "widgets/listing_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace widgets {

ListingView::ListingView(QWidget *parent)
    : QAbstractScrollArea(parent),
      scroll_([this] { DragTick(); })
{
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent() draws only the frame, the text and the caret, and relies on the background
    // being filled beforehand.
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Repeated presses arrive one by one, so each moves the caret.
    setAttribute(Qt::WA_KeyCompression, false);
    verticalScrollBar()->setSingleStep(1);
}

ListingView::~ListingView() = default;

void ListingView::setLines(std::shared_ptr<const Lines> lines)
{
    // A copy of the pointer, not a reference: lines() returns the layout's own member, which the
    // next statement replaces. It keeps the old lines alive until they have been reported.
    const std::shared_ptr<const Lines> old = this->lines();
    // A listing with no lines is stored as null, so elsewhere a non-null lines() means that there
    // is at least one line.
    layout_.setLines(lines && lines->count() > 0 ? std::move(lines) : nullptr);
    selection_ = ListingSelection();
    caret_x_ = -1;
    Relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    // Last, so that whoever is told finds the new lines, selection and scroll position in place.
    TellLinesChanged(old.get());
}

void ListingView::clear() { setLines(nullptr); }

void ListingView::setSelection(qint64 anchor, qint64 position)
{
    const ListingSelection old = selection_;
    // Reset even if the selection turns out unchanged. MoveCaret() therefore stores its own value
    // after calling this.
    caret_x_ = -1;
    if (!selection_.set(lines().get(), anchor, position))
        return;
    viewport()->update();
    TellSelectionChanged(old);
}

QString ListingView::selectedText() const
{
    return lines() ? selection_.text(*lines()) : QString();
}

void ListingView::selectAll() { setSelection(0, lines() ? lines()->length() : 0); }

void ListingView::copy() const
{
    // With nothing selected the clipboard keeps what it holds. The clipboard takes ownership of
    // the data object.
    if (lines() && hasSelectedText())
        QApplication::clipboard()->setMimeData(selection_.mimeData(lines()));
}

void ListingView::ToSelectionClipboard() const
{
    if (lines() && hasSelectedText())
        OfferSelection(selection_.mimeData(lines()));
}

qint64 ListingView::firstVisibleLine() const { return verticalScrollBar()->value(); }

// The order matters: the range is measured from layouts in the new font and width, and setting it
// may move the bar's value, from which the page step is then counted.
void ListingView::Relayout()
{
    layout_.setFont(font());
    layout_.setWidth(viewport()->width());
    UpdateScrollRange();
    UpdatePageStep();
}

void ListingView::UpdateScrollRange()
{
    // A scroll bar counts in int while lines are 64-bit, so the last reachable top is capped.
    verticalScrollBar()->setRange(
        0, static_cast<int>(std::min<qint64>(layout_.lastTop(viewport()->height()), INT_MAX)));
}

void ListingView::UpdatePageStep()
{
    // A page is the lines fully shown from the top.
    verticalScrollBar()->setPageStep(
        std::max(1, layout_.wholeLinesShown(firstVisibleLine(), viewport()->height()) - 1));
}

void ListingView::ensureLineVisible(qint64 line)
{
    if (!lines())
        return;
    // Clamping to count() - 1 needs at least one line, which the test above ensures.
    line = std::clamp<qint64>(line, 0, count() - 1);
    const qint64 top = layout_.topShowing(line, firstVisibleLine(), viewport()->height());
    verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(top, INT_MAX)));
}

void ListingView::ensureOffsetVisible(qint64 offset)
{
    if (lines())
        ensureLineVisible(lines()->lineAt(offset));
}

QRect ListingView::characterRect(qint64 offset) const
{
    return layout_.characterRect(firstVisibleLine(), viewport()->height(), offset);
}

qint64 ListingView::offsetAt(QPoint point) const
{
    return layout_.offsetAt(firstVisibleLine(), viewport()->height(), point);
}

void ListingView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Where the keys go: a dotted frame inside the box while it has the
    // focus, whatever the lines, and the caret where it stands.
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = viewport()->rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
    if (!lines())
        return;
    painter.setPen(palette().color(QPalette::Text));
    const qint64 from = selection_.from(), to = selection_.to(), position = selection_.position();
    layout_.forEachShown(firstVisibleLine(), viewport()->height(), [&](qint64 line, int y) {
        const std::shared_ptr<QTextLayout> layout = layout_.layout(line);
        // The end is the offset of the line's break. The next line starts one further, so a caret
        // at either place is drawn in one line only: "ab" at 0 covers positions 0 to 2, and its
        // successor starts at 3.
        const qint64 start = lines()->offset(line), end = start + layout->text().size();
        layout->draw(&painter, QPointF(ListingLayout::kMargin, y),
            SelectionFormat(from, to, start, *layout, palette()));
        if (hasFocus() && position >= start && position <= end)
            layout->drawCursor(
                &painter, QPointF(ListingLayout::kMargin, y), static_cast<int>(position - start));
    });
}

// A change of height alone matters too, since the scroll range and the page step are both measured
// against it.
void ListingView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void ListingView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Relayout();
}

// Qt calls this when the bar's value changes. The value counts lines, not pixels, so the distances
// are not used and the whole viewport is repainted.
void ListingView::scrollContentsBy(int, int)
{
    UpdatePageStep();  // the lines from the new top may be taller or shorter
    viewport()->update();
}

void ListingView::keyPressEvent(QKeyEvent *event)
{
    // The same table claims the keys before the window's shortcuts.
    const std::optional<ListingKey> key = ListingKeyFor(*event);
    if (!key) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (key->kind) {
    case ListingKey::SelectAll:
        selectAll();
        ToSelectionClipboard();
        break;
    case ListingKey::Copy:
        copy();
        break;
    case ListingKey::Caret:
        MoveCaret(key->move, key->extend);
        break;
    case ListingKey::PageDown:
        Scroll(QAbstractSlider::SliderPageStepAdd);
        break;
    case ListingKey::PageUp:
        Scroll(QAbstractSlider::SliderPageStepSub);
        break;
    // Claimed without any action; accepting the event below keeps the key from going on to the
    // parent widget.
    case ListingKey::Nothing:
        break;
    }
    event->accept();
}

void ListingView::MoveCaret(CaretMove move, bool extend)
{
    if (!lines())
        return;
    const bool vertical = move == CaretMove::Up || move == CaretMove::Down
        || move == CaretMove::PageUp || move == CaretMove::PageDown;
    const int direction
        = move == CaretMove::Up || move == CaretMove::PageUp ? -1 : 1;  // of a vertical move
    const qint64 anchor = selection_.anchor(), position = selection_.position();
    // A run of vertical moves keeps the x it began with. From x 200 down to a row ending at 50 and
    // down again, the caret returns to about 200 instead of staying near 50.
    const qreal x = caret_x_ >= 0 ? caret_x_ : layout_.caretX(position);
    if ((move == CaretMove::Up || move == CaretMove::Down)
        && layout_.rowsToward(position, direction, 1) == 0) {
        // Nowhere to go: the box scrolls, as a text box's does.
        Scroll(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                             : QAbstractSlider::SliderSingleStepAdd);
        // Leaves before setSelection(), so a selection stays as it was even without extend.
        return;
    }
    // Scrolls before the caret moves: the bar's change refreshes the page step through
    // scrollContentsBy(), and the step read below is then the one for the new top.
    if (move == CaretMove::PageUp || move == CaretMove::PageDown)
        Scroll(direction < 0 ? QAbstractSlider::SliderPageStepSub
                             : QAbstractSlider::SliderPageStepAdd);
    const qint64 to = layout_.caretMoved(
        move, anchor, position, extend, x, std::max(1, verticalScrollBar()->pageStep()));
    setSelection(extend ? anchor : to, to);
    // Must follow setSelection(), which clears it. A sideways move forgets the kept x, so the next
    // vertical move starts from where the caret then stands.
    caret_x_ = vertical ? x : -1;
    if (extend)
        ToSelectionClipboard();  // as a selection made with the pointer
    if (move != CaretMove::PageUp && move != CaretMove::PageDown)
        ensureOffsetVisible(to);
}

void ListingView::Scroll(QAbstractSlider::SliderAction action)
{
    verticalScrollBar()->triggerAction(action);
}

// Extends by the unit given to startUnit(), so the handlers that begin a selection must call that
// before a drag gets here.
void ListingView::SelectTo(qint64 offset)
{
    if (!lines())
        return;
    const auto [anchor, position] = selection_.draggedTo(*lines(), offset);
    setSelection(anchor, position);
}

std::pair<qint64, qint64> ListingView::wordSpan(qint64 offset) const
{
    return lines() ? ListingSelection::WordSpan(*lines(), offset) : std::pair<qint64, qint64>();
}

std::pair<qint64, qint64> ListingView::lineSpan(qint64 offset) const
{
    return lines() ? ListingSelection::LineSpan(*lines(), offset) : std::pair<qint64, qint64>();
}

void ListingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !lines()) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const qint64 offset = offsetAt(at);
    // Qt sends the second press of a double click to mouseDoubleClickEvent(), which reports it to
    // the same counter; the third press arrives here again and selects the line with its break.
    if (clicks_.press(at) == 3) {
        const auto [begin, end] = ListingSelection::LineWithBreak(*lines(), offset);
        setSelection(begin, end);
        selection_.startUnit(SelectionUnit::Line, begin, end);
    } else {
        // With Shift the old anchor stays: an anchor at 5 and a click at 20 select 5 to 20.
        // Without it both ends fall on the click and the selection is empty.
        setSelection(event->modifiers() & Qt::ShiftModifier ? selection_.anchor() : offset, offset);
        selection_.startUnit(SelectionUnit::Character, offset, offset);
    }
    selecting_ = true;
}

void ListingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !lines()) {
        event->ignore();
        return;
    }
    const auto [begin, end] = wordSpan(offsetAt(event->position().toPoint()));
    setSelection(begin, end);
    selection_.startUnit(SelectionUnit::Word, begin, end);
    // This event stands in for the second press, so it also has to start the drag, which then
    // extends by whole words.
    selecting_ = true;
    clicks_.doubleClicked(event->position().toPoint());
    ToSelectionClipboard();  // as a text box offers a word at once
}

void ListingView::mouseMoveEvent(QMouseEvent *event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for DragTick(), which runs without a mouse event of its own and needs the last known
    // place.
    pointer_ = event->position().toPoint();
    scroll_.follow(pointer_.y() < 0 || pointer_.y() >= viewport()->height());
    SelectTo(offsetAt(pointer_));
}

void ListingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    scroll_.stop();
    // A plain click leaves nothing selected, and then nothing is offered.
    if (selecting_)
        ToSelectionClipboard();
    selecting_ = false;
}

void ListingView::DragTick()
{
    // Selecting beyond the box scrolls it a line at a time.
    verticalScrollBar()->triggerAction(pointer_.y() < 0 ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
    // Read after the scroll, so the offset belongs to the new top. The y is held to the box: in a
    // viewport 200 pixels high, a pointer at 260 counts as 199 and selects up to the bottom edge.
    SelectTo(offsetAt(QPoint(pointer_.x(), std::clamp(pointer_.y(), 0, viewport()->height() - 1))));
}

bool ListingView::event(QEvent *event)
{
    // Accepting this event makes Qt deliver the key as an ordinary press instead of running a
    // shortcut. The type is tested first because the cast is valid only for key events.
    if (event->type() == QEvent::ShortcutOverride
        && ListingKeyFor(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    // The frame and the caret are drawn only with the focus, so both changes need a repaint; the
    // base class still handles the event.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    return QAbstractScrollArea::event(event);
}

}  // namespace widgets
