// Paper codes: their display names, the codes the page setup dialog offers, Qt page sizes and the paper text box.
#include "print/PaperNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tw::print {

namespace {

// One row of kPaperNames. The name points at a string literal, so the table can be constexpr and
// nothing has to be freed. Each code may appear once only: knownPaperName stops at the first
// match, so a second row with the same code would never be reached. A row must not have an empty
// name either, because PaperName reads an empty result as "code not in the table".
struct NamedPaper {
    int code;
    const char* name; // UTF-8, spacing as shown to the user
};

// Spacing, "x" versus "×" and half-width kana are kept exactly as users know them.
constexpr NamedPaper kPaperNames[] = {
    {1, "Letter 8 1/2 x 11 in"},
    {2, "Letter Small 8 1/2×11 in"},
    {3, "Tabloid 11 x 17 in"},
    {4, "Ledger 17 x 11 in"},
    {5, "Legal 8 1/2 x 14 in"},
    {6, "Statement 5 1/2 x 8 1/2 in"},
    {7, "Executive 7 1/4 x 10 1/2 in"},
    {8, "A3 297×420 mm"},
    {9, "A4 210×297 mm"},
    {10, "A4 Small 210×297 mm"},
    {11, "A5 148×210 mm"},
    {12, "B4 (JIS) 257 x 364 mm"},
    {13, "B5 (JIS) 182 x 257 mm"},
    {14, "Folio 8 1/2 x 13 in"},
    {15, "Quarto 215 x 275 mm"},
    {16, "10 x 14 in"},
    {17, "11 x 17 in"},
    {18, "Note 8 1/2 x 11 in"},
    {19, "封筒 #9 3 7/8×8 7/8"},
    {20, "封筒 #10 4 1/8 x 9 1/2"},
    {21, "封筒 #11 4 1/2 x 10 3/8"},
    {22, "封筒 #12 4 3/4 x 11"},
    {23, "封筒 #14 5 x 11 1/2"},
    {24, "Cサイズシート"},
    {25, "Dサイズシート"},
    {26, "Eサイズシート"},
    {27, "封筒 DL 110 x 220 mm"},
    {28, "封筒 C5 162 x 229 mm"},
    {29, "封筒 C3  324 x 458 mm"},
    {30, "封筒 C4  229 x 324 mm"},
    {31, "封筒 C6  114 x 162 mm"},
    {32, "封筒 C65 114 x 229 mm"},
    {33, "封筒 B4  250 x 353 mm"},
    {34, "封筒 B5  176 x 250 mm"},
    {35, "封筒 B6  176 x 125 mm"},
    {36, "封筒 110×230mm"},
    {37, "封筒 Monarch 3.875×7.5 in"},
    {38, "6 3/4 封筒 3 5/8×6 1/2 in"},
    {39, "US Std Fanfold 14 7/8×11 in"},
    {40, "German Std Fanfold 8 1/2×12 in"},
    {41, "German Legal Fanfold 8 1/2×13 in"},
    {42, "B4(ISO) 250×353 mm"},
    {43, "ﾊｶﾞｷ 100 x 148 mm"},
    {44, "9×11インチシート"},
    {45, "10 x 11インチシート"},
    {46, "15 x 11インチシート"},
    {47, "封筒 Invite 220 x 220 mm"},
    {50, "レター Extra 9 1/2×12 in"},
    {51, "リーガル Extra 9 1/2×15 in"},
    {52, "Tabloid Extra 11.69 x 18 in"},
    {53, "A4 EXTRA 9,27×12.69 in"},
    {54, "レター Transverse 8 1/2 x 11 in"},
    {55, "A4 Transverse 210×297 mm"},
    {56, "レター Extra Transverse 9 1/2 x 12 in"},
    {57, "SuperA/SuperA/A4 227×356 mm"},
    {58, "SuperB/SuperB/A3 305×487 mm"},
    {59, "レター Plus 8.5×12.69 in"},
    {60, "A4 Plus 210×330 mm"},
    {61, "A5 Transverse 148 x 210 mm"},
    {62, "B5 Transverse 182×257 mm(JISの規格）"},
    {63, "A3 Extra 322 x 445 mm"},
    {64, "A5 Extra 174×235 mm"},
    {65, "B5 Extra 201×276 mm(ISO規格のB5)"},
    {66, "A2 420×594 mm"},
    {67, "A3 Transverse 297×420 mm"},
    {68, "A3 Extra Transverse 322×445 mm"},
    {69, "往復ﾊｶﾞｷ 200 x 148 mm"},
    {70, "A6 105 x 148 mm"},
    {71, "Japanese Envelope Kaku #2"},
    {72, "Japanese Envelope Kaku #3"},
    {73, "Japanese Envelope Chou #3"},
    {74, "Japanese Envelope Chou #4"},
    {75, "Letter Rotated 11 x 8 1/2 in"},
    {76, "A3 Rotated 420 x 297 mm"},
    {77, "A4 Rotated 297 x 210 mm"},
    {78, "A5 Rotated 210 x 148 mm"},
    {79, "B4 (JIS) Rotated 364 x 257 mm"},
    {80, "B5 (JIS) Rotated 257 x 182 mm"},
    {81, "Japanese Postcard Rotated 148 x 100 mm"},
    {82, "Double Japanese Postcard Rotated 148 x 200 mm"},
    {83, "A6 Rotated 148 x 105 mm"},
    {84, "Japanese Envelope Kaku #2 Rotated"},
    {85, "Japanese Envelope Kaku #3 Rotated"},
    {86, "Japanese Envelope Chou #3 Rotated"},
    {87, "Japanese Envelope Chou #4 Rotated"},
    {88, "B6 (JIS) 128 x 182 mm"},
    {89, "B6 (JIS) Rotated 182 x 128 mm"},
    {90, "12 x 11 in"},
    {91, "洋形4号封筒"},
    {92, "洋形4号封筒 Rotated"},
    {93, "PRC 16K 146 x 215 mm"},
    {94, "PRC 32K 97 x 151 mm"},
    {95, "PRC 32K(Big) 97 x 151 mm"},
    {96, "PRC Envelope #1 102 x 165 mm"},
    {97, "PRC Envelope #2 102 x 176 mm"},
    {98, "PRC Envelope #3 125 x 176 mm"},
    {99, "PRC Envelope #4 110 x 208 mm"},
    {100, "PRC Envelope #5 110 x 220 mm"},
    {101, "PRC Envelope #6 120 x 230 mm"},
    {102, "PRC Envelope #7 160 x 230 mm"},
    {103, "PRC Envelope #8 120 x 309 mm"},
    {104, "PRC Envelope #9 229 x 324 mm"},
    {105, "PRC Envelope #10 324 x 458 mm"},
    {106, "PRC 16K Rotated"},
    {107, "PRC 32K Rotated"},
    {108, "PRC 32K(Big) Rotated"},
    {109, "PRC Envelope #1 Rotated 165 x 102 mm"},
    {110, "PRC Envelope #2 Rotated 176 x 102 mm"},
    {111, "PRC Envelope #3 Rotated 176 x 125 mm"},
    {112, "PRC Envelope #4 Rotated 208 x 110 mm"},
    {113, "PRC Envelope #5 Rotated 220 x 110 mm"},
    {114, "PRC Envelope #6 Rotated 230 x 120 mm"},
    {115, "PRC Envelope #7 Rotated 230 x 160 mm"},
    {116, "PRC Envelope #8 Rotated 309 x 120 mm"},
    {117, "PRC Envelope #9 Rotated 324 x 229 mm"},
    {118, "PRC Envelope #10 Rotated 458 x 324 mm"},
    {119, "A3ノビ"},
    {120, "L判"},
    {121, "2L判"},
    {122, "洋形6号封筒"},
    {256, "ﾕｰｻﾞｰ定義ｻｲｽﾞ"},
    {257, "A2 420 x 594 mm"},
    {258, "A3 ﾉﾋﾞ 329 x 483 mm"},
    {259, "AB3 364 x 515 mm"},
    {260, "A6 105 x 148 mm"},
    {263, "ﾊｶﾞｷ 100 x 148 mm"},
    {264, "往復ﾊｶﾞｷ 200 x 148 mm"},
    {268, "六切 203 x 254 mm"},
    {272, "長形3号封筒 120 x 235 mm"},
    {273, "長形4号封筒 90 x 205 mm"},
    {274, "洋形1号封筒 120 x 176 mm"},
    {275, "洋形2号封筒 114 x 162 mm"},
    {276, "洋形3号封筒 98 x 148 mm"},
    {277, "洋形4号封筒 105 x 235 mm"},
    {281, "L判 89 x 127 mm"},
    {284, "2L判 127 x 178 mm"},
    {285, "KGｻｲｽﾞ 102 x 152 mm"},
    {306, "ﾊｲﾋﾞｼﾞｮﾝｻｲｽﾞ 102 x 181 mm"},
};

// Codes whose paper Qt knows at exactly the same size and feed. The first code listed for a
// size is the one a Qt size maps back to; later codes are the same paper under another code.
constexpr std::pair<int, QPageSize::PageSizeId> kQtSizes[] = {
    {1, QPageSize::Letter},
    {2, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {17, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::ExecutiveStandard}, // 7 1/4 × 10 1/2 in; Qt's "Executive" is 7 1/2 × 10 in
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {10, QPageSize::A4},
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14},
    {18, QPageSize::Note},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {24, QPageSize::AnsiC},
    {25, QPageSize::AnsiD},
    {26, QPageSize::AnsiE},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},
    {29, QPageSize::EnvelopeC3},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},
    {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},
    {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
    {39, QPageSize::FanFoldUS},
    {40, QPageSize::FanFoldGerman},
    {41, QPageSize::FanFoldGermanLegal},
    {42, QPageSize::B4},
    {43, QPageSize::Postcard},
    {263, QPageSize::Postcard},
    {44, QPageSize::Imperial9x11},
    {45, QPageSize::Imperial10x11},
    {46, QPageSize::Imperial15x11},
    {47, QPageSize::EnvelopeInvite},
    {50, QPageSize::LetterExtra},
    {51, QPageSize::LegalExtra},
    {52, QPageSize::TabloidExtra},
    {53, QPageSize::A4Extra},
    {57, QPageSize::SuperA},
    {58, QPageSize::SuperB},
    {59, QPageSize::LetterPlus},
    {60, QPageSize::A4Plus},
    {63, QPageSize::A3Extra},
    {64, QPageSize::A5Extra},
    {65, QPageSize::B5Extra},
    {66, QPageSize::A2},
    {257, QPageSize::A2},
    {69, QPageSize::DoublePostcard},
    {264, QPageSize::DoublePostcard},
    {70, QPageSize::A6},
    {260, QPageSize::A6},
    {71, QPageSize::EnvelopeKaku2},
    {72, QPageSize::EnvelopeKaku3},
    {73, QPageSize::EnvelopeChou3},
    {272, QPageSize::EnvelopeChou3},
    {74, QPageSize::EnvelopeChou4},
    {273, QPageSize::EnvelopeChou4},
    {88, QPageSize::JisB6},
    {90, QPageSize::Imperial12x11},
    {91, QPageSize::EnvelopeYou4},
    {277, QPageSize::EnvelopeYou4},
    {93, QPageSize::Prc16K},
    {94, QPageSize::Prc32K},
    {95, QPageSize::Prc32KBig},
    {96, QPageSize::EnvelopePrc1},
    {97, QPageSize::EnvelopePrc2},
    {98, QPageSize::EnvelopePrc3},
    {99, QPageSize::EnvelopePrc4},
    {100, QPageSize::EnvelopePrc5},
    {101, QPageSize::EnvelopePrc6},
    {102, QPageSize::EnvelopePrc7},
    {103, QPageSize::EnvelopePrc8},
    {104, QPageSize::EnvelopePrc9},
    {105, QPageSize::EnvelopePrc10},
};

