// What a screen reader reads of a one-line edit box: its caption as its name,
// its hint as its description, its text a part at a time. For any box that
// answers a QLineEdit's questions (text, caret, selection); how a box places
// its characters and takes an edit is its own.
#pragma once

#include "widgets/accessible_text.h"

#include <QString>

#include <algorithm>
#include <utility>

namespace widgets {

template <class Box>
class LineAccessible : public AccessibleText, public QAccessibleEditableTextInterface {
public:
    explicit LineAccessible(Box *box) : AccessibleText(box, QAccessible::EditableText) {}

    Box *box() const { return static_cast<Box *>(object()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return AccessibleText::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleText::state();
        state.editable = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? box()->text() : AccessibleText::text(t);
    }

    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QString text(int start, int end) const override
    {
        return box()->text().mid(start, end - start);
    }
    int cursorPosition() const override { return static_cast<int>(box()->cursorPosition()); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && selectionCount() > 0) {
            *start = static_cast<int>(box()->selectionStart());
            *end = static_cast<int>(box()->selectionEnd());
        }
    }
    void addSelection(int start, int end) override { box()->setSelection(start, end - start); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }
    void removeSelection(int) override { box()->deselect(); }
    void scrollToSubstring(int start, int) override { box()->setCursorPosition(start); }

    std::pair<int, int> span(int offset, QAccessible::TextBoundaryType boundary) const override
    {
        const int length = characterCount();
        switch (boundary) {
        case QAccessible::CharBoundary:
            return {offset, std::min(offset + 1, length)};
        default:  // one line: the whole text
            return {0, length};
        }
    }

    // Words are looked for near the offset only: a box may hold millions of
    // characters.
    std::pair<QString, int> wordPiece(int offset) const override
    {
        constexpr qsizetype kWordReach = 4096;
        const int from = static_cast<int>(std::max<qsizetype>(0, offset - kWordReach));
        return {box()->text().mid(from, 2 * kWordReach), from};
    }

    void deleteText(int start, int end) override { replace(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replace(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override
    {
        replace(start, end, text);
    }

protected:
    // The text from start to end replaced as the user's edit.
    virtual void replace(int start, int end, const QString &text) = 0;
};

}  // namespace widgets
