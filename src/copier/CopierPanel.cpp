/*
 * Runs the copier panel: it lays out the controls over one painted background, shows the session's
 * values on the glass and turns clicks into scan, print and scale commands. The copy count lives
 * in m_copyCount. Holding an arrow changes only that number and the counter, and the release
 * writes it to the printer; takePrinterCopies() brings the printer's number back the other way.
 * The pictures are snapshots, so a changed value shows only after the matching Show call. The
 * commands end by emitting pageChanged, which leaves the repainting of the page to the owner.
 */
#include "copier/CopierPanel.h"

#include "copier/CopierArtwork.h"
#include "copier/CopierCommands.h"
#include "copier/CopierControls.h"
#include "copier/CopyCounter.h"
#include "copier/GlassText.h"
#include "document/Printing.h"
#include "document/Session.h"
#include "platform/ButtonLook.h"
#include "platform/ScreenPictures.h"

#include <QPainter>

namespace tw::copier {

namespace {

// The widget and the bezel in panelPicture() both follow this rectangle. The three points below
// have no such link: the arrows and the counter must stay on the plate that panelPicture() draws
// at (84, 180), 65 × 106.
constexpr QRect kGlass(70, 38, 322, 122);
constexpr QPoint kCounterAt(92, 217);
constexpr QPoint kUpAt(102, 186);
constexpr QPoint kDownAt(102, 249);

struct Caption {
    QPoint topLeft;
    const char* text;
};

// Painted once onto the panel, in "ＭＳ ゴシック" 10 pt bold white.
constexpr Caption kCaptions[] = {
    {{189, 227}, "カラー"}, {{324, 227}, "プリント"}, {{257, 266}, "原稿設定"},
    {{85, 300}, "コピー数"}, {{183, 300}, "モノクロ"}, {{338, 300}, "終了"},
};

QFont glassFont(int size, int twipsPerPixelX)
{
    QFont font(kGlassFace);
    font.setBold(true);
    // QFont rejects a point size of 0 or less, so a very small result is raised to 1.
    font.setPointSize(std::max(1, glassPointSize(size, twipsPerPixelX)));
    return font;
}

// Draws the lines on a cleared glass.
QImage glassWith(const QList<GlassLine>& lines, int twipsPerPixelX)
{
    QImage glass = glassPicture(kGlass.size());
    QPainter p(&glass);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kGlassTextColour);
    for (const GlassLine& line : lines) {
        p.setFont(glassFont(line.size, twipsPerPixelX));
        // Each line may use the glass from its own top-left corner to the right and bottom edges.
        // Text that is too long, such as a long printer name, is cut there and does not wrap.
        p.drawText(QRect(line.topLeft, QSize(kGlass.width() - line.topLeft.x(), kGlass.height() - line.topLeft.y())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.text);
    }
    return glass;
}

// The glass is only an image, so the same lines are also joined into text for screen readers.
QString spoken(const QList<GlassLine>& lines)
{
    QStringList texts;
    for (const GlassLine& line : lines)
        texts << line.text;
    return texts.join(u'\n');
}

} // namespace

CopierPanel::CopierPanel(document::Session& session, QWidget* parent) : QFrame(parent), m_session(session)
{
    setObjectName(QStringLiteral("picSimple"));
    setAccessibleName(QStringLiteral("コピー"));
    setFixedSize(kPanelSize);
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // panel; the fixed size equal to the picture's makes sure that it does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The children must exist before ShowDenkou() and ShowSP() put pictures into them, and the
    // count must be read before the counter is drawn.
    build();
    paintCaptions();
    m_copyCount = printerCopyCount(session);
    ShowDenkou();
    ShowSP();
}

// The arrows still exist here, because QWidget deletes its children only after this body. A look
// pressed on a control elsewhere is left alone.
CopierPanel::~CopierPanel()
{
    // A control that goes while it looks pressed leaves no mark behind.
    if (QWidget* pressed = platform::pressedButtonLook(); pressed == m_up || pressed == m_down)
        platform::ReleaseButtonLook(pressed);
}

void CopierPanel::build()
{
    // The controls made here have the panel as parent, which deletes them; the member pointers do
    // not own them.
    m_glass = new PictureBox(this);
    m_glass->setObjectName(QStringLiteral("picGlass"));
    m_glass->setAccessibleName(QStringLiteral("表示窓"));
    m_glass->setGeometry(kGlass);

    const auto button = [this](ButtonFace face, const char* caption, const char* name, QPoint at) {
        auto* b = new RoundButton(face, QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->move(at);
        return b;
    };
    m_colour = button(ButtonFace::Colour, "カラー", "cmdColor", {178, 168});
    m_grey = button(ButtonFace::Grey, "モノクロ", "cmdGray", {178, 238});
    m_print = button(ButtonFace::Print, "プリント", "cmdStop", {320, 168});
    m_exit = button(ButtonFace::Exit, "終了", "cmdOwari2", {320, 238});
    m_adjust = button(ButtonFace::Adjust, "原稿設定", "cmdAjust", {249, 203});

    m_up = new CounterArrow(true, this);
    m_up->setObjectName(QStringLiteral("picUp"));
    m_up->setAccessibleName(QStringLiteral("コピー数を増やす"));
    m_up->setToolTip(m_up->accessibleName());
    m_up->move(kUpAt);
    m_down = new CounterArrow(false, this);
    m_down->setObjectName(QStringLiteral("picDown"));
    m_down->setAccessibleName(QStringLiteral("コピー数を減らす"));
    m_down->setToolTip(m_down->accessibleName());
    m_down->move(kDownAt);
    m_counter = new PictureBox(this);
    m_counter->setObjectName(QStringLiteral("Denkoh"));
    m_counter->setAccessibleName(QStringLiteral("コピー数"));
    m_counter->setGeometry(QRect(kCounterAt, kCounterSize));

    m_tmUp.setObjectName(QStringLiteral("tmUp"));
    m_tmDown.setObjectName(QStringLiteral("tmDown"));
    for (QTimer* timer : {&m_tmUp, &m_tmDown})
        timer->setInterval(kCounterRepeatMs);
    // A timer only steps the count. The arrows' signals start and stop it, so a missing letGo
    // would leave it counting up to its limit.
    connect(&m_tmUp, &QTimer::timeout, this, [this] { step(+1); });
    connect(&m_tmDown, &QTimer::timeout, this, [this] { step(-1); });
    connect(m_up, &CounterArrow::held, this, [this] { arrowHeld(m_up, m_tmUp); });
    connect(m_down, &CounterArrow::held, this, [this] { arrowHeld(m_down, m_tmDown); });
    connect(m_up, &CounterArrow::letGo, this, [this](bool over) { arrowLetGo(m_up, m_tmUp, +1, over); });
    connect(m_down, &CounterArrow::letGo, this, [this](bool over) { arrowLetGo(m_down, m_tmDown, -1, over); });

    connect(m_colour, &QAbstractButton::clicked, this, [this] { scan(2); });
    connect(m_grey, &QAbstractButton::clicked, this, [this] { scan(1); });
    connect(m_print, &QAbstractButton::clicked, this, &CopierPanel::print);
    // The click is passed straight on as a signal; the panel does not close anything itself.
    connect(m_exit, &QAbstractButton::clicked, this, &CopierPanel::exitRequested);
    connect(m_adjust, &QAbstractButton::clicked, this, &CopierPanel::adjust);
}

void CopierPanel::paintCaptions()
{
    // Starts from a new picture, so a second call would not paint the captions over themselves.
    // The captions become part of the background and appear behind the controls.
    m_panel = panelPicture(kGlass);
    QPainter p(&m_panel);
    QFont font(kGlassFace);
    font.setPointSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    for (const Caption& c : kCaptions)
        p.drawText(QRect(c.topLeft, QSize(120, 30)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromUtf8(c.text));
}

void CopierPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_panel);
}

// The session's printing part may still be null; the printer name then keeps the default of
// GlassValues. Nothing in scan(), print() or adjust() calls this, so the owner must do so when a
// shown value changes.
void CopierPanel::ShowSP()
{
    GlassValues values;
    values.scannerName = m_session.options.scanner.scannerName;
    if (m_session.printing)
        values.printerName = m_session.printing->setup.printerName();
    values.magnification = m_session.formImage.magnification;
    values.shiftXmm = m_session.formImage.shiftXmm;
    values.shiftYmm = m_session.formImage.shiftYmm;
    const QList<GlassLine> lines = glassLines(values);
    m_glass->setPicture(glassWith(lines, m_session.twipsPerPixelX));
    m_glass->setAccessibleDescription(spoken(lines));
}

// The notice stays until the next ShowSP(), which reads the session afresh, so no earlier text has
// to be kept.
void CopierPanel::ShowSP_ajust()
{
    const QList<GlassLine> lines = adjustingLines();
    m_glass->setPicture(glassWith(lines, m_session.twipsPerPixelX));
    m_glass->setAccessibleDescription(spoken(lines));
}

void CopierPanel::ShowDenkou()
{
    QImage counter = platform::screenImage(kCounterSize);
    counter.fill(kCounterGround);
    QPainter p(&counter);
    const std::array<int, 3> cells = counterCells(m_copyCount);
    // The cells start at x = 0, 15 and 30. They fill 45 × 27 of the 49 × 31 counter, and the rest
    // keeps the ground colour. A count of 7 gives two blank cells and then the 7.
    for (int i = 0; i < 3; ++i)
        p.drawImage(i * kDigitSize.width(), 0, digitPicture(cells[size_t(i)]));
    // Painting ends before the image is handed on, because copying a QImage that is still being
    // painted makes a full copy instead of sharing its data.
    p.end();
    m_counter->setPicture(counter);
    m_counter->setAccessibleDescription(QString::number(m_copyCount));
}

// The user's count is replaced and nothing is written back to the printer. Without printer
// settings the count becomes 1.
void CopierPanel::takePrinterCopies()
{
    m_copyCount = printerCopyCount(m_session);
    ShowDenkou();
}

void CopierPanel::arrowHeld(CounterArrow* arrow, QTimer& timer)
{
    platform::PressButtonLook(arrow);
    // The first step comes after a full interval of 200 ms, not at the press. Holding for 500 ms
    // from 1 gives two steps, to 3, and a release over the arrow makes it 4.
    timer.start();
}

// The click that follows a release over the arrow steps once more; any release hands the count to
// the printer, so what the counter shows is what prints.
void CopierPanel::arrowLetGo(CounterArrow* arrow, QTimer& timer, int delta, bool overArrow)
{
    // Stopped before the count is handed over, so that no tick can change it if events run during
    // that wait.
    timer.stop();
    platform::ReleaseButtonLook(arrow);
    if (overArrow)
        m_copyCount = steppedCopyCount(m_copyCount, delta);
    // Handing the count over may wait for the start-up printer, whose arrival shows its own copies:
    // the count the user set is the one that stays.
    const int count = m_copyCount;
    // If the user stops at 5 and a printer arriving meanwhile sets m_copyCount to 1, the saved 5
    // is put back before the counter is redrawn.
    writeCopies(m_session, count);
    m_copyCount = count;
    ShowDenkou();
}

// Does not write to the printer, so a held arrow hands over one final count and not each number it
// passes. At 1 or 999 the count simply stays there while the timer runs on.
void CopierPanel::step(int delta)
{
    m_copyCount = steppedCopyCount(m_copyCount, delta);
    ShowDenkou();
}

// CopierScan() returns no result, so pageChanged is emitted whether or not a new image came in.
void CopierPanel::scan(qint16 pixType)
{
    CopierScan(m_session, pixType);
    emit pageChanged();
}

// The signal also follows when no printer is installed and only the warning was shown.
void CopierPanel::print()
{
    CopierPrint(m_session);
    emit pageChanged();
}

void CopierPanel::adjust()
{
    // Passes the screen position of the panel's lower left corner. setFormToolsWindow() has to
    // come first, otherwise a default FormToolsWindow is handed over.
    formtools::ScaleFormImageFromCopier(m_session, m_formTools, mapToGlobal(QPoint(0, height())));
    emit pageChanged();
}

} // namespace tw::copier
