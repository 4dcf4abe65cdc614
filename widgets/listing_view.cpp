#include "widgets/listing_view.h"

#include "widgets/accessible_text.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace widgets {

namespace {

// A copied part of the lines: its text is written out when it is pasted,
// and kept once written.
class LinesText final : public QMimeData {
public:
    LinesText(std::shared_ptr<const ListingView::Lines> lines, qint64 from, qint64 to)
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
        if (text_.isNull())
            text_ = lines_->text(from_, to_);
        return text_;
    }

private:
    std::shared_ptr<const ListingView::Lines> lines_;
    qint64 from_, to_;
    mutable QString text_;
};

// Texts up to this size go with the accessibility events that tell of a
// change; a larger one is only said to have changed.
constexpr qint64 kTextInEvents = 1 << 16;

}  // namespace

ListingView::ListingView(QWidget *parent) : QAbstractScrollArea(parent), scroll_([this] { DragTick(); })
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression, false);
    verticalScrollBar()->setSingleStep(1);
}

ListingView::~ListingView() = default;

qint64 ListingView::count() const { return lines_ ? lines_->count() : 0; }

void ListingView::setLines(std::shared_ptr<const Lines> lines)
{
    const std::shared_ptr<const Lines> old = std::move(lines_);
    lines_ = lines && lines->count() > 0 ? std::move(lines) : nullptr;
    anchor_ = position_ = 0;
    caret_x_ = -1;
    Relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();

    // Tell assistive technology: with the texts when they are small.
    const qint64 old_length = old ? old->length() : 0, length = lines_ ? lines_->length() : 0;
    if (old_length <= kTextInEvents && length <= kTextInEvents) {
        QAccessibleTextUpdateEvent changed(
            this, 0, old ? old->text(0, old_length) : QString(), lines_ ? lines_->text(0, length) : QString());
        QAccessible::updateAccessibility(&changed);
    } else {
        QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void ListingView::clear() { setLines(nullptr); }

void ListingView::setSelection(qint64 anchor, qint64 position)
{
    const qint64 length = lines_ ? lines_->length() : 0;
    const qint64 old_anchor = anchor_, old_position = position_;
    caret_x_ = -1;
    anchor_ = std::clamp<qint64>(anchor, 0, length);
    position_ = std::clamp<qint64>(position, 0, length);
    if (anchor_ != old_anchor || position_ != old_position)
        SelectionChanged(old_anchor, old_position);
}

void ListingView::SelectionChanged(qint64 old_anchor, qint64 old_position)
{
    viewport()->update();
    if (position_ != old_position) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(std::min<qint64>(position_, INT_MAX)));
        QAccessible::updateAccessibility(&moved);
    }
    if (anchor_ != old_anchor || position_ != old_position) {
        QAccessibleTextSelectionEvent selected(this,
            static_cast<int>(std::min(std::min(anchor_, position_), qint64(INT_MAX))),
            static_cast<int>(std::min(std::max(anchor_, position_), qint64(INT_MAX))));
        QAccessible::updateAccessibility(&selected);
    }
}

QString ListingView::selectedText() const
{
    if (!lines_ || !hasSelectedText())
        return QString();
    return lines_->text(std::min(anchor_, position_), std::max(anchor_, position_));
}

void ListingView::selectAll() { setSelection(0, lines_ ? lines_->length() : 0); }

QMimeData *ListingView::SelectionData() const
{
    return new LinesText(lines_, std::min(anchor_, position_), std::max(anchor_, position_));
}

void ListingView::copy() const
{
    if (lines_ && hasSelectedText())
        QApplication::clipboard()->setMimeData(SelectionData());
}

void ListingView::ToSelectionClipboard() const
{
    if (lines_ && hasSelectedText())
        OfferSelection(SelectionData());
}

qint64 ListingView::firstVisibleLine() const { return verticalScrollBar()->value(); }

std::shared_ptr<QTextLayout> ListingView::Layout(qint64 line) const
{
    // The cache keeps the lines near the last asked for: a walk over the
    // whole listing (a scroll to its end) keeps no more than that. A layout
    // handed out lives on with whoever holds it, dropped from the cache or not.
    if (static_cast<qint64>(layouts_.size()) >= kCachedLayouts && !layouts_.contains(line))
        std::erase_if(layouts_, [line](const auto &entry) { return std::abs(entry.first - line) > kCachedLayouts / 4; });
    std::shared_ptr<QTextLayout> &layout = layouts_[line];
    if (!layout) {
        layout = std::make_shared<QTextLayout>(lines_->line(line), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        const qreal width = std::max(1, viewport()->width() - 2 * kMargin);
        qreal y = 0;
        layout->beginLayout();
        for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
            row.setLineWidth(width);
            row.setPosition(QPointF(0, y));
            y += row.height();
        }
        layout->endLayout();
    }
    return layout;
}

