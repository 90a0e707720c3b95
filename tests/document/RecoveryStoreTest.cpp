// Recovery sets on disk: written whole or not at all, read back exactly, kept, held by a running program.
#include "RecoveryFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

using namespace tw;
using namespace tw::document;

namespace {

// Writes snapshots of a session's unsaved work as recovery sets and checks what can be found, read
// back, restored and kept from them. A set is a folder whose manifest names its overlay, exact
// texts and form image. A write given the previous manifest makes the next generation in the same
// folder, which is how the tests follow a set through several saves. Several tests then damage,
// lock or move a set on disk and look again at which sets are offered.
class RecoverySets : public RecoveryFixture {
protected:
    // Takes the snapshot from the session as it is at the call, so changes made between two calls
    // show up in the second set. Without a previous manifest the set starts at generation 1.
    RecoveryWrite write(const std::optional<RecoveryManifest>& previous = std::nullopt, const char* name = "run-crashed")
    {
        return writeRecoverySet(setFolder(name), takeRecoverySnapshot(*session), previous);
    }
    QStringList filesIn(const QString& folder) const
    {
        // Sorted by name, so the result can be compared with a list written in that order.
        return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

TEST_F(RecoverySets, AWrittenSetReadsBackTheOverlayItsExactTextsAndTheFormImage)
{
    fillUnsavedWork();
    const RecoveryWrite written = write();
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    const QList<RecoverableSet> sets = findRecoverableSets(recoveryFolder());
    ASSERT_EQ(sets.size(), 1);
    QString why;
    const std::optional<RecoveredWork> work = readRecoveredWork(sets.first(), &why);
    ASSERT_TRUE(work) << why.toStdString();
    // The session itself is the reference: it was not changed after the snapshot was taken.
    const overlay::file::OverlayData expected = overlay::file::takeFromOverlay(session->overlay);
    EXPECT_EQ(work->overlay.texts, expected.texts); // 𠮷 and the quarter twips too
    EXPECT_EQ(work->overlay.rotations, expected.rotations);
    EXPECT_EQ(work->overlay.figures, expected.figures);
    ASSERT_EQ(work->overlay.pictures.size(), 1);
    // One pixel differs from the picture's fill colour, so a picture that was merely the right
    // size or colour would not pass.
    EXPECT_EQ(work->overlay.pictures.first().pixel(5, 5), qRgb(1, 2, 3));
    // What a later save would write must match too. This alone would not be enough, as a .twl file
    // stores captions in cp932, which has no 𠮷; the comparison of the texts above covers that.
    EXPECT_EQ(overlay::file::encodeOverlay(work->overlay), savedBytes(session->overlay));
    EXPECT_EQ(bytesOf(work->formImageFile), bytesOf(session->formImage.path));

    const RecoveryManifest& m = work->manifest;
    EXPECT_TRUE(m.overlayDirty);
    EXPECT_TRUE(m.formImagePresent);
    EXPECT_TRUE(m.formImageDirty);
    EXPECT_EQ(m.formMagnification, 98);
    EXPECT_DOUBLE_EQ(m.formShiftXmm, -1.5);
    EXPECT_DOUBLE_EQ(m.formShiftYmm, 2.0);
    EXPECT_EQ(m.openFileName, QStringLiteral("見積書.twl"));
    EXPECT_EQ(m.printDocumentName, overlay::kNameAfterStart);
    // Private: the work is as much the user's as the documents it comes from.
    EXPECT_EQ(QFile::permissions(setFolder()) & 0x0077, QFileDevice::Permissions());
}

TEST_F(RecoverySets, ANewGenerationReplacesTheOldFilesAndCopiesTheFormImageOnlyWhenItChanged)
{
    fillUnsavedWork();
    const RecoveryWrite first = write();
    ASSERT_TRUE(first.ok);
    // Changes the overlay but not the form image, so the next write has a reason to renew one and
    // not the other.
    session->overlay.addFigure({4, 100, 100, 900, 900, 1, 0, 0, 0, 0});
    const RecoveryWrite second = write(first.manifest);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.manifest.generation, 2);
    EXPECT_EQ(second.manifest.formImageFile, first.manifest.formImageFile); // the same store: not copied again
    // The overlay and texts of generation 1 are gone, while form-1.bmp stays because the new
    // manifest still names it. The number in a file's name is thus the generation that wrote it,
    // not always the current one.
    EXPECT_EQ(filesIn(setFolder()),
              (QStringList{"form-1.bmp", "overlay-2.twl", "recovery.json", "texts-2.json"}));

    writeFormImage(QColor(10, 200, 10)); // a new scan replaces the store
    const RecoveryWrite third = write(second.manifest);
    ASSERT_TRUE(third.ok);
    // The image goes from form-1 straight to form-3, since generation 2 copied none.
    EXPECT_EQ(third.manifest.formImageFile, QStringLiteral("form-3.bmp"));
    EXPECT_EQ(filesIn(setFolder()), (QStringList{"form-3.bmp", "overlay-3.twl", "recovery.json", "texts-3.json"}));
    const std::optional<RecoveredWork> work = readRecoveredWork(findRecoverableSets(recoveryFolder()).first());
    ASSERT_TRUE(work);
    EXPECT_EQ(bytesOf(work->formImageFile), bytesOf(session->formImage.path));
    // Three figure rows from the fixture, counting the picture's, and the one added before the
    // second write.
    EXPECT_EQ(work->overlay.figures.size(), 4);
}

// The set's form image is the store as it was: replacing the store with a new scan or removing it
// with the other temporary files leaves the set's copy as it is.
TEST_F(RecoverySets, TheKeptFormImageOutlivesTheStore)
{
    fillUnsavedWork();
    const QByteArray scanned = bytesOf(session->formImage.path);
    ASSERT_TRUE(write().ok);
    // The name is read from the manifest instead of being assumed, as it depends on the
    // generation.
    const QString kept = setFolder() + "/" + readRecoveryManifest(setFolder())->formImageFile;
    writeFormImage(QColor(0, 0, 0));
    // Makes sure the store really changed; otherwise the next check would prove nothing about the
    // set's copy.
    ASSERT_NE(bytesOf(session->formImage.path), scanned);
    EXPECT_EQ(bytesOf(kept), scanned);
    ASSERT_TRUE(QFile::remove(session->formImage.path));
    EXPECT_EQ(bytesOf(kept), scanned);
    EXPECT_TRUE(readRecoveryManifest(setFolder()));
}

// Restoring a set's form image over a store that is still the same file (the set was written from
// it) leaves the store as it was and no second name of it beside the store.
TEST_F(RecoverySets, RestoringTheFormImageOverTheSameFileLeavesNothingBeside)
{
    fillUnsavedWork();
    const QByteArray scanned = bytesOf(session->formImage.path);
    ASSERT_TRUE(write().ok);
    const std::optional<RecoveredWork> work = readRecoveredWork(findRecoverableSets(recoveryFolder()).first());
    ASSERT_TRUE(work);
    const QString storeFolder = QFileInfo(session->formImage.path).absolutePath();
    // Listed before the restore, so that an extra file left beside the store shows up in the
    // comparison.
    const QStringList before = filesIn(storeFolder);
    QString why;
    ASSERT_TRUE(restoreFormImageFile(*work, session->formImage.path, &why)) << why.toStdString();
    EXPECT_EQ(bytesOf(session->formImage.path), scanned);
    EXPECT_EQ(filesIn(storeFolder), before);
    // A further write over the same set must not leave a .link file in its folder either.
    ASSERT_TRUE(write(work->manifest).ok);
    EXPECT_EQ(filesIn(setFolder()).filter(QStringLiteral(".link")), QStringList());
}

// A write that ended half-way leaves files the manifest does not name; a set whose named files
// are short or missing is not offered at all.
TEST_F(RecoverySets, OnlyACompleteSetIsOffered)
{
    fillUnsavedWork();
    const RecoveryWrite first = write();
    ASSERT_TRUE(first.ok);
    // Stands for a second generation interrupted before its manifest was written: the name is the
    // one generation 2 would use, but recovery.json still names the files of generation 1.
    QFile unfinished(setFolder() + "/overlay-2.twl");
    ASSERT_TRUE(unfinished.open(QIODevice::WriteOnly));
    unfinished.write("half a file");
    unfinished.close();
    ASSERT_EQ(findRecoverableSets(recoveryFolder()).size(), 1);
    EXPECT_EQ(findRecoverableSets(recoveryFolder()).first().manifest.generation, 1);

    QFile overlayFile(setFolder() + "/" + first.manifest.overlayFile);
    // One byte shorter than the size in the manifest is enough for the set to be dropped.
    ASSERT_TRUE(overlayFile.resize(first.manifest.overlaySize - 1));
    EXPECT_TRUE(findRecoverableSets(recoveryFolder()).isEmpty());

    // A folder with a texts file but no recovery.json. The first set is already cut short, so the
    // empty result covers both folders.
    QDir().mkpath(setFolder("run-without-manifest"));
    QFile::copy(setFolder() + "/" + first.manifest.textsFile, setFolder("run-without-manifest") + "/texts-1.json");
    EXPECT_TRUE(findRecoverableSets(recoveryFolder()).isEmpty());
}

TEST_F(RecoverySets, AManifestNamingFilesOutsideItsSetIsRefused)
{
    fillUnsavedWork();
    ASSERT_TRUE(write().ok);
    QFile manifest(setFolder() + "/recovery.json");
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    QByteArray bytes = manifest.readAll();
    manifest.close();
    // Just the name changes and the JSON stays well formed, so the manifest can still be parsed.
    // If the replacement matched nothing, the set would remain valid and the check below would
    // fail.
    bytes.replace("\"overlay-1.twl\"", "\"../overlay-1.twl\"");
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write(bytes);
    manifest.close();
    EXPECT_TRUE(findRecoverableSets(recoveryFolder()).isEmpty());
}

TEST_F(RecoverySets, ASetHeldByARunningProgramIsNotOfferedAndTheNewestComesFirst)
{
    fillUnsavedWork();
    ASSERT_TRUE(write(std::nullopt, "run-older").ok);
    // Leaves a few milliseconds between the two sets, so that their times of writing differ and
    // the newest is clear.
    QTest::qWait(5);
    ASSERT_TRUE(write(std::nullopt, "run-newer").ok);
    const QList<RecoverableSet> both = findRecoverableSets(recoveryFolder());
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both.first().folder.endsWith("run-newer"));

