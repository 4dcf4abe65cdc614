// The problem-text window: the statement of the exercise.
#pragma once

#include "dialog.h"

#include <memory>

namespace Ui {
class TForm3;
}

class TForm3 : public platform::Dialog {
    Q_OBJECT
public:
    TForm3();
    ~TForm3() override;

    const std::unique_ptr<Ui::TForm3> ui;

    void Button1Click();

protected:
    void FormClose() override;
    void keyPressEvent(QKeyEvent *event) override;
};
