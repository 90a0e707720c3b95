/*
 * Builds the dialog and keeps its save button, reason and page count in step with the choices. The
 * CSV file box and the row range box both work on the one m_setup, and their signals, like the
 * group's toggle, lead to refresh, which works out the whole state again. The caller reads the
 * choices from the dialog after it has been accepted.
 */
#include "app/SavePdfDialog.h"

#include "merge/CsvFileBox.h"
#include "merge/RowRangeBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::app {

namespace {

const QString kTitle = QStringLiteral("PDFとして保存");

} // namespace

SavePdfDialog::SavePdfDialog(platform::Prompts& prompts, const Offer& offer, QWidget* parent)
    : QDialog(parent), m_setup(offer.fieldNames)
{
    setObjectName(QStringLiteral("frmSavePdf"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_formImage = new QCheckBox(QStringLiteral("原稿画像を含める(&I)"), this);
    m_formImage->setAccessibleName(QStringLiteral("原稿画像を含める"));
    m_formImage->setChecked(offer.formImage);
    // With no form image the box is both unchecked and hidden; includeFormImage tests both.
    m_formImage->setVisible(offer.formImage);

    m_merge = new QGroupBox(QStringLiteral("CSVファイルの1行を1ページにする(&M)"), this);
    m_merge->setAccessibleName(QStringLiteral("CSVファイルの1行を1ページにする"));
    m_merge->setCheckable(true);
    // Starts off, so the dialog opens ready to save a single page. Qt disables the contents of an
    // unchecked group.
    m_merge->setChecked(false);
    m_merge->setVisible(!offer.fieldNames.isEmpty());
    m_fileBox = new merge::CsvFileBox(m_setup, {&prompts, offer.settings, offer.programFolder, kTitle}, m_merge);
    m_rowBox = new merge::RowRangeBox(m_setup, QStringLiteral("保存する行"), m_merge);
    auto* mergeLayout = new QVBoxLayout(m_merge);
    mergeLayout->addWidget(m_fileBox);
    mergeLayout->addWidget(m_rowBox);

    m_pages = new QLabel(this);
    m_pages->setAccessibleName(QStringLiteral("保存するページ数"));
    m_reason = new QLabel(this);
    m_reason->setAccessibleName(QStringLiteral("保存できない理由"));
    m_reason->setWordWrap(true);
    m_reason->setStyleSheet(QStringLiteral("color: #c00000;"));

    m_save = merge::makeMergeButton(QStringLiteral("保存(&S)..."), this);
    m_save->setAccessibleName(QStringLiteral("保存"));
    m_save->setDefault(true);
    m_cancel = merge::makeMergeButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    // The stretch gives the reason the spare width, which keeps the buttons at the right edge even
    // while it is empty.
    buttons->addWidget(m_reason, 1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formImage);
    layout->addWidget(m_merge);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    setMinimumWidth(360); // the title and the page count in full

    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_merge, &QGroupBox::toggled, this, &SavePdfDialog::refresh);
    connect(m_fileBox, &merge::CsvFileBox::readingStarted, this, &SavePdfDialog::refresh);
    // The state is refreshed first, so whoever receives fileRead finds the button and labels
    // already up to date.
    connect(m_fileBox, &merge::CsvFileBox::readingFinished, this, [this] {
        refresh();
        emit fileRead();
    });
    connect(m_rowBox, &merge::RowRangeBox::rangeChanged, this, &SavePdfDialog::refresh);
    // No signal has come yet, so the first texts and the button's state are set by hand.
    refresh();
}

SavePdfDialog::~SavePdfDialog()
{
    // Members are destroyed before the QWidget base deletes its children, so without this the file
    // box would outlive m_setup.
    delete m_fileBox; // stops its read while the setup it reads into is still there
}

bool SavePdfDialog::includeFormImage() const
{
    // isVisibleTo asks whether the box would show if the dialog did. Plain isVisible would be
    // false once the dialog has closed, which is when the command asks.
    return m_formImage->isVisibleTo(this) && m_formImage->isChecked();
}

bool SavePdfDialog::mergesRows() const
{
    return m_merge->isVisibleTo(this) && m_merge->isChecked();
}

void SavePdfDialog::refresh()
{
    m_fileBox->refresh();
    m_rowBox->refresh(true);
    const bool merging = mergesRows();
    QString reason;
    // A running read is named before the setup is asked, because the setup is not complete until
    // the read has finished.
    if (merging)
        reason = m_fileBox->isReading() ? QStringLiteral("CSVファイルを読み込んでいます。") : m_setup.printBlockedReason();
    m_reason->setText(reason);
    // The reason alone decides: without merging it is always empty, so saving is then possible at
    // once.
    m_save->setEnabled(reason.isEmpty());
    // One page per chosen row, so rows 2 to 5 give 4 pages; a count of 0 leaves the label blank.
    const qsizetype pages = merging ? m_setup.rowsToPrint() : 1;
    m_pages->setText(pages > 0 ? QStringLiteral("%1 ページを保存します。").arg(pages) : QString());
}

} // namespace tw::app
