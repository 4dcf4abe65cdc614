/*
 * Carries out edits on text_ and records them twice. InsertAt and RemoveAt change the text and log
 * it in changes_; AddCommand stores in history_ what undo needs, and the user's edits call it
 * before they touch the text. undo_state_ cuts history_ in two: commands below it are in effect,
 * those from it on were undone and wait for redo. undo() and redo() replay through InsertAt and
 * RemoveAt, so a replay reaches changes_ too but adds no command. Positions count UTF-16 units.
 */
#include "widgets/line_editing.h"

#include <algorithm>

namespace widgets {

QString LineEditing::selectedText() const
{
    return hasSelection() ? text_.mid(selectionStart(), selectionEnd() - selectionStart())
                          : QString();
}

QString LineEditing::Pasted(const QString &clip)
{
    // A text of one line is taken as it is, without a copy.
    if (std::none_of(clip.cbegin(), clip.cend(), [](QChar c) { return c == u'\n' || c == u'\r'; }))
        return clip;
    QString pasted;
    pasted.reserve(clip.size());
    for (const QChar c : clip) {
        if (c != u'\n' && c != u'\r')
            pasted.append(c);
    }
    return pasted;
}

void LineEditing::InsertAt(qsizetype at, const QString &text)
{
    if (text.isEmpty())
        return;
    // Into an empty line (a paste over the whole text) the text is taken as
    // it is: a number of millions of digits is not copied.
    if (text_.isEmpty())
        text_ = text;
    else
        text_.insert(at, text);
    const bool kept = text.size() <= kTextKept;
    changes_.push_back({at, 0, text.size(), QString(), kept ? text : QString(), kept});
}

void LineEditing::RemoveAt(qsizetype at, qsizetype length)
{
    if (length <= 0)
        return;
    const bool kept = length <= kTextKept;
    changes_.push_back({at, length, 0, kept ? text_.mid(at, length) : QString(), QString(), kept});
    text_.remove(at, length);
}

void LineEditing::SetSelectionBounds(qsizetype start, qsizetype end, qsizetype cursor)
{
    cursor_ = std::clamp<qsizetype>(cursor, 0, text_.size());
    // The anchor takes the end the caret is not at: bounds 2 and 5 with the caret at 2 give anchor
    // 5, with the caret at 5 anchor 2. Where start is not below end, nothing is selected.
    anchor_ = start < end ? (cursor_ == start ? end : start) : cursor_;
    anchor_ = std::clamp<qsizetype>(anchor_, 0, text_.size());
}

bool LineEditing::setText(const QString &text)
{
    if (text == text_)
        return false;
    RemoveAt(0, text_.size());
    InsertAt(0, text);
    cursor_ = anchor_ = text_.size();
    // Old commands hold positions in the text just replaced, so they go, and with them the index,
    // the count of kept characters and both flags, which describe that history.
    history_.clear();
    undo_state_ = 0;
    history_kept_ = 0;
    separate_ = edit_unkept_ = false;
    return true;
}

void LineEditing::moveTo(qsizetype position, bool mark)
{
    position = std::clamp<qsizetype>(position, 0, text_.size());
    // A move to where the caret already is, as deselect() makes, leaves the run of typing open.
    if (position != cursor_)
        Separate();  // what is typed after a move is a new edit
    cursor_ = position;
    if (!mark)
        anchor_ = cursor_;
}

void LineEditing::setSelection(qsizetype start, qsizetype length)
{
    start = std::clamp<qsizetype>(start, 0, text_.size());
    const qsizetype end = std::clamp<qsizetype>(start + length, 0, text_.size());
    anchor_ = length == 0 ? end : start;
    cursor_ = end;
}

void LineEditing::selectAll()
{
    anchor_ = 0;
    cursor_ = text_.size();
}

bool LineEditing::KeepWithinBudget()
{
    if (history_kept_ <= kUndoKept)
        return false;
    // Whole edits: up to the separator that ends one, with it, or everything.
    std::size_t dropped = 0;
    qsizetype kept = history_kept_;
    // Example with the budget of 16777216: a run of 10000000 removed characters, a Separator, then
    // a run of 8000000. The first run goes, 8000000 remain, the loop stops at the Separator and
    // that goes as well, so the history begins with a whole edit again. A cut inside an edit would
    // let undo take back half of it.
    while (dropped < history_.size()
        && (kept > kUndoKept || history_[dropped].kind != Kind::Separator))
        kept -= history_[dropped++].text.size();
    if (dropped < history_.size())
        ++dropped;
    const bool everything = dropped == history_.size();
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(dropped));
    history_kept_ = kept;
    undo_state_ = undo_state_ > dropped ? undo_state_ - dropped : 0;
    return everything;
}