int ListingView::LineHeight(qint64 line) const { return qCeil(Layout(line)->boundingRect().height()); }

template <class Visit> void ListingView::ForEachVisibleLine(Visit visit) const
{
    int y = kMargin;
    for (qint64 line = firstVisibleLine(); line < count() && y < viewport()->height(); ++line) {
        visit(line, y);
        y += LineHeight(line);
    }
}

void ListingView::Relayout()
{
    layouts_.clear();
    UpdateScrollRange();
    UpdatePageStep();
}

void ListingView::UpdateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    const qint64 lines = count();
    // As far as it scrolls: the first of the last lines that fill the box.
    int room = viewport()->height() - 2 * kMargin;
    qint64 top = lines;
    while (top > 0 && room >= LineHeight(top - 1))
        room -= LineHeight(--top);
    if (top == lines && lines > 0)
        top = lines - 1;  // a last line taller than the box
    bar->setRange(0, static_cast<int>(std::min<qint64>(top, INT_MAX)));
}

void ListingView::UpdatePageStep()
{
    // A page is the lines fully shown from the top.
    int shown = 0;
    ForEachVisibleLine([&](qint64 line, int y) { shown += y + LineHeight(line) <= viewport()->height(); });
    verticalScrollBar()->setPageStep(std::max(1, shown - 1));
}

void ListingView::ensureLineVisible(qint64 line)
{
    if (!lines_)
        return;
    line = std::clamp<qint64>(line, 0, count() - 1);
    if (line < firstVisibleLine()) {
        verticalScrollBar()->setValue(static_cast<int>(line));
        return;
    }
    // The lowest top from which the line still shows whole: counted upwards
    // from the line, over the lines that fit above it.
    int room = viewport()->height() - kMargin - LineHeight(line);
    qint64 top = line;
    while (top > firstVisibleLine() && room >= LineHeight(top - 1))
        room -= LineHeight(--top);
    verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(top, INT_MAX)));
}

void ListingView::ensureOffsetVisible(qint64 offset)
{
    if (lines_)
        ensureLineVisible(lines_->lineAt(offset));
}

QRect ListingView::characterRect(qint64 offset) const
{
    QRect rect;
    if (!lines_)
        return rect;
    const qint64 line = lines_->lineAt(offset);
    ForEachVisibleLine([&](qint64 n, int y) {
        if (n != line)
            return;
        const std::shared_ptr<const QTextLayout> layout = Layout(n);
        const int column = static_cast<int>(std::min<qint64>(offset - lines_->offset(n), layout->text().size()));
        const QTextLine row = layout->lineForTextPosition(column);
        if (!row.isValid())
            return;
        const qreal x = row.cursorToX(column);
        const qreal next
            = column < layout->text().size() ? row.cursorToX(column + 1) : x + fontMetrics().averageCharWidth();
        rect = QRectF(kMargin + x, y + row.y(), std::max<qreal>(next - x, 1), row.height()).toAlignedRect();
    });
    return rect;
}

qint64 ListingView::offsetAt(QPoint point) const
{
    if (!lines_)
        return 0;
    qint64 found_line = firstVisibleLine();
    int found_y = kMargin;
    ForEachVisibleLine([&](qint64 n, int y) {
        if (point.y() >= y) {
            found_line = n;
            found_y = y;
        }
    });
    // The row of that line under the pointer, or its first or last; below
    // the last line, the end of the text.
    const std::shared_ptr<const QTextLayout> layout = Layout(found_line);
    if (found_line == count() - 1 && point.y() >= found_y + LineHeight(found_line))
        return lines_->length();
    QTextLine row = layout->lineAt(0);
    for (int i = 0; i < layout->lineCount(); ++i)
        if (point.y() - found_y >= layout->lineAt(i).y())
            row = layout->lineAt(i);
    return lines_->offset(found_line) + row.xToCursor(point.x() - kMargin);
}

