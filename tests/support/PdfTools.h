#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace zentrova::test {

// Reads a PDF back with poppler's command-line tools, as a reader would
// see it. Each returns the tool's output, empty when it failed.
inline QString poppler(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (0: every page), in layout mode (lines as printed)
// or in the order it was drawn.
enum class PdfTextMode { Layout, Drawn };
inline QString pdfText(const QString& pdf, int page = 0, PdfTextMode mode = PdfTextMode::Layout)
{
    QStringList args{mode == PdfTextMode::Layout ? QStringLiteral("-layout") : QStringLiteral("-raw")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return poppler(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

inline int pdfPageCount(const QString& pdf)
{
    for (const QString& line : poppler(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// How many pictures the file holds (pdfimages -list), -1 when that failed.
inline int pdfImageCount(const QString& pdf)
{
    const QString list = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (list.isEmpty())
        return -1;
    // Two header lines, then one line per picture.
    return int(list.trimmed().split(QLatin1Char('\n')).size()) - 2;
}

// One page rendered as a PNG file beside the PDF at this resolution; the
// file's path, empty when that failed.
inline QString pdfPagePng(const QString& pdf, int page, int dpi)
{
    const QString stem = pdf.chopped(4) + QStringLiteral("-page") + QString::number(page);
    const QStringList args{QStringLiteral("-r"),
                           QString::number(dpi),
                           QStringLiteral("-png"),
                           QStringLiteral("-f"),
                           QString::number(page),
                           QStringLiteral("-l"),
                           QString::number(page),
                           QStringLiteral("-singlefile"),
                           pdf,
                           stem};
    const QString png = stem + QStringLiteral(".png");
    QFile::remove(png);
    poppler(QStringLiteral("pdftoppm"), args);
    return QFile::exists(png) ? png : QString();
}

// The first of the needles not found in order in the haystack, each after
// the one before; empty when all are.
inline QString firstOutOfOrder(const QString& haystack, const QStringList& needles)
{
    qsizetype from = 0;
    for (const QString& needle : needles) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0)
            return needle;
        from = at + needle.size();
    }
    return {};
}

// A word of a page and where it lies, in points from the top-left corner.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<PdfWord> pdfWords(const QString& pdf, int page);

// With ZENTROVA_KEEP_PDF naming a folder, a copy of the PDF goes there
// under the running test's name, to be looked at after the run.
void keepForLooking(const QString& pdf);

} // namespace zentrova::test
