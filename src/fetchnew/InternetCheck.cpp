/*
 * Asks the given network state for a connection a limited number of times, with the wait and the
 * log passed in as functions.
 */
#include "fetchnew/InternetCheck.h"

#include <QThread>

namespace zentrova {

Sleeper threadSleeper()
{
    return [](int milliseconds) { QThread::msleep(ulong(milliseconds)); };
}

bool Verif_Connexion_Internet(NetworkState& network, const Sleeper& sleep,
                              const std::function<void(const QString&)>& log)
{
    const auto write = [&](const QString& text) {
        if (log)
            log(text);
    };
    bool connected = false;
    // Success ends the loop at once: one failure and then a success cost a single 12 s wait, three
    // failures cost 36 s.
    for (int n = 1; n <= kInternetAttempts && !connected; ++n) {
        write(QStringLiteral(" : Début de vérification de la connexion à internet tentative n°") + QString::number(n));
        connected = network.isConnected();
        if (connected) {
            write(QStringLiteral(" : tentative n°%1 réussie").arg(n));
        } else {
            write(QStringLiteral(" : tentative n°%1 échec").arg(n));
            // An empty sleep function means the tries follow each other without a wait.
            if (sleep)
                sleep(kInternetRetryMs);
        }
    }
    write(QStringLiteral(" : Fin de vérification de la connexion à internet"));
    return connected;
}

} // namespace zentrova
