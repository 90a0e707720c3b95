// The options of section "Startup": their keys, defaults, and how start-up reads and close-down writes them.
#pragma once

#include "render/EntryFont.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace tw::platform { class SettingsStore; }

namespace tw::document {

inline const QString kStartupSection = QStringLiteral("Startup");

// The centring marker of FormLeft and FormTop.
constexpr int kCentred = 100000;
constexpr int kDefaultFormWidth = 9600;
constexpr int kDefaultFormHeight = 6735;
constexpr int kDefaultEntryWidth = 10980;
constexpr int kDefaultEntryHeight = 3180;

enum class WindowState : qint16 { Normal = 0, Minimised = 1, Maximised = 2 };


struct ScannerSettings {
    QString scannerName;
    qint16 threshold = 128;
    qint16 brightGrey = 60;      // ScanBright
    qint16 brightColour = 60;    // ScanBright2
    qint16 contrastColour = 0;   // ScanContrast
    qint16 contrastGrey = 0;     // ScanContrast2
    qint16 storedPixType = 1;    // read but not used: every run starts with 1
    bool extended = false;       // 600 dpi instead of 300
};

struct StartupOptions {
    WindowState formState = WindowState::Maximised;
    int formWidth = kDefaultFormWidth;   // twips
    int formHeight = kDefaultFormHeight;
    int formLeft = kCentred;
    int formTop = kCentred;

    qint32 entryLeft = 10980;  // WinSizeL
    qint32 entryTop = 3180;    // WinSizeT
    qint16 entryWidth = kDefaultEntryWidth;
    qint16 entryHeight = kDefaultEntryHeight;
    bool entryAtInputPoint = true; // WinPlace
    bool menuBarShow = true;
    bool userFont = false;
    render::EntryFont userFontValues;      // FontName … ForeColor, used only when userFont is set

    ScannerSettings scanner;
    QString nowPrinter;
    QString programFolder;         // default of the remembered dialog folders

    bool entryHasDefaultSize() const { return entryWidth == kDefaultEntryWidth && entryHeight == kDefaultEntryHeight; }
};

// Reads every start-up option; a missing or garbled value leaves its default.
StartupOptions readStartupOptions(const platform::SettingsStore& store);

// Window placement in twips after the centring rule: 100000 centres on the screen.
QRect placeWindow(const StartupOptions& options, const QSize& screenTwips);

// Close-down, step 2: the window's state and its normal geometry, or the defaults when not normal.
void storeWindowPlacement(platform::SettingsStore& store, WindowState state, const QRect& normalTwips);
// Close-down, step 3: the text entry window's placement mode and geometry.
void storeEntryWindow(platform::SettingsStore& store, const StartupOptions& options);
// Close-down, step 5: the scanner options and the pixel type used in this run.
void storeScanner(platform::SettingsStore& store, const ScannerSettings& scanner, qint16 pixTypeInForce);

// The standard-font option: デフォルト and ユーザ設定 store what they apply.
void storeDefaultFont(platform::SettingsStore& store);
void storeUserFont(platform::SettingsStore& store, const render::EntryFont& font);
void storeMenuBarShow(platform::SettingsStore& store, bool show);

} // namespace tw::document
