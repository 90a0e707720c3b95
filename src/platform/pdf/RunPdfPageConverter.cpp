#include "platform/pdf/RunPdfPageConverter.h"

#include "platform/Folders.h"
#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "platform/image/RegularFile.h"
#include "platform/pdf/PdfConverterArgument.h"
#include "platform/pdf/PdfConverterStatus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tw::pdf {

namespace {

// NumPDF.txt holds a page count of at most nine digits and a line break.
constexpr qint64 kMaxPageCountFileBytes = 16;
// After a kill the process is gone at once; this only bounds the wait for its exit to be seen.
constexpr int kKillWaitMs = 5000;

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

#ifdef Q_OS_UNIX

bool lstatOf(const QString& path, struct stat* st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

// A folder (not a symlink) of ours that nobody else may enter.
bool isPrivateFolder(const QString& folder)
{
    struct stat st {};
    return lstatOf(QDir::cleanPath(folder), &st) && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

// A regular file (not a symlink) of ours, executable by us and writable by nobody else.
bool isOurProgramFile(const QString& path)
{
    struct stat st {};
    return lstatOf(path, &st) && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0
        && (st.st_mode & S_IXUSR) != 0;
}

bool pathIsTaken(const QString& path)
{
    struct stat st {};
    return lstatOf(path, &st);
}

#else

// The per-user temporary folder of Windows is private to its user already.
bool isPrivateFolder(const QString& folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    return info.isDir() && !info.isSymLink();
}

bool isOurProgramFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.isExecutable();
}

bool pathIsTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

#endif

// The converter leads a process group of its own, so that ending it ends whatever it started
// (a child it forked would otherwise outlive a kill and go on writing into the folder).
void startsOwnGroup(QProcess& process)
{
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#else
    Q_UNUSED(process);
#endif
}

// Ends every process of the converter's group; nothing when the group is already gone.
void endGroup(qint64 leader)
{
#ifdef Q_OS_UNIX
    if (leader > 0)
        ::kill(-pid_t(leader), SIGKILL);
#else
    Q_UNUSED(leader);
#endif
}

QStringList outputFiles(const QString& folder)
{
    return {folder + QLatin1String(kPdfPageImageName), folder + QLatin1String(kPdfPageImagePartName),
            folder + QLatin1String(kPdfPageCountName), folder + QLatin1String(kPdfPageCountPartName)};
}

// True when none of the converter's files is left in the folder.
bool removeOutput(const QString& folder)
{
    bool clean = true;
    for (const QString& path : outputFiles(folder)) {
        if (pathIsTaken(path))
            QFile::remove(path);
        clean = clean && !pathIsTaken(path);
    }
    return clean;
}

// A file the converter wrote, taken only as it is: a link, a pipe or a device put in its place is
// refused (never followed, waited on or read without end), and no more than the limit is read.
std::optional<QByteArray> readOutput(const QString& path, qint64 limit)
{
    return image::readRegularFile(path, limit, image::Links::Refuse).bytes;
}

// The first item of NumPDF.txt as a positive whole number of at most nine digits; 0 otherwise.
int readPageCount(const QString& path)
{
    const std::optional<QByteArray> bytes = readOutput(path, kMaxPageCountFileBytes);
    if (!bytes)
        return 0;
    const QByteArray text = bytes->trimmed();
    if (text.isEmpty() || text.size() > 9)
        return 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
    }
    return text.toInt();
}

PdfRunResult finish(const QString& folder, PdfRunResult result)
{
    removeOutput(folder);
    return result;
}

PdfRunResult withStatus(PdfRunStatus status)
{
    PdfRunResult result;
    result.status = status;
    return result;
}

// Reads the page the converter reported as written; NotWritten when it does not pass the checks.
PdfRunResult readWrittenPage(const QString& folder)
{
    const std::optional<QByteArray> png = readOutput(folder + QLatin1String(kPdfPageImageName), image::kMaxImageFileBytes);
    const std::optional<image::LoadedImage> loaded = png ? image::loadImageFromData(*png) : std::nullopt;
    if (!loaded || loaded->format != "png" || loaded->image.isNull())
        return withStatus(PdfRunStatus::NotWritten);
    PdfRunResult result = withStatus(PdfRunStatus::Written);
    result.image = loaded->image;
    result.dpi = loaded->dpi;
    result.pageCount = readPageCount(folder + QLatin1String(kPdfPageCountName));
    result.resolutionLowered = (result.dpi.x > 0 && result.dpi.x < kPdfFullResolution)
        || (result.dpi.y > 0 && result.dpi.y < kPdfFullResolution);
    return result;
}

PdfRunResult readAnswer(const QString& folder, int exitCode)
{
    switch (static_cast<PdfConverterStatus>(exitCode)) {
    case PdfConverterStatus::Written:
        return readWrittenPage(folder);
    case PdfConverterStatus::NoSuchPage: {
        PdfRunResult result = withStatus(PdfRunStatus::NoSuchPage);
        result.pageCount = readPageCount(folder + QLatin1String(kPdfPageCountName));
        // The last-page message needs the count: without a valid one the answer is unusable.
        return result.pageCount > 0 ? result : withStatus(PdfRunStatus::NotWritten);
    }
    case PdfConverterStatus::Password:
        return withStatus(PdfRunStatus::Password);
    case PdfConverterStatus::Damaged:
        return withStatus(PdfRunStatus::Damaged);
    case PdfConverterStatus::TooLarge:
        return withStatus(PdfRunStatus::TooLarge);
    case PdfConverterStatus::NotWritten:
        return withStatus(PdfRunStatus::NotWritten);
    }
    return withStatus(PdfRunStatus::Crashed); // a status the converter never gives
}

} // namespace

