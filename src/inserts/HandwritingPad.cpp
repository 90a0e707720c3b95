/*
 * Shows the modal pad on which a drawing is made and hands the kept part to the page through
 * stagePicLabel(). ManualButton() sets the tool mode and pointer first, then runs the dialog. The
 * pen, the strokes and the undo state sit in m_drawing, which the area widget is built on; the
 * button methods change it and then refresh the area, the pointer or the width sample. OK leaves
 * the placing mode standing, while reject() puts the text tool back. Both end in done(), whose
 * closing() cleans up once.
 */
#include "inserts/HandwritingPad.h"

#include "document/DocumentCommands.h"
#include "document/Session.h"
#include "document/ToolState.h"
#include "inserts/HandwritingArea.h"
#include "inserts/HandwritingLayout.h"
#include "inserts/PictureInsertion.h"
#include "platform/image/PenDrawing.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"
#include "platform/ScreenPictures.h"
#include "platform/WindowPlacement.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tw::inserts {

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

constexpr int kPlacingPointer = 131; // a hand drawing is pending on the page
const QString kTitle = QStringLiteral("手書き入力");
const QString kQuestionTitle = QStringLiteral("注意！");

// Twips to whole screen pixels, to the nearest: 100 twips at 15 per pixel is 6.67, so 7. The lower
// bound of 1 keeps a scale of 0 from dividing by zero.
int toPixels(int twips, int twipsPerPixel)
{
    return platform::roundHalfEven(double(twips) / std::max(1, twipsPerPixel));
}

QSize areaSize(const document::Session& session)
{
    return {toPixels(padlayout::DrawingArea.width(), session.twipsPerPixelX),
            toPixels(padlayout::DrawingArea.height(), session.twipsPerPixelY)};
}

// A small square of the colour with a dark frame, for the colour list.
QIcon swatch(quint32 colour)
{
    constexpr int side = 16;
    QPixmap picture = platform::screenPixmap(QSize(side, side));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The fill covers pixels 2 to 13. drawRect() with a one-pixel pen reaches one pixel beyond the
    // size it is given, so the frame below takes side - 5 to end on the same pixel 13.
    painter.fillRect(QRect(2, 2, side - 4, side - 4), image::colourFromRef(colour));
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(QRect(2, 2, side - 5, side - 5));
    painter.end();
    return QIcon(picture);
}

QLabel* fixedLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(text);
    return label;
}

} // namespace

void ManualButton(document::Session& session, HandwritingHost& host)
{
    if (session.overlay.selection().count() > 0)
        document::DeselectAll(session);
    document::ClosePalettes(session);
    // Mode and pointer are set before the pad runs, because reject() undoes both while it is open.
    // After OK they stay, so that the next press on the page places the drawing.
    session.toolMode = document::Mode::PlaceDrawing;
    host.setCanvasPointer(kPlacingPointer);
    HandwritingPad pad(session, host, host.dialogOwner());
    session.prompts().runModal(pad);
}