// Records one command ahead of the change it describes: it drops the undone tail, opens a new edit
// if one was asked for, then lengthens the last run or appends. Afterwards nothing is left to
// redo.
void LineEditing::AddCommand(Command command)
{
    // What could be redone is dropped with its texts.
    for (std::size_t i = undo_state_; i < history_.size(); ++i)
        history_kept_ -= history_[i].text.size();
    history_.resize(undo_state_);
    // Only a new edit lifts edit_unkept_. Until then the rest of an edit whose start was dropped
    // is not recorded: replacing a selection of 20000000 characters drops the removal, and the
    // insertion that follows it is left out too.
    if (separate_)
        edit_unkept_ = false;
    if (edit_unkept_)
        return;
    // A Separator stands only between two edits, not first and not twice in a row. It remembers
    // the caret and selection from before the new edit, which redo() restores.
    if (separate_ && !history_.empty() && history_.back().kind != Kind::Separator)
        history_.push_back(
            {Kind::Separator, cursor_, QString(), 0, selectionStart(), selectionEnd()});
    separate_ = false;
    // Runs: typing, Backspaces and Deletes at the caret join the run before.
    if (!history_.empty()) {
        Command &last = history_.back();
        if (last.kind == command.kind) {
            if (command.kind == Kind::Insert && last.at + last.length == command.at) {
                last.length += command.length;
                undo_state_ = history_.size();
                return;
            }
            // Backspace takes the character at 4, then the one at 3: 3 + 1 equals 4, so the new
            // text goes in front and the run now begins at 3.
            if (command.kind == Kind::Remove && command.at + command.text.size() == last.at) {
                last.text.prepend(command.text);
                last.length = last.text.size();
                last.at = command.at;
                undo_state_ = history_.size();
                history_kept_ += command.text.size();
                edit_unkept_ = KeepWithinBudget();
                return;
            }
            // Delete leaves the caret in place, so a repeated one has the same position and its
            // text goes behind.
            if (command.kind == Kind::Delete && command.at == last.at) {
                last.text += command.text;
                last.length = last.text.size();
                undo_state_ = history_.size();
                history_kept_ += command.text.size();
                edit_unkept_ = KeepWithinBudget();
                return;
            }
        }
    }
    if (command.kind != Kind::Insert)
        command.length = command.text.size();
    history_kept_ += command.text.size();
    history_.push_back(std::move(command));
    // Set before the call below, which lowers it by the number of commands it drops.
    undo_state_ = history_.size();
    // Nothing left: the edit under way is not kept to its end either, or
    // undoing its rest would leave what was never there.
    edit_unkept_ = KeepWithinBudget();
}

void LineEditing::RemoveSelected()
{
    if (!hasSelection())
        return;
    Separate();
    const qsizetype start = selectionStart(), end = selectionEnd();
    // Recorded before the removal because undo runs backward: it puts the text back first and can
    // then select it.
    AddCommand({Kind::SetSelection, cursor_, QString(), 0, start, end});
    // The caret at the start restores as a Delete does, at the end as a Backspace.
    const Kind kind = cursor_ < end ? Kind::DeleteSelection : Kind::RemoveSelection;
    AddCommand({kind, start, text_.mid(start, end - start)});
    RemoveAt(start, end - start);
    cursor_ = anchor_ = start;
}

