/*
 * Turns measured lengths into a printer calibration, stores it as text and builds the transforms
 * that cancel the printer's error. Typed texts go through calibrationFromMeasurements and stored
 * text through fromText, and both apply the same range checks before handing out a calibration.
 * Those checks keep the scales well away from zero, which the transform functions rely on, since
 * they divide by the scales without testing them. Saving and loading build their key with
 * calibrationKey, so the two always agree on where a printer's values are.
 */
#include "print/PrintCalibration.h"

#include "platform/SettingsStore.h"

#include <QStringList>

#include <cmath>

namespace tw::print {

namespace {

const QString kSection = QStringLiteral("Printer");
const QString kKeySuffix = QStringLiteral("\\Calibration");
// fromText refuses any other version, so changing this makes every calibration stored so far
// unreadable.
const QString kVersion = QStringLiteral("1");
constexpr double kInset = kCalibrationMarkInsetMm;
constexpr double kSlack = 1e-9; // so that 103 % typed as 175.1 / 170 still counts as 103 %

bool offsetAccepted(double mm) { return std::isfinite(mm) && std::abs(mm) <= kMaxCalibrationOffsetMm + kSlack; }

bool scaleAccepted(double scale)
{
    // Infinities and NaN are refused, and so is zero, by which portraitCorrection would divide.
    return std::isfinite(scale) && scale >= kMinCalibrationScale - kSlack && scale <= kMaxCalibrationScale + kSlack;
}

std::optional<double> parseMillimetres(const QString& text)
{
    // Full-width digits, period and minus, as a Japanese input method types them, read as ASCII.
    return platform::SettingsStore::parseNumber(text.normalized(QString::NormalizationForm_KC));
}

QString numberText(double v)
{
    // Six fixed decimals, then trailing zeros go: 1.004 becomes "1.004000" and then "1.004". A
    // value accepted only through kSlack is rounded back onto the limit, so it still passes when
    // loaded.
    QString text = QString::number(v, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    // The period stops the loop above, which keeps the zeros of whole numbers: "10.000000" becomes
    // "10." and then "10".
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative such as -0.0000001 is rounded to "-0.000000" and would be left as "-0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

CalibrationResult refused(std::optional<CalibrationField> field, const QString& message)
{
    CalibrationResult result;
    result.field = field;
    result.message = message;
    return result;
}

// The portrait correction: intended sheet millimetres → where to draw them.
QTransform portraitCorrection(const PrintCalibration& c)
{
    // With offsetXmm 2 and scaleX 1 the shift is 20 − 22 = −2, so a mark meant for 20 is drawn at
    // 18 and the printer moves it back to 20.
    return QTransform(1.0 / c.scaleX, 0.0, 0.0, 1.0 / c.scaleY, kInset - (kInset + c.offsetXmm) / c.scaleX,
                      kInset - (kInset + c.offsetYmm) / c.scaleY);
}

} // namespace

QPointF PrintCalibration::printedPositionMm(QPointF intendedMm) const
{
    return {kInset + offsetXmm + scaleX * (intendedMm.x() - kInset), kInset + offsetYmm + scaleY * (intendedMm.y() - kInset)};
}

QString PrintCalibration::toText() const
{
    return QStringList{kVersion, numberText(offsetXmm), numberText(offsetYmm), numberText(scaleX), numberText(scaleY)}
        .join(u';');
}

std::optional<PrintCalibration> PrintCalibration::fromText(const QString& text)
{
    const QStringList parts = text.split(u';');
    // The count is tested first because the indexing here and below relies on it. An empty text
    // splits into one part and is refused here.
    if (parts.size() != 5 || parts[0].trimmed() != kVersion)
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = platform::SettingsStore::parseNumber(parts[i + 1]);
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    const PrintCalibration c{values[0], values[1], values[2], values[3]};
    // Stored text can be changed outside the program, so its values must meet the same limits as
    // typed ones.
    if (!offsetAccepted(c.offsetXmm) || !offsetAccepted(c.offsetYmm) || !scaleAccepted(c.scaleX) ||
        !scaleAccepted(c.scaleY))
        return std::nullopt;
    return c;
}

QString calibrationFieldLabel(CalibrationField field)
{
    switch (field) {
    case CalibrationField::LeftToMark:
        return QStringLiteral("左端から左上の印まで");
    case CalibrationField::TopToMark:
        return QStringLiteral("上端から左上の印まで");
    case CalibrationField::MarkToRightMark:
        return QStringLiteral("左上の印から右上の印まで");
    case CalibrationField::MarkToBottomMark:
        return QStringLiteral("左上の印から左下の印まで");
    }
    return {};
}

CalibrationResult calibrationFromMeasurements(const std::array<QString, kCalibrationFieldCount>& texts,
                                              QSizeF portraitPaperMm)
{
    std::array<double, kCalibrationFieldCount> mm{};
    // The index doubles as the CalibrationField value, so the texts must come in the enum's order.
    // The first unreadable field ends the check.
    for (int i = 0; i < kCalibrationFieldCount; ++i) {
        const std::optional<double> v = parseMillimetres(texts[size_t(i)]);
        if (!v)
            return refused(CalibrationField(i), QStringLiteral("数値を入力してください。"));
        mm[size_t(i)] = *v;
    }
    const double acrossMm = portraitPaperMm.width() - 2.0 * kInset;
    const double downMm = portraitPaperMm.height() - 2.0 * kInset;
    // A side of exactly 40 mm leaves a distance of 0, by which the scales below would be divided.
    // Written as a negation, the test also catches NaN.
    if (!(acrossMm > 0.0) || !(downMm > 0.0))
        return refused(std::nullopt, QStringLiteral("この用紙は小さすぎるため、印刷位置を補正できません。"
                                                    "幅と高さが 40 mm を超える用紙を選んでください。"));

    // On A4, 21.5, 19, 170.68 and 257 give offsets 1.5 and −1 and scales 170.68 / 170 = 1.004 and
    // 257 / 257 = 1.
    const PrintCalibration c{mm[0] - kInset, mm[1] - kInset, mm[2] / acrossMm, mm[3] / downMm};
    const QString checkLengths = QStringLiteral("印刷した補正用紙で、測った長さを確かめてください。");
    if (!offsetAccepted(c.offsetXmm))
        return refused(CalibrationField::LeftToMark,
                       QStringLiteral("左右のずれが %1 mm になります。補正できるずれは ±15 mm までです。").arg(oneDecimal(c.offsetXmm)) +
                           checkLengths);
    if (!offsetAccepted(c.offsetYmm))
        return refused(CalibrationField::TopToMark,
                       QStringLiteral("上下のずれが %1 mm になります。補正できるずれは ±15 mm までです。").arg(oneDecimal(c.offsetYmm)) +
                           checkLengths);
    if (!scaleAccepted(c.scaleX))
        return refused(CalibrationField::MarkToRightMark,
                       QStringLiteral("横の倍率が %1 % になります。補正できる倍率は 97～103 % です。").arg(oneDecimal(c.scaleX * 100.0)) +
                           checkLengths);
    if (!scaleAccepted(c.scaleY))
        return refused(CalibrationField::MarkToBottomMark,
                       QStringLiteral("縦の倍率が %1 % になります。補正できる倍率は 97～103 % です。").arg(oneDecimal(c.scaleY * 100.0)) +
                           checkLengths);
    CalibrationResult result;
    result.calibration = c;
    return result;
}

std::array<double, kCalibrationFieldCount> measurementsOf(const PrintCalibration& c, QSizeF portraitPaperMm)
{
    // Undoes the arithmetic of calibrationFromMeasurements, so it needs the same paper size to
    // give back the lengths that were typed.
    return {kInset + c.offsetXmm, kInset + c.offsetYmm, c.scaleX * (portraitPaperMm.width() - 2.0 * kInset),
            c.scaleY * (portraitPaperMm.height() - 2.0 * kInset)};
}

QTransform calibrationTransformMm(const PrintCalibration& calibration, QSizeF pagePaperMm)
{
    const QTransform correction = portraitCorrection(calibration);
    // Square paper counts as portrait.
    if (pagePaperMm.width() <= pagePaperMm.height())
        return correction;
    // Landscape page point (u, v) → portrait sheet point (v, H − u), H the page's width.
    const QTransform toSheet(0.0, -1.0, 1.0, 0.0, 0.0, pagePaperMm.width());
    // QTransform products apply the left factor first: to the sheet, correct, back to the page. On
    // a 297 × 210 page, (20, 30) is sheet point (30, 277); with offsetYmm 2 that moves to (30,
    // 275), which is page point (22, 30).
    return toSheet * correction * toSheet.inverted();
}

QTransform calibrationTransform(const PrintCalibration& calibration, QSizeF pagePaperMm, double dpiX, double dpiY)
{
    // Both resolutions must be non-zero, or toMm could not be formed and inverted.
    const QTransform toMm = QTransform::fromScale(25.4 / dpiX, 25.4 / dpiY);
    return toMm * calibrationTransformMm(calibration, pagePaperMm) * toMm.inverted();
}

QString calibrationKey(const QString& printerName)
{
    return printerName + kKeySuffix;
}

std::optional<PrintCalibration> LoadPrintCalibration(const platform::SettingsStore& store, const QString& printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    return PrintCalibration::fromText(store.read(kSection, calibrationKey(printerName)));
}

bool SavePrintCalibration(platform::SettingsStore& store, const QString& printerName,
                          const PrintCalibration& calibration)
{
    // An empty name would give the key "\Calibration", which belongs to no printer.
    if (printerName.isEmpty())
        return false;
    return store.write(kSection, calibrationKey(printerName), calibration.toText());
}

bool ClearPrintCalibration(platform::SettingsStore& store, const QString& printerName)
{
    // Counts as success because SavePrintCalibration stores nothing under an empty name.
    if (printerName.isEmpty())
        return true;
    return store.removeKey(kSection, calibrationKey(printerName));
}

} // namespace tw::print
