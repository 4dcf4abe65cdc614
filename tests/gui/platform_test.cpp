// The platform layer on its own: the application title, the message boxes
// and what happens to errors that escape handlers or start-up.

#include "tests/gui/support.h"

#include "platform/application.h"
#include "platform/message_boxes.h"

#include <QGuiApplication>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A window whose creation handler fails.
class FailingForm : public QWidget {
public:
    // QWidget declares no FormCreate to override, so CreateForm can reach this one only because it
    // is handed a pointer of type FailingForm. The message has no full stop at its end; the box
    // that shows it is expected to add one.
    void FormCreate() { throw std::runtime_error("Creazione fallita"); }
};

// The one box seen: its looks, and that it was centred on the screen.
void CheckBox(const QList<support::Box> &seen, const QString &title, const QString &text,
    QMessageBox::Icon icon, const QStringList &buttons, const QString &default_button,
    const QString &escape_button)
{
    // The count is checked first because front() on an empty list is undefined. By default a
    // failed QCOMPARE returns from this helper only, not from the test that called it, so both
    // callers make CheckBox their last step.
    QCOMPARE(seen.size(), 1);
    const support::Box &box = seen.front();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.default_button, default_button);
    QCOMPARE(box.escape_button, escape_button);
    QVERIFY(box.modal);
    QVERIFY(support::CentredOnScreen(box.frame, QGuiApplication::primaryScreen()));
}

}  // namespace

