#include "merge/MergeDialog.h"

#include "merge/MergePrintProgress.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/dialogs/FileDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tw::merge {

namespace {

// A pause after the preview row changes, so that holding an arrow does not draw every page on the way.
constexpr int kPreviewDelayMs = 120;

const QString kTitle = QStringLiteral("差し込み印刷");

int spinValue(qsizetype row)
{
    return int(std::min<qsizetype>(row, std::numeric_limits<int>::max()));
}

QPushButton* makeButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleName(caption);
    return button;
}

QSpinBox* makeRowBox(const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setAccessibleName(name);
    box->setRange(0, 0);
    box->setEnabled(false);
    box->setKeyboardTracking(false); // a typed number counts once it is whole
    return box;
}

} // namespace

MergeDialog::MergeDialog(platform::Prompts& prompts, MergeServices services, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_services(std::move(services)), m_setup(m_services.fieldNames)
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_print = makeButton(QStringLiteral("印刷"), this);
    m_print->setDefault(true);
    m_cancel = makeButton(QStringLiteral("キャンセル"), this);
    m_help = makeButton(QStringLiteral("ヘルプ"), this);
    m_reason = new QLabel(this);
    m_reason->setAccessibleName(QStringLiteral("印刷できない理由"));
    m_reason->setWordWrap(true);
    m_reason->setStyleSheet(QStringLiteral("color: #c00000;"));

    auto* left = new QVBoxLayout;
    left->addWidget(buildFileArea());
    left->addWidget(buildFieldArea(), 1);
    left->addWidget(buildRowArea());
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
    connect(&m_loader, &CsvLoader::progress, this, [this](qint64 done, qint64 total) {
        if (total > 0) {
            m_readBar->setRange(0, 1000);
            m_readBar->setValue(int(std::clamp<qint64>(done, 0, total) * 1000 / total));
        }
    });
    connect(&m_loader, &CsvLoader::finished, this, &MergeDialog::readingFinished);
    refresh();
}

MergeDialog::~MergeDialog()
{
    m_loader.cancelAndWait();
}

