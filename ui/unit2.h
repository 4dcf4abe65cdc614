// The About window: product name, version, year and author credit.
#pragma once

#include "dialog.h"

#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public platform::Dialog {
    Q_OBJECT
public:
    TAboutBox();
    ~TAboutBox() override;

    const std::unique_ptr<Ui::TAboutBox> ui;

    void OKButtonClick();

protected:
    void FormClose() override;
};
