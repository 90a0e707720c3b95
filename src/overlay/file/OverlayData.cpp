/*
 * Converts between a live overlay and the plain lists its file stores, and holds the rules for
 * that: which rows use stored pictures, how angles are coded and which text code page 932 can
 * hold. takeFromOverlay() copies out; applyToOverlay() replaces texts, then rows, then pictures,
 * since the rows decide which pictures return. The selection list and both names are not touched.
 */
#include "overlay/file/OverlayData.h"

#include "overlay/Overlay.h"
#include "platform/Cp932.h"

namespace tw::overlay::file {

namespace {

// Needs one flag in `restored` per image. An unwanted image is added as a null one rather than
// skipped, because skipping would shift the numbers that rows refer to.
void fillStore(PictureStore& store, const QList<QImage>& images, const QList<bool>& restored)
{
    store.clear();
    for (qsizetype i = 0; i < images.size(); ++i)
        store.add(restored.at(i) ? images.at(i) : QImage());
}

qsizetype countQuestionMarks(const char* begin, const char* end)
{
    qsizetype n = 0;
    for (const char* p = begin; p != end; ++p)
        n += *p == '?';
    return n;
}

} // namespace

OverlayData takeFromOverlay(const Overlay& overlay)
{
    OverlayData data;
    const int textCount = overlay.textCount();
    data.texts.reserve(textCount);
    data.rotations.reserve(textCount);
    for (int i = 0; i < textCount; ++i) {
        TextItem item = overlay.text(i);
        item.selected = false;
        data.texts.append(item);
        data.rotations.append(overlay.rotation(i));
    }
    const FigureTable& figures = overlay.figures();
    // The figure count and the number of stored rows are separate values; the smaller keeps r
    // within both.
    const int figureCount = qMin(int(figures.count()), figures.storedRows());
    data.figures.reserve(figureCount);
    for (int r = 0; r < figureCount; ++r)
        data.figures.append(figures.row(r));
    for (int i = 0; i < overlay.pictures().count(); ++i)
        data.pictures.append(overlay.pictures().picture(i));
    for (int i = 0; i < overlay.alphas().count(); ++i)
        data.alphas.append(overlay.alphas().picture(i));
    return data;
}

void applyToOverlay(const OverlayData& data, Overlay& overlay)
{
    overlay.removeLastTexts(overlay.textCount());
    // Removing every text leaves the rotation list empty; this puts back the single 0 that a new
    // overlay has.
    overlay.resetTextRotation();
    // Item numbers are Int16: stopping at 32767 items makes 32766 the highest number and lets the
    // count still fit.
    for (qsizetype i = 0; i < data.texts.size() && i < 32767; ++i) {
        TextItem item = data.texts.at(i);
        item.selected = false;
        const qint16 number = overlay.addText(item);
        overlay.textRotation()[number] = i < data.rotations.size() ? data.rotations.at(i) : qint16(0);
    }

    QList<FigureRow> rows = data.figures;
    if (rows.size() > 32767)
        rows.resize(32767);
    overlay.figures().assign(rows);

    QList<bool> pictureShown(data.pictures.size(), false);
    QList<bool> alphaShown(data.alphas.size(), false);
    // Without pictures the flags all stay false, so the alpha entries are left empty as well.
    if (!rows.isEmpty() && !data.pictures.isEmpty()) {
        for (const FigureRow& row : rows) {
            if (!pictureRowUsesStore(row[0]))
                continue;
            // A number outside the list is ignored. With three pictures and one row naming 2, the
            // store gets two null entries and then the picture.
            if (row[6] >= 0 && row[6] < pictureShown.size())
                pictureShown[row[6]] = true;
            if (row[0] == FigureKind::AlphaPicture && row[7] >= 0 && row[7] < alphaShown.size())
                alphaShown[row[7]] = true;
        }
    }
    fillStore(overlay.pictures(), data.pictures, pictureShown);
    fillStore(overlay.alphas(), data.alphas, alphaShown);
    // Must follow the addText() calls, which set the flag.
    overlay.setDirty(false);
}

bool pictureRowUsesStore(qint32 kind)
{
    return kind == FigureKind::Picture || kind == FigureKind::OldPicture || kind == FigureKind::AlphaPicture
        || kind == FigureKind::PngKeyedPicture || kind == FigureKind::GifKeyedPicture
        || kind == FigureKind::StampedPicture;
}

qint16 storedRotation(qint16 degrees)
{
    constexpr qint16 kLargestStorable = 32767 - 1000;
    if (degrees < 0 || degrees > kLargestStorable) {
        // Another turn of 360 degrees draws the same text; keep the angle, not the number.
        int angle = degrees % 360;
        // The remainder of a negative number is negative in C++: -90 stays -90, becomes 270 and is
        // stored as 1270. An angle of 32000 leaves 320 and is stored as 1320.
        if (angle < 0)
            angle += 360;
        return qint16(angle + 1000);
    }
    // The offset keeps small angles apart from the quarter-turn codes: 2 degrees is stored as
    // 1002, while a stored 2 means 180.
    return qint16(degrees + 1000);
}

qint16 rotationFromStored(qint16 stored)
{
    if (stored == 1000)
        return 0;
    if (stored >= 1001)
        return qint16(stored - 1000);
    return rotationFromTextFile(stored);
}

qint16 rotationFromTextFile(qint16 stored)
{
    switch (stored) {
    case 1:
        return 270;
    case 2:
        return 180;
    case 3:
        return 90;
    default:
        return stored;
    }
}

bool fitsCodePage932(const QString& text)
{
    // The encoder writes "?" for a missing character, and 0x3F is never the second byte of a
    // double-byte character, so counting question marks before and after tells them apart.
    const QByteArray bytes = platform::cp932::encode(text);
    // A text with one real question mark and one missing character has two in the bytes against
    // one in the text, so it does not fit.
    return countQuestionMarks(bytes.cbegin(), bytes.cend()) == text.count(QLatin1Char('?'));
}

QList<int> textsNotInCodePage932(const OverlayData& data)
{
    QList<int> numbers;
    for (qsizetype i = 0; i < data.texts.size(); ++i) {
        const TextItem& item = data.texts.at(i);
        if (!fitsCodePage932(item.caption) || !fitsCodePage932(item.fontName))
            numbers.append(int(i));
    }
    return numbers;
}

// Checks the overlay directly, without building an OverlayData. The numbers match the other
// overload's, since takeFromOverlay() keeps the order.
QList<int> textsNotInCodePage932(const Overlay& overlay)
{
    QList<int> numbers;
    for (int i = 0; i < overlay.textCount(); ++i) {
        const TextItem& item = overlay.text(i);
        if (!fitsCodePage932(item.caption) || !fitsCodePage932(item.fontName))
            numbers.append(i);
    }
    return numbers;
}

} // namespace tw::overlay::file
