/*
 * Keeps the unsaved work in a folder from which a later run can bring it back. writeRecoverySet
 * writes a snapshot as files numbered by generation and replaces the manifest last, so the
 * manifest on disk names files that were finished before it. findRecoverableSets lists the sets no
 * running program holds, readRecoveredWork and restoreFormImageFile bring one back, and
 * keepRecoverySet moves one aside for the user. The manifest is the shared record: a set whose
 * manifest does not match its files is passed over.
 */
#include "document/RecoveryStore.h"

#include "document/Session.h"
#include "overlay/file/OverlayFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tw::document {

namespace {

const QString kManifestName = QStringLiteral("recovery.json");
// manifestFrom refuses any other number, so raising it makes the sets written before unreadable.
constexpr int kManifestVersion = 1;
constexpr qint64 kCopyChunk = qint64(1) << 20;
constexpr qint64 kManifestLimit = qint64(1) << 20; // a manifest is a few hundred bytes

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The renames of a folder reach the disk too, so that a power loss keeps the new manifest.
void syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    // Opening or syncing may fail without an error being told: the files are written either way,
    // only their names may reach the disk later.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder)
#endif
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failure at any step
// leaves an earlier file of that name as it was.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        *error = QStringLiteral("ファイル「%1」に書き込めませんでした（%2）。").arg(native(path), file.errorString());
        return false;
    }
    return true;
}

// Copies the store file; `source` tells which version of it was read.
bool copyFormImage(const QString& from, const QString& to, platform::FileIdentity* source, qint64* size, QString* error)
{
    // The identity is read from this open file and not by name, so it belongs to the very bytes
    // copied even if the store file is replaced meanwhile.
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("原稿画像「%1」を読めませんでした（%2）。").arg(native(from), in.errorString());
        return false;
    }
    *source = platform::fileIdentity(in);
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("ファイル「%1」を作れませんでした（%2）。").arg(native(to), out.errorString());
        return false;
    }
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        // An empty chunk before the end means a failed read; without this test the loop would not
        // end.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            *error = QStringLiteral("原稿画像を「%1」に書き込めませんでした（%2）。").arg(native(to), out.errorString());
            out.cancelWriting();
            return false;
        }
        copied += chunk.size();
    }
    // A total that differs from the size noted at the start means the file changed while it was
    // read, so the copy is dropped.
    if (copied != source->size || !out.flush() || !out.commit()) {
        *error = QStringLiteral("原稿画像を「%1」に書き込めませんでした（%2）。").arg(native(to), out.errorString());
        return false;
    }
    *size = copied;
    return true;
}

// The form image under a second name: a hard link where both names are on one disk, which costs
// nothing however large the picture (every writer of the store replaces it with a new file, so
// the linked one never changes), else a copy.
bool keepFormImage(const QString& from, const QString& to, platform::FileIdentity* source, qint64* size, QString* error)
{
#ifdef Q_OS_UNIX
    // Linked under a name of its own first and renamed over the target, so that the target is
    // replaced whole or not at all, as by a copy.
    const QByteArray linked = QFile::encodeName(to + QStringLiteral(".link"));
    ::unlink(linked.constData());
    // Both names now lead to one file with the same inode, size and time. The identity read from
    // the target below is therefore the store file's too, and the next write can tell that the
    // picture is unchanged.
    if (::link(QFile::encodeName(from).constData(), linked.constData()) == 0) {
        if (::rename(linked.constData(), QFile::encodeName(to).constData()) == 0) {
            // Where the target already was this very file (a set restored and kept again), rename
            // does nothing and leaves the second name behind.
            ::unlink(linked.constData());
            *source = platform::fileIdentity(to);
            *size = source->size;
            return source->exists;
        }
        ::unlink(linked.constData());
    }
#endif
    // Reached when linking or renaming failed, for instance with the two names on different disks;
    // a source that is missing gets its error message here.
    return copyFormImage(from, to, source, size, error);
}

// The texts as the session holds them: the overlay file rounds places and sizes and writes the
// characters code page 932 lacks as "?"; this keeps them as they are.
QByteArray exactTexts(const overlay::file::OverlayData& data)
{
    // Entries stand in the order of data.texts, since applyExactTexts matches them by position.
    // Widening a float to double loses nothing, so a size of 10.1f comes back as the same float.
    QJsonArray texts;
    for (const overlay::TextItem& t : data.texts) {
        texts.append(QJsonObject{{QStringLiteral("caption"), t.caption},
                                 {QStringLiteral("fontName"), t.fontName},
                                 {QStringLiteral("fontSize"), double(t.fontSize)},
                                 {QStringLiteral("left"), double(t.left)},
                                 {QStringLiteral("top"), double(t.top)}});
    }
    return QJsonDocument(texts).toJson(QJsonDocument::Compact);
}

