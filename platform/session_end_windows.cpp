#include "platform/session_end.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>

#include <windows.h>

namespace platform {

namespace {

// Windows asks every top-level window whether the session may end, then
// tells them it does (WM_ENDSESSION, true) and ends the process once they
// have answered: the program ends itself first, with its own exit code.
class SessionEndFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    SessionEndFilter(QObject &owner, std::function<void()> end)
        : QObject(&owner),
          end_(std::move(end))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SessionEndFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (type == "windows_generic_MSG" && msg->message == WM_ENDSESSION && msg->wParam)
            end_();
        return false;
    }

private:
    std::function<void()> end_;
};

}  // namespace

void OnSessionEnd(QObject &owner, std::function<void()> end)
{
    new SessionEndFilter(owner, std::move(end));
}

}  // namespace platform