void ListingView::paintEvent(QPaintEvent *)
{
    if (!lines_)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const qint64 from = std::min(anchor_, position_), to = std::max(anchor_, position_);
    ForEachVisibleLine([&](qint64 line, int y) {
        const std::shared_ptr<QTextLayout> layout = Layout(line);
        QList<QTextLayout::FormatRange> selection;
        const qint64 start = lines_->offset(line), end = start + layout->text().size();
        if (from < end && to > start) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(std::max(from, start) - start);
            range.length = static_cast<int>(std::min(to, end) - start) - range.start;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection << range;
        }
        layout->draw(&painter, QPointF(kMargin, y), selection);
        // The caret, where the keys go, while the box has the focus.
        if (hasFocus() && position_ >= start && position_ <= end)
            layout->drawCursor(&painter, QPointF(kMargin, y), static_cast<int>(position_ - start));
    });
}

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

void ListingView::scrollContentsBy(int, int)
{
    UpdatePageStep();  // the lines from the new top may be taller or shorter
    viewport()->update();
}

// The keys the listing acts on: the same table claims them before the
// window's shortcuts and runs them. The arrows, Home, End and the page keys
// move the caret, Space scrolls a page; the rest goes to the window.
struct ListingViewKeys {
    struct Key {
        QKeySequence::StandardKey standard;
        int key;  // with no standard binding: this key, with exactly these modifiers
        Qt::KeyboardModifiers modifiers;
        void (*act)(ListingView &);
    };

    static void Scroll(ListingView &view, QAbstractSlider::SliderAction action) { view.Scroll(action); }

    template <ListingView::Move move, bool extend> static void Caret(ListingView &view)
    {
        view.MoveCaret(move, extend);
    }
    using Move = ListingView::Move;

    static constexpr Key kKeys[] = {
        {QKeySequence::SelectAll, 0, {},
            [](ListingView &view) {
                view.selectAll();
                view.ToSelectionClipboard();
            }},
        {QKeySequence::Copy, 0, {}, [](ListingView &view) { view.copy(); }},
        {QKeySequence::MoveToPreviousChar, 0, {}, Caret<Move::Left, false>},
        {QKeySequence::MoveToNextChar, 0, {}, Caret<Move::Right, false>},
        {QKeySequence::MoveToPreviousWord, 0, {}, Caret<Move::WordLeft, false>},
        {QKeySequence::MoveToNextWord, 0, {}, Caret<Move::WordRight, false>},
        {QKeySequence::MoveToPreviousLine, 0, {}, Caret<Move::Up, false>},
        {QKeySequence::MoveToNextLine, 0, {}, Caret<Move::Down, false>},
        {QKeySequence::MoveToStartOfLine, 0, {}, Caret<Move::RowStart, false>},
        {QKeySequence::MoveToEndOfLine, 0, {}, Caret<Move::RowEnd, false>},
        {QKeySequence::MoveToPreviousPage, 0, {}, Caret<Move::PageUp, false>},
        {QKeySequence::MoveToNextPage, 0, {}, Caret<Move::PageDown, false>},
        {QKeySequence::MoveToStartOfDocument, 0, {}, Caret<Move::Start, false>},
        {QKeySequence::MoveToEndOfDocument, 0, {}, Caret<Move::End, false>},
        {QKeySequence::SelectPreviousChar, 0, {}, Caret<Move::Left, true>},
        {QKeySequence::SelectNextChar, 0, {}, Caret<Move::Right, true>},
        {QKeySequence::SelectPreviousWord, 0, {}, Caret<Move::WordLeft, true>},
        {QKeySequence::SelectNextWord, 0, {}, Caret<Move::WordRight, true>},
        {QKeySequence::SelectPreviousLine, 0, {}, Caret<Move::Up, true>},
        {QKeySequence::SelectNextLine, 0, {}, Caret<Move::Down, true>},
        {QKeySequence::SelectStartOfLine, 0, {}, Caret<Move::RowStart, true>},
        {QKeySequence::SelectEndOfLine, 0, {}, Caret<Move::RowEnd, true>},
        {QKeySequence::SelectPreviousPage, 0, {}, Caret<Move::PageUp, true>},
        {QKeySequence::SelectNextPage, 0, {}, Caret<Move::PageDown, true>},
        {QKeySequence::SelectStartOfDocument, 0, {}, Caret<Move::Start, true>},
        {QKeySequence::SelectEndOfDocument, 0, {}, Caret<Move::End, true>},
        {QKeySequence::UnknownKey, Qt::Key_Space, Qt::NoModifier,
            [](ListingView &view) { Scroll(view, QAbstractSlider::SliderPageStepAdd); }},
        {QKeySequence::UnknownKey, Qt::Key_Space, Qt::ShiftModifier,
            [](ListingView &view) { Scroll(view, QAbstractSlider::SliderPageStepSub); }},
        // Enter is the listing's own: the window's default button is not
        // pressed from it.
        {QKeySequence::UnknownKey, Qt::Key_Return, Qt::NoModifier, [](ListingView &) {}},
        {QKeySequence::UnknownKey, Qt::Key_Enter, Qt::NoModifier, [](ListingView &) {}},
    };

