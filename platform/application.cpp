#include "platform/application.h"

#include "platform/access_keys.h"
#include "platform/hints.h"
#include "platform/look.h"
#include "platform/message_boxes.h"
#include "platform/process.h"
#include "platform/session_end.h"
#include "platform/window_state.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#if QT_CONFIG(thread)
#include <QThreadPool>
#endif

#include <algorithm>
#include <new>

namespace platform {

QString ApplicationTitle(const QString &executable_path)
{
    const qsizetype separator
        = std::max(executable_path.lastIndexOf(u'\\'), executable_path.lastIndexOf(u'/'));
    QString name = executable_path.mid(separator + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString MessageOf(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("Memoria insufficiente");
    return QString::fromUtf8(error.what());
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

// Qt spreads the painting of large areas and some conversions of images over
// a pool of threads, each started when first needed and ended after a while
// idle; when the memory left cannot start one, the painting waits for it for
// good, and the window freezes. The windows paint on their own thread: Qt 6.6
// and later are told so before they start (their own pool, which a variable
// turns off), and before, the pool is kept to one thread, started at once,
// while there is memory for it, and kept.
ProgramName &BeforeQt(char **argv)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    qputenv("QT_NO_GUI_THREADPOOL", "1");
#elif QT_CONFIG(thread)
    [[maybe_unused]] static const bool kept = [] {
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
        pool->start([] {});
        return true;
    }();
#endif
    return CommandLineOf(argv);
}

}  // namespace

Application::Application(char **argv) : QApplication(BeforeQt(argv).argc, BeforeQt(argv).argv)
{
    title_ = ApplicationTitle(applicationFilePath());
    SetClassicLook(*this);
    // The program ends when its main window closes, whatever else is open.
    setQuitOnLastWindowClosed(false);
    InstallHintSwitch(*this);
    InstallImmediateAccessKeys(*this);
    // The desktop's end of the session is the immediate exit.
    OnSessionEnd(*this, [this] { Terminate(); });
}

Application::~Application() { DestroyForms(); }

Application &Application::Instance()
{
    return *static_cast<Application *>(QCoreApplication::instance());
}

void Application::Adopt(std::unique_ptr<QWidget> form, bool visible)
{
    QWidget &window = *form;
    window.installEventFilter(this);
    forms_.push_back(std::move(form));
    if (visible) {
        // In its normal state, at its own size: in the browser a window shown
        // by show() would fill the page.
        window.showNormal();
        window.activateWindow();
    }
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && watched == main_form()) {
        // The main window is not hidden: the loop ends at the quit request and
        // the exit steps take the window away.
        event->ignore();
        QMetaObject::invokeMethod(
            this, [this] { EndLoop(0, [this] { DestroyForms(); }); }, Qt::QueuedConnection);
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
        // The windows made go, and the program ends with 1 once the box is
        // answered: the loop runs until then (in the browser the box is
        // answered in the loop).
        FailureBox(QStringLiteral("Application Error"),
            QStringLiteral("Impossibile avviare il programma: %1.").arg(MessageOf(error)), [this] {
                DestroyForms();
                QMetaObject::invokeMethod(
                    this, [] { EndLoop(1, [] {}); }, Qt::QueuedConnection);
            });
        return exec();
    }
    if (QWidget *main = main_form())
        main->showNormal();
    const int code = exec();
    DestroyForms();
    return code;
}

int Application::ExitCode(int code)
{
    if (platformName().startsWith(u"wayland") && QLibraryInfo::version() < QVersionNumber(6, 5))
        EndProcess(code);
    return code;
}

void Application::Terminate()
{
    DestroyForms();
    EndProcess(0);
}

void Application::ShowException(const QString &message) { FailureBox(title_, message + u'.'); }

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        if (KeepsFromDisabledForm(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(MessageOf(error));
    } catch (...) {
        ShowException(QStringLiteral("Errore imprevisto"));
    }
    return false;
}

}  // namespace platform
