#include "ui/unit2.h"

#include "ui_unit2.h"  // generated from unit2.ui

#include "platform/look.h"
#include "widgets/accessibility.h"

TAboutBox::TAboutBox(platform::Form &owner)
    : platform::SecondaryWindow(owner),
      ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    platform::KeepClassicLook(*this);
    setFixedSize(298, 213);
    // The credit is one line, as wide as its text draws (a letter may reach
    // a pixel past its advance, as Windows draws "à").
    ui->Copyright->resize(
        ui->Copyright->fontMetrics().boundingRect(ui->Copyright->text()).width(), 13);
    widgets::DescribeByPanel(*this, *ui->Panel1);
    connect(ui->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OKButtonClick() { HideReturningToOwner(); }
