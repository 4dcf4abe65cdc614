#include "ui/window_references.h"

#include "platform/application.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "widgets/accessibility.h"

#include <QIcon>

TForm1 *Form1 = nullptr;
TAboutBox *AboutBox = nullptr;
TForm3 *Form3 = nullptr;

QWidget *MainWindow() { return Form1; }

void CreateWindows(platform::Application &application)
{
    // The pictures live in this static library; nothing else would pull
    // them into the program.
    Q_INIT_RESOURCE(images);
    // Before the first control is made: Qt asks how to read a control as it
    // builds it.
    widgets::InstallAccessibility();
    application.setWindowIcon(QIcon(QStringLiteral(":/images/program.xpm")));
    application.CreateForm(Form1);
    application.CreateForm(AboutBox);
    application.CreateForm(Form3);
}
