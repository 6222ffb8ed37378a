#include "ui/WeighingTypeList.h"

#include "ui/ListGrid.h"

#include <QStringList>

namespace zentrova {

namespace {

// Columns of the store's list.
constexpr int kLabel = 1;
constexpr int kDetail = 2;

// A schema is recognised at this size; larger, it would make every row
// as high as three or four lines of text.
constexpr QSize kThumbnail(120, 64);
// Below this the label would wrap word by word.
constexpr int kLabelMinWidth = 120;

} // namespace

QString typeDetailShown(const QString& detail)
{
    const QStringList lines = detail.split(QLatin1Char('\r'));
    QStringList shown;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QString title = lines[i].trimmed();
        const QString value = i + 1 < lines.size() ? lines[i + 1].trimmed() : QString();
        if (!title.isEmpty() && !value.isEmpty())
            shown << title + QStringLiteral(" : ") + value;
        else if (!title.isEmpty() || !value.isEmpty())
            shown << title + value;
    }
    // A cell's text breaks its lines at line separators.
    return shown.join(QChar::LineSeparator);
}

void showAsWeighingTypes(ListGrid& list)
{
    list.setThumbnailSize(kThumbnail);
    list.setColumnText(kDetail, typeDetailShown);
    list.setWrappingColumn(kLabel, kLabelMinWidth);
}

} // namespace zentrova
