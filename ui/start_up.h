// The program's three windows, created once at start-up.
#pragma once

namespace platform {
class Application;
}
class TForm1;
class TAboutBox;
class TForm3;

// The windows start-up made; the application holds them until the end.
struct Windows {
    TForm1 &main;
    TAboutBox &about;
    TForm3 &problem;
};

// Start-up: the program icon, then the three windows in this order, so that
// the first becomes the main window, over which the other two are shown; the
// main window is then told of them.
Windows CreateWindows(platform::Application &application);
