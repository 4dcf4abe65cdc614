/*
 * A one-line text box built for very long texts: it keeps the whole text but measures and lays out
 * only a piece starting at first_, the leftmost character in view. Keys, mouse, clipboard, input
 * methods and accessibility calls end either in MoveTo, which moves the caret, or in UserEdit,
 * which changes the text and records how to undo it. Undo and redo put such records back through
 * Apply. Both editing paths set text, caret and anchor first and then call Changed, which scrolls,
 * repaints, tells accessibility and emits textChanged. The selection is the range between anchor_
 * and cursor_, in either order, and is empty when they are equal.
 */
#include "platform/number_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace platform {

namespace {

constexpr int kHorizontalMargin = 2, kVerticalMargin = 1;  // as a line edit has
// Texts up to this size go with the accessibility events that tell of a
// change; a larger one is only said to have changed.
constexpr qsizetype kTextInEvents = 1 << 16;
// What an input method sees around the caret.
constexpr qsizetype kSurrounding = 256;

// The classes of characters that word movement and double clicks tell apart; a word is a run of
// one class.
enum class Kind { Word, Space, Other };

// A full stop or a sign is Other, so "12.5" is three runs: "12", "." and "5". Both halves of a
// surrogate pair are Other too, so a run never ends between them.
Kind KindOf(QChar c)
{
    if (c.isLetterOrNumber() || c == u'_')
        return Kind::Word;
    return c.isSpace() ? Kind::Space : Kind::Other;
}

// What a pasted text is in a one-line box: its first line, as the classic
// edit box takes it. A NUL ends it too.
QString FirstLine(const QString &text)
{
    // "12\r\n34" gives "12", and a text that begins with a line break gives an empty string.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || text[i] == u'\r' || text[i] == QChar(0))
            return text.left(i);
    return text;
}

}  // namespace

NumberField::NumberField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Lets Qt merge keys typed faster than they are handled, so one key event may carry several
    // characters; keyPressEvent inserts the event's whole text for this reason.
    setAttribute(Qt::WA_KeyCompression);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

NumberField::~NumberField() = default;

// Describes the box to the style as a sunken line edit. Size hints, text position and painting all
// start from this option, so the frame drawn and the room left for the text agree.
void NumberField::InitStyleOption(QStyleOptionFrame &option) const
{
    option.initFrom(this);
    // Replaces the full widget rectangle that initFrom has set, so this must come after it.
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
}

