/*
 * Moves the "Startup" options between the settings store and the option structs. Reading starts
 * from a struct filled with defaults: each field's current value goes along as the fallback text,
 * and the field changes only when the text that comes back parses and fits. Writing is split into
 * one function per group of options, so a caller can store one group without touching the others.
 * Both directions spell the keys out separately, so a key renamed on one side must be renamed on
 * the other.
 */
#include "document/StartupSettings.h"

#include "platform/Rounding.h"
#include "platform/SettingsStore.h"

#include <limits>
#include <optional>

namespace tw::document {

namespace {

using platform::SettingsStore;

// Decimal text as a whole number within [min, max]; halves go to even like every other conversion.
std::optional<qint64> parseWhole(const QString& text, qint64 min, qint64 max)
{
    // The margin of one half admits values that may still round into the range, so the range is
    // checked again after rounding. With a maximum of 32767, the text "32767.5" passes the first
    // test, rounds to the even 32768 and is refused by the second. "2.5" gives 2.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < double(min) - 0.5 || value > double(max) + 0.5)
        return std::nullopt;
    const qint64 whole = platform::roundHalfEven(value);
    if (whole < min || whole > max)
        return std::nullopt;
    return whole;
}

// Accepts only the two words, in either case and with blanks around them. Numbers such as "1" or
// "0" give no value, so the caller keeps what it has.
std::optional<bool> parseBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

class Reader {
public:
    explicit Reader(const SettingsStore& store) : m_store(store) {}

    QString text(const QString& key, const QString& fallback) const
    {
        return m_store.read(kStartupSection, key, fallback);
    }

    // The limits of the field's own type are the accepted range, so "40000" for a qint16 leaves
    // the field as it was instead of wrapping to a negative number. A missing key returns the
    // field's own value as text, which parses back to the same number.
    template<typename T>
    void whole(const QString& key, T& target) const
    {
        const auto value = parseWhole(text(key, QString::number(target)), std::numeric_limits<T>::min(),
                                      std::numeric_limits<T>::max());
        if (value)
            target = T(*value);
    }