// Lays the exact values over texts read from the overlay file. A different number of texts means
// the two files do not belong together: false, with `data` untouched. A field missing from an
// entry keeps the overlay file's value.
bool applyExactTexts(const QByteArray& bytes, overlay::file::OverlayData& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray() || document.array().size() != data.texts.size())
        return false;
    const QJsonArray texts = document.array();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QJsonObject o = texts.at(i).toObject();
        overlay::TextItem& t = data.texts[i];
        t.caption = o.value(QStringLiteral("caption")).toString(t.caption);
        t.fontName = o.value(QStringLiteral("fontName")).toString(t.fontName);
        t.fontSize = float(o.value(QStringLiteral("fontSize")).toDouble(t.fontSize));
        t.left = float(o.value(QStringLiteral("left")).toDouble(t.left));
        t.top = float(o.value(QStringLiteral("top")).toDouble(t.top));
    }
    return true;
}

// The numbers go as text because a JSON number read as a double is exact only up to 2^53, about
// 9.0e15, while a time in nanoseconds since 1970 is about 1.7e18.
QJsonObject identityJson(const platform::FileIdentity& id)
{
    return {{QStringLiteral("size"), QString::number(id.size)},
            {QStringLiteral("modifiedNs"), QString::number(id.modifiedNs)},
            {QStringLiteral("inode"), QString::number(id.inode)}};
}

platform::FileIdentity identityFrom(const QJsonObject& o)
{
    platform::FileIdentity id;
    id.size = o.value(QStringLiteral("size")).toString().toLongLong();
    id.modifiedNs = o.value(QStringLiteral("modifiedNs")).toString().toLongLong();
    id.inode = o.value(QStringLiteral("inode")).toString().toULongLong();
    // Not stored but derived: a manifest without an identity gives size 0 and so a file that does
    // not exist.
    id.exists = id.size > 0;
    return id;
}

// Each name written here has to be read under the same name in manifestFrom. The sizes go as text
// for the same reason as in identityJson, and the times in UTC with milliseconds, on which the
// newest-first order of the sets rests.
QByteArray manifestBytes(const RecoveryManifest& m)
{
    QJsonObject o{{QStringLiteral("version"), kManifestVersion},
                  {QStringLiteral("generation"), m.generation},
                  {QStringLiteral("overlayFile"), m.overlayFile},
                  {QStringLiteral("overlaySize"), QString::number(m.overlaySize)},
                  {QStringLiteral("textsFile"), m.textsFile},
                  {QStringLiteral("textsSize"), QString::number(m.textsSize)},
                  {QStringLiteral("formImageFile"), m.formImageFile},
                  {QStringLiteral("formImageSize"), QString::number(m.formImageSize)},
                  {QStringLiteral("formImageSource"), identityJson(m.formImageSource)},
                  {QStringLiteral("overlayDirty"), m.overlayDirty},
                  {QStringLiteral("formImagePresent"), m.formImagePresent},
                  {QStringLiteral("formImageDirty"), m.formImageDirty},
                  {QStringLiteral("formMagnification"), m.formMagnification},
                  {QStringLiteral("formShiftXmm"), m.formShiftXmm},
                  {QStringLiteral("formShiftYmm"), m.formShiftYmm},
                  {QStringLiteral("openFileName"), m.openFileName},
                  {QStringLiteral("printDocumentName"), m.printDocumentName},
                  {QStringLiteral("taken"), m.taken.toUTC().toString(Qt::ISODateWithMs)},
                  {QStringLiteral("written"), m.written.toUTC().toString(Qt::ISODateWithMs)}};
    return QJsonDocument(o).toJson();
}