    // The lock lies inside the set's folder, and the test holds it in place of a running program.
    // It is released when the object goes out of scope.
    QLockFile held(setFolder("run-newer") + "/" + kInUseLockName);
    // Zero means no waiting: the lock must be free at once.
    ASSERT_TRUE(held.tryLock(0));
    const QList<RecoverableSet> free = findRecoverableSets(recoveryFolder());
    ASSERT_EQ(free.size(), 1);
    EXPECT_TRUE(free.first().folder.endsWith("run-older"));
}

TEST_F(RecoverySets, AKeptSetHasPlainNamesTheProgramOpensAndIsNotOfferedAgain)
{
    fillUnsavedWork();
    ASSERT_TRUE(write().ok);
    const QString kept = keepRecoverySet(recoveryFolder(), findRecoverableSets(recoveryFolder()).first());
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_TRUE(kept.startsWith(keptFolder(recoveryFolder())));
    // The set is moved and not copied, so its old folder must be gone.
    EXPECT_FALSE(QFileInfo::exists(setFolder()));
    // The kept set lies in a folder derived from the recovery folder, and the search must still
    // pass over it.
    EXPECT_TRUE(findRecoverableSets(recoveryFolder()).isEmpty());
    const overlay::file::ReadResult read = overlay::file::readOverlayFile(kept + "/" + kKeptOverlayName);
    EXPECT_TRUE(read.complete);
    // The two drawn figures and the picture's row.
    EXPECT_EQ(read.data.figures.size(), 3);
    EXPECT_EQ(bytesOf(kept + "/" + kKeptFormImageName), bytesOf(session->formImage.path));

    removeKeptSets(recoveryFolder());
    EXPECT_FALSE(QFileInfo::exists(kept));
}

// The state folder cannot hold folders: the write says why, in Japanese, and changes nothing else.
TEST_F(RecoverySets, AFailedWriteSaysWhyAndLeavesTheSessionAsItIs)
{
    fillUnsavedWork();
    const QByteArray before = savedBytes(session->overlay);
    // A plain file takes the place of a parent folder, so the set's folder cannot be created below
    // it.
    QFile blocker(env.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RecoveryWrite result = writeRecoverySet(env.path() + "/not-a-folder/recovery/run-x", takeRecoverySnapshot(*session), std::nullopt);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("作れませんでした"))) << result.error.toStdString();
    EXPECT_EQ(savedBytes(session->overlay), before);
    // The work is still unsaved after a failed write, so the flag has to stay set.
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_TRUE(QFile::exists(session->formImage.path));
}
