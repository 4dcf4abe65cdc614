// Fattorità: start-up creates the three windows once, in this order, so that
// the first becomes the main window; then the message loop runs until the
// main window closes or the exit command ends the program.

#include "platform/application.h"
#include "ui/start_up.h"

int main(int, char **argv)
{
    platform::Application application(argv);
    return application.ExitCode(application.Run([&application] { CreateWindows(application); }));
}
