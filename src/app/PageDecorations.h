// Drawn over the page canvas: the grey masks beyond the paper and the red printable-area lines.
#pragma once

#include "app/PageLayout.h"

#include <QWidget>

namespace tw::app {

class PageDecorations : public QWidget {
    Q_OBJECT
public:
    explicit PageDecorations(QWidget* canvas);

    void setGeometryTwips(const EditLayout& layout, const PaperGeometry& paper, int tppX, int tppY);
    void setLinesShown(bool shown);
    bool linesShown() const { return m_linesShown; }
    // The lines show where the printer prints: none are drawn until its paper is measured.
    void setPaperMeasured(bool measured);
    bool linesDrawn() const { return m_linesShown && m_paperMeasured; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect toPixels(const QRect& twips) const;
    QLine toPixels(const QLine& twips) const;

    QRect m_maskTate;
    QRect m_maskYoko;
    PrintableLines m_lines;
    bool m_linesShown = true;
    bool m_paperMeasured = true;
    int m_tppX = 15;
    int m_tppY = 15;
};

} // namespace tw::app
