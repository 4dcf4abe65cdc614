// The program's three windows, created once at start-up in this order.
#pragma once

namespace platform {
class Application;
}
class TForm1;
class TAboutBox;
class TForm3;
class QWidget;

extern TForm1 *Form1;
extern TAboutBox *AboutBox;
extern TForm3 *Form3;

// Form1 as the owner of the secondary windows (so that they get no task-bar
// button of their own), or nothing while it does not exist yet.
QWidget *MainWindow();

// Start-up: the program icon, then the three windows in this order, so that
// Form1 becomes the main window.
void CreateWindows(platform::Application &application);
