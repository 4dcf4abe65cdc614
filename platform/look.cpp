#include "platform/look.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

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

QPalette ClassicPalette() { return QPalette(QColor(240, 240, 240)); }

void SetClassicLook(QApplication &application)
{
    // The windows are laid out for these faces: Windows has them; on a Debian
    // desktop Liberation's metrics are the closest.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    application.setFont(ClassicFont(8));
    // On Windows the controls look as this program's always have there:
    // Windows's classic controls.
    if (QGuiApplication::platformName() == u"windows")
        application.setStyle(QStringLiteral("Windows"));
}

}  // namespace platform
