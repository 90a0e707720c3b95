// The per-user options store of "Trawell": sections of case-insensitive keys with text values, kept in Trawell.ini.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tw::platform {

// The store is loaded once when constructed and every change is written through to the
// file at once, replacing it atomically (a failed write leaves the old file as it was).
// Use one store per file in a process: a second store sees what was on disk when it was made.
//
// File format (UTF-8, written in full on every change):
//     ; comment
//     [Section]
//     Key=value
// Section and key names match without regard to letter case; a write keeps the spelling and
// position of the name already stored. Blanks around names are ignored when reading.
// A value is everything after the first "=", blanks included, with these escapes:
//     \\  backslash      \n  line feed      \r  carriage return
//     \xHH  any other control character (and, in names, = [ ] ; # and edge spaces)
// A backslash followed by anything else is read as a plain backslash, so hand-written
// paths like C:\temp still read as written (one like C:\new needs C:\\new). Raw bytes are stored as "\bytes:" + base64;
// no text value can produce that, because a text backslash is always written doubled.
//
// A file that is not UTF-8 text (invalid sequences, NUL bytes), too large, or unreadable
// is treated as empty: every read gives its default. Lines that cannot be understood are
// skipped. In both cases the first successful write first copies the old file to
// "Trawell.ini.bad" (replacing an older copy), since the rewrite drops what was not understood.
class SettingsStore {
public:
    // The store of the current user: <generic config folder>/Trawell/Trawell.ini.
    SettingsStore();
    explicit SettingsStore(const QString& filePath);

    // The folder of the user's settings file (also home of the single-instance lock).
    static QString defaultFolder();
    static QString defaultFilePath();
    QString filePath() const { return m_path; }

    // The stored text; defaultValue when the key is absent; "" when it is stored empty.
    // A raw-byte value reads as its bytes taken as UTF-8.
    QString read(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool write(const QString& section, const QString& key, const QString& value);

    // Raw bytes, absent → empty. A text value reads as its UTF-8 bytes.
    QByteArray readBytes(const QString& section, const QString& key) const;
    bool writeBytes(const QString& section, const QString& key, const QByteArray& bytes);

    // Several text values of one section set (a value) or removed (nullopt) in one save: the file
    // holds all of the changes or, when the save fails, none of them. True when nothing changed.
    struct Change {
        QString key;
        std::optional<QString> value;
    };
    bool change(const QString& section, const QList<Change>& changes);

    bool contains(const QString& section, const QString& key) const;
    // Both return true when the key or section is gone afterwards (also when it never was),
    // false only when the file could not be saved.
    bool removeKey(const QString& section, const QString& key);
    bool deleteSection(const QString& section);
    // Key and text of every value of a section, in stored order.
    QList<QPair<QString, QString>> listSection(const QString& section) const;

    // Value texts of the options.
    static QString boolText(bool value); // "True" / "False"
    // "True"/"False" in any letter case, or a whole number (0 false, any other true, as
    // older files may hold -1); anything else gives defaultValue.
    static bool parseBool(const QString& text, bool defaultValue);
    // A whole decimal number with optional sign, blanks around allowed; nothing else
    // ("abc", "12x", "12.5", "", out of 64-bit range → nullopt).
    static std::optional<qint64> parseInteger(const QString& text);
    // A decimal number such as "10.5" or "-3" (no exponent), blanks around allowed.
    static std::optional<double> parseNumber(const QString& text);

private:
    struct Entry {
        QString key;
        QString text;
        QByteArray bytes;
        bool isBytes = false;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    void load();
    bool save();
    QByteArray serialise() const;
    bool setEntry(const QString& section, const QString& key, Entry entry);
    void putEntry(const QString& section, const QString& key, Entry entry);
    bool dropEntry(const QString& section, const QString& key);
    const Entry* findEntry(const QString& section, const QString& key) const;
    qsizetype sectionIndex(const QString& name) const;

    QString m_path;
    QList<Section> m_sections;
    bool m_backupBeforeSave = false; // the old file holds something the store could not read
};

} // namespace tw::platform
