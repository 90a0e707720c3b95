/*
 * Builds and runs a frameless floating window whose layout is kept in twips and turned into screen
 * pixels by pixels(). The selections live in the PaletteState shared with the caller: a list
 * choice goes through listChosen into that state, and syncFromState then shows the result in all
 * three lists. Shape buttons change nothing themselves but emit buttonPressed. Dragging works on
 * global pixel positions, and closing stores the window position in the state in twips.
 */
#include "palettes/FigurePalette.h"

#include "palettes/PalettePictures.h"
#include "platform/ScreenUnits.h"
#include "platform/WindowPlacement.h"
#include "render/PaletteLists.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace tw::palettes {

namespace {

// Measures of the window in twips.
constexpr int kWindowWidth = 4185;
constexpr int kWindowHeight = 2955;
constexpr int kBandHeight = 240;
constexpr int kButtonSize = 390;
constexpr int kButtonLeft = 60;
constexpr int kListLeft = 945;
constexpr int kListRight = 4065;
constexpr int kListTop = 360;
constexpr int kListPitch = 840;
constexpr int kLabelHeight = 240;
constexpr int kComboHeight = 360;
constexpr int kCloseSize = 210;

const QColor kBandColour(0, 0, 128);
const QColor kBackgroundColour(255, 224, 192);
const QColor kGreyLabel(128, 128, 128);

// The buttons row by row, left then right.
constexpr int kButtonRows[7][2] = {{0, 1}, {11, 2}, {3, 10}, {4, 5}, {6, 7}, {8, 9}, {12, 13}};

// A tool button that acts on the press of any mouse button, not on the release.
class PressButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // May be empty, so both callers test it first.
    std::function<void()> onPress;

protected:
    // The base handler is not called, so a mouse press never leads to pressed() or clicked();
    // whoever wants the press must set onPress.
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onPress)
            onPress();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // A held key acts once, because its auto-repeats go to the base class instead.
        if (!event->isAutoRepeat()
            && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            event->accept();
            if (onPress)
                onPress();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
};

void setLabelColour(QLabel* label, bool grey)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, grey ? kGreyLabel : QColor(Qt::black));
    label->setPalette(palette);
}

// Selections count from 1 and combo box rows from 0, so selected = 3 shows row 2, and 0 is raised
// to 1 and shows row 0. The list must already have entries, since std::clamp needs an upper bound
// of at least 1. setCurrentIndex does not emit activated, so this never runs back into listChosen.
void applyList(QComboBox* list, QLabel* label, const render::PaletteList& state)
{
    list->setCurrentIndex(std::clamp(state.selected, 1, list->count()) - 1);
    list->setEnabled(state.enabled);
    setLabelColour(label, state.greyLabel);
}

} // namespace

QString paletteButtonName(int n)
{
    // Ordered by button number, not by place in the window; kButtonRows gives the places.
    static const char* const names[render::PaletteButtonCount] = {
        "直線",           "クロス線",       "角丸四角形",     "四角形",
        "横線ハッチング", "縦線ハッチング", "右上がり斜線",   "右下がり斜線",
        "格子",           "斜め格子",       "塗りつぶし四角形", "楕円",
        "チェックマーク", "電子印鑑"};
    if (n < 0 || n >= render::PaletteButtonCount)
        return {};
    return QString::fromUtf8(names[n]);
}

