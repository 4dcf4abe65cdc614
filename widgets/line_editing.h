// The editing of one line of text, with no display: the text, the caret and
// the anchor of the selection, the edits as a user makes them, undo and redo,
// and the word moves. It keeps the habits of Qt's own line edit, so that the
// number box answers keys as every other box on the desktop does:
// - undo takes back a run of typing, of Backspaces or of Deletes at once, and
//   an edit that replaced a selection together with that selection, which
//   comes back selected;
// - Ctrl+arrows stop where Qt's line edit stops (at blanks and at the signs
//   it counts as separators), and a double click on a blank selects the word
//   before it;
// - a pasted text arrives whole: its line breaks are dropped, and every
//   other character is kept, a NUL too, as Qt's line edit keeps it (the run
//   refuses what is no digit).
// What an edit costs: the text after it moves up or down (one QString), and
// the first edit after the text was shared (with a hint, the run or the
// clipboard) copies it whole; undo keeps runs of edits as runs, so its memory
// grows with what the edits touched, not with the length of the text, and
// it keeps at most kUndoKept characters of removed or undone text: the
// oldest edits go first, and an edit that removes more than that (a paste
// over a number of millions of digits) cannot be undone.
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace widgets {

class LineEditing {
public:
    // What an operation did to the text, in order: at `at`, removed then
    // inserted. The texts are kept up to kTextKept characters each; a larger
    // change has only its lengths.
    struct Change {
        qsizetype at = 0, removed_length = 0, inserted_length = 0;
        QString removed, inserted;
        bool complete = true;
    };
    static constexpr qsizetype kTextKept = 1 << 16;
    // What the undo history may keep of texts, in characters (32 MiB).
    static constexpr qsizetype kUndoKept = qsizetype{1} << 24;

    const QString &text() const { return text_; }
    qsizetype cursor() const { return cursor_; }
    qsizetype anchor() const { return anchor_; }
    bool hasSelection() const { return cursor_ != anchor_; }
    qsizetype selectionStart() const { return std::min(cursor_, anchor_); }
    qsizetype selectionEnd() const { return std::max(cursor_, anchor_); }
    QString selectedText() const;

    // Replaces the whole text as the program does: the caret at its end,
    // nothing selected, nothing to undo. The same text again changes nothing.
    bool setText(const QString &text);

    // Caret moves; with mark the anchor stays, so the selection follows.
    void moveTo(qsizetype position, bool mark);
    // From start, length characters (backward when negative) selected, the
    // caret at the far end.
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect() { moveTo(cursor_, false); }

    // The edits a user makes.
    void insert(const QString &text);  // in place of the selection, or at the caret
    void backspace();
    void del();
    void paste(const QString &clip);
    void undo();
    void redo();
    bool isUndoAvailable() const { return undo_state_ > 0; }
    bool isRedoAvailable() const { return undo_state_ < history_.size(); }

    // Where Ctrl+Right and Ctrl+Left take the caret from position, and the
    // span a double click at position selects: [begin, end).
    qsizetype nextWordStart(qsizetype position) const;
    qsizetype previousWordStart(qsizetype position) const;
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;

    // What a paste inserts of a clipboard text: every line of it, joined.
    static QString Pasted(const QString &clip);

    // The changes to the text since the last call.
    std::vector<Change> takeChanges() { return std::exchange(changes_, {}); }

private:
    // The history holds runs of the commands of Qt's line edit, in its order:
    // the grouping of undo compares these kinds.
    enum class Kind {
        Separator,
        Insert,
        Remove,
        Delete,
        RemoveSelection,
        DeleteSelection,
        SetSelection
    };
    struct Command {
        Kind kind;
        qsizetype at;  // where the run's text begins (the caret for a Separator or SetSelection)
        // The text removed, to put back. An insertion keeps only its length
        // while it stands (its text is in the line), and its text once undone.
        QString text;
        qsizetype length = 0;
        qsizetype selection_start = 0, selection_end = 0;  // for Separator and SetSelection
    };

    void AddCommand(Command command);
    // Drops the oldest whole edits until what the history keeps fits
    // kUndoKept; whether it dropped everything.
    bool KeepWithinBudget();
    void Separate() { separate_ = true; }
    void RemoveSelected();
    void InsertAt(qsizetype at, const QString &text);
    void RemoveAt(qsizetype at, qsizetype length);
    void SetSelectionBounds(qsizetype start, qsizetype end, qsizetype cursor);
    static bool IsSeparator(QChar c);

    QString text_;
    qsizetype cursor_ = 0, anchor_ = 0;
    std::vector<Command> history_;
    std::size_t undo_state_ = 0;
    qsizetype history_kept_ = 0;  // the characters of the history's texts
    bool edit_unkept_ = false;    // the edit under way was too large to keep
    bool separate_ = false;
    std::vector<Change> changes_;
};

}  // namespace widgets