HandwritingPad::HandwritingPad(document::Session& session, HandwritingHost& host, QWidget* parent)
    : QDialog(parent), m_session(session), m_host(host), m_drawing(areaSize(session), session.tempFolder, platform::screenPixelRatio())
{
    setObjectName(QStringLiteral("frmManual"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    setModal(true);
    setFixedSize(pixels(QRect(QPoint(), padlayout::Inner)).size());
    // The order matters: drawWidthSample() needs m_sample and the hint timer needs m_hint, both
    // made in buildControls(), and centring in placeOnScreen() needs the fixed size set above.
    buildControls();
    drawWidthSample();
    placeOnScreen();

    // The hint shows for the first three seconds.
    m_hintTimer = new QTimer(this);
    m_hintTimer->setObjectName(QStringLiteral("tmrHint"));
    m_hintTimer->setSingleShot(true);
    m_hintTimer->setInterval(HintMilliseconds);
    connect(m_hintTimer, &QTimer::timeout, m_hint, &QLabel::hide);
    m_hintTimer->start();
}

// Covers a pad destroyed without passing through done(); after done() the m_closed flag makes this
// call do nothing.
HandwritingPad::~HandwritingPad()
{
    closing();
}

// Position and size are rounded separately, so a right edge can differ by a pixel from its own
// rounded position. At 15 twips per pixel, x 20 and width 20 give 1 + 1 = 2, though 40 twips alone
// round to 3.
QRect HandwritingPad::pixels(const QRect& twips) const
{
    const int x = m_session.twipsPerPixelX;
    const int y = m_session.twipsPerPixelY;
    return {toPixels(twips.x(), x), toPixels(twips.y(), y), toPixels(twips.width(), x), toPixels(twips.height(), y)};
}

QPushButton* HandwritingPad::addButton(const QString& caption, const char* name, const QString& spoken,
                                       const QRect& twips)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // The spoken text serves as tooltip too, since a caption such as "↑" does not say what the
    // button does.
    button->setAccessibleName(spoken);
    button->setToolTip(spoken);
    button->setGeometry(pixels(twips));
    return button;
}

void HandwritingPad::buildControls()
{
    // The area works on the pad's own m_drawing and gets pointer images through a callback instead
    // of the host itself.
    m_area = new HandwritingArea(
        m_drawing, [this](int id) { return m_host.pointerImage(id); }, this);
    // Only the corner is set here. The drawing was already sized from the same layout rectangle by
    // areaSize().
    m_area->move(pixels(padlayout::DrawingArea).topLeft());

    fixedLabel(QStringLiteral("線の太さ"), "lblWidth", this)->setGeometry(pixels(padlayout::WidthLabel));
    m_sample = new QLabel(this);
    m_sample->setObjectName(QStringLiteral("picSize"));
    m_sample->setAccessibleName(QStringLiteral("線の太さの見本"));
    m_sample->setGeometry(pixels(padlayout::WidthSample));
    connect(addButton(QStringLiteral("↑"), "cmdUp", QStringLiteral("線を太く"), padlayout::WidthUp),
            &QPushButton::clicked, this, &HandwritingPad::widthUp);
    connect(addButton(QStringLiteral("↓"), "cmdDown", QStringLiteral("線を細く"), padlayout::WidthDown),
            &QPushButton::clicked, this, &HandwritingPad::widthDown);

    fixedLabel(QStringLiteral("線の色"), "lblColour", this)->setGeometry(pixels(padlayout::ColourLabel));
    m_colours = new QComboBox(this);
    m_colours->setObjectName(QStringLiteral("cboColour"));
    m_colours->setAccessibleName(QStringLiteral("線の色"));
    m_colours->setGeometry(pixels(padlayout::ColourList));
    // The rows must stay in the order of penColours(), because chooseColour() uses the row number
    // as the index into that list.
    for (const PenColourEntry& entry : penColours())
        m_colours->addItem(swatch(entry.colour), entry.text, entry.key);
    m_colours->setCurrentIndex(0); // 黒
    // The signal is connected only after the first row is chosen, so chooseColour() does not run
    // for it and the pen colour has to be set directly. The constructor draws the sample
    // afterwards.
    m_drawing.setPenColour(penColours().first().colour);
    connect(m_colours, &QComboBox::currentIndexChanged, this, &HandwritingPad::chooseColour);

    connect(addButton(QStringLiteral("選択"), "cmdSelect", QStringLiteral("選択"), padlayout::SelectButton),
            &QPushButton::clicked, this, &HandwritingPad::selectPart);
    connect(addButton(QStringLiteral("やり直し"), "cmdUndo", QStringLiteral("やり直し"), padlayout::UndoButton),
            &QPushButton::clicked, this, &HandwritingPad::undoStroke);
    connect(addButton(QStringLiteral("OK"), "cmdOK", QStringLiteral("OK"), padlayout::OkButton),
            &QPushButton::clicked, this, &HandwritingPad::okPressed);
    connect(addButton(QStringLiteral("キャンセル"), "cmdCancel", QStringLiteral("キャンセル"), padlayout::CancelButton),
            &QPushButton::clicked, this, &HandwritingPad::reject);
    connect(addButton(QStringLiteral("ヘルプ"), "cmdHelp", QStringLiteral("ヘルプ"), padlayout::HelpButton),
            &QPushButton::clicked, this, &HandwritingPad::helpPressed);

    m_hint = fixedLabel(QStringLiteral("Shift+ドラッグで直線が引けます。"), "lblBoxShift", this);
    m_hint->setGeometry(pixels(padlayout::ShiftHint));
}

void HandwritingPad::placeOnScreen()
{
    // A place remembered by an earlier pad wins. Without one the pad is centred on the owner's
    // screen, or on the primary screen if there is no owner.
    PadPlace& place = m_host.handwritingPadPlace();
    if (place.placed) {
        platform::placeWindow(*this, place.topLeft);
        return;
    }
    const QWidget* owner = parentWidget();
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        platform::placeWindowCentred(*this, screen->availableGeometry());
}

void HandwritingPad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    const padlayout::Rulers rulers = padlayout::rulers();
    // Only the corner of the converted rectangle is used, so the empty size has no effect.
    auto toPixel = [this](QPoint twips) { return pixels(QRect(twips, QSize())).topLeft(); };
    for (const QLine& tick : rulers.ticks)
        painter.drawLine(toPixel(tick.p1()), toPixel(tick.p2()));
    // The base lines run just outside the area's left and bottom edges, where they stay visible.
    const QRect area = m_area->geometry();
    // The area is a child widget and covers what the pad paints beneath it. QRect::bottom() is the
    // last row inside, so an area with top 20 and height 100 has bottom 119 and its base line runs
    // at 120. The left line likewise takes the column before left().
    painter.drawLine(QPoint(area.left() - 1, toPixel(rulers.baseLines[1].p1()).y()),
                     QPoint(area.left() - 1, toPixel(rulers.baseLines[1].p2()).y()));
    painter.drawLine(QPoint(toPixel(rulers.baseLines[0].p1()).x(), area.bottom() + 1),
                     QPoint(toPixel(rulers.baseLines[0].p2()).x(), area.bottom() + 1));
    for (const padlayout::RulerLabel& label : rulers.labels)
        painter.drawText(QRect(toPixel(label.topLeft), QSize(60, 30)), Qt::AlignLeft | Qt::AlignTop, label.text);
}

