/*
 * Turns a list of text lines into a program and its arguments, renders them as one command line
 * and, on request, starts them through the Elevator. Separe_Parametres must run after each
 * setInLines: everything later reads only the split result, so without it the previous program
 * would be shown or started.
 */
#include "elevlaunch/ElevLaunchModel.h"

#include "system/Elevator.h"

#include <QDir>

namespace zentrova {
namespace {

// Characters a reader (or a shell) takes for the end or a change of the
// text inside double quotes.
QString quoted(const QString& text)
{
    QString q;
    q.reserve(text.size() + 2);
    q += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            q += QLatin1Char('\\');
        q += c;
    }
    q += QLatin1Char('"');
    return q;
}

// A path is shown as it is unless something in it would split or change it.
QString shownProgram(const QString& program)
{
    // One character outside the set quotes the whole path, as the space in /opt/my app does; an
    // empty program skips the loop and stays empty rather than becoming a pair of quotes.
    for (const QChar c : program) {
        if (!(c.isLetterOrNumber() || QStringLiteral("/._-+,:@%").contains(c)))
            return quoted(program);
    }
    return program;
}

} // namespace

ElevLaunchModel::ElevLaunchModel(const Elevator& elevator, const QString& currentFolder)
    : elevator_(elevator), currentFolder_(currentFolder)
{
}

void ElevLaunchModel::Separe_Parametres()
{
    // With no lines, value(0) gives an empty string and mid(1) an empty list, so no check is
    // needed.
    pgmName_ = inLines_.value(0);
    pgmName_.remove(QLatin1Char('"'));
    outLines_ = inLines_.mid(1);
}

QString ElevLaunchModel::program() const
{
    const QString name = pgmName_.trimmed();
    // Tested before resolving, since an empty name would resolve to the folder itself and no
    // longer count as missing.
    return name.isEmpty() ? QString() : QDir(currentFolder_).absoluteFilePath(name);
}

QStringList ElevLaunchModel::parameters() const
{
    QStringList p;
    for (const QString& line : outLines_) {
        if (!line.trimmed().isEmpty())
            p << line;
    }
    return p;
}

QString ElevLaunchModel::commandLine() const
{
    QString line = shownProgram(program());
    for (const QString& p : parameters())
        line += QLatin1Char(' ') + quoted(p);
    // Without a program the line starts with the space put before the first argument; trimming
    // drops it.
    return line.trimmed();
}

bool ElevLaunchModel::Traitement(bool lancer, QString& cmdline)
{
    cmdline = commandLine();
    lastError_.clear();
    if (!lancer)
        return true;
    const QString target = program();
    if (target.isEmpty()) {
        lastError_ = QStringLiteral("Aucun programme à lancer");
        return false;
    }
    const ElevationResult r = elevator_.start(target, parameters());
    lastError_ = r.errorText;
    return r.started;
}

} // namespace zentrova
