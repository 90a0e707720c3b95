// frmInput, the small window where a text item is typed: a view over the entry font.
#pragma once

#include "render/EntryFont.h"

#include <QDialog>
#include <QPoint>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace tw::platform {
class Prompts;
}

namespace tw::entry {

enum class StyleButton;

// The window never hides itself: OK and cancel are reported, and the caller applies
// them to the text item, stores the geometry and hides the window.
class TextEntryWindow : public QDialog {
    Q_OBJECT

public:
    // The help page of 縦書き, in the window's ヘルプ menu beside that of 文字枠.
    static constexpr int VerticalHelpContext = 76;

    explicit TextEntryWindow(platform::Prompts& prompts, QWidget* parent = nullptr);

    render::EntryFont entryFont() const { return m_font; }
    // Applies the font to the input box and shows it in the controls.
    void setEntryFont(const render::EntryFont& font);
    // Makes the font controls show the input box's font.
    void RefreshFontControls();

    // The typed text with CR LF line breaks, as captions store them.
    QString text() const;
    // Accepts CR LF, LF or a lone CR as line breaks.
    void setText(const QString& text);

    // Shown: caption "文字入力" and the menu bar. Hidden: no caption, no menus, no frame.
    void setMenusShown(bool shown);
    bool menusShown() const { return m_menusShown; }

    QPlainTextEdit* inputBox() const { return m_input; }

signals:
    void okRequested();
    void cancelRequested();
    void fontDetailsApplied();
    void inputPressed();
    // A help page asked for from the window's ヘルプ menu or from 文字枠の設定 (the opener).
    void helpRequested(int context, QWidget* opener);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildInputBox();
    void buildToolBar();
    void buildMenus();
    QToolButton* addStyleButton(const char* name, const QString& caption, StyleButton style);
    void fillFontNames();
    void fillColours();
    void layOut();
    void applyFontToInput();
    void changeFont(const render::EntryFont& font);
    void focusInput();

    void chooseFontName(int index);
    void chooseSize(int index);
    void chooseColour(int index);
    void showFontDetails();
    // 縦書き and 文字枠: how the text is set, kept with the font for the item.
    void setVertical(bool vertical);
    void chooseBoxes();
    void showWriting();
    void prepareEditMenu();
    void enableEditActions();
    void copySelection();
    void cutSelection();
    void deleteSelection();
    void pasteClipboard();

    bool handleInputKey(QKeyEvent* event);
    bool handleInputMouse(QEvent* event);

    platform::Prompts& m_prompts;
    render::EntryFont m_font;
    bool m_menusShown = true;
    Qt::WindowFlags m_captionFlags;
    bool m_draggingWindow = false;
    QPoint m_dragOffset;
    QPoint m_lastPointer; // global, at the last press or move in the box

    QPlainTextEdit* m_input = nullptr;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_fontNames = nullptr;
    QComboBox* m_sizes = nullptr;
    QComboBox* m_colours = nullptr;
    QToolButton* m_styleButtons[4] = {};
    QToolButton* m_verticalButton = nullptr;
    QToolButton* m_boxesButton = nullptr;
    QAction* m_verticalAction = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_editMenu = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_delete = nullptr;
};

} // namespace tw::entry
