// A one-line edit box for texts of any length, as the number box needs
// them: a thin widget over the editing (line_editing.h), its keys and input
// method (line_keys.h) and the part on screen (visible_slice.h), so that a
// keystroke costs the same with ten digits or ten million. It answers keys
// and the mouse as Qt's line edit
// does (the keys of the platform's key bindings, the X11 selection, the
// caret kept in view), with these differences, which the program asks for:
// no length limit, no menu of its own (the window has one), a pasted text
// joined into one line, Enter and Esc left to the window, no drag and drop.
#pragma once

#include "widgets/line_editing.h"
#include "widgets/text_pointer.h"
#include "widgets/visible_slice.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QWidget>

#include <utility>
#include <vector>

class QAccessibleInterface;
class QStyleOptionFrame;

namespace widgets {

class NumberField : public QWidget {
    Q_OBJECT
public:
    explicit NumberField(QWidget *parent = nullptr);
    ~NumberField() override;

    const QString &text() const { return editing_.text(); }
    // Replaces the whole text, puts the caret at its end, selects nothing and
    // forgets what could be undone. The same text again changes nothing.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    // Puts text in place of the selection, or at the caret, as typed.
    void insert(const QString &text);

    qsizetype cursorPosition() const { return editing_.cursor(); }
    void setCursorPosition(qsizetype position) { Move(position, false); }
    bool hasSelectedText() const { return editing_.hasSelection(); }
    QString selectedText() const { return editing_.selectedText(); }
    qsizetype selectionStart() const { return hasSelectedText() ? editing_.selectionStart() : -1; }
    qsizetype selectionEnd() const { return editing_.selectionEnd(); }
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect() { Move(cursorPosition(), false); }

    // Edits as the user makes them: each can be undone.
    void backspace();
    void del();
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void undo();
    void redo();
    bool isUndoAvailable() const { return editing_.isUndoAvailable(); }
    bool isRedoAvailable() const { return editing_.isRedoAvailable(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // What assistive technology reads of a box (accessibility.cpp asks).
    static QAccessibleInterface *AccessibleFor(QObject *object);
    // Where the character at position stands in the box (empty when it is
    // not on screen), and the position nearest to a point in the box.
    QRect characterRect(qsizetype position) const;
    qsizetype positionAt(QPoint point) const;
    // Replaces characters as an edit of the user's (for assistive technology).
    void replace(qsizetype from, qsizetype length, const QString &with);

signals:
    // Every change of the text: typing, deleting, cutting, pasting, undoing,
    // and a change made by the program.
    void textChanged(const QString &text);
    // A paste whose text the clipboard offered and did not give (on X11, a
    // long transfer its owner was too slow for): the box is as it was.
    void pasteLost();

protected:  // drawing, and the box's size and font
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;  // the caret's blinking

protected:                               // keys, input methods and the focus
    bool event(QEvent *event) override;  // the box's keys before the window's shortcuts
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

protected:  // the pointer (number_field_pointer.cpp, with the blinking)
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void InitStyleOption(QStyleOptionFrame &option) const;
    QRect TextRect() const;
    void Move(qsizetype position, bool mark);
    // Runs an operation of the editing, then brings the widget up to date.
    template <class Operation> void Edit(Operation operation)
    {
        const qsizetype old_cursor = cursorPosition(), old_anchor = editing_.anchor();
        operation(editing_);
        Updated(old_cursor, old_anchor);
    }
    // After every call of the editing: scroll, repaint and tell.
    void Updated(qsizetype old_cursor, qsizetype old_anchor);
    // What changed, as a screen reader follows it (number_field_accessible.cpp).
    void TellScreenReaders(const std::vector<LineEditing::Change> &changes, qsizetype old_cursor,
        qsizetype old_anchor);
    void RestartBlinking();

    LineEditing editing_;
    VisibleSlice slice_;
    ClickCounter clicks_;
    QString preedit_;
    int preedit_cursor_ = 0;
    bool selecting_ = false, caret_on_ = false;
    // Caret and selection moves are not told (the focus event that follows
    // tells them).
    bool quiet_ = false;
    QBasicTimer blink_;
};

}  // namespace widgets