// The line the text is drawn on: inside the frame, the margins taken off,
// centred in height.
QRect NumberField::TextRect() const
{
    QStyleOptionFrame option;
    InitStyleOption(option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int height = fontMetrics().height();
    // The added 1 puts an odd spare pixel above the text: contents 20 high and a font 15 high
    // leave 5, of which (5 + 1) / 2 = 3 go above and 2 below.
    return QRect(contents.x() + kHorizontalMargin, contents.y() + (contents.height() - height + 1) / 2,
        contents.width() - 2 * kHorizontalMargin, height);
}

// The width of 17 letters x, whatever the text holds, so a long text never asks the layout for a
// wider box. The style adds the frame around it.
QSize NumberField::sizeHint() const
{
    QStyleOptionFrame option;
    InitStyleOption(option);
    const QFontMetrics metrics = fontMetrics();
    const QSize text(metrics.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin,
        std::max(metrics.height(), 14) + 2 * kVerticalMargin);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize NumberField::minimumSizeHint() const { return QSize(fontMetrics().maxWidth(), sizeHint().height()); }

// How many characters from first_ are worth laying out: more than fit, taking half a full stop as
// the narrowest character. A text width of 200 pixels and a full stop of 4 give 200 / 2 + 2 = 102.
// The minimum of 1 keeps the division valid for a tiny font.
qsizetype NumberField::Reach() const
{
    const int narrowest = std::max(1, fontMetrics().horizontalAdvance(u'.') / 2);
    return TextRect().width() / narrowest + 2;
}

// The piece may run past the right edge, where painting clips it. Positions in a layout of it
// count from first_, so callers subtract or add first_ when they convert.
QString NumberField::VisibleText() const { return text_.mid(first_, Reach()); }

// Lays the given piece out as a single line at the origin. Painting, XOf and positionAt share it,
// so the caret, the selection and mouse hits use the same character positions.
void NumberField::LayOut(QTextLayout &layout) const
{
    layout.setFont(font());
    layout.setCacheEnabled(true);
    // The text being composed by an input method is shown underlined at the caret, but it is held
    // beside text_ and is no part of it until committed.
    if (!preedit_.isEmpty() && cursor_ >= first_) {
        QTextLayout::FormatRange underline;
        underline.start = static_cast<int>(cursor_ - first_);
        underline.length = static_cast<int>(preedit_.size());
        underline.format.setFontUnderline(true);
        layout.setPreeditArea(underline.start, preedit_);
        layout.setFormats({underline});
    }
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

// The x of a position, counted from the left edge of the text line rather than of the widget. A
// position left of the view gives the start of the piece, one beyond the piece gives its end.
qreal NumberField::XOf(qsizetype position) const
{
    QTextLayout layout(VisibleText());
    LayOut(layout);
    return layout.lineAt(0).cursorToX(
        static_cast<int>(std::clamp<qsizetype>(position - first_, 0, layout.text().size())));
}

// Moves first_ so that the caret is in view and no room is wasted on the right. It has to run
// after each change of text, caret, width or font, since first_ depends on all four.
void NumberField::EnsureCursorVisible()
{
    const int width = TextRect().width();
    // A box without room for text keeps its first_; resizeEvent calls again once there is a width.
    if (width <= 0)
        return;
    const QFontMetricsF metrics(font());
    const auto advance
        = [&](qsizetype from, qsizetype to) { return metrics.horizontalAdvance(text_.mid(from, to - from)); };
    const qsizetype reach = Reach();
    // Only runs of at most reach characters are ever measured.
    first_ = std::clamp(first_, std::max<qsizetype>(0, cursor_ - reach), cursor_);
    // The caret right of the box: the first character that lets it in, by
    // halving (the width of a run shrinks as its start moves right).
    if (advance(first_, cursor_) > width) {
        // With characters 10 wide, a width of 95 and the caret at 30, the search ends at 21: the 9
        // characters from there take 90, while 10 would take 100. The upper bound needs no test,
        // because the run from the caret to itself is empty.
        qsizetype low = std::max(first_, cursor_ - reach), high = cursor_;
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (advance(middle, cursor_) > width)
                low = middle + 1;
            else
                high = middle;
        }
        first_ = low;
    }
    // Room left at the right end of the text: the text comes back into it.
    if (first_ > 0 && advance(first_, std::min(text_.size(), first_ + reach)) < width) {
        // With the same sizes, a text cut down to 12 characters while first_ is 8 fills only 40 of
        // 95, and the search brings first_ back to 3, where 9 characters take 90. The caret stays
        // in view, since the whole rest of the text now fits.
        qsizetype low = std::max<qsizetype>(0, first_ - reach), high = first_;
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (advance(middle, std::min(text_.size(), middle + reach)) > width)
                low = middle + 1;
            else
                high = middle;
        }
        first_ = low;
    }
}

// Draws the frame first, then the text with its selection, then the caret on top.
void NumberField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect line = TextRect();
    // The clip is the style's contents rectangle, margins included, so a caret standing right at
    // the end of the text line can still be seen.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));
    QTextLayout layout(VisibleText());
    LayOut(layout);
    QList<QTextLayout::FormatRange> selection;
    if (hasSelectedText()) {
        // The selection is cut to the piece laid out and counted from first_: with first_ at 10, a
        // selection from 5 to 15 becomes 0 to 5. One wholly left of the view gives a negative end
        // and is not drawn.
        const qsizetype from = std::max(std::min(cursor_, anchor_), first_) - first_;
        const qsizetype to = std::min(std::max(cursor_, anchor_) - first_, layout.text().size());
        if (to > from) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(from);
            range.length = static_cast<int>(to - from);
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection << range;
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, line.topLeft(), selection);
    if (hasFocus() && caret_on_ && cursor_ >= first_) {
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        // The layout counts the composed text among its positions, so preedit_cursor_ moves the
        // caret along inside it.
        layout.drawCursor(&painter, line.topLeft(), static_cast<int>(cursor_ - first_) + preedit_cursor_, width);
    }
}