void LineEditing::insert(const QString &text)
{
    // Moves the caret to the start of the selection, where the text then goes. It asks for a
    // Separator before its own commands and none after, so one undo takes back both insertion and
    // removal.
    RemoveSelected();
    if (text.isEmpty())
        return;
    AddCommand({Kind::Insert, cursor_, QString(), text.size()});
    InsertAt(cursor_, text);
    cursor_ = anchor_ = cursor_ + text.size();
}

void LineEditing::backspace()
{
    if (hasSelection()) {
        RemoveSelected();
    } else if (cursor_ > 0) {
        // A character outside the basic plane goes whole.
        const qsizetype width = cursor_ > 1 && text_[cursor_ - 1].isLowSurrogate()
                && text_[cursor_ - 2].isHighSurrogate()
            ? 2
            : 1;
        AddCommand({Kind::Remove, cursor_ - width, text_.mid(cursor_ - width, width)});
        RemoveAt(cursor_ - width, width);
        cursor_ = anchor_ = cursor_ - width;
    }
}

void LineEditing::del()
{
    if (hasSelection()) {
        RemoveSelected();
    } else if (cursor_ < text_.size()) {
        const qsizetype width = cursor_ + 1 < text_.size() && text_[cursor_].isHighSurrogate()
                && text_[cursor_ + 1].isLowSurrogate()
            ? 2
            : 1;
        AddCommand({Kind::Delete, cursor_, text_.mid(cursor_, width)});
        RemoveAt(cursor_, width);
    }
}

void LineEditing::paste(const QString &clip)
{
    const QString pasted = Pasted(clip);
    // A clip of nothing but line breaks comes out empty: over a selection it still removes the
    // selection, otherwise nothing happens and the run of typing stays open.
    if (pasted.isEmpty() && !hasSelection())
        return;
    Separate();  // a paste is an edit of its own
    insert(pasted);
    Separate();
}

void LineEditing::undo()
{
    if (!isUndoAvailable())
        return;
    anchor_ = cursor_;
    while (undo_state_ > 0) {
        Command &command = history_[--undo_state_];
        switch (command.kind) {
        case Kind::Separator:
            continue;
        case Kind::Insert:
            // An insertion stored only its length, so its text is read from the line before
            // RemoveAt takes it, and counts toward the budget from now on.
            command.text = text_.mid(command.at, command.length);  // for a redo
            history_kept_ += command.text.size();
            RemoveAt(command.at, command.length);
            cursor_ = anchor_ = command.at;
            break;
        case Kind::Remove:
        case Kind::RemoveSelection:
            InsertAt(command.at, command.text);
            cursor_ = anchor_ = command.at + command.text.size();
            break;
        case Kind::Delete:
        case Kind::DeleteSelection:
            InsertAt(command.at, command.text);
            cursor_ = anchor_ = command.at;
            break;
        case Kind::SetSelection:
            SetSelectionBounds(command.selection_start, command.selection_end, command.at);
            break;
        }
        // A group ends where the kind of edit changes, as Qt's line edit has it.
        if (undo_state_ > 0) {
            // After typing over a selection the history ends Separator, SetSelection,
            // RemoveSelection, Insert. The loop goes on past the Insert and the RemoveSelection,
            // which do not end the group here, and stops after the SetSelection, where the
            // Separator comes next. Typing followed by Backspaces stops between the two.
            const Kind next = history_[undo_state_ - 1].kind;
            if (next != command.kind && next < Kind::RemoveSelection
                && (command.kind < Kind::RemoveSelection || next == Kind::Separator))
                break;
        }
    }
    // An undone insertion too large to keep within the budget cannot be redone.
    if (history_kept_ > kUndoKept) {
        // All that was undone goes, not just the last insertion: redo replays in order and could
        // not skip one.
        for (std::size_t i = undo_state_; i < history_.size(); ++i)
            history_kept_ -= history_[i].text.size();
        history_.resize(undo_state_);
        KeepWithinBudget();
    }
}

