// A printer's saved settings: the public device fields plus what Qt needs to restore the printer's options, as versioned bytes.
#include "print/PrinterSettingsRecord.h"

#include "platform/SettingsStore.h"
#include "print/PaperNames.h"

#include <QDataStream>
#include <QIODevice>
#include <QPageLayout>
#include <QPrinter>

#include <cmath>

namespace tw::print {

namespace {

const QByteArray kMagic = QByteArrayLiteral("TWPS");
const QString kSection = QStringLiteral("Printer");

constexpr double kMaxCustomSideMm = 10000.0; // 10 m: far beyond any roll a driver offers
constexpr qint32 kMaxResolutionDpi = 100000;

// Writer and reader both pass their stream through here, so byte order and number width agree.
// QDataStream would otherwise be big-endian, and changing either setting makes records already
// stored unreadable.
QDataStream& prepared(QDataStream& s)
{
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    return s;
}

// Zero passes because a record with a named paper size carries 0 × 0 here; NaN and infinity are
// refused.
bool validSide(double mm)
{
    return std::isfinite(mm) && mm >= 0.0 && mm <= kMaxCustomSideMm;
}

} // namespace

QByteArray PrinterSettingsRecord::serialise() const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    prepared(s);
    // Raw bytes carry no length prefix, so a record starts with the magic itself, which
    // deserialise tests before it opens a stream.
    s.writeRawData(kMagic.constData(), int(kMagic.size()));
    // The order of these fields is the format, and deserialise reads them in the same order. As it
    // also refuses left-over bytes, an added field needs a new kVersion.
    s << kVersion << dmFields << dmOrientation << dmPaperSize << dmCopies << dmDefaultSource;
    s << qint32(pageSizeId) << customSizeMm.width() << customSizeMm.height();
    s << duplexMode << colorMode << resolutionDpi;
    // A longer name is cut at a character boundary rather than written unreadable.
    QByteArray name = paperSourceName.toUtf8();
    if (name.size() > kMaxSourceNameBytes) {
        // This first cut bounds the loop for very long names. A name of 100 three-byte characters
        // (300 bytes) passes it whole, then loses 15 characters to end at 85, exactly 255 bytes.
        QString cut = paperSourceName.left(kMaxSourceNameBytes); // a character takes at least one byte
        while (cut.toUtf8().size() > kMaxSourceNameBytes)
            cut.chop(1);
        name = cut.toUtf8();
    }
    s << quint16(name.size());
    s.writeRawData(name.constData(), int(name.size()));
    return bytes;
}

std::optional<PrinterSettingsRecord> PrinterSettingsRecord::deserialise(const QByteArray& bytes)
{
    if (!bytes.startsWith(kMagic))
        return std::nullopt;
    QDataStream s(bytes);
    prepared(s);
    s.skipRawData(int(kMagic.size()));
    quint16 version = 0;
    s >> version;
    // A stream that runs out of data keeps its error status, so one check after a group of reads
    // covers them all.
    if (s.status() != QDataStream::Ok || version != kVersion)
        return std::nullopt;

    PrinterSettingsRecord r;
    // The id is read as a plain number and becomes an enum value only after its range check below.
    qint32 sizeId = 0;
    double widthMm = 0;
    double heightMm = 0;
    quint16 nameBytes = 0;
    s >> r.dmFields >> r.dmOrientation >> r.dmPaperSize >> r.dmCopies >> r.dmDefaultSource;
    s >> sizeId >> widthMm >> heightMm >> r.duplexMode >> r.colorMode >> r.resolutionDpi >> nameBytes;
    // The count is checked before the buffer is made, so damaged bytes can't ask for more than 255
    // bytes.
    if (s.status() != QDataStream::Ok || nameBytes > kMaxSourceNameBytes)
        return std::nullopt;
    QByteArray name(nameBytes, Qt::Uninitialized);
    if (s.readRawData(name.data(), nameBytes) != nameBytes || !s.atEnd())
        return std::nullopt;

    // A Custom id with a 0 × 0 size passes here; pageSizeOf then finds no paper in it unless the
    // paper code gives one.
    if (sizeId < 0 || sizeId > QPageSize::LastPageSize || !validSide(widthMm) || !validSide(heightMm))
        return std::nullopt;
    // applyRecordToPrinter casts the duplex and colour numbers straight to Qt's enums and relies
    // on these checks. Orientation and copies aren't checked here: any orientation but 2 counts as
    // portrait there, and copies below 1 are ignored.
    if (r.duplexMode < QPrinter::DuplexNone || r.duplexMode > QPrinter::DuplexShortSide)
        return std::nullopt;
    if (r.colorMode != QPrinter::GrayScale && r.colorMode != QPrinter::Color)
        return std::nullopt;
    if (r.resolutionDpi < 0 || r.resolutionDpi > kMaxResolutionDpi)
        return std::nullopt;
    r.pageSizeId = QPageSize::PageSizeId(sizeId);
    r.customSizeMm = QSizeF(widthMm, heightMm);
    r.paperSourceName = QString::fromUtf8(name);
    return r;
}