void HandwritingPad::drawWidthSample()
{
    const QRect box = pixels(padlayout::WidthSample);
    const int lineY = toPixels(padlayout::SampleLineY, m_session.twipsPerPixelY);
    // The sample is a finished picture, not a live view, so this has to be called again after a
    // change of width or colour.
    m_sample->setPixmap(QPixmap::fromImage(m_drawing.widthSample(box.size(), lineY)));
}

// ---- the buttons --------------------------------------------------------------------------------

void HandwritingPad::widthUp()
{
    if (m_drawing.widthUp())
        drawWidthSample();
}

void HandwritingPad::widthDown()
{
    if (m_drawing.widthDown())
        drawWidthSample();
}

void HandwritingPad::chooseColour(int index)
{
    // QComboBox reports -1 when no row is current; the pen then keeps its colour.
    if (index < 0 || index >= penColours().size())
        return;
    m_drawing.setPenColour(penColours()[index].colour);
    // Needed when the method is called directly and not from the list. Setting the row emits the
    // signal and runs this method once more, but then the row already matches, so it goes no
    // deeper.
    if (m_colours->currentIndex() != index)
        m_colours->setCurrentIndex(index);
    drawWidthSample();
}

void HandwritingPad::selectPart()
{
    if (m_drawing.enterSelectMode())
        m_area->syncPointer();
}

void HandwritingPad::undoStroke()
{
    const HandwritingDrawing::UndoResult result = m_drawing.undo();
    // The area and pointer are refreshed whatever the result, and before the message, which holds
    // this method until it is answered.
    m_area->update();
    m_area->syncPointer();
    if (result == HandwritingDrawing::UndoResult::NotRestored)
        m_session.prompts().message({QStringLiteral("ひとつ前の状態を読み込めないため、やり直しできません。")
                                         + QChar('\n') + QStringLiteral("書いた内容はそのまま残してあります。"),
                                     kTitle, PromptIcon::Warning, PromptButtons::Ok});
}

void HandwritingPad::okPressed()
{
    platform::Prompts& prompts = m_session.prompts();
    if (!m_drawing.somethingDrawn()) {
        const PromptAnswer answer = prompts.message(
            {QStringLiteral("何も入力されていません。") + QChar('\n') + QStringLiteral("何か書いて（描いて）ください。"),
             kQuestionTitle, PromptIcon::Warning, PromptButtons::YesNo});
        // Only No gives up the pad. Any other answer returns to it so that something can be drawn.
        if (answer == PromptAnswer::No)
            reject();
        return;
    }
    if (!m_drawing.selectionVisible()) {
        const PromptAnswer answer = prompts.message(
            {QStringLiteral("必要領域が選択されていません。") + QChar('\n') + QStringLiteral("全領域を選択範囲としますか？"),
             kQuestionTitle, PromptIcon::Question, PromptButtons::YesNo});
        // Here only Yes goes on; any other answer leaves the pad open with nothing staged, so a
        // part can still be selected.
        if (answer != PromptAnswer::Yes)
            return;
    }
    // The pad's own pixels (twice as many on a screen at 200 %) in the box the pad shows them in.
    const QSize kept = m_drawing.keptSize();
    // The box comes from keptSize(), not from the image's pixel count: 200 × 100 at 15 twips per
    // pixel is 3000 × 1500 twips, however fine the image is. It is staged before accept(), because
    // closing() leaves select mode.
    stagePicLabel(m_session, m_drawing.keptPixels(),
                  QSize(kept.width() * m_session.twipsPerPixelX, kept.height() * m_session.twipsPerPixelY));
    accept();
}

void HandwritingPad::helpPressed()
{
    m_host.showHelp(HelpContext, this);
}

void HandwritingPad::reject()
{
    // Undoes what ManualButton() set. accept() does not pass here, which is why the placing mode
    // survives OK.
    m_host.setCanvasPointer(0);
    m_session.toolMode = document::Mode::Text;
    QDialog::reject();
}

void HandwritingPad::done(int result)
{
    // Runs before QDialog::done() hides the window, so the position is read while the pad is still
    // shown.
    closing();
    QDialog::done(result);
}

void HandwritingPad::closing()
{
    if (m_closed)
        return;
    // Set before the work below, so that a second call, from the destructor or from within these
    // steps, returns at once.
    m_closed = true;
    m_hintTimer->stop();
    PadPlace& place = m_host.handwritingPadPlace();
    place.placed = true;
    place.topLeft = pos();
    m_drawing.snapshots().deleteKept();
    m_drawing.leaveSelectMode();
    m_host.closeHelp(this);
}

} // namespace tw::inserts
