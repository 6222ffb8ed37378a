#pragma once

#include "support/ScratchFiles.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zentrova::test {

// What a run of zentrova-tool printed and how it ended; exit code -1 when it
// did not end within a minute.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs zentrova-tool as support staff and scripts run it.
ToolRun runTool(const QStringList& args);

// Runs it as a user whose home is the scratch folder (data and cache
// folders under it, no Firebird account variables), from program: the
// built tool unless a copy elsewhere is named.
ToolRun runToolAtHome(const Scratch& home, const QStringList& args, const QString& program = {});

// Runs it through a wrapper program (its arguments first, then the tool's
// path and args), as a shell that limits it or a tool that drops rights.
ToolRun runToolThrough(const QStringList& wrapper, const QStringList& args);
// The environment runToolAtHome gives the tool, for a run started by hand.
QProcessEnvironment homeEnvironment(const Scratch& home);

// The built tool.
QString toolProgram();

} // namespace zentrova::test
