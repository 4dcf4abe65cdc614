// A read-only box of many lines, as a memo shows a listing: a fixed-pitch
// face, long lines wrapped at the box's width, a vertical scroll bar, a caret
// that the arrow, Home, End and page keys move (with Shift, they select),
// selection by mouse (and all of it with Ctrl+A), copying, and what a screen
// reader reads of a read-only text. It takes Enter for itself. It holds no text of its own: it asks its Lines for the
// few lines on screen, so ten million lines cost no more than ten, and a
// copied selection is written out only when it is pasted.
//
// It scrolls by lines, as the classic memo does: the scroll bar's value is
// the first line shown.
#pragma once

#include "widgets/text_pointer.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QString>

#include <map>
#include <memory>
#include <utility>

class QAccessibleInterface;
class QMimeData;
class QTextLayout;

namespace widgets {

class ListingView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The text the box shows: its lines joined by line feeds. Offsets count
    // the characters of that text from 0.
    class Lines {
    public:
        virtual ~Lines() = default;
        virtual qint64 count() const = 0;
        virtual QString line(qint64 n) const = 0;
        virtual qint64 length() const = 0;             // of the whole text
        virtual qint64 offset(qint64 line) const = 0;  // where the line starts
        virtual qint64 lineAt(qint64 offset) const = 0;
        virtual QString text(qint64 from, qint64 to) const = 0;
    };

    explicit ListingView(QWidget *parent = nullptr);
    ~ListingView() override;

    // Shows these lines from the first, with nothing selected. The lines
    // must not change while they are shown (or copied).
    void setLines(std::shared_ptr<const Lines> lines);
    void clear();
    const std::shared_ptr<const Lines> &lines() const { return lines_; }

    // The selection, between the anchor (where it was started) and the
    // position (where it was extended to).
    qint64 anchor() const { return anchor_; }
    qint64 position() const { return position_; }
    void setSelection(qint64 anchor, qint64 position);
    bool hasSelectedText() const { return anchor_ != position_; }
    QString selectedText() const;
    void selectAll();
    void copy() const;

    qint64 firstVisibleLine() const;
    // Scrolls as little as shows the line (or the character at offset).
    void ensureLineVisible(qint64 line);
    void ensureOffsetVisible(qint64 offset);

    // Where the character at offset stands in the box's viewport (empty when
    // not on screen), and the offset of the character at a viewport point.
    QRect characterRect(qint64 offset) const;
    qint64 offsetAt(QPoint point) const;
    // The word around offset, as a double click selects it, and the line
    // holding it without its line break: [begin, end).
    std::pair<qint64, qint64> wordSpan(qint64 offset) const;
    std::pair<qint64, qint64> lineSpan(qint64 offset) const;

    // What assistive technology reads of a box (accessibility.cpp asks).
    static QAccessibleInterface *AccessibleFor(QObject *object);

protected:  // drawing the lines on screen, laid out at the box's width
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

protected:  // keys move the caret, scroll, select all and copy
    // The listing's keys come before the window's shortcuts; the focus
    // coming or going repaints the selection.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

protected:  // the pointer selects
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:

    static constexpr int kMargin = 4;  // around the text, as a text document has
    static constexpr qint64 kCachedLayouts = 512;
    friend struct ListingViewKeys;

    qint64 count() const;
    // The line laid out at the box's width; kept while it is on screen.
    std::shared_ptr<QTextLayout> Layout(qint64 line) const;
    int LineHeight(qint64 line) const;
    void Relayout();
    // As far as the bar scrolls (from the last lines), and its page (from the
    // lines at the top).
    void UpdateScrollRange();
    void UpdatePageStep();
    // Each line on screen with the top of its layout in the viewport.
    template <class Visit> void ForEachVisibleLine(Visit visit) const;
    void SelectTo(qint64 offset);
    // The caret moved as a read-only text box moves it; with extend, the
    // anchor stays.
    enum class Move { Left, Right, WordLeft, WordRight, Up, Down, RowStart, RowEnd, PageUp, PageDown, Start, End };
    void MoveCaret(Move move, bool extend);
    qint64 RowMoved(qint64 offset, int rows, qreal x) const;  // rows up (< 0) or down, at x
    qreal CaretX(qint64 offset) const;
    void Scroll(QAbstractSlider::SliderAction action);
    void DragTick();
    // A line as a triple click selects it: with its line break.
    std::pair<qint64, qint64> LineWithBreak(qint64 offset) const;
    void ToSelectionClipboard() const;
    QMimeData *SelectionData() const;  // the selection, written out when pasted
    void SelectionChanged(qint64 old_anchor, qint64 old_position);

    std::shared_ptr<const Lines> lines_;
    qint64 anchor_ = 0, position_ = 0;
    qreal caret_x_ = -1;  // where moves up and down keep the caret; < 0: where it is
    mutable std::map<qint64, std::shared_ptr<QTextLayout>> layouts_;
    // Selecting with the mouse.
    ClickCounter clicks_;
    SelectionUnit unit_;
    bool selecting_ = false;
    DragScroll scroll_;
    QPoint pointer_;
};

}  // namespace widgets
