// The print dialog frmAdj, "印刷": printer, its location and resolution, the number of copies, then OK to print.
#include "print/dialogs/PrintDialog.h"

#include "print/dialogs/CopiesInput.h"
#include "print/dialogs/DialogPlacement.h"
#include "print/dialogs/PageSetup.h"
#include "print/dialogs/PrinterDriver.h"
#include "platform/ButtonLook.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw::print {

namespace {

// Shows the current printer and lets the user change it, its options and the number of copies.
// There is no working copy: each change goes into PageSetup as it is made, so OK and キャンセル merely
// close the dialog with different results. refresh() is the way back, reading printer, copies,
// location, resolution and orientation from PageSetup into the widgets. After a change of printer
// or options the order is measure, warn, refresh, then signal, so listeners find everything up to
// date.
QLabel* namedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    return label;
}

QPushButton* namedButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    return button;
}

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

} // namespace

QString resolutionText(const std::optional<int>& dpi)
{
    // A resolution of 600 gives "600 DPI"; an unknown one leaves the label empty.
    return dpi ? QString::number(*dpi) + QStringLiteral(" DPI") : QString();
}

PrintDialog::PrintDialog(PageSetup& setup, platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_setup(setup)
    , m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("印刷"));
    setAccessibleName(windowTitle());
    build();
    // Needs the widgets from build(), since it writes to them without checking the pointers.
    refresh();
}

void PrintDialog::build()
{
    auto* frame = new QGroupBox(QStringLiteral("プリンタ情報"), this);
    frame->setAccessibleName(frame->title());
    m_combo1 = new QComboBox(frame);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setAccessibleName(QStringLiteral("プリンタ名："));
    m_location = new QLabel(frame);
    m_location->setAccessibleName(QStringLiteral("場所："));
    // Shown literally, since QLabel would otherwise treat a location that looks like markup as
    // rich text.
    m_location->setTextFormat(Qt::PlainText);
    m_resolution = new QLabel(frame);
    m_resolution->setAccessibleName(QStringLiteral("解像度："));
    m_txtBusu = new QLineEdit(frame);
    m_txtBusu->setObjectName(QStringLiteral("txtBusu"));
    m_txtBusu->setAccessibleName(QStringLiteral("印刷部数："));
    m_txtBusu->setAlignment(Qt::AlignRight);
    m_txtBusu->setMaximumWidth(m_txtBusu->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    new CopiesBoxGuard(m_txtBusu);
    m_up = arrowButton(Qt::UpArrow, QStringLiteral("∧"), frame);
    m_down = arrowButton(Qt::DownArrow, QStringLiteral("∨"), frame);
    m_properties = namedButton(QStringLiteral("プロバティ..."), frame);

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_txtBusu);
    copiesRow->addLayout(arrows);
    copiesRow->addStretch();
    copiesRow->addWidget(m_properties);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(namedLabel(QStringLiteral("プリンタ名："), frame), 0, 0);
    grid->addWidget(m_combo1, 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("場所："), frame), 1, 0);
    grid->addWidget(m_location, 1, 1);
    grid->addWidget(namedLabel(QStringLiteral("解像度："), frame), 2, 0);
    grid->addWidget(m_resolution, 2, 1);
    grid->addWidget(namedLabel(QStringLiteral("印刷部数："), frame), 3, 0);
    grid->addLayout(copiesRow, 3, 1);

    m_landscape = namedLabel(QStringLiteral("(横印刷）"), this);
    m_landscape->setStyleSheet(QStringLiteral("color: red;"));
    m_start = namedLabel(QStringLiteral("印刷開始"), this);
    m_start->setStyleSheet(QStringLiteral("color: blue;"));
    m_ok = namedButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = namedButton(QStringLiteral("キャンセル"), this);
    m_help = namedButton(QStringLiteral("ヘルプ"), this);

    auto* lower = new QHBoxLayout;
    lower->addWidget(m_landscape);
    lower->addStretch();
    lower->addWidget(m_start);
    lower->addWidget(m_ok);
    lower->addWidget(m_cancel);
    lower->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(lower);

    connect(m_combo1, &QComboBox::activated, this, &PrintDialog::onPrinterChosen);
    // textEdited comes only from the user's typing. The setText() calls in refresh() and step() do
    // not trigger it, which is why step() passes the new count on itself.
    connect(m_txtBusu, &QLineEdit::textEdited, this, &PrintDialog::onCopiesEdited);
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    // The copies arrows look pressed while the mouse holds them, as the copier's arrows do.
    for (QToolButton* arrow : {m_up, m_down}) {
        // The arrow is captured by value, as the loop variable is gone by the time the signal
        // comes. It is also the context object, so the connection ends with the button.
        connect(arrow, &QToolButton::pressed, arrow, [arrow] { platform::PressButtonLook(arrow); });
        connect(arrow, &QToolButton::released, arrow, [arrow] { platform::ReleaseButtonLook(arrow); });
    }
    connect(m_properties, &QPushButton::clicked, this, &PrintDialog::onProperties);
    // Nothing is left to store here, because the printer, its options and the copies are already
    // in PageSetup.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kPrintHelpContext); });
}

