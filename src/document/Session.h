// The document and program state the main window owns for the life of the process.
#pragma once

#include "document/CommandState.h"
#include "document/PictureHandover.h"
#include "document/ScanState.h"
#include "document/StartupSettings.h"
#include "document/ToolState.h"
#include "document/UndoHistory.h"
#include "document/UndoRecords.h"
#include "formimage/FormImageState.h"
#include "overlay/Overlay.h"
#include "platform/dialogs/FontChoice.h"
#include "print/PaperGeometry.h"
#include "render/PageRenderer.h"
#include "render/PageScene.h"
#include "render/PaletteState.h"

#include <functional>
#include <memory>

namespace tw::platform {
class Prompts;
class SettingsStore;
} // namespace tw::platform

namespace tw::document {

struct PrintServices;
class AutoRecovery;

// Operations that other parts of the program provide once they exist. An absent operation is
// never pretended: a save that is not available counts as a save that did not complete.
struct SessionHooks {
    std::function<bool()> saveOverlay;       // true when the overlay file was written
    std::function<void()> saveFormImage;     // sets FormImageState::saveCancelled
    std::function<void()> closePalettes;     // the figure and move-all palettes
    std::function<void()> leavePreview;
    std::function<void()> storePrinterSettings;
    std::function<void()> refreshEntryFontControls;
    std::function<void()> resetPointers;     // window and canvas pointers back to the arrow
    std::function<void(bool)> showPrintableLines;
    std::function<void()> closeHelpWindows;
    std::function<void()> applyPageSetup;    // draws the form image store over the page
    std::function<void()> resetScrollValues; // both page scroll bars back to 0
    std::function<void()> showCopierDisplay;   // ShowSP: the copier's glass shows the current values
    std::function<void()> showCopierAdjusting; // ShowSP_ajust: the glass shows the adjustment notice
    std::function<void()> showCopierCounter;   // CopyCount follows the printer's copies; ShowDenkou
    // The start-up printer has arrived (PrinterArrival.h): session.paper is now its paper, which
    // was `before` until then.
    std::function<void(const print::PaperGeometry& before)> printerArrived;
};

class Session {
public:
    Session(platform::SettingsStore& settings, platform::Prompts& prompts);

    platform::SettingsStore& settings() { return m_settings; }
    platform::Prompts& prompts() { return m_prompts; }

    overlay::Overlay overlay;
    render::PageScene scene;
    formimage::FormImageState formImage;
    CommandState commands;
    StatusTexts status;
    SessionHooks hooks;

    StartupOptions options;       // as read at start-up, updated by the option commands
    render::EntryFont entryFont;          // the font of the text entry box
    platform::FontChoice fontChoice;        // the last confirmed font dialog
    bool entryDefaultSizeChecked = true;
    bool printableLinesShown = true;
    print::PaperGeometry paper = print::PaperGeometry::a4Default();
    std::shared_ptr<PrintServices> printing; // the printer driver and the current printer's settings
    AutoRecovery* recovery = nullptr; // the background writer of unsaved work, while the program runs one
    // The program is ending without asking anyone (a signal, the session's end): a question it cut
    // short has no answer.
    bool endingWithoutQuestions = false;

    qint16 toolMode = 0;          // 0 is the text tool
    UndoHistory history;          // every edit as a step that can be taken back and brought again
    // The snapshot the decoration menu and the double-click take of their item. It becomes a step
    // only when the command they lead to changes the item; a cancelled one records nothing.
    TextSnapshot heldSnapshot;
    document::PointerState pointer;
    document::TextDragState textDrag;
    document::FigureMoveState figureMove;
    render::PaletteState palette; // the figure palette's lists and values, kept while it is closed
    document::PictureHandover pictureHandover; // the picture, seal or drawing waiting to be placed
    qint16 currentTextItem = 0;   // the item the entry window and the rotation commands act on
    qint16 pixType = 1;           // scan pixel type in force; every run starts with grey
    ScanState scanning;           // the scan record, ScanFromEditor, ScanAborted, ScanDpiX/Y
    bool previewActive = false;
    qint16 previewZoomStep = 1;
    bool helpOpened = false;
    bool pageConverterCopied = false; // the PDF page converter's copy is in the temporary folder
    int frameWidthTwips = 0;      // (outer width − inner width) / 2 of the main window

    QString tempFolder;           // with a trailing separator
    QString programFolder;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;

    // The redraw of the page, bound to the fields above.
    render::PageRenderer renderer;
    // Erases the canvas drawing and redraws the overlay over the form image.
    void redrawPage();

private:
    platform::SettingsStore& m_settings;
    platform::Prompts& m_prompts;
};

} // namespace tw::document