// The state is held by reference and must outlive the window. A twips-per-pixel value of 0 or less
// becomes 15, which is 96 pixels per inch at 1440 twips per inch.
FigurePalette::FigurePalette(render::PaletteState& state, int tppX, int tppY, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_state(state), m_tppX(tppX > 0 ? tppX : 15), m_tppY(tppY > 0 ? tppY : 15)
{
    setObjectName(QStringLiteral("frmConf"));
    setAccessibleName(QString::fromUtf8("図形パレット"));
    setWindowTitle(QString::fromUtf8("図形パレット"));
    // paintEvent covers the whole window itself.
    setAutoFillBackground(false);

    // Seven rows of buttons under the band need one pixel more than the window's 2955 twips on
    // some screens; the window grows rather than cutting the last row.
    const QRect frame = pixels(0, 0, kWindowWidth, kWindowHeight);
    // Sums pixel heights already rounded, as buildButtons uses them. At 15 twips per pixel this is
    // 16 + 7 × 26 = 198, against 2955 / 15 = 197 for the frame, so the window becomes 198 high.
    const int buttonsBottom = pixels(0, kBandHeight, 0, 0).top() + 7 * pixels(0, 0, 0, kButtonSize).height();
    setFixedSize(frame.width(), std::max(frame.height(), buttonsBottom));

    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("cmdClose"));
    m_closeButton->setAccessibleName(QString::fromUtf8("閉じる"));
    m_closeButton->setToolTip(QString::fromUtf8("閉じる"));
    // Leaves 15 twips free at the right and centres the button in the band: left 3960, top 15,
    // which is pixel (264, 1) at 15 twips per pixel.
    const QRect closeRect =
        pixels(kWindowWidth - kCloseSize - 15, (kBandHeight - kCloseSize) / 2, kCloseSize, kCloseSize);
    m_closeButton->setGeometry(closeRect);
    m_closeButton->setIcon(paletteClosePicture(closeRect.size()));
    m_closeButton->setIconSize(closeRect.size());
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);

    buildButtons();
    m_widthLabel = buildList(m_widthList, "imgComSize", "lblComSize",
                             QString::fromUtf8("罫線のサイズ"), kListTop);
    m_styleLabel = buildList(m_styleList, "imgComKind", "lblComKind",
                             QString::fromUtf8("罫線の種類"), kListTop + kListPitch);
    m_colourLabel = buildList(m_colourList, "imgComColor", "lblComColor",
                              QString::fromUtf8("図形の色"), kListTop + 2 * kListPitch);
    // The lists have to exist before they are filled, and be filled before syncFromState selects a
    // row in them.
    fillLists();
    syncFromState();
}

void FigurePalette::setToolModeSource(std::function<qint16()> source)
{
    // Kept and asked anew at each list choice, so a later change of mode needs no call here.
    m_toolMode = std::move(source);
}

QRect FigurePalette::pixels(int left, int top, int width, int height) const
{
    return platform::pixelsFromTwips(QRect(left, top, width, height), m_tppX, m_tppY);
}

QToolButton* FigurePalette::shapeButton(int n) const
{
    return n >= 0 && n < render::PaletteButtonCount ? m_buttons[static_cast<size_t>(n)] : nullptr;
}

// Places come from the row and column, while names, pictures and storage go by button number. Row
// 1, column 0 holds button 11 at left 60, top 240 + 390 = 630 twips, and shapeButton(11) finds it.
void FigurePalette::buildButtons()
{
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 2; ++column) {
            const int n = kButtonRows[row][column];
            auto* button = new PressButton(this);
            button->setObjectName(QStringLiteral("cmdShape(%1)").arg(n));
            button->setAccessibleName(paletteButtonName(n));
            button->setToolTip(paletteButtonName(n));
            const QRect rect = pixels(kButtonLeft + column * kButtonSize,
                                      kBandHeight + row * kButtonSize, kButtonSize, kButtonSize);
            button->setGeometry(rect);
            // The picture is 6 pixels smaller than the button each way, leaving 3 on every side.
            button->setIcon(paletteButtonPicture(n, rect.size() - QSize(6, 6)));
            button->setIconSize(rect.size() - QSize(6, 6));
            button->onPress = [this, n] { emit buttonPressed(n); };
            m_buttons[static_cast<size_t>(n)] = button;
        }
    }
}

// Creates a caption with its combo box directly below and stores the box through `list`, which
// refers to the caller's member. Both become children of the window, which deletes them.
QLabel* FigurePalette::buildList(QComboBox*& list, const char* listName, const char* labelName,
                                 const QString& caption, int top)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setAccessibleName(caption);
    label->setGeometry(pixels(kListLeft, top, kListRight - kListLeft, kLabelHeight));

    list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(listName));
    list->setAccessibleName(caption);
    list->setToolTip(caption);
    list->setGeometry(pixels(kListLeft, top + kLabelHeight, kListRight - kListLeft, kComboHeight));
    label->setBuddy(list);
    // The lambda captures this copy of the pointer rather than the reference parameter.
    QComboBox* chosen = list;
    // activated comes only from a choice by the user, even of the row already shown, so
    // syncFromState can set rows without setting off a new choice.
    connect(list, &QComboBox::activated, this, [this, chosen](int index) { listChosen(chosen, index); });
    return label;
}

