#include "widgets/clipboard_text.h"

#include <QApplication>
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

}  // namespace widgets
