/*
 * Turns a program folder and the install paths set at build time into the places where the program
 * looks for its own files and where it offers to keep a user's. The data and helper lists are
 * built as ordered, cleaned candidate paths without looking at the disk; findFileIn then tests
 * such a list from the front, and sampleFormFolder joins the two steps. defaultFileFolder goes the
 * other way and uses isInstalledProgramFolder to keep user files out of an installation. No state
 * is kept between calls.
 */
#include "platform/InstallFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Where an installation keeps its files, set by the build from the install prefix: the relative
// paths lead from the bin folder to the data and libexec folders.
#ifndef TW_INSTALL_BIN_DIR
#define TW_INSTALL_BIN_DIR ""
#endif
#ifndef TW_INSTALL_DATA_DIR
#define TW_INSTALL_DATA_DIR ""
#endif
#ifndef TW_INSTALL_LIBEXEC_DIR
#define TW_INSTALL_LIBEXEC_DIR ""
#endif
#ifndef TW_BIN_TO_DATA
#define TW_BIN_TO_DATA "../share"
#endif
#ifndef TW_BIN_TO_LIBEXEC
#define TW_BIN_TO_LIBEXEC "../libexec"
#endif

namespace tw::platform {

namespace {

const QString kOwnFolder = QStringLiteral("tracewellplus");

// Works on the text alone: links are not followed and the path need not exist. It also drops a
// trailing separator, which lets withoutRepeats compare folders as plain strings.
QString clean(const QString& path)
{
    return QDir::cleanPath(path);
}

// The folder of the program folder's installation, e.g. <prefix>/share/tracewellplus.
QString besideProgram(const QString& programFolder, const char* relative)
{
    // With "/opt/tw/bin" and "../share" the joined text is "/opt/tw/bin/../share/tracewellplus",
    // which cleaning shortens to "/opt/tw/share/tracewellplus".
    return clean(programFolder + QLatin1Char('/') + QLatin1String(relative) + QLatin1Char('/') + kOwnFolder);
}

QString ofConfiguredPrefix(const char* folder)
{
    const QString base = QString::fromUtf8(folder);
    // An unset path must stay empty: joined as it is, it would name a folder directly under the
    // root. withoutRepeats drops the empty string.
    return base.isEmpty() ? QString() : clean(base + QLatin1Char('/') + kOwnFolder);
}

QStringList withoutRepeats(const QStringList& folders)
{
    QStringList out;
    for (const QString& folder : folders) {
        // A program run from its configured prefix yields the same folder twice, once from beside
        // the program and once from the build's path; the earlier place in the order is kept.
        if (!folder.isEmpty() && !out.contains(folder))
            out << folder;
    }
    return out;
}

QString withoutTrailingSeparator(QString folder)
{
    // The size check keeps a lone "/" from being cut down to nothing.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

} // namespace

QStringList dataFolders(const QString& programFolder)
{
    // An empty program folder would turn the relative path into one starting at the root, so only
    // the configured folder is left to search.
    if (programFolder.isEmpty())
        return withoutRepeats({ofConfiguredPrefix(TW_INSTALL_DATA_DIR)});
    return withoutRepeats({clean(programFolder), besideProgram(programFolder, TW_BIN_TO_DATA),
                           ofConfiguredPrefix(TW_INSTALL_DATA_DIR)});
}

QStringList helperProgramFolders(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return withoutRepeats({ofConfiguredPrefix(TW_INSTALL_LIBEXEC_DIR)});
    return withoutRepeats({clean(programFolder), besideProgram(programFolder, TW_BIN_TO_LIBEXEC),
                           ofConfiguredPrefix(TW_INSTALL_LIBEXEC_DIR)});
}

QString findFileIn(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        // A directory of the same name does not count, so the search goes on to the next folder.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

bool isInstalledProgramFolder(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return false;
    const QString configuredBin = QString::fromUtf8(TW_INSTALL_BIN_DIR);
    const QFileInfo program(programFolder);
    // canonicalFilePath follows links but gives "" for a path that does not exist. Without the
    // exists() test, two missing folders would compare equal.
    if (!configuredBin.isEmpty() && program.exists()
        && program.canonicalFilePath() == QFileInfo(configuredBin).canonicalFilePath())
        return true;
    return QFileInfo(besideProgram(programFolder, TW_BIN_TO_DATA)).isDir();
}

QString sampleFormFolder(const QString& programFolder)
{
    const QString form = findFileIn(dataFolders(programFolder), QStringLiteral("samples/blank-form.png"));
    // The name searched for includes "samples/", so the result is the samples folder itself, not
    // the data folder above it.
    return form.isEmpty() ? QString() : QFileInfo(form).absolutePath();
}

bool isWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString defaultFileFolder(const QString& programFolder, const QString& documentsFolder)
{
    // An installed program's folder belongs to the system: even where the user could write
    // there (root), a form saved among the programs is lost to the next update.
    if (!programFolder.isEmpty() && isWritableFolder(programFolder) && !isInstalledProgramFolder(programFolder))
        return withoutTrailingSeparator(programFolder);
    // mkpath also succeeds when the folder is already there. As this is tested second, no
    // documents folder is created while the program folder will do.
    if (!documentsFolder.isEmpty() && QDir().mkpath(documentsFolder) && QFileInfo(documentsFolder).isDir())
        return withoutTrailingSeparator(clean(documentsFolder));
    return withoutTrailingSeparator(QDir::homePath());
}

QString defaultFileFolder(const QString& programFolder)
{
    return defaultFileFolder(programFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace tw::platform
