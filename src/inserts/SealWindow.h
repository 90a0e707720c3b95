// The seal window frmStamp "電子印鑑の準備": a view of SealPreparation, and the modal run from the figure palette's seal button.
#pragma once

#include "inserts/SealPreparation.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace tw::inserts {

// The preview Picture1: shows the state's preview; presses, moves and releases are reported in
// twips inside the box.
class SealPreviewBox : public QWidget {
    Q_OBJECT
public:
    SealPreviewBox(int twipsPerPixelX, int twipsPerPixelY, QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    std::function<void(QPoint twips, Qt::MouseButton)> pressed;
    std::function<void(QPoint twips, Qt::MouseButtons)> moved;
    std::function<void(QPoint twips, Qt::MouseButton)> released;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint twips(const QPointF& local) const;

    int m_tppX;
    int m_tppY;
    QImage m_image;
};

class SealWindow : public QDialog {
    Q_OBJECT
public:
    SealWindow(SealPreparation& state, int twipsPerPixelX, int twipsPerPixelY, QWidget* parent = nullptr);

    // Shows the state: list, selection, buttons, preview, labels, pointer.
    void sync();

    QPushButton* browseButton() const { return m_browse; }
    QPushButton* scanButton() const { return m_scan; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    QListWidget* list() const { return m_list; }
    SealPreviewBox* preview() const { return m_preview; }
    QLabel* loadingLabel() const { return m_loading; }
    QLabel* listLabel() const { return m_listLabel; }
    QLabel* previewLabel() const { return m_previewLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect pixels(int left, int top, int width, int height) const;
    QPushButton* addButton(const char* name, const QString& caption, int top);
    void buildControls();
    void syncList();
    void rowChanged(int row);
    void rowPressed(int row);

    SealPreparation& m_state;
    int m_tppX;
    int m_tppY;
    QPushButton* m_browse = nullptr;
    QPushButton* m_scan = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QLabel* m_listLabel = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_previewLabel = nullptr;
    SealPreviewBox* m_preview = nullptr;
    QLabel* m_loading = nullptr;
    bool m_syncing = false;
    bool m_inPress = false;      // a mouse press on the list is being handled
    bool m_pressHandled = false; // that press changed the row, which already loaded it
};

// Where the seal window opens: centred the first time, then where it was last closed (this run).
struct SealWindowPlacement {
    std::optional<QPoint> topLeft;
};

// The seal window, run modally over `owner` with ToolMode 102 (the palette's seal button set it):
// until 選択実行 (the seal staged in picLabel, ToolMode 102, the canvas pointer 126) or ｷｬﾝｾル,
// the close box or Escape (ToolMode 0, normal pointers). 電子印鑑作成 hides the window for the
// scan and shows it again afterwards.
void RunSealWindow(document::Session& session, const SealWindowServices& services, SealWindowPlacement& placement,
                   QWidget* owner);

} // namespace tw::inserts
