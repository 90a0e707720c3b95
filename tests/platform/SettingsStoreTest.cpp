// The options store: matching of names, absent and empty values, order, raw bytes, escaping and damaged files.
#include "platform/SettingsStore.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using tw::platform::SettingsStore;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so a comparison with
// non-empty expected bytes also fails when the file is missing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder is made first, because opening a QFile for writing does not create missing folders.
// The ASSERT macros need a function returning void, and a failed one leaves only this helper: the
// test that called it goes on.
void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// GoogleTest builds a new fixture object for each test, so each starts with its own environment
// and no options file. Tests that write straight away thus also need the store to make the
// "settings" folder itself.
class SettingsStoreFixture : public ::testing::Test {
protected:
    // Each call gives the same path, so a second SettingsStore built on it sees only what the
    // first one got into the file. The tests use such a second store to tell saved values from
    // values held in memory.
    QString iniPath() const { return env.path() + "/settings/Trawell.ini"; }
    tw::test::IsolatedEnvironment env;
};

} // namespace

using SettingsStoreTest = SettingsStoreFixture;

TEST_F(SettingsStoreTest, KeysMatchWithoutRegardToCase)
{
    SettingsStore store(iniPath());
    ASSERT_TRUE(store.write("Startup", "FormHeight", "6735"));
    ASSERT_TRUE(store.write("startup", "Formheight", "5000")); // the close-down's spelling

    EXPECT_EQ(store.read("Startup", "FormHeight", "x"), "5000");
    EXPECT_EQ(store.read("STARTUP", "FORMHEIGHT", "x"), "5000");
    const auto list = store.listSection("Startup");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].first, "FormHeight"); // first spelling kept, no duplicate

    // The single entry must hold in the file too: two spellings saved as two lines would show up
    // here, though the first store looked right.
    SettingsStore reread(iniPath());
    EXPECT_EQ(reread.read("startUP", "formHEIGHT", "x"), "5000");
    EXPECT_EQ(reread.listSection("Startup").size(), 1);
}

TEST_F(SettingsStoreTest, AbsentKeyGivesDefaultButEmptyValueGivesEmptyText)
{
    SettingsStore store(iniPath());
    EXPECT_EQ(store.read("Startup", "ScannerName", "default"), "default");
    EXPECT_FALSE(store.contains("Startup", "ScannerName"));

    // Writing empty text stores a value and does not remove the key. From here on the default must
    // no longer be given, neither by this store nor by one reading the file afresh.
    ASSERT_TRUE(store.write("Startup", "ScannerName", ""));
    EXPECT_TRUE(store.contains("Startup", "ScannerName"));
    EXPECT_EQ(store.read("Startup", "ScannerName", "default"), "");
    EXPECT_EQ(SettingsStore(iniPath()).read("Startup", "ScannerName", "default"), "");
    // A key of another section is not found.
    EXPECT_EQ(store.read("Printer", "ScannerName", "d"), "d");
}

// The keys go in as 2, 10, 1, which is neither number order (1, 2, 10) nor text order (1, 10, 2),
// so a store that sorts its keys fails either way.
TEST_F(SettingsStoreTest, SectionIsListedInStoredOrder)
{
    SettingsStore store(iniPath());
    for (const auto& [key, value] : {std::pair{"2", "山田"}, {"10", "鈴木"}, {"1", "佐藤"}})
        ASSERT_TRUE(store.write("StampName", key, value));
    ASSERT_TRUE(store.write("StampName", "10", "田中")); // replaced in place

    const QList<QPair<QString, QString>> expected{{"2", "山田"}, {"10", "田中"}, {"1", "佐藤"}};
    EXPECT_EQ(store.listSection("StampName"), expected);
    EXPECT_EQ(SettingsStore(iniPath()).listSection("stampname"), expected);
    EXPECT_TRUE(store.listSection("NoSuchSection").isEmpty());
}

