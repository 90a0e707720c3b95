// The seal window's state and commands without its widgets: the list, picStamp, the preview, scanning, straightening, saving, choosing.
#pragma once

#include "inserts/PictureInsertion.h"
#include "inserts/SealLoading.h"
#include "inserts/SealStraightening.h"
#include "platform/Prompts.h"

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace tw::document { class Session; }

namespace tw::inserts {

// What the seal window needs from the program around it. Empty functions do nothing.
struct SealWindowServices {
    std::function<void(int cursorId)> setCanvasPointer; // the page canvas's pointer image
    std::function<void()> resetPointers;                // normal pointers on the screen and the canvas
    std::function<void(bool shown)> showFigurePalette;  // shows (true) or hides the figure palette
    // Runs one scan into TempFolder + "scan.bmp" (with the scan's resolution) while ToolMode is
    // 103 (ModeSealScan); false when it failed (ScanAborted). Empty: no scanner, 電子印鑑作成 is
    // disabled.
    ScanIntoTempFile scanImage;
    // A scan of the whole glass is far wider than a seal may be: the user frames the impression on
    // it (the frame in the scan's pixels; nullopt: cancelled). Empty: the scan is used whole.
    std::function<std::optional<QRect>(const QImage& scan)> chooseScanArea;
    std::function<void(int context, QWidget* opener)> showHelp;
    std::function<QCursor(int resource)> toolCursor; // the program's pointer images; empty: arrow
};

// How the window was left, besides closing.
enum class SealWindowEnd {
    None,
    Chosen,        // 選択実行 handed a seal to picLabel
    ScanRequested, // 電子印鑑作成: the window hides while the scan runs, then comes back
};

// The help topic of the seal window.
inline constexpr int SealHelpContext = 44;
// Pointer images: the page canvas while a seal is pending, the preview while straightening.
inline constexpr int SealPendingCursor = 126;
inline constexpr int SealStraightenCursor = 128;

class SealPreparation {
public:
    SealPreparation(document::Session& session, SealWindowServices services);

    // Opening the window (and reopening it after a registration): the list read from the store,
    // nothing selected or loaded, an empty preview, SealAngle 0, 保存 disabled.
    void open();

    const QStringList& entries() const { return m_entries; }
    int selectedIndex() const { return m_selected; }
    int lastLoadedIndex() const { return m_lastLoaded; }
    int listScrollRange() const { return m_scrollRange; }
    bool saveEnabled() const { return m_saveEnabled; }
    bool scanAvailable() const { return bool(m_services.scanImage); }
    bool loadingShown() const { return m_loading; }
    int previewCursor() const { return m_previewCursor; } // 0 normal, 128 straightening
    const QImage& preview() const { return m_preview; }   // Picture1's pixels, at the screen's pixel ratio
    const QImage& picStamp() const { return m_picStamp; } // the seal's own pixels
    QSize stampTwips() const { return m_stampTwips; }      // the seal's size on the page
    QSize previewPixels() const { return m_previewPixels; }
    const QString& sealPath() const { return m_sealPath; }
    const SealDrag& drag() const { return m_drag; }
    bool showsScan() const { return m_showsScan; }
    SealWindowEnd end() const { return m_end; }
    const SealWindowServices& services() const { return m_services; }

    // The mouse goes down on entry `index`: a different entry than the one loaded clears the
    // preview and shows 読み込み中．．．.
    void pressEntry(int index);
    // A click (or a keyboard move) onto entry `index`: ModePlaceSeal, 保存 disabled, the entry
    // selected and, unless it is the one loaded last, loaded into picStamp and the preview.
    void clickEntry(int index);
    // 印鑑ファイル参照: a seal file chosen, registered, selected and loaded.
    void browse();
    // リストから削除: the selected entry, after asking.
    void deleteEntry();
    // 電子印鑑作成: true when the window is to hide for the scan (there is a scanner).
    bool requestScan();
    // The scan, while the window is hidden: true when a seal was scanned and is shown.
    bool runScan();
    // The notice after a scan, once the window shows again.
    void tellScanDone();
    // 保存: the scanned seal as a PNG, registered and loaded.
    void save();
    // 選択実行: true when the seal went to picLabel and the window closes. With no entry selected it
    // asks for one; with a selected entry that gave no seal it says again why.
    bool choose();
    // ｷｬﾝｾル, the close box and Escape: the text tool, normal pointers.
    void cancel();
    // The window closed, in whatever way.
    void closed();

    // Straightening on the preview (twips inside it), only while ToolMode is not 102.
    void previewPressed(QPoint twips, Qt::MouseButton button);
    void previewMoved(QPoint twips, Qt::MouseButtons buttons);
    void previewReleased(QPoint twips, Qt::MouseButton button);

private:
    enum class ScanCut { Whole, Cut, Cancelled, Failed };
    // Frames the impression on a scan of the whole glass and cuts the scan file to it.
    ScanCut cutScanToImpression();
    // After a scan that left nothing to save: the seal tool, 保存 off, the palette back.
    void forgetScan();
    SealLoadResult load(const QString& path) const;
    void show(const QImage& seal, QSize boxTwips);
    void clearSeal();
    static platform::MessageRequest loadFailureMessage(const SealLoadResult& result, const QString& path);
    void tellLoadFailure(const SealLoadResult& result, const QString& path);
    void failSelection(const platform::MessageRequest& why);
    void tell(const QString& text, const QString& title);
    void registerPath(const QString& path);
    void showPalette(bool shown) const;

    document::Session& m_session;
    SealWindowServices m_services;
    QStringList m_entries;
    int m_selected = -1;
    int m_lastLoaded = -1;
    int m_scrollRange = 0;
    bool m_saveEnabled = false;
    bool m_loading = false;
    int m_previewCursor = 0;
    QSize m_previewPixels;
    double m_previewRatio = 1.0; // the preview's pixels per screen pixel
    QImage m_preview;
    QImage m_picStamp;
    QSize m_stampTwips;
    QImage m_stampShown;  // picStamp at its size on the screen: what the preview shows and turns
    QString m_sealPath;   // SealPath
    SealDrag m_drag;      // SealAngle, DragStartAngle, DragDelta
    int m_shownAngle = 0; // the angle the preview shows the seal at
    bool m_showsScan = false;
    std::optional<platform::MessageRequest> m_selectionFailure; // why the selected entry gave no seal
    SealWindowEnd m_end = SealWindowEnd::None;
};

} // namespace tw::inserts
