#include "canvas/imagecanvas.h"
#include "canvas/yuvpicture.h"
#include "tests/support/testenvironment.h"

#include <QImage>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// A 5 x 3 picture, odd both ways so that the last chroma sample covers a half block, whose every
// chroma sample has a colour of its own: a chroma plane read at the wrong place, at the wrong
// stride or in the wrong order shows a neighbour's colour.
const QSize pictureSize(5, 3);
const QRgb palette[] = {qRgb(191, 0, 0),     qRgb(0, 191, 0),   qRgb(0, 0, 191),
                        qRgb(191, 191, 0),   qRgb(0, 191, 191), qRgb(191, 0, 191),
                        qRgb(128, 128, 128), qRgb(235, 120, 40)};

struct Weights
{
    double red;
    double blue;
};

Weights weightsOf(YuvPicture::Matrix matrix)
{
    switch (matrix) {
    case YuvPicture::MatrixBt709:
        return {0.2126, 0.0722};
    case YuvPicture::MatrixBt2020:
        return {0.2627, 0.0593};
    case YuvPicture::MatrixBt601:
        break;
    }
    return {0.299, 0.114};
}

// The colour encoded as the standard of matrix encodes it: Y, U, V.
void encode(QRgb colour, YuvPicture::Matrix matrix, bool fullRange, uchar *yuv)
{
    const Weights k = weightsOf(matrix);
    const double r = qRed(colour) / 255.0;
    const double g = qGreen(colour) / 255.0;
    const double b = qBlue(colour) / 255.0;
    const double luma = k.red * r + (1.0 - k.red - k.blue) * g + k.blue * b;
    const double cb = (b - luma) / (2.0 * (1.0 - k.blue));
    const double cr = (r - luma) / (2.0 * (1.0 - k.red));
    const auto clamp = [](double v) { return uchar(std::clamp(std::lround(v), 0L, 255L)); };
    yuv[0] = clamp(fullRange ? 255.0 * luma : 16.0 + 219.0 * luma);
    yuv[1] = clamp(128.0 + (fullRange ? 255.0 : 224.0) * cb);
    yuv[2] = clamp(128.0 + (fullRange ? 255.0 : 224.0) * cr);
}

// The planes of a test picture in one layout, rows padded past their width.
struct Planes
{
    QVector<QByteArray> bytes;
    YuvPicture picture;
    // The colour that each pixel must show.
    QImage expected;
};

Planes makePlanes(YuvPicture::Layout layout, YuvPicture::Matrix matrix, bool fullRange)
{
    const int w = pictureSize.width();
    const int h = pictureSize.height();
    const bool halfWidth = layout != YuvPicture::LayoutI444;
    const bool halfHeight = layout == YuvPicture::LayoutI420 || layout == YuvPicture::LayoutNV12;
    const int cw = halfWidth ? (w + 1) / 2 : w;
    const int ch = halfHeight ? (h + 1) / 2 : h;
    const int padding = 7;
    Planes planes;
    planes.picture.layout = layout;
    planes.picture.matrix = matrix;
    planes.picture.fullRange = fullRange;
    planes.picture.width = w;
    planes.picture.height = h;
    planes.expected = QImage(pictureSize, QImage::Format_RGB32);
    const int lumaStride = w + padding;
    const int chromaStride = (layout == YuvPicture::LayoutNV12 ? 2 * cw : cw) + padding;
    planes.bytes = {QByteArray(lumaStride * h, '\0'), QByteArray(chromaStride * ch, '\0'),
                    QByteArray(chromaStride * ch, '\0')};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cx = halfWidth ? x / 2 : x;
            const int cy = halfHeight ? y / 2 : y;
            const QRgb colour = palette[(cy * cw + cx) % std::size(palette)];
            uchar yuv[3];
            encode(colour, matrix, fullRange, yuv);
            planes.bytes[0][y * lumaStride + x] = char(yuv[0]);
            if (layout == YuvPicture::LayoutNV12) {
                planes.bytes[1][cy * chromaStride + 2 * cx] = char(yuv[1]);
                planes.bytes[1][cy * chromaStride + 2 * cx + 1] = char(yuv[2]);
            } else {
                planes.bytes[1][cy * chromaStride + cx] = char(yuv[1]);
                planes.bytes[2][cy * chromaStride + cx] = char(yuv[2]);
            }
            planes.expected.setPixel(x, y, colour);
        }
    }
    for (int i = 0; i < 3; ++i) {
        planes.picture.planes[i] = reinterpret_cast<const uchar *>(planes.bytes[i].constData());
        planes.picture.strides[i] = i == 0 ? lumaStride : chromaStride;
    }
    return planes;
}

// The largest difference of a channel between the two pictures, and where.
int largestDifference(const QImage &shown, const QImage &expected, QPoint *at)
{
    int largest = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int off = std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                      qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - 255)});
            if (off > largest) {
                largest = off;
                *at = QPoint(x, y);
            }
        }
    }
    return largest;
}

} // namespace

