/*
 * Translates key events and an input method's requests into calls on a LineEditing, which holds
 * the text, the caret and the selection; nothing is kept here between calls. Takes() and Act()
 * both ask Find() for a row of kKeys first and look at the typed text second. Act() runs the row's
 * action on a Box, which joins the editing with the clipboard. TakeInput() and Query() go to the
 * editing directly.
 */
#include "widgets/line_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>

namespace widgets::line_keys {

namespace {

struct Box {
    LineEditing &editing;
    TextClipboard &clipboard;

    qsizetype caret() const { return editing.cursor(); }
    void moveTo(qsizetype position, bool mark)
    {
        editing.moveTo(position, mark);
    }  // held to the text
    void copy()
    {
        if (editing.hasSelection())
            clipboard.setText(editing.selectedText());
    }
    void cut()
    {
        // Without this check del() would remove the character after the caret. The copy must come
        // before del(), while there is still a selection to read.
        if (!editing.hasSelection())
            return;
        copy();
        editing.del();
    }
    void wordForward(bool mark) { moveTo(editing.nextWordStart(caret()), mark); }
    void wordBackward(bool mark) { moveTo(editing.previousWordStart(caret()), mark); }
};

// One row: a standard key sequence, or for UnknownKey the key and ctrl below. The action is a
// plain function pointer, so its lambda can capture nothing and gets what it needs in the Box.
struct Key {
    QKeySequence::StandardKey standard;
    int key;  // with no standard binding: this key, with Ctrl when ctrl
    bool ctrl;
    void (*act)(Box &);
};

// The first matching row wins, so the order counts where the platform binds one key to several
// sequences.
constexpr Key kKeys[] = {
    {QKeySequence::Undo, 0, false, [](Box &b) { b.editing.undo(); }},
    {QKeySequence::Redo, 0, false, [](Box &b) { b.editing.redo(); }},
    {QKeySequence::SelectAll, 0, false, [](Box &b) { b.editing.selectAll(); }},
    {QKeySequence::Copy, 0, false, [](Box &b) { b.copy(); }},
    {QKeySequence::Paste, 0, false,
        [](Box &b) {
            // No text differs from an empty one: paste() of an empty text would still remove the
            // selection.
            if (const std::optional<QString> text = b.clipboard.text())
                b.editing.paste(*text);
        }},
    {QKeySequence::Cut, 0, false, [](Box &b) { b.cut(); }},
    {QKeySequence::DeleteEndOfLine, 0, false,  // Ctrl+K on X11
        [](Box &b) {
            // At the end of the line the length is 0, so cut() finds no selection and the
            // clipboard keeps what it had.
            b.editing.setSelection(b.caret(), b.editing.text().size() - b.caret());
            b.cut();
        }},
    {QKeySequence::MoveToStartOfLine, 0, false, [](Box &b) { b.moveTo(0, false); }},
    {QKeySequence::MoveToStartOfBlock, 0, false, [](Box &b) { b.moveTo(0, false); }},
    {QKeySequence::MoveToEndOfLine, 0, false,
        [](Box &b) { b.moveTo(b.editing.text().size(), false); }},
    {QKeySequence::MoveToEndOfBlock, 0, false,
        [](Box &b) { b.moveTo(b.editing.text().size(), false); }},
    {QKeySequence::SelectStartOfLine, 0, false, [](Box &b) { b.moveTo(0, true); }},
    {QKeySequence::SelectStartOfBlock, 0, false, [](Box &b) { b.moveTo(0, true); }},
    {QKeySequence::SelectEndOfLine, 0, false,
        [](Box &b) { b.moveTo(b.editing.text().size(), true); }},
    {QKeySequence::SelectEndOfBlock, 0, false,
        [](Box &b) { b.moveTo(b.editing.text().size(), true); }},
    // With a selection, the caret goes to its end.
    {QKeySequence::MoveToNextChar, 0, false,
        [](Box &b) {
            b.moveTo(b.editing.hasSelection() ? b.editing.selectionEnd() : b.caret() + 1, false);
        }},
    {QKeySequence::SelectNextChar, 0, false, [](Box &b) { b.moveTo(b.caret() + 1, true); }},
    {QKeySequence::MoveToPreviousChar, 0, false,
        [](Box &b) {
            b.moveTo(b.editing.hasSelection() ? b.editing.selectionStart() : b.caret() - 1, false);
        }},
    {QKeySequence::SelectPreviousChar, 0, false, [](Box &b) { b.moveTo(b.caret() - 1, true); }},
    {QKeySequence::MoveToNextWord, 0, false, [](Box &b) { b.wordForward(false); }},
    {QKeySequence::MoveToPreviousWord, 0, false, [](Box &b) { b.wordBackward(false); }},
    {QKeySequence::SelectNextWord, 0, false, [](Box &b) { b.wordForward(true); }},
    {QKeySequence::SelectPreviousWord, 0, false, [](Box &b) { b.wordBackward(true); }},
    {QKeySequence::Delete, 0, false, [](Box &b) { b.editing.del(); }},
    {QKeySequence::DeleteEndOfWord, 0, false,
        [](Box &b) {
            // Stretches the selection to the next word start, from the anchor if one stands
            // already; del() then removes it as one edit, without touching the clipboard.
            b.wordForward(true);
            b.editing.del();
        }},
    {QKeySequence::DeleteStartOfWord, 0, false,
        [](Box &b) {
            b.wordBackward(true);
            b.editing.del();
        }},
    {QKeySequence::DeleteCompleteLine, 0, false,  // Ctrl+U on X11
        [](Box &b) {
            b.editing.selectAll();
            b.cut();
        }},
    {QKeySequence::UnknownKey, Qt::Key_Backspace, true,
        [](Box &b) {
            b.wordBackward(true);
            b.editing.del();
        }},
    {QKeySequence::UnknownKey, Qt::Key_Backspace, false, [](Box &b) { b.editing.backspace(); }},
};

const Key *Find(const QKeyEvent &event)
{
    for (const Key &key : kKeys) {
        // A row without a standard binding compares only Ctrl among the modifiers: Shift+Backspace
        // finds the plain Backspace row, unless a standard row took it before.
        if (key.standard != QKeySequence::UnknownKey ? event.matches(key.standard)
                                                     : event.key() == key.key
                    && bool(event.modifiers() & Qt::ControlModifier) == key.ctrl)
            return &key;
    }
    return nullptr;
}

// Typed text: what no key of the table takes and prints.
QString Typed(const QKeyEvent &event)
{
    const QString text = event.text();
    // The first character decides. Control characters, such as the carriage return of Enter, do
    // not print and are refused; the zero width non-joiner and joiner do not count as printing
    // either, but are let in by their codes.
    if (text.isEmpty()
        || !(text.front().isPrint() || text.front() == QChar(0x200C)
            || text.front() == QChar(0x200D)))
        return QString();
    return text;
}

}  // namespace

bool Takes(const QKeyEvent &event)
{
    // Shift and the keypad do not stop plain typing; a character with Ctrl, Alt or Meta held is
    // not claimed here.
    const Qt::KeyboardModifiers modifiers
        = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return Find(event) || (modifiers == Qt::NoModifier && !Typed(event).isEmpty());
}

bool Act(const QKeyEvent &event, LineEditing &editing, TextClipboard &clipboard)
{
    Box box{editing, clipboard};
    if (const Key *key = Find(event)) {
        key->act(box);
        // True even where the action changed nothing, as Backspace does at the start of an
        // unselected line.
        return true;
    }
    if (const QString typed = Typed(event); !typed.isEmpty()) {
        editing.insert(typed);
        return true;
    }
    return false;
}

void TakeInput(LineEditing &editing, const QString &commit, qsizetype from, qsizetype length,
    bool preedit_changed)
{
    const bool input = !commit.isEmpty() || length > 0 || preedit_changed;
    if (!input && from == 0)
        return;
    // The selection goes first, because from counts from the caret that this leaves at the
    // selection's start.
    if (input && editing.hasSelection())
        editing.insert(QString());
    const qsizetype caret = editing.cursor();
    const qsizetype at = std::clamp<qsizetype>(caret + from, 0, editing.text().size());
    // In "12345" with the caret at 5, from -2 and length 1 select the 4, and a commit of "9" gives
    // "12395" with the caret at 4.
    editing.setSelection(at, std::clamp<qsizetype>(length, 0, editing.text().size() - at));
    editing.insert(commit);  // in place of the range, empty or not
    // Without a commit the caret goes back where it was, less what was
    // removed before it.
    if (commit.isEmpty()) {
        // The same range with no commit leaves "1235": 5 less min(2, 1) is 4. A range that starts
        // at or after the caret removes nothing before it.
        const qsizetype back = from <= 0 ? caret - std::min<qsizetype>(-from, length) : caret;
        editing.moveTo(std::clamp<qsizetype>(back, 0, editing.text().size()), false);
    }
}

QVariant Query(const LineEditing &editing, Qt::InputMethodQuery query)
{
    constexpr qsizetype kSurrounding = 256;
    const QString &text = editing.text();
    const qsizetype cursor = editing.cursor();
    // The cursor, anchor and surrounding text answers must share this start, as the positions
    // count from it: with the caret at 1000 it is 744, the caret is reported as 256, and the text
    // runs from 744 up to 1256.
    const qsizetype window = std::max<qsizetype>(0, cursor - kSurrounding);
    switch (query) {
    case Qt::ImCursorPosition:
        return static_cast<int>(cursor - window);
    case Qt::ImAnchorPosition:
        return static_cast<int>(
            std::clamp<qsizetype>(editing.anchor() - window, 0, 2 * kSurrounding));
    case Qt::ImSurroundingText:
        return text.mid(window, 2 * kSurrounding);
    case Qt::ImCurrentSelection:
        return editing.selectionEnd() - editing.selectionStart() <= kSurrounding
            ? editing.selectedText()
            : QString();
    case Qt::ImTextBeforeCursor:
        return text.mid(window, cursor - window);
    case Qt::ImTextAfterCursor:
        return text.mid(cursor, kSurrounding);
    case Qt::ImAbsolutePosition:
        // Counted from the start of the whole text, and in 64 bits, so no cast to int cuts it.
        return static_cast<qlonglong>(cursor);
    case Qt::ImHints:
        // Digits, as an on-screen keyboard offers them, without corrections.
        return static_cast<int>(
            Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    case Qt::ImEnterKeyType:
        // Enter runs.
        return static_cast<int>(Qt::EnterKeyGo);
    default:
        return QVariant();
    }
}

}  // namespace widgets::line_keys
