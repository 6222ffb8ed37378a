#pragma once

#include "platform/PlatformFolders.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

namespace zentrova::test {

// A scratch folder per test, with the folders the application would take
// from the desktop laid out inside it.
class Scratch {
public:
    Scratch();
    QString path(const QString& name = {}) const;
    // Local application data, documents and program folders under the
    // scratch folder.
    PlatformFolders folders() const;
    // Makes the folder writable by every account (the Firebird server runs
    // under an account of its own).
    void openToAll() const;

private:
    QTemporaryDir dir_;
};

// Writes text to a file, making its folder first.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace zentrova::test
