#include "platform/faces.h"

#include <QFontDatabase>
#include <QString>

namespace platform {

// The faces built into the program (the faces resource), the same ones as
// on a Debian desktop, so that every caption fits its box as it does there.
void AddClassicFaces()
{
    for (const char *face : {"LiberationSans-Regular.ttf", "LiberationMono-Regular.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/faces/") + QString::fromLatin1(face));
}

}  // namespace platform
