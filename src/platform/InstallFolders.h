// Where the program's own files lie (help pages, sample form, page converter) and where a user's files go.
#pragma once

#include <QString>
#include <QStringList>

namespace tw::platform {

// Folders that may hold the program's data (help/, samples/), searched in this order: the program
// folder itself (a build tree, or a copy kept in one folder), the data folder of an installation
// found from the program folder (<prefix>/bin → <prefix>/share/tracewellplus, so a moved
// installation works too), then the data folder of the prefix the program was built for.
// Without trailing separators; a folder named twice is kept once.
QStringList dataFolders(const QString& programFolder);

// Folders that may hold the program's helper programs (the page converter), searched in this
// order: the program folder, <prefix>/libexec/tracewellplus found from the program folder, then
// that folder of the prefix the program was built for.
QStringList helperProgramFolders(const QString& programFolder);

// The full path of `name` (a file name or a relative path) in the first folder that holds it as
// a file; "" when none does.
QString findFileIn(const QStringList& folders, const QString& name);

// The folder that holds the sample form (samples/blank-form.png) in the first of dataFolders that
// has it, without a trailing separator; "" when none does.
QString sampleFormFolder(const QString& programFolder);

// True when the program folder is the program folder of an installation: the bin folder of the
// prefix the program was built for, or a folder with the installation's data folder beside it.
bool isInstalledProgramFolder(const QString& programFolder);

// True when the folder exists and the user may create files in it.
bool isWritableFolder(const QString& folder);

// The folder file dialogs start in while no folder is remembered: the program folder when the
// user keeps files there (a build tree, a copy in a folder of the user's own), else the documents
// folder given, created when missing; the home folder when that cannot be made. Without a
// trailing separator (except for a root).
QString defaultFileFolder(const QString& programFolder, const QString& documentsFolder);

// As above, with the user's documents folder (QStandardPaths::DocumentsLocation).
QString defaultFileFolder(const QString& programFolder);

} // namespace tw::platform
