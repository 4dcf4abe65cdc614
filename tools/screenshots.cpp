// fattorita-screenshots FOLDER: saves PNG pictures of the three windows, as
// the program shows them, into FOLDER: the main window at start-up and after
// evaluating 1001 / 7, the About window and the problem-text window.
// Runs without a display under QT_QPA_PLATFORM=offscreen; fails when a
// picture is empty or the evaluated window does not say SI.

#include "platform/application.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui/window_references.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <cstdio>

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

}  // namespace

int main(int argc, char **argv)
{
    platform::Application application(argv);
    if (argc != 2) {
        std::fputs("Uso: fattorita-screenshots CARTELLA\n", stderr);
        return 64;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 74;
    CreateWindows(application);
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;

    bool saved = Save(*Form1, folder, QStringLiteral("main-window.png"));
    QTest::keyClicks(Form1->findChild<QWidget *>(QStringLiteral("Edit1")), QStringLiteral("1001"));
    Form1->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("7"));
    Form1->BitBtn1Click();
    const QString verdict = Form1->findChild<QLabel *>(QStringLiteral("Label3"))->text();
    if (verdict != u"SI") {
        std::fprintf(stderr, "1001 / 7 gave %s, not SI\n", qPrintable(verdict));
        saved = false;
    }
    saved &= Save(*Form1, folder, QStringLiteral("main-window-evaluated.png"));

    Form1->About1Click();
    saved &= Save(*AboutBox, folder, QStringLiteral("about-window.png"));
    AboutBox->OKButtonClick();
    Form1->Testo1Click();
    saved &= Save(*Form3, folder, QStringLiteral("problem-window.png"));
    Form3->Button1Click();
    return saved ? 0 : 1;
}
