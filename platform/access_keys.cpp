/*
 * A filter on the whole application sees shortcut and key events before their receivers do,
 * presses the matching button with click() and returns true, so that Qt's own handling of the key
 * never runs; other events pass on unchanged.
 */
#include "platform/access_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcutEvent>

namespace platform {

namespace {

class ImmediateAccessKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) {
            auto *button = qobject_cast<QAbstractButton *>(watched);
            const auto *shortcut = static_cast<QShortcutEvent *>(event);
            // A key shared by several buttons arrives as ambiguous and is left to Qt, which moves
            // the focus among them instead of pressing one.
            if (button && button->isEnabled() && !shortcut->isAmbiguous()
                && button->shortcut() == shortcut->key()) {
                button->click();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            // A message box presses the button of a letter typed alone.
            auto *box = qobject_cast<QMessageBox *>(watched);
            const auto *key = static_cast<QKeyEvent *>(event);
            if (box
                && !(key->modifiers()
                    & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
                for (QAbstractButton *button : box->buttons()) {
                    const QKeySequence mnemonic = button->shortcut();
                    // Only the key is compared, without its modifier: "&Yes" has the shortcut
                    // Alt+Y, and a plain Y or Shift+Y matches it.
                    if (!mnemonic.isEmpty() && mnemonic[0].key() == key->key()
                        && button->isEnabled()) {
                        button->click();
                        // Leaves at once, since the click may have closed the box.
                        return true;
                    }
                }
            }
        }
        return false;
    }
};

}  // namespace

void InstallImmediateAccessKeys(QApplication &application)
{
    // The application owns the filter, which thus lasts as long as it does.
    application.installEventFilter(new ImmediateAccessKeys(&application));
}

}  // namespace platform
