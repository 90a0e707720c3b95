// The program's temporary folder and its own folder, both fixed for the run.
#pragma once

#include <QString>

namespace tw::platform {

// The private per-user temporary folder, with a trailing "/": "tracewellplus-<uid>"
// (mode 0700) inside the folder named by the environment variable Tmp, else TMPDIR,
// else the system temporary folder. Determined and created on first use, then kept.
QString TempFolder();

// The folder of the executable, with a trailing "/".
QString ProgramFolder();

// The per-user folder where unsaved work is kept so that it survives a crash or a power loss:
// "Trawell/recovery" in the user's state folder ($XDG_STATE_HOME, else ~/.local/state; on Windows
// the local application data folder). Read anew on every call; not created here.
QString RecoveryFolder();

// The name of the private folder for the current user ("tracewellplus-<uid>").
QString privateTempFolderName();

// The work behind TempFolder(), without caching: the first of tmp, tmpdir and
// systemTemp that names an existing folder is the base (an empty value is skipped).
// The private folder there is created when missing. When it exists but is a symlink,
// not a folder, not ours, or cannot be made mode 0700, it is left alone and a fresh
// private folder "tracewellplus-<uid>-XXXXXX" is made in the same base instead.
// Returns the folder with a trailing "/", or an empty text when nothing could be made.
QString makeTempFolder(const QString& tmp, const QString& tmpdir, const QString& systemTemp);

} // namespace tw::platform
