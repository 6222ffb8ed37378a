#pragma once

#include <QSize>
#include <QStyledItemDelegate>

namespace zentrova {

// Draws a cell's picture (ListTableModel::PictureRole) over the cell: the
// whole picture, shrunk to the cell when it does not fit, proportions kept,
// in the middle of the cell. Pictures are never enlarged.
class PictureCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PictureCellDelegate(QObject* parent = nullptr);

    // The box a picture asks for when columns and rows are fitted to their
    // content: large pictures are shown as thumbnails of at most this size.
    void setThumbnailSize(const QSize& size) { thumbnail_ = size; }
    QSize thumbnailSize() const { return thumbnail_; }

    // Where a picture of that size is drawn in a cell.
    static QRect pictureRect(const QRect& cell, const QSize& picture);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize thumbnail_{96, 48};
};

} // namespace zentrova
