/*
 * Lets assistive technology read and edit the number box, and tells it what each operation
 * changed. The interface class converts between the box's own coordinates and the screen's and
 * passes edits to NumberField::replace(). In the other direction, Updated() calls
 * TellScreenReaders() with the changes and the old caret and anchor, to be compared with the
 * present ones.
 */
#include "widgets/line_accessible.h"
#include "widgets/number_field.h"

#include <QAccessible>

namespace widgets {

namespace {

class NumberFieldAccessible final : public LineAccessible<NumberField> {
public:
    using LineAccessible::LineAccessible;

    QRect characterRect(int offset) const override
    {
        const QRect rect = box()->characterRect(offset);
        // An empty rectangle, for a character off screen, stays empty rather than gaining a screen
        // position.
        return rect.isEmpty() ? rect : QRect(box()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return static_cast<int>(box()->positionAt(box()->mapFromGlobal(point)));
    }

protected:
    void replace(int start, int end, const QString &text) override
    {
        // The end is exclusive: 3 to 7 replaces 4 characters.
        box()->replace(start, end - start, text);
    }
};

}  // namespace

void NumberField::TellScreenReaders(
    const std::vector<LineEditing::Change> &changes, qsizetype old_cursor, qsizetype old_anchor)
{
    for (const LineEditing::Change &change : changes) {
        // Such a change is announced without its texts or position.
        if (!change.complete) {
            QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
            QAccessible::updateAccessibility(&event);
            continue;
        }
        // Both events use the same position, so the removal has to be told before the insertion
        // that takes its place.
        if (change.removed_length > 0) {
            QAccessibleTextRemoveEvent event(this, static_cast<int>(change.at), change.removed);
            QAccessible::updateAccessibility(&event);
        }
        if (change.inserted_length > 0) {
            QAccessibleTextInsertEvent event(this, static_cast<int>(change.at), change.inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Deleting forwards leaves the caret's position as it was, yet the caret is told after any
    // change. Changes of the text above are told even when quiet_ is set.
    if (!quiet_ && (cursorPosition() != old_cursor || !changes.empty())) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(cursorPosition()));
        QAccessible::updateAccessibility(&moved);
    }
    if (!quiet_ && (cursorPosition() != old_cursor || editing_.anchor() != old_anchor)) {
        QAccessibleTextSelectionEvent selected(this, static_cast<int>(editing_.selectionStart()),
            static_cast<int>(editing_.selectionEnd()));
        QAccessible::updateAccessibility(&selected);
    }
}

QAccessibleInterface *NumberField::AccessibleFor(QObject *object)
{
    auto *field = qobject_cast<NumberField *>(object);
    return field ? new NumberFieldAccessible(field) : nullptr;
}

}  // namespace widgets