// Qt Test runs each private slot as a test, and one whose name has a twin ending in _data once for
// each row of that twin. All tests share the single platform::Application, so a test that creates
// forms has to leave none behind for the next.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void titleIsDerivedFromTheExecutableName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // The rows fix both the rule and its order: drop the folder, cut at the first full stop,
        // keep the first character and lower the rest. So "C:\PROGRAMMI\FATT.EXE" gives
        // "FATT.EXE", then "FATT", then "Fatt".
        QTest::newRow("upper case") << u"TOOLBOX.EXE"_s << u"Toolbox"_s;
        QTest::newRow("two full stops") << u"Report.old.exe"_s << u"Report"_s;
        QTest::newRow("no full stop") << u"FATTORITA"_s << u"Fattorita"_s;
        // This row has no platform condition, so a backslash must count as a separator on every
        // system, not only on Windows.
        QTest::newRow("backslash path") << u"C:\\PROGRAMMI\\FATT.EXE"_s << u"Fatt"_s;
        QTest::newRow("slash path") << u"/usr/local/bin/Fattorita"_s << u"Fattorita"_s;
        QTest::newRow("first keeps its case") << u"fAttORITA.exe"_s << u"fattorita"_s;
        QTest::newRow("accented") << u"\u00C0RE\u00C8.exe"_s << u"\u00C0re\u00E8"_s;
        // Cutting at the full stop before removing the folder would leave "/opt/v1" and so the
        // title "V1" or "v1", not "Prog".
        QTest::newRow("dot in folder") << u"/opt/v1.2/Prog"_s << u"Prog"_s;
    }
    void titleIsDerivedFromTheExecutableName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(platform::ApplicationTitle(path), title);
    }

    void commandLineIsIgnored()
    {
        // Options Qt would read for itself: a mirrored layout, another style,
        // another platform, a window geometry.
        // The style asked for is never the platform's own: the program's is
        // Windows's classic style on Windows, Fusion elsewhere.
        const bool windows = QGuiApplication::platformName() == u"windows";
        const QString own_style = windows ? u"windows"_s : u"fusion"_s;
        // Qt reads such options while the application object is being built, which is long past in
        // this process, so a second copy of the program is started. The marker goes first because
        // main looks for it in argv[1] alone.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            {u"--command-line-child"_s, u"-reverse"_s, u"-style"_s,
                windows ? u"fusion"_s : u"windows"_s, u"-platform"_s, u"minimal"_s, u"-geometry"_s,
                u"100x100+5+5"_s});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // One argument means the application was given the program's name and nothing else. Qt
        // does not know the marker and would have left it in the list, making two. The platform
        // must equal this process's own, as the child inherits the same environment.
        QCOMPARE(support::ChildOutput(child),
            u"1 argument, left to right, %1, %2\n"_s.arg(
                own_style, QGuiApplication::platformName()));
    }

    void confirmationBoxLooksAsItShould()
    {
        // The answer has to be in place before the box opens, since the check after the call
        // counts on the box having been seen and closed by then.
        support::BoxAnswers answers(support::Click(QStringLiteral("Cancel")));
        platform::ConfirmationBox(
            QStringLiteral("Vuoi veramente uscire?"), [](platform::Answer) {});
        CheckBox(answers.seen, u"Confirm"_s, u"Vuoi veramente uscire?"_s, QMessageBox::Question,
            {"&Yes", "&No", "Cancel"}, u"&Yes"_s, u"Cancel"_s);
    }

    void confirmationBoxAnswers_data()
    {
        QTest::addColumn<std::function<void(QMessageBox &)>>("answer");
        QTest::addColumn<int>("expected");
        // The answers travel as int, so that the column needs no metatype of its own and the test
        // can start from a value outside the enumeration's names.
        const int yes = int(platform::Answer::Yes), no = int(platform::Answer::No),
                  cancel = int(platform::Answer::Cancel);
        QTest::newRow("click Yes") << support::Click("&Yes") << yes;
        QTest::newRow("Enter") << support::Press(Qt::Key_Return) << yes;
        QTest::newRow("Alt+Y") << support::Press(Qt::Key_Y, Qt::AltModifier) << yes;
        QTest::newRow("click No") << support::Click("&No") << no;
        QTest::newRow("Alt+N") << support::Press(Qt::Key_N, Qt::AltModifier) << no;
        QTest::newRow("click Cancel") << support::Click("Cancel") << cancel;
        QTest::newRow("Esc") << support::Press(Qt::Key_Escape) << cancel;
        QTest::newRow("title-bar close") << support::CloseBox() << cancel;
    }
    void confirmationBoxAnswers()
    {
        QFETCH(std::function<void(QMessageBox &)>, answer);
        QFETCH(int, expected);
        support::BoxAnswers answers(answer);
        // Stays -1 if the callback has not run by the time ConfirmationBox returns. The callback
        // holds a reference to this local, so it must not run later than this test.
        int answered = -1;
        platform::ConfirmationBox(
            QStringLiteral("?"), [&answered](platform::Answer given) { answered = int(given); });
        QCOMPARE(answered, expected);
    }

    void errorBoxLooksAsItShould_data()
    {
        QTest::addColumn<std::function<void(QMessageBox &)>>("answer");
        QTest::newRow("click OK") << support::Click("OK");
        QTest::newRow("Enter") << support::Press(Qt::Key_Return);
        QTest::newRow("Esc") << support::Press(Qt::Key_Escape);
    }
    // Each row closes the box in a different way, but the looks expected are the same: the single
    // button is both the default and the escape button, which is why Enter and Esc both work.
    void errorBoxLooksAsItShould()
    {
        QFETCH(std::function<void(QMessageBox &)>, answer);
        support::BoxAnswers answers(answer);
        platform::ErrorBox(QStringLiteral("Inserire un numero!"));
        CheckBox(answers.seen, u"Error"_s, u"Inserire un numero!"_s, QMessageBox::Critical, {"OK"},
            u"OK"_s, u"OK"_s);
    }

    void errorInAHandlerIsShownAndTheLoopGoesOn_data()
    {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("text");
        QTest::newRow("an error of the program's")
            << std::function<void()>([] { throw std::runtime_error("Qualcosa non va"); })
            << u"Qualcosa non va."_s;
        // Said as what it is, not as the library names it ("std::bad_alloc").
        QTest::newRow("out of memory")
            << std::function<void()>([] { throw std::bad_alloc(); }) << u"Memoria insufficiente."_s;
    }
    void errorInAHandlerIsShownAndTheLoopGoesOn()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, text);
        QPushButton button(QStringLiteral("Prova"));
        int clicks = 0;
        // The click is counted before the error is thrown, so clicks tells whether the handler was
        // entered even though it never finishes.
        connect(&button, &QPushButton::clicked, this, [&clicks, fail] {
            ++clicks;
            fail();
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        support::BoxAnswers answers(support::Click("OK"));
        QTest::mouseClick(&button, Qt::LeftButton);
        // The second click shows that the first error left the button and its connection working:
        // two clicks must give two boxes.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(answers.seen.size(), 2);
        const support::Box &box = answers.seen.front();
        QCOMPARE(box.title, platform::Application::Instance().title());
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
    }

    void errorInACreationHandlerIsShownAndTheWindowStays()
    {
        support::BoxAnswers answers(support::Click("OK"));
        FailingForm *form = nullptr;
        platform::Application::Instance().CreateForm(form);
        // CreateForm must set the pointer although the creation handler threw, and the window
        // still becomes the main form.
        QVERIFY(form);
        QCOMPARE(platform::Application::Instance().main_form(), form);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.front().text, QStringLiteral("Creazione fallita."));
        // Leaves the shared application without forms, so that the next window created can be the
        // main one.
        platform::Application::Instance().DestroyForms();
    }

    void errorEscapingStartUpEndsWithExitCode1()
    {
        support::BoxAnswers answers(support::Click("OK"));
        // Here the error comes from the start-up function itself, not from a handler, so Run gives
        // up and returns 1. The box then has a fixed title rather than the application's, and the
        // message only has to appear somewhere in its text.
        const int code = platform::Application::Instance().Run(
            [] { throw std::runtime_error("finestra mancante"); });
        QCOMPARE(code, 1);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.front().title, QStringLiteral("Application Error"));
        QVERIFY(answers.seen.front().text.contains(QStringLiteral("finestra mancante")));
        QCOMPARE(answers.seen.front().icon, QMessageBox::Critical);
    }

    void closingTheMainWindowEndsTheLoopWithExitCode0()
    {
        // Closes a box that should not come up, so that the test fails on the list below instead
        // of waiting for a user.
        support::BoxAnswers no_box_expected([](QMessageBox &box) { box.close(); });
        platform::Application &application = platform::Application::Instance();
        QWidget *main = nullptr;
        QWidget *other = nullptr;
        const int code = application.Run([&] {
            // The order matters: the first form created becomes the main one, whose closing ends
            // the loop.
            application.CreateForm(main);
            application.CreateForm(other);
            other->show();  // another open window does not keep the program going
            // A zero timer fires only once events are being processed, so the window closes inside
            // the loop and not during start-up. Passing main as context drops the call if the
            // window is destroyed first.
            QTimer::singleShot(0, main, [&main] { main->close(); });
        });
        QCOMPARE(code, 0);
        QVERIFY(no_box_expected.seen.isEmpty());
        QCOMPARE(application.main_form(), nullptr);  // the exit steps destroyed the windows
    }
};

int main(int argc, char **argv)
{
    return support::GuiTestMain(argc, argv, [&] {
        // argv still holds the whole command line here, while QCoreApplication::arguments() gives
        // the application's view of it. The child must return before qExec, or it would run the
        // tests itself and start further children.
        if (argc > 1 && QByteArray(argv[1]) == "--command-line-child") {
            // What the application made of a command line it was given. The
            // program's style is the platform's own under its keyboard marks.
            QStyle *style = QApplication::style();
            // A style that is not a proxy makes the cast null and is then reported as it stands.
            if (auto *marks = qobject_cast<QProxyStyle *>(style))
                style = marks->baseStyle();
            // This line must match the text expected by commandLineIsIgnored. The size is cast
            // because %d takes an int and Qt 6 lists count in qsizetype.
            std::printf("%d argument, %s, %s, %s\n", int(QCoreApplication::arguments().size()),
                QGuiApplication::layoutDirection() == Qt::LeftToRight ? "left to right"
                                                                      : "right to left",
                qPrintable(style->name()), qPrintable(QGuiApplication::platformName()));
            return 0;
        }
        PlatformTest test;
        return QTest::qExec(&test, argc, argv);
    });
}
#include "platform_test.moc"
