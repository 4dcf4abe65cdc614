/*
 * Reads the clipboard through Qt or ClipboardTextForPaste, keeping an empty clipboard apart from a
 * lost text, and lets DesktopClipboard remember which it was.
 */
#include "widgets/clipboard_text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMimeData>

namespace widgets {

std::optional<QString> QtClipboardText(QClipboard::Mode mode)
{
    QClipboard *clipboard = QApplication::clipboard();
    QString text = clipboard->text(mode);
    if (text.isEmpty()) {
        const QMimeData *offered = clipboard->mimeData(mode);
        if (offered && offered->hasText())
            return std::nullopt;
    }
    return text;
}

std::optional<QString> WaitForClipboardText(QClipboard::Mode mode)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A destructor restores the cursor even when the read throws for lack of memory.
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    return ClipboardTextForPaste(mode);
}

std::optional<QString> DesktopClipboard::text() const
{
    std::optional<QString> text = WaitForClipboardText(QClipboard::Clipboard);
    // Each finished read replaces the last outcome; an empty text is not lost.
    lost_ = !text;
    return text;
}

void DesktopClipboard::setText(const QString &text)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

}  // namespace widgets
