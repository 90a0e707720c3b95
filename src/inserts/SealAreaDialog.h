// The window "印影の範囲": the scanned sheet, on which the user drags a frame around the seal's impression.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>

#include <optional>

class QPushButton;

namespace tw::platform {
class Prompts;
}

namespace tw::inserts {

// The sheet scaled to fit; a drag draws the frame (a new drag replaces it). 範囲決定 is offered
// once a frame is drawn; キャンセル leaves the scan unused.
class SealAreaView : public QWidget {
    Q_OBJECT
public:
    SealAreaView(const QImage& page, QSize fitInto, QWidget* parent = nullptr);

    double scale() const { return m_scale; }
    // The frame in the sheet's pixels; empty while none is drawn.
    QRect area() const;

signals:
    void areaChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint clamped(QPoint local) const;

    QImage m_shown;
    QSize m_pageSize;
    double m_scale = 1.0;
    QPoint m_start;
    QRect m_frame; // in the view's pixels
    bool m_dragging = false;
};

class SealAreaDialog : public QDialog {
    Q_OBJECT
public:
    explicit SealAreaDialog(const QImage& page, QWidget* parent = nullptr);

    QRect area() const;
    SealAreaView* view() const { return m_view; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    SealAreaView* m_view = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Shows the window through the prompts; the frame in the sheet's pixels, or nullopt when cancelled.
std::optional<QRect> chooseSealScanArea(platform::Prompts& prompts, const QImage& page, QWidget* parent);

} // namespace tw::inserts