Q_DECLARE_METATYPE(YuvPicture::Layout)
Q_DECLARE_METATYPE(YuvPicture::Matrix)

class TestYuvPicture : public QObject
{
    Q_OBJECT

private slots:
    void convertsEveryLayout_data();
    void convertsEveryLayout();
    void canvasTakesThePictureInItsColours();
    void nullPictureConvertsToNothing();
};

void TestYuvPicture::convertsEveryLayout_data()
{
    QTest::addColumn<YuvPicture::Layout>("layout");
    QTest::addColumn<YuvPicture::Matrix>("matrix");
    QTest::addColumn<bool>("fullRange");
    QTest::newRow("4:2:0 BT.601") << YuvPicture::LayoutI420 << YuvPicture::MatrixBt601 << false;
    QTest::newRow("4:2:0 BT.709") << YuvPicture::LayoutI420 << YuvPicture::MatrixBt709 << false;
    QTest::newRow("4:2:0 BT.2020") << YuvPicture::LayoutI420 << YuvPicture::MatrixBt2020 << false;
    QTest::newRow("4:2:0 JPEG full range")
        << YuvPicture::LayoutI420 << YuvPicture::MatrixBt601 << true;
    QTest::newRow("4:2:0 BT.709 full range")
        << YuvPicture::LayoutI420 << YuvPicture::MatrixBt709 << true;
    QTest::newRow("NV12 BT.601") << YuvPicture::LayoutNV12 << YuvPicture::MatrixBt601 << false;
    QTest::newRow("NV12 BT.709") << YuvPicture::LayoutNV12 << YuvPicture::MatrixBt709 << false;
    QTest::newRow("4:2:2 BT.709") << YuvPicture::LayoutI422 << YuvPicture::MatrixBt709 << false;
    QTest::newRow("4:4:4 BT.601") << YuvPicture::LayoutI444 << YuvPicture::MatrixBt601 << false;
    QTest::newRow("4:4:4 BT.709 full range")
        << YuvPicture::LayoutI444 << YuvPicture::MatrixBt709 << true;
}

// Catches a wrong matrix or range, chroma planes swapped, misplaced or read at the luma's stride,
// a half chroma block at an odd edge left out, and alpha left unset.
void TestYuvPicture::convertsEveryLayout()
{
    QFETCH(YuvPicture::Layout, layout);
    QFETCH(YuvPicture::Matrix, matrix);
    QFETCH(bool, fullRange);
    const Planes planes = makePlanes(layout, matrix, fullRange);
    const QImage image = planes.picture.toImage();
    QCOMPARE(image.size(), pictureSize);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QPoint at;
    const int off = largestDifference(image, planes.expected, &at);
    QVERIFY2(off <= 4,
             qPrintable(QStringLiteral("%1 off at %2, %3").arg(off).arg(at.x()).arg(at.y())));

    // Into rows padded past the picture: the padding stays as it was.
    const int stride = pictureSize.width() * 4 + 12;
    QByteArray target(stride * pictureSize.height(), '\x5a');
    QVERIFY(planes.picture.convertInto(reinterpret_cast<uchar *>(target.data()), stride));
    const QImage padded(reinterpret_cast<const uchar *>(target.constData()), pictureSize.width(),
                        pictureSize.height(), stride, QImage::Format_RGB32);
    QCOMPARE(padded, image);
    for (int y = 0; y < pictureSize.height(); ++y)
        QCOMPARE(target.mid(y * stride + pictureSize.width() * 4, 12), QByteArray(12, '\x5a'));
}

// The canvas converts the planes straight into its source picture, in the same colours.
void TestYuvPicture::canvasTakesThePictureInItsColours()
{
    const Planes planes = makePlanes(YuvPicture::LayoutI420, YuvPicture::MatrixBt709, false);
    ImageCanvas canvas(nullptr);
    canvas.yuvPictureCaptured(planes.picture);
    const QImage source = canvas.sourcePicture();
    QCOMPARE(source.size(), pictureSize);
    QPoint at;
    QVERIFY(largestDifference(source, planes.expected, &at) <= 4);
    // A null picture empties the canvas, as a null image does.
    canvas.yuvPictureCaptured(YuvPicture());
    QVERIFY(canvas.sourcePicture().isNull());
}

void TestYuvPicture::nullPictureConvertsToNothing()
{
    YuvPicture picture;
    QVERIFY(picture.isNull());
    QVERIFY(picture.toImage().isNull());
    uchar target[16] = {};
    QVERIFY(!picture.convertInto(target, 16));
    QCOMPARE(std::count(std::begin(target), std::end(target), 0), 16L);
}

TAVOLUX_TEST_MAIN(TestYuvPicture)

#include "test_yuvpicture.moc"
