/*
 * Builds a searchable PDF: each page's picture goes to a file, Tesseract recognises it, and
 * Tesseract's PDF renderer adds the picture together with the recognised text. The work is done in
 * a temporary folder and the finished file is moved to path at the end, so a failure on a page
 * leaves whatever was at path untouched. readings, errorString and failedPage are reset at the
 * start of a run and describe it afterwards; after a failure, readings holds the pages done before
 * it.
 */
#include "scan/scanpdfwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>

#include <memory>

namespace {

struct RecognitionLanguage
{
    const char *localePrefix;
    const char *pack;
};

// The interface's languages and Tesseract's packs for them; English is the fallback of all.
const RecognitionLanguage recognitionTable[] = {
    {"zh_TW", "chi_tra"}, {"de", "deu"}, {"fr", "fra"}, {"es", "spa"},
    {"ja", "jpn"},        {"ru", "rus"}, {"en", "eng"},
};

const char *const fallbackPack = "eng";
constexpr int jpegQuality = 85;

// Tesseract's own folder of packs, where the renderer's font lies too.
QString tessdataFolder()
{
    const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return QString::fromLocal8Bit(prefix);
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

bool havePack(const char *pack)
{
    return QFileInfo::exists(tessdataFolder() + QLatin1Char('/') + QLatin1String(pack) +
                             QStringLiteral(".traineddata"));
}

struct PixDeleter
{
    // pixDestroy() wants the address of a pointer, which it sets to null; the parameter is a copy,
    // so its address will do.
    void operator()(Pix *pix) const { pixDestroy(&pix); }
};
using OwnedPix = std::unique_ptr<Pix, PixDeleter>;

// A 1-bit Pix of a black-and-white grey page.
OwnedPix bilevelPix(const QImage &page)
{
    OwnedPix grey(pixCreate(page.width(), page.height(), 8));
    if (!grey)
        return nullptr;
    l_uint32 *lines = pixGetData(grey.get());
    const int wordsPerLine = pixGetWpl(grey.get());
    for (int y = 0; y < page.height(); ++y) {
        const uchar *from = page.constScanLine(y);
        // Leptonica counts a row's length in 32-bit words and has its own order of bytes within a
        // word, so SET_DATA_BYTE places each pixel instead of a plain copy of the row.
        l_uint32 *to = lines + y * wordsPerLine;
        for (int x = 0; x < page.width(); ++x)
            SET_DATA_BYTE(to, x, from[x]);
    }
    // Values below 128 become 1, which is black in a 1-bit Pix, so 0 gives 1 and 255 gives 0.
    return OwnedPix(pixThresholdToBinary(grey.get(), 128));
}

// The picture file the renderer embeds for page: a JPEG file is taken as it is, a G4 TIFF as
// its 1-bit picture. Empty when it cannot be written.
QString writePagePicture(const ScannedPage &page, const QString &folder, int index)
{
    // The JPEG is written first in any case: it is the fallback for the steps below and the size
    // the TIFF has to beat.
    const QString jpeg = QStringLiteral("%1/page-%2.jpg").arg(folder).arg(index);
    if (!page.image.save(jpeg, "JPEG", jpegQuality))
        return QString();
    if (page.image.format() != QImage::Format_Grayscale8 || !page.image.allGray())
        return jpeg;
    // A document's page: black and white only?
    bool bilevel = true;
    // One pixel of another value, say 254, is enough to keep the JPEG.
    for (int y = 0; y < page.image.height() && bilevel; ++y) {
        const uchar *line = page.image.constScanLine(y);
        for (int x = 0; x < page.image.width(); ++x) {
            if (line[x] != 0 && line[x] != 255) {
                bilevel = false;
                break;
            }
        }
    }
    if (!bilevel)
        return jpeg;
    OwnedPix pix = bilevelPix(page.image);
    const QString tiff = QStringLiteral("%1/page-%2.tif").arg(folder).arg(index);
    if (!pix || pixWrite(QFile::encodeName(tiff).constData(), pix.get(), IFF_TIFF_G4) != 0)
        return jpeg;
    if (QFileInfo(tiff).size() < QFileInfo(jpeg).size())
        return tiff;
    return jpeg;
}

int countWords(const QString &text)
{
    // Without SkipEmptyParts an empty text would count as one word.
    return text.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
}

} // namespace

// The locale de_AT gives deu+eng when deu.traineddata is there and eng when it is not. zh_CN
// matches no prefix and gives eng as well.
QString ScanPdfWriter::recognitionLanguages(const QString &localeName)
{
    for (const RecognitionLanguage &entry : recognitionTable) {
        if (!localeName.startsWith(QLatin1String(entry.localePrefix)))
            continue;
        // English itself stops here too, which avoids eng+eng.
        if (qstrcmp(entry.pack, fallbackPack) == 0 || !havePack(entry.pack))
            break;
        return QStringLiteral("%1+%2").arg(QLatin1String(entry.pack), QLatin1String(fallbackPack));
    }
    return QLatin1String(fallbackPack);
}

bool ScanPdfWriter::write(const QString &path, const QList<ScannedPage> &pages,
                          const QString &languages)
{
    return write(
        path, pages.size(),
        [&pages](int index, ScannedPage &page) {
            page = pages.at(index);
            return true;
        },
        languages);
}

bool ScanPdfWriter::write(const QString &path, int pageCount, const PageSource &pageAt,
                          const QString &languages)
{
    readings.clear();
    errorString.clear();
    // Stays -1 for a failure that belongs to no single page.
    failedPage = -1;
    if (pageCount <= 0) {
        errorString = tr("there are no pages");
        return false;
    }
    // Leptonica's own warnings would reach the user's terminal.
    setMsgSeverity(L_SEVERITY_ERROR);

    tesseract::TessBaseAPI api;
    const QString folder = tessdataFolder();
    if (api.Init(QFile::encodeName(folder).constData(), languages.toLatin1().constData(),
                 tesseract::OEM_DEFAULT) != 0 &&
        api.Init(QFile::encodeName(folder).constData(), fallbackPack, tesseract::OEM_DEFAULT) !=
            0) {
        errorString = tr("text recognition for \"%1\" is not installed").arg(languages);
        return false;
    }

    // The pictures and the PDF are made beside the file, so that it is renamed into place whole.
    auto pictures = std::make_unique<QTemporaryDir>(QFileInfo(path).absolutePath() +
                                                    QStringLiteral("/.tavolux-scan-XXXXXX"));
    // When the target's folder takes no temporary folder, the system's own serves, and the last
    // step may then cross file systems.
    if (!pictures->isValid())
        pictures = std::make_unique<QTemporaryDir>();
    if (!pictures->isValid()) {
        errorString = tr("no folder for the page pictures");
        return false;
    }
    // The renderer adds ".pdf" to the name it is given.
    const QString partBase = pictures->path() + QStringLiteral("/scan");
    // The false asks for pictures as well as text. Declared after pictures, the renderer is
    // destroyed first on an early return, so its file is closed before the folder is removed.
    auto renderer = std::make_unique<tesseract::TessPDFRenderer>(
        QFile::encodeName(partBase).constData(), QFile::encodeName(folder).constData(), false);
    if (!renderer->happy() ||
        !renderer->BeginDocument(QFileInfo(path).completeBaseName().toUtf8())) {
        errorString = tr("the PDF cannot be started");
        return false;
    }
    for (int i = 0; i < pageCount; ++i) {
        ScannedPage page;
        if (!pageAt(i, page)) {
            errorString = tr("page %1 cannot be read").arg(i + 1);
            failedPage = i;
            return false;
        }
        const QString picture = writePagePicture(page, pictures->path(), i + 1);
        OwnedPix pix(picture.isEmpty() ? nullptr : pixRead(QFile::encodeName(picture).constData()));
        if (!pix) {
            errorString = tr("page %1 cannot be written").arg(i + 1);
            failedPage = i;
            return false;
        }
        // The PDF page's size follows from this: 2480 pixels at 300 per inch are 595.2 points, the
        // width of A4.
        pixSetResolution(pix.get(), PageFlattener::dotsPerInch, PageFlattener::dotsPerInch);
        if (!api.ProcessPage(pix.get(), i, QFile::encodeName(picture).constData(), nullptr, 0,
                             renderer.get())) {
            errorString = tr("page %1 cannot be read").arg(i + 1);
            failedPage = i;
            return false;
        }
        // ProcessPage() has recognised the page already, so this only collects its text.
        std::unique_ptr<char[]> text(api.GetUTF8Text());
        PageReading reading;
        reading.text = QString::fromUtf8(text ? text.get() : "").trimmed();
        reading.words = countWords(reading.text);
        readings << reading;
    }
    if (!renderer->EndDocument() || !renderer->happy()) {
        errorString = tr("the PDF cannot be finished");
        return false;
    }
    // Destroying the renderer closes its file, so that the move below has the complete PDF.
    renderer.reset();
    const QString part = partBase + QStringLiteral(".pdf");
    // Neither QFile::rename() nor QFile::copy() replaces an existing file, so the target must be
    // gone first. After a copy, the part left behind is removed with the temporary folder.
    QFile::remove(path);
    if (!QFile::rename(part, path) && !(QFile::copy(part, path))) {
        errorString = tr("\"%1\" cannot be written").arg(path);
        return false;
    }
    return true;
}
