/*
 * Carries out the options menu by changing the session. Menu bar and font choices are also written
 * to the settings here, while entry position, entry size and the printable lines change only the
 * session. Where a hook is set, it passes the new state on to the window.
 */
#include "app/OptionCommands.h"

#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "platform/dialogs/FontChoice.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"

namespace tw::app {

void setEntryMenuBarShown(document::Session& session, bool shown)
{
    session.options.menuBarShow = shown;
    document::storeMenuBarShow(session.settings(), shown);
}

void setEntryAtInputPoint(document::Session& session, bool atInputPoint)
{
    session.options.entryAtInputPoint = atInputPoint;
}

void chooseDefaultEntrySize(document::Session& session)
{
    session.entryDefaultSizeChecked = true;
    session.options.entryWidth = document::kDefaultEntryWidth;
    session.options.entryHeight = document::kDefaultEntryHeight;
}

void chooseDefaultFont(document::Session& session)
{
    session.options.userFont = false;
    ResetEntryFont(session);
    document::storeDefaultFont(session.settings());
}

void chooseUserFont(document::Session& session)
{
    session.options.userFont = true;
    render::EntryFont& font = session.entryFont;
    platform::FontChoice& choice = session.fontChoice;
    // The dialog starts from a whole size, halves going to the even number: 10.5 opens as 10, 11.5
    // as 12. On cancel the font keeps its exact size.
    if (platform::ShowFontDialog(session.prompts(), font.name, font.colour, platform::roundHalfEven(font.size), font.bold,
                       font.italic, font.strikethrough, font.underline, choice)) {
        // The font dialog chooses the face and its decoration; the writing (縦書き, 文字枠) stays.
        font = {choice.name, double(choice.size), choice.bold,      choice.italic,
                choice.strikethrough, choice.underline, choice.colour, font.writing};
    }
    // Reached after a cancel too, so the font in use then becomes the user font.
    session.options.userFontValues = font;
    document::storeUserFont(session.settings(), font);
    if (session.hooks.refreshEntryFontControls)
        session.hooks.refreshEntryFontControls();
}

void setPrintableLinesShown(document::Session& session, bool shown)
{
    session.printableLinesShown = shown;
    if (session.hooks.showPrintableLines)
        session.hooks.showPrintableLines(shown);
}

} // namespace tw::app
