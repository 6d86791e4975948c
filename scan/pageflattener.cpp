#include "scan/pageflattener.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

const char *const PageFlattener::lookNames[3] = {"colour", "grey", "document"};
const PaperSize PageFlattener::paperSizes[2] = {
    {"A4", 210.0, 297.0},
    {"Letter", 215.9, 279.4},
};

namespace {

constexpr qreal millimetresPerInch = 25.4;
// The document look estimates the paper's brightness on a copy reduced by this factor, where
// the closing's kernel is wider than any stroke of text.
constexpr int backgroundReduction = 8;
constexpr int backgroundKernel = 7;
// The threshold of a levelled page stays between these, so that a page with little ink is not
// split inside the paper's own grain.
constexpr double darkestThreshold = 96.0;
constexpr double lightestThreshold = 208.0;

struct Vector3
{
    double x, y, z;
};

Vector3 cross(const Vector3 &a, const Vector3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vector3 &a, const Vector3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The level of the paper under a grey page: ink closed over on a reduced copy, smoothed, and
// brought back to the page's size.
cv::Mat paperLevel(const cv::Mat &grey)
{
    cv::Mat small;
    cv::resize(grey, small,
               cv::Size(std::max(1, grey.cols / backgroundReduction),
                        std::max(1, grey.rows / backgroundReduction)),
               0, 0, cv::INTER_AREA);
    cv::morphologyEx(
        small, small, cv::MORPH_CLOSE,
        cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(backgroundKernel, backgroundKernel)));
    cv::GaussianBlur(small, small, cv::Size(0, 0), 2.0);
    cv::Mat level;
    cv::resize(small, level, grey.size(), 0, 0, cv::INTER_LINEAR);
    return level;
}

} // namespace

qreal PageFlattener::sheetProportion(const QPolygonF &corners, const QSize &pictureSize)
{
    if (corners.size() != 4)
        return 1.0;
    // Corners around the picture's centre, where the camera's axis meets it: the tilted
    // rectangle's true proportions follow from the vanishing points and the focal length.
    const QPointF centre(pictureSize.width() / 2.0, pictureSize.height() / 2.0);
    auto at = [&](int i) {
        const QPointF p = corners[i] - centre;
        return Vector3{p.x(), p.y(), 1.0};
    };
    const Vector3 m1 = at(0); // top left
    const Vector3 m2 = at(1); // top right
    const Vector3 m3 = at(3); // bottom left
    const Vector3 m4 = at(2); // bottom right
    const double k2 = dot(cross(m1, m4), m3) / dot(cross(m2, m4), m3);
    const double k3 = dot(cross(m1, m4), m2) / dot(cross(m3, m4), m2);
    const Vector3 n2{k2 * m2.x - m1.x, k2 * m2.y - m1.y, k2 * m2.z - m1.z};
    const Vector3 n3{k3 * m3.x - m1.x, k3 * m3.y - m1.y, k3 * m3.z - m1.z};
    const double along = n2.x * n2.x + n2.y * n2.y;
    const double down = n3.x * n3.x + n3.y * n3.y;
    if (down <= 0.0)
        return 1.0;
    // Without measurable perspective the sides' lengths give the proportions as they are.
    const double zz = n2.z * n3.z;
    const double diagonal = std::hypot(pictureSize.width(), pictureSize.height());
    if (std::abs(zz) > 1e-9) {
        const double focal2 = -(n2.x * n3.x + n2.y * n3.y) / zz;
        // Focal lengths outside a tenth to ten diagonals are measurement noise of a nearly
        // straight view.
        if (focal2 > 0.01 * diagonal * diagonal && focal2 < 100.0 * diagonal * diagonal) {
            const double width2 = along / focal2 + n2.z * n2.z;
            const double height2 = down / focal2 + n3.z * n3.z;
            if (width2 > 0.0 && height2 > 0.0)
                return std::sqrt(width2 / height2);
        }
    }
    return std::sqrt(along / down);
}

