/*
 * Calls the option commands directly on a session and compares three places: the options in
 * memory, the entry font, and the stored Startup settings. The commands differ in when they store:
 * the menu bar and font choices are written at once, the entry placement waits, and the printable
 * lines are not written. No window is needed, since the effects on one are seen through session
 * hooks.
 */
#include "document/SessionFixture.h"

#include "app/OptionCommands.h"

using namespace tw::app;
using namespace tw::document;

class OptionCommands : public SessionFixture {};

TEST_F(OptionCommands, MenuBarChoiceIsStoredAtOnce)
{
    setEntryMenuBarShown(*session, false);
    EXPECT_FALSE(session->options.menuBarShow);
    EXPECT_EQ(stored("MenuBarShow"), "False");
    setEntryMenuBarShown(*session, true);
    EXPECT_EQ(stored("MenuBarShow"), "True");
}

TEST_F(OptionCommands, PlacementAndDefaultSizeWaitForTheClose)
{
    // Moves width and check away from the defaults, so that the values below show a real reset.
    session->options.entryWidth = 8000;
    session->entryDefaultSizeChecked = false;
    setEntryAtInputPoint(*session, false);
    chooseDefaultEntrySize(*session);
    EXPECT_TRUE(session->entryDefaultSizeChecked);
    EXPECT_EQ(session->options.entryWidth, 10980);
    EXPECT_EQ(session->options.entryHeight, 3180);
    EXPECT_FALSE(session->options.entryAtInputPoint);
    // The placement has changed in memory but its key is still absent from the settings.
    EXPECT_EQ(stored("WinPlace"), "<absent>");
}

TEST_F(OptionCommands, DefaultFontResetsTheEntryBoxAndStoresTheDefaults)
{
    session->options.userFont = true;
    // Starts from a font with many fields changed, so comparing with a default EntryFont shows
    // that none of them is left over.
    session->entryFont = {QStringLiteral("IPAGothic"), 20, true, true, true, true, 0xFF, {}};
    int refreshed = 0;
    session->hooks.refreshEntryFontControls = [&] { ++refreshed; };
    chooseDefaultFont(*session);
    EXPECT_EQ(session->entryFont, tw::render::EntryFont{});
    EXPECT_FALSE(session->options.userFont);
    EXPECT_EQ(stored("UserFont"), "False");
    // The stored name, ＭＳ Ｐ明朝, is not the ＭＳ 明朝 that a fresh session's font dialog starts with.
    EXPECT_EQ(stored("FontName"), QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_GE(refreshed, 1);
}

TEST_F(OptionCommands, UserFontAppliesTheConfirmedChoice)
{
    tw::platform::FontRequest chosen{QStringLiteral("ＭＳ ゴシック"), 16, true, false, false, true, 0x0000FF};
    prompts.queueFont(chosen);
    chooseUserFont(*session);
    ASSERT_EQ(prompts.fontRequests().size(), 1);
    // The dialog is offered the current font, not the chosen one.
    EXPECT_EQ(prompts.fontRequests().first().faceName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(prompts.fontRequests().first().sizePoints, 12);
    EXPECT_EQ(session->entryFont.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(session->entryFont.size, 16);
    EXPECT_TRUE(session->entryFont.bold);
    EXPECT_TRUE(session->entryFont.underline);
    EXPECT_EQ(stored("UserFont"), "True");
    EXPECT_EQ(stored("FontName"), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(stored("FontSize"), "16");
    EXPECT_EQ(stored("FontBold"), "True");
    EXPECT_EQ(stored("FontUnderline"), "True");
    // Colours are stored as decimal text: 0x0000FF becomes 255.
    EXPECT_EQ(stored("ForeColor"), "255");
}

TEST_F(OptionCommands, ChoosingTheUserFontKeepsTheWritingTheNextTextGets)
{
    // A font request has no such writing fields, so applying the chosen font must leave them as
    // they were.
    session->entryFont.writing.vertical = true;
    session->entryFont.writing.pitchTenths = 50;
    session->entryFont.writing.boxCount = 7;
    prompts.queueFont({QStringLiteral("ＭＳ ゴシック"), 16, false, false, false, false, 0});
    chooseUserFont(*session);
    EXPECT_EQ(session->entryFont.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_TRUE(session->entryFont.writing.vertical);
    EXPECT_EQ(session->entryFont.writing.pitchTenths, 50);
    EXPECT_EQ(session->entryFont.writing.boxCount, 7);
}

TEST_F(OptionCommands, CancelledUserFontStillStoresTheCurrentFont)
{
    // No font is queued, so the dialog counts as cancelled. The request takes whole points and
    // gets 10, while the setting keeps the exact 10.5.
    session->entryFont.size = 10.5;
    chooseUserFont(*session);
    EXPECT_TRUE(session->options.userFont);
    EXPECT_EQ(prompts.fontRequests().first().sizePoints, 10); // 10.5 goes to the even 10
    EXPECT_EQ(stored("UserFont"), "True");
    EXPECT_EQ(stored("FontName"), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(stored("FontSize"), "10.5");
}

TEST_F(OptionCommands, PrintableLinesAreShownAndHiddenButNotStored)
{
    QList<bool> shown;
    session->hooks.showPrintableLines = [&](bool s) { shown.append(s); };
    setPrintableLinesShown(*session, false);
    setPrintableLinesShown(*session, true);
    EXPECT_EQ(shown, (QList<bool>{false, true}));
    // An empty section shows that neither call wrote anything.
    EXPECT_TRUE(settings->listSection("Startup").isEmpty());
}