std::optional<PrinterSettingsRecord> LoadPrinterSettings(const platform::SettingsStore& store,
                                                         const QString& printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    return PrinterSettingsRecord::deserialise(store.readBytes(kSection, printerName));
}

bool SavePrinterSettings(platform::SettingsStore& store, const QString& printerName,
                         const PrinterSettingsRecord& record)
{
    if (printerName.isEmpty())
        return false;
    return store.writeBytes(kSection, printerName, record.serialise());
}

StoredPrinterSettings::StoredPrinterSettings(const platform::SettingsStore& store)
{
    // Entries that don't parse are kept with nullopt, so find gives the same answer for them as
    // for a name that isn't there.
    for (const auto& [name, text] : store.listSection(kSection))
        m_records.append({name, LoadPrinterSettings(store, name)});
}

std::optional<PrinterSettingsRecord> StoredPrinterSettings::find(const QString& printerName) const
{
    if (printerName.isEmpty())
        return std::nullopt;
    for (const auto& [name, record] : m_records) {
        if (name.compare(printerName, Qt::CaseInsensitive) == 0)
            return record;
    }
    return std::nullopt;
}

PrinterSettingsRecord recordFromPrinter(const QPrinter& printer)
{
    PrinterSettingsRecord r;
    r.dmFields = kFieldOrientation | kFieldPaperSize;
    const QPageLayout layout = printer.pageLayout();
    r.dmOrientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const QPageSize size = layout.pageSize();
    r.pageSizeId = size.id();
    // For a named size customSizeMm stays 0 × 0, since the id alone restores it.
    if (r.pageSizeId == QPageSize::Custom)
        r.customSizeMm = size.size(QPageSize::Millimeter);
    // A size without a code of its own is stored as 256, and pageSizeId tells which size it was.
    r.dmPaperSize = qint16(paperCodeForPageSizeId(r.pageSizeId).value_or(kUserDefinedPaperCode));
    // The count is bounded before it is narrowed to 16 bits: 40000 copies would otherwise turn
    // into -25536.
    r.dmCopies = qint16(qBound(1, printer.copyCount(), 32767));
    r.duplexMode = printer.duplex();
    r.colorMode = printer.colorMode();
    r.resolutionDpi = printer.resolution();
    return r;
}

std::optional<QPageSize> pageSizeOf(const PrinterSettingsRecord& record)
{
    if (!(record.dmFields & kFieldPaperSize))
        return std::nullopt;
    // A code Qt knows wins over the stored id, so a size chosen by code is what prints.
    if (const auto byCode = pageSizeIdForPaperCode(record.dmPaperSize))
        return QPageSize(*byCode);
    // Reached when Qt has no size for the code, as with transverse feed; the stored id then
    // decides.
    if (record.pageSizeId != QPageSize::Custom)
        return QPageSize(record.pageSizeId);
    // isEmpty is true as soon as one side is zero, so a half-filled custom size is not used.
    if (!record.customSizeMm.isEmpty())
        return QPageSize(record.customSizeMm, QPageSize::Millimeter);
    return std::nullopt;
}

void applyRecordToPrinter(const PrinterSettingsRecord& record, QPrinter& printer)
{
    if (const std::optional<QPageSize> size = pageSizeOf(record))
        printer.setPageSize(*size);
    if (record.dmFields & kFieldOrientation)
        printer.setPageOrientation(record.dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A count of zero or less leaves the printer's own, as does a resolution of 0 further down.
    if (record.dmCopies >= 1)
        printer.setCopyCount(record.dmCopies);
    printer.setDuplex(QPrinter::DuplexMode(record.duplexMode));
    printer.setColorMode(QPrinter::ColorMode(record.colorMode));
    if (record.resolutionDpi > 0)
        printer.setResolution(record.resolutionDpi);
}

} // namespace tw::print
