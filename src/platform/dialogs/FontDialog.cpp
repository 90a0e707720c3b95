/*
 * Shows a font in a window of linked controls and reads it back as a logical font record. The
 * constructor builds the controls, connects them last and presets a 12-point face; setRecord loads
 * another font, and record reads the controls. Edits redraw the sample from record, and edits to
 * face or size also decide whether OK can be pressed. The preset height, its text and the weight
 * are kept beside the controls, because a size box and a tick box cannot hold values such as a
 * height of -14 or a weight of 300.
 */
#include "platform/dialogs/FontDialog.h"

#include "platform/FontFaces.h"
#include "platform/ScreenPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tw::platform {

namespace {

// The largest size the dialog accepts, as the platform's font dialog does.
constexpr double kLargestSizePoints = 1638.0;

const QString kSampleText = QStringLiteral("Aaあぁアァ亜宇");

// Unpacks the record's byte order, red lowest: 0x000080 gives red 128 with no green or blue. Bits
// above the lowest 24 are ignored.
QColor toQColor(quint32 colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

constexpr quint32 rgb(quint32 red, quint32 green, quint32 blue) { return red | (green << 8) | (blue << 16); }

// The C locale writes a decimal point whatever the user's settings, matching the reading in
// typedSizePoints, and 'g' drops needless zeros: 12 gives "12" and 10.5 gives "10.5".
QString sizeText(double points) { return QLocale::c().toString(points, 'g', 6); }

QIcon swatch(quint32 colour)
{
    QPixmap pixmap = platform::screenPixmap(QSize(16, 12));
    pixmap.fill(toQColor(colour));
    return QIcon(pixmap);
}

} // namespace

const QList<NamedColour>& basicColours()
{
    static const QList<NamedColour> colours{
        {QStringLiteral("黒"), rgb(0, 0, 0)},
        {QStringLiteral("栗色"), rgb(128, 0, 0)},
        {QStringLiteral("緑"), rgb(0, 128, 0)},
        {QStringLiteral("オリーブ"), rgb(128, 128, 0)},
        {QStringLiteral("濃紺"), rgb(0, 0, 128)},
        {QStringLiteral("紫"), rgb(128, 0, 128)},
        {QStringLiteral("緑青"), rgb(0, 128, 128)},
        {QStringLiteral("灰色"), rgb(128, 128, 128)},
        {QStringLiteral("銀"), rgb(192, 192, 192)},
        {QStringLiteral("赤"), rgb(255, 0, 0)},
        {QStringLiteral("黄緑"), rgb(0, 255, 0)},
        {QStringLiteral("黄"), rgb(255, 255, 0)},
        {QStringLiteral("青"), rgb(0, 0, 255)},
        {QStringLiteral("明るい紫"), rgb(255, 0, 255)},
        {QStringLiteral("水色"), rgb(0, 255, 255)},
        {QStringLiteral("白"), rgb(255, 255, 255)},
    };
    return colours;
}

const QList<double>& offeredSizes()
{
    static const QList<double> sizes{8, 9, 10, 10.5, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

QStringList FontDialog::offeredFaces()
{
    QStringList faces{QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("ＭＳ ゴシック"),
                      QStringLiteral("ＭＳ Ｐゴシック")};
    for (const QString& family : QFontDatabase::families()) {
        // The four fixed names are offered even when they are not installed; this test keeps an
        // installed one from being listed twice.
        if (!faces.contains(family))
            faces << family;
    }
    return faces;
}

FontDialog::FontDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("フォント"));
    setAccessibleName(QStringLiteral("フォント"));
    buildControls();
    setRecord(FontRecord{QStringLiteral("ＭＳ 明朝"), heightFromPoints(12), kWeightNormal, false, false, false, 0});
}

// Creates the controls, fills them, lays them out and connects them at the end. Filling the size
// box changes its text, so a connection made earlier would run updateSample while the style and
// colour boxes are still null.
void FontDialog::buildControls()
{
    auto* faceLabel = new QLabel(QStringLiteral("フォント名(&F):"), this);
    m_faceEdit = new QLineEdit(this);
    m_faceEdit->setObjectName(QStringLiteral("txtFaceName"));
    m_faceEdit->setAccessibleName(QStringLiteral("フォント名"));
    faceLabel->setBuddy(m_faceEdit);
    m_faceList = new QListWidget(this);
    m_faceList->setObjectName(QStringLiteral("lstFaceName"));
    m_faceList->setAccessibleName(QStringLiteral("フォント名の一覧"));
    m_faceList->addItems(offeredFaces());

    auto* sizeLabel = new QLabel(QStringLiteral("サイズ(&S):"), this);
    m_sizeBox = new QComboBox(this);
    m_sizeBox->setObjectName(QStringLiteral("cboSize"));
    m_sizeBox->setAccessibleName(QStringLiteral("サイズ"));
    m_sizeBox->setEditable(true);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    m_sizeBox->setCompleter(nullptr); // a typed "1" stays 1, not the first listed size starting with it
    for (double size : offeredSizes())
        m_sizeBox->addItem(sizeText(size));
    sizeLabel->setBuddy(m_sizeBox);

    auto* styleBox = new QGroupBox(QStringLiteral("スタイル"), this);
    styleBox->setAccessibleName(QStringLiteral("スタイル"));
    m_bold = new QCheckBox(QStringLiteral("太字(&B)"), styleBox);
    m_bold->setObjectName(QStringLiteral("chkBold"));
    m_bold->setAccessibleName(QStringLiteral("太字"));
    m_italic = new QCheckBox(QStringLiteral("斜体(&I)"), styleBox);
    m_italic->setObjectName(QStringLiteral("chkItalic"));
    m_italic->setAccessibleName(QStringLiteral("斜体"));
    auto* styleLayout = new QVBoxLayout(styleBox);
    styleLayout->addWidget(m_bold);
    styleLayout->addWidget(m_italic);
    styleLayout->addStretch();

    auto* effectsBox = new QGroupBox(QStringLiteral("文字飾り"), this);
    effectsBox->setAccessibleName(QStringLiteral("文字飾り"));
    m_strikeOut = new QCheckBox(QStringLiteral("取り消し線(&K)"), effectsBox);
    m_strikeOut->setObjectName(QStringLiteral("chkStrikeout"));
    m_strikeOut->setAccessibleName(QStringLiteral("取り消し線"));
    m_underline = new QCheckBox(QStringLiteral("下線(&U)"), effectsBox);
    m_underline->setObjectName(QStringLiteral("chkUnderline"));
    m_underline->setAccessibleName(QStringLiteral("下線"));
    auto* colourLabel = new QLabel(QStringLiteral("色(&C):"), effectsBox);
    m_colourBox = new QComboBox(effectsBox);
    m_colourBox->setObjectName(QStringLiteral("cboColour"));
    m_colourBox->setAccessibleName(QStringLiteral("色"));
    // The colour travels as item data of type quint32, the type selectColour searches for and
    // record reads back.
    for (const NamedColour& c : basicColours())
        m_colourBox->addItem(swatch(c.colour), c.name, QVariant::fromValue(c.colour));
    colourLabel->setBuddy(m_colourBox);
    auto* effectsLayout = new QVBoxLayout(effectsBox);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(colourLabel);
    effectsLayout->addWidget(m_colourBox);

    auto* sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
    sampleBox->setAccessibleName(QStringLiteral("サンプル"));
    m_sample = new QLabel(kSampleText, sampleBox);
    m_sample->setObjectName(QStringLiteral("lblSample"));
    m_sample->setAccessibleName(QStringLiteral("サンプル"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(220, 80);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAccessibleName(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(m_faceEdit, 1, 0);
    grid->addWidget(m_sizeBox, 1, 1);
    grid->addWidget(m_faceList, 2, 0, 2, 1);
    grid->addWidget(styleBox, 2, 1);
    grid->addWidget(effectsBox, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(sampleBox);
    layout->addWidget(buttons);

    connect(m_faceList, &QListWidget::currentTextChanged, this, [this](const QString& face) {
        // The text is empty when no row is current; copying it would wipe the name in the edit
        // box.
        if (!face.isEmpty() && face != m_faceEdit->text())
            m_faceEdit->setText(face);
    });
    connect(m_faceEdit, &QLineEdit::textChanged, this, [this](const QString& face) {
        selectFaceInList(face.trimmed());
        updateSample();
        updateOkButton();
    });
    connect(m_sizeBox, &QComboBox::editTextChanged, this, [this] {
        updateSample();
        updateOkButton();
    });
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) {
        // A change of the box replaces the kept weight for good: a preset 300 shows as ticked,
        // unticking gives 400 and ticking again gives 700.
        m_weight = on ? kWeightBold : kWeightNormal;
        updateSample();
    });
    for (QCheckBox* box : {m_italic, m_strikeOut, m_underline})
        connect(box, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(m_colourBox, &QComboBox::currentIndexChanged, this, &FontDialog::updateSample);
}

void FontDialog::setRecord(const FontRecord& record)
{
    // The kept values are set before the controls, whose signals run updateSample, and with it
    // record, during this method.
    m_height = record.height;
    m_weight = record.weight;
    // Zero means no preset size and leaves the box empty. A height of -14 shows as "10.5";
    // converting to double before qAbs keeps the lowest qint32 from overflowing.
    m_presetSizeText = record.height == 0 ? QString() : sizeText(qAbs(double(record.height)) * 0.75);
    {
        // An unblocked toggle would set m_weight to 700 and lose a preset such as 300.
        const QSignalBlocker blockBold(m_bold);
        m_bold->setChecked(boldFromWeight(record.weight));
    }
    m_italic->setChecked(record.italic);
    m_strikeOut->setChecked(record.strikeOut);
    m_underline->setChecked(record.underline);
    selectColour(record.colour);
    m_faceEdit->setText(record.faceName);
    selectFaceInList(record.faceName);
    // The index goes first because setting it rewrites the edit text. A height of 18 gives "13.5",
    // which is not listed, so the index becomes -1 and the next line writes the text.
    m_sizeBox->setCurrentIndex(m_sizeBox->findText(m_presetSizeText));
    m_sizeBox->setEditText(m_presetSizeText);
    updateSample();
    updateOkButton();
}

FontRecord FontDialog::record() const
{
    FontRecord r;
    r.faceName = m_faceEdit->text().trimmed();
    r.height = m_height;
    // While the text still equals the preset one, the kept height is returned with its sign: -14
    // stays -14, where a conversion from 10.5 would give 14. Typing 12 gives 16, and an unusable
    // text falls back to the kept height.
    if (m_sizeBox->currentText().trimmed() != m_presetSizeText) {
        const double points = typedSizePoints();
        if (points > 0)
            r.height = heightFromPoints(points);
    }
    r.weight = m_weight;
    r.italic = m_italic->isChecked();
    r.underline = m_underline->isChecked();
    r.strikeOut = m_strikeOut->isChecked();
    r.colour = m_colourBox->currentData().value<quint32>();
    return r;
}

double FontDialog::typedSizePoints() const
{
    bool ok = false;
    const double points = QLocale::c().toDouble(m_sizeBox->currentText().trimmed(), &ok);
    // The negated test also rejects not-a-number, which a plain "points < 1.0" would let through.
    // 1638 passes and 1638.5 does not.
    if (!ok || !(points >= 1.0) || points > kLargestSizePoints)
        return 0;
    return points;
}

void FontDialog::selectFaceInList(const QString& face)
{
    // MatchFixedString compares whole names without regard to case, so "arial" finds "Arial". The
    // signal blocked below keeps the list from writing its own spelling over what the user is
    // typing.
    const QList<QListWidgetItem*> found = m_faceList->findItems(face, Qt::MatchFixedString);
    const QSignalBlocker block(m_faceList);
    if (found.isEmpty()) {
        m_faceList->setCurrentRow(-1);
        return;
    }
    m_faceList->setCurrentItem(found.constFirst());
    m_faceList->scrollToItem(found.constFirst());
}

void FontDialog::selectColour(quint32 colour)
{
    const QSignalBlocker block(m_colourBox);
    int index = m_colourBox->findData(QVariant::fromValue(colour));
    if (index < 0) {
        // A colour outside the basic list stays choosable as it was given.
        const int custom = m_colourBox->findText(QStringLiteral("カスタム"));
        // At most one custom entry is kept: the old one goes before the new one is added, which
        // therefore lands at index 16, right after the basic colours.
        if (custom >= 0)
            m_colourBox->removeItem(custom);
        m_colourBox->addItem(swatch(colour), QStringLiteral("カスタム"), QVariant::fromValue(colour));
        index = m_colourBox->count() - 1;
    }
    m_colourBox->setCurrentIndex(index);
}

void FontDialog::updateSample()
{
    const FontRecord r = record();
    QFont font(platform::resolveFaceName(r.faceName));
    // The clamp touches the sample alone: 1638 points are 2184 pixels and are drawn at 200, while
    // a height of 0 becomes 1 because Qt needs a pixel size above zero.
    font.setPixelSize(qBound(1, qAbs(r.height), 200));
    font.setWeight(QFont::Weight(qBound(1, r.weight, 1000)));
    font.setItalic(r.italic);
    font.setStrikeOut(r.strikeOut);
    font.setUnderline(r.underline);
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, toQColor(r.colour));
    m_sample->setPalette(palette);
}

void FontDialog::updateOkButton()
{
    // A preset height of 0 leaves the size box empty, so OK stays off until a size from 1 to 1638
    // points is entered.
    m_ok->setEnabled(!m_faceEdit->text().trimmed().isEmpty() && typedSizePoints() > 0);
}

} // namespace tw::platform
