#include "scan/pagedetector.h"

#include <QImage>
#include <QLineF>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A sheet covers at least this share of the reduced picture.
constexpr double smallestShare = 0.05;
// The share of its quadrilateral that a sheet's own contour covers at least.
constexpr double solidShare = 0.85;
// The mean brightness inside a sheet and in a band around it differ by at least this much.
constexpr double leastContrast = 14.0;
// Corners that move less than this share of the picture's diagonal are noise: the held outline
// stays. More than the jump share is a new position, taken at once.
constexpr double stillShare = 0.0025;
constexpr double jumpShare = 0.04;
// How far a moving outline follows the new detection in one frame.
constexpr double followShare = 0.4;
// A sheet lost for this many frames is given up.
constexpr int heldFrames = 2;

struct Candidate
{
    std::vector<cv::Point> contour;
    std::vector<cv::Point> quad;
    double area = 0.0;
};

PageOutline wholePicture(const QSize &size)
{
    PageOutline outline;
    const qreal w = size.width() - 1;
    const qreal h = size.height() - 1;
    outline.corners << QPointF(0, 0) << QPointF(w, 0) << QPointF(w, h) << QPointF(0, h);
    return outline;
}

// The convex quadrilaterals among contours, each with its contour.
void collectQuads(const std::vector<std::vector<cv::Point>> &contours, double leastArea,
                  std::vector<Candidate> &candidates)
{
    for (const std::vector<cv::Point> &contour : contours) {
        if (contour.size() < 4)
            continue;
        std::vector<cv::Point> hull;
        cv::convexHull(contour, hull);
        if (cv::contourArea(hull) < leastArea)
            continue;
        std::vector<cv::Point> quad;
        cv::approxPolyDP(hull, quad, 0.02 * cv::arcLength(hull, true), true);
        if (quad.size() != 4 || !cv::isContourConvex(quad))
            continue;
        const double area = cv::contourArea(quad);
        if (area < leastArea)
            continue;
        // A bright area that runs out into the desk (a streak of light, an arm) is no sheet: the
        // quadrilateral around it is far larger than the area itself.
        if (cv::contourArea(contour) < solidShare * area)
            continue;
        candidates.push_back({contour, quad, area});
    }
}

// Whether the inside of quad is clearly brighter or darker than a band around it.
bool standsOut(const cv::Mat &grey, const std::vector<cv::Point> &quad)
{
    cv::Mat inside = cv::Mat::zeros(grey.size(), CV_8U);
    cv::fillConvexPoly(inside, quad, cv::Scalar(255));
    const int band = std::max(3, std::max(grey.cols, grey.rows) / 40);
    cv::Mat around;
    cv::dilate(inside, around,
               cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * band + 1, 2 * band + 1)));
    around.setTo(0, inside);
    // A sheet that fills the picture leaves no desk to compare with.
    if (cv::countNonZero(around) < band * band * 4)
        return false;
    const double in = cv::mean(grey, inside)[0];
    const double out = cv::mean(grey, around)[0];
    return std::abs(in - out) >= leastContrast;
}

// The straight line through the contour's points along the side from a to b, leaving out the
// ends near the corners; false when too few points lie on it.
bool fitSide(const std::vector<cv::Point> &contour, cv::Point2f a, cv::Point2f b, cv::Vec4f &line)
{
    const cv::Point2f along = b - a;
    const float length = std::hypot(along.x, along.y);
    if (length < 8.0f)
        return false;
    const cv::Point2f unit = along / length;
    const float near = std::max(2.5f, length * 0.01f);
    std::vector<cv::Point2f> points;
    for (const cv::Point &p : contour) {
        const cv::Point2f d = cv::Point2f(p) - a;
        const float t = d.x * unit.x + d.y * unit.y;
        const float off = std::abs(d.x * unit.y - d.y * unit.x);
        if (t > 0.1f * length && t < 0.9f * length && off < near)
            points.push_back(cv::Point2f(p));
    }
    if (points.size() < 8)
        return false;
    cv::fitLine(points, line, cv::DIST_HUBER, 0, 0.01, 0.01);
    return true;
}

bool intersect(const cv::Vec4f &l1, const cv::Vec4f &l2, cv::Point2f &at)
{
    const float cross = l1[0] * l2[1] - l1[1] * l2[0];
    if (std::abs(cross) < 1e-3f)
        return false;
    const cv::Point2f d(l2[2] - l1[2], l2[3] - l1[3]);
    const float t = (d.x * l2[1] - d.y * l2[0]) / cross;
    at = cv::Point2f(l1[2] + t * l1[0], l1[3] + t * l1[1]);
    return true;
}