TEST_F(SettingsStoreTest, DeleteSectionRemovesOnlyThatSection)
{
    SettingsStore store(iniPath());
    ASSERT_TRUE(store.write("StampName", "1", "山田"));
    ASSERT_TRUE(store.write("StampName", "2", "鈴木"));
    ASSERT_TRUE(store.write("Startup", "FontSize", "12"));

    ASSERT_TRUE(store.deleteSection("STAMPNAME"));
    EXPECT_TRUE(store.listSection("StampName").isEmpty());
    EXPECT_EQ(store.read("StampName", "1", "none"), "none");
    // Key 2 was deleted with the section and must not come back when the section is made anew: the
    // reread below expects key 1 alone, with its new value.
    ASSERT_TRUE(store.write("StampName", "1", "佐藤")); // rewritten in full afterwards

    SettingsStore reread(iniPath());
    const QList<QPair<QString, QString>> expected{{"1", "佐藤"}};
    EXPECT_EQ(reread.listSection("StampName"), expected);
    EXPECT_EQ(reread.read("Startup", "FontSize"), "12");
    // Deleting a section that is not there counts as success, since the state asked for already
    // holds.
    EXPECT_TRUE(reread.deleteSection("NoSuchSection"));
}

TEST_F(SettingsStoreTest, RemoveKeyLeavesTheOthers)
{
    SettingsStore store(iniPath());
    ASSERT_TRUE(store.write("Startup", "A", "1"));
    ASSERT_TRUE(store.write("Startup", "B", "2"));
    ASSERT_TRUE(store.removeKey("Startup", "a"));
    EXPECT_FALSE(store.contains("Startup", "A"));
    SettingsStore reread(iniPath());
    EXPECT_FALSE(reread.contains("Startup", "A"));
    EXPECT_EQ(reread.read("Startup", "B"), "2");
}

// The 256 values include NUL, CR, LF, "=", "[" and bytes that are not valid UTF-8, which would
// break a line-based text file if stored as they are. The reversed copy moves the edges: it starts
// with 0xFF and ends with NUL.
TEST_F(SettingsStoreTest, RawBytesRoundTripEveryByteValue)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QByteArray reversed = all;
    std::reverse(reversed.begin(), reversed.end());
    {
        SettingsStore store(iniPath());
        ASSERT_TRUE(store.writeBytes("Printer", "Printer A", all));
        ASSERT_TRUE(store.writeBytes("Printer", "Printer B", reversed));
        ASSERT_TRUE(store.writeBytes("Printer", "Empty", QByteArray()));
        EXPECT_EQ(store.readBytes("Printer", "Printer A"), all);
    }
    SettingsStore reread(iniPath());
    EXPECT_EQ(reread.readBytes("Printer", "printer a"), all);
    EXPECT_EQ(reread.readBytes("Printer", "Printer B"), reversed);
    // An empty value and an absent key both read as empty bytes, so only contains() tells them
    // apart.
    EXPECT_TRUE(reread.contains("Printer", "Empty"));
    EXPECT_TRUE(reread.readBytes("Printer", "Empty").isEmpty());
    EXPECT_TRUE(reread.readBytes("Printer", "Absent").isEmpty());
}

TEST_F(SettingsStoreTest, TextLookingLikeTheBytesMarkerStaysText)
{
    // The text is eleven characters and starts with one backslash. It must come back unchanged
    // from read(), and readBytes() must give the text's own UTF-8 bytes, not something decoded
    // from the part after the colon.
    const QString tricky = "\\bytes:AAEC";
    ASSERT_TRUE(SettingsStore(iniPath()).write("Startup", "Name", tricky));
    SettingsStore reread(iniPath());
    EXPECT_EQ(reread.read("Startup", "Name"), tricky);
    EXPECT_EQ(reread.readBytes("Startup", "Name"), tricky.toUtf8());
}

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the fixture's own.
class SettingsStoreValueTest : public SettingsStoreFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsStoreValueTest, ValueRoundTripsExactly)
{
    const QString value = QString::fromUtf8(GetParam());
    ASSERT_TRUE(SettingsStore(iniPath()).write("Startup", "Value", value));
    SettingsStore reread(iniPath());
    // The default is a text that no parameter uses, so a lost key shows as "<absent>" and cannot
    // pass for a value.
    EXPECT_EQ(reread.read("Startup", "Value", "<absent>"), value);
    // A value must not spill into further lines. "[Startup]\nFontSize=99" written raw would be
    // read as a section line and a second key, and the count would no longer be 1.
    EXPECT_EQ(reread.listSection("Startup").size(), 1);
}

