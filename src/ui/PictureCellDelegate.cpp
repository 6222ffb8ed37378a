/*
 * Paints list cells in two layers: the base delegate draws background and text, then the picture
 * goes on top. The base's painting and its measuring both pass through initStyleOption, so
 * replacing the text there is enough for a column's own form to be drawn and measured alike. The
 * model supplies only the raw text and the picture.
 */
#include "ui/PictureCellDelegate.h"

#include "ui/ListTableModel.h"

#include <QPainter>
#include <QPixmap>

namespace zentrova {

namespace {

// Keeps the picture off the grid lines.
constexpr int kMargin = 2;

// A 300 x 100 picture in a 96 x 48 box becomes 96 x 32; a 20 x 10 one comes back as it is.
QSize shrunk(QSize picture, const QSize& box)
{
    if (picture.width() > box.width() || picture.height() > box.height())
        picture.scale(box, Qt::KeepAspectRatio);
    return picture;
}

} // namespace

PictureCellDelegate::PictureCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void PictureCellDelegate::setColumnText(int col, TextShown shown)
{
    if (shown)
        shown_.insert(col, std::move(shown));
    else
        shown_.remove(col);
}

QString PictureCellDelegate::shownText(const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    const auto it = shown_.constFind(index.column());
    return it == shown_.cend() ? text : (*it)(text);
}

void PictureCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills option->text from the model, so the column's form has to be set after it.
    QStyledItemDelegate::initStyleOption(option, index);
    if (const auto it = shown_.constFind(index.column()); it != shown_.cend())
        option->text = (*it)(index.data(Qt::EditRole).toString());
}

QRect PictureCellDelegate::pictureRect(const QRect& cell, const QSize& picture)
{
    const QRect box = cell.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // A cell at most four pixels wide or high has no room left inside its margins; paint then
    // draws the text alone.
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
    // In device independent pixels: a 200 x 100 pixmap with a ratio of 2 counts as 100 x 50.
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
    // Lines of text fitted to their row keep off its grid lines too.
    const QSize text = QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2 * kMargin);
    const QPixmap picture = index.data(ListTableModel::PictureRole).value<QPixmap>();
    if (picture.isNull())
        return text;
    // With the default box a 300 x 100 picture asks for 100 x 36: 96 x 32 plus the margins that
    // pictureRect takes off again.
    const QSize thumb = shrunk(picture.deviceIndependentSize().toSize(), thumbnail_) + QSize(2 * kMargin, 2 * kMargin);
    return text.expandedTo(thumb);
}

} // namespace zentrova