QString pdfConverterCopyName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("toimg.exe");
#else
    return QStringLiteral("toimg");
#endif
}

PdfRunResult RunPdfPageConverter(const QString& pdfPath, const QString& pageText, const PdfRunOptions& options)
{
    const QString argument = pdfConverterArgument(pageText, pdfPath);
    if (argument.isEmpty())
        return withStatus(PdfRunStatus::InvalidPage);

    const QString folder = withSlash(options.tempFolder.isEmpty() ? platform::TempFolder() : options.tempFolder);
    const QString converter = folder + pdfConverterCopyName();
    if (!isPrivateFolder(folder) || !isOurProgramFile(converter))
        return withStatus(PdfRunStatus::NoConverter);
    // Output left from an earlier run could pass for this page.
    if (!removeOutput(folder))
        return finish(folder, withStatus(PdfRunStatus::NotWritten));

    QProcess process;
    process.setProgram(converter);
    process.setArguments({argument});
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    startsOwnGroup(process);

    QElapsedTimer clock;
    clock.start();
    process.start(QIODevice::NotOpen);
    const int limit = std::max(0, options.timeLimitMs);
    if (!process.waitForStarted(limit)) {
        const bool failed = process.error() == QProcess::FailedToStart;
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return finish(folder, withStatus(failed ? PdfRunStatus::NoConverter : PdfRunStatus::TimedOut));
    }
    const qint64 group = process.processId();
    const int remaining = int(std::max<qint64>(0, limit - clock.elapsed()));
    if (!process.waitForFinished(remaining) && process.state() != QProcess::NotRunning) {
        endGroup(group);
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return finish(folder, withStatus(PdfRunStatus::TimedOut));
    }
    // Whatever the converter started and left running ends with it, before its output is read.
    endGroup(group);
    if (process.exitStatus() != QProcess::NormalExit)
        return finish(folder, withStatus(PdfRunStatus::Crashed));
    return finish(folder, readAnswer(folder, process.exitCode()));
}

PdfRunResult ProbePdfFile(const QString& pdfPath, const PdfRunOptions& options)
{
    return RunPdfPageConverter(pdfPath, QStringLiteral("0"), options);
}

bool probeRulesOutEveryPage(const PdfRunResult& probe)
{
    switch (probe.status) {
    case PdfRunStatus::Password:
    case PdfRunStatus::Damaged:
    case PdfRunStatus::NoConverter:
    case PdfRunStatus::Crashed:
    case PdfRunStatus::TimedOut:
        return true;
    case PdfRunStatus::Written:
    case PdfRunStatus::NoSuchPage:
    case PdfRunStatus::TooLarge:
    case PdfRunStatus::NotWritten:
    case PdfRunStatus::InvalidPage:
        break;
    }
    return false;
}

} // namespace tw::pdf
