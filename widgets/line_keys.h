// The keys and the input method of a one-line box, acting on its editing
// alone and on a clipboard: what Qt's line edit does with each key of the
// platform's key bindings, in the order it tries them, with an input
// method's commit, pre-edit text and replacement range, and what it answers
// an input method of the text. No display: the box turns its events into
// these calls and repaints.
#pragma once

#include "widgets/line_editing.h"

#include <QString>
#include <QVariant>

#include <optional>

class QKeyEvent;

namespace widgets {

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // Nothing where the text it offered did not arrive: the paste then leaves
    // the box as it was.
    virtual std::optional<QString> text() const = 0;
    virtual void setText(const QString &text) = 0;
};

namespace line_keys {

// Whether the box takes the key before the window's shortcuts: a key of its
// table, or plain typing.
bool Takes(const QKeyEvent &event);

// Acts on the key: false when it is not the box's (Enter, Esc, Tab, the
// arrows up and down: for the window).
bool Act(const QKeyEvent &event, LineEditing &editing, TextClipboard &clipboard);

// An input method's edit. Any input (a commit, a replacement, a changed
// pre-edit text) first removes the selection; the replacement range counts
// from the caret, and the commit goes where the range starts.
void TakeInput(LineEditing &editing, const QString &commit, qsizetype from, qsizetype length,
    bool preedit_changed);

// What an input method asks of the text around the caret (not the whole of a
// text of millions); nothing for the questions of the box's place and font.
QVariant Query(const LineEditing &editing, Qt::InputMethodQuery query);

}  // namespace line_keys

}  // namespace widgets