QWidget* MergeDialog::buildFileArea()
{
    auto* box = new QGroupBox(QStringLiteral("CSVファイル"), this);
    box->setAccessibleName(box->title());
    m_path = new QLineEdit(box);
    m_path->setReadOnly(true);
    m_path->setAccessibleName(QStringLiteral("選択したCSVファイル"));
    m_path->setPlaceholderText(QStringLiteral("（選択されていません）"));
    m_path->setMinimumWidth(300); // room for a folder and a file name
    m_choose = makeButton(QStringLiteral("CSVファイルを選択..."), box);
    m_encoding = new QComboBox(box);
    m_encoding->setAccessibleName(QStringLiteral("文字コード"));
    for (csv::CsvEncoding e : {csv::CsvEncoding::Auto, csv::CsvEncoding::Utf8, csv::CsvEncoding::Cp932})
        m_encoding->addItem(csv::encodingName(e), int(e));
    m_readEncoding = new QLabel(box);
    m_readEncoding->setAccessibleName(QStringLiteral("読み込んだ文字コード"));

    m_readingRow = new QWidget(box);
    auto* readingLabel = new QLabel(QStringLiteral("読み込み中…"), m_readingRow);
    readingLabel->setAccessibleName(readingLabel->text());
    m_readBar = new QProgressBar(m_readingRow);
    m_readBar->setAccessibleName(QStringLiteral("読み込みの進み具合"));
    m_readBar->setTextVisible(false);
    m_stopReading = makeButton(QStringLiteral("読み込み中止"), m_readingRow);
    auto* reading = new QHBoxLayout(m_readingRow);
    reading->setContentsMargins(0, 0, 0, 0);
    reading->addWidget(readingLabel);
    reading->addWidget(m_readBar, 1);
    reading->addWidget(m_stopReading);
    m_readingRow->setVisible(false);

    auto* file = new QHBoxLayout;
    file->addWidget(m_path, 1);
    file->addWidget(m_choose);
    auto* encodingLabel = new QLabel(QStringLiteral("文字コード(&E):"), box);
    encodingLabel->setBuddy(m_encoding);
    encodingLabel->setAccessibleName(QStringLiteral("文字コード"));
    auto* encoding = new QHBoxLayout;
    encoding->addWidget(encodingLabel);
    encoding->addWidget(m_encoding);
    encoding->addWidget(m_readEncoding, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(file);
    layout->addLayout(encoding);
    layout->addWidget(m_readingRow);

    connect(m_choose, &QPushButton::clicked, this, &MergeDialog::chooseFile);
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &MergeDialog::encodingChosen);
    connect(m_stopReading, &QPushButton::clicked, &m_loader, &CsvLoader::cancel);
    return box;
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

QWidget* MergeDialog::buildRowArea()
{
    auto* box = new QGroupBox(QStringLiteral("印刷する行"), this);
    box->setAccessibleName(box->title());
    m_first = makeRowBox(QStringLiteral("開始行"), box);
    m_last = makeRowBox(QStringLiteral("終了行"), box);
    m_rowCount = new QLabel(box);
    m_rowCount->setAccessibleName(QStringLiteral("データの行数"));
    auto* firstLabel = new QLabel(QStringLiteral("開始行(&S):"), box);
    firstLabel->setBuddy(m_first);
    firstLabel->setAccessibleName(QStringLiteral("開始行"));
    auto* lastLabel = new QLabel(QStringLiteral("終了行(&T):"), box);
    lastLabel->setBuddy(m_last);
    lastLabel->setAccessibleName(QStringLiteral("終了行"));
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(firstLabel);
    layout->addWidget(m_first);
    layout->addWidget(lastLabel);
    layout->addWidget(m_last);
    layout->addWidget(m_rowCount, 1);

    connect(m_first, &QSpinBox::valueChanged, this, &MergeDialog::firstRowChanged);
    connect(m_last, &QSpinBox::valueChanged, this, &MergeDialog::lastRowChanged);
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
    connect(m_previewRow, &QSpinBox::valueChanged, m_previewTimer, qOverload<>(&QTimer::start));
    return box;
}

void MergeDialog::chooseFile()
{
    const QString start = m_services.settings
                              ? platform::readRememberedFolder(*m_services.settings, kMergePathKey, m_services.programFolder)
                              : QString();
    const QList<platform::FileFilter> filters{
        {QStringLiteral("CSV ファイル (*.csv)"), {QStringLiteral("*.csv")}},
        {QStringLiteral("テキスト ファイル (*.txt)"), {QStringLiteral("*.txt")}},
        {QStringLiteral("すべてのファイル (*.*)"), {QStringLiteral("*")}},
    };
    // Purpose 0: the platform's own title.
    const QString path = platform::ShowOpenFileDialog(m_prompts, filters, start, 0);
    if (path.isEmpty())
        return;
    if (m_services.settings)
        platform::rememberFolder(*m_services.settings, kMergePathKey, path);
    loadFile(path);
}

void MergeDialog::loadFile(const QString& path)
{
    m_setup.setFilePath(path);
    m_path->setText(path);
    m_path->setCursorPosition(path.size()); // the file's name rather than the start of its folder
    startReading();
}

void MergeDialog::encodingChosen()
{
    m_setup.setEncoding(csv::CsvEncoding(m_encoding->currentData().toInt()));
    if (!m_setup.filePath().isEmpty())
        startReading();
}

void MergeDialog::startReading()
{
    m_setup.clearTable();
    m_readBar->setRange(0, 0); // moving until the first piece is in
    m_readingRow->setVisible(true);
    m_loader.start(m_setup.filePath(), m_setup.encoding());
    refresh();
}

void MergeDialog::readingFinished()
{
    m_readingRow->setVisible(false);
    const csv::CsvError error = m_loader.error();
    if (error.kind == csv::CsvErrorKind::None) {
        m_setup.setTable(m_loader.takeTable(), m_loader.encoding());
        refresh();
        // A new table shows its first row.
        m_previewRow->setValue(1);
        m_previewTimer->start();
    } else {
        m_setup.clearTable();
        if (error.kind != csv::CsvErrorKind::Cancelled)
            m_prompts.message({error.message, kTitle, platform::PromptIcon::Warning, platform::PromptButtons::Ok});
    }
    refresh();
    emit fileRead();
}

void MergeDialog::firstRowChanged(int row)
{
    if (m_updatingRows)
        return;
    m_setup.setFirstRow(row);
    refresh();
}

void MergeDialog::lastRowChanged(int row)
{
    if (m_updatingRows)
        return;
    m_setup.setLastRow(row);
    refresh();
}

void MergeDialog::refresh()
{
    refreshFields();
    refreshRows();
    if (m_loader.isRunning())
        m_readEncoding->clear();
    else if (m_setup.hasTable())
        m_readEncoding->setText(QStringLiteral("（%1 で読み込みました）").arg(csv::encodingName(m_setup.readEncoding())));
    else
        m_readEncoding->clear();
    const QString reason =
        m_loader.isRunning() ? QStringLiteral("CSVファイルを読み込んでいます。") : m_setup.printBlockedReason();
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

namespace {

// "（全 12 行）", and the rows of empty cells the reader left out when there were any.
QString rowCountText(const MergeSetup& setup)
{
    if (!setup.hasTable())
        return {};
    const qsizetype skipped = setup.table()->skippedEmptyRows();
    if (skipped == 0)
        return QStringLiteral("（全 %1 行）").arg(setup.rowCount());
    return QStringLiteral("（全 %1 行。空の行 %2 行は除きました）").arg(setup.rowCount()).arg(skipped);
}

} // namespace

void MergeDialog::refreshRows()
{
    const qsizetype rows = m_setup.rowCount();
    const bool any = rows > 0;
    const int maximum = spinValue(rows);
    m_updatingRows = true;
    for (QSpinBox* box : {m_first, m_last, m_previewRow}) {
        box->setRange(any ? 1 : 0, maximum);
        box->setEnabled(any && !m_printing);
    }
    m_first->setValue(spinValue(m_setup.firstRow()));
    m_last->setValue(spinValue(m_setup.lastRow()));
    m_updatingRows = false;
    m_rowCount->setText(rowCountText(m_setup));
    if (!any) {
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
    const qsizetype row = std::clamp<qsizetype>(m_previewRow->value(), 1, table->rowCount()) - 1;
    m_previewImage = m_services.preview(*table, row, kMergePreviewDpi);
    showPreviewImage();
}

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

void MergeDialog::reject()
{
    if (m_printing)
        return;
    QDialog::reject();
}

void MergeDialog::printRows()
{
    if (m_printing || m_loader.isRunning() || !m_setup.canPrint() || !m_services.print)
        return;
    // The table stays alive through the print even if something asks for another file.
    const std::shared_ptr<const csv::CsvTable> table = m_setup.table();
    const qsizetype first = m_setup.firstRow() - 1;
    const qsizetype last = m_setup.lastRow() - 1;
    if (m_services.choosePrinter && !m_services.choosePrinter())
        return;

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
    if (allPrinted)
        accept();
}

int runMergeDialog(platform::Prompts& prompts, MergeServices services, QWidget* parent)
{
    MergeDialog dialog(prompts, std::move(services), parent);
    return prompts.runModal(dialog);
}

} // namespace tw::merge