QSizeF PageFlattener::paperFor(qreal proportion, QString *name)
{
    if (name)
        name->clear();
    if (!(proportion > 0.0))
        proportion = 1.0;
    const bool landscape = proportion > 1.0;
    const qreal elongation = landscape ? proportion : 1.0 / proportion;
    for (const PaperSize &paper : paperSizes) {
        const qreal paperElongation = paper.height / paper.width;
        if (std::abs(elongation / paperElongation - 1.0) <= paperTolerance) {
            if (name)
                *name = QString::fromLatin1(paper.name);
            return landscape ? QSizeF(paper.height, paper.width)
                             : QSizeF(paper.width, paper.height);
        }
    }
    // Any other sheet at the largest size of its proportions within an A4 page turned its way.
    const PaperSize &a4 = paperSizes[0];
    const QSizeF frame = landscape ? QSizeF(a4.height, a4.width) : QSizeF(a4.width, a4.height);
    const qreal height = std::min(frame.height(), frame.width() / proportion);
    return QSizeF(height * proportion, height);
}

QSize PageFlattener::pixelSize(const QSizeF &paperSize)
{
    return QSize(std::max(1, qRound(paperSize.width() / millimetresPerInch * dotsPerInch)),
                 std::max(1, qRound(paperSize.height() / millimetresPerInch * dotsPerInch)));
}

QImage PageFlattener::flatten(const QImage &picture, const QPolygonF &corners,
                              const QSizeF &paperSize, Look look)
{
    if (picture.isNull() || corners.size() != 4)
        return QImage();
    const QSize size = pixelSize(paperSize);
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const cv::Mat full(source.height(), source.width(), CV_8UC4,
                       const_cast<uchar *>(source.constBits()), source.bytesPerLine());
    const cv::Point2f from[4] = {
        {float(corners[0].x()), float(corners[0].y())},
        {float(corners[1].x()), float(corners[1].y())},
        {float(corners[2].x()), float(corners[2].y())},
        {float(corners[3].x()), float(corners[3].y())},
    };
    // Corners are pixel centres; the page's own pixels span from its first to its last centre.
    const float right = size.width() - 0.5f;
    const float bottom = size.height() - 0.5f;
    const cv::Point2f to[4] = {{-0.5f, -0.5f}, {right, -0.5f}, {right, bottom}, {-0.5f, bottom}};
    const cv::Mat transform = cv::getPerspectiveTransform(from, to);

    if (look == LookColour) {
        QImage page(size, QImage::Format_RGB32);
        cv::Mat out(page.height(), page.width(), CV_8UC4, page.bits(), page.bytesPerLine());
        cv::warpPerspective(full, out, transform, out.size(), cv::INTER_LINEAR,
                            cv::BORDER_REPLICATE);
        page.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        page.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        return page;
    }

    // Greys are made before the transform: a third of the work at the page's size.
    cv::Mat grey;
    cv::cvtColor(full, grey, cv::COLOR_BGRA2GRAY);
    QImage page(size, QImage::Format_Grayscale8);
    cv::Mat out(page.height(), page.width(), CV_8U, page.bits(), page.bytesPerLine());
    if (look == LookGrey) {
        cv::warpPerspective(grey, out, transform, out.size(), cv::INTER_LINEAR,
                            cv::BORDER_REPLICATE);
    } else {
        cv::Mat flat;
        cv::warpPerspective(grey, flat, transform, out.size(), cv::INTER_LINEAR,
                            cv::BORDER_REPLICATE);
        // The paper's light evened out: each pixel as a share of the paper's level around it.
        cv::Mat levelled;
        cv::divide(flat, paperLevel(flat), levelled, 255.0);
        cv::Mat unused;
        const double otsu =
            cv::threshold(levelled, unused, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        const double limit = std::clamp(otsu, darkestThreshold, lightestThreshold);
        cv::threshold(levelled, out, limit, 255, cv::THRESH_BINARY);
    }
    page.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    page.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return page;
}

ScannedPage PageFlattener::scan(const QImage &picture, const QPolygonF &corners, bool sheetFound,
                                Look look)
{
    ScannedPage page;
    page.sheetFound = sheetFound;
    page.paperSize = paperFor(sheetProportion(corners, picture.size()), &page.paperName);
    page.image = flatten(picture, corners, page.paperSize, look);
    return page;
}

bool PageFlattener::lookFromName(const QString &name, Look *look)
{
    for (int i = 0; i < 3; ++i) {
        if (name == QLatin1String(lookNames[i])) {
            *look = Look(i);
            return true;
        }
    }
    return false;
}
