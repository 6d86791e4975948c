// PhotographSource's decoding of one picture: the size guard, the orientation the picture's
// metadata gives, and the reduced decoding of pictures too large to show at their own size. Any
// thread.

#include "sources/photographsource.h"

#include "app/logging.h"

#include <QDebug>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <unistd.h>

namespace {

// A file whose reading fails once the decode it feeds has been cancelled, so that a decoder
// stops at its next read instead of finishing a picture nobody waits for.
class CancellableFile : public QFile
{
public:
    CancellableFile(const QString &path, const std::atomic_bool *cancel)
        : QFile(path), cancel(cancel)
    {}
    ~CancellableFile() override
    {
        close();
        if (descriptor >= 0)
            ::close(descriptor);
    }

    // Opens the file by the bytes of its name, which need not be valid UTF-8.
    bool openForReading()
    {
        descriptor =
            ::open(PhotographSource::fileNameBytes(fileName()).constData(), O_RDONLY | O_CLOEXEC);
        return descriptor >= 0 && QFile::open(descriptor, QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (cancel && *cancel)
            return -1;
        return QFile::readData(data, maxSize);
    }

private:
    const std::atomic_bool *cancel;
    int descriptor = -1;
};

bool cancelled(const std::atomic_bool *cancel)
{
    return cancel && *cancel;
}

// Reduces rows of RGBA pixels, arriving from the top, to a picture of the target size by
// averaging every source pixel into the target pixel it falls in, and writes each finished row
// turned as the picture's orientation asks. Memory: the target picture and one row of sums.
class BoxReducer
{
public:
    BoxReducer(QSize source, QSize target, QImageIOHandler::Transformations turn, bool alpha)
        : source(source), target(target), turn(turn), alpha(alpha),
          sums(size_t(target.width()) * 4), columnOf(size_t(source.width())),
          columnCount(size_t(target.width()))
    {
        const bool across = turn & QImageIOHandler::TransformationRotate90;
        image = QImage(across ? target.transposed() : target,
                       alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        if (image.isNull())
            return;
        image.fill(0);
        for (int x = 0; x < source.width(); ++x) {
            const int column = int(qint64(x) * target.width() / source.width());
            columnOf[size_t(x)] = column;
            ++columnCount[size_t(column)];
        }
    }

    bool isValid() const { return !image.isNull(); }

    // One source row of width × 4 bytes: red, green, blue, alpha.
    void addRow(const uchar *pixels)
    {
        const int row = int(qint64(sourceRow) * target.height() / source.height());
        if (row != targetRow)
            flush();
        targetRow = row;
        if (alpha) {
            for (int x = 0; x < source.width(); ++x) {
                const uchar *pixel = pixels + 4 * x;
                quint64 *sum = &sums[size_t(columnOf[size_t(x)]) * 4];
                const quint64 a = pixel[3];
                sum[0] += pixel[0] * a;
                sum[1] += pixel[1] * a;
                sum[2] += pixel[2] * a;
                sum[3] += a;
            }
        } else {
            for (int x = 0; x < source.width(); ++x) {
                const uchar *pixel = pixels + 4 * x;
                quint64 *sum = &sums[size_t(columnOf[size_t(x)]) * 4];
                sum[0] += pixel[0];
                sum[1] += pixel[1];
                sum[2] += pixel[2];
            }
        }
        ++rowsInSum;
        ++sourceRow;
    }

    QImage finish()
    {
        flush();
        return image;
    }

private:
    // Writes the target row the sums hold, and empties them.
    void flush()
    {
        if (rowsInSum == 0)
            return;
        for (int column = 0; column < target.width(); ++column) {
            quint64 *sum = &sums[size_t(column) * 4];
            const quint64 count = quint64(columnCount[size_t(column)]) * rowsInSum;
            QRgb pixel = 0;
            if (count > 0 && alpha) {
                // Sums of colour × alpha: the averages are premultiplied.
                pixel = qRgba(int(sum[0] / (count * 255)), int(sum[1] / (count * 255)),
                              int(sum[2] / (count * 255)), int(sum[3] / count));
            } else if (count > 0) {
                pixel = qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
            }
            put(column, targetRow, pixel);
            sum[0] = sum[1] = sum[2] = sum[3] = 0;
        }
        rowsInSum = 0;
    }

    // Places a pixel of the stored orientation where the turned picture has it: mirrored and
    // flipped first, then turned a quarter clockwise, as image readers apply orientations.
    void put(int x, int y, QRgb pixel)
    {
        if (turn & QImageIOHandler::TransformationMirror)
            x = target.width() - 1 - x;
        if (turn & QImageIOHandler::TransformationFlip)
            y = target.height() - 1 - y;
        if (turn & QImageIOHandler::TransformationRotate90) {
            const int turnedX = target.height() - 1 - y;
            y = x;
            x = turnedX;
        }
        reinterpret_cast<QRgb *>(image.scanLine(y))[x] = pixel;
    }

    QSize source;
    QSize target;
    QImageIOHandler::Transformations turn;
    bool alpha;
    QImage image;
    std::vector<quint64> sums;
    std::vector<int> columnOf;
    std::vector<quint32> columnCount;
    int sourceRow = 0;
    int targetRow = 0;
    int rowsInSum = 0;
};

// libjpeg, reading from a device in blocks.
struct JpegSource
{
    jpeg_source_mgr manager;
    QIODevice *device;
    JOCTET block[65536];
};

void jpegInitSource(j_decompress_ptr) {}

boolean jpegFillInput(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<JpegSource *>(info->src);
    qint64 length = source->device->read(reinterpret_cast<char *>(source->block),
                                         qint64(sizeof(source->block)));
    if (length <= 0) {
        // A file that ends early ends the picture, as libjpeg's own readers do.
        source->block[0] = JOCTET(0xff);
        source->block[1] = JOCTET(JPEG_EOI);
        length = 2;
    }
    source->manager.next_input_byte = source->block;
    source->manager.bytes_in_buffer = size_t(length);
    return TRUE;
}

void jpegSkipInput(j_decompress_ptr info, long count)
{
    auto *source = reinterpret_cast<JpegSource *>(info->src);
    while (count > long(source->manager.bytes_in_buffer)) {
        count -= long(source->manager.bytes_in_buffer);
        jpegFillInput(info);
    }
    if (count > 0) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= size_t(count);
    }
}

void jpegTermSource(j_decompress_ptr) {}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // libjpeg warned of data that is corrupt or ends early.
    bool damaged = false;
};

void jpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1);
}

