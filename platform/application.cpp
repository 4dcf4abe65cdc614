#include "platform/application.h"

#include "platform/access_keys.h"
#include "platform/hints.h"
#include "platform/message_boxes.h"
#include "platform/session_end.h"
#include "platform/window_state.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

QString ApplicationTitle(const QString &executable_path)
{
    const qsizetype separator = std::max(executable_path.lastIndexOf(u'\\'), executable_path.lastIndexOf(u'/'));
    QString name = executable_path.mid(separator + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QFont ClassicFont(int point_size)
{
    QFont font(QStringLiteral("MS Sans Serif"), point_size);
    // Outlines only: Windows's bitmap "MS Sans Serif" has a handful of sizes
    // and cannot follow a screen's scale, so its TrueType twin, "Microsoft
    // Sans Serif", takes its place there.
    font.setStyleStrategy(QFont::ForceOutline);
    if (QFontInfo(font).family() != u"Liberation Sans")
        return font;
    // Liberation Sans, which stands in for it elsewhere, runs about 6% wider
    // than the face the layouts were measured in; condensed by that much
    // every caption fits its box. Where the text engine cannot condense it
    // smoothly (Windows's GDI narrows it by a whole pixel a letter at once,
    // which spreads the letters apart), its letters are set closer instead.
    const QString sample = QStringLiteral("Inserire un numero:");
    const int width = QFontMetrics(font).horizontalAdvance(sample);
    QFont condensed = font;
    condensed.setStretch(94);
    if (QFontMetrics(condensed).horizontalAdvance(sample) * 100 >= width * 92)
        return condensed;
    font.setLetterSpacing(QFont::PercentageSpacing, 94);
    return font;
}

namespace {

// What Qt is given of the command line: the program's name alone. Qt reads
// options of its own from it (-style, -reverse, -platform, -geometry ...),
// and the program takes no command line at all. Qt keeps referring to it, so
// it lives as long as the program.
struct ProgramName {
    int argc = 1;
    char *argv[2] = {nullptr, nullptr};
};

ProgramName &CommandLineOf(char **argv)
{
    static char fallback[] = "fattorita";
    static ProgramName line;
    line.argv[0] = argv && argv[0] ? argv[0] : fallback;
    return line;
}

}  // namespace

QPalette ClassicPalette() { return QPalette(QColor(240, 240, 240)); }

Application::Application(char **argv) : QApplication(CommandLineOf(argv).argc, CommandLineOf(argv).argv)
{
    title_ = ApplicationTitle(applicationFilePath());
    // The windows are laid out for these faces: Windows has them; on a Debian
    // desktop Liberation's metrics are the closest.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    setFont(ClassicFont(8));
    // On Windows the controls look as this program's always have there:
    // Windows's classic controls.
    if (platformName() == u"windows")
        setStyle(QStringLiteral("Windows"));
    // The program ends when its main window closes, whatever else is open.
    setQuitOnLastWindowClosed(false);
    InstallHintSwitch(*this);
    InstallImmediateAccessKeys(*this);
    // The desktop's end of the session is the immediate exit.
    OnSessionEnd(*this, [this] { Terminate(); });
}

Application::~Application() { DestroyForms(); }

Application &Application::Instance() { return *static_cast<Application *>(QCoreApplication::instance()); }

void Application::Adopt(std::unique_ptr<QWidget> form, bool visible)
{
    QWidget &window = *form;
    window.installEventFilter(this);
    forms_.push_back(std::move(form));
    if (visible) {
        window.show();
        window.activateWindow();
    }
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && watched == mainForm()) {
        // The main window is not hidden: the loop ends at the quit request and
        // the exit steps take the window away.
        event->ignore();
        QMetaObject::invokeMethod(
            this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return true;
    }
    return QApplication::eventFilter(watched, event);
}

void Application::DestroyForms()
{
    while (!forms_.empty())
        forms_.pop_back();
}

int Application::Run(const std::function<void()> &create_forms)
{
    try {
        create_forms();
    } catch (const std::exception &error) {
        FailureBox(QStringLiteral("Application Error"),
            QStringLiteral("Impossibile avviare il programma: %1.").arg(QString::fromUtf8(error.what())));
        DestroyForms();
        return 1;
    }
    if (QWidget *main = mainForm())
        main->show();
    exec();
    DestroyForms();
    return 0;
}

void Application::Terminate()
{
    DestroyForms();
    std::fflush(nullptr);
    std::exit(0);
}

void Application::ShowException(const QString &message) { FailureBox(title_, message + u'.'); }

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        if (KeepsFromDisabledForm(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("Errore imprevisto"));
    }
    return false;
}

}  // namespace platform
