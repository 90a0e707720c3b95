// The handwriting pad "手書き入力": draw a signature or a note, keep part of it, hand it to the page.
#pragma once

#include "inserts/HandwritingDrawing.h"
#include "inserts/HandwritingHost.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tw::document { class Session; }

namespace tw::inserts {

class HandwritingArea;

// The tool button "Manual" (手書き入力): drops the selection, closes the palettes, sets ToolMode
// 101 (ModePlaceDrawing) with pointer 131 on the page and runs the pad modally. After OK the
// drawing waits in picLabel for the next press on the page; after キャンセル the text tool is back.
void ManualButton(document::Session& session, HandwritingHost& host);

class HandwritingPad : public QDialog {
    Q_OBJECT
public:
    HandwritingPad(document::Session& session, HandwritingHost& host, QWidget* parent = nullptr);
    ~HandwritingPad() override;

    static constexpr int HelpContext = 40;
    static constexpr int HintMilliseconds = 3000;

    HandwritingDrawing& drawing() { return m_drawing; }
    HandwritingArea* area() const { return m_area; }
    QLabel* widthSample() const { return m_sample; }
    QComboBox* colourList() const { return m_colours; }
    QLabel* shiftHint() const { return m_hint; }

    // The buttons, as their clicks run them.
    void widthUp();            // "↑"
    void widthDown();          // "↓"
    void chooseColour(int index); // an entry of "線の色"
    void selectPart();         // "選択"
    void undoStroke();         // "やり直し"
    void okPressed();          // "OK"
    void helpPressed();        // "ヘルプ"

    // "キャンセル", Escape and the title bar's close button: back to the text tool, pad closed.
    void reject() override;
    // Every way of closing: the place is remembered, the snapshots deleted, SelectMode left, and
    // the help window the pad opened closed.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect pixels(const QRect& twips) const;
    void buildControls();
    QPushButton* addButton(const QString& caption, const char* name, const QString& spoken, const QRect& twips);
    void drawWidthSample();
    void placeOnScreen();
    void closing();

    document::Session& m_session;
    HandwritingHost& m_host;
    HandwritingDrawing m_drawing;
    HandwritingArea* m_area = nullptr;
    QLabel* m_sample = nullptr;
    QComboBox* m_colours = nullptr;
    QLabel* m_hint = nullptr;
    QTimer* m_hintTimer = nullptr;
    bool m_closed = false;
};

} // namespace tw::inserts
