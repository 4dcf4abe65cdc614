// A read-only box of many lines, as a memo shows a listing: a fixed-pitch
// face, long lines wrapped at the box's width, a vertical scroll bar, a caret
// that the arrow, Home, End and page keys move (with Shift, they select),
// selection by mouse (and all of it with Ctrl+A), copying, and what a screen
// reader reads of a read-only text. It takes Enter for itself. A thin widget
// over parts that know no display: the lines laid out (listing_layout.h),
// the selection (listing_selection.h) and the keys (listing_keys.h). It holds
// no text of its own: it asks its Lines for the few lines on screen, so ten
// million lines cost no more than ten, and a copied selection is written out
// only when it is pasted.
//
// It scrolls by lines, as the classic memo does: the scroll bar's value is
// the first line shown.
#pragma once

#include "widgets/listing_layout.h"
#include "widgets/listing_selection.h"
#include "widgets/text_pointer.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QString>

#include <memory>
#include <utility>

class QAccessibleInterface;
class QMimeData;

namespace widgets {

class ListingView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The text the box shows: its lines joined by line feeds.
    using Lines = ListingLines;

    explicit ListingView(QWidget *parent = nullptr);
    ~ListingView() override;

    // Shows these lines from the first, with nothing selected. The lines
    // must not change while they are shown (or copied).
    void setLines(std::shared_ptr<const Lines> lines);
    void clear();
    const std::shared_ptr<const Lines> &lines() const { return layout_.lines(); }

    // The selection, between the anchor (where it was started) and the
    // position (where it was extended to).
    qint64 anchor() const { return selection_.anchor(); }
    qint64 position() const { return selection_.position(); }
    void setSelection(qint64 anchor, qint64 position);
    bool hasSelectedText() const { return !selection_.empty(); }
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
    qint64 count() const { return layout_.count(); }
    void Relayout();
    // As far as the bar scrolls (from the last lines), and its page (from the
    // lines at the top).
    void UpdateScrollRange();
    void UpdatePageStep();
    void SelectTo(qint64 offset);
    // The caret moved as a read-only text box moves it; with extend, the
    // anchor stays.
    void MoveCaret(CaretMove move, bool extend);
    void Scroll(QAbstractSlider::SliderAction action);
    void DragTick();
    void ToSelectionClipboard() const;
    // What changed, as a screen reader follows it (listing_view_accessible.cpp).
    void TellLinesChanged(const Lines *old);
    void TellSelectionChanged(const ListingSelection &old);

    ListingLayout layout_;  // and the lines
    ListingSelection selection_;
    qreal caret_x_ = -1;  // where moves up and down keep the caret; < 0: where it is
    // Selecting with the mouse.
    ClickCounter clicks_;
    bool selecting_ = false;
    DragScroll scroll_;
    QPoint pointer_;
};

}  // namespace widgets
