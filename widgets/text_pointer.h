// The text boxes' pointer and selection parts. Both boxes count clicks,
// offer what is selected to other programs and draw it with these; the
// listing alone selects by words or lines after a double or triple click
// (SelectionUnit) and scrolls while a drag goes on beyond it (DragScroll);
// the number box selects a word as Qt's line edit does (LineEditing).
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <utility>

class QMimeData;
class QPalette;
class QString;

namespace widgets {

// A press of the left button soon after a double click, near where it was,
// is a triple click.
class ClickCounter {
public:
    // 1 for a press, 3 for the press of a triple click.
    int press(QPoint at);
    void doubleClicked(QPoint at);

private:
    QElapsedTimer since_double_;
    QPoint double_at_;
};

// What a drag selects by. After a double (triple) click the selection grows
// by whole words (lines) and always holds the one it started on.
class SelectionUnit {
public:
    enum Kind { Character, Word, Line };

    void start(Kind kind, qint64 begin, qint64 end) { kind_ = kind, begin_ = begin, end_ = end; }
    Kind kind() const { return kind_; }
    // The selection (anchor, position) with the pointer at offset, whose own
    // unit is [begin, end); anchor is the selection's anchor so far.
    std::pair<qint64, qint64> extendTo(
        qint64 offset, qint64 begin, qint64 end, qint64 anchor) const;

private:
    Kind kind_ = Character;
    qint64 begin_ = 0, end_ = 0;
};

// Calls tick every 50 ms while a drag is beyond the box.
class DragScroll {
public:
    explicit DragScroll(std::function<void()> tick);
    void follow(bool beyond);
    void stop() { timer_.stop(); }

private:
    QTimer timer_;
};

// Offers a selection as the X11 selection, where the system has one.
void OfferSelection(const QString &text);
void OfferSelection(QMimeData *data);  // taken over

// The part of the selection [from, to) that falls in a layout holding the
// text's characters from start on, in the highlight's colours: what the
// layout draws as selected (nothing when that part is empty).
QList<QTextLayout::FormatRange> SelectionFormat(
    qint64 from, qint64 to, qint64 start, const QTextLayout &layout, const QPalette &palette);

}  // namespace widgets
