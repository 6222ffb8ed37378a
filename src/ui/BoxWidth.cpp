#include "ui/BoxWidth.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zentrova {

namespace {

// Room a line edit keeps on each side of its text, inside its contents.
constexpr int kLineEditTextMargin = 2;

} // namespace

void widenToShow(QLineEdit* box, const QString& widest)
{
    const QMargins text = box->textMargins();
    const int contents = box->fontMetrics().horizontalAdvance(widest) + 2 * kLineEditTextMargin + text.left() +
                         text.right() + 1; // the cursor after the last character
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QSize needed =
        box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, box->sizeHint().height()), box);
    if (box->minimumWidth() < needed.width())
        box->setMinimumWidth(needed.width());
    if (box->maximumWidth() < needed.width())
        box->setMaximumWidth(needed.width());
}

} // namespace zentrova
