/*
 * Answers a screen reader's questions about the text at, before or after an offset. Words go
 * through Word, which takes a piece from wordPiece, finds the word in it and shifts the result
 * back to offsets of the whole text. Other units come from the subclass's span; a neighbour is
 * found by stepping just outside that span and asking textAtOffset there. Without a neighbour both
 * offsets are -1.
 */
#include "widgets/accessible_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace widgets {

void *AccessibleText::interface_cast(QAccessible::InterfaceType type)
{
    // The cast moves the pointer to the text interface's part of the object, which a caller
    // holding a void * could not do.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleText::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    return state;
}

QString AccessibleText::Word(int offset, Toward toward, int *start, int *end) const
{
    // Before and After stay within the piece: from its last word After finds none, even if the
    // text goes on.
    const auto [piece, from] = wordPiece(std::clamp(offset, 0, characterCount()));
    const auto [begin, finish] = WordAsQtReadsIt(piece, offset - from, toward);
    if (begin < 0) {
        *start = *end = -1;  // no word there
        return QString();
    }
    *start = from + begin;
    *end = from + finish;
    return piece.mid(begin, finish - begin);
}

QString AccessibleText::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
{
    if (boundary == QAccessible::WordBoundary)
        return Word(offset, Toward::At, start, end);
    const auto [begin, finish] = span(std::clamp(offset, 0, characterCount()), boundary);
    *start = begin;
    *end = finish;
    return text(begin, finish);
}

QString AccessibleText::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
{
    if (boundary == QAccessible::WordBoundary)
        return Word(offset, Toward::Before, start, end);
    const int begin = span(std::clamp(offset, 0, characterCount()), boundary).first;
    if (begin == 0) {
        // No character before the first (or after the last), as Qt's text
        // boxes answer.
        *start = *end = -1;
        return QString();
    }
    // In a one-line box of 5 characters, offset 5 has the character span [5, 5), so the character
    // at 4 is asked for: [4, 5).
    return textAtOffset(begin - 1, boundary, start, end);
}

QString AccessibleText::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
{
    if (boundary == QAccessible::WordBoundary)
        return Word(offset, Toward::After, start, end);
    const int finish
        = after(span(std::clamp(offset, 0, characterCount()), boundary).second, boundary);
    // Without this a one-line box, whose line span is the whole text, would give its only line
    // again as the next.
    if (finish >= characterCount()) {
        *start = *end = -1;
        return QString();
    }
    return textAtOffset(finish, boundary, start, end);
}

QString AccessibleText::attributes(int, int *start, int *end) const
{
    // A text without attributes is one run. A screen reader reads a line up
    // to the end of the run around the caret: an empty run would cut it.
    *start = 0;
    *end = characterCount();
    return QString();
}

std::pair<int, int> AccessibleText::WordIn(QStringView piece, int offset)
{
    if (piece.isEmpty())
        return {0, 0};
    // An offset at the end counts as the last character: in "ab cd" 5 becomes 4 and gives [3, 5).
    offset = std::clamp(offset, 0, static_cast<int>(piece.size()) - 1);
    QTextBoundaryFinder finder(
        QTextBoundaryFinder::Word, piece.data(), static_cast<int>(piece.size()));
    finder.setPosition(offset);
    const int begin
        = finder.isAtBoundary() ? offset : static_cast<int>(finder.toPreviousBoundary());
    finder.setPosition(offset);
    const qsizetype end = finder.toNextBoundary();
    return {std::max(begin, 0), end < 0 ? static_cast<int>(piece.size()) : static_cast<int>(end)};
}

std::pair<int, int> AccessibleText::WordAsQtReadsIt(QStringView piece, int offset, Toward toward)
{
    const int length = static_cast<int>(piece.size());
    offset = std::clamp(offset, 0, length);
    if (toward == Toward::Before && offset == 0)
        return {-1, -1};
    // At the end of the piece At gives an empty word, and Before gives none even if a word
    // precedes it.
    if (offset == length)
        return toward == Toward::At ? std::pair{offset, offset} : std::pair{-1, -1};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, piece.data(), length);
    // Boundaries inside a run of other characters neither start nor end an item and are passed
    // over. In "ab, cd" the one at 3, between comma and space, is such: At for offset 3 gives [2,
    // 4).
    const auto ends_item = [&finder] {
        return bool(finder.boundaryReasons()
            & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    const auto back = [&] {
        while (finder.toPreviousBoundary() > 0 && !ends_item()) {}
        return static_cast<int>(std::max<qsizetype>(finder.position(), 0));
    };
    const auto forward = [&] {
        while (finder.toNextBoundary() < length && finder.position() >= 0 && !ends_item()) {}
        return static_cast<int>(finder.position() < 0 ? length : finder.position());
    };
    finder.setPosition(offset);
    if (toward == Toward::After) {
        // The first step ends the unit around offset, the second the one after it: "ab cd" from 1
        // gives [2, 3), the space.
        const int start = forward();
        if (start >= length)
            return {-1, -1};  // no word after the last
        return {start, forward()};
    }
    // Back to where an item starts or ends, the offset itself included.
    while (!ends_item() && finder.toPreviousBoundary() > 0) {}
    const int near = static_cast<int>(std::max<qsizetype>(finder.position(), 0));
    if (toward == Toward::At)
        return {near, forward()};
    if (near == 0)
        return {-1, -1};  // no word before the first
    return {back(), near};
}

}  // namespace widgets
