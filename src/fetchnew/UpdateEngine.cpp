/*
 * Keeps a program and its optional help file up to date from an FTP server. CheckBeforeMAJ()
 * compares the MD5 digests of the installed files with those published on the server and records
 * what differs in MajExe and MajHlp. MakeMAJ() relies on those flags and digests, so it must come
 * after: it asks for consent, loads the public key, then downloads, verifies and swaps in each
 * component. A copy list gives files not yet in place a second try. The staging folder and the FTP
 * connection are shared by all steps until finish() releases them.
 */
#include "fetchnew/UpdateEngine.h"

#include "fetchnew/ComponentSwap.h"
#include "fetchnew/FetchnewParameters.h"
#include "fetchnew/FileDigest.h"
#include "fetchnew/RtfText.h"
#include "fetchnew/UpdateSignature.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>

namespace zentrova {
namespace {

const QString kDescriptionName = QStringLiteral("description.rtf");
const QString kCopyListHeader =
    QStringLiteral("Fichier téléchargé | Destination                   | Renommer l'ancienne version en");
// Shared by fetchComponent(), which writes the lines of the copy list, and Applique_Liste_Copie(),
// which cuts them up again.
const QString kSeparator = QStringLiteral(" | ");
constexpr qint64 kDescriptionMaxBytes = 1 << 20;
constexpr qint64 kCopyListMaxBytes = 1 << 16;

// At most maxBytes from the start of the file. A file that cannot be opened gives the same empty
// result as an empty one.
QByteArray readAtMost(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(maxBytes);
}

// A path on the server from the server's root, as the client reads files
// with its current folder at "/".
QString fromServerRoot(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

std::optional<int> portNumber(const QString& text)
{
    // Spaces around the number are accepted, so " 21 " gives 21, while "0", "70000" and "21a" give
    // nothing.
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

// One file kept up to date: where it comes from, where it goes.
struct UpdateEngine::Component {
    QString serverName;
    QString destinationFolder;
    // Also the name under which the timestamp of the last accepted signature is stored.
    QString localName;
    // The MD5 the server published, which the download has to match.
    QString serverDigest;
};

UpdateEngine::UpdateEngine(const FetchnewSettings& settings, const UpdateEngineSetup& setup, const SystemStore& store,
                           FetchnewReport report)
    : settings_(settings), setup_(setup), store_(store), report_(std::move(report)), ftp_(setup.timeouts)
{
}

UpdateEngine::~UpdateEngine() { finish(); }

void UpdateEngine::finish()
{
    ftp_.disconnect();
    // Deletes whatever was downloaded, so paths into the folder, such as descriptionfilename, lead
    // nowhere after this.
    staging_.reset();
}

void UpdateEngine::log(const QString& text) const
{
    if (report_.log)
        report_.log(text);
}

void UpdateEngine::stageDone(FetchStage stage) const
{
    if (report_.stageDone)
        report_.stageDone(stage);
}

QString UpdateEngine::helpFolder() const { return QDir(setup_.installDir).filePath(QStringLiteral("media")); }

bool UpdateEngine::ensureStaging()
{
    // One folder serves the check and the installation, and the description fetched by the first
    // is still there for the second.
    if (staging_)
        return true;
    QString error;
    staging_ = StagingFolder::create(setup_.installDir, error);
    if (!staging_) {
        log(QStringLiteral(" : ") + error);
        messages().warning(error);
    }
    return staging_ != nullptr;
}

// The names end up in paths root writes to: a name that is not a plain
// file name could send a file anywhere.
bool UpdateEngine::checkNames() const
{
    QStringList names = {settings_.exeLocalName, settings_.exeServerName};
    // The help names matter only when a server name is set, because without one no help digest is
    // fetched and no help update is started.
    if (!settings_.hlpServerName.isEmpty())
        names << settings_.hlpLocalName << settings_.hlpServerName;
    for (const QString& name : names) {
        if (!isBareFileName(name)) {
            const QString text = QStringLiteral("Nom de fichier incorrect : « %1 »").arg(name);
            log(QStringLiteral(" : ") + text);
            messages().warning(text);
            return false;
        }
    }
    return true;
}

qint64 UpdateEngine::Taille_Fichier(const QString& path)
{
    const QFileInfo info(path);
    // Zero stands for a missing file as well as an empty one.
    return info.exists() ? info.size() : 0;
}

QStringList UpdateEngine::Decoupe_Chaine(const QString& separator, const QString& text, int maxFields)
{
    // Fields beyond the maximum are dropped, not joined to the last one: "a | b | c | d" cut at 3
    // gives a, b and c.
    QStringList fields = text.split(separator);
    while (fields.size() > qMax(0, maxFields))
        fields.removeLast();
    return fields;
}

bool UpdateEngine::Connexion_FTP(const QString& server, const QString& user, bool passive, const QString& port,
                                 const QString& password)
{
    const auto number = portNumber(port);
    if (!number) {
        messages().warning(QStringLiteral("N° de port incorrect"));
        return false;
    }
    // The endpoint stays set after a disconnection, which lets Download_FTP() reconnect without
    // being given the login again.
    ftp_.setEndpoint({server, *number, user, password, passive});
    // One attempt, numbered from 1.
    const QString attempt = QStringLiteral("1");
    log(QStringLiteral(" : Début Connexion_FTP à ") + server + QStringLiteral(" user ") + user +
        QStringLiteral(" port : ") + port + QStringLiteral(" tentative n°") + attempt);
    const FtpResult result = ftp_.connect();
    if (!result.ok) {
        log(QStringLiteral(" : Echec Connexion_FTP tentative n°") + attempt);
        messages().warning(QStringLiteral("Impossible de se connecter à ") + server + QStringLiteral(" sur le port ") +
                           port + QStringLiteral("\rlogin : ") + user + QStringLiteral("\rMessage : ") + result.error);
        return false;
    }
    log(QStringLiteral(" : Réussite de la Connexion_FTP tentative n°") + attempt);
    return true;
}

bool UpdateEngine::Download_FTP(const QString& remotePath, const QString& localPath, qint64 maxBytes)
{
    // The bytes go to a side name first, so localPath only ever receives a complete file. For
    // "prog.tmp" the side name is "prog.tmptmp".
    const QString partial = localPath + QStringLiteral("tmp");
    log(QStringLiteral(" : Début Download de :") + remotePath + QStringLiteral(" vers ") + localPath);
    // CheckBeforeMAJ() disconnects once it has the digests, so the first download after that
    // reconnects here.
    if (!ftp_.isConnected()) {
        const FtpResult connected = ftp_.connect();
        if (!connected.ok) {
            messages().warning(QStringLiteral("Pb à la connexion FTP : ") + connected.error);
            return false;
        }
    }
    // Common way out for failures once connected: warns, removes the partial file and returns
    // false.
    const auto cannot = [&](const QString& why) {
        messages().warning(why + QStringLiteral("\rImpossible de télécharger : ") + remotePath +
                           QStringLiteral(" vers ") + localPath);
        QFile::remove(partial);
        return false;
    };
    const QString serverPath = fromServerRoot(remotePath);
    const FtpSize announced = ftp_.size(serverPath);
    if (!announced.ok)
        return cannot(announced.error);
    // The announced size serves three times: against the caller's limit, as the ceiling of the
    // transfer and as the length the result must have.
    FileSize = announced.size;
    // Refused before a byte is received.
    if (FileSize > maxBytes)
        return cannot(QStringLiteral("Taille annoncée de %1 octets, au-delà de la limite de %2 octets")
                          .arg(FileSize)
                          .arg(maxBytes));
    int shown = 0;
    if (report_.gauge)
        report_.gauge(0);
    const auto progress = [&](qint64 received) {
        // 512 of 2048 bytes gives 25. An announced size of zero stays at 0 rather than dividing by
        // it.
        const int percent = FileSize > 0 ? int(std::lround(double(received) * 100.0 / double(FileSize))) : 0;
        // The gauge is called only when the whole percentage changes, not for each block received.
        if (percent != shown && report_.gauge) {
            shown = percent;
            report_.gauge(percent);
        }
    };
    // More bytes than announced is a wrong download, whatever else comes.
    const FtpDownload received = ftp_.download(serverPath, partial, FileSize, progress);
    // Going over the limit is left to the size test below, which has its own message.
    if (!received.ok && !received.overLimit)
        return cannot(received.error);
    log(QStringLiteral(" : Fin Download"));
    const qint64 size = Taille_Fichier(partial);
    log(QStringLiteral(" : Taille de ") + partial + QLatin1Char(' ') + QString::number(size));
    if (received.overLimit || size != FileSize) {
        QFile::remove(partial);
        messages().warning(QStringLiteral("Téléchargement incorrect"));
        return false;
    }
    // QFile::rename() does not overwrite an existing file, so the old one has to go first.
    QFile::remove(localPath);
    if (!QFile::rename(partial, localPath)) {
        QFile::remove(partial);
        return cannot(QStringLiteral("Renommage impossible de ") + partial);
    }
    return true;
}

QString UpdateEngine::Lit_MD5_Serveur(const QString& serverDir, const QString& serverName)
{
    // An empty digest is the answer for every failure here: no staging folder, no download or no
    // digest in the file.
    if (!ensureStaging())
        return {};
    const QString digestName = digestFileName(serverName);
    const QString copy = staging_->file(digestName);
    // A copy left from an earlier call must not be taken for the server's present answer.
    QFile::remove(copy);
    QString digest;
    if (Download_FTP(serverDir + digestName, copy, kDigestFileMaxBytes) && QFile::exists(copy)) {
        digest = parseDigestFile(readAtMost(copy, kDigestFileMaxBytes));
        if (digest.isEmpty())
            log(QStringLiteral(" : Le fichier ") + digestName + QStringLiteral(" ne contient pas d'empreinte MD5"));
    }
    QFile::remove(copy);
    return digest;
}

bool UpdateEngine::CheckBeforeMAJ()
{
    // The steps run from cheap to costly: local checks and digests, then the clock, then the
    // network. A failed mandatory step returns false at once.
    nbe_file_to_copy = 0;
    if (setup_.initialCheck && !setup_.initialCheck())
        return false;
    stageDone(FetchStage::LectureParametres);

    // The names are checked before the first path is built from them.
    if (setup_.installDir.isEmpty() || !checkNames())
        return false;
    const QString program = QDir(setup_.installDir).filePath(settings_.exeLocalName);
    if (QFileInfo::exists(program))
        localExeDigest = fileMd5(program);
    if (!settings_.hlpLocalName.isEmpty()) {
        const QString help = QDir(helpFolder()).filePath(settings_.hlpLocalName);
        if (QFileInfo::exists(help))
            localHlpDigest = fileMd5(help);
    }

    // The clock step is optional, but when it is asked for and fails, the update check ends there.
    if (settings_.syncTime && setup_.setClock && !setup_.setClock())
        return false;

    if (!Connexion_FTP(settings_.ftpServer, settings_.user, settings_.passive, settings_.ftpPort, settings_.password))
        return false;
    stageDone(FetchStage::ConnexionFtp);

    // Only the small digest files are fetched at this point. The components themselves wait for
    // the user's consent.
    serverExeDigest = Lit_MD5_Serveur(settings_.dir, settings_.exeServerName);
    if (!settings_.hlpServerName.isEmpty())
        serverHlpDigest = Lit_MD5_Serveur(settings_.dir, settings_.hlpServerName);
    stageDone(FetchStage::TelechargementMd5);
    ftp_.disconnect();

    // Without the program's digest there is nothing to compare, so the check fails. A missing help
    // digest merely leaves the help out.
    if (!QFileInfo(setup_.installDir).isDir() || serverExeDigest.isEmpty())
        return false;
    // Any difference counts as an update. MD5 cannot tell which of the two files is the newer.
    if (serverExeDigest != localExeDigest) {
        ++nbe_file_to_copy;
        MajExe = true;
    }
    // The help file is replaced only when its folder already exists; the folder is not created
    // here.
    if (!settings_.hlpLocalName.isEmpty() && !serverHlpDigest.isEmpty() && serverHlpDigest != localHlpDigest &&
        QFileInfo(helpFolder()).isDir()) {
        ++nbe_file_to_copy;
        MajHlp = true;
    }
    if (MajExe || MajHlp) {
        // A server digest was obtained, so Lit_MD5_Serveur() has already made the staging folder.
        const QString local = staging_->file(kDescriptionName);
        // The description is optional: if it cannot be fetched, the name is left empty and the
        // update is still offered.
        descriptionfilename =
            Download_FTP(settings_.dir + kDescriptionName, local, kDescriptionMaxBytes) ? local : QString();
        stageDone(FetchStage::ComparaisonVersions);
    }
    return true;
}

bool UpdateEngine::Confirme_MAJ()
{
    QString description;
    // The question is asked even without a description. The callback then gets an empty text.
    if (!descriptionfilename.isEmpty() && QFileInfo::exists(descriptionfilename))
        description = rtfToPlainText(readAtMost(descriptionfilename, kDescriptionMaxBytes));
    // The callback takes the place of the plain question, which does not show the description.
    if (report_.confirmUpdate)
        return report_.confirmUpdate(description);
    return messages().question(QStringLiteral("Une mise à jour est disponible,voulez-vous l'installer ?"));
}

UpdateEngine::Fetched UpdateEngine::fetchComponent(const Component& component, const MinisignPublicKey& key,
                                                   QStringList& copyLines)
{
    // Named after the local file, so the program and the help do not collide when their local
    // names differ.
    const QString downloaded = staging_->file(component.localName + QStringLiteral(".tmp"));
    QFile::remove(downloaded);
    // No message here, as Download_FTP() has already given its own warning.
    if (!Download_FTP(settings_.dir + component.serverName, downloaded, settings_.maxComponentBytes))
        return Fetched::DownloadFailed;
    // Every refusal after the download deletes the file, so nothing unverified is left for a later
    // step to install.
    const auto refuse = [&](const QString& why) {
        QFile::remove(downloaded);
        if (!why.isEmpty())
            log(QStringLiteral(" : ") + component.serverName + QStringLiteral(" refusé : ") + why);
        messages().warning(why.isEmpty() ? QStringLiteral("Echec du téléchargement")
                                         : QStringLiteral("Echec du téléchargement\r") + why);
        return Fetched::Refused;
    };
    // The digest comes from the same server as the file, so it only shows that the transfer
    // matches what was published. The signature below is what ties the file to the update key.
    if (fileMd5(downloaded) != component.serverDigest)
        return refuse({});

    const QString signatureName = component.serverName + QStringLiteral(".minisig");
    const QString signatureCopy = staging_->file(component.localName + QStringLiteral(".minisig"));
    if (!Download_FTP(settings_.dir + signatureName, signatureCopy, kMinisignFileMaxBytes))
        return refuse(QStringLiteral("signature ") + signatureName + QStringLiteral(" introuvable"));
    const QByteArray signatureText = readAtMost(signatureCopy, kMinisignFileMaxBytes);
    QFile::remove(signatureCopy);
    // Stays empty on a first update or when the stored text is not a number. Otherwise it gives
    // the check the timestamp of the last update put in place.
    std::optional<qint64> lastAccepted;
    if (const auto stored = store_.read(StoreScope::Machine, QLatin1String(kUpdatesKey), component.localName)) {
        bool ok = false;
        const qint64 value = stored->toLongLong(&ok);
        if (ok)
            lastAccepted = value;
    }
    const SignatureCheck check = checkUpdateSignature(downloaded, signatureText, key, lastAccepted);
    if (!check.ok)
        return refuse(check.error);
    log(QStringLiteral(" : Signature de ") + component.serverName + QStringLiteral(" vérifiée"));

    const QString destination = QDir(component.destinationFolder).filePath(component.localName);
    // The backup sits in the destination's own folder, as Applique_Liste_Copie() requires of each
    // line.
    const QString backup = QDir(component.destinationFolder).filePath(QStringLiteral("old_") + component.localName);
    // Must come before swapIn(), which picks the timestamp up by destination. If the swap fails,
    // the entry stays for the second try.
    pendingTimestamps_.insert(destination, check.timestamp);
    // The result is not used here: the line is listed either way, and Applique_Liste_Copie() tries
    // again if the downloaded file is still there. Done therefore means fetched and verified.
    swapIn(downloaded, destination, backup);
    copyLines.append(downloaded + kSeparator + destination + kSeparator + backup);
    return Fetched::Done;
}

// The new file is copied beside the destination under a temporary name
// with its mode, the current file is kept as the backup (a second name of
// the same file), and the copy is renamed over the destination.
bool UpdateEngine::swapIn(const QString& downloaded, const QString& destination, const QString& backup)
{
    const QFileInfo destinationInfo(destination);
    // The mode follows from the folder: files going into the help folder get 0644, any others 0755
    // so that they can be run.
    const bool isHelp = QDir::cleanPath(destinationInfo.absolutePath()) == QDir::cleanPath(helpFolder());
    const QString error = swapComponent(downloaded, destination, backup, isHelp ? 0644 : 0755);
    if (!error.isEmpty()) {
        log(QStringLiteral(" : ") + error);
        return false;
    }
    // Recorded only once the swap has succeeded, so a failed installation does not count as
    // accepted. take() also removes the entry, and the same timestamp is not written twice.
    if (const auto timestamp = pendingTimestamps_.take(destination)) {
        const StoreResult stored = store_.write(StoreScope::Machine, QLatin1String(kUpdatesKey),
                                                destinationInfo.fileName(), QString::number(timestamp));
        // The file is already in place, so a store failure is logged without turning the swap into
        // a failure.
        if (!stored.ok)
            log(QStringLiteral(" : ") + stored.error);
    }
    return true;
}

bool UpdateEngine::MakeMAJ()
{
    if (!ensureStaging())
        return false;
    // The name is a number from 1 to 1000, inside the staging folder where Applique_Liste_Copie()
    // demands the list to be.
    const QString copyList =
        staging_->file(QString::number(QRandomGenerator::global()->bounded(1, 1001)) + QStringLiteral(".tmp"));
    QFile::remove(copyList);
    // Declining is not a failure: the flags are cleared, the staging folder is removed and the
    // result is true.
    if (!Confirme_MAJ()) {
        MajExe = false;
        MajHlp = false;
        finish();
        return true;
    }
    bool result = false;
    // Loaded before any component is downloaded, because without the key no signature could be
    // checked.
    const auto key = loadUpdateKey(updateKeyPath(setup_.paths));
    if (!key.value) {
        log(QStringLiteral(" : ") + key.error);
        messages().warning(QStringLiteral("Echec du téléchargement\r") + key.error);
        finish();
        return false;
    }
    QStringList lines;
    if (MajExe) {
        const Component program{settings_.exeServerName, setup_.installDir, settings_.exeLocalName, serverExeDigest};
        const Fetched fetched = fetchComponent(program, *key.value, lines);
        // A failed download ends the whole run, whereas a refused file still lets the help be
        // tried.
        if (fetched == Fetched::DownloadFailed) {
            finish();
            return false;
        }
        result = fetched == Fetched::Done;
    }
    if (MajHlp) {
        const Component help{settings_.hlpServerName, helpFolder(), settings_.hlpLocalName, serverHlpDigest};
        const Fetched fetched = fetchComponent(help, *key.value, lines);
        if (fetched == Fetched::DownloadFailed) {
            finish();
            // The help could not be fetched, so the result is the one already obtained for the
            // program.
            return result;
        }
        result = fetched == Fetched::Done;
    }
    if (!lines.isEmpty()) {
        QFile list(copyList);
        if (list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // The header takes the first line, which the reader of the list skips.
            list.write((QStringList{kCopyListHeader} + lines).join(QLatin1Char('\n')).toUtf8() + '\n');
            list.close();
        }
        Applique_Liste_Copie(copyList);
        // Applique_Liste_Copie() deletes the list only when it got through it, so a list still
        // present means that something is not in place.
        if (!QFileInfo::exists(copyList)) {
            stageDone(FetchStage::TelechargementComposants);
            stageDone(FetchStage::Verifications);
        } else {
            log(QStringLiteral(" : La mise en place n'a pas pu être achevée"));
        }
    }
    finish();
    return result;
}

bool UpdateEngine::Applique_Liste_Copie(const QString& copyListPath)
{
    if (!QFileInfo::exists(copyListPath))
        return false;
    // The list is root's own work file: only one in the staging folder is
    // followed, and it may only move files from there into the
    // installation.
    if (!staging_ || !isBelowFolder(copyListPath, staging_->path())) {
        log(QStringLiteral(" : Liste de copie refusée : ") + copyListPath);
        return false;
    }
    const QStringList lines =
        QString::fromUtf8(readAtMost(copyListPath, kCopyListMaxBytes)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A list with only its header, or with nothing at all, is not a success.
    bool result = lines.size() > 1;
    // Starts at 1 to pass over the header and stops at the first line that fails.
    for (qsizetype i = 1; i < lines.size() && result; ++i) {
        const QStringList fields = Decoupe_Chaine(kSeparator, lines.at(i), 3);
        if (fields.size() < 3)
            continue;
        const QString downloaded = fields.at(0).trimmed();
        const QString destination = fields.at(1).trimmed();
        const QString backup = fields.at(2).trimmed();
        // A downloaded file that is gone was already put in place by fetchComponent(). Skipping
        // its line leaves the result true.
        if (!QFileInfo::exists(downloaded) || (destination.isEmpty() && backup.isEmpty()))
            continue;
        // All four conditions are needed: the source comes from staging, the destination lies in
        // the installation, the backup is beside it, and the destination is not in staging, which
        // is itself inside the installation folder.
        const bool confined = isBelowFolder(downloaded, staging_->path()) &&
                              isBelowFolder(destination, setup_.installDir) &&
                              QFileInfo(backup).absolutePath() == QFileInfo(destination).absolutePath() &&
                              !isBelowFolder(destination, staging_->path());
        if (!confined) {
            log(QStringLiteral(" : Ligne de la liste de copie refusée : ") + lines.at(i));
            result = false;
            break;
        }
        swapIn(downloaded, destination, backup);
        // Success is read from the downloaded file having gone, not from what swapIn() returns.
        result = !QFileInfo::exists(downloaded);
    }
    // After a failure the list stays, as the sign MakeMAJ() looks for.
    if (result)
        QFile::remove(copyListPath);
    return result;
}

void UpdateEngine::ButtoncheckFTPClick()
{
    // Tries out the connection settings only: it connects, enters the folder and disconnects,
    // without downloading or changing the update flags.
    const auto number = portNumber(settings_.ftpPort);
    if (!number) {
        messages().warning(QStringLiteral("N° de port incorrect"));
        return;
    }
    ftp_.setEndpoint({settings_.ftpServer, *number, settings_.user, settings_.password, settings_.passive});
    log(QStringLiteral(" : connexion à ") + settings_.ftpServer + QStringLiteral(" user : ") + settings_.user);
    const FtpResult connected = ftp_.connect();
    if (!connected.ok) {
        messages().warning(QStringLiteral("Connexion impossible\rVérifiez l'adresse du serveur, le nom et le mot de "
                                          "passe de connexion\rMessage système : ") +
                           connected.error);
        return;
    }
    // A login can work while the folder is out of reach, so the two get separate messages.
    const FtpFolder folder = ftp_.changeFolder(settings_.dir);
    if (!folder.ok) {
        messages().warning(QStringLiteral("Connexion réussie mais le dossier ") + settings_.dir +
                           QStringLiteral(" est inaccessible.") + QStringLiteral("\r") +
                           QStringLiteral("Véifiez l'existence du dossier et le fait que le user ") + settings_.user +
                           QStringLiteral(" dispose bien des droits de lecture et exécution sur le dossier") +
                           QStringLiteral("\r") + folder.error);
    } else {
        // The server names its folder without the final "/" that the
        // settings always give, except for its root.
        QString expected = settings_.dir;
        // "/pub/maj/" becomes "/pub/maj", while "/" is kept because the loop stops at one
        // character.
        while (expected.size() > 1 && expected.endsWith(QLatin1Char('/')))
            expected.chop(1);
        if (folder.current == expected)
            messages().information(QStringLiteral("Connexion résussie"));
    }
    ftp_.disconnect();
    log(QStringLiteral(" : déconnexion"));
}

} // namespace zentrova
