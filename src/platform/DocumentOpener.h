#pragma once

#include <QString>

namespace zentrova {

// How a request to open a document with the desktop's associated program
// ended. The failures are those the operator is told about, one reason
// text each (openFailureReason); a desktop reports the ones it can tell.
enum class OpenOutcome {
    Opened,
    OutOfMemory,
    FileNotFound,
    PathNotFound,
    AccessDenied,
    NotAProgram,
    SharingViolation,
    NoAssociation,
    TimedOut,
    StartFailed,
    Busy,
    LibraryMissing,
};

// The desktop's "open this file with its program" service.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual OpenOutcome open(const QString& path) = 0;
};

// Opens through xdg-open, found in PATH, with the file's folder as working
// folder, and waits at most timeoutMs for its answer.
//   exit 0                      Opened
//   exit 2 (file not found)     FileNotFound
//   exit 3 (no tool for it)     NoAssociation
//   exit 1, 4, other, crash     StartFailed
//   xdg-open missing            NoAssociation: this desktop cannot open anything
//   file not readable           AccessDenied, without starting xdg-open
//   still running after bound   Opened, and left running
// Without a desktop environment xdg-open runs the viewer in the foreground
// and only returns when it is closed; such a run has got past every check
// that could fail, and killing it would close the document just shown.
class XdgDocumentOpener : public DocumentOpener {
public:
    explicit XdgDocumentOpener(int timeoutMs = 10000);
    OpenOutcome open(const QString& path) override;

private:
    int timeoutMs_;
};

// The French reason shown after "Impossible de lancer <path>"; empty for
// Opened.
QString openFailureReason(OpenOutcome outcome);

// Opens a document with its associated program. False with a message when
// the file is missing (the opener is then not asked) or the opener fails;
// true with the message left as it was otherwise.
bool OuvreDocument(const QString& path, QString& message, DocumentOpener& opener);
// The same with the desktop's own opener.
bool OuvreDocument(const QString& path, QString& message);

} // namespace zentrova
