#include "widgets/accessible_text.h"
#include "widgets/number_field.h"

#include <algorithm>

namespace widgets {

namespace {

// How far from an offset a screen reader's word may reach.
constexpr qsizetype kWordReach = 4096;

// A screen reader reads the box as an edit box: its caption as its name, its
// hint as its description, its text a part at a time.
class NumberFieldAccessible final : public AccessibleText, public QAccessibleEditableTextInterface {
public:
    explicit NumberFieldAccessible(NumberField *field) : AccessibleText(field, QAccessible::EditableText) {}

    NumberField *field() const { return static_cast<NumberField *>(object()); }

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
        return t == QAccessible::Value ? field()->text() : AccessibleText::text(t);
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
    void addSelection(int start, int end) override { field()->setSelection(start, end - start); }
    void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }
    void removeSelection(int) override { field()->deselect(); }

    QRect characterRect(int offset) const override
    {
        const QRect rect = field()->characterRect(offset);
        return rect.isEmpty() ? rect : QRect(field()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return static_cast<int>(field()->positionAt(field()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { field()->setCursorPosition(start); }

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

    // Words are looked for near the offset only.
    std::pair<QString, int> wordPiece(int offset) const override
    {
        const int from = static_cast<int>(std::max<qsizetype>(0, offset - kWordReach));
        return {field()->text().mid(from, 2 * kWordReach), from};
    }

    void deleteText(int start, int end) override { field()->replace(start, end - start, QString()); }
    void insertText(int offset, const QString &text) override { field()->replace(offset, 0, text); }
    void replaceText(int start, int end, const QString &text) override { field()->replace(start, end - start, text); }
};

}  // namespace

QAccessibleInterface *NumberField::AccessibleFor(QObject *object)
{
    auto *field = qobject_cast<NumberField *>(object);
    return field ? new NumberFieldAccessible(field) : nullptr;
}

}  // namespace widgets
