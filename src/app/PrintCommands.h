// The print commands: page setup, printing, the preview's print and entering the preview.
#pragma once

#include "document/Printing.h"

class QWidget;

namespace tw::document {
class Session;
}

namespace tw::app {

class MainWindow;

// What the print commands need of the main window.
class PrintWindow {
public:
    virtual ~PrintWindow() = default;

    // The window the dialogs open over and belong to.
    virtual QWidget* dialogOwner() = 0;
    // session.paper changed: the paper box, the printable-area lines (shown again, 表示 checked)
    // and the editing view laid out for the orientation.
    virtual void paperChanged() = 0;
    virtual void ApplyPageSetup() = 0;
    // The page and the status bar after the tool changed.
    virtual void pageRedrawn() = 0;
    virtual void showHelp(int context, QWidget* opener) = 0;
    virtual void showPreview() = 0;
};

// The main window as the print commands see it.
class MainWindowPrintView : public PrintWindow {
public:
    MainWindowPrintView(MainWindow& window, document::Session& session);

    QWidget* dialogOwner() override;
    void paperChanged() override;
    void ApplyPageSetup() override;
    void pageRedrawn() override;
    void showHelp(int context, QWidget* opener) override;
    void showPreview() override;

private:
    MainWindow& m_window;
    document::Session& m_session;
};

// 印刷用紙の設定(&A)...: the page setup dialog in the middle of the screen; OK puts the chosen
// paper in force, and a new orientation returns the form image to 100 % without shift.
void PageSetupCommand(document::Session& session, PrintWindow& window);

// 印刷(&P)... of the editing view: the palettes close and the text tool redraws the page first.
// Both print commands say "プリンタがありません。" instead of opening the dialog when no printer is installed.
void PrintCommand(document::Session& session, PrintWindow& window);
// 差し込み印刷(&G)...: with the palettes closed and the text tool back, the dialog 差し込み印刷
// for an overlay with merge fields; its 印刷 opens the print dialog, then prints one page per row.
void MergePrintCommand(document::Session& session, PrintWindow& window);
// 印刷(&P)... of the preview: the print dialog over the preview as it is.
void PreviewPrintCommand(document::Session& session, PrintWindow& window);
// Whether the preview's 印刷(&P)... has something to print.
bool previewPrintEnabled(const document::Session& session);

// 印刷プレビュー(&V): the preview at its fit view.
void PreviewCommand(document::Session& session, PrintWindow& window);

} // namespace tw::app
