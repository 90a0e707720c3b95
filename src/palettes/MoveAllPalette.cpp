/*
 * Shows and runs a small frameless window with four arrow buttons, a message and a close button.
 * An arrow only reports its direction through arrowClicked; the receiver does the moving. Position
 * and drag state live in the MoveAllPlacement shared with the caller, which the mouse, show and
 * close handlers keep informed. Elements are laid out in pixels of the area inside the border,
 * whereas window positions pass to and from the placement in twips.
 */
#include "palettes/MoveAllPalette.h"

#include "palettes/PalettePictures.h"
#include "platform/ButtonLook.h"
#include "platform/Rounding.h"
#include "platform/ScreenUnits.h"
#include "platform/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace tw::palettes {

namespace {

const QColor kBackground(255, 224, 192);
const QColor kTitleStrip(0, 0, 128);
const QColor kMessageColour(128, 0, 0);
const QColor kBorderColour(64, 64, 64);

// The arrows stand 32 pixels from the centre place (80, 102), up, left, down and right, which
// leaves 2 pixels between each arrow and the centre square.
constexpr int kArrowSize = 30;
// picMig(0) up, (1) left, (2) down, (3) right: left and top in the inner area.
constexpr int kArrowPlaces[4][2] = {{80, 70}, {48, 102}, {80, 134}, {112, 102}};

} // namespace

QString moveArrowName(int direction)
{
    switch (direction) {
    case 0: return QStringLiteral("上へ移動");
    case 1: return QStringLiteral("左へ移動");
    case 2: return QStringLiteral("下へ移動");
    case 3: return QStringLiteral("右へ移動");
    default: return {};
    }
}

MoveArrow::MoveArrow(int direction, QWidget* parent) : QAbstractButton(parent), m_direction(direction)
{
    setObjectName(QStringLiteral("picMig(%1)").arg(direction));
    setAccessibleName(moveArrowName(direction));
    setToolTip(moveArrowName(direction));
    // Holding an arrow down gives a single click, so one press means one step.
    setAutoRepeat(false);
    // Focus comes by the Tab key and not by clicking, so the mouse does not bring out the dotted
    // frame drawn in paintEvent.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::pressed, this, [this] { platform::PressButtonLook(this); });
    connect(this, &QAbstractButton::released, this, [this] { platform::ReleaseButtonLook(this); });
}

void MoveArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, moveArrowPicture(m_direction, size()));
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence 4 at
        // the right and bottom against 3 at the left and top. On a 30-pixel arrow it covers pixels
        // 3 to 26, with 3 free on each side.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

