// The size and paper source lists of the page setup dialog.
#include "print/PaperNames.h"
#include "print/dialogs/PaperChoices.h"

#include <gtest/gtest.h>

using namespace tw::print;

namespace {

// Checks how the size and source lists are built from what a printer offers and how an entry is
// picked from its settings. The builders take the printer's sizes or sources, with the record
// deciding whether sizes are listed at all; the index functions then look up the record's values
// in the finished list. codesOf() reduces size entries to their paper codes so that contents and
// order are compared together.
QList<int> codesOf(const QList<PaperChoice>& choices)
{
    QList<int> codes;
    for (const PaperChoice& c : choices)
        codes.append(c.code);
    return codes;
}

TEST(PaperSizeList, NeverOffersA3OrB4EvenWhenThePrinterHasThem)
{
    const QList<QPageSize::PageSizeId> all{QPageSize::A3, QPageSize::JisB4, QPageSize::A4, QPageSize::A5};
    const QList<int> codes = codesOf(paperSizeChoices(all, PrinterSettingsRecord{}));
    EXPECT_FALSE(codes.contains(8));
    EXPECT_FALSE(codes.contains(12));
    EXPECT_EQ(codes, QList<int>({9, 11}));
}

TEST(PaperSizeList, FollowsTheOfferedOrderAndListsEachSizeOnce)
{
    // Letter is offered first and A5 last, yet the result runs A4, A5, B5, Letter: the order is
    // the list's own, not the printer's.
    const QList<QPageSize::PageSizeId> sizes{QPageSize::Letter, QPageSize::A4, QPageSize::JisB5, QPageSize::A5};
    const QList<PaperChoice> choices = paperSizeChoices(sizes, PrinterSettingsRecord{});
    // A4 Small (10) and Letter Small (2) are the same papers as A4 and Letter; Letter comes last.
    EXPECT_EQ(codesOf(choices), QList<int>({9, 11, 13, 1}));
    EXPECT_EQ(choices[0].name, QStringLiteral("A4 210×297 mm"));
}

TEST(PaperSizeList, UserDefinedSizeOnlyWhileThePaperHasNoCode)
{
    PrinterSettingsRecord custom;
    custom.dmPaperSize = kUserDefinedPaperCode;
    custom.pageSizeId = QPageSize::Custom;
    EXPECT_EQ(codesOf(paperSizeChoices({QPageSize::A4}, custom)), QList<int>({9, 256}));
    EXPECT_EQ(codesOf(paperSizeChoices({QPageSize::A4}, PrinterSettingsRecord{})), QList<int>({9}));
}

TEST(PaperSizeList, IsEmptyWhenTheSettingsCarryNoPaperSize)
{
    PrinterSettingsRecord r;
    // The paper size bit is left out, so the code in dmPaperSize is not to be used.
    r.dmFields = kFieldOrientation;
    EXPECT_TRUE(paperSizeChoices({QPageSize::A4}, r).isEmpty());
}

TEST(PaperSizeList, SelectsTheEntryCarryingTheCodeElseTheFirst)
{
    const QList<PaperChoice> choices{{9, "A4"}, {11, "A5"}};
    EXPECT_EQ(indexOfPaperCode(choices, 11), 1);
    EXPECT_EQ(indexOfPaperCode(choices, 70), 0);
    // An empty list has no first entry, so callers get −1 and must not index with it.
    EXPECT_EQ(indexOfPaperCode({}, 9), -1);
}

TEST(PaperSourceList, ShowsKiteichiWhenThePrinterNamesNoSource)
{
    const QList<PaperSource> choices = paperSourceChoices({});
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].label, QStringLiteral("規定値"));
    EXPECT_EQ(choices[0].code, 0);
}

TEST(PaperSourceList, SelectsByTrayNameThenByCodeElseTheFirst)
{
    const QList<PaperSource> trays{{1, "auto", "自動"}, {2, "tray-1", "トレイ 1"}, {3, "manual", "手差し"}};
    PrinterSettingsRecord r;
    r.paperSourceName = "manual";
    r.dmDefaultSource = 2;
    // The name beats the code: manual is at index 2 though code 2 belongs to tray-1. An unknown
    // name then falls back to code 2 at index 1, and unknown code 9 to index 0.
    EXPECT_EQ(indexOfPaperSource(trays, r), 2);
    r.paperSourceName = "gone";
    EXPECT_EQ(indexOfPaperSource(trays, r), 1);
    r.dmDefaultSource = 9;
    EXPECT_EQ(indexOfPaperSource(trays, r), 0);
}

} // namespace
