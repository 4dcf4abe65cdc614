// What a paste takes from the clipboard (or, on X11, the selection): its
// text whole, or nothing and why. On X11 the text of another program is read
// by the program itself, as the selection's protocol gives it (in pieces for
// a long text), and checked as it arrives (clipboard_text_x11.cpp): Qt's own
// reading gives up on a slow or stopped owner with an empty text, as if the
// clipboard held none, and cuts a long text short when memory runs low,
// without a word. Elsewhere, and for the program's own copies, Qt reads it.
#pragma once

#include "widgets/line_keys.h"

#include <QClipboard>
#include <QString>

#include <optional>

namespace widgets {

// The clipboard's text for a paste: empty where it holds none, nullopt where
// it offered text and did not give it whole (an owner that does not answer,
// stops half-way or gives less than it announced). Throws std::bad_alloc
// where the memory left cannot hold it, having given back what it read.
std::optional<QString> ClipboardTextForPaste(QClipboard::Mode mode);

// The same, as Qt reads it: lost where it offered text and gave none.
std::optional<QString> QtClipboardText(QClipboard::Mode mode);

// ClipboardTextForPaste, the windows showing the wait cursor meanwhile: a
// long transfer can take seconds.
std::optional<QString> WaitForClipboardText(QClipboard::Mode mode);

// The keys' clipboard (line_keys.h): the desktop's, which remembers a lost
// paste.
class DesktopClipboard final : public TextClipboard {
public:
    std::optional<QString> text() const override;
    void setText(const QString &text) override;
    bool lost() const { return lost_; }

private:
    mutable bool lost_ = false;
};

}  // namespace widgets
