#pragma once

#include "fetchnew/ClockSync.h"
#include "fetchnew/FetchnewContext.h"
#include "fetchnew/FetchnewLog.h"
#include "fetchnew/FtpClient.h"
#include "fetchnew/InternetCheck.h"
#include "fetchnew/UpdateEngine.h"
#include "system/InvokingUser.h"
#include "system/NetworkState.h"
#include "system/SystemPaths.h"
#include "system/SystemStore.h"

#include <QString>

#include <memory>

namespace zentrova {

// What a run takes from the machine; a test puts its own in.
struct FetchnewRunSetup {
    SystemPaths paths;
    InvokingUser user;
    bool elevated = false;
    NetworkState* network = nullptr; // required
    Sleeper sleep;                   // the Internet check's waits and the pause at the end
    ClockSyncOptions clock;          // its clock is required when a run sets the time
    FtpTimeouts timeouts;
    int endPauseMs = 1'500; // lets the person read the last lines before the window goes
};

// The fetcher's sequence, shared by the window and an unattended run:
// Debut (reset, banner, settings, installation), Traitement (check and
// update, then which program to start), Fin (banner, FTP closed, log saved
// for the user, pause). Boxes go through messages(); log lines, stages,
// gauge and the question through the report.
class FetchnewRun {
public:
    FetchnewRun(FetchnewRunSetup setup, FetchnewLog& log, FetchnewReport report);
    ~FetchnewRun();

    // Resets and loads. Loads the settings from ftpinifilename into
    // settings and, when that succeeds, finds the installation folder.
    // False when either failed.
    bool Debut();
    // The Internet check, then the settings and the installation again.
    // Offline: the warning, and mustEnd() is set: the fetcher ends.
    bool Verif_Initiale();
    // Check and update; ApptoStart is the installed program unless the
    // check or the update failed (Stop).
    void Traitement();
    // End banner, FTP closed, log saved as the invoking user's
    // "start_<program>.log", then the pause.
    void Fin();
    // Starts ApptoStart as the invoking user (never as root); the message
    // on failure, empty otherwise.
    QString startProgram() const;

    // "Tester" of the FTP group, with the settings as they are now.
    void testFtp();
    // "Tester" of the time group.
    void testClock();
    // "Enregistrer les paramètres" into ftpinifilename.
    bool saveParameters();

    // The engine of the last Traitement, for the digests; null before.
    const UpdateEngine* engine() const { return engine_.get(); }
    bool mustEnd() const { return mustEnd_; }
    const FetchnewRunSetup& setup() const { return setup_; }

    QString ftpinifilename;
    FetchnewSettings settings;
    QString localDir; // the installation folder as found ("Installé dans")
    QString ApptoStart;
    bool Stop = false;

private:
    bool loadSettings();
    std::function<void(const QString&)> logWriter() const;
    UpdateEngineSetup engineSetup() const;

    FetchnewRunSetup setup_;
    FetchnewLog& log_;
    FetchnewReport report_;
    SystemStore store_;
    std::unique_ptr<UpdateEngine> engine_;
    bool mustEnd_ = false;
};

} // namespace zentrova
