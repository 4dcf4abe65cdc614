// Without X11 the window manager is asked, and that is all.
#include "platform/activation.h"

#include <QWidget>

namespace platform {

void ActivateWindow(QWidget &window)
{
    if (window.isVisible())
        window.activateWindow();
}

}  // namespace platform