    static const Key *Find(QKeyEvent *event)
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        for (const Key &key : kKeys) {
            if (key.standard != QKeySequence::UnknownKey ? event->matches(key.standard)
                                                         : event->key() == key.key && modifiers == key.modifiers)
                return &key;
        }
        return nullptr;
    }
};

void ListingView::keyPressEvent(QKeyEvent *event)
{
    if (const ListingViewKeys::Key *key = ListingViewKeys::Find(event)) {
        key->act(*this);
        event->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

qreal ListingView::CaretX(qint64 offset) const
{
    const qint64 line = lines_->lineAt(offset);
    const std::shared_ptr<const QTextLayout> layout = Layout(line);
    const int column = static_cast<int>(offset - lines_->offset(line));
    return layout->lineForTextPosition(column).cursorToX(column);
}

qint64 ListingView::RowMoved(qint64 offset, int rows, qreal x) const
{
    qint64 line = lines_->lineAt(offset);
    int row = Layout(line)->lineForTextPosition(static_cast<int>(offset - lines_->offset(line))).lineNumber() + rows;
    // Across the lines above or below, row by row of their layouts.
    while (row < 0 && line > 0)
        row += Layout(--line)->lineCount();
    while (row >= Layout(line)->lineCount() && line + 1 < count())
        row -= Layout(line++)->lineCount();
    const std::shared_ptr<const QTextLayout> layout = Layout(line);
    row = std::clamp(row, 0, layout->lineCount() - 1);
    return lines_->offset(line) + layout->lineAt(row).xToCursor(x);
}

void ListingView::MoveCaret(Move move, bool extend)
{
    if (!lines_)
        return;
    const qint64 length = lines_->length();
    const qint64 line = lines_->lineAt(position_), start = lines_->offset(line);
    const std::shared_ptr<const QTextLayout> layout = Layout(line);
    const int column = static_cast<int>(position_ - start);
    const QTextLine row = layout->lineForTextPosition(column);
    const bool vertical = move == Move::Up || move == Move::Down || move == Move::PageUp || move == Move::PageDown;
    const int direction = move == Move::Up || move == Move::PageUp ? -1 : 1;  // of a vertical move
    const qreal x = caret_x_ >= 0 ? caret_x_ : CaretX(position_);
    // How many rows there are in that direction from the caret's, up to
    // limit: only the lines that far are laid out, whatever the length of
    // the listing.
    const auto rows_toward = [&](int limit) {
        int rows = direction < 0 ? row.lineNumber() : layout->lineCount() - 1 - row.lineNumber();
        for (qint64 n = line + direction; rows < limit && n >= 0 && n < count(); n += direction)
            rows += Layout(n)->lineCount();
        return std::min(rows, limit);
    };
    const int page = std::max(1, verticalScrollBar()->pageStep());
    qint64 to = position_;
    switch (move) {
    case Move::Left:
        // A selection collapses to its start, as it does in a text box.
        to = !extend && hasSelectedText() ? std::min(anchor_, position_)
            : column > 0                  ? start + layout->previousCursorPosition(column)
                                          : std::max<qint64>(position_ - 1, 0);
        break;
    case Move::Right:
        to = !extend && hasSelectedText()    ? std::max(anchor_, position_)
            : column < layout->text().size() ? start + layout->nextCursorPosition(column)
                                            : std::min(position_ + 1, length);
        break;
    case Move::WordLeft:
        to = column > 0 ? start + layout->previousCursorPosition(column, QTextLayout::SkipWords)
                        : std::max<qint64>(position_ - 1, 0);
        break;
    case Move::WordRight:
        to = column < layout->text().size() ? start + layout->nextCursorPosition(column, QTextLayout::SkipWords)
                                           : std::min(position_ + 1, length);
        break;
    case Move::Up:
    case Move::Down:
        if (rows_toward(1) == 0) {
            // Nowhere to go: the box scrolls, as a text box's does.
            Scroll(direction < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
            return;
        }
        to = RowMoved(position_, direction, x);
        break;
    case Move::PageUp:
    case Move::PageDown:
        Scroll(direction < 0 ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
        to = RowMoved(position_, direction * rows_toward(page), x);
        break;
    case Move::RowStart:
        to = start + row.textStart();
        break;
    case Move::RowEnd: {
        int end = row.textStart() + row.textLength();
        // A wrapped row ends before the blank it was broken at.
        if (row.lineNumber() < layout->lineCount() - 1 && end > row.textStart() && layout->text().at(end - 1).isSpace())
            --end;
        to = start + end;
        break;
    }
    case Move::Start:
        to = 0;
        break;
    case Move::End:
        to = length;
        break;
    }
    setSelection(extend ? anchor_ : to, to);
    caret_x_ = vertical ? x : -1;
    if (extend)
        ToSelectionClipboard();  // as a selection made with the pointer
    if (move != Move::PageUp && move != Move::PageDown)
        ensureOffsetVisible(to);
}

void ListingView::Scroll(QAbstractSlider::SliderAction action) { verticalScrollBar()->triggerAction(action); }

void ListingView::SelectTo(qint64 offset)
{
    if (!lines_)
        return;
    const auto [begin, end] = unit_.kind() == SelectionUnit::Word ? wordSpan(offset)
        : unit_.kind() == SelectionUnit::Line                     ? LineWithBreak(offset)
                                                                   : std::pair{offset, offset};
    const auto [anchor, position] = unit_.extendTo(offset, begin, end, anchor_);
    setSelection(anchor, position);
}

std::pair<qint64, qint64> ListingView::wordSpan(qint64 offset) const
{
    if (!lines_)
        return {0, 0};
    const qint64 line = lines_->lineAt(offset), start = lines_->offset(line);
    const auto [begin, end] = AccessibleText::WordIn(lines_->line(line), static_cast<int>(offset - start));
    return {start + begin, start + end};
}

std::pair<qint64, qint64> ListingView::lineSpan(qint64 offset) const
{
    if (!lines_)
        return {0, 0};
    const qint64 line = lines_->lineAt(offset), start = lines_->offset(line);
    return {start, start + lines_->line(line).size()};
}

std::pair<qint64, qint64> ListingView::LineWithBreak(qint64 offset) const
{
    const auto [begin, end] = lineSpan(offset);
    return {begin, std::min(end + 1, lines_ ? lines_->length() : 0)};
}

void ListingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !lines_) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const qint64 offset = offsetAt(at);
    if (clicks_.press(at) == 3) {
        const auto [begin, end] = LineWithBreak(offset);
        setSelection(begin, end);
        unit_.start(SelectionUnit::Line, begin, end);
    } else {
        setSelection(event->modifiers() & Qt::ShiftModifier ? anchor_ : offset, offset);
        unit_.start(SelectionUnit::Character, offset, offset);
    }
    selecting_ = true;
}

void ListingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !lines_) {
        event->ignore();
        return;
    }
    const auto [begin, end] = wordSpan(offsetAt(event->position().toPoint()));
    setSelection(begin, end);
    unit_.start(SelectionUnit::Word, begin, end);
    selecting_ = true;
    clicks_.doubleClicked(event->position().toPoint());
    ToSelectionClipboard();  // as a text box offers a word at once
}

void ListingView::mouseMoveEvent(QMouseEvent *event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    pointer_ = event->position().toPoint();
    scroll_.follow(pointer_.y() < 0 || pointer_.y() >= viewport()->height());
    SelectTo(offsetAt(pointer_));
}

void ListingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    scroll_.stop();
    if (selecting_)
        ToSelectionClipboard();
    selecting_ = false;
}

void ListingView::DragTick()
{
    // Selecting beyond the box scrolls it a line at a time.
    verticalScrollBar()->triggerAction(
        pointer_.y() < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    SelectTo(offsetAt(QPoint(pointer_.x(), std::clamp(pointer_.y(), 0, viewport()->height() - 1))));
}

bool ListingView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && ListingViewKeys::Find(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    return QAbstractScrollArea::event(event);
}

}  // namespace widgets
