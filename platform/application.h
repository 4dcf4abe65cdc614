// The application object: the program's title, its windows in the order they
// were created, the message loop, and every way the program ends.
//
// Windows are created once, by CreateForm, and live until the end; the first
// one created is the main window, and closing it ends the program. An error
// that escapes an event handler is shown in a box and the loop goes on; one
// that escapes start-up ends the program with exit code 1.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// What an error that escaped says to the user: its message, or, for the
// system's lack of memory, that in Italian ("Memoria insufficiente"), not the
// library's name for it.
QString MessageOf(const std::exception &error);

// The title derived from an executable's file name: the part after the last
// path separator, cut at its first full stop, every character after the
// first in lower case ("TOOLBOX.EXE" -> "Toolbox", "Report.old.exe" -> "Report").
QString ApplicationTitle(const QString &executable_path);

class Application : public QApplication {
    Q_OBJECT
public:
    // Only the program's name is taken from argv: the command line is ignored.
    explicit Application(char **argv);
    ~Application() override;

    static Application &Instance();

    const QString &title() const { return title_; }
    QWidget *main_form() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Creates a window of class T from arguments and stores it in reference.
    // The application holds it until the end. Its creation
    // handler FormCreate, when it has one, runs after its layout is loaded;
    // an error there is shown like any handler's, and the window stays. If
    // construction itself fails the reference stays empty and the error goes
    // on. A window whose layout marks it visibleOnCreate is shown last.
    template <class T, class... Arguments> void CreateForm(T *&reference, Arguments &&...arguments);

    // Start-up (create_forms), the message loop, then the exit steps.
    // Returns the exit code: 0, or 1 when start-up failed (once its box is
    // answered).
    int Run(const std::function<void()> &create_forms);

    // What main returns once Run has: code. Where leaving through Qt's own
    // end may hang, the process ends here with code instead: Qt 6.4's
    // Wayland client now and then deadlocks with its event thread as it
    // disconnects (mended in Qt 6.5), and a Wayland client keeps nothing
    // for after its end.
    int ExitCode(int code);

    // Ends the program at once from inside a handler: the windows are
    // destroyed newest first, no close handler runs, nothing returns to the
    // message loop, and the process ends with exit code 0.
    [[noreturn]] void Terminate();

    // Destroys the windows, newest first.
    void DestroyForms();

    // The box for an error that escaped a handler: its message and ".",
    // captioned with the application title.
    void ShowException(const QString &message);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void Adopt(std::unique_ptr<QWidget> form, bool visible);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString title_;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

template <class T, class... Arguments>
void Application::CreateForm(T *&reference, Arguments &&...arguments)
{
    reference = nullptr;
    auto form = std::make_unique<T>(std::forward<Arguments>(arguments)...);
    reference = form.get();
    if constexpr (requires { form->FormCreate(); }) {
        try {
            form->FormCreate();
        } catch (const std::exception &error) {
            ShowException(MessageOf(error));
        }
    }
    bool visible = false;
    if constexpr (requires { form->visibleOnCreate(); })
        visible = form->visibleOnCreate();
    Adopt(std::move(form), visible);
}

}  // namespace platform