// Expands the runs below into the flat list that offeredPaperCodes keeps. The order of the runs is
// the order of the result, and it is not numeric throughout: 1 and 256 come last, after 306.
// Sorting or merging the runs would therefore change the order of the size list. A code put into
// two runs would be listed twice, as nothing here removes duplicates.
QList<int> buildOfferedCodes()
{
    // Runs of consecutive codes, as first and last.
    constexpr std::pair<int, int> kRuns[] = {
        {2, 2},     {6, 7},     {9, 11},    {13, 13},   {15, 15},   {18, 28},   {31, 32},
        {34, 39},   {43, 47},   {53, 55},   {61, 62},   {64, 65},   {69, 75},   {77, 78},
        {80, 102},  {106, 115}, {120, 122}, {260, 260}, {263, 264}, {268, 268}, {272, 277},
        {281, 281}, {284, 285}, {306, 306}, {1, 1},     {256, 256},
    };
    // Both ends of a run belong to it: {9, 11} adds 9, 10 and 11, and {2, 2} adds just 2. A run
    // may only span codes that have a row in kPaperNames, otherwise PaperName shows the catch-all
    // text for the extra ones. This is why {43, 47} stops before 48 and 49, which have no row.
    QList<int> codes;
    for (const auto& [first, last] : kRuns)
        for (int code = first; code <= last; ++code)
            codes.append(code);
    return codes;
}

} // namespace