QString NumberField::selectedText() const
{
    return hasSelectedText() ? text_.mid(std::min(cursor_, anchor_), std::abs(cursor_ - anchor_)) : QString();
}

// Leaves the anchor at start and the caret at the other end; a negative length puts the caret on
// the left.
void NumberField::setSelection(qsizetype start, qsizetype length)
{
    // The start is clamped before the length is added, so a start of -3 with length 5 selects 0 to
    // 5.
    start = std::clamp<qsizetype>(start, 0, text_.size());
    const qsizetype end = std::clamp<qsizetype>(start + length, 0, text_.size());
    MoveTo(start, false);
    MoveTo(end, true);
}

// Sets both ends at once instead of calling MoveTo twice, so accessibility hears of one change of
// selection.
void NumberField::selectAll()
{
    const qsizetype old_cursor = cursor_, old_anchor = anchor_;
    anchor_ = 0;
    cursor_ = text_.size();
    EnsureCursorVisible();
    update();
    Selected(old_cursor, old_anchor);
}

// With mark the anchor stays and the selection grows or shrinks; without it the selection is
// dropped. The position is clamped, so a caller may ask for one step before the start or past the
// end.
void NumberField::MoveTo(qsizetype position, bool mark)
{
    const qsizetype old_cursor = cursor_, old_anchor = anchor_;
    cursor_ = std::clamp<qsizetype>(position, 0, text_.size());
    if (!mark)
        anchor_ = cursor_;
    if (!undo_.empty())
        undo_.back().typing = false;  // what is typed after a move is a new edit
    EnsureCursorVisible();
    RestartBlinking();
    update();
    Selected(old_cursor, old_anchor);
}

// Takes the old values because the members have already changed, and reports only what differs
// from them.
void NumberField::Selected(qsizetype old_cursor, qsizetype old_anchor)
{
    if (cursor_ != old_cursor) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(cursor_));
        QAccessible::updateAccessibility(&moved);
    }
    if (cursor_ != old_cursor || anchor_ != old_anchor) {
        QAccessibleTextSelectionEvent selected(
            this, static_cast<int>(std::min(cursor_, anchor_)), static_cast<int>(std::max(cursor_, anchor_)));
        QAccessible::updateAccessibility(&selected);
    }
}

// Replaces the text from the program's side, with the caret at its end and nothing to undo.
void NumberField::setText(const QString &text)
{
    // Setting the same text again keeps caret, selection and undo steps and emits nothing, so a
    // textChanged handler that writes the text back does not loop.
    if (text == text_)
        return;
    const QString old = std::exchange(text_, text);
    cursor_ = anchor_ = text_.size();
    first_ = 0;
    // The records hold positions in the old text and would damage the new one if applied.
    undo_.clear();
    redo_.clear();
    Changed(0, old, text_);
}

// Replaces the selection, or inserts at the caret if there is none. With an empty text it deletes
// the selection, which is how backspace, del and cut use it.
void NumberField::insert(const QString &text)
{
    UserEdit(std::min(cursor_, anchor_), std::abs(cursor_ - anchor_), text, false);
}

void NumberField::replace(qsizetype from, qsizetype length, const QString &with)
{
    from = std::clamp<qsizetype>(from, 0, text_.size());
    // The length is limited by what follows the clamped start, so the range lies within the text
    // as UserEdit needs it; a negative length counts as 0.
    UserEdit(from, std::clamp<qsizetype>(length, 0, text_.size() - from), with, false);
}

