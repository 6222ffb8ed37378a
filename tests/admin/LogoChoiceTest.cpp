/*
 * Drives the change of logo on the scale parameters form from click to stored value: which images
 * are taken, where the file dialog is asked to open, and what leaves the current logo alone. Each
 * test queues in `answers` the paths the operator would pick, then calls the click handler
 * directly, so no real dialog is needed. What the form asked for is read back from `asked`, what
 * it told the operator from `messages`. An answer must be queued before the click that uses it.
 */
#include "ScaleParamsFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

using ScaleParams = test::ScaleParams;
using Kind = test::MessageRecorder::Kind;

// Compared whole with the message shown, so its "\r" line breaks count as much as its words.
const QString kTooLarge = QStringLiteral("Cette image est trop grande : \rnous vous demandons de ne pas utiliser de "
                                         "photos de plus de\r115 Pixels de Large et de 100 Pixels de haut");

} // namespace

// The operator is told 115 pixels wide by 100 high; that is what is checked.
TEST_F(ScaleParams, ALogoLargerThan115By100IsRefusedAndThePreviousKept)
{
    const QString previous = test::jpeg(scratch.path("Documents/previous.jpg"), 30, 20);
    // 116 x 100 and 115 x 101 each pass one limit by a single pixel, while 115 x 100 sits on both
    // and is taken: the limits are inclusive, and each side is checked on its own.
    const struct {
        int width;
        int height;
        bool accepted;
    } cases[] = {
        {116, 100, false}, {115, 101, false}, {800, 600, false}, {115, 100, true}, {10, 10, true}, {1, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        messages.clear();
        open();
        // Every round starts from a 30 x 20 logo, a size no case uses, so the preview shows which
        // of the two images was kept.
        answers << previous;
        form->ButtonchangelogoClick();
        ASSERT_EQ(form->logoFileName(), previous);

        const QString chosen =
            test::jpeg(scratch.path(QStringLiteral("Documents/logo-%1x%2.jpg").arg(c.width).arg(c.height)), c.width,
                       c.height, Qt::darkRed);
        answers << chosen;
        form->ButtonchangelogoClick();
        if (c.accepted) {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(form->logoFileName(), chosen);
            EXPECT_EQ(labelText(), chosen);
            // Dark red has a red component of 128 and JPEG is lossy, hence a threshold rather than
            // an exact colour.
            EXPECT_EQ(form->ImageLogo->pixmap().toImage().pixelColor(form->ImageLogo->pixmap().rect().center()).red() >
                          100,
                      true);
        } else {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, kTooLarge);
            EXPECT_EQ(form->logoFileName(), previous);
            EXPECT_EQ(labelText(), previous);
            EXPECT_EQ(preview(), QSize(30, 20));
        }
        // choosing is not saving
        EXPECT_TRUE(stored().LOGO_FILENAME.isEmpty());
    }
}

// The dialog opens where the logo in use is, on its name; with none, in the
// documents folder on "logo.jpg".
TEST_F(ScaleParams, TheDialogOpensWhereTheLogoInUseIs)
{
    dm->LogoFilename.clear();
    open();
    form->ButtonchangelogoClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].folder, dm->MesDocDir);
    EXPECT_EQ(asked[0].proposedName, "logo.jpg");

    store("Balance", "SN", "", test::jpeg(scratch.path("club.jpg"), 50, 50));
    form->ButtonAnnuleClick(); // loads the stored logo
    form->ButtonchangelogoClick();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(QDir(asked[1].folder), QDir(dm->appimagedir));
    EXPECT_EQ(asked[1].proposedName, "logo.jpg");

    // after a save, the logo saved is the one in use
    const QString chosen = test::jpeg(scratch.path("logos/aeroclub.jpg"), 50, 50);
    answers << chosen;
    form->ButtonchangelogoClick();
    form->ButtonValideClick();
    form->ButtonchangelogoClick();
    // The click after the save is the fourth request, so its entry is asked[3].
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[3].folder, scratch.path("logos"));
    EXPECT_EQ(asked[3].proposedName, "aeroclub.jpg");

    // a logo in use that has gone from the disk: back to the documents
    ASSERT_TRUE(QFile::remove(chosen));
    form->ButtonchangelogoClick();
    // value(4) gives an empty entry if no fifth request was made, so the test fails instead of
    // reading past the end.
    EXPECT_EQ(asked.value(4).folder, dm->MesDocDir);
    EXPECT_EQ(asked.value(4).proposedName, "logo.jpg");
}

TEST_F(ScaleParams, NothingChosenOrAFileThatIsNoJpegKeepsTheLogo)
{
    store("Balance", "SN", "", test::jpeg(scratch.path("club.jpg"), 50, 50));
    open();
    const QString current = form->logoFileName();
    ASSERT_FALSE(current.isEmpty());

    answers << QString();                          // called off
    answers << scratch.path("Documents/gone.jpg"); // no such file
    form->ButtonchangelogoClick();
    form->ButtonchangelogoClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(form->logoFileName(), current);

    // PNG data under a .jpg name: the content decides, not the extension.
    const QString png = scratch.path("Documents/photo.jpg");
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png, "PNG"));
    answers << png;
    form->ButtonchangelogoClick();
    EXPECT_EQ(messages.texts(Kind::Warning), QStringList{"Ce fichier n'est pas une image JPEG lisible :\r" + png});
    EXPECT_EQ(form->logoFileName(), current);
    EXPECT_EQ(preview(), QSize(50, 50));
}
