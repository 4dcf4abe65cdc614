// fattorita-icons PICTURE FOLDER NAME: writes the program's icon, drawn from
// its picture, into FOLDER as the hicolor icon theme lays it out:
// hicolor/NxN/apps/NAME.png at the usual sizes and
// hicolor/scalable/apps/NAME.svg, and NAME.ico for Windows, holding the
// sizes Windows asks for. Run at build time; needs no display.
//
// The picture is pixel art, 32 x 32: larger sizes repeat its pixels, smaller
// ones are averaged down, and the scalable one draws each run of pixels of a
// row as a rectangle.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

QImage Scaled(const QImage &picture, int size)
{
    const Qt::TransformationMode mode
        = size >= picture.width() ? Qt::FastTransformation : Qt::SmoothTransformation;
    return picture.scaled(size, size, Qt::IgnoreAspectRatio, mode);
}

bool WritePng(const QImage &picture, int size, const QDir &folder, const QString &name)
{
    const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(size);
    if (!folder.mkpath(dir))
        return false;
    return Scaled(picture, size).save(folder.filePath(dir + u'/' + name + ".png"));
}

void PutLittleEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

// An icon file whose images are PNG data (Windows Vista and later read them):
// its header, one directory entry per size, then the images.
bool WriteIco(const QImage &picture, const QDir &folder, const QString &name)
{
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    QList<QByteArray> images;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !Scaled(picture, size).save(&buffer, "PNG"))
            return false;
        images.append(png);
    }
    QByteArray ico;
    PutLittleEndian(ico, 0, 2);  // reserved
    PutLittleEndian(ico, 1, 2);  // an icon
    PutLittleEndian(ico, static_cast<quint32>(images.size()), 2);
    quint32 offset = static_cast<quint32>(6 + 16 * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        ico.append(static_cast<char>(size == 256 ? 0 : size));  // width; 0 stands for 256
        ico.append(static_cast<char>(size == 256 ? 0 : size));  // height
        PutLittleEndian(ico, 0, 2);                             // no palette, reserved
        PutLittleEndian(ico, 1, 2);                             // planes
        PutLittleEndian(ico, 32, 2);                            // bits per pixel
        PutLittleEndian(ico, static_cast<quint32>(images[i].size()), 4);
        PutLittleEndian(ico, offset, 4);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray &image : images)
        ico.append(image);
    QFile file(folder.filePath(name + ".ico"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(ico) == ico.size()
        && file.flush();
}

bool WriteSvg(const QImage &picture, const QDir &folder, const QString &name)
{
    if (!folder.mkpath(QStringLiteral("hicolor/scalable/apps")))
        return false;
    QFile file(folder.filePath(QStringLiteral("hicolor/scalable/apps/") + name + ".svg"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream svg(&file);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width() << "\" height=\""
        << picture.height() << "\" viewBox=\"0 0 " << picture.width() << ' ' << picture.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width();) {
            const QColor colour = picture.pixelColor(x, y);
            int end = x + 1;
            while (end < picture.width() && picture.pixelColor(end, y) == colour)
                ++end;
            if (colour.alpha() != 0)
                svg << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"" << colour.name() << "\"/>\n";
            x = end;
        }
    }
    svg << "</svg>\n";
    return svg.status() == QTextStream::Ok && file.flush();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("Uso: fattorita-icons IMMAGINE CARTELLA NOME\n", stderr);
        return 64;
    }
    const QImage picture
        = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "fattorita-icons: impossibile leggere %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    bool written = WriteSvg(picture, folder, name) && WriteIco(picture, folder, name);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        written = written && WritePng(picture, size, folder, name);
    if (!written) {
        std::fprintf(stderr, "fattorita-icons: impossibile scrivere in %s\n", argv[2]);
        return 1;
    }
    return 0;
}
