// The 64-byte scan record kept between scans, how each kind of scan fills it, and what it asks of
// the scanner.
#pragma once

#include "platform/scan/ScanRequest.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace tw::formimage {

// The scanner options of section "Startup" a scan reads.
struct ScanSettings {
    QString scannerName;         // ScannerName; empty: the first device
    qint16 threshold = 128;      // ScanThreshold
    qint16 brightGrey = 60;      // ScanBright
    qint16 contrastGrey = 0;     // ScanContrast2
    qint16 brightColour = 60;    // ScanBright2
    qint16 contrastColour = 0;   // ScanContrast
    qint16 pixType = 1;          // PixType: 0 black and white, 1 grey, 2 colour
    bool extended = false;       // Extended: 600 dpi instead of 300
};

// Little-endian fields at fixed offsets. Bytes 30-31, 42-43, 50-51 and 60-63 are never written;
// every field a scan does not set keeps what the previous scan left (zero at first).
//
// Bytes 52-55 held a pointer to the source's name on the old platform. Here the name is kept in
// scannerName() beside the bytes and those four bytes are written as zero, so the record's bytes
// never carry an address.
//
// Bytes 56-57, the scan's kind: 1 (editor scans, picture and seal scans, every retry) looks the
// source up among the listed devices before opening it, so a source that went away is reported and
// a device plugged in since is found; 2 (the copier's first try) opens a stored "backend:device"
// name straight away, sparing the search of every backend between quick copies; its retry is a 1.
class ScanRecord {
public:
    static constexpr int kSize = 64;

    enum Field : int {
        PixType = 0,          // 16-bit image mode
        Left = 4,             // 32-bit, 0
        Top = 8,              // 32-bit, 0
        WidthCm = 12,         // float, 21.0
        HeightCm = 16,        // float, 29.7
        Resolution = 20,      // 32-bit dpi
        BitsPerPixel = 24,    // 16-bit, 8 in grey
        Brightness = 26,      // 16-bit
        Contrast = 28,        // 16-bit, setting + 300
        Gamma = 32,           // float, 2.2
        MaxLevel = 36,        // 16-bit, 255
        Threshold = 38,       // 16-bit
        Reserved40 = 40,      // 16-bit, 0
        Pages = 44,           // 32-bit, 1
        ShowDialog = 48,      // 16-bit, 0
        NameText = 52,        // 32-bit, see above
        Kind = 56,            // 16-bit, see above
        Close = 58,           // 16-bit, 1
    };

    ScanRecord() = default;
    // A record holding these bytes (shorter input is padded with zeros, longer cut); no name.
    static ScanRecord fromBytes(const QByteArray& bytes);

    // A form scan from the editor (kind 1) or the copier (kind 2): every field of the mode in
    // PixType, and bytes 44-59.
    void fillForFormScan(const ScanSettings& settings, bool fromEditor);
    // A picture or seal scan: bytes 44-59 only (1, 0, name, 1, 1); the rest stays.
    void fillForPictureScan(const ScanSettings& settings);
    // Before the second try of a form scan: kind 1, pages 1, no dialog.
    void prepareRetry();

    QByteArray bytes() const;
    const QString& scannerName() const { return m_scannerName; }

    qint16 int16At(int offset) const;
    qint32 int32At(int offset) const;
    float floatAt(int offset) const;

private:
    void put16(int offset, qint16 value);
    void put32(int offset, qint32 value);
    void putFloat(int offset, float value);
    void fillCommon(const ScanSettings& settings, qint16 kind);

    std::array<quint8, kSize> m_bytes{};
    QString m_scannerName;
};

// What the record asks of the scanner:
// - mode from bytes 0-1 (0 black and white, 1 grey, 2 colour; any other value grey); resolution
//   from 20-23; the area's width and height from 12-19, from the device's top-left corner (bytes
//   4-11, always 0, are not read);
// - grey and colour: 8 bits per sample; brightness 26-27 with 60 as the device's neutral value and
//   0 and 120 its ends, contrast 28-29 with 300 as neutral and 0 and 600 its ends; a setting at
//   neutral leaves the device's own value; gamma 2.2 and level 255 (32-37) leave the device's
//   response as it is;
// - black and white: the threshold 38-39 on the 0-255 grey scale;
// - bytes 56-57 as described above; the name beside the record.
// A record no form scan has filled yet (resolution 0: a picture or seal scan right after start)
// asks for colour at 300 dpi over A4 with the device's own tone settings.
scan::ScanRequest scanRequestFor(const ScanRecord& record);

} // namespace tw::formimage
