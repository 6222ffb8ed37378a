#include "admin/LogoFileDialog.h"

#include "store/Pictures.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>

namespace zentrova {

namespace {

constexpr int kPreviewSide = 160;

// The filter reads as the operator knows it; the patterns in the last
// parentheses, hidden from the list, also take the upper-case names and
// the long extension that cameras and other systems write.
const QString kJpegFilter = QStringLiteral("Fichier image JPEG (*.jpg) (*.jpg *.JPG *.jpeg *.JPEG *.Jpg)");

} // namespace

LogoFileDialog::LogoFileDialog(QWidget* parent, const QString& folder, const QString& proposedName)
    : QFileDialog(parent, QStringLiteral("Changer de logo"), folder)
{
    setObjectName(QStringLiteral("OpenPictureDialog"));
    // The desktop's own dialog would have no room for the preview.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilter(kJpegFilter);
    selectFile(proposedName);

    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setFixedSize(kPreviewSide, kPreviewSide);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(Preview, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    connect(this, &QFileDialog::currentChanged, this, &LogoFileDialog::showPreview);
    // A file selected otherwise than by moving the cursor (the proposed
    // name found in the folder, a click that leaves the cursor where it
    // was) is previewed too.
    if (auto* files = findChild<QAbstractItemView*>(QStringLiteral("listView")))
        connect(files->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { showPreview(selectedFiles().value(0)); });
}

void LogoFileDialog::showPreview(const QString& path)
{
    Preview->clear();
    const QFileInfo file(path);
    QImage picture;
    if (!file.isFile() || !LoadJPEGPictureFile(picture, file.path(), file.fileName()))
        return;
    // A logo smaller than the frame shows at its own size: its size is what
    // the operator chooses on.
    QPixmap shown = QPixmap::fromImage(picture);
    if (shown.width() > kPreviewSide || shown.height() > kPreviewSide)
        shown = shown.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Preview->setPixmap(shown);
    Preview->setToolTip(QStringLiteral("%1 x %2 pixels").arg(picture.width()).arg(picture.height()));
}

QString LogoFileDialog::choose(QWidget* parent, const QString& folder, const QString& proposedName)
{
    LogoFileDialog dialog(parent, folder, proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace zentrova