void PrintDialog::refresh()
{
    {
        // Refilling moves the current index, and the blocker keeps those passing values from
        // listeners of the combo box.
        const QSignalBlocker block(m_combo1);
        m_combo1->clear();
        m_combo1->addItems(listedPrinters(m_setup.driver().printerNames()));
        m_combo1->setCurrentIndex(m_combo1->findText(m_setup.printerName()));
    }
    // Brings a count outside the allowed range to the nearest limit: a record below kMinCopies
    // shows kMinCopies. The cast gives qBound three arguments of one type. The record is written
    // only if this changed the number.
    m_copyCount = qBound(kMinCopies, int(m_setup.record().dmCopies), kMaxCopies);
    if (m_copyCount != m_setup.record().dmCopies)
        m_setup.setCopies(m_copyCount); // what is printed is what the box shows
    m_txtBusu->setText(QString::number(m_copyCount));
    m_location->setText(m_setup.ReadPrinterLocation());
    m_resolution->setText(resolutionText(m_setup.resolutionDpi()));
    // An orientation of 2 is landscape, so the red note disappears again when a portrait printer
    // is chosen.
    m_landscape->setVisible(m_setup.record().dmOrientation == 2);
    m_properties->setEnabled(m_setup.hasPrinter());
}

void PrintDialog::showEvent(QShowEvent* event)
{
    // Centred over the top-level window that holds the parent, which may itself be a widget deep
    // inside it. Without a parent the position is left to Qt.
    if (parentWidget())
        centreOver(*this, *parentWidget()->window());
    QDialog::showEvent(event);
}

void PrintDialog::onPrinterChosen(int index)
{
    const QString name = m_combo1->itemText(index);
    // Read now because choosePrinter() loads the new printer's record over the old one.
    const int orientationBefore = m_setup.record().dmOrientation;
    // Nothing changed in either case, but the combo box may already show the picked name;
    // refresh() puts it back to the current printer. No signal is emitted.
    if (name == m_setup.printerName() || !m_setup.choosePrinter(name)) {
        refresh();
        return;
    }
    // Measured before the warning, which has to judge the new printer's paper and not the previous
    // one's.
    m_setup.ApplyPrinterSettings();
    m_setup.WarnPaperTooLarge(m_prompts);
    refresh();
    emit printerChanged(m_setup.record().dmOrientation != orientationBefore);
    // The new printer's record brings its own number of copies, so the count may have changed
    // although nobody touched the box.
    emit copyCountChanged(m_copyCount);
}

void PrintDialog::onCopiesEdited(const QString& text)
{
    // The text itself is not rewritten, which would move the cursor while the user is still
    // typing.
    setCopies(copiesFromText(text));
}

void PrintDialog::step(int delta)
{
    // With no printer installed the arrows do nothing, though the box still takes typed numbers.
    if (!m_setup.anyPrinterInstalled())
        return;
    // Steps from what the box shows now, so a number just typed is the starting point.
    const int copies = steppedCopies(copiesFromText(m_txtBusu->text()), delta);
    m_txtBusu->setText(QString::number(copies));
    setCopies(copies);
}

void PrintDialog::setCopies(int copies)
{
    // Sets the count for both typing and the arrows. The box is left to the caller, and the signal
    // comes last, when the dialog and PageSetup agree.
    m_copyCount = copies;
    m_setup.setCopies(copies);
    emit copyCountChanged(copies);
}

void PrintDialog::onProperties()
{
    // Kept from before the printer's own dialog, which can replace the record, orientation
    // included.
    const int orientationBefore = m_setup.record().dmOrientation;
    if (!m_setup.EditPrinterProperties(this))
        return;
    m_setup.ApplyPrinterSettings();
    m_setup.WarnPaperTooLarge(m_prompts);
    refresh();
    const int orientation = m_setup.record().dmOrientation;
    // Landscape is reported even when it was landscape before: 1 to 2, 2 to 1 and 2 to 2 give
    // true, and only 1 to 1 gives false.
    emit propertiesChanged(orientation == 2 || orientation != orientationBefore);
}

} // namespace tw::print
