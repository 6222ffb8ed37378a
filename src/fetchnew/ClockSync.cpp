/*
 * Sets the clock from one time server's answer, unless something on the system already keeps it.
 * Synchro_Horloge checks the port and server, consults the options' timeKeeper, queries the
 * server, weighs the answer and only then hands it to the options' clock. It returns false for bad
 * input or a failed query, and true for the other outcomes, including a clock left as it was; the
 * log tells these apart.
 */
#include "fetchnew/ClockSync.h"

#include "fetchnew/FetchnewParameters.h"
#include "fetchnew/TimeProtocolClient.h"
#include "platform/MessageService.h"
#include "system/ProcessList.h"
#include "system/SystemCommand.h"

namespace zentrova {
namespace {

QString shown(const QDateTime& instant)
{
    return instant.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

// Gives the first keeper found, or an empty string when there is none. A "no" from timedatectl, or
// a failed or timed-out command, leads on to the search for a running daemon.
QString systemTimeKeeper()
{
    SystemCommand ask;
    ask.program = QStringLiteral("timedatectl");
    ask.arguments = {QStringLiteral("show"), QStringLiteral("-p"), QStringLiteral("NTPSynchronized")};
    ask.timeoutMs = 5'000;
    const CommandResult answer = runCommand(ask);
    if (answer.succeeded() && answer.output.trimmed() == "NTPSynchronized=yes")
        return QStringLiteral("la synchronisation NTP du système");
    for (const char* daemon : {"chronyd", "ntpd", "systemd-timesyncd"})
        if (ProcessList::isRunning(QLatin1String(daemon)))
            return QLatin1String(daemon);
    return {};
}

bool Synchro_Horloge(const QString& server, const QString& port, const ClockSyncOptions& options,
                     const std::function<void(const QString&)>& log)
{
    // The log callback may be empty; calling an empty std::function would throw.
    const auto write = [&](const QString& text) {
        if (log)
            log(text);
    };
    write(QStringLiteral(" : Début de synchronisation des horloges à partir du serveur ") + server +
          QStringLiteral(" sur le port ") + port);
    // Unreadable text becomes 0, as does a number too large for toInt, so the range check below
    // refuses both. That check also protects the later cast to quint16, where 65616 would wrap
    // round to 80.
    const int portNumber = isIntegerText(port) ? port.toInt() : 0;
    if (portNumber < 1 || portNumber > 65535) {
        messages().error(QStringLiteral("Port de connexion incorrect"));
        return false;
    }
    if (server.trimmed().isEmpty()) {
        messages().error(QStringLiteral("Nom du serveur de temps incorrect"));
        return false;
    }

    // A clock kept by the system is better kept than by one unauthenticated
    // answer: leave it to its keeper.
    if (options.timeKeeper) {
        const QString keeper = options.timeKeeper();
        if (!keeper.isEmpty()) {
            write(QStringLiteral(" : Horloge non réglée : l'heure du système est déjà tenue par ") + keeper);
            return true;
        }
    }

    TimeQuery query;
    query.host = server.trimmed();
    query.port = quint16(portNumber);
    query.connectTimeoutMs = options.connectTimeoutMs;
    query.readTimeoutMs = options.readTimeoutMs;
    const TimeAnswer answer = askTimeServer(query);
    if (!answer.ok) {
        write(QStringLiteral(" : Echec de la synchonisation"));
        messages().warning(QStringLiteral("Echec de la synchronisation des horloges\rConnexion à ") + server +
                           QStringLiteral(" sur le port ") + port + QStringLiteral(" impossible") +
                           QStringLiteral("\r") + QStringLiteral("Message système : ") + answer.error);
        return false;
    }
    if (answer.seconds == 0) {
        write(QStringLiteral(" : Horloge non réglée : le serveur a répondu 0"));
        return true;
    }
    const QDateTime received = timeFromAnswer(answer.seconds, answer.roundTripMs);
    // An invalid notBefore switches this check off; a time exactly equal to it is accepted.
    if (options.notBefore.isValid() && received < options.notBefore) {
        write(QStringLiteral(" : Horloge non réglée : l'heure reçue, ") + shown(received) +
              QStringLiteral(", précède la date de ce programme, ") + shown(options.notBefore));
        return true;
    }
    // Read before setUtc, or the log would give the new time as the old one. The caller must have
    // supplied options.clock by this point.
    const QDateTime before = options.clock->now();
    const QString refused = options.clock->setUtc(received);
    // Empty text from setUtc means the clock was set. A refusal is logged and still returns true,
    // with no message to the operator.
    if (!refused.isEmpty()) {
        write(QStringLiteral(" : Horloge non réglée : ") + refused);
        return true;
    }
    write(QStringLiteral(" : Horloge réglée : ancienne heure ") + shown(before) + QStringLiteral(", nouvelle heure ") +
          shown(received));
    write(QStringLiteral(" : Réussite de la synchronisation des horloges"));
    return true;
}

bool ButtoncheckRTCClick(const QString& server, const QString& port, const ClockSyncOptions& options,
                         const std::function<void(const QString&)>& log)
{
    const bool ok = Synchro_Horloge(server, port, options, log);
    // Follows a true result of either kind, clock set or left alone; on false, Synchro_Horloge has
    // already reported the reason through messages().
    if (ok)
        messages().plain(QStringLiteral("Succès"));
    return ok;
}

} // namespace zentrova
