// The part of a one-line text that a box shows, and where the box is
// scrolled to. Only the characters on screen are laid out (once, until the
// text, the font or the scroll changes), so a box of ten million characters
// costs what a box of ten does. It scrolls as Qt's line edit does: the caret
// is kept inside the box; scrolled towards the end, the character before the
// caret stands at the right edge; and a text that ends left of the right edge
// is moved back to it.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

namespace widgets {

class VisibleSlice {
public:
    void setFont(const QFont &font);
    void setWidth(int width);  // of the line the text is drawn on
    int width() const { return width_; }
    // The text changed, or the preedit text of an input method at position.
    void textChanged() { layout_.reset(); }
    void setPreedit(const QString &preedit, qsizetype at);

    // Scrolls as little as brings the caret into the box.
    void follow(const QString &text, qsizetype cursor);
    // Scrolls back to the start of the text.
    void reset() { first_ = 0, shift_ = 0, layout_.reset(); }

    // The first character of the slice, and how far it is drawn left of the
    // box's edge.
    qsizetype first() const { return first_; }
    qreal shift() const { return shift_; }
    // The slice laid out: characters from first().
    const QTextLayout &layout(const QString &text) const;

    // The x of a position in the box (0 at its left edge; positions before
    // the slice are left of it), and the position nearest to an x.
    qreal xOf(const QString &text, qsizetype position) const;
    qsizetype positionAt(const QString &text, qreal x) const;

private:
    // How many characters the slice holds: enough to fill the box with
    // characters half as wide as a full stop (digits and the signs of a
    // number are wider; a run of narrower ones shows short of the edge).
    qsizetype Reach() const;
    qreal Advance(const QString &text, qsizetype from, qsizetype to) const;
    // Scrolled so that the text up to position ends at x.
    void EndAt(const QString &text, qsizetype position, qreal x);

    QFont font_;
    int width_ = 0;
    qsizetype first_ = 0;
    qreal shift_ = 0;
    QString preedit_;
    qsizetype preedit_at_ = -1;
    mutable std::unique_ptr<QTextLayout> layout_;
};

}  // namespace widgets
