// A result told to a screen reader when it appears, politely and once. A
// screen reader speaks what changes where the focus is; a label that takes a
// new caption elsewhere in the window is not read until someone goes to it.
#pragma once

#include <QWidget>

class QAccessibleInterface;

namespace widgets {

// Lies inside the control whose result it tells and draws nothing. Where Qt
// has announcements (6.8 and later) it sends one; before, it is a
// notification that shows with each result, which screen readers present as
// it shows.
class Announcement final : public QWidget {
    Q_OBJECT
public:
    explicit Announcement(QWidget *parent);

    // Tells the title (the verdict) and the text (its sentence); the same
    // again is told again, as a new result.
    void announce(const QString &title, const QString &text);
    // What was told no longer holds: nothing of it is left to read.
    void withdraw();

    // What assistive technology reads of it (accessibility.cpp asks).
    static QAccessibleInterface *AccessibleFor(QObject *object);
};

}  // namespace widgets