// Looks the code up by value in kPaperNames. The code can't serve as an index, because the table
// has gaps, for example at 48 and 49 and from 123 to 255.
QString knownPaperName(int paperCode)
{
    // A linear search, so the rows need no particular order and a new one can go anywhere. Zero
    // and negative codes need no check of their own: they match no row and end up as unknown.
    const auto it = std::find_if(std::begin(kPaperNames), std::end(kPaperNames),
                                 [paperCode](const NamedPaper& p) { return p.code == paperCode; });
    // The names hold kana, kanji and "×" as UTF-8 bytes, so they have to be decoded with fromUtf8;
    // a Latin-1 conversion would garble them. The null string returned for an unknown code also
    // counts as empty.
    return it == std::end(kPaperNames) ? QString() : QString::fromUtf8(it->name);
}

// Unlike knownPaperName this never returns an empty string, so its result can be shown as it is.
// Callers that must tell a known code from an unknown one need knownPaperName instead.
QString PaperName(int paperCode)
{
    const QString name = knownPaperName(paperCode);
    // Code 48, for example, has no row and gets the catch-all text, while 256 has a row of its own
    // and keeps its user-defined name.
    return name.isEmpty() ? QStringLiteral("その他のサイズ") : name;
}

const QList<int>& offeredPaperCodes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. The language guarantees that the initialisation runs
    // once even if several threads make the first call together.
    static const QList<int> codes = buildOfferedCodes();
    return codes;
}

