// The faces that stand in for the ones the windows were laid out in
// (Liberation Sans and Liberation Mono, with the metrics of Windows's
// faces), where the system has no faces of its own a program may use.
#pragma once

namespace platform {

// On Linux and Windows the system's own faces serve (faces_desktop.cpp); a browser
// gives a page none (faces_web.cpp), so the program carries them.
void AddClassicFaces();

}  // namespace platform
