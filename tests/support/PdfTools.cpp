/*
 * Turns the word boxes that pdftotext prints into PdfWord values, and copies PDFs aside when the
 * environment asks for it. A failed tool run gives empty output, and so an empty list of words.
 */
#include "support/PdfTools.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zentrova::test {

std::vector<PdfWord> pdfWords(const QString& pdf, int page)
{
    // Groups 1 to 4 are the box in the order of PdfWord's fields, and group 5 is the text, still
    // with its entities.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    const QString html =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                              QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        words.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

void keepForLooking(const QString& pdf)
{
    const QString folder = qEnvironmentVariable("ZENTROVA_KEEP_PDF");
    if (folder.isEmpty())
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = test
                       ? QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name())
                       : QStringLiteral("report");
    // Names of parameterized tests hold slashes, which would read as folders:
    // Sizes/Report.Prints/0 becomes Sizes_Report.Prints_0.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(copy);
    QFile::copy(pdf, copy);
}

} // namespace zentrova::test
