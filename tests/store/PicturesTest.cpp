#include "store/Pictures.h"
#include "support/TestEnvironment.h"

#include <QImageReader>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / qMax(1, w - 1), (y * 255) / qMax(1, h - 1), (x * y) % 256));
    return image;
}

} // namespace

TEST(Pictures, ResizeImageKeepsTheRatioOrTheSize)
{
    test::Scratch scratch;
    ASSERT_TRUE(SaveJPEGPictureFile(gradient(800, 600), scratch.path("a/b"), "src.jpg", 90)); // folders made
    const struct {
        int maxWidth;
        QSize expected;
    } cases[] = {{390, {390, 293}}, {1000, {800, 600}}, {800, {800, 600}}, {1, {1, 1}}};
    for (const auto& c : cases) {
        const QString out = scratch.path("out.jpg");
        QFile::remove(out);
        ResizeImage(scratch.path("a/b/src.jpg"), out, c.maxWidth);
        EXPECT_EQ(QImageReader(out).size(), c.expected) << c.maxWidth;
    }
    // nothing is written for a source that is not a picture
    test::writeFile(scratch.path("bad.jpg"), "not a picture");
    ResizeImage(scratch.path("bad.jpg"), scratch.path("none.jpg"), 100);
    EXPECT_FALSE(QFile::exists(scratch.path("none.jpg")));

    QImage loaded;
    EXPECT_FALSE(LoadJPEGPictureFile(loaded, scratch.path(), ""));
    EXPECT_FALSE(LoadJPEGPictureFile(loaded, scratch.path(), "bad.jpg"));
    EXPECT_TRUE(LoadJPEGPictureFile(loaded, scratch.path("a/b"), "src.jpg")); // separator added
    EXPECT_EQ(loaded.size(), QSize(800, 600));
}

TEST(Pictures, ResampleBitmapFixedPointBilinear)
{
    const QImage source = gradient(7, 5);
    // the same size is an exact copy
    QImage same(7, 5, QImage::Format_RGB888);
    ResampleBitmap(source, same);
    EXPECT_EQ(same, source);

    // one pixel wide: column 0 only, whatever the other columns hold
    QImage striped(7, 5, QImage::Format_RGB888);
    striped.fill(Qt::white);
    for (int y = 0; y < 5; ++y)
        striped.setPixel(0, y, qRgb(60, 70, 80));
    QImage narrow(1, 4, QImage::Format_RGB888);
    ResampleBitmap(striped, narrow);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(narrow.pixel(0, y), qRgb(60, 70, 80)) << y;

    // Hand-computed: 7x5 to 3x2. xstep = round(6*65536/3) = 131072 (2.0),
    // ystep = round(4*65536/2) = 131072. Row 1 starts at sy = 131072: r = 2,
    // fy = 0, wA = 65536, wB = 1; pixel 1 at sx = 131072: t = 2, fx = 0, so
    // w2 = w4 = 0, w1 = 65536, w3 = 1 and the value is
    // (A[2] * 65536 + B[2] * 1) >> 16, which is A[2] for channels below 255.
    QImage small(3, 2, QImage::Format_RGB888);
    ResampleBitmap(source, small);
    EXPECT_EQ(small.pixel(1, 1), source.pixel(2, 2));
    EXPECT_EQ(small.pixel(0, 0), source.pixel(0, 0));

    // A half step: 2x1 black/white to 3x1. xstep = round(1*65536/3) = 21845;
    // pixel 1: fx = 21845, wA = 65536, wB = 1, w2 = round(21845*65536/65536)
    // = 21845, w4 = round(21845/65536) = 0, w1 = 43691, w3 = 1; white 255:
    // (0*43691 + 255*21845 + 0*1 + 255*0) >> 16 = 84.
    QImage bw(2, 1, QImage::Format_RGB888);
    bw.setPixel(0, 0, qRgb(0, 0, 0));
    bw.setPixel(1, 0, qRgb(255, 255, 255));
    QImage wide(3, 1, QImage::Format_RGB888);
    ResampleBitmap(bw, wide);
    EXPECT_EQ(qRed(wide.pixel(1, 0)), 84);
    EXPECT_EQ(qRed(wide.pixel(0, 0)), 0);

    // a source one pixel wide never reads past its row
    QImage column(1, 3, QImage::Format_RGB888);
    column.fill(QColor(10, 20, 30));
    QImage spread(4, 3, QImage::Format_RGB888);
    ResampleBitmap(column, spread);
    EXPECT_EQ(spread.pixel(3, 2), qRgb(10, 20, 30));
}
