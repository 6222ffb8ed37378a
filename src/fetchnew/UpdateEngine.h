#pragma once

#include "fetchnew/FetchnewContext.h"
#include "fetchnew/FtpClient.h"
#include "fetchnew/Minisign.h"
#include "fetchnew/StagingFolder.h"
#include "system/SystemPaths.h"
#include "system/SystemStore.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zentrova {

// What the update steps take from the rest of the fetcher.
struct UpdateEngineSetup {
    SystemPaths paths;
    QString installDir; // the local installation folder, as found from the store
    FtpTimeouts timeouts;
    std::function<bool()> initialCheck; // the Internet check; unset: passes
    std::function<bool()> setClock;     // the clock setting, asked only when the settings want it
};

// The update check, download, verification and swap: compares the digests
// of the installed program (and help file) with those published on the FTP
// server, asks, downloads into a staging folder root made in the
// installation folder, checks size, digest and the publisher's signature,
// and swaps the new file in, keeping the previous one as "old_<name>".
// Nothing reaches the installation folder unsigned, and the name of the
// program always holds one whole version.
class UpdateEngine {
public:
    UpdateEngine(const FetchnewSettings& settings, const UpdateEngineSetup& setup, const SystemStore& store,
                 FetchnewReport report);
    ~UpdateEngine();

    bool Connexion_FTP(const QString& server, const QString& user, bool passive, const QString& port,
                       const QString& password);
    QString Lit_MD5_Serveur(const QString& serverDir, const QString& serverName);
    bool Download_FTP(const QString& remotePath, const QString& localPath, qint64 maxBytes);
    static qint64 Taille_Fichier(const QString& path);
    bool CheckBeforeMAJ();
    bool Confirme_MAJ();
    bool MakeMAJ();
    bool Applique_Liste_Copie(const QString& copyListPath);
    static QStringList Decoupe_Chaine(const QString& separator, const QString& text, int maxFields);
    // "Tester" of the FTP group.
    void ButtoncheckFTPClick();

    // Closes the FTP connection and removes the staging folder.
    void finish();
    // Empty until the check makes it.
    QString stagingFolder() const { return staging_ ? staging_->path() : QString(); }

    bool MajExe = false;
    bool MajHlp = false;
    quint16 nbe_file_to_copy = 0;
    QString descriptionfilename;
    qint64 FileSize = 0;
    // The four digests of the comparison group.
    QString localExeDigest;
    QString serverExeDigest;
    QString localHlpDigest;
    QString serverHlpDigest;

    // Where the signature dates of the installed components are kept.
    static constexpr const char* kUpdatesKey = "\\Software\\Zentrova2.0\\Updates";

private:
    struct Component;
    enum class Fetched { Done, Refused, DownloadFailed };
    Fetched fetchComponent(const Component& component, const MinisignPublicKey& key, QStringList& copyLines);
    bool swapIn(const QString& downloaded, const QString& destination, const QString& backup);
    bool ensureStaging();
    QString helpFolder() const;
    void log(const QString& text) const;
    void stageDone(FetchStage stage) const;
    bool checkNames() const;

    FetchnewSettings settings_;
    UpdateEngineSetup setup_;
    const SystemStore& store_;
    FetchnewReport report_;
    FtpClient ftp_;
    std::unique_ptr<StagingFolder> staging_;
    // Signature dates of components verified but not yet in place, by
    // destination path: recorded once the swap is done.
    QHash<QString, qint64> pendingTimestamps_;
};

} // namespace zentrova
