// Fattorità: start-up creates the three windows once, in this order, so that
// the first becomes the main window; then the message loop runs until the
// main window closes or the exit command ends the program.

#include "application.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "windows.h"

#include <QIcon>

int main(int argc, char **argv)
{
    platform::Application application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/images/program.xpm")));
    return application.Run([&application] {
        application.CreateForm(Form1);
        application.CreateForm(AboutBox);
        application.CreateForm(Form3);
    });
}