MoveAllPalette::MoveAllPalette(MoveAllPlacement& placement, int tppX, int tppY, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_placement(placement), m_tppX(tppX > 0 ? tppX : 15), m_tppY(tppY > 0 ? tppY : 15)
{
    setObjectName(QStringLiteral("frmIdou"));
    setWindowTitle(QStringLiteral("全データ移動"));
    setAccessibleName(QStringLiteral("全データ移動"));
    setFixedSize(kInnerSize + 2 * kBorder, kInnerSize + 2 * kBorder);

    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("Command7"));
    m_closeButton->setAccessibleName(QStringLiteral("閉じる"));
    m_closeButton->setToolTip(QStringLiteral("閉じる"));
    m_closeButton->setGeometry(placed(176, 0, 16, 16));
    m_closeButton->setIcon(paletteClosePicture(QSize(16, 16)));
    m_closeButton->setIconSize(QSize(16, 16));
    m_closeButton->setAutoRaise(true);
    QPalette light = m_closeButton->palette();
    light.setColor(QPalette::Button, QColor(212, 208, 200));
    m_closeButton->setPalette(light);
    // An auto-raised button draws no panel at rest, so the light colour needs this fill to show.
    m_closeButton->setAutoFillBackground(true);
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);

    m_message = new QLabel(QStringLiteral("全編集データを 0.5mm 単位で移動します。"), this);
    m_message->setObjectName(QStringLiteral("Label5"));
    m_message->setAccessibleName(m_message->text());
    m_message->setWordWrap(true);
    m_message->setAttribute(Qt::WA_TranslucentBackground);
    m_message->setAutoFillBackground(false);
    m_message->setGeometry(placed(24, 32, 145, 33));
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, kMessageColour);
    m_message->setPalette(red);
    QFont font(QStringLiteral("ＭＳ Ｐ明朝"));
    // Scales the font against the screen density, because the label's rectangle is fixed in
    // pixels: 15 twips per pixel gives 10 points and 12 gives 8. The lower bound of 1 is there
    // because setPointSize needs a size above 0.
    font.setPointSize(std::max(1, platform::Int(m_tppX * 10.0 / 15.0)));
    m_message->setFont(font);

    for (int n = 0; n < 4; ++n) {
        auto* arrow = new MoveArrow(n, this);
        arrow->setGeometry(placed(kArrowPlaces[n][0], kArrowPlaces[n][1], kArrowSize, kArrowSize));
        // clicked needs the release to happen over the arrow, so sliding off before letting go
        // cancels the step.
        connect(arrow, &QAbstractButton::clicked, this, [this, n] { emit arrowClicked(n); });
        m_arrows[static_cast<size_t>(n)] = arrow;
    }
}

QRect MoveAllPalette::placed(int left, int top, int width, int height) const
{
    return QRect(left + kBorder, top + kBorder, width, height);
}

// Undoes the shift made by placed(). geometry() is relative to the parent, so the result holds for
// direct children of this window; null gives an empty rectangle.
QRect MoveAllPalette::innerRect(const QWidget* element) const
{
    return element ? element->geometry().translated(-kBorder, -kBorder) : QRect();
}

MoveArrow* MoveAllPalette::arrow(int direction) const
{
    return direction >= 0 && direction < 4 ? m_arrows[static_cast<size_t>(direction)] : nullptr;
}

void MoveAllPalette::showPalette(const QSize& screenTwips)
{
    // The placement answers in twips, which are converted before the window is placed and shown.
    const QPoint twips = m_placement.showAt(screenTwips);
    platform::placeWindow(*this, QPoint(platform::pixelsFromTwips(twips.x(), m_tppX),
                                        platform::pixelsFromTwips(twips.y(), m_tppY)));
    show();
    raise();
}

void MoveAllPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Each fill covers part of the one before, so the order matters: what remains of the first is
    // the border.
    p.fillRect(rect(), kBorderColour);
    p.fillRect(placed(0, 0, kInnerSize, kInnerSize), kBackground);
    p.fillRect(placed(0, 0, kInnerSize, kTitleHeight), kTitleStrip);
}

void MoveAllPalette::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_placement.pressBody(event->position());
    event->accept();
}

void MoveAllPalette::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_placement.dragging() || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The pointer position is relative to the window and shifts as the window moves, so the
    // current corner is passed along each time. It goes in as twips and comes back as twips: pixel
    // 100 is 1500 at 15 twips per pixel.
    const QPoint at = m_placement.dragTo(QPoint(pos().x() * m_tppX, pos().y() * m_tppY), event->position(),
                                         m_tppX, m_tppY);
    move(platform::pixelsFromTwips(at.x(), m_tppX), platform::pixelsFromTwips(at.y(), m_tppY));
    event->accept();
}

void MoveAllPalette::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_placement.release();
    QWidget::mouseReleaseEvent(event);
}

void MoveAllPalette::closeEvent(QCloseEvent* event)
{
    // A drag still open is ended first, then the position is remembered, so receivers of closed()
    // find both settled.
    m_placement.release();
    m_placement.remember(QPoint(pos().x() * m_tppX, pos().y() * m_tppY));
    event->accept();
    emit closed();
}

} // namespace tw::palettes
