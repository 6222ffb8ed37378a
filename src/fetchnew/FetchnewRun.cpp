/*
 * Drives a fetcher run from loading the settings to saving the log. Debut and Verif_Initiale both
 * go through loadSettings, which fills settings and localDir; Traitement builds the engine from
 * these and sets Stop and ApptoStart. Fin and startProgram read ApptoStart, so they come after
 * Traitement.
 */
#include "fetchnew/FetchnewRun.h"

#include "fetchnew/FetchnewParameters.h"
#include "fetchnew/LocalInstallation.h"
#include "fetchnew/ProgramStart.h"
#include "fetchnew/SettingsFile.h"
#include "platform/MessageService.h"

#include <QDir>

namespace zentrova {

FetchnewRun::FetchnewRun(FetchnewRunSetup setup, FetchnewLog& log, FetchnewReport report)
    : setup_(std::move(setup)), log_(log), report_(std::move(report)), store_(setup_.paths, setup_.user)
{
    // Guarantees that report_.log can be called without a test. The default writer points into
    // log_, which must outlive this object.
    if (!report_.log)
        report_.log = log_.writer();
}

FetchnewRun::~FetchnewRun() = default;

std::function<void(const QString&)> FetchnewRun::logWriter() const { return report_.log; }

bool FetchnewRun::loadSettings()
{
    // Cleared first, so a failed load does not leave the folder of an earlier one.
    localDir.clear();
    if (!Lit_Parametres(SettingsFile(ftpinifilename, setup_.user), settings))
        return false;
    const LocalFolderCheck local = Verif_Dossier_Local(settings, store_, setup_.elevated);
    localDir = local.folder;
    return local.ok;
}

bool FetchnewRun::Debut()
{
    Stop = false;
    // Closes the FTP connection of the last run and forgets its findings.
    engine_.reset();
    settings = FetchnewSettings();
    settings.dir.clear();
    log_.addStartBanner();
    return loadSettings();
}

bool FetchnewRun::Verif_Initiale()
{
    if (!Verif_Connexion_Internet(*setup_.network, setup_.sleep, logWriter())) {
        messages().warning(QStringLiteral("Ce programme va s'arrêter, puisque vous n'êtes pas encore conneté à "
                                          "internet\rAvant de le lancer, veillez à vous y connecter !"));
        // Nothing in this class sets it back to false, so it stays set through a later Debut.
        mustEnd_ = true;
        return false;
    }
    return loadSettings();
}

UpdateEngineSetup FetchnewRun::engineSetup() const
{
    UpdateEngineSetup setup;
    setup.paths = setup_.paths;
    setup.installDir = localDir;
    setup.timeouts = setup_.timeouts;
    // Captures this and reads settings when called, so the clock step uses the values of that
    // moment.
    setup.setClock = [this] {
        return Synchro_Horloge(settings.rtcServer, settings.rtcPort, setup_.clock, logWriter());
    };
    return setup;
}

void FetchnewRun::Traitement()
{
    ApptoStart.clear();
    engine_.reset();
    // The settings and the installation are read again once the machine is
    // known to be online, and the engine works on what was read then.
    Stop = !Verif_Initiale();
    if (!Stop) {
        engine_ = std::make_unique<UpdateEngine>(settings, engineSetup(), store_, report_);
        Stop = !engine_->CheckBeforeMAJ();
        // Having nothing to update is not a stop: with both flags false, MakeMAJ is skipped and
        // ApptoStart is still set below.
        if (!Stop && (engine_->MajExe || engine_->MajHlp))
            Stop = !engine_->MakeMAJ();
    }
    if (!Stop)
        ApptoStart = QDir(localDir).filePath(settings.exeLocalName);
}

void FetchnewRun::Fin()
{
    // The banner and the engine's finish come before saveLog, so what they log is in the saved
    // file.
    log_.addEndBanner();
    if (engine_)
        engine_->finish();
    const QString error = saveLog(log_, setup_.user, ApptoStart);
    if (!error.isEmpty())
        messages().warning(error);
    if (setup_.sleep && setup_.endPauseMs > 0)
        setup_.sleep(setup_.endPauseMs);
}

QString FetchnewRun::startProgram() const
{
    if (ApptoStart.isEmpty())
        return {};
    return Lancer_Exec(ApptoStart, {}, setup_.user);
}

void FetchnewRun::testFtp()
{
    // A separate engine, so the test leaves engine_ and the findings of the last Traitement alone.
    UpdateEngine tester(settings, engineSetup(), store_, report_);
    tester.ButtoncheckFTPClick();
}

void FetchnewRun::testClock() { ButtoncheckRTCClick(settings.rtcServer, settings.rtcPort, setup_.clock, logWriter()); }

bool FetchnewRun::saveParameters() { return saveSettings(SettingsFile(ftpinifilename, setup_.user), settings); }

} // namespace zentrova
