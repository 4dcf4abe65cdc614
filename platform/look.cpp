#include "platform/look.h"

#include "platform/faces.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>

namespace platform {

QFont ClassicFont(int point_size)
{
    QFont font(QStringLiteral("MS Sans Serif"), point_size);
    // Outlines only: Windows's bitmap "MS Sans Serif" has a handful of sizes
    // and cannot follow a screen's scale, so its TrueType twin, "Microsoft
    // Sans Serif", takes its place there.
    font.setStyleStrategy(QFont::ForceOutline);
    if (QFontInfo(font).family() != u"Liberation Sans")
        return font;
    // Liberation Sans, which stands in for it elsewhere, runs about 6% wider
    // than the face the layouts were measured in; condensed by that much
    // every caption fits its box. Where the text engine cannot condense it
    // smoothly (Windows's GDI narrows it by a whole pixel a letter at once,
    // which spreads the letters apart), its letters are set closer instead.
    const QString sample = QStringLiteral("Inserire un numero:");
    const int width = QFontMetrics(font).horizontalAdvance(sample);
    QFont condensed = font;
    condensed.setStretch(94);
    if (QFontMetrics(condensed).horizontalAdvance(sample) * 100 >= width * 92)
        return condensed;
    font.setLetterSpacing(QFont::PercentageSpacing, 94);
    return font;
}

QPalette ClassicPalette()
{
    // Windows's classic face colours: the shades its bevels, frames and menu
    // lines are drawn in, which Qt would otherwise work out from the face.
    QPalette palette(QColor(240, 240, 240));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Midlight, QColor(227, 227, 227));
    palette.setColor(QPalette::Dark, QColor(160, 160, 160));
    palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
    return palette;
}

namespace {

// The font with every attribute set on it, so that a widget given it takes
// nothing from the application's font any more.
QFont Spelled(const QFont &font)
{
    QFont spelled = font;
    spelled.setFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    spelled.setStyleName(font.styleName());
    if (font.pointSizeF() > 0)
        spelled.setPointSizeF(font.pointSizeF());
    else
        spelled.setPixelSize(font.pixelSize());
    spelled.setStyleHint(font.styleHint(), font.styleStrategy());
    spelled.setWeight(font.weight());
    spelled.setStyle(font.style());
    spelled.setUnderline(font.underline());
    spelled.setOverline(font.overline());
    spelled.setStrikeOut(font.strikeOut());
    spelled.setFixedPitch(font.fixedPitch());
    spelled.setKerning(font.kerning());
    spelled.setStretch(font.stretch());
    spelled.setLetterSpacing(font.letterSpacingType(), font.letterSpacing());
    spelled.setWordSpacing(font.wordSpacing());
    spelled.setCapitalization(font.capitalization());
    spelled.setHintingPreference(font.hintingPreference());
    return spelled;
}

// The size the windows were laid out in.
constexpr int kClassicPoints = 8;

}  // namespace

void KeepClassicLook(QWidget &window)
{
    window.setPalette(ClassicPalette());
    const QFont face = Spelled(ClassicFont(kClassicPoints));
    window.setFont(face);
    // Menus are windows of their own, which take the application's look
    // rather than their owner's.
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        menu->setPalette(ClassicPalette());
        menu->setFont(face);
    }
    // A combo box's list takes the colours of a menu in some styles (Fusion's
    // pop-up lists), the desktop's rather than the box's.
    for (QComboBox *box : window.findChildren<QComboBox *>())
        box->view()->setPalette(ClassicPalette());
}

void KeepClassicHints()
{
    if (QToolTip::palette() != ClassicPalette())
        QToolTip::setPalette(ClassicPalette());
    const QFont face = Spelled(ClassicFont(kClassicPoints));
    if (QToolTip::font() != face)
        QToolTip::setFont(face);
}

namespace {

// The desktop's style with the keyboard's marks of the classic desktops: a
// dotted frame inside the focused control, never mistaken for the default
// button's mark, and the menu bar's item lit while the menu bar takes the
// keys (Fusion lights it only while its menu is open; Windows's style does).
class ClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect) {
            painter->save();
            QPen dots(option->palette.color(QPalette::WindowText), 1, Qt::DotLine);
            painter->setPen(dots);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element == PE_PanelButtonCommand && button && button->state & State_HasFocus) {
            QStyleOptionButton unfocused = *button;
            unfocused.state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option); item
            && element == CE_MenuBarItem && item->state & State_Selected && widget
            && widget->hasFocus() && baseStyle()->name() != u"windows") {
            QStyleOptionMenuItem lit = *item;
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        // Fusion draws no frame inside a focused button.
        if (element == CE_PushButton && option->state & State_HasFocus) {
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(*option);
            frame.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
            drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
        }
    }
};

}  // namespace

void SetClassicLook(QApplication &application)
{
    // The windows are laid out for these faces: Windows has them; on a Debian
    // desktop, and in the browser, Liberation's metrics are the closest.
    AddClassicFaces();
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    application.setFont(ClassicFont(kClassicPoints));
    // On Windows the controls look as this program's always have there:
    // Windows's classic controls.
    const QString style = QGuiApplication::platformName() == u"windows"
        ? QStringLiteral("Windows")
        : application.style()->name();
    application.setStyle(new ClassicStyle(style));
}

}  // namespace platform
