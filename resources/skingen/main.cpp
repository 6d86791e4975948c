// Draws the program's skin images into a folder and writes the resource collection file that
// lists them. Run by the build; the images are build outputs, never committed.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

QImage startPicture()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 600);
    gradient.setColorAt(0, QColor(0x2b, 0x30, 0x38));
    gradient.setColorAt(1, QColor(0x16, 0x19, 0x1e));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(0xe8, 0xea, 0xed));
    QFont font(QStringLiteral("Arial"), 40, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRect(0, 230, 800, 80), Qt::AlignCenter, QStringLiteral("Tavolux"));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavolux_skingen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("icons/Background"));

    struct Entry
    {
        QString path;
        QImage image;
    };
    const Entry entries[] = {{QStringLiteral("icons/Background/MAIN_WINDOWS.png"), startPicture()}};

    QFile qrc(out.filePath(QStringLiteral("icons.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream stream(&qrc);
    stream << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const Entry &entry : entries) {
        if (!entry.image.save(out.filePath(entry.path)))
            return 1;
        stream << "    <file>" << entry.path << "</file>\n";
    }
    stream << "  </qresource>\n</RCC>\n";
    return 0;
}
