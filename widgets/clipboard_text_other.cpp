// Where the program is no X11 client, Qt reads the clipboard.
#include "widgets/clipboard_text.h"

namespace widgets {

std::optional<QString> ClipboardTextForPaste(QClipboard::Mode mode)
{
    return QtClipboardText(mode);
}

}  // namespace widgets