// Level -1 is a warning: corrupt data, or a file that ends early. Stray bytes between two
// markers lose nothing of the picture.
void jpegNoteWarning(j_common_ptr info, int level)
{
    if (level == -1 && info->err->msg_code != JWRN_EXTRANEOUS_DATA)
        reinterpret_cast<JpegErrors *>(info->err)->damaged = true;
}

// The most libjpeg may hold for one picture (a progressive picture keeps all its coefficients).
const long jpegMemoryLimit = 256L * 1024 * 1024;

// One JPEG decode's state, kept off the stack so that it survives libjpeg's jump back from an
// error intact.
struct JpegDecode
{
    JpegSource source;
    JpegErrors errors;
    jpeg_decompress_struct info;
    std::unique_ptr<BoxReducer> reducer;
    std::vector<JSAMPLE> row;
};

// Points a decompressor's source at device and its errors at errors, which note warnings and
// jump back on a fatal error; the caller sets the jump before its first libjpeg call.
void prepareJpeg(JpegSource &source, JpegErrors &errors, jpeg_decompress_struct *info,
                 QIODevice &device)
{
    source.device = &device;
    source.manager.init_source = jpegInitSource;
    source.manager.fill_input_buffer = jpegFillInput;
    source.manager.skip_input_data = jpegSkipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = jpegTermSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    info->err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegErrorExit;
    errors.manager.emit_message = jpegNoteWarning;
}

