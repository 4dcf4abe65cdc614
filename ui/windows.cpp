/*
 * Holds the three window pointers, null until CreateWindows fills them; Form1 comes first because
 * the other two windows take it as their owner.
 */
#include "windows.h"

#include "application.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

#include <QIcon>

TForm1 *Form1 = nullptr;
TAboutBox *AboutBox = nullptr;
TForm3 *Form3 = nullptr;

QWidget *MainWindow() { return Form1; }

void CreateWindows(platform::Application &application)
{
    application.setWindowIcon(QIcon(QStringLiteral(":/images/program.xpm")));
    application.CreateForm(Form1);
    application.CreateForm(AboutBox);
    application.CreateForm(Form3);
}
