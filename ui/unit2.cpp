#include "unit2.h"

#include "ui_unit2.h"
#include "unit1.h"
#include "windows.h"

#include "window_state.h"

TAboutBox::TAboutBox() : platform::Dialog(MainWindow()), ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    setFixedSize(298, 213);
    // The credit is one line, as wide as its text.
    ui->Copyright->resize(ui->Copyright->fontMetrics().horizontalAdvance(ui->Copyright->text()), 13);
    connect(ui->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OKButtonClick()
{
    AboutBox->hide();
    platform::SetFormEnabled(*Form1, true);
}

void TAboutBox::FormClose() { platform::SetFormEnabled(*Form1, true); }
