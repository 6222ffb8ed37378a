#include "platform/DocumentOpener.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>

#include <memory>

namespace zentrova {

XdgDocumentOpener::XdgDocumentOpener(int timeoutMs) : timeoutMs_(timeoutMs) {}

OpenOutcome XdgDocumentOpener::open(const QString& path)
{
    const QFileInfo file(path);
    // xdg-open cannot tell a file it may not read from any other failure
    if (!file.isReadable())
        return file.exists() ? OpenOutcome::AccessDenied : OpenOutcome::FileNotFound;

    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(file.absolutePath());
    // A viewer kept running in xdg-open's foreground must never block on a
    // pipe that nobody reads any more.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // An absolute path never starts with "-", which xdg-open would take
    // for an option.
    process->start(QStringLiteral("xdg-open"), {file.absoluteFilePath()});
    if (!process->waitForStarted(timeoutMs_))
        return OpenOutcome::NoAssociation;
    if (!process->waitForFinished(timeoutMs_)) {
        if (process->state() == QProcess::NotRunning)
            return OpenOutcome::StartFailed;
        // Destroying the QProcess would kill the viewer: the event loop
        // frees it once it ends; without one it lives as long as we do.
        QProcess* running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return OpenOutcome::Opened;
    }
    if (process->exitStatus() != QProcess::NormalExit)
        return OpenOutcome::StartFailed;
    switch (process->exitCode()) {
    case 0: return OpenOutcome::Opened;
    case 2: return OpenOutcome::FileNotFound;
    case 3: return OpenOutcome::NoAssociation;
    default: return OpenOutcome::StartFailed;
    }
}

QString openFailureReason(OpenOutcome outcome)
{
    switch (outcome) {
    case OpenOutcome::Opened: return {};
    case OpenOutcome::OutOfMemory: return QStringLiteral("out of memory");
    case OpenOutcome::FileNotFound: return QStringLiteral("fichier non trouvé");
    case OpenOutcome::PathNotFound: return QStringLiteral("chemin non trouvé");
    case OpenOutcome::AccessDenied: return QStringLiteral("windows a refusé l'accès à ce fichier");
    case OpenOutcome::NotAProgram: return QStringLiteral("pas d'application Win-32 valide pour ouvrir ce fichier");
    case OpenOutcome::SharingViolation: return QStringLiteral("violation de partage");
    case OpenOutcome::NoAssociation: return QStringLiteral("association non trouvée");
    case OpenOutcome::TimedOut: return QStringLiteral("le programme n'a pas répondu avant la fin du time-out");
    case OpenOutcome::StartFailed: return QStringLiteral("Le démarrage a échoué");
    case OpenOutcome::Busy: return QStringLiteral("Système trop occupé");
    case OpenOutcome::LibraryMissing: return QStringLiteral("une DLL nécessaire est introuvable");
    }
    return {};
}

bool OuvreDocument(const QString& path, QString& message, DocumentOpener& opener)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir()) {
        message = QStringLiteral("Le fichier ") + path + QStringLiteral(" est introuvable");
        return false;
    }
    const OpenOutcome outcome = opener.open(path);
    if (outcome == OpenOutcome::Opened)
        return true;
    message = QStringLiteral("Impossible de lancer ") + path + QLatin1Char('\r') + openFailureReason(outcome);
    return false;
}

bool OuvreDocument(const QString& path, QString& message)
{
    XdgDocumentOpener desktop;
    return OuvreDocument(path, message, desktop);
}

} // namespace zentrova