std::optional<RecoveryManifest> manifestFrom(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    // A missing version reads as 0 and is refused like a foreign one.
    if (o.value(QStringLiteral("version")).toInt() != kManifestVersion)
        return std::nullopt;
    RecoveryManifest m;
    m.generation = o.value(QStringLiteral("generation")).toInt();
    m.overlayFile = o.value(QStringLiteral("overlayFile")).toString();
    m.overlaySize = o.value(QStringLiteral("overlaySize")).toString().toLongLong();
    m.textsFile = o.value(QStringLiteral("textsFile")).toString();
    m.textsSize = o.value(QStringLiteral("textsSize")).toString().toLongLong();
    m.formImageFile = o.value(QStringLiteral("formImageFile")).toString();
    m.formImageSize = o.value(QStringLiteral("formImageSize")).toString().toLongLong();
    m.formImageSource = identityFrom(o.value(QStringLiteral("formImageSource")).toObject());
    m.overlayDirty = o.value(QStringLiteral("overlayDirty")).toBool();
    m.formImagePresent = o.value(QStringLiteral("formImagePresent")).toBool();
    m.formImageDirty = o.value(QStringLiteral("formImageDirty")).toBool();
    // A missing magnification means 100 %, not 0; the other missing values become 0, false or
    // empty.
    m.formMagnification = o.value(QStringLiteral("formMagnification")).toInt(100);
    m.formShiftXmm = o.value(QStringLiteral("formShiftXmm")).toDouble();
    m.formShiftYmm = o.value(QStringLiteral("formShiftYmm")).toDouble();
    m.openFileName = o.value(QStringLiteral("openFileName")).toString();
    m.printDocumentName = o.value(QStringLiteral("printDocumentName")).toString();
    m.taken = QDateTime::fromString(o.value(QStringLiteral("taken")).toString(), Qt::ISODateWithMs);
    m.written = QDateTime::fromString(o.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    // File names are plain names inside the set: nothing the manifest says may point elsewhere.
    for (const QString& name : {m.overlayFile, m.textsFile, m.formImageFile}) {
        if (name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") || name == QLatin1String("."))
            return std::nullopt;
    }
    // A set needs both its overlay and its texts, and the flag for the form image has to agree
    // with its file name: present without a name, or a name without the flag, makes the manifest
    // invalid.
    if (m.overlayFile.isEmpty() || m.textsFile.isEmpty() || m.formImagePresent != !m.formImageFile.isEmpty())
        return std::nullopt;
    return m;
}

// Finds a missing or cut-off file without reading its contents, so checking a large form image
// costs next to nothing.
bool hasSize(const QString& path, qint64 size)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == size;
}

// The files of earlier generations, and copies a write left unfinished, go; the manifest and
// the lock stay.
void removeFilesNotIn(const QString& folder, const RecoveryManifest& m)
{
    const QStringList keep{kManifestName, kInUseLockName, m.overlayFile, m.textsFile, m.formImageFile};
    // Hidden files are listed too, so that hidden leftovers are cleared as well.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        // The prefix test also spares files whose names merely begin with the lock's name.
        if (!keep.contains(file.fileName()) && !file.fileName().startsWith(kInUseLockName))
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace

// A folder of the user's own: the work it holds is as private as the documents it comes from.
bool makePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // Asked for on each call, so a folder that was there already with wider rights is narrowed
    // too.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFileInfo(folder).isDir();
}

QString folderNotMadeMessage(const QString& folder)
{
    return QStringLiteral("フォルダ「%1」を作れませんでした。").arg(native(folder));
}

// Takes from the session what a write needs, so writeRecoverySet does not touch the session. The
// form image goes by path, not by pixels: its file is read when the set is written.
RecoverySnapshot takeRecoverySnapshot(const Session& session)
{
    RecoverySnapshot s;
    s.overlay = session.overlay;
    s.overlayDirty = session.overlay.dirty();
    s.openFileName = session.overlay.openFileName();
    s.printDocumentName = session.overlay.printDocumentName();
    const formimage::FormImageState& form = session.formImage;
    // A form image without a path counts as none, which keeps the flag and the file name in
    // agreement as manifestFrom demands.
    s.formImagePresent = form.present && !form.path.isEmpty();
    s.formImageFile = s.formImagePresent ? form.path : QString();
    s.formImageDirty = form.dirty;
    s.formMagnification = form.magnification;
    s.formShiftXmm = form.shiftXmm;
    s.formShiftYmm = form.shiftYmm;
    s.taken = QDateTime::currentDateTimeUtc();
    return s;
}

// `previous` is to be the manifest now in the folder: counting on from it keeps the new names
// apart from the files still in use. After generation 4 come overlay-5.twl and texts-5.json, while
// an unchanged form-3.bmp stays. A failure before the manifest is replaced leaves generation 4
// complete, and ok becomes true only at the very end.
RecoveryWrite writeRecoverySet(const QString& folder, const RecoverySnapshot& snapshot,
                               const std::optional<RecoveryManifest>& previous)
{
    RecoveryWrite result;
    if (!makePrivateFolder(folder)) {
        result.error = folderNotMadeMessage(folder);
        return result;
    }
    RecoveryManifest& m = result.manifest;
    m.generation = previous ? previous->generation + 1 : 1;
    const QDir dir(folder);

    const overlay::file::OverlayData data = overlay::file::takeFromOverlay(snapshot.overlay);
    m.overlayFile = QStringLiteral("overlay-%1.twl").arg(m.generation);
    const overlay::file::SaveResult saved = overlay::file::saveOverlayFile(dir.filePath(m.overlayFile), data);
    if (!saved.ok) {
        result.error = saved.message;
        return result;
    }
    // Measured on the finished file, as readRecoveryManifest compares it later.
    m.overlaySize = QFileInfo(dir.filePath(m.overlayFile)).size();

    const QByteArray texts = exactTexts(data);
    m.textsFile = QStringLiteral("texts-%1.json").arg(m.generation);
    if (!writeWhole(dir.filePath(m.textsFile), texts, &result.error))
        return result;
    m.textsSize = texts.size();

    m.formImagePresent = snapshot.formImagePresent;
    if (snapshot.formImagePresent) {
        const platform::FileIdentity now = platform::fileIdentity(snapshot.formImageFile);
        // The earlier picture serves again only if the store file is still the one it was taken
        // from and the set's own file still has its full size.
        const bool unchanged = previous && !previous->formImageFile.isEmpty() && previous->formImageSource == now
            && hasSize(dir.filePath(previous->formImageFile), previous->formImageSize);
        if (unchanged) {
            // The file keeps the number of the generation that made it, so its number may be lower
            // than the manifest's.
            m.formImageFile = previous->formImageFile;
            m.formImageSize = previous->formImageSize;
            m.formImageSource = previous->formImageSource;
        } else {
            m.formImageFile = QStringLiteral("form-%1.bmp").arg(m.generation);
            if (!keepFormImage(snapshot.formImageFile, dir.filePath(m.formImageFile), &m.formImageSource,
                               &m.formImageSize, &result.error))
                return result;
        }
    }
    m.overlayDirty = snapshot.overlayDirty;
    m.formImageDirty = snapshot.formImageDirty;
    m.formMagnification = snapshot.formMagnification;
    m.formShiftXmm = snapshot.formShiftXmm;
    m.formShiftYmm = snapshot.formShiftYmm;
    m.openFileName = snapshot.openFileName;
    m.printDocumentName = snapshot.printDocumentName;
    m.taken = snapshot.taken;
    m.written = QDateTime::currentDateTimeUtc();

    syncFolder(folder); // the new files' names are on disk before the manifest names them
    // From here on the new generation counts; until this rename the old manifest and its files are
    // the valid set.
    if (!writeWhole(dir.filePath(kManifestName), manifestBytes(m), &result.error))
        return result;
    // The new manifest has to be on disk before the old files go, or a power loss could bring back
    // the old manifest with its files already removed.
    syncFolder(folder);
    removeFilesNotIn(folder, m);
    result.ok = true;
    return result;
}

std::optional<RecoveryManifest> readRecoveryManifest(const QString& folder)
{
    QFile file(QDir(folder).filePath(kManifestName));
    // The size is tested before reading, so an oversized file is not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kManifestLimit)
        return std::nullopt;
    std::optional<RecoveryManifest> m = manifestFrom(file.readAll());
    if (!m)
        return std::nullopt;
    const QDir dir(folder);
    // One file missing or of another size makes the whole set unusable, so a caller gets a
    // complete set or nothing.
    if (!hasSize(dir.filePath(m->overlayFile), m->overlaySize) || !hasSize(dir.filePath(m->textsFile), m->textsSize))
        return std::nullopt;
    if (!m->formImageFile.isEmpty() && !hasSize(dir.filePath(m->formImageFile), m->formImageSize))
        return std::nullopt;
    return m;
}

QList<RecoverableSet> findRecoverableSets(const QString& recoveryFolder)
{
    QList<RecoverableSet> sets;
    const QFileInfoList folders = QDir(recoveryFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : folders) {
        // The kept sets are the user's already and are not offered again; a symbolic link would
        // lead to a folder elsewhere.
        if (info.fileName() == QFileInfo(keptFolder(recoveryFolder)).fileName() || info.isSymLink())
            continue;
        const QString folder = info.absoluteFilePath();
        // A set whose program still runs is that program's; a lock left by a crash is stale.
        QLockFile lock(QDir(folder).filePath(kInUseLockName));
        // With 0 a lock does not go stale by age, so a program that has run for days keeps its
        // set; a lock whose process is gone is still recognised as stale.
        lock.setStaleLockTime(0);
        // Waits for nothing: a set in use is skipped at once.
        if (!lock.tryLock(0))
            continue;
        // The lock was taken only as a test and is given back, so it does not stand in the way of
        // the caller's own use of the folder.
        lock.unlock();
        if (std::optional<RecoveryManifest> m = readRecoveryManifest(folder))
            sets.append({folder, *m});
    }
    // The set written last comes first.
    std::sort(sets.begin(), sets.end(),
              [](const RecoverableSet& a, const RecoverableSet& b) { return a.manifest.written > b.manifest.written; });
    return sets;
}

std::optional<RecoveredWork> readRecoveredWork(const RecoverableSet& set, QString* error)
{
    QString unused;
    // Lets the code below set a message whether or not the caller wants one.
    QString& why = error ? *error : unused;
    const QDir dir(set.folder);
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(dir.filePath(set.manifest.overlayFile));
    if (!read.opened || !read.complete) {
        why = QStringLiteral("ファイル「%1」を読めませんでした。").arg(native(dir.filePath(set.manifest.overlayFile)));
        return std::nullopt;
    }
    RecoveredWork work;
    work.overlay = read.data;
    QFile texts(dir.filePath(set.manifest.textsFile));
    // The overlay file gives the whole document, then the texts file puts back what it rounded or
    // could not write. If that fails, nothing is returned rather than a document with altered
    // texts.
    if (!texts.open(QIODevice::ReadOnly) || !applyExactTexts(texts.readAll(), work.overlay)) {
        why = QStringLiteral("ファイル「%1」を読めませんでした。").arg(native(texts.fileName()));
        return std::nullopt;
    }
    // Only the path is handed on; restoreFormImageFile brings the picture itself into the store.
    if (!set.manifest.formImageFile.isEmpty())
        work.formImageFile = dir.filePath(set.manifest.formImageFile);
    work.manifest = set.manifest;
    return work;
}

// The way back of keepFormImage: on one disk the store file becomes a second name of the set's
// picture, so removing the set afterwards does not take the picture away. It is meant for work
// that has a form image; an empty formImageFile ends in the read error.
bool restoreFormImageFile(const RecoveredWork& work, const QString& storeFile, QString* error)
{
    QString unused;
    platform::FileIdentity source;
    qint64 size = 0;
    return keepFormImage(work.formImageFile, storeFile, &source, &size, error ? error : &unused);
}

QString keptFolder(const QString& recoveryFolder)
{
    return QDir(recoveryFolder).filePath(QStringLiteral("kept"));
}

// Moves a set under the kept folder and returns its new place; the old folder is gone then. An
// empty result means that the set was not moved.
QString keepRecoverySet(const QString& recoveryFolder, const RecoverableSet& set)
{
    const QString kept = keptFolder(recoveryFolder);
    if (!makePrivateFolder(kept))
        return {};
    const QString target = QDir(kept).filePath(QFileInfo(set.folder).fileName());
    // A set of the same folder name kept before is not replaced.
    if (QFileInfo::exists(target) || !QDir().rename(set.folder, target))
        return {};
    // Plain names, so that the user can open them with the program's own dialogs.
    RecoveryManifest m = set.manifest;
    QDir dir(target);
    // Where a rename fails, the manifest goes on naming the old file, so it matches the folder
    // either way.
    if (dir.rename(m.overlayFile, kKeptOverlayName))
        m.overlayFile = kKeptOverlayName;
    if (!m.formImageFile.isEmpty() && dir.rename(m.formImageFile, kKeptFormImageName))
        m.formImageFile = kKeptFormImageName;
    QString ignored;
    // Written again with the new names, since the moved manifest still lists the old ones and the
    // set could not be read by it.
    writeWhole(dir.filePath(kManifestName), manifestBytes(m), &ignored);
    return target;
}

bool removeRecoverySet(const QString& folder)
{
    // A folder already gone counts as removed. The empty name is caught first because QDir takes
    // it for the current folder, which must not be cleared.
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return true;
    return QDir(folder).removeRecursively();
}

// Removes the kept folder itself with everything in it; keepRecoverySet makes it anew when needed.
void removeKeptSets(const QString& recoveryFolder)
{
    removeRecoverySet(keptFolder(recoveryFolder));
}

} // namespace tw::document
