// A one-line edit box for texts of any length, as the number box needs
// them. It lays out only the characters on screen, so that a keystroke
// costs the same with ten digits or ten million. Otherwise it is the classic
// edit box: a blinking caret, selection by mouse (a double click selects a
// word, a triple click everything), by keyboard and by the program, Home and
// End, words with Ctrl, cut, copy and paste (and the X11 selection: what is
// selected is offered, a middle click pastes), undo and redo, input methods,
// the whole text selected when the box gets the focus by keyboard or by the
// program, a change event on every change of the text, no menu of its own,
// and what a screen reader reads of an edit box.
#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QAccessibleInterface;
class QStyleOptionFrame;
class QTextLayout;

namespace platform {

class NumberField : public QWidget {
    Q_OBJECT
public:
    explicit NumberField(QWidget *parent = nullptr);
    ~NumberField() override;

    const QString &text() const { return text_; }
    // Replaces the whole text, puts the caret at its end, selects nothing and
    // forgets what could be undone. The same text again changes nothing.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    // Puts text in place of the selection, or at the caret.
    void insert(const QString &text);

    qsizetype cursorPosition() const { return cursor_; }
    void setCursorPosition(qsizetype position) { MoveTo(position, false); }
    bool hasSelectedText() const { return cursor_ != anchor_; }
    QString selectedText() const;
    qsizetype selectionStart() const { return hasSelectedText() ? std::min(cursor_, anchor_) : -1; }
    qsizetype selectionEnd() const { return std::max(cursor_, anchor_); }
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect() { MoveTo(cursor_, false); }

    // Caret moves; with mark the selection follows them.
    void home(bool mark) { MoveTo(0, mark); }
    void end(bool mark) { MoveTo(text_.size(), mark); }
    void cursorForward(bool mark, qsizetype steps = 1) { MoveTo(cursor_ + steps, mark); }
    void cursorBackward(bool mark, qsizetype steps = 1) { MoveTo(cursor_ - steps, mark); }
    void cursorWordForward(bool mark) { MoveTo(NextWordStart(cursor_), mark); }
    void cursorWordBackward(bool mark) { MoveTo(PreviousWordStart(cursor_), mark); }

    // Edits as the user makes them: each can be undone.
    void backspace();
    void del();
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();
    bool isUndoAvailable() const { return !undo_.empty(); }
    bool isRedoAvailable() const { return !redo_.empty(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // What assistive technology reads of a box (accessibility.cpp asks).
    static QAccessibleInterface *AccessibleFor(QObject *object);
    // Where the character at position stands in the box (empty when it is
    // not on screen), and the position nearest to a point in the box.
    QRect characterRect(qsizetype position) const;
    qsizetype positionAt(QPoint point) const;
    // The run of word characters, of blanks or of other characters around
    // position, as a double click selects it: [begin, end).
    std::pair<qsizetype, qsizetype> WordAt(qsizetype position) const;
    // Replaces characters as an edit of the user's (for assistive technology).
    void replace(qsizetype from, qsizetype length, const QString &with);

signals:
    // Every change of the text: typing, deleting, cutting, pasting, undoing,
    // and a change made by the program.
    void textChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // An edit that can be applied: the characters at..at + length of the
    // text are replaced by kept, and the edit that undoes it comes back.
    struct Edit {
        qsizetype at = 0, length = 0;
        QString kept;
        bool typing = false;  // one typed character, which joins the one before
    };

    void InitStyleOption(QStyleOptionFrame &option) const;
    QRect TextRect() const;
    // More characters than the box can show, however narrow they are.
    qsizetype Reach() const;
    // The characters from first_ that fill the box, laid out; and the x of a
    // position in it (positions left of first_ are off screen).
    QString VisibleText() const;
    void LayOut(QTextLayout &layout) const;
    qreal XOf(qsizetype position) const;

    void Apply(Edit edit, std::vector<Edit> &inverse);
    void UserEdit(qsizetype from, qsizetype length, const QString &with, bool typing);
    void Changed(qsizetype at, const QString &removed, const QString &inserted);
    void MoveTo(qsizetype position, bool mark);
    void Selected(qsizetype old_cursor, qsizetype old_anchor);
    void EnsureCursorVisible();
    qsizetype NextWordStart(qsizetype position) const;
    qsizetype PreviousWordStart(qsizetype position) const;
    void ToSelectionClipboard() const;
    void RestartBlinking();

    QString text_;
    qsizetype cursor_ = 0, anchor_ = 0;
    qsizetype first_ = 0;  // the first character on screen
    QString preedit_;
    int preedit_cursor_ = 0;
    std::vector<Edit> undo_, redo_;
    bool selecting_ = false, caret_on_ = false;
    QPoint pointer_;
    QBasicTimer blink_, scroll_timer_, triple_click_;
    QPoint double_click_at_;
};

}  // namespace platform
