/*
 * Turns image files into one PDF for a command line and reports by exit status and the standard
 * streams. The look and then every image are checked on the calling thread; after that a worker
 * runs the writer, which is given a callback that decodes, outlines and flattens one picture by
 * its index. The results are shared with the worker without a lock, because the calling thread
 * reads them only once the worker has ended.
 */
#include "app/scancommand.h"

#include "scan/pagedetector.h"
#include "scan/pageflattener.h"
#include "scan/scanpdfwriter.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <cstdio>

namespace {

void writeLine(FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

QString paperText(const ScannedPage &page)
{
    // A size without a name is rounded to whole millimetres: 209.9 by 297.2 gives "210 × 297 mm".
    if (!page.paperName.isEmpty())
        return page.paperName;
    return QStringLiteral("%1 × %2 mm")
        .arg(page.paperSize.width(), 0, 'f', 0)
        .arg(page.paperSize.height(), 0, 'f', 0);
}

} // namespace

int ScanCommand::run(const QString &output, const QStringList &images, const QString &look,
                     const QString &localeName)
{
    const QString program = QCoreApplication::applicationName();
    PageFlattener::Look pageLook = PageFlattener::LookDocument;
    if (!PageFlattener::lookFromName(look, &pageLook)) {
        writeLine(stderr,
                  QStringLiteral("%1: %2").arg(
                      program, tr("\"%1\" is no look: colour, grey or document.").arg(look)));
        return 2;
    }

    // Every image is checked before the first is read, so that a wrong name fails at once.
    auto unreadable = [](const QString &name, const QImageReader &reader) {
        return QFileInfo::exists(name)
                   ? tr("\"%1\" cannot be read as a picture: %2").arg(name, reader.errorString())
                   : tr("\"%1\" does not exist.").arg(name);
    };
    for (const QString &name : images) {
        QImageReader reader(name);
        // This does not decode the whole picture, so a damaged file may pass here and still fail
        // in pageAt.
        if (!reader.canRead()) {
            writeLine(stderr, QStringLiteral("%1: %2").arg(program, unreadable(name, reader)));
            return 1;
        }
    }

    // Recognition takes seconds a page: on a worker, as everywhere in the program. Each picture
    // is read and straightened there when its page is written, so one page at a time is held.
    QList<ScannedPage> pages;
    QString pageError;
    auto pageAt = [&](int index, ScannedPage &page) {
        QImageReader reader(images.at(index));
        // Must come before read(): it turns the picture as its orientation tag says, so detection
        // sees it upright.
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            pageError = unreadable(images.at(index), reader);
            return false;
        }
        const PageOutline outline = PageDetector::detect(picture);
        page = PageFlattener::scan(picture, outline.corners, outline.found, pageLook);
        ScannedPage told = page;
        // The list keeps only what the closing report needs; with the image left in, every page's
        // pixels would stay in memory.
        told.image = QImage();
        pages << told;
        return true;
    };
    ScanPdfWriter writer;
    bool written = false;
    const QString languages = ScanPdfWriter::recognitionLanguages(localeName);
    QThread *worker =
        QThread::create([&] { written = writer.write(output, images.size(), pageAt, languages); });
    QEventLoop loop;
    // Connected before start(), and queued because the signal comes from the worker: a worker that
    // ends before exec() still ends the loop.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished is emitted shortly before the thread ends, and a QThread must not be deleted while
    // it runs.
    worker->wait();
    delete worker;

    if (!written && !pageError.isEmpty()) {
        writeLine(stderr, QStringLiteral("%1: %2").arg(program, pageError));
        return 1;
    }
    if (!written) {
        const QString where = writer.failedPage >= 0 ? images.at(writer.failedPage) : output;
        writeLine(stderr, QStringLiteral("%1: %2: %3").arg(program, where, writer.errorString));
        return 1;
    }
    // Pages, images and readings are matched by index alone, which needs pageAt to have run once
    // for each image, in order.
    for (int i = 0; i < pages.size(); ++i) {
        const ScannedPage &page = pages.at(i);
        const QString found =
            page.sheetFound ? tr("sheet found") : tr("no sheet found, the whole picture is taken");
        writeLine(stdout, tr("page %1 (%2): %3, %4, %5 words")
                              .arg(i + 1)
                              .arg(images.at(i), found, paperText(page))
                              .arg(writer.readings.at(i).words));
    }
    return 0;
}
