#pragma once

#include "fetchnew/FetchnewContext.h"
#include "fetchnew/SettingsFile.h"

#include <QString>

namespace zentrova {

// Reads the settings file into the window's fields. False, with a warning,
// when the file is missing or unreadable, or when a local file name is not a
// bare file name (root writes under those names).
bool Lit_Parametres(const SettingsFile& file, FetchnewSettings& settings);

// "Enregistrer les paramètres": writes the fields back, keeping every other
// line of the file. False, with the message shown, when nothing was written.
bool saveSettings(const SettingsFile& file, const FetchnewSettings& settings);

// A name that stays inside the folder it is put in: not empty, no "/", not
// "." or "..", no character below a space.
bool isBareFileName(const QString& name);

// An integer as the settings write them: an optional sign and digits, in range.
bool isIntegerText(const QString& text);

} // namespace zentrova
