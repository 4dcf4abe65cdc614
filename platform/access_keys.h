#pragma once

class QApplication;

namespace platform {

// An access key gives its command at once, in the order of the keys, as the
// classic toolkits do: Alt+letter on a button, and a box's button letter.
// Qt presses the button with an animated click that fires a tenth of a
// second later, so keys typed right after it would act before it.
void InstallImmediateAccessKeys(QApplication &application);

}  // namespace platform
