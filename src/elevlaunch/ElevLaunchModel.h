#pragma once

#include <QString>
#include <QStringList>

namespace zentrova {

class Elevator;

// What the launcher does with its lines: the first is the program to run
// with root's rights, every other one an argument for it. The arguments
// reach the program as a list, each exactly as written (quotes, "$", ";",
// "%", backslashes and any script untouched); only blank lines are left
// out. The command line it shows is for reading only.
class ElevLaunchModel {
public:
    // A relative program is taken from currentFolder.
    ElevLaunchModel(const Elevator& elevator, const QString& currentFolder);

    // The lines of "In Parameters": the program first.
    void setInLines(const QStringList& lines) { inLines_ = lines; }
    const QStringList& inLines() const { return inLines_; }

    // Splits the in lines into the program (every double quote removed)
    // and the lines to pass on.
    void Separe_Parametres();
    const QString& pgmName() const { return pgmName_; }
    const QStringList& outLines() const { return outLines_; }

    // The program as started: trimmed, made absolute; empty when none.
    QString program() const;
    // The arguments as passed: the out lines that are not blank.
    QStringList parameters() const;
    // The program and its arguments as a person reads them, each argument
    // in double quotes with the characters that would end or change the
    // quoted text marked by a backslash.
    QString commandLine() const;

    // cmdline := commandLine(). When lancer, starts the program with root's
    // rights: true when it runs. A missing program, a refused
    // authentication or a failed start give false, and lastError() says
    // which. When not lancer, true and nothing is started.
    bool Traitement(bool lancer, QString& cmdline);
    const QString& lastError() const { return lastError_; }

private:
    const Elevator& elevator_;
    QString currentFolder_;
    QStringList inLines_;
    QString pgmName_;
    QStringList outLines_;
    QString lastError_;
};

} // namespace zentrova