// Decodes a JPEG straight at the smallest of libjpeg's scales that still covers the target,
// row by row into the reducer. Rows that were decoded stay when the file fails later on.
QImage reduceJpeg(QIODevice &device, QSize target, QImageIOHandler::Transformations turn,
                  const std::atomic_bool *cancel, bool *damaged)
{
    const auto state = std::make_unique<JpegDecode>();
    JpegSource &source = state->source;
    jpeg_decompress_struct *info = &state->info;
    prepareJpeg(source, state->errors, info, device);
    if (setjmp(state->errors.jump)) {
        jpeg_destroy_decompress(info);
        *damaged = true;
        return state->reducer ? state->reducer->finish() : QImage();
    }
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = jpegMemoryLimit;
    info->src = &source.manager;
    jpeg_read_header(info, TRUE);
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // Eighths of the full size, the fewest that still cover the target.
    unsigned eighths = 1;
    while (eighths < 8 && (info->image_width * eighths < unsigned(target.width()) * 8 ||
                           info->image_height * eighths < unsigned(target.height()) * 8))
        ++eighths;
    info->scale_num = eighths;
    info->scale_denom = 8;
    jpeg_start_decompress(info);
    const QSize decoded(int(info->output_width), int(info->output_height));
    state->reducer = std::make_unique<BoxReducer>(decoded, target.boundedTo(decoded), turn, false);
    if (!state->reducer->isValid()) {
        jpeg_destroy_decompress(info);
        return QImage();
    }
    std::vector<JSAMPLE> &row = state->row;
    row.resize(size_t(decoded.width()) * 4);
    while (info->output_scanline < info->output_height) {
        if (cancelled(cancel)) {
            jpeg_destroy_decompress(info);
            return QImage();
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(info, rows, 1);
        if (cmyk) {
            // Stored inverted, as Adobe writes it.
            for (size_t x = 0; x < row.size(); x += 4) {
                const int k = row[x + 3];
                row[x] = JSAMPLE(row[x] * k / 255);
                row[x + 1] = JSAMPLE(row[x + 1] * k / 255);
                row[x + 2] = JSAMPLE(row[x + 2] * k / 255);
                row[x + 3] = 255;
            }
        }
        state->reducer->addRow(row.data());
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    *damaged = state->errors.damaged;
    return state->reducer->finish();
}

// Whether the JPEG in device decodes without a warning of corrupt or missing data. Decodes at
// an eighth of the size into grey, which reads every byte of the picture's data at little cost.
bool jpegIntact(QIODevice &device, const std::atomic_bool *cancel)
{
    struct Check
    {
        JpegSource source;
        JpegErrors errors;
        jpeg_decompress_struct info;
        std::vector<JSAMPLE> row;
    };
    const auto state = std::make_unique<Check>();
    JpegSource &source = state->source;
    jpeg_decompress_struct *info = &state->info;
    prepareJpeg(source, state->errors, info, device);
    if (setjmp(state->errors.jump)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = jpegMemoryLimit;
    info->src = &source.manager;
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_GRAYSCALE;
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
        info->out_color_space = JCS_CMYK;
    info->scale_num = 1;
    info->scale_denom = 8;
    info->dct_method = JDCT_IFAST;
    info->do_fancy_upsampling = FALSE;
    jpeg_start_decompress(info);
    state->row.resize(size_t(info->output_width) * size_t(info->output_components));
    while (info->output_scanline < info->output_height) {
        if (cancelled(cancel)) {
            jpeg_destroy_decompress(info);
            return true;
        }
        JSAMPROW rows[1] = {state->row.data()};
        jpeg_read_scanlines(info, rows, 1);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return !state->errors.damaged;
}

void pngRead(png_structp png, png_bytep data, size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
        png_error(png, "file ends early");
}

void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Decodes a PNG row by row into the reducer. False in *handled for an interlaced picture, whose
// rows only come whole after the last pass.
QImage reducePng(QIODevice &device, QSize target, QImageIOHandler::Transformations turn,
                 const std::atomic_bool *cancel, bool *handled)
{
    *handled = true;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return QImage();
    png_infop info = png_create_info_struct(png);
    // Off the stack, so that it survives libpng's jump back from an error intact.
    struct PngDecode
    {
        std::unique_ptr<BoxReducer> reducer;
        std::vector<png_byte> row;
    };
    const auto state = std::make_unique<PngDecode>();
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return state->reducer ? state->reducer->finish() : QImage();
    }
    png_set_read_fn(png, &device, pngRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        *handled = false;
        png_destroy_read_struct(&png, &info, nullptr);
        return QImage();
    }
    const bool alpha =
        (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const QSize stored{int(width), int(height)};
    if (png_get_rowbytes(png, info) != size_t(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return QImage();
    }
    state->reducer = std::make_unique<BoxReducer>(stored, target, turn, alpha);
    if (!state->reducer->isValid()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return QImage();
    }
    std::vector<png_byte> &row = state->row;
    row.resize(size_t(width) * 4);
    for (png_uint_32 y = 0; y < height; ++y) {
        if (cancelled(cancel)) {
            png_destroy_read_struct(&png, &info, nullptr);
            return QImage();
        }
        png_read_row(png, row.data(), nullptr);
        state->reducer->addRow(row.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return state->reducer->finish();
}

} // namespace

bool PhotographSource::decodable(QImageReader &reader)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    const qint64 pixels = qint64(size.width()) * qint64(size.height());
    if (pixels > MAX_PHOTOGRAPH_PIXELS) {
        qCWarning(lcPhoto) << "image too large" << reader.fileName() << size.width() << "x"
                           << size.height();
        return false;
    }
    return true;
}

QImage PhotographSource::loadPhotograph(const QString &path, const QSize &box,
                                        const std::atomic_bool *cancel, LoadResult *result)
{
    LoadResult ignored = LoadFine;
    LoadResult &outcome = result ? *result : ignored;
    outcome = LoadUnreadable;
    CancellableFile file(path, cancel);
    if (!file.openForReading())
        return QImage();
    QImageReader reader(&file);
    if (!decodable(reader)) {
        const QSize declared = reader.size();
        if (declared.isValid() && !declared.isEmpty())
            outcome = LoadTooLarge;
        return QImage();
    }
    const QSize stored = reader.size();
    const QImageIOHandler::Transformations turn = reader.transformation();
    const bool across = turn & QImageIOHandler::TransformationRotate90;
    // The size limits hold for the picture as it is shown, turned upright.
    const QSize upright = across ? stored.transposed() : stored;
    QSize shown = upright;
    if (upright.width() > box.width() || upright.height() > box.height())
        shown = upright.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QSize decoded = across ? shown.transposed() : shown;
    if (cancelled(cancel))
        return QImage();

    // A picture too large to show at its own size is decoded a row at a time where the format
    // allows, so that no more than the reduced picture is ever held.
    // A reduced JPEG whose damage is asked for goes the same way: the one decode that reduces it
    // also tells whether its data is whole.
    const bool large =
        stored.width() > MAX_PHOTOGRAPH_SIDE || stored.height() > MAX_PHOTOGRAPH_SIDE;
    const bool checkedJpeg = result && reader.format() == "jpeg";
    if ((large || checkedJpeg) && decoded != stored) {
        const QByteArray format = reader.format();
        bool handled = false;
        QImage image;
        bool damaged = false;
        if (format == "jpeg" && file.seek(0)) {
            handled = true;
            image = reduceJpeg(file, decoded, turn, cancel, &damaged);
        } else if (format == "png" && file.seek(0)) {
            image = reducePng(file, decoded, turn, cancel, &handled);
        }
        if (handled) {
            if (!image.isNull())
                outcome = damaged ? LoadDamaged : LoadFine;
            return cancelled(cancel) ? QImage() : image;
        }
        if (!file.seek(0))
            return QImage();
        reader.setDevice(nullptr);
        reader.setDevice(&file);
    }

    reader.setAutoTransform(true);
    if (decoded != stored)
        reader.setScaledSize(decoded);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (cancelled(cancel) || image.isNull())
        return QImage();
    outcome = LoadFine;
    // Qt's reader shows a damaged or cut-off JPEG without a word: grey or black where data is
    // missing.
    if (result && format == "jpeg" && file.seek(0) && !jpegIntact(file, cancel))
        outcome = LoadDamaged;
    if (cancelled(cancel))
        return QImage();
    if (image.size() != shown)
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
