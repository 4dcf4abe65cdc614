#include "widgets/accessible_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace widgets {

void *AccessibleText::interface_cast(QAccessible::InterfaceType type)
{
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

QString AccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
{
    const auto [begin, finish] = span(std::clamp(offset, 0, characterCount()), boundary);
    *start = begin;
    *end = finish;
    return text(begin, finish);
}

QString AccessibleText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
{
    const int begin = span(std::clamp(offset, 0, characterCount()), boundary).first;
    if (begin == 0) {
        *start = *end = 0;
        return QString();
    }
    return textAtOffset(begin - 1, boundary, start, end);
}

QString AccessibleText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
{
    const int finish = after(span(std::clamp(offset, 0, characterCount()), boundary).second, boundary);
    if (finish >= characterCount()) {
        *start = *end = characterCount();
        return QString();
    }
    return textAtOffset(finish, boundary, start, end);
}

QString AccessibleText::attributes(int offset, int *start, int *end) const
{
    *start = *end = offset;
    return QString();
}

std::pair<int, int> AccessibleText::WordIn(QStringView piece, int offset)
{
    if (piece.isEmpty())
        return {0, 0};
    offset = std::clamp(offset, 0, static_cast<int>(piece.size()) - 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, piece.data(), static_cast<int>(piece.size()));
    finder.setPosition(offset);
    const int begin = finder.isAtBoundary() ? offset : static_cast<int>(finder.toPreviousBoundary());
    finder.setPosition(offset);
    const qsizetype end = finder.toNextBoundary();
    return {std::max(begin, 0), end < 0 ? static_cast<int>(piece.size()) : static_cast<int>(end)};
}

}  // namespace widgets
