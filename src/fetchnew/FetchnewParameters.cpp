/*
 * Carries the settings between the ini file and FetchnewSettings, using the same section and key
 * names both ways. Reading fills the caller's structure key by key and checks the local file names
 * last. Saving checks them first, merges the fields into the file's current content in memory,
 * then writes once. Both tell the user about a problem through messages() and return false.
 */
#include "fetchnew/FetchnewParameters.h"

#include "platform/MessageService.h"

#include <QFileInfo>

namespace zentrova {
namespace {

const QString kConnexion = QStringLiteral("CONNEXION");
const QString kLocal = QStringLiteral("LOCALFILEINFO");
const QString kServer = QStringLiteral("SERVERFILEINFO");

// Every value other than "oui", in whatever case, means off, so "1" and an empty value do too.
bool isOui(const QString& value) { return value.compare(QLatin1String("OUI"), Qt::CaseInsensitive) == 0; }
QString ouiNon(bool on) { return on ? QStringLiteral("OUI") : QStringLiteral("NON"); }

QString badNameMessage(const QString& key, const QString& name)
{
    return QStringLiteral("Nom de fichier incorrect pour %1 : %2\rIndiquez un nom de fichier seul, sans dossier")
        .arg(key, name);
}

// The local names: root writes the program and the help file under them.
bool localNamesAreBare(const FetchnewSettings& s)
{
    // An empty name passes here although isBareFileName refuses it, so settings with the field not
    // filled in can still be loaded and saved.
    if (!s.exeLocalName.isEmpty() && !isBareFileName(s.exeLocalName)) {
        messages().warning(badNameMessage(QStringLiteral("EXENAME"), s.exeLocalName));
        return false;
    }
    if (!s.hlpLocalName.isEmpty() && !isBareFileName(s.hlpLocalName)) {
        messages().warning(badNameMessage(QStringLiteral("HLPNAME"), s.hlpLocalName));
        return false;
    }
    return true;
}

} // namespace

bool isBareFileName(const QString& name)
{
    // Without a slash, only "." and ".." could lead out of the folder: "../x" is refused for its
    // slash, while "..x" is an ordinary name and passes.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

bool isIntegerText(const QString& text)
{
    bool ok = false;
    text.toInt(&ok, 10);
    // toInt accepts surrounding spaces, hence the comparison with the trimmed text: "21" passes
    // and " 21" does not. "3000000000" fails because it does not fit an int.
    return ok && !text.isEmpty() && text == text.trimmed();
}

// A missing or unreadable file leaves s untouched. After that the fields are overwritten one by
// one, so when the final name check returns false, s already holds the file's values.
bool Lit_Parametres(const SettingsFile& file, FetchnewSettings& s)
{
    if (!file.exists()) {
        messages().warning(QStringLiteral("Fichier ") + file.path() + QStringLiteral(" introuvable"));
        return false;
    }
    const std::optional<IniFile> read = file.read();
    if (!read) {
        messages().warning(file.error());
        return false;
    }
    const IniFile& ini = *read;

    s.ftpServer = Lecture_Ini(ini, kConnexion, QStringLiteral("FTPSERVER"), true);
    s.ftpPort = Lecture_Ini(ini, kConnexion, QStringLiteral("FTPPORT"), true);
    // A port such as "21a" becomes empty; the structure's default of 21 does not come back, since
    // the line above has overwritten it.
    if (!isIntegerText(s.ftpPort))
        s.ftpPort.clear();

    s.passive = isOui(Lecture_Ini(ini, kConnexion, QStringLiteral("PASSIVE"), true));
    // The time server is read even while the clock is not set: the window
    // shows it, and saving the settings with the box unticked keeps it.
    s.rtcServer = Lecture_Ini(ini, kConnexion, QStringLiteral("RTCSERVER"), true);
    s.rtcPort = Lecture_Ini(ini, kConnexion, QStringLiteral("RTCPORT"), true);
    if (!isIntegerText(s.rtcPort))
        s.rtcPort.clear();
    // Needs rtcServer to be read already. SYNCTIME=OUI without a server gives false, and saving
    // these settings then writes NON.
    s.syncTime = isOui(Lecture_Ini(ini, kConnexion, QStringLiteral("SYNCTIME"), true)) && !s.rtcServer.isEmpty();

    s.user = Lecture_Ini(ini, kConnexion, QStringLiteral("USERNAME"), true);
    s.dir = Lecture_Ini(ini, kConnexion, QStringLiteral("DIR"), true);
    // Keeps the rule that dir ends with a slash: "pub" becomes "pub/" and an empty value becomes
    // "/".
    if (!s.dir.endsWith(QLatin1Char('/')))
        s.dir += QLatin1Char('/');
    s.password = Lecture_Ini(ini, kConnexion, QStringLiteral("PASSWORD"), true);

    s.keyReg = Lecture_Ini(ini, kLocal, QStringLiteral("KEY"), true);
    s.exeLocalName = Lecture_Ini(ini, kLocal, QStringLiteral("EXENAME"), true);
    // The name is read only when AIDE is on, so it is cleared first; otherwise a reused structure
    // would keep the help file of an earlier load.
    s.hlpLocalName.clear();
    const bool aide = isOui(Lecture_Ini(ini, kLocal, QStringLiteral("AIDE"), false));
    // The name is kept as written: file names differ by their case here, and
    // an upper-cased "aide.chm" would name a file that is not there.
    if (aide)
        s.hlpLocalName = Lecture_Ini(ini, kLocal, QStringLiteral("HLPNAME"), true);

    s.exeServerName = Lecture_Ini(ini, kServer, QStringLiteral("EXEFILENAME"), true);
    // Without AIDE no help file is considered, whatever the other keys say.
    s.hlpServerName = aide ? Lecture_Ini(ini, kServer, QStringLiteral("HLPFILENAME"), true) : QString();

    return localNamesAreBare(s);
}

bool saveSettings(const SettingsFile& file, const FetchnewSettings& s)
{
    if (file.path().isEmpty()) {
        messages().plain(QStringLiteral("Nom du fichier de paramètre (ftp.ini) manquant"));
        return false;
    }
    // For a bare "ftp.ini" this is the current directory. The folder has to exist already, as
    // saving does not create it.
    const QString folder = QFileInfo(file.path()).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        messages().plain(QStringLiteral("Dossier ") + folder + QStringLiteral(" inexistant"));
        return false;
    }
    if (!localNamesAreBare(s))
        return false;

    // Stays empty when there is no file yet; the keys set below are then the whole content of the
    // new one.
    IniFile ini;
    if (file.exists()) {
        // Keeps the lines the window does not know; an unreadable file is
        // not replaced by a new one.
        const std::optional<IniFile> current = file.read();
        if (!current) {
            messages().warning(file.error());
            return false;
        }
        ini = *current;
    }
    ini.setValue(kConnexion, QStringLiteral("FTPSERVER"), s.ftpServer);
    ini.setValue(kConnexion, QStringLiteral("PASSIVE"), ouiNon(s.passive));
    ini.setValue(kConnexion, QStringLiteral("FTPPORT"), s.ftpPort);
    ini.setValue(kConnexion, QStringLiteral("USERNAME"), s.user);
    ini.setValue(kConnexion, QStringLiteral("PASSWORD"), s.password);
    ini.setValue(kConnexion, QStringLiteral("DIR"), s.dir);
    ini.setValue(kConnexion, QStringLiteral("RTCSERVER"), s.rtcServer);
    ini.setValue(kConnexion, QStringLiteral("SYNCTIME"), ouiNon(s.syncTime));
    ini.setValue(kConnexion, QStringLiteral("RTCPORT"), s.rtcPort);
    ini.setValue(kLocal, QStringLiteral("EXENAME"), s.exeLocalName);
    ini.setValue(kLocal, QStringLiteral("HLPNAME"), s.hlpLocalName);
    ini.setValue(kLocal, QStringLiteral("KEY"), s.keyReg);
    // AIDE has no field of its own and follows the local help name. Emptying that name writes NON,
    // and the next load then ignores both HLPNAME and HLPFILENAME.
    ini.setValue(kLocal, QStringLiteral("AIDE"), ouiNon(!s.hlpLocalName.isEmpty()));
    ini.setValue(kServer, QStringLiteral("EXEFILENAME"), s.exeServerName);
    ini.setValue(kServer, QStringLiteral("HLPFILENAME"), s.hlpServerName);

    const QString error = file.write(ini);
    if (!error.isEmpty()) {
        messages().warning(error);
        return false;
    }
    return true;
}

} // namespace zentrova
