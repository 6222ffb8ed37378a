/*
 * Reads, shrinks and writes JPEG pictures through Qt's image reader and writer. ResizeImage joins
 * the steps: it loads the source, lets ResampleBitmap fill a smaller image when the source is too
 * wide, and hands the result to SaveJPEGPictureFile. A failure comes back as a plain false, and
 * nothing is remembered between calls.
 */
#include "store/Pictures.h"

#include "platform/PlatformFolders.h"
#include "platform/SharedFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstdint>

namespace zentrova {

bool LoadJPEGPictureFile(QImage& bitmap, const QString& filePath, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    QImageReader reader(joinPath(filePath, fileName), "jpeg");
    QImage image = reader.read();
    if (image.isNull())
        return false;
    // Decoding goes to a local image first, so a failed load leaves the caller's bitmap as it was.
    bitmap = std::move(image);
    return true;
}

bool SaveJPEGPictureFile(const QImage& bitmap, const QString& filePath, const QString& fileName, int quality)
{
    if (!QDir().mkpath(filePath))
        return false;
    // Encoded first, so that a thumbnail in the shared image folder is
    // replaced whole, and not at all when it comes out the same.
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    QImageWriter writer(&jpeg, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(bitmap.convertToFormat(QImage::Format_RGB888)))
        return false;
    return replaceFileIfChanged(joinPath(filePath, fileName), jpeg.data());
}

bool ResizeImage(const QString& fileName, const QString& newFilename, int maxWidth)
{
    const QFileInfo source(fileName);
    QImage picture;
    if (!LoadJPEGPictureFile(picture, source.path(), source.fileName()))
        return false;
    const QFileInfo target(newFilename);
    // A picture is never enlarged: one that already fits keeps its size but is still encoded again
    // at quality 75 below.
    if (maxWidth < picture.width()) {
        // Height from the ratio, multiplication first, rounded to nearest.
        const qint64 h = (qint64(maxWidth) * picture.height() * 2 + picture.width()) / (2 * qint64(picture.width()));
        // 640x427 reduced to 100 wide gives 86040 / 1280 = 67 rows, the exact height being 66.72.
        // The floor of 1 serves very flat pictures: 1000x2 at 100 wide would otherwise get no row.
        QImage reduced(maxWidth, int(qMax<qint64>(1, h)), QImage::Format_RGB888);
        ResampleBitmap(picture, reduced);
        return SaveJPEGPictureFile(reduced, target.path(), target.fileName(), 75);
    }
    return SaveJPEGPictureFile(picture, target.path(), target.fileName(), 75);
}

namespace {

// a * b / 65536 rounded to the nearest integer (halves up).
inline int scaledRound(std::uint32_t a, std::uint32_t b) { return int((std::uint64_t(a) * b + 32768u) >> 16); }

// numerator / denominator rounded to the nearest integer (halves up).
inline std::uint32_t divRound(std::uint64_t numerator, std::uint64_t denominator)
{
    // Adds half the denominator without losing it when odd: 7 / 2 becomes (14 + 2) / 4 = 4.
    return std::uint32_t((numerator * 2 + denominator) / (denominator * 2));
}

} // namespace

void ResampleBitmap(const QImage& sourceImage, QImage& destination)
{
    // The loops below address a pixel as three bytes, so both pictures must be in this format.
    const QImage source = sourceImage.convertToFormat(QImage::Format_RGB888);
    if (destination.format() != QImage::Format_RGB888)
        destination = destination.convertToFormat(QImage::Format_RGB888);
    const int sw = source.width();
    const int sh = source.height();
    const int dw = destination.width();
    const int dh = destination.height();
    // Equal sizes need their own path, because the steps below would blend even then: 4 columns
    // into 4 give a step of 0.75 pixel.
    if (sw == dw && sh == dh) {
        destination = source.copy();
        return;
    }
    // Must come before the steps, which divide by the destination's size.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;

    // Source pixels per destination pixel, times 65536. For 5 columns into 2 the step is 131072,
    // so columns 0 and 2 are read.
    const std::uint32_t xstep = divRound(std::uint64_t(sw - 1) * 65536u, std::uint64_t(dw));
    const std::uint32_t ystep = divRound(std::uint64_t(sh - 1) * 65536u, std::uint64_t(dh));
    const int lastColumn = sw - 1;

    std::uint32_t sy = 0;
    for (int y = 0; y < dh; ++y) {
        const int r = int(sy >> 16);
        const uchar* rowA = source.constScanLine(r);
        const uchar* rowB = source.constScanLine(r < sh - 1 ? r + 1 : r);
        const std::uint32_t fy = sy & 0xFFFFu;
        // The four weights add up to 65537: wB counts one more than fy.
        const std::uint32_t wA = 65536u - fy;
        const std::uint32_t wB = fy + 1u;
        uchar* out = destination.scanLine(y);
        std::uint32_t sx = 0;
        for (int x = 0; x < dw; ++x) {
            const int t = int(sx >> 16);
            // A picture one pixel wide has no right-hand neighbour to blend.
            const int t1 = t < lastColumn ? t + 1 : t;
            const std::uint32_t fx = sx & 0xFFFFu;
            const std::uint32_t w2 = std::uint32_t(scaledRound(fx, wA));
            const std::uint32_t w4 = std::uint32_t(scaledRound(fx, wB));
            const std::uint32_t w1 = wA - w2;
            const std::uint32_t w3 = wB - w4;
            const uchar* a0 = rowA + 3 * t;
            const uchar* a1 = rowA + 3 * t1;
            const uchar* b0 = rowB + 3 * t;
            const uchar* b1 = rowB + 3 * t1;
            for (int c = 0; c < 3; ++c) {
                // Even with weights adding up to 65537 a byte cannot overflow: four samples of 255
                // give 16711935, which shifts down to 255.
                const std::uint32_t v = a0[c] * w1 + a1[c] * w2 + b0[c] * w3 + b1[c] * w4;
                out[3 * x + c] = uchar(v >> 16);
            }
            sx += xstep;
        }
        sy += ystep;
    }
}

} // namespace zentrova
