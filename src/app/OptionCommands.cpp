#include "app/OptionCommands.h"

#include "app/DocumentCommands.h"
#include "app/Session.h"
#include "app/dialogs/FontChoice.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"

namespace tw::app {

void setEntryMenuBarShown(Session& session, bool shown)
{
    session.options.menuBarShow = shown;
    storeMenuBarShow(session.settings(), shown);
}

void setEntryAtInputPoint(Session& session, bool atInputPoint)
{
    session.options.entryAtInputPoint = atInputPoint;
}

void chooseDefaultEntrySize(Session& session)
{
    session.entryDefaultSizeChecked = true;
    session.options.entryWidth = kDefaultEntryWidth;
    session.options.entryHeight = kDefaultEntryHeight;
}

void chooseDefaultFont(Session& session)
{
    session.options.userFont = false;
    ResetEntryFont(session);
    storeDefaultFont(session.settings());
}

void chooseUserFont(Session& session)
{
    session.options.userFont = true;
    EntryFont& font = session.entryFont;
    FontChoice& choice = session.fontChoice;
    if (ShowFontDialog(session.prompts(), font.name, font.colour, platform::roundHalfEven(font.size), font.bold,
                       font.italic, font.strikethrough, font.underline, choice)) {
        font = {choice.name, double(choice.size), choice.bold, choice.italic, choice.strikethrough, choice.underline,
                choice.colour};
    }
    session.options.userFontValues = font;
    storeUserFont(session.settings(), font);
    if (session.hooks.refreshEntryFontControls)
        session.hooks.refreshEntryFontControls();
}

void setPrintableLinesShown(Session& session, bool shown)
{
    session.printableLinesShown = shown;
    if (session.hooks.showPrintableLines)
        session.hooks.showPrintableLines(shown);
}

} // namespace tw::app
