/*
 * Writes an OverlayData in the current binary layout, with the sections in the order the binary
 * reader takes them. Saving to a file and encoding to memory both go through writeOverlay, which
 * checks the limits before the first byte goes out. The check and the writing share one rule for
 * which pictures are in use, so an entry that no figure row shows neither blocks a save nor puts
 * its pixels in the file.
 */
#include "overlay/file/OverlayWriter.h"

#include "overlay/file/ByteStreams.h"
#include "overlay/file/PictureRecord.h"
#include "overlay/file/TextWritingStore.h"
#include "platform/Cp932.h"
#include "platform/Rounding.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace tw::overlay::file {

namespace {

// The figure, picture and alpha counts are each written as an Int16.
constexpr qsizetype kMaxSectionCount = 32767;

struct UsedEntries {
    QList<bool> pictures;
    QList<bool> alphas;
};

UsedEntries usedEntries(const OverlayData& data)
{
    UsedEntries used{QList<bool>(data.pictures.size(), false), QList<bool>(data.alphas.size(), false)};
    // Without stored pictures the alpha entries count as unused too, whatever the rows name.
    if (data.pictures.isEmpty())
        return used;
    for (const FigureRow& row : data.figures) {
        if (!pictureRowUsesStore(row[0]))
            continue;
        // A row may name an entry that does not exist; such a number is ignored here, as it would
        // index outside the list.
        if (row[6] >= 0 && row[6] < used.pictures.size())
            used.pictures[row[6]] = true;
        if (row[0] == FigureKind::AlphaPicture && row[7] >= 0 && row[7] < used.alphas.size())
            used.alphas[row[7]] = true;
    }
    return used;
}

void writeBoolean(ByteWriter& out, bool value) { out.writeInt16(value ? -1 : 0); }

void writeTextRecord(ByteWriter& out, const TextItem& item, qint16 rotation)
{
    out.writeByteArray(platform::cp932::encode(item.caption));
    out.writeByteArray(platform::cp932::encode(storedFaceName(item)));
    // Halves round to even, so 10.5 is stored as 10 and 11.5 as 12.
    out.writeInt16(platform::toInt16Clamped(platform::roundHalfEven(item.fontSize))); // points
    writeBoolean(out, item.bold);
    writeBoolean(out, item.italic);
    writeBoolean(out, item.strikethrough);
    writeBoolean(out, item.underline);
    out.writeInt32(qint32(item.color));
    // A position beyond the field is clamped: 40000 is stored as 32767.
    out.writeInt16(platform::toInt16Clamped(platform::roundHalfEven(item.left))); // twips
    out.writeInt16(platform::toInt16Clamped(platform::roundHalfEven(item.top)));
    // 90 degrees is stored as 1090, and no rotation as 1000.
    out.writeInt16(storedRotation(rotation));
}

// `used` must hold one flag per picture. An unused entry still gets an empty record, so the
// entries after it keep the index that figure rows refer to.
void writePictureSection(ByteWriter& out, const QList<QImage>& pictures, const QList<bool>& used)
{
    out.writeInt16(qint16(pictures.size()));
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (used.at(i))
            writePictureRecord(out, pictures.at(i));
        else
            writeEmptyPictureRecord(out);
        out.passOnIfLarge();
    }
}

QString nativeName(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

std::optional<QString> reasonNotWritable(const OverlayData& data)
{
    if (data.texts.size() > kMaxTextCount)
        return QStringLiteral("文字の数が多すぎるため保存できません（%1 個まで）。").arg(kMaxTextCount);
    if (data.figures.size() > kMaxSectionCount || data.pictures.size() > kMaxSectionCount
        || data.alphas.size() > kMaxSectionCount)
        return QStringLiteral("図形または画像の数が多すぎるため保存できません。");
    const UsedEntries used = usedEntries(data);
    for (qsizetype i = 0; i < data.pictures.size(); ++i) {
        // Only entries in use are measured, since the others are written without their pixels.
        if (used.pictures.at(i) && !fitsPictureRecord(data.pictures.at(i)))
            return QStringLiteral("画像が大きすぎるため保存できません。");
    }
    for (qsizetype i = 0; i < data.alphas.size(); ++i) {
        if (used.alphas.at(i) && !fitsPictureRecord(data.alphas.at(i)))
            return QStringLiteral("画像が大きすぎるため保存できません。");
    }
    return std::nullopt;
}

bool writeOverlay(QIODevice& device, const OverlayData& data)
{
    // The narrowing of the counts to Int16 below relies on this check.
    if (reasonNotWritable(data))
        return false;
    ByteWriter out(device);

    // Three texts give 10003; the largest allowed count, 22767, gives 32767.
    out.writeInt16(qint16(data.texts.size() + 10000));
    for (qsizetype i = 0; i < data.texts.size(); ++i) {
        // The rotation list may be shorter than the text list; a text without an entry is written
        // as not rotated.
        writeTextRecord(out, data.texts.at(i), i < data.rotations.size() ? data.rotations.at(i) : qint16(0));
        out.passOnIfLarge();
    }

    out.writeInt16(qint16(data.figures.size()));
    for (const FigureRow& row : data.figures) {
        for (qint32 value : row)
            out.writeInt32(value);
    }
    out.passOnIfLarge();

    const UsedEntries used = usedEntries(data);
    writePictureSection(out, data.pictures, used.pictures);
    writePictureSection(out, data.alphas, used.alphas);
    // Must follow the alpha section, where the reader looks for it after its last picture entry.
    writeBoxBlock(out, data.texts);
    return out.finish();
}

QByteArray encodeOverlay(const OverlayData& data)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeOverlay(buffer, data))
        return {};
    return bytes;
}

SaveResult saveOverlayFile(const QString& path, const OverlayData& data)
{
    SaveResult result;
    // Asked before the file is created, so the user gets the actual reason; writeOverlay alone
    // would only return false, which is reported below as a write failure.
    if (const auto reason = reasonNotWritable(data)) {
        result.message = *reason;
        return result;
    }
    // Collected before writing, so the list is filled even when a later step fails.
    result.replacedTexts = textsNotInCodePage932(data);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.message = QStringLiteral("ファイル「%1」を作成できません。保存先のフォルダーと書き込みの権限を確認してください。")
                             .arg(nativeName(path));
        return result;
    }
    // Qt 6.4 commits a file whose last buffered bytes could not be written, so the final flush
    // is checked here and the save abandoned before commit() when it fails.
    if (!writeOverlay(file, data) || !file.flush()) {
        file.cancelWriting(); // the new file is removed when `file` goes; the old one stays
        result.message = QStringLiteral("ファイル「%1」に書き込めませんでした。ディスクの空き容量を確認してください。以前のファイルはそのまま残っています。")
                             .arg(nativeName(path));
        return result;
    }
    // Until this succeeds the data is in a temporary file; commit() then puts it in place of the
    // old one.
    if (!file.commit()) {
        result.message = QStringLiteral("ファイル「%1」を保存できませんでした。以前のファイルはそのまま残っています。")
                             .arg(nativeName(path));
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tw::overlay::file