// The quad's corners moved onto the intersections of lines fitted to its sides, which places
// them between the reduced copy's pixels.
std::vector<cv::Point2f> refinedCorners(const Candidate &candidate)
{
    std::vector<cv::Point2f> corners(candidate.quad.begin(), candidate.quad.end());
    cv::Vec4f sides[4];
    for (int i = 0; i < 4; ++i) {
        if (!fitSide(candidate.contour, corners[i], corners[(i + 1) % 4], sides[i]))
            return corners;
    }
    const float diagonal = std::hypot(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    std::vector<cv::Point2f> refined(4);
    for (int i = 0; i < 4; ++i) {
        if (!intersect(sides[(i + 3) % 4], sides[i], refined[i]))
            return corners;
        const cv::Point2f moved = refined[i] - corners[i];
        if (std::hypot(moved.x, moved.y) > 0.03f * diagonal)
            return corners;
    }
    return refined;
}

// The corners in reading order: clockwise on the screen, starting with the corner whose
// following side runs most nearly left to right (the top edge of a sheet turned by less than
// 45 degrees).
QPolygonF readingOrder(std::vector<cv::Point2f> corners)
{
    double twiceArea = 0.0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f &p = corners[i];
        const cv::Point2f &q = corners[(i + 1) % 4];
        twiceArea += p.x * q.y - q.x * p.y;
    }
    // With y pointing down, a positive area runs clockwise on the screen.
    if (twiceArea < 0)
        std::reverse(corners.begin(), corners.end());
    int top = 0;
    double bestRightward = -2.0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f side = corners[(i + 1) % 4] - corners[i];
        const double rightward = side.x / std::max(1e-6f, std::hypot(side.x, side.y));
        if (rightward > bestRightward) {
            bestRightward = rightward;
            top = i;
        }
    }
    QPolygonF ordered;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f &p = corners[(top + i) % 4];
        ordered << QPointF(p.x, p.y);
    }
    return ordered;
}

qreal largestMove(const QPolygonF &from, const QPolygonF &to)
{
    qreal largest = 0;
    for (int i = 0; i < 4; ++i)
        largest = std::max(largest, QLineF(from[i], to[i]).length());
    return largest;
}

} // namespace

PageOutline PageDetector::detect(const QImage &picture)
{
    if (picture.isNull())
        return PageOutline();
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const cv::Mat full(source.height(), source.width(), CV_8UC4,
                       const_cast<uchar *>(source.constBits()), source.bytesPerLine());
    const double scale =
        std::min(1.0, double(workingSide) / std::max(source.width(), source.height()));
    cv::Mat reduced;
    if (scale < 1.0)
        cv::resize(full, reduced, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        reduced = full;
    cv::Mat grey;
    cv::cvtColor(reduced, grey, cv::COLOR_BGRA2GRAY);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0);

    const double leastArea = smallestShare * grey.cols * grey.rows;
    std::vector<Candidate> candidates;
    std::vector<std::vector<cv::Point>> contours;

    // The sheet's bright area against the darker desk.
    cv::Mat bright;
    const double otsu = cv::threshold(grey, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5));
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, kernel);
    cv::morphologyEx(bright, bright, cv::MORPH_CLOSE, kernel);
    cv::findContours(bright, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    collectQuads(contours, leastArea, candidates);

    // The sheet's edges, where light does not set it apart (a white desk, a bright spot).
    cv::Mat edges;
    cv::Canny(grey, edges, 0.4 * otsu, otsu);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    contours.clear();
    cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    collectQuads(contours, leastArea, candidates);

    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.area > b.area; });
    for (const Candidate &candidate : candidates) {
        if (!standsOut(grey, candidate.quad))
            continue;
        std::vector<cv::Point2f> corners = refinedCorners(candidate);
        // Back to the full picture's pixels, centre to centre.
        for (cv::Point2f &p : corners)
            p = (p + cv::Point2f(0.5f, 0.5f)) / float(scale) - cv::Point2f(0.5f, 0.5f);
        PageOutline outline;
        outline.corners = readingOrder(corners);
        outline.found = true;
        return outline;
    }
    return wholePicture(source.size());
}

PageOutline PageDetector::track(const QImage &frame)
{
    if (frame.size() != heldSize)
        reset();
    heldSize = frame.size();
    const PageOutline seen = detect(frame);
    if (!seen.found) {
        if (held.found && ++missedFrames <= heldFrames)
            return held;
        held = seen;
        return held;
    }
    missedFrames = 0;
    if (!held.found) {
        held = seen;
        return held;
    }
    const qreal diagonal = std::hypot(frame.width(), frame.height());
    const qreal move = largestMove(held.corners, seen.corners);
    if (move > jumpShare * diagonal) {
        held = seen;
    } else if (move > stillShare * diagonal) {
        for (int i = 0; i < 4; ++i)
            held.corners[i] += followShare * (seen.corners[i] - held.corners[i]);
    }
    return held;
}

void PageDetector::reset()
{
    held = PageOutline();
    heldSize = QSize();
    missedFrames = 0;
}
