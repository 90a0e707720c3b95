// A printer's saved settings: the public device fields plus what Qt needs to restore the printer's options, as versioned bytes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPair>
#include <QSizeF>
#include <QString>

#include <optional>

class QPrinter;

namespace tw::platform {
class SettingsStore;
}

namespace tw::print {

// Flags of dmFields: which public fields carry a value.
constexpr quint32 kFieldOrientation = 0x1;
constexpr quint32 kFieldPaperSize = 0x2;
constexpr quint32 kFieldDefaultSource = 0x200;

struct PrinterSettingsRecord {
    // The public fields the program reads and writes.
    quint32 dmFields = kFieldOrientation | kFieldPaperSize;
    qint16 dmOrientation = 1; // 1 portrait, 2 landscape
    qint16 dmPaperSize = 9;   // paper code, see PaperNames.h
    qint16 dmCopies = 1;
    qint16 dmDefaultSource = 0;

    // What the printer needs besides them to come back as it was left.
    QPageSize::PageSizeId pageSizeId = QPageSize::A4; // Custom: customSizeMm holds the size
    QSizeF customSizeMm{0.0, 0.0};                    // portrait width × height in millimetres
    qint32 duplexMode = 0;   // QPrinter::DuplexMode
    qint32 colorMode = 1;    // QPrinter::ColorMode (0 grey scale, 1 colour)
    qint32 resolutionDpi = 0; // 0: the printer's default
    QString paperSourceName;  // the driver's name of the paper source, "" for its default

    bool operator==(const PrinterSettingsRecord&) const = default;

    // Bytes: "TWPS", a 16-bit version (now 1), then the fields little-endian in the order above;
    // the source name as a 16-bit byte count and UTF-8 (at most kMaxSourceNameBytes).
    QByteArray serialise() const;
    // nullopt for anything that is not a complete record of a version this program knows:
    // too short or too long, another magic, another version, values out of range.
    static std::optional<PrinterSettingsRecord> deserialise(const QByteArray& bytes);

    static constexpr quint16 kVersion = 1;
    static constexpr int kMaxSourceNameBytes = 255;
};

// The record stored for a printer in section "Printer" under its device name; nullopt when
// none is stored, the name is empty, or the stored value is not a record (then the driver's
// current settings are used).
std::optional<PrinterSettingsRecord> LoadPrinterSettings(const platform::SettingsStore& store,
                                                         const QString& printerName);
// Stores the record under the printer's device name; false for an empty name or a failed write.
bool SavePrinterSettings(platform::SettingsStore& store, const QString& printerName,
                         const PrinterSettingsRecord& record);

// A copy of every record section "Printer" holds, looked up as LoadPrinterSettings looks them up
// (device names without regard to case): what another thread may read while the store changes.
class StoredPrinterSettings {
public:
    StoredPrinterSettings() = default;
    explicit StoredPrinterSettings(const platform::SettingsStore& store);
    std::optional<PrinterSettingsRecord> find(const QString& printerName) const;

private:
    QList<QPair<QString, std::optional<PrinterSettingsRecord>>> m_records;
};

// The printer's current settings as a record (every public field flagged present).
PrinterSettingsRecord recordFromPrinter(const QPrinter& printer);
// The paper the record asks for, as applyRecordToPrinter puts it on a printer; nullopt when the
// record carries no paper size (the printer keeps its own).
std::optional<QPageSize> pageSizeOf(const PrinterSettingsRecord& record);
// Puts the record's settings on the printer; paper and orientation only where dmFields says they
// are present. The paper source (code and name) is carried but not applied: QPrinter has no
// public setting for a driver's named source.
void applyRecordToPrinter(const PrinterSettingsRecord& record, QPrinter& printer);

} // namespace tw::print
