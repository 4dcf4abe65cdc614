#include "ui/start_up.h"

#include "evaluation/divisor.h"
#include "platform/application.h"
#include "platform/process.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "widgets/accessibility.h"

#include <QIcon>

Windows CreateWindows(platform::Application &application)
{
    // The pictures live in this static library; nothing else would pull
    // them into the program.
    Q_INIT_RESOURCE(images);
    // Before the first control is made: Qt asks how to read a control as it
    // builds it.
    widgets::InstallAccessibility();
    application.setWindowIcon(QIcon(QStringLiteral(":/images/program.xpm")));
    TForm1 *main = nullptr;
    TAboutBox *about = nullptr;
    TForm3 *problem = nullptr;
    application.CreateForm(main, [&application] { application.Terminate(); });
    application.CreateForm(about, *main);
    application.CreateForm(problem, *main);
    main->ShowsWindows(*about, *problem);
    // The page's first divisor check as fast as its later ones.
    platform::WarmUp(fattorita::WarmUpDivisorCheck);
    return {*main, *about, *problem};
}