// The values hold what an INI reader gives a meaning to: separators, comment signs, section
// brackets, blanks at the ends, line breaks and backslashes before letters that could be escapes.
// The last literal is split in two because a hex escape takes in all hex digits that follow, and
// the "b" of "bom" is one.
INSTANTIATE_TEST_SUITE_P(
    SpecialCharacters, SettingsStoreValueTest,
    ::testing::Values("=", "a=b=c", ";not a comment", "#not a comment", "[Section]", "[Startup]\nFontSize=99",
                      "  leading", "trailing  ", " ", "\t", "line1\nline2", "cr\r", "\r\n", "\n", "C:\\temp\\x41",
                      "\\", "\\\\", "\\n", "\\x0A", "end\\", "\x01\x1f\x7f", "ＭＳ 明朝", "全角　スペース　",
                      "😀𠮷", "\xef\xbb\xbf" "bom-first"));

class SettingsStoreNameTest : public SettingsStoreFixture, public ::testing::WithParamInterface<const char*> {};

// Printer device names become keys, so names need the same care as values.
TEST_P(SettingsStoreNameTest, KeyAndSectionNamesRoundTrip)
{
    // The same name is tried in both places, as a key in "Printer" and as a section of its own,
    // since different characters are special in each.
    const QString name = QString::fromUtf8(GetParam());
    {
        SettingsStore store(iniPath());
        ASSERT_TRUE(store.write("Printer", name, "key"));
        ASSERT_TRUE(store.write(name, "k", "section"));
    }
    SettingsStore reread(iniPath());
    EXPECT_EQ(reread.read("Printer", name), "key");
    EXPECT_EQ(reread.read(name, "k"), "section");
    ASSERT_EQ(reread.listSection("Printer").size(), 1);
    EXPECT_EQ(reread.listSection("Printer")[0].first, name);
}

// Blanks around a name count here, while HandWrittenFileIsRead expects unmarked blanks in the file
// to be dropped. The store therefore has to write " spaced " in a form its reader can tell from
// padding. The empty name is a valid name too.
INSTANTIATE_TEST_SUITE_P(SpecialCharacters, SettingsStoreNameTest,
                         ::testing::Values("HP LaserJet 4 = PCL", "[x]", "]", ";semi", "#hash", " spaced ",
                                           "back\\slash", "two\nlines", "キヤノン LBP", ""));

TEST_F(SettingsStoreTest, HandWrittenFileIsRead)
{
    // CRLF endings, a byte order mark, comments, blanks around names and a path with backslashes.
    writeFileBytes(iniPath(), "\xEF\xBB\xBF; options\r\n"
                              "\r\n"
                              "  [ Startup ]  \r\n"
                              "# comment\r\n"
                              "  FormWidth =9600\r\n"
                              "PicPath=C:\\forms\\temp\r\n"
                              "FontName=\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D\r\n");
    SettingsStore store(iniPath());
    EXPECT_EQ(store.read("Startup", "FormWidth"), "9600");
    EXPECT_EQ(store.read("Startup", "PicPath"), "C:\\forms\\temp"); // \f and \t are no escapes
    EXPECT_EQ(store.read("Startup", "FontName"), "ＭＳ 明朝");
    // The write matters for the next check: as the damaged-file tests show, a backup has to be
    // there once a write has replaced a file that was not fully understood.
    ASSERT_TRUE(store.write("Startup", "FormTop", "0"));
    EXPECT_FALSE(QFile::exists(iniPath() + ".bad")); // nothing was lost, so no backup
}

// The name becomes part of the test's name, so it may hold only letters and digits. The content is
// a QByteArray because it can contain NUL bytes.
struct DamagedFile {
    const char* name;
    QByteArray bytes;
};

