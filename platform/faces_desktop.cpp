#include "platform/faces.h"

namespace platform {

// Installed with the system (Windows's own faces, Debian's fonts-liberation).
void AddClassicFaces() {}

}  // namespace platform
