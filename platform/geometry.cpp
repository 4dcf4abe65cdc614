/*
 * Centres a window's frame on its screen, with a caller-held flag limiting this to the first show.
 */
#include "platform/geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Before the window manager has framed the window, its frame is its size.
    const QSize outer = window.frameGeometry().size();
    // On an 800 wide screen, a 1000 wide frame gives -100, raised to 0.
    const int left = std::max(0, (area.width() - outer.width()) / 2);
    const int top = std::max(0, (area.height() - outer.height()) / 2);
    window.move(area.left() + left, area.top() + top);
}

void CentreOnFirstShow(QWidget &window, bool centred, bool &shown_before)
{
    if (centred && !shown_before)
        CentreOnScreen(window);
    // Set even without centring, so turning centred on later moves no window already shown.
    shown_before = true;
}

}  // namespace platform
