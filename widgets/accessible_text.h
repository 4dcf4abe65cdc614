// What a screen reader reads of a text box, answered from the box's own
// questions: how long its text is, a part of it, and the span of the
// character, word or line around an offset. Nothing asks for the whole text
// of a box of millions of characters.
#pragma once

#include <QAccessibleWidget>

#include <utility>

namespace widgets {

class AccessibleText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    using QAccessibleTextInterface::text;
    using QAccessibleWidget::QAccessibleWidget;
    using QAccessibleWidget::text;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // The unit of text around offset, [begin, end); words are read from
    // wordPiece instead.
    virtual std::pair<int, int> span(int offset, QAccessible::TextBoundaryType boundary) const = 0;
    // The piece of text the words around offset are looked for in (its line,
    // or the part of a long line near offset), and where it starts.
    virtual std::pair<QString, int> wordPiece(int offset) const = 0;

    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override;
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override;
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override;
    QString attributes(int offset, int *start, int *end) const override;

protected:
    // Where the unit after the one ending at end starts: end itself, or past
    // a separator that belongs to neither.
    virtual int after(int end, QAccessible::TextBoundaryType) const { return end; }

public:
    // The span of the word around offset in a piece of text, by Unicode's
    // word rules; offsets count within the piece.
    static std::pair<int, int> WordIn(QStringView piece, int offset);
    // The word at, before or after offset as Qt reads it of a line edit: by
    // Unicode's word rules, a word ending only where a word or a run of
    // other characters ends.
    enum class Toward { At, Before, After };
    static std::pair<int, int> WordAsQtReadsIt(QStringView piece, int offset, Toward toward);

private:
    QString Word(int offset, Toward toward, int *start, int *end) const;
};

}  // namespace widgets
