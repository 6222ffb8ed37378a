#pragma once

#include <QString>

#include <functional>

namespace zentrova {

// What the fetcher's steps share: the settings as the window holds them,
// where the program it keeps up to date is installed, and the ways a step
// reports back (log lines, the stage display, the download gauge). The
// window, an unattended run and the tests each fill it their own way; the
// steps never reach for a widget.

// The settings file's values, as read into the window's fields.
struct FetchnewSettings {
    QString ftpServer;
    QString ftpPort = QStringLiteral("21"); // text: a non-number is told when connecting
    bool passive = true;
    bool syncTime = true;
    QString rtcServer;
    QString rtcPort;
    QString user;
    QString password;                  // never logged, never shown
    QString dir = QStringLiteral("/"); // always ends with "/"
    QString keyReg;                    // store key whose value "installdir" names the installation folder
    QString exeLocalName;              // bare file name in the installation folder
    QString hlpLocalName;              // bare file name in its "media" subfolder; empty: no help file
    QString exeServerName;             // file names in DIR on the server
    QString hlpServerName;
    qint64 maxComponentBytes = qint64(512) << 20; // a larger component is refused before downloading
};

// The stages of the display, in order.
enum class FetchStage {
    LectureParametres,        // "Lecture des paramètres de connexion FTP"
    ConnexionFtp,             // "Connexion au serveur FTP"
    TelechargementMd5,        // "Téléchargement  MD5" (label hidden, the marker still stops there)
    ComparaisonVersions,      // "Comparaison des versions"
    TelechargementComposants, // "Téléchargement des composants"
    Verifications,            // "Vérifications"
    LancementComposant,       // "Lancement du composant"
};

// How the steps report; any of these may be left empty.
struct FetchnewReport {
    // One line of the log, without its date and time: the receiver adds them.
    std::function<void(const QString& text)> log;
    // A stage is done: it turns green and the marker moves to the next one.
    std::function<void(FetchStage done)> stageDone;
    // The current download's progress, 0 to 100.
    std::function<void(int percent)> gauge;
    // Asks whether to install the update; the description's plain text, or
    // empty when the server has none. An unattended run answers yes.
    std::function<bool(const QString& description)> confirmUpdate;
};

} // namespace zentrova
