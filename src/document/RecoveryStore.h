// Unsaved work kept on disk so that it survives a crash, a kill or a power loss: a set of files per run.
#pragma once

#include "overlay/Overlay.h"
#include "overlay/file/OverlayData.h"
#include "platform/FileIdentity.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tw::document {

class Session;

// What is kept of the session at one moment. The overlay shares its lists and pictures with the
// session's, so taking it copies no pixels; the thread that writes it reads it alone.
struct RecoverySnapshot {
    overlay::Overlay overlay;
    bool overlayDirty = false;
    QString openFileName;
    QString printDocumentName;
    bool formImagePresent = false;
    QString formImageFile;      // the form image store, when a form image is shown
    bool formImageDirty = false;
    int formMagnification = 100;
    double formShiftXmm = 0.0;
    double formShiftYmm = 0.0;
    QDateTime taken;            // when the work was as this holds it
};

RecoverySnapshot takeRecoverySnapshot(const Session& session);

// The manifest of a set (recovery.json): the files it holds and the state of the session.
struct RecoveryManifest {
    int generation = 0;
    QString overlayFile;        // an overlay data file (*.twl) as the program saves it
    qint64 overlaySize = 0;
    QString textsFile;          // the texts exactly (UTF-8, unrounded), which the *.twl cannot hold
    qint64 textsSize = 0;
    QString formImageFile;      // a copy of the form image store (BMP); empty without a form image
    qint64 formImageSize = 0;
    platform::FileIdentity formImageSource; // the store file the copy was taken from
    bool overlayDirty = false;
    bool formImagePresent = false;
    bool formImageDirty = false;
    int formMagnification = 100;
    double formShiftXmm = 0.0;
    double formShiftYmm = 0.0;
    QString openFileName;
    QString printDocumentName;
    QDateTime taken;            // the moment the work was as the set holds it
    QDateTime written;          // when the set was complete
};

// The outcome of a write: the new manifest, or why nothing new was kept (in Japanese).
struct RecoveryWrite {
    bool ok = false;
    RecoveryManifest manifest;
    QString error;
};

// Makes the folder (and those above it) and gives it to the user alone: the work it holds is as
// private as the documents it comes from. False when it is not there as a folder after.
bool makePrivateFolder(const QString& folder);
// What the user is told when a folder for the work could not be made.
QString folderNotMadeMessage(const QString& folder);

// Writes the snapshot into the set folder as a new generation: its files first, each complete on
// disk before it gets its name, then the manifest that names them (replacing the old one in one
// step), then the older generation's files go. At every moment the manifest names a complete set,
// so a write is kept whole or not at all. The form image is kept only when the store file is not
// the one the previous generation kept: as a hard link to it where the two folders share a disk,
// else as a copy. Runs on any thread; touches nothing but the folder.
RecoveryWrite writeRecoverySet(const QString& folder, const RecoverySnapshot& snapshot,
                               const std::optional<RecoveryManifest>& previous);

// The manifest of a set folder, when every file it names is there with its size.
std::optional<RecoveryManifest> readRecoveryManifest(const QString& folder);

// A set left by an earlier run.
struct RecoverableSet {
    QString folder;
    RecoveryManifest manifest;
};

// The complete sets in the recovery folder that no running program holds, newest first. The
// sets the user chose to keep are not among them. Reads only the small manifests.
QList<RecoverableSet> findRecoverableSets(const QString& recoveryFolder);

// The work of a set, read back: the overlay with its texts exactly as they were, and the copy of
// the form image (empty when the set has none).
struct RecoveredWork {
    overlay::file::OverlayData overlay;
    QString formImageFile;
    RecoveryManifest manifest;
};
// nullopt, with the reason in `error`, when the set's files cannot be read back whole.
std::optional<RecoveredWork> readRecoveredWork(const RecoverableSet& set, QString* error = nullptr);

// Puts the set's copy of the form image back as the store file (replacing it whole); false, with
// the reason, when it cannot.
bool restoreFormImageFile(const RecoveredWork& work, const QString& storeFile, QString* error);

// The folder of the sets the user chose not to restore, kept until the next save.
QString keptFolder(const QString& recoveryFolder);
// Names of the files a kept set holds.
inline const QString kKeptOverlayName = QStringLiteral("overlay.twl");
inline const QString kKeptFormImageName = QStringLiteral("form.bmp");
// Moves a set into the kept folder, its files under the names above; returns the new folder, or
// an empty text when it could not be moved (it then stays where it was).
QString keepRecoverySet(const QString& recoveryFolder, const RecoverableSet& set);
// Removes a set folder with its files; true when it is gone.
bool removeRecoverySet(const QString& folder);
// Removes every kept set.
void removeKeptSets(const QString& recoveryFolder);

// The lock a running program holds in its own set folder, so that no other start offers the set.
inline const QString kInUseLockName = QStringLiteral("in-use.lock");

} // namespace tw::document
