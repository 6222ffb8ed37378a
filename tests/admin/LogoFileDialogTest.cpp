/*
 * Runs the real logo file dialog on scratch folders: what it proposes, lists and previews, and
 * what its static `choose` returns. The helpers work on the views inside the dialog, one reading
 * the rows an operator could take, the other sending a mouse click to a row. Since the listing and
 * the preview may come late, the tests poll for them with a time limit.
 */
#include "admin/LogoFileDialog.h"
#include "support/ScratchFiles.h"

#include <QDir>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

QString jpeg(const QString& path, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(picture.save(path, "JPEG"));
    return path;
}

// The files the dialog lets the operator take, sorted.
QStringList offered(QFileDialog& dialog)
{
    QStringList names;
    auto* view = dialog.findChild<QListView*>("listView");
    if (!view)
        return {"(no list)"};
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r) {
        const QModelIndex i = view->model()->index(r, 0, root);
        // A file counts as offered only if its row is neither hidden nor disabled.
        if (!view->isRowHidden(r) && (i.flags() & Qt::ItemIsEnabled))
            names << i.data().toString();
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Clicks a file where the dialog shows it, as the operator does.
bool clickFile(QFileDialog& dialog, const QString& name)
{
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || (view->objectName() != "listView" && view->objectName() != "treeView"))
            continue;
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r) {
            const QModelIndex i = view->model()->index(r, 0, root);
            if (i.data().toString() == name) {
                // visualRect is in viewport coordinates, so the click goes to the viewport and not
                // to the view.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The dialog itself, as the operator gets it: in the folder asked, the name
// proposed, JPEG files only whatever the case of their extension, and a
// preview of the file under the cursor.
TEST(LogoFileDialog, OpensOnTheProposedNameListsJpegFilesAndPreviewsThem)
{
    test::Scratch scratch;
    const QString folder = scratch.path("logos");
    QDir().mkpath(folder);
    const QString small = jpeg(folder + "/club.jpg", 60, 40);
    const QString camera = jpeg(folder + "/IMG_0001.JPG", 400, 300);
    test::writeFile(folder + "/notes.txt", "not a picture");

    LogoFileDialog dialog(nullptr, folder, "logo.jpg");
    EXPECT_EQ(dialog.directory().absolutePath(), folder);
    // No logo.jpg exists in this folder: the name is proposed all the same.
    EXPECT_EQ(dialog.selectedFiles(), QStringList{folder + "/logo.jpg"});
    EXPECT_EQ(dialog.windowTitle(), "Changer de logo");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), "Fichier image JPEG (*.jpg)");

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList jpegs{"club.jpg", "IMG_0001.JPG"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return offered(dialog) == jpegs; }, 5000))
        << offered(dialog).join(',').toStdString();
    ASSERT_TRUE(clickFile(dialog, "club.jpg"));
    // Waiting for any pixmap is enough for the first file; the second needs a wait on the size, as
    // a pixmap is already there. 400 x 300 becomes 160 x 120, both sides times 0.4, so the
    // proportions hold.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.Preview->pixmap().isNull(); }, 5000));
    EXPECT_EQ(dialog.Preview->pixmap().size(), QSize(60, 40)); // its own size
    ASSERT_TRUE(clickFile(dialog, "IMG_0001.JPG"));
    // reduced to the frame
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Preview->pixmap().size() == QSize(160, 120); }, 5000));
    EXPECT_EQ(dialog.selectedFiles(), QStringList{camera});
}

TEST(LogoFileDialog, ChooseGivesTheFileTakenOrNothing)
{
    test::Scratch scratch;
    const QString logo = jpeg(scratch.path("logo.jpg"), 50, 50);
    // `choose` blocks until the dialog closes, so the timer is set first and fires inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<LogoFileDialog*>(QApplication::activeModalWidget());
        // Called by name because accept() is protected in QFileDialog; reject() is public and can
        // be called directly.
        if (d)
            QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(LogoFileDialog::choose(nullptr, scratch.path(), "logo.jpg"), logo);

    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<LogoFileDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    // logo.jpg is still there and still proposed, yet calling off gives an empty path.
    EXPECT_TRUE(LogoFileDialog::choose(nullptr, scratch.path(), "logo.jpg").isEmpty());
}