// Having a name or being offered in the dialog doesn't imply a Qt size: 256, 268 and 306 are
// offered but have no entry in kQtSizes. Callers have to handle nullopt for such codes and take
// the paper size from elsewhere.
std::optional<QPageSize::PageSizeId> pageSizeIdForPaperCode(int paperCode)
{
    // Each code occurs once in kQtSizes, so the order of the entries doesn't matter in this
    // direction. It does matter in paperCodeForPageSizeId, which searches the same table by its
    // other column.
    for (const auto& [code, id] : kQtSizes)
        if (code == paperCode)
            return id;
    return std::nullopt;
}

// Not a full inverse of pageSizeIdForPaperCode: 17 becomes Tabloid, and Tabloid becomes 3. A code
// that has to survive unchanged must be kept itself rather than recovered from the Qt size.
std::optional<int> paperCodeForPageSizeId(QPageSize::PageSizeId id)
{
    // The search stops at the first entry with this size, so the order within kQtSizes decides the
    // answer. Postcard gives 43 because {43, Postcard} stands before {263, Postcard}; swapping the
    // two would change the code reported for that paper.
    for (const auto& [code, qtId] : kQtSizes)
        if (qtId == id)
            return code;
    // QPageSize::Custom ends here too, as no entry lists it.
    return std::nullopt;
}

// The paper code is used only when the driver's name is empty. With no driver name, code 9 and
// orientation 1 give "A4 210×297 mm 縦印刷".
QString paperBoxText(const QString& driverPaperName, int paperCode, int orientation)
{
    // PaperName supplies a text for unknown codes as well, so the box is never left with the
    // orientation alone: code 48 with orientation 2 reads "その他のサイズ 横印刷".
    QString text = driverPaperName.isEmpty() ? PaperName(paperCode) : driverPaperName;
    // The suffixes bring their own leading space, so the name is joined to them without a
    // separator.
    if (orientation == 1)
        text += QStringLiteral(" 縦印刷");
    else if (orientation == 2)
        text += QStringLiteral(" 横印刷");
    return text;
}

} // namespace tw::print
