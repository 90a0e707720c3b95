/*
 * Lets the user compare a CSV file's columns with the form's fields, preview a row and print a
 * range of rows. The file box and the row box work on one shared MergeSetup, and refresh brings
 * the controls in line with it when a read begins or ends, the range changes, or printing starts
 * or stops. Preview requests pass through a timer to the preview service. printRows calls the
 * print service on the window thread, and m_printing blocks a second print and closing meanwhile.
 * Rows count from 1 in the controls and from 0 in the services.
 */
#include "merge/MergeDialog.h"

#include "merge/MergePrintProgress.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::merge {

namespace {

// A pause after the preview row changes, so that holding an arrow does not draw every page on the way.
constexpr int kPreviewDelayMs = 120;

const QString kTitle = QStringLiteral("差し込み印刷");

} // namespace

// m_setup takes the field names from m_services, since the parameter has already been moved from;
// m_services must therefore stay declared before m_setup.
MergeDialog::MergeDialog(platform::Prompts& prompts, MergeServices services, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_services(std::move(services)), m_setup(m_services.fieldNames)
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Printing every chosen row is a costly step: 印刷 is no default button that Enter would press.
    m_print = makeMergeButton(QStringLiteral("印刷"), this);
    m_cancel = makeMergeButton(QStringLiteral("キャンセル"), this);
    m_help = makeMergeButton(QStringLiteral("ヘルプ"), this);
    m_reason = new QLabel(this);
    m_reason->setAccessibleName(QStringLiteral("印刷できない理由"));
    m_reason->setWordWrap(true);
    m_reason->setStyleSheet(QStringLiteral("color: #c00000;"));

    m_fileBox = new CsvFileBox(m_setup, {&m_prompts, m_services.settings, m_services.programFolder, kTitle}, this);
    m_rowBox = new RowRangeBox(m_setup, QStringLiteral("印刷する行"), this);
    auto* left = new QVBoxLayout;
    left->addWidget(m_fileBox);
    left->addWidget(buildFieldArea(), 1);
    left->addWidget(m_rowBox);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(buildPreviewArea(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reason, 1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    connect(m_print, &QPushButton::clicked, this, &MergeDialog::printRows);
    connect(m_cancel, &QPushButton::clicked, this, &MergeDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (m_services.showHelp)
            m_services.showHelp(kMergeHelpContext, this);
    });
    connect(m_fileBox, &CsvFileBox::readingStarted, this, &MergeDialog::refresh);
    connect(m_fileBox, &CsvFileBox::readingFinished, this, &MergeDialog::readingFinished);
    connect(m_rowBox, &RowRangeBox::rangeChanged, this, &MergeDialog::refresh);
    refresh();
}

// Left to its parent, the file box would be deleted by the QObject base destructor, after m_setup
// has been destroyed.
MergeDialog::~MergeDialog()
{
    delete m_fileBox; // stops its read while the setup it reads into is still there
}

QWidget* MergeDialog::buildFieldArea()
{
    auto* box = new QGroupBox(QStringLiteral("差し込み項目とCSVファイルの列"), this);
    box->setAccessibleName(box->title());
    m_fields = new QListWidget(box);
    m_fields->setAccessibleName(box->title());
    m_fields->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_fields);
    return box;
}

