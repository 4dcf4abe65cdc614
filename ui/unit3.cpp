#include "ui/unit3.h"

#include "ui_unit3.h"  // generated from unit3.ui

#include "platform/look.h"

#include <QKeyEvent>

TForm3::TForm3(platform::Form &owner)
    : platform::SecondaryWindow(owner),
      ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    platform::KeepClassicLook(*this);
    setFixedSize(427, 239);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

TForm3::~TForm3() = default;

void TForm3::Button1Click() { HideReturningToOwner(); }

void TForm3::keyPressEvent(QKeyEvent *event)
{
    // The access key of "&OK" works without Alt too, since no control here
    // takes typed letters.
    if (event->key() == Qt::Key_O
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        ui->Button1->click();  // at once, before the keys typed after it
        event->accept();
        return;
    }
    platform::SecondaryWindow::keyPressEvent(event);
}
