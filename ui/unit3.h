// The problem-text window: the statement of the exercise.
#pragma once

#include "platform/secondary_window.h"

#include <memory>

namespace Ui {
class TForm3;
}

class TForm3 : public platform::SecondaryWindow {
    Q_OBJECT
public:
    // A window of owner's, the main window, which shows it over itself.
    explicit TForm3(platform::Form &owner);
    ~TForm3() override;

    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const std::unique_ptr<Ui::TForm3> ui;
};
