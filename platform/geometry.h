#pragma once

class QWidget;

namespace platform {

// Moves a window so that its outer frame sits in the middle of its screen,
// never above or left of the screen's corner.
void CentreOnScreen(QWidget &window);

}  // namespace platform
