// A panel drawn with an outer and an inner bevel, one pixel each.
#pragma once

#include <QWidget>

namespace widgets {

class Panel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
public:
    enum Bevel { None, Lowered, Raised };
    Q_ENUM(Bevel)

    using QWidget::QWidget;

    Bevel bevelOuter() const { return outer_; }
    Bevel bevelInner() const { return inner_; }
    void setBevelOuter(Bevel bevel) { outer_ = bevel, update(); }
    void setBevelInner(Bevel bevel) { inner_ = bevel, update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel outer_ = Raised;
    Bevel inner_ = None;
};

}  // namespace widgets