void LineEditing::redo()
{
    if (!isRedoAvailable())
        return;
    anchor_ = cursor_;
    while (undo_state_ < history_.size()) {
        Command &command = history_[undo_state_++];
        switch (command.kind) {
        case Kind::Insert:
            InsertAt(command.at, command.text);
            cursor_ = anchor_ = command.at + command.length;
            history_kept_ -= command.text.size();
            command.text.clear();  // the line holds it again
            break;
        case Kind::Remove:
        case Kind::Delete:
        case Kind::RemoveSelection:
        case Kind::DeleteSelection:
            RemoveAt(command.at, command.text.size());
            cursor_ = anchor_ = command.at;
            break;
        case Kind::Separator:
        case Kind::SetSelection:
            SetSelectionBounds(command.selection_start, command.selection_end, command.at);
            break;
        }
        if (undo_state_ < history_.size()) {
            // A Separator that comes next does not stop the loop, but one just replayed does: for
            // Insert, Separator, SetSelection the first redo replays the Insert, then the
            // Separator, which shows the caret and selection as they were before the next edit.
            const Kind next = history_[undo_state_].kind;
            if (next != command.kind && command.kind < Kind::RemoveSelection
                && next != Kind::Separator
                && (next < Kind::RemoveSelection || command.kind == Kind::Separator))
                break;
        }
    }
}

// The signs at which Qt's line edit ends a word for Ctrl+arrows.
bool LineEditing::IsSeparator(QChar c)
{
    // The size less one leaves out the array's closing NUL, so a NUL in the text is no separator.
    static constexpr char16_t kSigns[] = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    return c.unicode() < 128
        && std::char_traits<char16_t>::find(kSigns, std::size(kSigns) - 1, c.unicode());
}

qsizetype LineEditing::nextWordStart(qsizetype position) const
{
    const qsizetype length = text_.size();
    qsizetype p = std::clamp<qsizetype>(position, 0, length);
    // In "12+34 56" the stops from 0 are 2, 3, 6 and 8: a run of signs is a word of its own, and
    // blanks are passed together with the word before them.
    if (p < length && IsSeparator(text_[p])) {
        while (p < length && IsSeparator(text_[p]))
            ++p;
    } else {
        while (p < length && !text_[p].isSpace() && !IsSeparator(text_[p]))
            ++p;
    }
    while (p < length && text_[p].isSpace())
        ++p;
    return p;
}

qsizetype LineEditing::previousWordStart(qsizetype position) const
{
    qsizetype p = std::clamp<qsizetype>(position, 0, text_.size());
    while (p > 0 && text_[p - 1].isSpace())
        --p;
    if (p > 0 && IsSeparator(text_[p - 1])) {
        while (p > 0 && IsSeparator(text_[p - 1]))
            --p;
    } else {
        while (p > 0 && !text_[p - 1].isSpace() && !IsSeparator(text_[p - 1]))
            --p;
    }
    return p;
}

std::pair<qsizetype, qsizetype> LineEditing::wordAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, text_.size());
    // One past position, so that the character at position belongs to the word found: in "12+34
    // 56" position 3 searches back from 4 and gives [3, 5), where a search from 3 would begin at
    // the sign at 2.
    const qsizetype begin = previousWordStart(std::min(position + 1, text_.size()));
    qsizetype end = nextWordStart(begin);
    // The blanks after a word are not part of it.
    while (end > position && end > begin && text_[end - 1].isSpace())
        --end;
    return {begin, end};
}

}  // namespace widgets
