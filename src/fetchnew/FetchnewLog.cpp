/*
 * Keeps the fetcher's log in memory and writes it out at the end. Dated lines and banners all pass
 * through addRaw, which stores the line and echoes it when a stream is set. saveLog writes only
 * the lines still held, so a clear before it drops the earlier ones from the file too.
 */
#include "fetchnew/FetchnewLog.h"

#include "platform/PlatformFolders.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zentrova {
namespace {

const QString kStars = QStringLiteral("**********************************************");

// The Windows long time has no time zone; Qt's long formats end with one.
QString timeFormatWithoutZone(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Matches "t" letters standing as a word of their own, with the spaces before them: "HH:mm:ss
    // t" becomes "HH:mm:ss". A zone at the front leaves a space behind, which trimmed() removes.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(zone);
    return format.trimmed();
}

} // namespace

FetchnewLog::FetchnewLog(Clock clock, QLocale locale) : clock_(std::move(clock)), locale_(std::move(locale)) {}

QString FetchnewLog::timestamp(const QDateTime& when) const
{
    const QDateTime local = when.toLocalTime();
    return locale_.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale_.toString(local.time(), timeFormatWithoutZone(locale_));
}

void FetchnewLog::add(const QString& text)
{
    addRaw(timestamp(clock_ ? clock_() : QDateTime::currentDateTime()) + text);
}

void FetchnewLog::addRaw(const QString& line)
{
    lines_ << line;
    if (echo_) {
        std::fputs(line.toLocal8Bit().constData(), echo_);
        std::fputc('\n', echo_);
        // Flushed at each line, so whoever reads the stream follows the run as it happens.
        std::fflush(echo_);
    }
}

void FetchnewLog::addStartBanner()
{
    addRaw(kStars);
    addRaw(QStringLiteral("* Lancement de l'application                *"));
    addRaw(kStars);
}

void FetchnewLog::addEndBanner()
{
    addRaw(kStars);
    addRaw(QStringLiteral("* Fermeture de l'application                 *"));
    addRaw(kStars);
}

std::function<void(const QString&)> FetchnewLog::writer()
{
    // The function holds a plain pointer to this log, so the log must outlive whatever keeps the
    // function.
    return [this](const QString& text) { add(text); };
}

QString logFileName(const QString& programToStart)
{
    const QString name = QFileInfo(programToStart).fileName();
    // "/opt/app/prog" gives "start_prog.log"; an empty path, or one ending in "/", gives
    // "start.log".
    return name.isEmpty() ? QStringLiteral("start.log") : QStringLiteral("start_") + name + QStringLiteral(".log");
}

QString saveLog(const FetchnewLog& log, const InvokingUser& user, const QString& programToStart)
{
    if (!user.isValid())
        return user.error();
    QByteArray bytes;
    for (const QString& line : log.lines())
        bytes += line.toUtf8() + '\n';
    const QString folder = user.folderInHome(UserFolder::Documents);
    const QString name = logFileName(programToStart);
    // The log names the FTP account: it stays the user's to read.
    const UserFileResult written =
        user.files().writeFile(folder.isEmpty() ? name : joinPath(folder, name), bytes, 0600);
    return written.ok ? QString() : written.error;
}

} // namespace zentrova
