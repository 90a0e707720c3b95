/*
 * Shows a scanned page reduced to fit the screen and turns a frame dragged on it into a rectangle
 * in the page's own pixels. The view keeps the frame in view pixels and converts it only when area
 * is called. Pressing and releasing the left button emit areaChanged, on which the dialog enables
 * or disables its OK button. chooseSealScanArea runs the dialog and reads the area while the
 * dialog still exists.
 */
#include "inserts/SealAreaDialog.h"

#include "platform/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::inserts {

namespace {

// The most the sheet takes on the screen.
const QSize kViewBox(560, 700);
// A frame smaller than this in the view is taken for a click.
constexpr int kMinimumFramePixels = 4;

// The view pixels from one corner to the other, both included, whichever way the drag went.
QRect spanning(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

SealAreaView::SealAreaView(const QImage& page, QSize fitInto, QWidget* parent)
    : QWidget(parent)
    , m_pageSize(page.size())
{
    setAccessibleName(QStringLiteral("スキャンした用紙"));
    setCursor(Qt::CrossCursor);
    if (!page.isNull()) {
        // The 1.0 keeps a small page from being enlarged. A page of 1120 × 2800 in a box of 560 ×
        // 700 gives the ratios 0.5 and 0.25, so the scale is 0.25 and the view 280 × 700.
        m_scale = std::min({1.0, double(fitInto.width()) / page.width(), double(fitInto.height()) / page.height()});
        // A very narrow page could be cut to 0 pixels on one side, hence the least side of 1.
        m_shown = page.scaled(std::max(1, int(page.width() * m_scale)), std::max(1, int(page.height() * m_scale)),
                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The view is at least 1 × 1 even for a null page, because area divides by its width and
    // height.
    setFixedSize(m_shown.isNull() ? QSize(1, 1) : m_shown.size());
}

QRect SealAreaView::area() const
{
    // Both sides must reach the minimum, so a long but flat drag also counts as no frame.
    if (m_frame.width() < kMinimumFramePixels || m_frame.height() < kMinimumFramePixels)
        return {};
    // The sheet pixels under the frame's edges; the view's own edges are the sheet's edges.
    const double sx = double(m_pageSize.width()) / width();
    const double sy = double(m_pageSize.height()) / height();
    const int left = int(m_frame.left() * sx);
    const int top = int(m_frame.top() * sy);
    // QRect's right and bottom are the last pixels inside, so 1 is added before scaling and taken
    // off after it. With 4 page pixels per view pixel, a frame from 10 to 19 covers page pixels 40
    // to 79, not 40 to 76.
    const int right = int((m_frame.right() + 1) * sx);
    const int bottom = int((m_frame.bottom() + 1) * sy);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(QRect(QPoint(), m_pageSize));
}

QPoint SealAreaView::clamped(QPoint local) const
{
    // While a button is held, Qt keeps sending positions from outside the widget; they are drawn
    // in to the last pixel on that side.
    return {std::clamp(local.x(), 0, width() - 1), std::clamp(local.y(), 0, height() - 1)};
}

void SealAreaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_shown);
    if (m_frame.isEmpty())
        return;
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::DashLine));
    painter.setBrush(QColor(0, 0, 255, 32));
    // A one-pixel pen draws a rectangle one pixel wider and higher than given, so the size is
    // reduced to keep the line inside the frame.
    painter.drawRect(m_frame.adjusted(0, 0, -1, -1));
}

void SealAreaView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_start = clamped(event->position().toPoint());
    // The old frame goes at once and areaChanged follows, so OK is disabled until the new drag has
    // ended.
    m_frame = QRect();
    update();
    emit areaChanged();
}

void SealAreaView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    // Only the drawing follows the movement; areaChanged waits for the release, so the OK button
    // does not change during a drag.
    m_frame = spanning(m_start, clamped(event->position().toPoint()));
    update();
}

void SealAreaView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during the drag does not end it.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_frame = spanning(m_start, clamped(event->position().toPoint()));
    update();
    emit areaChanged();
}

SealAreaDialog::SealAreaDialog(const QImage& page, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSealArea"));
    setWindowTitle(QStringLiteral("印影の範囲"));
    setAccessibleName(windowTitle());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* hint = new QLabel(QStringLiteral("スキャンした用紙の上で、印影を囲むようにドラッグしてください。"), this);
    hint->setAccessibleName(hint->text());
    m_view = new SealAreaView(page, kViewBox, this);
    m_ok = new QPushButton(QStringLiteral("範囲決定"), this);
    m_ok->setAccessibleName(m_ok->text());
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setAccessibleName(m_cancel->text());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    connect(m_view, &SealAreaView::areaChanged, this, [this] { m_ok->setEnabled(!area().isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QRect SealAreaDialog::area() const
{
    return m_view->area();
}

std::optional<QRect> chooseSealScanArea(platform::Prompts& prompts, const QImage& page, QWidget* parent)
{
    SealAreaDialog dialog(page, parent);
    // The area is tested again after acceptance, so an accepted dialog without a usable frame
    // gives nullopt, the same as a cancelled one.
    if (prompts.runModal(dialog) != QDialog::Accepted || dialog.area().isEmpty())
        return std::nullopt;
    return dialog.area();
}

} // namespace tw::inserts