// Replaces length characters at from, a range the caller has already fitted to the text. Each
// record holds where the change was, how long the new text is and what it replaced, which is
// enough to reverse it without a copy of the whole text.
void NumberField::UserEdit(qsizetype from, qsizetype length, const QString &with, bool typing)
{
    if (length == 0 && with.isEmpty())
        return;
    QString removed = text_.mid(from, length);
    // A new edit makes the undone steps invalid, as their positions belong to the text before it.
    // The early return above keeps them when nothing changes.
    redo_.clear();
    Edit *last = undo_.empty() ? nullptr : &undo_.back();
    // Typing "123" at 5 first records position 5, length 1; the next keys arrive at 6 and 7, just
    // where the record ends, and raise its length to 3, so one undo removes all three. A move of
    // the caret, a deletion or a paste in between starts a new record.
    if (typing && last && last->typing && length == 0 && last->kept.isEmpty() && last->at + last->length == from)
        last->length += with.size();  // typed characters undo together
    else
        undo_.push_back({from, with.size(), removed, typing});
    text_.replace(from, length, with);
    cursor_ = anchor_ = from + with.size();
    Changed(from, removed, with);
}

// Reverses one record and pushes the record that reverses this in turn. For "123" typed at 5, the
// record (5, length 3, nothing kept) removes the digits and leaves (5, length 0, "123" kept),
// which puts them back when applied.
void NumberField::Apply(Edit edit, std::vector<Edit> &inverse)
{
    QString now = text_.mid(edit.at, edit.length);
    text_.replace(edit.at, edit.length, edit.kept);
    cursor_ = anchor_ = edit.at + edit.kept.size();
    // Not marked as typing, so characters typed after an undo or redo get a record of their own.
    inverse.push_back({edit.at, edit.kept.size(), now, false});
    Changed(edit.at, now, edit.kept);
}

// Ends each change of the text; text_, cursor_ and anchor_ must already hold their new values,
// because the scrolling and the events read them.
void NumberField::Changed(qsizetype at, const QString &removed, const QString &inserted)
{
    EnsureCursorVisible();
    RestartBlinking();
    update();
    if (removed.size() <= kTextInEvents && inserted.size() <= kTextInEvents) {
        // A replacement is reported as a removal followed by an insertion at the same place.
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, static_cast<int>(at), removed);
            QAccessible::updateAccessibility(&event);
        }
        if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(this, static_cast<int>(at), inserted);
            QAccessible::updateAccessibility(&event);
        }
    } else {
        QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextCursorEvent moved(this, static_cast<int>(cursor_));
    QAccessible::updateAccessibility(&moved);
    // Comes last, so a handler finds the box settled and may change the text itself.
    emit textChanged(text_);
}

void NumberField::backspace()
{
    if (hasSelectedText())
        insert(QString());
    else if (cursor_ > 0) {
        // A character outside the basic plane, such as an emoji, takes two QChars; removing one
        // would leave half a pair in the text.
        const qsizetype width = cursor_ > 1 && text_[cursor_ - 1].isLowSurrogate() ? 2 : 1;  // a whole character
        UserEdit(cursor_ - width, width, QString(), false);
    }
}

// Looks ahead for a high surrogate, as backspace looks back for a low one, and removes both halves
// of a pair.
void NumberField::del()
{
    if (hasSelectedText())
        insert(QString());
    else if (cursor_ < text_.size())
        UserEdit(cursor_, text_[cursor_].isHighSurrogate() && cursor_ + 1 < text_.size() ? 2 : 1, QString(), false);
}

void NumberField::cut()
{
    // Without a selection the clipboard keeps what it had.
    if (!hasSelectedText())
        return;
    copy();
    insert(QString());
}

void NumberField::copy() const
{
    if (hasSelectedText())
        QApplication::clipboard()->setText(selectedText());
}

void NumberField::paste() { insert(FirstLine(QApplication::clipboard()->text())); }

void NumberField::undo()
{
    if (undo_.empty())
        return;
    // The record is taken off the stack before it is applied, since Apply emits textChanged and a
    // handler that calls setText clears both stacks.
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    Apply(std::move(edit), redo_);
}

