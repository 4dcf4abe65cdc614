#pragma once

class QWidget;

namespace platform {

// Moves a window so that its outer frame sits in the middle of its screen,
// never above or left of the screen's corner.
void CentreOnScreen(QWidget &window);

// For a window's show event: centres it the first time it is shown, when
// centred is set; shown_before remembers that it has been.
void CentreOnFirstShow(QWidget &window, bool centred, bool &shown_before);

}  // namespace platform
