#include "widgets/accessible_text.h"
#include "widgets/listing_view.h"

#include <QAccessible>

#include <algorithm>
#include <climits>

namespace widgets {

namespace {

int Clamped(qint64 value) { return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX)); }

// Texts up to this size go with the accessibility events that tell of a
// change; a larger one is only said to have changed.
constexpr qint64 kTextInEvents = 1 << 16;

// A screen reader reads the box as a read-only text with its lines, through
// the same questions it asks of any text, answered from the lines on demand.
class ListingViewAccessible final : public AccessibleText {
public:
    explicit ListingViewAccessible(ListingView *view)
        : AccessibleText(view, QAccessible::EditableText)
    {
    }

    ListingView *view() const { return static_cast<ListingView *>(object()); }
    qint64 length() const { return view()->lines() ? view()->lines()->length() : 0; }

    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleText::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    // The text is read through the text interface, a part at a time.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? QString() : AccessibleText::text(t);
    }

    int characterCount() const override { return Clamped(length()); }
    QString text(int start, int end) const override
    {
        return view()->lines() ? view()->lines()->text(start, end) : QString();
    }
    int cursorPosition() const override { return Clamped(view()->position()); }
    void setCursorPosition(int position) override { view()->setSelection(position, position); }
    int selectionCount() const override { return view()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && view()->hasSelectedText()) {
            *start = Clamped(std::min(view()->anchor(), view()->position()));
            *end = Clamped(std::max(view()->anchor(), view()->position()));
        }
    }
    void addSelection(int start, int end) override { view()->setSelection(start, end); }
    void setSelection(int, int start, int end) override { view()->setSelection(start, end); }
    void removeSelection(int) override
    {
        view()->setSelection(view()->position(), view()->position());
    }

    QRect characterRect(int offset) const override
    {
        const QRect rect = view()->characterRect(offset);
        return rect.isEmpty() ? rect
                              : QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return Clamped(view()->offsetAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { view()->ensureOffsetVisible(start); }

    // The character, line (sentences and paragraphs are lines here) or whole
    // text around offset.
    std::pair<int, int> span(int offset, QAccessible::TextBoundaryType boundary) const override
    {
        const std::shared_ptr<const ListingView::Lines> &lines = view()->lines();
        if (!lines)
            return {0, 0};
        if (boundary == QAccessible::NoBoundary)
            return {0, Clamped(lines->length())};
        if (boundary == QAccessible::CharBoundary)
            return {offset, Clamped(std::min<qint64>(offset + 1, lines->length()))};
        const auto [begin, end] = view()->lineSpan(offset);
        return {Clamped(begin), Clamped(end)};
    }
    // Words are read within their line.
    std::pair<QString, int> wordPiece(int offset) const override
    {
        const std::shared_ptr<const ListingView::Lines> &lines = view()->lines();
        if (!lines)
            return {QString(), 0};
        const qint64 line = lines->lineAt(offset);
        return {lines->line(line), Clamped(lines->offset(line))};
    }

protected:
    // Past the line break.
    int after(int end, QAccessible::TextBoundaryType boundary) const override
    {
        return boundary == QAccessible::CharBoundary ? end : end + 1;
    }
};

}  // namespace

void ListingView::TellLinesChanged(const Lines *old)
{
    // With the texts when they are small.
    const qint64 old_length = old ? old->length() : 0, length = lines() ? lines()->length() : 0;
    if (old_length <= kTextInEvents && length <= kTextInEvents) {
        QAccessibleTextUpdateEvent changed(this, 0, old ? old->text(0, old_length) : QString(),
            lines() ? lines()->text(0, length) : QString());
        QAccessible::updateAccessibility(&changed);
    } else {
        QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void ListingView::TellSelectionChanged(const ListingSelection &old)
{
    if (selection_.position() != old.position()) {
        QAccessibleTextCursorEvent moved(this, Clamped(selection_.position()));
        QAccessible::updateAccessibility(&moved);
    }
    QAccessibleTextSelectionEvent selected(
        this, Clamped(selection_.from()), Clamped(selection_.to()));
    QAccessible::updateAccessibility(&selected);
}

QAccessibleInterface *ListingView::AccessibleFor(QObject *object)
{
    auto *view = qobject_cast<ListingView *>(object);
    return view ? new ListingViewAccessible(view) : nullptr;
}

}  // namespace widgets