// Goes through Apply rather than UserEdit, which would clear redo_ and lose the steps still to be
// redone.
void NumberField::redo()
{
    if (redo_.empty())
        return;
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    std::vector<Edit> redone;
    Apply(std::move(edit), redone);
    undo_.push_back(std::move(redone.back()));
}

// Skips the run at the position, then the spaces after it. In "12.5 kg", 0 leads to 2, 2 to 3, 3
// to 5 past the space, and 5 to the end at 7.
qsizetype NumberField::NextWordStart(qsizetype position) const
{
    qsizetype p = position;
    if (p < text_.size() && KindOf(text_[p]) != Kind::Space) {
        const Kind kind = KindOf(text_[p]);
        while (p < text_.size() && KindOf(text_[p]) == kind)
            ++p;
    }
    while (p < text_.size() && KindOf(text_[p]) == Kind::Space)
        ++p;
    return p;
}

// The mirror of NextWordStart: spaces before the position first, then the run before them. In
// "12.5 kg", 7 leads to 5 and 5 to 3.
qsizetype NumberField::PreviousWordStart(qsizetype position) const
{
    qsizetype p = position;
    while (p > 0 && KindOf(text_[p - 1]) == Kind::Space)
        --p;
    if (p > 0) {
        const Kind kind = KindOf(text_[p - 1]);
        while (p > 0 && KindOf(text_[p - 1]) == kind)
            --p;
    }
    return p;
}

std::pair<qsizetype, qsizetype> NumberField::WordAt(qsizetype position) const
{
    if (text_.isEmpty())
        return {0, 0};
    // A position at the end of the text, as from a click right of it, takes the last run.
    position = std::clamp<qsizetype>(position, 0, text_.size() - 1);
    const Kind kind = KindOf(text_[position]);
    qsizetype begin = position, end = position + 1;
    while (begin > 0 && KindOf(text_[begin - 1]) == kind)
        --begin;
    while (end < text_.size() && KindOf(text_[end]) == kind)
        ++end;
    return {begin, end};
}

// Qt asks with ShortcutOverride before it runs a shortcut; accepting it makes the key arrive in
// keyPressEvent instead. A key newly handled there needs an entry here if a shortcut of the window
// could also claim it.
bool NumberField::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys the box acts on are its own, not the window's shortcuts.
        auto *key = static_cast<QKeyEvent *>(event);
        // The last condition claims plain printable characters, so a one-letter shortcut cannot
        // swallow them, and leaves combinations with Ctrl, Alt or Meta to the window unless listed
        // above.
        const bool own = key == QKeySequence::Copy || key == QKeySequence::Paste || key == QKeySequence::Cut
            || key == QKeySequence::Undo || key == QKeySequence::Redo || key == QKeySequence::SelectAll
            || key == QKeySequence::MoveToNextWord || key == QKeySequence::MoveToPreviousWord
            || key == QKeySequence::SelectNextWord || key == QKeySequence::SelectPreviousWord
            || key == QKeySequence::DeleteStartOfWord || key == QKeySequence::DeleteEndOfWord
            || key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left
            || key->key() == Qt::Key_Right || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || (!key->text().isEmpty() && key->text().front().isPrint()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)));
        if (own) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// The platform's key sequences are tried first and plain text last, so a key bound to an action
