#pragma once

#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

#include <functional>

namespace zentrova {

// Draws a cell's picture (ListTableModel::PictureRole) over the cell: the
// whole picture, shrunk to the cell when it does not fit, proportions kept,
// in the middle of the cell. Pictures are never enlarged. A column may show
// its texts in a form of its own (the list keeps them as they are); sizes
// are measured on what is shown.
class PictureCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PictureCellDelegate(QObject* parent = nullptr);

    // The box a picture asks for when columns and rows are fitted to their
    // content: large pictures are shown as thumbnails of at most this size.
    void setThumbnailSize(const QSize& size) { thumbnail_ = size; }
    QSize thumbnailSize() const { return thumbnail_; }

    // How the texts of a column read on screen; an empty function shows
    // them as they are.
    using TextShown = std::function<QString(const QString&)>;
    void setColumnText(int col, TextShown shown);
    // The text of a cell as it is shown.
    QString shownText(const QModelIndex& index) const;

    // Where a picture of that size is drawn in a cell.
    static QRect pictureRect(const QRect& cell, const QSize& picture);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QSize thumbnail_{96, 48};
    QHash<int, TextShown> shown_;
};

} // namespace zentrova