QWidget* MergeDialog::buildPreviewArea()
{
    auto* box = new QGroupBox(QStringLiteral("プレビュー"), this);
    box->setAccessibleName(box->title());
    m_previewRow = makeRowBox(QStringLiteral("プレビューする行"), box);
    auto* rowLabel = new QLabel(QStringLiteral("行(&R):"), box);
    rowLabel->setBuddy(m_previewRow);
    rowLabel->setAccessibleName(QStringLiteral("プレビューする行"));
    m_preview = new QLabel(box);
    m_preview->setAccessibleName(QStringLiteral("行のプレビュー"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(420, 594); // an A4 page at about 50 dpi: a 12-pt value stays readable
    // The label's size hint follows its pixmap; ignoring it keeps a scaled preview from driving
    // the layout and enlarging the window.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_preview->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout;
    row->addWidget(rowLabel);
    row->addWidget(m_previewRow);
    row->addStretch();
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(row);
    layout->addWidget(m_preview, 1);

    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, &MergeDialog::refreshPreview);
    // Each change restarts the single-shot timer: changes at 0, 50 and 100 ms give one preview, at
    // about 220 ms.
    connect(m_previewRow, &QSpinBox::valueChanged, m_previewTimer, qOverload<>(&QTimer::start));
    return box;
}

void MergeDialog::loadFile(const QString& path)
{
    m_fileBox->loadFile(path);
}

void MergeDialog::readingFinished()
{
    // Sets the spin box's range for the new table, which the setValue below depends on.
    refresh();
    // A new table shows its first row.
    if (m_setup.hasTable()) {
        m_previewRow->setValue(1);
        // Started by hand because setValue emits nothing when the box already stands at 1.
        m_previewTimer->start();
    }
    emit fileRead();
}

void MergeDialog::refresh()
{
    refreshFields();
    refreshRows();
    m_fileBox->refresh();
    const QString reason =
        isReading() ? QStringLiteral("CSVファイルを読み込んでいます。") : m_setup.printBlockedReason();
    m_reason->setText(reason);
    m_print->setEnabled(reason.isEmpty() && !m_printing);
}

void MergeDialog::refreshFields()
{
    m_fields->clear();
    const bool loaded = m_setup.hasTable();
    const QColor missingColour(0xc0, 0, 0);
    for (const QString& field : m_setup.fieldNames()) {
        auto* item = new QListWidgetItem(m_fields);
        // Without a table there are no columns to compare with, so no field is marked as missing.
        if (loaded && !m_setup.fieldHasColumn(field)) {
            item->setText(field + QStringLiteral("（列がありません）"));
            item->setForeground(missingColour);
        } else {
            item->setText(field);
        }
    }
    if (!loaded)
        return;
    for (const QString& column : m_setup.unusedColumns()) {
        auto* item = new QListWidgetItem(column + QStringLiteral("（使わない列）"), m_fields);
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
}

void MergeDialog::refreshRows()
{
    m_rowBox->refresh(!m_printing);
    const bool any = m_setup.rowCount() > 0;
    m_previewRow->setRange(any ? 1 : 0, rowBoxValue(m_setup.rowCount()));
    m_previewRow->setEnabled(any && !m_printing);
    if (!any) {
        // setRange above can change the value and so start the timer, so the stop has to come
        // after it.
        m_previewTimer->stop();
        m_previewImage = {};
        m_preview->clear();
    }
}

void MergeDialog::refreshPreview()
{
    const auto& table = m_setup.table();
    if (!table || table->rowCount() == 0 || !m_services.preview)
        return;
    // The box counts from 1 and the table from 0; the clamp keeps the index inside the table:
    // value 5 with 3 rows gives index 2.
    const qsizetype row = std::clamp<qsizetype>(m_previewRow->value(), 1, table->rowCount()) - 1;
    m_previewImage = m_services.preview(*table, row, kMergePreviewDpi);
    showPreviewImage();
}

// Scales from the kept image rather than the last pixmap, so repeated resizing costs no sharpness
// and no new call to the preview service. The proportions stay: a square image in a 420 by 594 box
// becomes 420 by 420.
void MergeDialog::showPreviewImage()
{
    if (m_previewImage.isNull()) {
        m_preview->clear();
        return;
    }
    const QSize box = m_preview->contentsRect().size();
    if (box.isEmpty())
        return;
    m_preview->setPixmap(QPixmap::fromImage(
        m_previewImage.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void MergeDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    showPreviewImage();
}

void MergeDialog::keyPressEvent(QKeyEvent* event)
{
    // Without this, QDialog would pass Enter on to a default button; Escape still goes to the base
    // class and reaches reject.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MergeDialog::reject()
{
    // processEvents in printRows can deliver Escape, the cancel button or the close box during a
    // print; the dialog must stay while printRows is still running on it.
    if (m_printing)
        return;
    QDialog::reject();
}

void MergeDialog::printRows()
{
    if (m_printing || isReading() || !m_setup.canPrint() || !m_services.print)
        return;
    // The table stays alive through the print even if something asks for another file.
    const std::shared_ptr<const csv::CsvTable> table = m_setup.table();
    // Zero-based and inclusive: rows 3 to 5 become 2 and 4, and last - first + 1 gives the 3 rows
    // to print.
    const qsizetype first = m_setup.firstRow() - 1;
    const qsizetype last = m_setup.lastRow() - 1;
    if (m_services.choosePrinter && !m_services.choosePrinter())
        return;

    // Set before events are processed, so that refresh disables the print button and a nested call
    // of printRows returns at once.
    m_printing = true;
    refresh();
    MergePrintProgress progressWindow(this);
    progressWindow.showProgress(0, last - first + 1);
    progressWindow.show();
    emit printProgressShown(&progressWindow);
    QCoreApplication::processEvents();
    const bool allPrinted =
        m_services.print(*table, first, last, [&progressWindow](qsizetype done, qsizetype total) {
            progressWindow.showProgress(done, total);
            // Printing runs on this thread: let the windows paint and 中止 be pressed.
            QCoreApplication::processEvents();
            return !progressWindow.stopRequested();
        });
    progressWindow.hide();
    m_printing = false;
    refresh();
    // When the print service returns false, the dialog stays open with its file and range.
    if (allPrinted)
        accept();
}

int runMergeDialog(platform::Prompts& prompts, MergeServices services, QWidget* parent)
{
    MergeDialog dialog(prompts, std::move(services), parent);
    return prompts.runModal(dialog);
}

} // namespace tw::merge