class SettingsStoreDamagedTest : public SettingsStoreFixture, public ::testing::WithParamInterface<DamagedFile> {};

// Reading falls back to defaults, and the damaged line does not count as a stored key. After the
// first write the old bytes must be in the ".bad" file unchanged, while the options file is
// readable again.
TEST_P(SettingsStoreDamagedTest, DamagedFileGivesDefaultsAndIsKeptAsBackup)
{
    writeFileBytes(iniPath(), GetParam().bytes);
    SettingsStore store(iniPath());
    EXPECT_EQ(store.read("Startup", "FormState", "2"), "2");
    EXPECT_FALSE(store.contains("Startup", "FormState"));
    EXPECT_TRUE(store.listSection("Startup").isEmpty());

    ASSERT_TRUE(store.write("Startup", "FormState", "0"));
    EXPECT_EQ(fileBytes(iniPath() + ".bad"), GetParam().bytes);
    EXPECT_EQ(SettingsStore(iniPath()).read("Startup", "FormState"), "0");
}

// The length 22 is given because a plain literal would end at the NUL: 9 bytes for "[Startup]", 1
// for the NUL, 11 for "FormState=1" and 1 for the line break.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreDamagedTest,
    ::testing::Values(DamagedFile{"InvalidUtf8", "[Startup]\nFormState=\xff\xfe\x81\n"},
                      DamagedFile{"NulBytes", QByteArray("[Startup]\0FormState=1\n", 22)},
                      DamagedFile{"Binary", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452deadbeef")},
                      DamagedFile{"KeyOutsideSection", "FormState=1\n"},
                      DamagedFile{"NoSectionsAtAll", "just some words\nand more\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, UnderstoodLinesOfAPartlyDamagedFileSurvive)
{
    const QByteArray old = "[Startup]\nFontSize=10.5\nthis line means nothing\nFontBold=True\n";
    writeFileBytes(iniPath(), old);
    SettingsStore store(iniPath());
    EXPECT_EQ(store.read("Startup", "FontSize"), "10.5");
    EXPECT_EQ(store.read("Startup", "FontBold"), "True");
    ASSERT_TRUE(store.write("Startup", "FontItalic", "False"));
    // The backup holds the whole old file, not just the line that was dropped, so nothing is lost
    // when the new file leaves that line out.
    EXPECT_EQ(fileBytes(iniPath() + ".bad"), old);
    EXPECT_FALSE(fileBytes(iniPath()).contains("means nothing"));
}

TEST_F(SettingsStoreTest, UnreadableFileGivesDefaultsAndWritesFail)
{
    // mkpath makes a folder of the last part of the path as well, so the options file's own name
    // is taken. This stops root too, unlike permissions.
    QDir().mkpath(iniPath()); // a folder where the file should be
    SettingsStore store(iniPath());
    EXPECT_EQ(store.read("Startup", "FormWidth", "9600"), "9600");
    EXPECT_FALSE(store.write("Startup", "FormWidth", "100"));
    EXPECT_FALSE(store.writeBytes("Printer", "P", "x"));
    // A failed save must not clear the folder away to make room for the file.
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
}

using tw::test::FileSizeLimit;

TEST_F(SettingsStoreTest, FailedWriteLeavesTheOldFileWhole)
{
    SettingsStore store(iniPath());
    ASSERT_TRUE(store.write("Startup", "FormWidth", "9600"));
    const QByteArray before = fileBytes(iniPath());
    bool written = true;
    {
        // The limit leaves 64 bytes beyond the present file, far too few for 5000 characters, so
        // the save breaks off part way. The block ends the limit before the later write, which has
        // to succeed.
        FileSizeLimit limit(before.size() + 64);
        ASSERT_TRUE(limit.active());
        written = store.write("Startup", "FontName", QString(5000, QChar(u'明')));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(iniPath()), before);
    // The old file must be the only one left: no half-written temporary file and no ".bad" copy.
    EXPECT_EQ(QDir(QFileInfo(iniPath()).absolutePath()).entryList(QDir::Files), QStringList{"Trawell.ini"});
    EXPECT_EQ(SettingsStore(iniPath()).read("Startup", "FontName", "none"), "none");
    // The value stays in effect for the run and reaches the file with the next successful write.
    ASSERT_TRUE(store.write("Startup", "FormTop", "0"));
    EXPECT_EQ(SettingsStore(iniPath()).read("Startup", "FontName"), QString(5000, QChar(u'明')));
}

TEST_F(SettingsStoreTest, WriteIntoReadOnlyFolderFailsAndKeepsOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not restrict root";
    SettingsStore store(iniPath());
    ASSERT_TRUE(store.write("Startup", "FormWidth", "9600"));
    const QByteArray before = fileBytes(iniPath());
    const QString folder = QFileInfo(iniPath()).absolutePath();
    // The file itself stays writable and only its folder is closed. The write must fail all the
    // same, so it depends on making a new file in the folder and not on overwriting the old one in
    // place. The rights are put back before the checks so that the folder can be cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const bool written = store.write("Startup", "FormWidth", "1");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(iniPath()), before);
}

// Several keys of a section set and removed at once reach the file in one save, all or none; a
// batch that changes nothing (a key removed that is not there) writes nothing.
TEST_F(SettingsStoreTest, ABatchOfChangesIsSavedWholeOrNotAtAll)
{
    SettingsStore store(iniPath());
    ASSERT_TRUE(store.write("RecentFiles", "Overlay1", "a"));
    ASSERT_TRUE(store.write("RecentFiles", "overlay2", "b"));
    ASSERT_TRUE(store.write("Startup", "FormWidth", "9600"));
    // One call replaces, removes and adds, with names matched in any case. Overlay1 keeps its
    // place and first spelling though given as "OVERLAY1", std::nullopt removes overlay2, and
    // Overlay3 goes to the end.
    ASSERT_TRUE(store.change("RecentFiles", {{"OVERLAY1", "c"}, {"Overlay2", std::nullopt}, {"Overlay3", "d"}}));
    SettingsStore reread(iniPath());
    EXPECT_EQ(reread.listSection("RecentFiles"),
              (QList<QPair<QString, QString>>{{"Overlay1", "c"}, {"Overlay3", "d"}}));
    EXPECT_EQ(reread.read("Startup", "FormWidth"), "9600");

    // With the file gone, any save would create it again. Its absence after the two calls shows
    // that they wrote nothing, though both report success.
    ASSERT_TRUE(QFile::remove(iniPath()));
    EXPECT_TRUE(store.change("RecentFiles", {{"Overlay9", std::nullopt}}));
    EXPECT_TRUE(store.change("Elsewhere", {}));
    EXPECT_FALSE(QFile::exists(iniPath()));
    ASSERT_TRUE(store.write("Startup", "FormWidth", "9600"));

    const QByteArray before = fileBytes(iniPath());
    bool saved = true;
    {
        // Removing Overlay1 frees a few bytes, but the 200 letters for Overlay3 still do not fit.
        // The removal alone must not reach the file either.
        FileSizeLimit limit(before.size() + 8);
        ASSERT_TRUE(limit.active());
        saved = store.change("RecentFiles", {{"Overlay1", std::nullopt}, {"Overlay3", QString(200, QChar(u'x'))}});
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileBytes(iniPath()), before);
    // As with one value, the changes stay in effect for the run.
    EXPECT_FALSE(store.contains("RecentFiles", "Overlay1"));
}

TEST_F(SettingsStoreTest, UserStoreLivesInTheConfigFolderAndIsSharedBetweenInstances)
{
    const QString expected = env.configHome() + "/Trawell/Trawell.ini";
    EXPECT_EQ(SettingsStore::defaultFilePath(), expected);
    SettingsStore first;
    ASSERT_TRUE(first.write("Startup", "NowPrinter", "PDF"));
    EXPECT_TRUE(QFileInfo(expected).isFile());
    // The first store is still open here, so its value must already be in the file when write()
    // returns, not only when the store is destroyed.
    SettingsStore second;
    EXPECT_EQ(second.read("Startup", "nowprinter"), "PDF");
}

TEST(SettingsStoreValues, BoolText)
{
    EXPECT_EQ(SettingsStore::boolText(true), "True");
    EXPECT_EQ(SettingsStore::boolText(false), "False");
}

// Where the text is understood, the default is the opposite of the expected result, so falling
// back to the default cannot pass unnoticed.
struct BoolCase {
    const char* text;
    bool defaultValue;
    bool expected;
};

class SettingsStoreBoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(SettingsStoreBoolTest, ParseBool)
{
    EXPECT_EQ(SettingsStore::parseBool(GetParam().text, GetParam().defaultValue), GetParam().expected)
        << GetParam().text;
}

// Whole numbers count as true unless zero, so "-1" is true. Text that is not understood gives the
// default: "Truex" is no prefix match, and "0.5" gives false because the default is false.
INSTANTIATE_TEST_SUITE_P(Texts, SettingsStoreBoolTest,
                         ::testing::Values(BoolCase{"True", false, true}, BoolCase{"False", true, false},
                                           BoolCase{"TRUE", false, true}, BoolCase{"false", true, false},
                                           BoolCase{" True ", false, true}, BoolCase{"-1", false, true},
                                           BoolCase{"0", true, false}, BoolCase{"1", false, true},
                                           BoolCase{"", true, true}, BoolCase{"", false, false},
                                           BoolCase{"yes", false, false}, BoolCase{"Truex", true, true},
                                           BoolCase{"0.5", false, false}));

// std::nullopt keeps refused text apart from a valid 0.
struct IntegerCase {
    const char* text;
    std::optional<qint64> expected;
};

class SettingsStoreIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(SettingsStoreIntegerTest, ParseIntegerAcceptsOnlyWholeNumbers)
{
    EXPECT_EQ(SettingsStore::parseInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

// The largest 64-bit value is accepted and the next one is refused, not wrapped or cut to the
// limit. Blanks are allowed around the number but not inside it, and full-width digits do not
// count as digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsStoreIntegerTest,
    ::testing::Values(IntegerCase{"100000", 100000}, IntegerCase{"-250", -250}, IntegerCase{"+7", 7},
                      IntegerCase{" 42\t", 42}, IntegerCase{"0", 0},
                      IntegerCase{"9223372036854775807", std::numeric_limits<qint64>::max()},
                      IntegerCase{"9223372036854775808", std::nullopt}, IntegerCase{"abc", std::nullopt},
                      IntegerCase{"12x", std::nullopt}, IntegerCase{"12.5", std::nullopt},
                      IntegerCase{"1 2", std::nullopt}, IntegerCase{"", std::nullopt}, IntegerCase{"-", std::nullopt},
                      IntegerCase{"0x10", std::nullopt}, IntegerCase{"１２", std::nullopt},
                      IntegerCase{"1e3", std::nullopt}));

struct NumberCase {
    const char* text;
    std::optional<double> expected;
};

class SettingsStoreNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Comparing doubles exactly works here because the expected values, such as 10.5 and -0.25, have
// an exact binary form.
TEST_P(SettingsStoreNumberTest, ParseNumberAcceptsPlainDecimals)
{
    EXPECT_EQ(SettingsStore::parseNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

// Digits may be missing on one side of the point but not on both: ".5" and "3." pass, "." does
// not. Exponents and "nan", which general number parsers often take, are refused, and so is a
// decimal comma.
INSTANTIATE_TEST_SUITE_P(Texts, SettingsStoreNumberTest,
                         ::testing::Values(NumberCase{"10.5", 10.5}, NumberCase{"12", 12.0}, NumberCase{"-0.25", -0.25},
                                           NumberCase{" 9600 ", 9600.0}, NumberCase{".5", 0.5}, NumberCase{"3.", 3.0},
                                           NumberCase{"1e3", std::nullopt}, NumberCase{"1.2.3", std::nullopt},
                                           NumberCase{".", std::nullopt}, NumberCase{"nan", std::nullopt},
                                           NumberCase{"10,5", std::nullopt}, NumberCase{"", std::nullopt}));
