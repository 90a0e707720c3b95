/*
 * Holds a settings file in memory as ordered sections of entries: load fills them at construction,
 * lookups read memory alone, and a change is made in memory first and then written by save as a
 * whole new file. Text goes through escape on the way out and unescape on the way in, so the two
 * must stay each other's inverse. What load cannot take in sets m_backupBeforeSave, which tells
 * the next save to copy the old file aside before replacing it. Section and key names match
 * without regard to letter case.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace tw::platform {

namespace {

constexpr qint64 kMaxFileSize = 16 * 1024 * 1024; // far beyond any real settings file
// Marks a value as base64 bytes. A text value cannot be mistaken for one, because escape doubles
// its backslashes: the text \bytes:x is stored as \\bytes:x.
const QLatin1String kBytesMarker("\\bytes:");
// Starts with a semicolon so that load skips it as a comment; serialise puts it back at the top
// each time.
const QLatin1String kHeader("; Tracewellplus settings. Escapes: \\\\ \\n \\r \\xHH; raw bytes: \\bytes:<base64>\n");

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Strips spaces and tabs only, so other white space, such as a full-width space, stays part of a
// name.
QString trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin).toString();
}

// \xHH for a character below U+0100 (only such characters are escaped this way).
void appendHexEscape(QString& out, char16_t c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += QLatin1String("\\x");
    // The two digits are the high and low four bits: '=' is 0x3D and becomes \x3D.
    out += QLatin1Char(kHex[(c >> 4) & 0xF]);
    out += QLatin1Char(kHex[c & 0xF]);
}

// Escapes a value, or a section or key name (names also guard the characters that
// shape a line: = [ ] ; # and blanks at either end, which reading would trim).
QString escape(const QString& text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only the space needs the edge test, since a tab is below 0x20 and is escaped wherever it
        // stands. Values keep their edge spaces as they are, because load does not trim them.
        const bool atEdge = i == 0 || i == text.size() - 1;
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c < 0x20 || c == 0x7F)
            appendHexEscape(out, c);
        else if (isName && (c == u'=' || c == u'[' || c == u']' || c == u';' || c == u'#' || (c == u' ' && atEdge)))
            appendHexEscape(out, c);
        else
            out += QChar(c);
    }
    return out;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is kept as a character.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            ++i;
        } else if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            ++i;
        } else if (next == QLatin1Char('r')) {
            out += QLatin1Char('\r');
            ++i;
        } else if (next == QLatin1Char('x') && i + 3 < text.size() && hexValue(text[i + 2]) >= 0
                   && hexValue(text[i + 3]) >= 0) {
            out += QChar(char16_t(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3])));
            // Skips the x and both digits; the loop's own step then moves past the last of them.
            // For \x3D the value is 3 * 16 + 13 = 61, the equals sign.
            i += 3;
        } else {
            // Only the backslash is added, and the character after it is handled on the next turn.
            // A hand-written C:\temp therefore reads back unchanged.
            out += c; // not an escape: a plain backslash
        }
    }
    return out;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(defaultFilePath()) {}

SettingsStore::SettingsStore(const QString& filePath) : m_path(filePath)
{
    load();
}

QString SettingsStore::defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1String("/Trawell");
}

QString SettingsStore::defaultFilePath()
{
    return defaultFolder() + QLatin1String("/Trawell.ini");
}

void SettingsStore::load()
{
    // Cleared before the checks, so that an early return leaves an empty store whose reads give
    // their defaults.
    m_sections.clear();
    m_backupBeforeSave = false;
    QFile file(m_path);
    if (!file.exists())
        return;
    // Something exists at the path but cannot be used as a settings file. That differs from a
    // missing file, which is a plain first start and needs no backup.
    if (!QFileInfo(m_path).isFile() || file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        m_backupBeforeSave = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    // A NUL byte points to binary data or an encoding such as UTF-16, so the whole file is refused
    // rather than read in part.
    if (file.error() != QFileDevice::NoError || bytes.contains('\0')) {
        m_backupBeforeSave = true;
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // Invalid bytes decode to replacement characters, and a later save would write those in place
    // of the originals, so none of the text is taken.
    if (decoder.hasError()) {
        m_backupBeforeSave = true;
        return;
    }
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);

    qsizetype current = -1;
    // The lines are views into text, which must stay alive and unchanged until the loop ends.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = trimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            // Blanks are trimmed before unescaping, so that an escaped space at the edge of a name
            // (\x20) survives.
            const QString name = unescape(trimBlanks(QStringView(trimmed).mid(1, trimmed.size() - 2)));
            // A section header that appears again continues the earlier section, so its entries
            // are merged there.
            current = sectionIndex(name);
            if (current < 0) {
                m_sections.append(Section{name, {}});
                current = m_sections.size() - 1;
            }
            continue;
        }
        // Searches the untrimmed line, because blanks around a value belong to it. The first
        // equals sign is the separator, as escape writes one inside a name as \x3D; "a=b=c" gives
        // key "a" and value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (current < 0 || eq < 0) {
            m_backupBeforeSave = true; // not understood; kept only in the backup
            continue;
        }
        Entry entry;
        entry.key = unescape(trimBlanks(line.left(eq)));
        const QStringView raw = line.mid(eq + 1);
        // The marker is looked for in the raw text, directly after the equals sign. After
        // unescaping, a text value that starts with the same characters would look alike.
        if (raw.startsWith(kBytesMarker)) {
            const auto decoded = QByteArray::fromBase64Encoding(raw.mid(kBytesMarker.size()).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            // Damaged base64 drops the entry instead of storing a shortened value, and the flag
            // has the old line kept in the backup.
            if (!decoded) {
                m_backupBeforeSave = true;
                continue;
            }
            entry.bytes = *decoded;
            entry.isBytes = true;
        } else {
            entry.text = unescape(raw);
        }
        QList<Entry>& entries = m_sections[current].entries;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return sameName(e.key, entry.key); });
        if (it != entries.end()) {
            entry.key = it->key;
            *it = entry; // a later duplicate wins, in the place of the first
        } else {
            entries.append(entry);
        }
    }
}

QByteArray SettingsStore::serialise() const
{
    QString out = kHeader;
    for (const Section& section : m_sections) {
        // A section whose last key was removed stays in memory but is left out of the file.
        if (section.entries.isEmpty())
            continue;
        out += QLatin1Char('[') + escape(section.name, true) + QLatin1String("]\n");
        for (const Entry& e : section.entries) {
            out += escape(e.key, true) + QLatin1Char('=');
            if (e.isBytes)
                out += kBytesMarker + QString::fromLatin1(e.bytes.toBase64());
            else
                out += escape(e.text, false);
            out += QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

bool SettingsStore::save()
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // The data goes to a temporary file that takes the place of the old one at commit(), so a
    // return before that leaves the old settings in place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = serialise();
    // Flush by hand: QSaveFile::commit() of Qt 6.4 renames even when its own final flush
    // fails (QTBUG-75077), which would put a cut-off file in place of the old one.
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // This has to happen after the new data is fully written and before commit(), while the old
    // file is still at its path.
    if (m_backupBeforeSave && info.isFile()) {
        // Keep what could not be read before it is replaced; a failed copy does not stop the save.
        const QString backup = m_path + QLatin1String(".bad");
        // QFile::copy does not overwrite an existing file, so an earlier backup has to go first.
        QFile::remove(backup);
        QFile::copy(m_path, backup);
    }
    if (!file.commit())
        return false;
    // Cleared only after the commit, so that a failed save leaves the backup still to be made by
    // the next one.
    m_backupBeforeSave = false;
    return true;
}

qsizetype SettingsStore::sectionIndex(const QString& name) const
{
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (sameName(m_sections[i].name, name))
            return i;
    }
    return -1;
}

// The pointer leads into m_sections and holds only until the entries change, so callers use it at
// once and do not keep it. Null means that the section or the key is missing.
const SettingsStore::Entry* SettingsStore::findEntry(const QString& section, const QString& key) const
{
    const qsizetype s = sectionIndex(section);
    if (s < 0)
        return nullptr;
    for (const Entry& e : m_sections[s].entries) {
        if (sameName(e.key, key))
            return &e;
    }
    return nullptr;
}

bool SettingsStore::setEntry(const QString& section, const QString& key, Entry entry)
{
    putEntry(section, key, std::move(entry));
    // A failed save keeps the new value for this run; the file stays as it was.
    return save();
}

// Changes memory only; the caller has to call save. The key inside the given entry is overwritten
// on both paths, so callers can leave it empty. Writing "WIDTH" where "Width" is stored replaces
// the value and keeps the name "Width".
void SettingsStore::putEntry(const QString& section, const QString& key, Entry entry)
{
    qsizetype s = sectionIndex(section);
    if (s < 0) {
        m_sections.append(Section{section, {}});
        s = m_sections.size() - 1;
    }
    QList<Entry>& entries = m_sections[s].entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return sameName(e.key, key); });
    if (it != entries.end()) {
        entry.key = it->key; // keep the stored spelling and place
        *it = std::move(entry);
    } else {
        entry.key = key;
        entries.append(std::move(entry));
    }
}

// Tells whether an entry was really removed, which lets callers skip a save that would change
// nothing.
bool SettingsStore::dropEntry(const QString& section, const QString& key)
{
    const qsizetype s = sectionIndex(section);
    if (s < 0)
        return false;
    return m_sections[s].entries.removeIf([&](const Entry& e) { return sameName(e.key, key); }) > 0;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Entry* e = findEntry(section, key);
    // The default stands in for a missing key only; a key stored with an empty value gives "".
    if (!e)
        return defaultValue;
    return e->isBytes ? QString::fromUtf8(e->bytes) : e->text;
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    Entry e;
    e.text = value;
    return setEntry(section, key, std::move(e));
}

QByteArray SettingsStore::readBytes(const QString& section, const QString& key) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return {};
    // A value stored as text is given as its UTF-8 bytes, the reverse of what read does with a
    // byte value.
    return e->isBytes ? e->bytes : e->text.toUtf8();
}

bool SettingsStore::writeBytes(const QString& section, const QString& key, const QByteArray& bytes)
{
    Entry e;
    e.bytes = bytes;
    e.isBytes = true;
    return setEntry(section, key, std::move(e));
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

bool SettingsStore::removeKey(const QString& section, const QString& key)
{
    // A key that is not there counts as success, and the file is not touched.
    return !dropEntry(section, key) || save();
}

// Applies the changes in list order and saves once at the end, so a later change to the same key
// wins. A value equal to the stored one still counts as a change and causes a save.
bool SettingsStore::change(const QString& section, const QList<Change>& changes)
{
    bool changed = false;
    for (const Change& c : changes) {
        if (c.value) {
            Entry e;
            e.text = *c.value;
            putEntry(section, c.key, std::move(e));
            changed = true;
        } else {
            // dropEntry must stand left of the ||: the other way round, it would be skipped as
            // soon as an earlier change had set the flag.
            changed = dropEntry(section, c.key) || changed;
        }
    }
    // As with one value, a failed save keeps the changes for this run.
    return !changed || save();
}

bool SettingsStore::deleteSection(const QString& section)
{
    const qsizetype s = sectionIndex(section);
    if (s < 0)
        return true;
    // As with single values, the section stays gone for this run even when the save fails.
    m_sections.removeAt(s);
    return save();
}

QList<QPair<QString, QString>> SettingsStore::listSection(const QString& section) const
{
    QList<QPair<QString, QString>> list;
    const qsizetype s = sectionIndex(section);
    if (s < 0)
        return list;
    // Entries come in stored order and with their stored spelling.
    for (const Entry& e : m_sections[s].entries)
        list.append({e.key, e.isBytes ? QString::fromUtf8(e.bytes) : e.text});
    return list;
}

QString SettingsStore::boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool SettingsStore::parseBool(const QString& text, bool defaultValue)
{
    const QString t = trimBlanks(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers count as in C: "0" is false, while "1" and "-1" are true. Other text, including an
    // empty one, gives the default.
    if (const auto n = parseInteger(t))
        return *n != 0;
    return defaultValue;
}

std::optional<qint64> SettingsStore::parseInteger(const QString& text)
{
    const QString t = trimBlanks(text);
    qsizetype i = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    // Refuses an empty text as well as a lone sign.
    if (i >= t.size())
        return std::nullopt;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // The digits are already checked, so this can fail only by overflow: 9223372036854775808 is
    // one above the 64-bit maximum and gives nullopt.
    const qint64 value = t.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> SettingsStore::parseNumber(const QString& text)
{
    const QString t = trimBlanks(text);
    qsizetype i = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    int digits = 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        if (t[i] >= u'0' && t[i] <= u'9')
            ++digits;
        else if (t[i] == u'.' && points == 0)
            ++points;
        else
            return std::nullopt;
    }
    // Catches texts with no digit at all, such as "", "-" and ".".
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace tw::platform