// does not also insert its character.
void NumberField::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        home(false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        end(false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        home(true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        end(true);
    } else if (event == QKeySequence::MoveToNextChar) {
        // With a selection the caret goes to its end.
        hasSelectedText() ? MoveTo(selectionEnd(), false) : cursorForward(false);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        hasSelectedText() ? MoveTo(selectionStart(), false) : cursorBackward(false);
    } else if (event == QKeySequence::SelectNextChar) {
        cursorForward(true);
    } else if (event == QKeySequence::SelectPreviousChar) {
        cursorBackward(true);
    } else if (event == QKeySequence::MoveToNextWord || event == QKeySequence::SelectNextWord) {
        cursorWordForward(event == QKeySequence::SelectNextWord);
    } else if (event == QKeySequence::MoveToPreviousWord || event == QKeySequence::SelectPreviousWord) {
        cursorWordBackward(event == QKeySequence::SelectPreviousWord);
    } else if (event == QKeySequence::DeleteEndOfWord) {
        // The caret is moved with marking to select up to the next word, and del removes that
        // selection. An existing selection is deleted alone.
        if (!hasSelectedText())
            cursorWordForward(true);
        del();
    } else if (event == QKeySequence::DeleteStartOfWord) {
        if (!hasSelectedText())
            cursorWordBackward(true);
        del();
    } else if (event == QKeySequence::Delete) {
        del();
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        backspace();
    } else if (const QString typed = event->text(); !typed.isEmpty() && typed.front().isPrint()
               && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Typing over a selection is not marked as typing, so it stays an undo step by itself: "1"
        // typed over a selection and then "2" make two steps.
        UserEdit(std::min(cursor_, anchor_), std::abs(cursor_ - anchor_), typed, !hasSelectedText());
    } else {
        // Enter, Esc, Tab, the arrows up and down: for the window.
        event->ignore();
        return;
    }
    event->accept();
}

// Applies the committed text before it takes over the new composition, so the composed text is
// shown at the caret's new place.
void NumberField::inputMethodEvent(QInputMethodEvent *event)
{
    // An event may commit nothing and still ask for a range to be removed.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (hasSelectedText()) {
            insert(event->commitString());
        } else {
            // The replacement start counts from the caret: with the caret at 8, a start of -2 and
            // a length of 2 replace characters 6 and 7. A selection, handled above, is replaced
            // instead of this range.
            const qsizetype from = std::clamp<qsizetype>(cursor_ + event->replacementStart(), 0, text_.size());
            UserEdit(from, std::clamp<qsizetype>(event->replacementLength(), 0, text_.size() - from),
                event->commitString(), false);
        }
    }
    preedit_ = event->preeditString();
    preedit_cursor_ = 0;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preedit_cursor_ = attribute.start;
    update();
    event->accept();
}

// Answers with a piece of up to 512 characters, starting at most 256 before the caret. The
// positions returned have to count from that same start.
QVariant NumberField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The text around the caret, not the whole of a text of millions.
    const qsizetype window = std::max<qsizetype>(0, cursor_ - kSurrounding);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        const QRect line = TextRect();
        return QRect(line.x() + qRound(XOf(cursor_)), line.y(), 1, line.height());
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        // With the caret at 1000 the piece begins at 744 and the answer is 256; with the caret at
        // 100 it begins at 0 and the answer is 100. ImAbsolutePosition gives the position in the
        // whole text.
        return static_cast<int>(cursor_ - window);
    case Qt::ImAnchorPosition:
        // An anchor outside the piece is reported at its nearer end.
        return static_cast<int>(std::clamp<qsizetype>(anchor_ - window, 0, 2 * kSurrounding));
    case Qt::ImSurroundingText:
        return text_.mid(window, 2 * kSurrounding);
    case Qt::ImCurrentSelection:
        // A selection of more than 256 characters is reported as empty rather than copied.
        return std::abs(cursor_ - anchor_) <= kSurrounding ? selectedText() : QString();
    case Qt::ImTextBeforeCursor:
        return text_.mid(window, cursor_ - window);
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, kSurrounding);
    case Qt::ImAbsolutePosition:
        return static_cast<qlonglong>(cursor_);
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNoPredictiveText);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// In widget coordinates; an empty rectangle means that the character is out of view.
QRect NumberField::characterRect(qsizetype position) const
{
    if (position < first_ || position >= text_.size())
        return QRect();
    const QRect line = TextRect();
    const qreal x = XOf(position), next = XOf(position + 1);
    if (x > line.width())
        return QRect();
    // At least one pixel wide, so a character without width, such as a combining mark, is not
    // taken for one out of view.
    return QRectF(line.x() + x, line.y(), std::max<qreal>(next - x, 1), line.height()).toAlignedRect();
}

// The boundary between characters nearest to the point, whatever its height. With characters 10
// wide and first_ at 5, a point 27 into the line is nearest to boundary 3 and gives 8.
qsizetype NumberField::positionAt(QPoint point) const
{
    QTextLayout layout(VisibleText());
    LayOut(layout);
    return first_ + layout.lineAt(0).xToCursor(point.x() - TextRect().x());
}

