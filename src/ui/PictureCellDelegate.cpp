#include "ui/PictureCellDelegate.h"

#include "ui/ListTableModel.h"

#include <QPainter>
#include <QPixmap>

namespace zentrova {

namespace {

// Keeps the picture off the grid lines.
constexpr int kMargin = 2;

QSize shrunk(QSize picture, const QSize& box)
{
    if (picture.width() > box.width() || picture.height() > box.height())
        picture.scale(box, Qt::KeepAspectRatio);
    return picture;
}

} // namespace

PictureCellDelegate::PictureCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect PictureCellDelegate::pictureRect(const QRect& cell, const QSize& picture)
{
    const QRect box = cell.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (box.isEmpty() || picture.isEmpty())
        return {};
    QRect r(QPoint(), shrunk(picture, box.size()));
    r.moveCenter(box.center());
    return r;
}

void PictureCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QPixmap picture = index.data(ListTableModel::PictureRole).value<QPixmap>();
    if (picture.isNull())
        return;
    const QRect target = pictureRect(option.rect, picture.deviceIndependentSize().toSize());
    if (target.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, picture);
    painter->restore();
}

QSize PictureCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    const QPixmap picture = index.data(ListTableModel::PictureRole).value<QPixmap>();
    if (picture.isNull())
        return text;
    const QSize thumb = shrunk(picture.deviceIndependentSize().toSize(), thumbnail_) + QSize(2 * kMargin, 2 * kMargin);
    return text.expandedTo(thumb);
}

} // namespace zentrova
