/*
 * Looks a key event up in a fixed table and returns the ListingKey of the first row that matches,
 * or nothing when no row does. It keeps no state and carries nothing out: moving the caret, paging
 * or copying is up to the caller.
 */
#include "widgets/listing_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace widgets {

namespace {

// In a row with a standard sequence, key and modifiers are not read: the empty modifiers there do
// not demand that none is held.
struct Key {
    QKeySequence::StandardKey standard;
    int key;  // with no standard binding: this key, with exactly these modifiers
    Qt::KeyboardModifiers modifiers;
    ListingKey action;
};

constexpr ListingKey Caret(CaretMove move, bool extend)
{
    return {ListingKey::Caret, move, extend};
}

// Space and Shift+Space turn the page in opposite directions, which works because the modifiers of
// such rows must match exactly. Return and Enter map to Nothing, which is still a value: the
// caller can tell it from a key the table does not know.
constexpr Key kKeys[] = {
    {QKeySequence::SelectAll, 0, {}, {ListingKey::SelectAll}},
    {QKeySequence::Copy, 0, {}, {ListingKey::Copy}},
    {QKeySequence::MoveToPreviousChar, 0, {}, Caret(CaretMove::Left, false)},
    {QKeySequence::MoveToNextChar, 0, {}, Caret(CaretMove::Right, false)},
    {QKeySequence::MoveToPreviousWord, 0, {}, Caret(CaretMove::WordLeft, false)},
    {QKeySequence::MoveToNextWord, 0, {}, Caret(CaretMove::WordRight, false)},
    {QKeySequence::MoveToPreviousLine, 0, {}, Caret(CaretMove::Up, false)},
    {QKeySequence::MoveToNextLine, 0, {}, Caret(CaretMove::Down, false)},
    {QKeySequence::MoveToStartOfLine, 0, {}, Caret(CaretMove::RowStart, false)},
    {QKeySequence::MoveToEndOfLine, 0, {}, Caret(CaretMove::RowEnd, false)},
    {QKeySequence::MoveToPreviousPage, 0, {}, Caret(CaretMove::PageUp, false)},
    {QKeySequence::MoveToNextPage, 0, {}, Caret(CaretMove::PageDown, false)},
    {QKeySequence::MoveToStartOfDocument, 0, {}, Caret(CaretMove::Start, false)},
    {QKeySequence::MoveToEndOfDocument, 0, {}, Caret(CaretMove::End, false)},
    {QKeySequence::SelectPreviousChar, 0, {}, Caret(CaretMove::Left, true)},
    {QKeySequence::SelectNextChar, 0, {}, Caret(CaretMove::Right, true)},
    {QKeySequence::SelectPreviousWord, 0, {}, Caret(CaretMove::WordLeft, true)},
    {QKeySequence::SelectNextWord, 0, {}, Caret(CaretMove::WordRight, true)},
    {QKeySequence::SelectPreviousLine, 0, {}, Caret(CaretMove::Up, true)},
    {QKeySequence::SelectNextLine, 0, {}, Caret(CaretMove::Down, true)},
    {QKeySequence::SelectStartOfLine, 0, {}, Caret(CaretMove::RowStart, true)},
    {QKeySequence::SelectEndOfLine, 0, {}, Caret(CaretMove::RowEnd, true)},
    {QKeySequence::SelectPreviousPage, 0, {}, Caret(CaretMove::PageUp, true)},
    {QKeySequence::SelectNextPage, 0, {}, Caret(CaretMove::PageDown, true)},
    {QKeySequence::SelectStartOfDocument, 0, {}, Caret(CaretMove::Start, true)},
    {QKeySequence::SelectEndOfDocument, 0, {}, Caret(CaretMove::End, true)},
    {QKeySequence::UnknownKey, Qt::Key_Space, Qt::NoModifier, {ListingKey::PageDown}},
    {QKeySequence::UnknownKey, Qt::Key_Space, Qt::ShiftModifier, {ListingKey::PageUp}},
    {QKeySequence::UnknownKey, Qt::Key_Return, Qt::NoModifier, {ListingKey::Nothing}},
    {QKeySequence::UnknownKey, Qt::Key_Enter, Qt::NoModifier, {ListingKey::Nothing}},
};

}  // namespace

std::optional<ListingKey> ListingKeyFor(const QKeyEvent &event)
{
    // Enter on the number pad comes with the keypad modifier; if that stayed, the exact comparison
    // below would miss the Enter row. event.matches() still sees the event as it came.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const Key &key : kKeys) {
        if (key.standard != QKeySequence::UnknownKey
                ? event.matches(key.standard)
                : event.key() == key.key && modifiers == key.modifiers)
            return key.action;
    }
    return std::nullopt;
}

}  // namespace widgets