void NumberField::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        event->accept();  // the X11 selection is pasted where the button comes up
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt delivers the third click as an ordinary press, so it is known by the timer the double
    // click started and by its distance from that click.
    if (triple_click_.isActive() && (at - double_click_at_).manhattanLength() < QApplication::startDragDistance()) {
        triple_click_.stop();
        selectAll();
    } else {
        MoveTo(positionAt(at), event->modifiers() & Qt::ShiftModifier);
    }
    // Set after a triple click too, so the release hands the whole text to the selection
    // clipboard.
    selecting_ = true;
}

void NumberField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const auto [begin, end] = WordAt(positionAt(event->position().toPoint()));
    setSelection(begin, end - begin);
    double_click_at_ = event->position().toPoint();
    triple_click_.start(QApplication::doubleClickInterval(), this);
    // A drag after a double click leaves the word selected as it is. The release then copies
    // nothing, so the word goes to the selection clipboard here.
    selecting_ = false;
    ToSelectionClipboard();
}

void NumberField::mouseMoveEvent(QMouseEvent *event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for timerEvent, which needs to know on which side of the box the pointer is while the
    // mouse rests.
    pointer_ = event->position().toPoint();
    const QRect line = TextRect();
    if (pointer_.x() < line.left() || pointer_.x() > line.right()) {
        // A running timer is not started again, since steady mouse movement would keep putting off
        // its next tick. At 50 milliseconds a tick it selects about 20 characters a second.
        if (!scroll_timer_.isActive())
            scroll_timer_.start(50, this);
    } else {
        scroll_timer_.stop();
        MoveTo(positionAt(pointer_), true);
    }
}

void NumberField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection()) {
            // The caret goes to the pointer first and drops the selection, so the text is inserted
            // there and replaces nothing.
            MoveTo(positionAt(event->position().toPoint()), false);
            insert(FirstLine(clipboard->text(QClipboard::Selection)));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Otherwise the selection would go on growing after the button is up.
    scroll_timer_.stop();
    if (selecting_)
        ToSelectionClipboard();
    selecting_ = false;
}

// supportsSelection is true where the system has a separate mouse selection, as X11 does;
// elsewhere this does nothing.
void NumberField::ToSelectionClipboard() const
{
    QClipboard *clipboard = QApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// Serves the caret's blinking, the scrolling while selecting and the wait for a third click, told
// apart by timer id.
void NumberField::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blink_.timerId()) {
        caret_on_ = !caret_on_;
        update();
    } else if (event->timerId() == scroll_timer_.timerId()) {
        // Selecting beyond an end of the box scrolls it a character at a time.
        MoveTo(cursor_ + (pointer_.x() < TextRect().left() ? -1 : 1), true);
    } else if (event->timerId() == triple_click_.timerId()) {
        // The timer would repeat, and mousePressEvent takes an active one as a sign that a third
        // click is still in time.
        triple_click_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

// Shows the caret at once and starts its period anew, so it stays visible while it moves or the
// user types.
void NumberField::RestartBlinking()
{
    caret_on_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a full cycle, so the caret changes at half of it: 1000 gives 500 on
    // and 500 off. A time of 0 means no blinking, and the caret stays on.
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void NumberField::focusInEvent(QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        // Focus that comes from the keyboard or the program selects everything, so the next typed
        // character replaces the old text. A click keeps the caret where the press puts it.
        selectAll();
        break;
    default:  // a mouse click, the window's activation, a closed menu
        break;
    }
    RestartBlinking();
    update();
    QWidget::focusInEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    // The selection survives a switch to another window or an open popup menu, after which the
    // focus usually returns here.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    blink_.stop();
    caret_on_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void NumberField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrower box may have lost the caret, and a wider one may have room for text on the left.
    EnsureCursorVisible();
}

void NumberField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Both change the width of characters or the frame, so the size hints and first_ no longer
    // fit.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        EnsureCursorVisible();
    }
}

