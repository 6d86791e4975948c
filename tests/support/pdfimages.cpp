#include "tests/support/pdfimages.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

bool havePdfImages()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty();
}

QList<PdfImage> pdfImages(const QString &path)
{
    QProcess lister;
    lister.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QList<PdfImage> images;
    if (!lister.waitForFinished(30000) || lister.exitStatus() != QProcess::NormalExit ||
        lister.exitCode() != 0)
        return images;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio,
    // after two heading lines.
    const QStringList lines = QString::fromUtf8(lister.readAllStandardOutput()).split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines.at(i).split(' ', Qt::SkipEmptyParts);
        if (columns.size() < 5 || columns.at(2) != QLatin1String("image"))
            continue;
        PdfImage image;
        image.size = QSize(columns.at(3).toInt(), columns.at(4).toInt());
        images << image;
    }
    return images;
}
