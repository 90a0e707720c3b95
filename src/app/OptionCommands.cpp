#include "app/OptionCommands.h"

#include "app/DocumentCommands.h"
#include "app/Session.h"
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
    platform::FontRequest request{font.name, platform::roundHalfEven(font.size), font.bold, font.italic,
                                  font.strikethrough, font.underline, font.colour};
    if (session.prompts().chooseFont(request)) {
        font.name = request.faceName;
        font.size = request.sizePoints;
        font.bold = request.bold;
        font.italic = request.italic;
        font.strikethrough = request.strikeOut;
        font.underline = request.underline;
        font.colour = request.colour;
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
