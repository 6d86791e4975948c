// Makes the README's pictures of scanning: a desk scene with the sheet's outline as the scanner
// found it, and the PDF's page as a viewer shows it (rendered by poppler's pdftoppm).
//   tavolux_scanpictures FOLDER
#include "scan/pagedetector.h"
#include "scan/pageflattener.h"
#include "scan/scanpdfwriter.h"
#include "tests/support/deskscene.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavolux_scanpictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    DeskScene::View view;
    view.cameraSize = QSize(1920, 1080);
    view.tiltDegrees = 16;
    view.rotationDegrees = 11;
    view.lightFalloff = 0.35;
    const QImage printed = DeskScene::printedPage(QSizeF(210, 297), PageFlattener::dotsPerInch);
    const QImage scene = DeskScene::scene(
        printed.scaled(printed.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), view);
    const PageOutline outline = PageDetector::detect(scene);

    QImage shown = scene;
    {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 160, 255), 5));
        painter.setBrush(QColor(0, 160, 255, 40));
        painter.drawPolygon(outline.corners);
        painter.setBrush(Qt::white);
        for (const QPointF &corner : outline.corners)
            painter.drawEllipse(corner, 14, 14);
    }
    if (!shown.scaled(1280, 720, Qt::KeepAspectRatio, Qt::SmoothTransformation)
             .save(folder.filePath(QStringLiteral("scan-found.png"))))
        return 1;

    const QString pdf = folder.filePath(QStringLiteral("scan-example.pdf"));
    ScanPdfWriter writer;
    if (!writer.write(pdf,
                      {PageFlattener::scan(scene, outline.corners, outline.found,
                                           PageFlattener::LookDocument)},
                      QStringLiteral("eng"))) {
        std::fprintf(stderr, "%s\n", qPrintable(writer.errorString));
        return 1;
    }
    const int rendered = QProcess::execute(QStringLiteral("pdftoppm"),
                                           {QStringLiteral("-png"), QStringLiteral("-r"),
                                            QStringLiteral("60"), QStringLiteral("-singlefile"),
                                            pdf, folder.filePath(QStringLiteral("scan-pdf"))});
    QFile::remove(pdf);
    return rendered == 0 ? 0 : 1;
}