// Appends without clearing, so a second call would double the entries. The row order must match
// the numbering from 1 that the state uses.
void FigurePalette::fillLists()
{
    const QSize sample(48, 12);
    m_widthList->setIconSize(sample);
    for (const render::PaletteEntry& e : render::widthEntries())
        m_widthList->addItem(widthSamplePicture(e.picture, sample), e.text, e.key);
    m_styleList->setIconSize(sample);
    // Style samples are numbered by their place in the list, from 1, unlike width samples, which
    // take the number held in the entry.
    int styleEntry = 1;
    for (const render::PaletteEntry& e : render::styleEntries())
        m_styleList->addItem(styleSamplePicture(styleEntry++, sample), e.text, e.key);
    const QSize swatch(16, 12);
    m_colourList->setIconSize(swatch);
    for (const render::PaletteEntry& e : render::colourEntries())
        m_colourList->addItem(colourSwatchPicture(paletteColour(e.text), swatch), e.text, e.key);
}

void FigurePalette::listChosen(QComboBox* list, int index)
{
    // Without a source the mode is 0; calling an empty std::function would throw.
    const qint16 mode = m_toolMode ? m_toolMode() : 0;
    if (list == m_widthList)
        chooseWidth(m_state, index + 1, mode);
    else if (list == m_styleList)
        chooseStyle(m_state, index + 1, mode);
    else
        chooseColour(m_state, index + 1, mode);
    // All three lists are refreshed, because a choice in one can alter the state of another, and
    // the state decides what is shown.
    syncFromState();
}

void FigurePalette::syncFromState()
{
    applyList(m_widthList, m_widthLabel, m_state.width);
    applyList(m_styleList, m_styleLabel, m_state.style);
    applyList(m_colourList, m_colourLabel, m_state.colour);
}

void FigurePalette::setTopmost(bool topmost)
{
    if (isTopmost() == topmost)
        return;
    // Visibility and position are read before the flag changes, because setWindowFlag hides the
    // window and may lose its place.
    const bool shown = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost); // the platform window is made anew, hidden
    move(at);
    if (shown)
        show();
}

void FigurePalette::showPalette(const QSize& screenTwips)
{
    // openPalette works on the state, so the lists are synchronised after it. It returns twips,
    // which are converted for the window.
    const QPoint twips = render::openPalette(m_state, screenTwips);
    syncFromState();
    platform::placeWindow(*this, QPoint(platform::pixelsFromTwips(twips.x(), m_tppX),
                                        platform::pixelsFromTwips(twips.y(), m_tppY)));
    show();
    raise();
}

void FigurePalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBackgroundColour);
    p.fillRect(QRect(0, 0, width(), pixels(0, 0, 0, kBandHeight).height()), kBandColour);
}

void FigurePalette::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // With the window at (480, 290) and the pointer at (500, 300) the offset is (20, 10); moving
    // the pointer to (510, 300) then puts the window at (490, 290).
    m_dragOffset = event->globalPosition().toPoint() - pos();
    event->accept();
}

void FigurePalette::mouseMoveEvent(QMouseEvent* event)
{
    // The held button is tested too, so a drag whose release never arrived does not go on moving
    // the window.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - m_dragOffset);
    event->accept();
}

void FigurePalette::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void FigurePalette::closeEvent(QCloseEvent* event)
{
    // Ends a drag still under way. The position is stored before closed() is emitted, so receivers
    // already find it in the state: pixel 100 becomes 1500 at 15 twips per pixel.
    m_dragging = false;
    m_state.position = QPoint(pos().x() * m_tppX, pos().y() * m_tppY);
    event->accept();
    emit closed();
}

} // namespace tw::palettes
