// How the windows look, whatever the desktop: the face the layouts were
// measured in, light grey faces with black captions, and on Windows its
// classic controls.
#pragma once

#include <QFont>
#include <QPalette>

class QApplication;
class QWidget;

namespace platform {

// The sans-serif face of the windows at the given size: "MS Sans Serif",
// served on Windows by its TrueType twin "Microsoft Sans Serif" and
// elsewhere by Liberation Sans, condensed to the original's widths. It is the
// application's default font; the layouts ask for the same family.
QFont ClassicFont(int point_size);

// The windows' own face colours: a light grey face with black text, whatever
// the desktop's colours, since the layouts ask for black captions.
QPalette ClassicPalette();

// Gives the window and its menus the classic face and colours for
// good, once its form description is loaded: a platform theme's font or
// palette for the application (qt6ct's, KDE's, GTK's in dark), set before or
// after, changes nothing in them, and the layouts keep the font they were
// measured in.
void KeepClassicLook(QWidget &window);

// Gives the hints the classic face and colours, again if a theme has
// replaced them: setting the application's font or colours, as a theme does
// whenever it applies its settings, drops those of every kind of widget.
void KeepClassicHints();

// Makes the classic font the application's default, with the faces that
// stand in for the layouts' ones, and the classic controls on Windows.
void SetClassicLook(QApplication &application);

}  // namespace platform
