// Draws the program's skin images into a folder, writes the resource collection file that lists
// them, and a contact sheet of every image for review. Run by the build; the images are build
// outputs, never committed. Every path and size comes from skintable.h.

#include "resources/skingen/backgrounds.h"
#include "resources/skingen/buttons.h"
#include "resources/skingen/contactsheet.h"
#include "resources/skingen/skintable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

// Saves one image under its relative path and adds it to the resource list. The entry is written
// only after a successful save, so the list never names an image that failed; a false return makes
// main stop with exit code 1.
bool saveImage(const QDir &out, const QString &path, const QImage &image, QSize expected,
               QTextStream &qrc)
{
    // Holds the drawing code to the table: a skin listed as 60 x 44 but drawn as 60 x 45 ends the
    // run here.
    if (image.size() != expected) {
        std::fprintf(stderr, "tavolux_skingen: %s drawn at the wrong size\n", qPrintable(path));
        return false;
    }
    const QString file = out.filePath(path);
    // Creates the subfolder, such as icons/Normal. Its result is not checked because a missing
    // folder makes the save below fail.
    out.mkpath(QFileInfo(file).path());
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "tavolux_skingen: cannot write %s\n", qPrintable(file));
        return false;
    }
    qrc << "    <file>" << path << "</file>\n";
    return true;
}

// A picture behind the on-screen symbols on the sheet, so that their translucency shows.
QImage onPicture(const QImage &symbol)
{
    // The new image's pixels start out undefined, so the gradient has to cover the whole of it
    // before the symbol is blended on top.
    QImage image(symbol.size(), QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fill(0, 0, image.width(), image.height());
    fill.setColorAt(0, QColor(0xd8, 0xd2, 0xc4));
    fill.setColorAt(1, QColor(0x6a, 0x7a, 0x5a));
    p.fillRect(image.rect(), fill);
    p.drawImage(0, 0, symbol);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the argument check because Qt takes the options it knows, such as -platform,
    // out of argc and argv.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavolux_skingen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Making "." creates the output folder itself, with any missing parents.
    if (!out.mkpath(QStringLiteral(".")))
        return 1;

    QFile qrcFile(out.filePath(QStringLiteral("icons.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream qrc(&qrcFile);
    qrc << "<RCC>\n  <qresource prefix=\"/\">\n";

    QVector<SheetItem> sheet;
    for (const Skins::ButtonSkin &skin : Skins::buttonSkins) {
        const QString name = QString::fromLatin1(skin.name);
        const QSize size(skin.width, skin.height);
        SheetItem item{name, {}};
        const QImage normal = drawButtonSkin(skin, SkinState::Normal);
        if (!saveImage(out, QStringLiteral("icons/Normal/%1.png").arg(name), normal, size, qrc))
            return 1;
        item.images.append(normal);
        // A skin without states gets one file and one picture on the sheet instead of three.
        if (skin.withStates) {
            const QImage over = drawButtonSkin(skin, SkinState::Over);
            const QImage click = drawButtonSkin(skin, SkinState::Click);
            if (!saveImage(out, QStringLiteral("icons/Over/%1.png").arg(name), over, size, qrc) ||
                !saveImage(out, QStringLiteral("icons/Click/%1.png").arg(name), click, size, qrc))
                return 1;
            item.images << over << click;
        }
        sheet.append(item);
    }

    for (const Skins::FixedImage &entry : Skins::fixedImages) {
        const QString path = QString::fromLatin1(entry.path);
        const QImage image = drawFixedImage(entry);
        if (!saveImage(out, path, image, QSize(entry.width, entry.height), qrc))
            return 1;
        // Only the sheet's copy is changed from here on; the file is already saved at its exact
        // size.
        QImage shown = path.contains(QLatin1String("/OSD/")) ? onPicture(image) : image;
        // An 800 x 600 picture is shown at 420 x 315, and a 3 x 1 strip at 24 x 8 so that it can
        // be seen.
        if (shown.width() > 420)
            shown = shown.scaledToWidth(420, Qt::SmoothTransformation);
        else if (shown.width() <= 4 && shown.height() <= 4)
            shown = shown.scaled(shown.size() * 8);
        // Drops the leading "icons/" (6 characters) from the label.
        sheet.append(SheetItem{path.mid(6), {shown}});
    }

    qrc << "  </qresource>\n</RCC>\n";
    // Pushes out the text still buffered in the stream, so that a failed write shows in the error
    // check that follows.
    qrc.flush();
    if (qrcFile.error() != QFileDevice::NoError)
        return 1;

    // Saved directly rather than through saveImage, which keeps the sheet out of the resource
    // list.
    if (!drawContactSheet(sheet, 1800).save(out.filePath(QStringLiteral("contact-sheet.png"))))
        return 1;
    return 0;
}
