// fattorita-screenshots FOLDER: saves PNG pictures of the three windows, as
// the program shows them, into FOLDER: the main window at start-up and after
// evaluating 1001 / 7, the About window and the problem-text window.
// fattorita-screenshots --verdicts FOLDER: saves only the result's group box
// after 1001 / 7 (verdict-si.png) and after 1001 / 3 (verdict-no.png), which
// a test of the real program looks for on its screen.
// Runs without a display under QT_QPA_PLATFORM=offscreen; fails when a
// picture is empty or a verdict is not the one expected.

#include "platform/application.h"
#include "ui/start_up.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <cstdio>
#include <string_view>

namespace {

bool Save(QWidget &window, const QDir &folder, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name);
    const QPixmap picture = window.grab();
    const bool saved = !picture.isNull() && picture.save(path) && QFileInfo(path).size() > 0;
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

// Evaluates number / divisor as a user would; false unless it gives the verdict.
bool Evaluate(
    TForm1 &window, const QString &number, const QString &divisor, const QString &expected)
{
    auto *edit = window.findChild<QWidget *>(QStringLiteral("Edit1"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, number);
    window.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setEditText(divisor);
    window.BitBtn1Click();
    const QString verdict = window.findChild<QLabel *>(QStringLiteral("Label3"))->text();
    if (verdict == expected)
        return true;
    std::fprintf(stderr, "%s / %s gave %s, not %s\n", qPrintable(number), qPrintable(divisor),
        qPrintable(verdict), qPrintable(expected));
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    platform::Application application(argv);
    const bool verdicts = argc == 3 && argv[1] == std::string_view("--verdicts");
    if (argc != 2 && !verdicts) {
        std::fputs("Uso: fattorita-screenshots [--verdicts] CARTELLA\n", stderr);
        return 64;
    }
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 74;
    const Windows windows = CreateWindows(application);
    TForm1 &main_window = windows.main;
    if (!QTest::qWaitForWindowExposed(&main_window))
        return 1;

    if (verdicts) {
        QWidget &result = *main_window.findChild<QWidget *>(QStringLiteral("GroupBox1"));
        bool saved = Evaluate(main_window, QStringLiteral("1001"), QStringLiteral("7"),
                         QStringLiteral("SI"))
            && Save(result, folder, QStringLiteral("verdict-si.png"));
        saved = saved
            && Evaluate(
                main_window, QStringLiteral("1001"), QStringLiteral("3"), QStringLiteral("NO"))
            && Save(result, folder, QStringLiteral("verdict-no.png"));
        return saved ? 0 : 1;
    }

    bool saved = Save(main_window, folder, QStringLiteral("main-window.png"));
    saved
        &= Evaluate(main_window, QStringLiteral("1001"), QStringLiteral("7"), QStringLiteral("SI"));
    saved &= Save(main_window, folder, QStringLiteral("main-window-evaluated.png"));

    main_window.About1Click();
    saved &= Save(windows.about, folder, QStringLiteral("about-window.png"));
    windows.about.OKButtonClick();
    main_window.Testo1Click();
    saved &= Save(windows.problem, folder, QStringLiteral("problem-window.png"));
    windows.problem.Button1Click();
    return saved ? 0 : 1;
}
