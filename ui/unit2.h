// The About window: product name, version, year and author credit.
#pragma once

#include "platform/secondary_window.h"

#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public platform::SecondaryWindow {
    Q_OBJECT
public:
    // A window of owner's, the main window, which shows it over itself.
    explicit TAboutBox(platform::Form &owner);
    ~TAboutBox() override;

    void OKButtonClick();

private:
    const std::unique_ptr<Ui::TAboutBox> ui;
};
