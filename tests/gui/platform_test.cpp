// The platform layer on its own: the application title, the message boxes
// and what happens to errors that escape handlers or start-up.

#include "support.h"

#include "application.h"
#include "dialogs.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <stdexcept>

namespace {

// A window whose creation handler fails.
class FailingForm : public QWidget {
public:
    void FormCreate() { throw std::runtime_error("Creazione fallita"); }
};

QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void titleIsDerivedFromTheExecutableName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case") << "TOOLBOX.EXE"
                                    << "Toolbox";
        QTest::newRow("two full stops") << "Report.old.exe"
                                        << "Report";
        QTest::newRow("no full stop") << "FATTORITA"
                                      << "Fattorita";
        QTest::newRow("backslash path") << "C:\\PROGRAMMI\\FATT.EXE"
                                        << "Fatt";
        QTest::newRow("slash path") << "/usr/local/bin/Fattorita"
                                    << "Fattorita";
        QTest::newRow("first keeps its case") << "fAttORITA.exe"
                                              << "fattorita";
        QTest::newRow("accented") << "\u00C0RE\u00C8.exe"
                                  << "\u00C0re\u00E8";
        QTest::newRow("dot in folder") << "/opt/v1.2/Prog"
                                       << "Prog";
    }
    void titleIsDerivedFromTheExecutableName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(platform::ApplicationTitle(path), title);
    }

    void confirmationBoxLooksAsItShould()
    {
        support::BoxAnswers answers(support::Click(QStringLiteral("Cancel")));
        platform::ConfirmationBox(QStringLiteral("Vuoi veramente uscire?"));
        QCOMPARE(answers.seen.size(), 1);
        const support::Box &box = answers.seen.front();
        QCOMPARE(box.title, QStringLiteral("Confirm"));
        QCOMPARE(box.text, QStringLiteral("Vuoi veramente uscire?"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, (QStringList{"&Yes", "&No", "Cancel"}));
        QCOMPARE(box.default_button, QStringLiteral("&Yes"));
        QCOMPARE(box.escape_button, QStringLiteral("Cancel"));
        QVERIFY(box.modal);
        QVERIFY((box.frame.center() - ScreenCentre()).manhattanLength() <= 2);
    }

    void confirmationBoxAnswers_data()
    {
        QTest::addColumn<std::function<void(QMessageBox &)>>("answer");
        QTest::addColumn<int>("expected");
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
        QCOMPARE(int(platform::ConfirmationBox(QStringLiteral("?"))), expected);
    }

    void errorBoxLooksAsItShould_data()
    {
        QTest::addColumn<std::function<void(QMessageBox &)>>("answer");
        QTest::newRow("click OK") << support::Click("OK");
        QTest::newRow("Enter") << support::Press(Qt::Key_Return);
        QTest::newRow("Esc") << support::Press(Qt::Key_Escape);
    }
    void errorBoxLooksAsItShould()
    {
        QFETCH(std::function<void(QMessageBox &)>, answer);
        support::BoxAnswers answers(answer);
        platform::ErrorBox(QStringLiteral("Inserire un numero!"));
        QCOMPARE(answers.seen.size(), 1);
        const support::Box &box = answers.seen.front();
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("Inserire un numero!"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.default_button, QStringLiteral("OK"));
        QCOMPARE(box.escape_button, QStringLiteral("OK"));
        QVERIFY((box.frame.center() - ScreenCentre()).manhattanLength() <= 2);
    }

    void errorInAHandlerIsShownAndTheLoopGoesOn()
    {
        QPushButton button(QStringLiteral("Prova"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] {
            ++clicks;
            throw std::runtime_error("Qualcosa non va");
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        support::BoxAnswers answers(support::Click("OK"));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(answers.seen.size(), 2);
        const support::Box &box = answers.seen.front();
        QCOMPARE(box.title, platform::Application::Instance().title());
        QCOMPARE(box.text, QStringLiteral("Qualcosa non va."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
    }

    void errorInACreationHandlerIsShownAndTheWindowStays()
    {
        support::BoxAnswers answers(support::Click("OK"));
        FailingForm *form = nullptr;
        platform::Application::Instance().CreateForm(form);
        QVERIFY(form);
        QCOMPARE(platform::Application::Instance().mainForm(), form);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.front().text, QStringLiteral("Creazione fallita."));
        platform::Application::Instance().DestroyForms();
    }

    void errorEscapingStartUpEndsWithExitCode1()
    {
        support::BoxAnswers answers(support::Click("OK"));
        const int code = platform::Application::Instance().Run([] { throw std::runtime_error("finestra mancante"); });
        QCOMPARE(code, 1);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.front().title, QStringLiteral("Application Error"));
        QVERIFY(answers.seen.front().text.contains(QStringLiteral("finestra mancante")));
        QCOMPARE(answers.seen.front().icon, QMessageBox::Critical);
    }

    void closingTheMainWindowEndsTheLoopWithExitCode0()
    {
        support::BoxAnswers no_box_expected([](QMessageBox &box) { box.close(); });
        platform::Application &application = platform::Application::Instance();
        QWidget *main = nullptr;
        QWidget *other = nullptr;
        const int code = application.Run([&] {
            application.CreateForm(main);
            application.CreateForm(other);
            other->show();  // another open window does not keep the program going
            QTimer::singleShot(0, main, [&main] { main->close(); });
        });
        QCOMPARE(code, 0);
        QVERIFY(no_box_expected.seen.isEmpty());
        QCOMPARE(application.mainForm(), nullptr);  // the exit steps destroyed the windows
    }
};

FATTORITA_GUI_TEST_MAIN(PlatformTest)
#include "platform_test.moc"