namespace {

// A screen reader reads the box as an edit box: its caption as its name, its
// hint as its description, its text a part at a time.
class NumberFieldAccessible final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface {
public:
    explicit NumberFieldAccessible(NumberField *field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    NumberField *field() const { return static_cast<NumberField *>(object()); }

    // The casts matter: with several base classes each interface has its own address within the
    // object, and a plain this passed as void pointer would be read as the wrong one.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        // The value is the text itself; name, description and the rest come from the widget.
        return t == QAccessible::Value ? field()->text() : QAccessibleWidget::text(t);
    }

    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    QString text(int start, int end) const override { return field()->text().mid(start, end - start); }
    int cursorPosition() const override { return static_cast<int>(field()->cursorPosition()); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && field()->hasSelectedText()) {
            *start = static_cast<int>(field()->selectionStart());
            *end = static_cast<int>(field()->selectionEnd());
        }
    }
    // The box has a single selection, so adding one replaces it, and the index in the calls below
    // is ignored.
    void addSelection(int start, int end) override { field()->setSelection(start, end - start); }
    void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }
    void removeSelection(int) override { field()->deselect(); }

    QRect characterRect(int offset) const override
    {
        const QRect rect = field()->characterRect(offset);
        // Screen coordinates are wanted here. An empty rectangle is passed on unmoved, still
        // meaning out of view.
        return rect.isEmpty() ? rect : QRect(field()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return static_cast<int>(field()->positionAt(field()->mapFromGlobal(point)));
    }
    // The view follows the caret, so the text is scrolled by placing the caret at the start of the
    // passage.
    void scrollToSubstring(int start, int) override { field()->setCursorPosition(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

    // Gives the unit around an offset and its range, end exclusive. In "12.5 kg" the word at 3 is
    // "5", from 3 to 4; at the end of the text a character is an empty string.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        const QString &text = field()->text();
        offset = std::clamp(offset, 0, static_cast<int>(text.size()));
        switch (boundary) {
        case QAccessible::CharBoundary:
            *start = offset;
            *end = std::min(offset + 1, static_cast<int>(text.size()));
            break;
        case QAccessible::WordBoundary: {
            const auto [begin, finish] = field()->WordAt(offset);
            *start = static_cast<int>(begin);
            *end = static_cast<int>(finish);
            break;
        }
        default:  // one line: the whole text
            *start = 0;
            *end = static_cast<int>(text.size());
            break;
        }
        return text.mid(*start, *end - *start);
    }
    // Finds the unit at the offset, then the one holding the character just before it. In "12.5
    // kg" the word before offset 5 is the space at 4, since spaces count as a unit.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        int from = 0, to = 0;
        textAtOffset(offset, boundary, &from, &to);
        // Nothing comes before the first unit; with line boundaries that is the result for each
        // offset, as the text is one line.
        if (from == 0) {
            *start = *end = 0;
            return QString();
        }
        return textAtOffset(from - 1, boundary, start, end);
    }
    // The unit that starts where the one at the offset ends: in "12.5 kg" the word after offset 0
    // is ".", from 2 to 3.
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        int from = 0, to = 0;
        textAtOffset(offset, boundary, &from, &to);
        if (to >= characterCount()) {
            *start = *end = characterCount();
            return QString();
        }
        return textAtOffset(to, boundary, start, end);
    }

    // These edits go through replace, which fits the range to the text and records them, so the
    // user can undo what an assistive tool has changed.
    void deleteText(int start, int end) override { field()->replace(start, end - start, QString()); }
    void insertText(int offset, const QString &text) override { field()->replace(offset, 0, text); }
    void replaceText(int start, int end, const QString &text) override { field()->replace(start, end - start, text); }
};

}  // namespace

// Creates the interface for a number field; an object of another class gives null.
QAccessibleInterface *NumberField::AccessibleFor(QObject *object)
{
    auto *field = qobject_cast<NumberField *>(object);
    return field ? new NumberFieldAccessible(field) : nullptr;
}

}  // namespace platform
