/*
 * Stores the settings of a scan in a byte record and later turns that record into a scan request.
 * The fill methods overwrite only their own fields, so what a scan leaves unset comes from an
 * earlier one; the order of scans therefore matters. Both end in fillCommon, which also sets the
 * name kept beside the bytes. scanRequestFor reads the fields back and replaces unusable sizes or
 * resolutions with defaults.
 */
#include "formimage/ScanRecord.h"

#include "platform/Rounding.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::formimage {

namespace {

constexpr qint16 kFromEditor = 1;
constexpr qint16 kFromCopier = 2;
// Added when a contrast is stored and taken as neutral when it is read back; both uses must share
// one value, or a setting of 0 would change the picture.
constexpr qint16 kContrastOffset = 300;
constexpr qint16 kNeutralBrightness = 60;
constexpr double kDefaultWidthMm = 210.0;
constexpr double kDefaultHeightMm = 297.0;
constexpr int kDefaultDpi = 300;

} // namespace

ScanRecord ScanRecord::fromBytes(const QByteArray& bytes)
{
    ScanRecord record;
    std::memcpy(record.m_bytes.data(), bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kSize)));
    return record;
}

void ScanRecord::put16(int offset, qint16 value) { qToLittleEndian(value, m_bytes.data() + offset); }
void ScanRecord::put32(int offset, qint32 value) { qToLittleEndian(value, m_bytes.data() + offset); }

void ScanRecord::putFloat(int offset, float value)
{
    // The float's bits pass through an integer, so they get the same fixed byte order as the other
    // fields; floatAt reverses this.
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    qToLittleEndian(bits, m_bytes.data() + offset);
}

qint16 ScanRecord::int16At(int offset) const { return qFromLittleEndian<qint16>(m_bytes.data() + offset); }
qint32 ScanRecord::int32At(int offset) const { return qFromLittleEndian<qint32>(m_bytes.data() + offset); }

float ScanRecord::floatAt(int offset) const
{
    const quint32 bits = qFromLittleEndian<quint32>(m_bytes.data() + offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

QByteArray ScanRecord::bytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), kSize);
}

void ScanRecord::fillCommon(const ScanSettings& settings, qint16 kind)
{
    put32(Pages, 1);
    put16(ShowDialog, 0);
    put32(NameText, 0);
    m_scannerName = settings.scannerName;
    put16(Kind, kind);
    put16(Close, 1);
}

void ScanRecord::fillForFormScan(const ScanSettings& s, bool fromEditor)
{
    using platform::wrap16;
    const qint16 mode = s.pixType;
    put16(PixType, mode);
    put32(Left, 0);
    put32(Top, 0);
    putFloat(WidthCm, 21.0f);
    putFloat(HeightCm, 29.7f);
    put32(Resolution, s.extended ? 600 : 300);
    if (mode == 1) {
        put16(BitsPerPixel, 8);
        put16(Brightness, s.brightGrey);
        // A setting of 150 is stored as 450, which scanRequestFor reads as (450 − 300) / 300 =
        // 0.5.
        put16(Contrast, wrap16(s.contrastGrey + kContrastOffset));
    } else if (mode == 2) {
        put16(Brightness, s.brightColour);
        put16(Contrast, wrap16(s.contrastColour + kContrastOffset));
    }
    if (mode == 1 || mode == 2) {
        putFloat(Gamma, 2.2f);
        put16(MaxLevel, 255);
        put16(Reserved40, 0);
    }
    if (mode == 0)
        put16(Threshold, s.threshold);
    fillCommon(s, fromEditor ? kFromEditor : kFromCopier);
}

// Mode, size and resolution are not touched: after a grey form scan at 300 dpi, a picture scan
// asks for grey at 300 dpi too.
void ScanRecord::fillForPictureScan(const ScanSettings& settings) { fillCommon(settings, kFromEditor); }

void ScanRecord::prepareRetry()
{
    put16(Kind, kFromEditor);
    put32(Pages, 1);
    put16(ShowDialog, 0);
}

namespace {

// Centimetres to millimetres, 21.0 giving 210; zero, negative, infinite or NaN lengths give the
// fallback.
double lengthMm(float cm, double fallback)
{
    const double mm = double(cm) * 10.0;
    return std::isfinite(mm) && mm > 0 ? mm : fallback;
}

// A tone setting as a share of the way from the device's neutral value to its end.
double toneShare(qint16 value, qint16 neutral) { return std::clamp(double(value - neutral) / neutral, -1.0, 1.0); }

} // namespace

scan::ScanRequest scanRequestFor(const ScanRecord& record)
{
    scan::ScanRequest request;
    request.deviceName = record.scannerName();
    request.checkListed = record.int16At(ScanRecord::Kind) != kFromCopier;
    request.depth = 8;

    const qint32 dpi = record.int32At(ScanRecord::Resolution);
    // Returns before the mode and tone fields are read, since zeros there would mean black and
    // white at the darkest end.
    if (dpi <= 0) {
        request.mode = scan::ScanColourMode::Colour;
        request.dpi = kDefaultDpi;
        request.widthMm = kDefaultWidthMm;
        request.heightMm = kDefaultHeightMm;
        return request;
    }
    request.dpi = dpi;
    request.widthMm = lengthMm(record.floatAt(ScanRecord::WidthCm), kDefaultWidthMm);
    request.heightMm = lengthMm(record.floatAt(ScanRecord::HeightCm), kDefaultHeightMm);

    switch (record.int16At(ScanRecord::PixType)) {
    case 0:
        request.mode = scan::ScanColourMode::BlackWhite;
        request.threshold = std::clamp<int>(record.int16At(ScanRecord::Threshold), 0, 255);
        return request;
    case 2: request.mode = scan::ScanColourMode::Colour; break;
    default: request.mode = scan::ScanColourMode::Grey; break;
    }
    // Brightness 90 gives (90 − 60) / 60 = 0.5, and 180 gives 2, cut to 1. A share of exactly 0
    // leaves the request's field unset.
    const double bright = toneShare(record.int16At(ScanRecord::Brightness), kNeutralBrightness);
    const double contrast = toneShare(record.int16At(ScanRecord::Contrast), kContrastOffset);
    if (bright != 0.0)
        request.brightness = bright;
    if (contrast != 0.0)
        request.contrast = contrast;
    return request;
}

} // namespace tw::formimage