    void boolean(const QString& key, bool& target) const
    {
        if (const auto value = parseBoolean(text(key, SettingsStore::boolText(target))))
            target = *value;
    }

private:
    const SettingsStore& m_store;
};

void readWindow(const Reader& r, StartupOptions& o)
{
    // The number is checked before it becomes a WindowState: a stored 3 fits a qint16 but names no
    // state, so the default stays.
    qint16 state = qint16(o.formState);
    r.whole("FormState", state);
    if (state >= 0 && state <= 2)
        o.formState = WindowState(state);
    r.whole("FormWidth", o.formWidth);
    r.whole("FormHeight", o.formHeight);
    r.whole("FormLeft", o.formLeft);
    r.whole("FormTop", o.formTop);
}

// The position fields are 32-bit and the size fields 16-bit, so 40000 is accepted for "WinSizeL"
// but ignored for "WinSizeW".
void readEntryWindow(const Reader& r, StartupOptions& o)
{
    r.whole("WinSizeL", o.entryLeft);
    r.whole("WinSizeT", o.entryTop);
    r.whole("WinSizeW", o.entryWidth);
    r.whole("WinSizeH", o.entryHeight);
    r.boolean("WinPlace", o.entryAtInputPoint);
    r.boolean("MenuBarShow", o.menuBarShow);
    r.boolean("UserFont", o.userFont);
}

void readUserFont(const Reader& r, render::EntryFont& f)
{
    f.name = r.text("FontName", f.name);
    bool ok = false;
    // The size is parsed as a decimal number without the rounding of parseWhole. Zero, negative
    // sizes and 10000 or more are ignored like garbled text.
    const double size = r.text("FontSize", QString::number(f.size)).trimmed().toDouble(&ok);
    if (ok && size > 0 && size < 10000)
        f.size = size;
    r.boolean("FontBold", f.bold);
    r.boolean("FontItalic", f.italic);
    r.boolean("FontStrikethru", f.strikethrough);
    r.boolean("FontUnderline", f.underline);
    // The colour passes through 64 bits because the upper bound 0xFFFFFFFF does not fit a signed
    // 32-bit number. A negative number is refused.
    qint64 colour = f.colour;
    if (const auto v = parseWhole(r.text("ForeColor", QString::number(colour)), 0, 0xFFFFFFFFLL))
        f.colour = quint32(*v);
}

// The suffix 2 does not mean the same in both pairs: "ScanBright2" belongs to colour, but
// "ScanContrast2" belongs to grey. storeScanner uses the same pairing, and the two must stay in
// step.
void readScanner(const Reader& r, ScannerSettings& s)
{
    s.scannerName = r.text("ScannerName", s.scannerName);
    r.whole("ScanThreshold", s.threshold);
    r.whole("ScanBright", s.brightGrey);
    r.whole("ScanBright2", s.brightColour);
    r.whole("ScanContrast", s.contrastColour);
    r.whole("ScanContrast2", s.contrastGrey);
    r.whole("PixType", s.storedPixType);
    r.boolean("Extended", s.extended);
}

// On a screen 19200 twips wide, a window of 9600 marked for centring gets (19200 - 9600) / 2 =
// 4800. A window larger than the screen gets a negative position, so it overhangs both edges
// equally.
int centredOr(int value, int screen, int window)
{
    return value == kCentred ? (screen - window) / 2 : value;
}

} // namespace

// The user font is read even when "UserFont" is false, so the flag has to be consulted before the
// values are used.
StartupOptions readStartupOptions(const SettingsStore& store)
{
    StartupOptions options;
    const Reader reader(store);
    readWindow(reader, options);
    readEntryWindow(reader, options);
    readUserFont(reader, options.userFontValues);
    readScanner(reader, options.scanner);
    options.nowPrinter = reader.text("NowPrinter", QString());
    return options;
}

QRect placeWindow(const StartupOptions& options, const QSize& screenTwips)
{
    const int left = centredOr(options.formLeft, screenTwips.width(), options.formWidth);
    const int top = centredOr(options.formTop, screenTwips.height(), options.formHeight);
    return QRect(left, top, options.formWidth, options.formHeight);
}

void storeWindowPlacement(SettingsStore& store, WindowState state, const QRect& normalTwips)
{
    // A minimised window is stored as normal, so the next start does not open minimised. Since its
    // geometry is not normal either, the defaults go with it: state 0, 9600 by 6735, and 100000
    // for both positions, which placeWindow turns into a centred window.
    const qint16 stored = state == WindowState::Minimised ? 0 : qint16(state);
    store.write(kStartupSection, "FormState", QString::number(stored));
    const bool normal = state == WindowState::Normal;
    // The reader asks for "FormHeight", "FormLeft", "FormTop": keys meet without regard to case.
    store.write(kStartupSection, "FormWidth", QString::number(normal ? normalTwips.width() : kDefaultFormWidth));
    store.write(kStartupSection, "Formheight", QString::number(normal ? normalTwips.height() : kDefaultFormHeight));
    store.write(kStartupSection, "Formleft", QString::number(normal ? normalTwips.left() : kCentred));
    store.write(kStartupSection, "Formtop", QString::number(normal ? normalTwips.top() : kCentred));
}

void storeEntryWindow(SettingsStore& store, const StartupOptions& o)
{
    store.write(kStartupSection, "WinPlace", SettingsStore::boolText(o.entryAtInputPoint));
    store.write(kStartupSection, "WinSizeL", QString::number(o.entryLeft));
    store.write(kStartupSection, "WinSizeT", QString::number(o.entryTop));
    store.write(kStartupSection, "WinSizeW", QString::number(o.entryWidth));
    store.write(kStartupSection, "WinSizeH", QString::number(o.entryHeight));
}

// "PixType" receives the type in force, not the storedPixType that readScanner filled.
void storeScanner(SettingsStore& store, const ScannerSettings& s, qint16 pixTypeInForce)
{
    store.write(kStartupSection, "ScannerName", s.scannerName);
    store.write(kStartupSection, "ScanThreshold", QString::number(s.threshold));
    store.write(kStartupSection, "ScanBright", QString::number(s.brightGrey));
    store.write(kStartupSection, "ScanBright2", QString::number(s.brightColour));
    store.write(kStartupSection, "ScanContrast", QString::number(s.contrastColour));
    store.write(kStartupSection, "ScanContrast2", QString::number(s.contrastGrey));
    store.write(kStartupSection, "PixType", QString::number(pixTypeInForce));
    store.write(kStartupSection, "Extended", SettingsStore::boolText(s.extended));
}

// Both font options write the same keys, so storing one replaces the other's values, and
// "UserFont" tells which of them was stored last.
static void storeFontKeys(SettingsStore& store, bool userFont, const render::EntryFont& f)
{
    store.write(kStartupSection, "UserFont", SettingsStore::boolText(userFont));
    store.write(kStartupSection, "FontName", f.name);
    store.write(kStartupSection, "FontSize", QString::number(f.size));
    store.write(kStartupSection, "FontBold", SettingsStore::boolText(f.bold));
    store.write(kStartupSection, "FontItalic", SettingsStore::boolText(f.italic));
    store.write(kStartupSection, "FontStrikethru", SettingsStore::boolText(f.strikethrough));
    store.write(kStartupSection, "FontUnderline", SettingsStore::boolText(f.underline));
    store.write(kStartupSection, "ForeColor", QString::number(f.colour));
}

void storeDefaultFont(SettingsStore& store)
{
    // デフォルト stores the proportional Mincho face, although the entry box itself gets "ＭＳ 明朝".
    render::EntryFont stored;
    stored.name = QStringLiteral("ＭＳ Ｐ明朝");
    storeFontKeys(store, false, stored);
}

void storeUserFont(SettingsStore& store, const render::EntryFont& font)
{
    storeFontKeys(store, true, font);
}

void storeMenuBarShow(SettingsStore& store, bool show)
{
    store.write(kStartupSection, "MenuBarShow", SettingsStore::boolText(show));
}

} // namespace tw::document
