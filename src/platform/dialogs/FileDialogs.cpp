/*
 * Runs the open and save dialogs and turns the answer into a checked path or an empty string. A
 * call gathers title, filters and start folder into a request, hands it to the prompts object,
 * cuts the answer at a NUL, then tests its length and the file or folder behind it. The overloads
 * taking a NUL-joined filter text parse it and pass on to the others. The dialog functions do not
 * touch the remembered folders, so a caller reads one before the dialog and stores the new one
 * after.
 */
#include "platform/dialogs/FileDialogs.h"

#include "platform/Cp932.h"
#include "platform/InstallFolders.h"
#include "platform/SettingsStore.h"
#include "platform/image/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace tw::platform {

namespace {

const QString kStartupSection = QStringLiteral("Startup");

// Each search gives -1 when its separator is absent, so the larger index is the last separator of
// either kind: 4 for "C:\a/b.png", and -1 when there is none.
qsizetype lastSeparator(const QString& path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// Paths pass through the code page 932 buffers of the dialogs; a longer one does not fit.
bool fitsBuffer(const QString& path, int limitBytes)
{
    // The limit counts encoded bytes, not characters: 128 kanji of two bytes each make 256 and
    // still fit an open dialog.
    return platform::cp932::encode(path).size() <= limitBytes;
}

platform::FileDialogRequest makeRequest(const QString& title, const QList<platform::FileFilter>& filters,
                                        const QString& startFolder)
{
    platform::FileDialogRequest request;
    request.title = title;
    request.startFolder = startFolder;
    request.filters = filters;
    return request;
}

// A typed name without any extension gets the default one, as the platform's dialog does.
QString withDefaultExtension(const QString& path, const QString& defaultExtension)
{
    if (defaultExtension.isEmpty() || path.isEmpty())
        return path;
    // Looking at the name alone keeps a dot in a folder from counting: "C:\v1.2\scan" with "png"
    // becomes "C:\v1.2\scan.png".
    const QString name = path.mid(lastSeparator(path) + 1);
    if (name.isEmpty() || name.contains(u'.'))
        return path;
    return path + u'.' + defaultExtension;
}

} // namespace

QString openDialogTitle(int purpose)
{
    switch (purpose) {
    case kPurposeFormImage: return QStringLiteral("原稿画像ファイルを開く");
    case kPurposeOverlayData: return QStringLiteral("文字(図形・画像)データを開く");
    case kPurposeImageFile: return QStringLiteral("画像ファイルを開く");
    default: return {};
    }
}

QString saveDialogTitle(int purpose)
{
    switch (purpose) {
    case kPurposeFormImage: return QStringLiteral("原稿画像の保存");
    case kPurposeOverlayData: return QStringLiteral("文字(図形・画像)データの保存");
    case kPurposePdf: return QStringLiteral("PDFとして保存");
    default: return {};
    }
}

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    // A NUL in first place leaves an empty text, which the dialog functions treat as a cancel.
    return nul < 0 ? text : text.left(nul);
}

QString FolderOfPath(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    if (at < 0)
        return {};
    if (at == 0)
        return path.left(1);
    return path.left(at);
}

QList<platform::FileFilter> parseFilterList(const QString& nulJoined)
{
    QList<platform::FileFilter> filters;
    const QStringList parts = nulJoined.split(QChar(u'\0'));
    // Texts are taken in pairs. "A\0*.png;*.bmp\0\0" splits into "A", "*.png;*.bmp" and two empty
    // texts, so the second round meets an empty description and stops. A last description without
    // a partner is not reached.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        if (description.isEmpty())
            break;
        QStringList patterns;
        for (const QString& p : parts.at(i + 1).split(u';')) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                patterns << pattern;
        }
        if (!patterns.isEmpty())
            filters.append({description, patterns});
    }
    return filters;
}

QStringList pictureFilePatterns(const QStringList& kinds)
{
    QStringList patterns;
    for (const QString& kind : kinds) {
        patterns << QStringLiteral("*.") + kind;
        if (kind == u"jpg")
            patterns << QStringLiteral("*.jpeg") << QStringLiteral("*.jpe") << QStringLiteral("*.jfif");
    }
    return patterns;
}

QString ShowOpenFileDialog(platform::Prompts& prompts, const QList<platform::FileFilter>& filters,
                           const QString& startFolder, int purpose)
{
    const QString title = openDialogTitle(purpose);
    const QString path = CutAtNul(prompts.openFile(makeRequest(title, filters, startFolder)));
    // The length is tested first, so a path that does not fit is dropped before the file itself is
    // checked.
    if (path.isEmpty() || !fitsBuffer(path, kOpenPathLimitBytes))
        return {};
    // Only an existing regular file can be chosen. A device or a named pipe typed into the dialog
    // would be read without end or waited on for ever: the user is told why nothing opens.
    switch (image::regularFileCheck(path)) {
    case image::FileOpenFailure::None:
        return path;
    case image::FileOpenFailure::NotRegular:
        // A dialog of no purpose is titled "開く" by Qt; its message says the same.
        prompts.message({image::notRegularFileMessage(path), title.isEmpty() ? QStringLiteral("開く") : title,
                         platform::PromptIcon::Warning, platform::PromptButtons::Ok});
        return {};
    default:
        return {};
    }
}

QString ShowOpenFileDialog(platform::Prompts& prompts, const QString& filterList, const QString& startFolder,
                           int purpose)
{
    return ShowOpenFileDialog(prompts, parseFilterList(filterList), startFolder, purpose);
}

QString ShowSaveFileDialog(platform::Prompts& prompts, const QList<platform::FileFilter>& filters,
                           const QString& defaultExtension, const QString& startFolder, int purpose,
                           const QString& fileName)
{
    platform::FileDialogRequest request = makeRequest(saveDialogTitle(purpose), filters, startFolder);
    request.defaultSuffix = defaultExtension;
    request.fileName = fileName;
    // The cut comes before the extension: "scan\0x" with "png" becomes "scan.png", while an
    // extension added first would be cut off with the tail. Both come before the length test, so
    // the added bytes count towards the limit.
    const QString path = withDefaultExtension(CutAtNul(prompts.saveFile(request)), defaultExtension);
    if (path.isEmpty() || !fitsBuffer(path, kSavePathLimitBytes))
        return {};
    // The folder must exist; the file itself may be new.
    const QFileInfo info(path);
    // These turn away a path that ends in a separator, one that names an existing folder, and one
    // whose folder is missing. A relative path is resolved against the working folder.
    if (info.fileName().isEmpty() || info.isDir() || !info.absoluteDir().exists())
        return {};
    return path;
}

QString ShowSaveFileDialog(platform::Prompts& prompts, const QString& filterList, const QString& defaultExtension,
                           const QString& startFolder, int purpose)
{
    return ShowSaveFileDialog(prompts, parseFilterList(filterList), defaultExtension, startFolder, purpose);
}

// A key that is present but holds an empty value is returned as it stands; the default does not
// replace it.
QString readRememberedFolder(const platform::SettingsStore& store, const QString& key, const QString& programFolder)
{
    // The default is worked out only when the key is absent: it may create the documents folder.
    if (store.contains(kStartupSection, key))
        return store.read(kStartupSection, key);
    return platform::defaultFileFolder(programFolder);
}

bool rememberFolder(platform::SettingsStore& store, const QString& key, const QString& path)
{
    if (path.isEmpty())
        return true;
    return store.write(kStartupSection, key, FolderOfPath(path));
}

} // namespace tw::platform
