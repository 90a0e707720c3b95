/*
 * Loads a CSV file into the MergeSetup that the box shares with its dialog, and shows the path,
 * the encoding and the progress. Choosing a file and changing the encoding both lead to
 * startReading, which drops the old table before it starts the loader. The loader's finished
 * signal then leads to finishReading, which puts the new table into the setup or leaves it without
 * one. readingStarted and readingFinished tell the dialog when to look at the setup again.
 */
#include "merge/CsvFileBox.h"

#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/dialogs/FileDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::merge {

QPushButton* makeMergeButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleName(caption);
    return button;
}

CsvFileBox::CsvFileBox(MergeSetup& setup, Context context, QWidget* parent)
    : QGroupBox(QStringLiteral("CSVファイル"), parent), m_setup(setup), m_context(std::move(context))
{
    setAccessibleName(title());
    m_path = new QLineEdit(this);
    m_path->setReadOnly(true);
    m_path->setAccessibleName(QStringLiteral("選択したCSVファイル"));
    m_path->setPlaceholderText(QStringLiteral("（選択されていません）"));
    m_path->setMinimumWidth(300); // room for a folder and a file name
    m_choose = makeMergeButton(QStringLiteral("CSVファイルを選択..."), this);
    m_encoding = new QComboBox(this);
    m_encoding->setAccessibleName(QStringLiteral("文字コード"));
    // Each item carries its enum value as data, so findData and currentData work whatever the
    // order of the entries.
    for (csv::CsvEncoding e : {csv::CsvEncoding::Auto, csv::CsvEncoding::Utf8, csv::CsvEncoding::Cp932})
        m_encoding->addItem(csv::encodingName(e), int(e));
    // Set before the signals are connected, so that showing the setup's encoding does not count as
    // a choice and start a read.
    m_encoding->setCurrentIndex(m_encoding->findData(int(m_setup.encoding())));
    m_readEncoding = new QLabel(this);
    m_readEncoding->setAccessibleName(QStringLiteral("読み込んだ文字コード"));

    m_readingRow = new QWidget(this);
    auto* readingLabel = new QLabel(QStringLiteral("読み込み中…"), m_readingRow);
    readingLabel->setAccessibleName(readingLabel->text());
    m_readBar = new QProgressBar(m_readingRow);
    m_readBar->setAccessibleName(QStringLiteral("読み込みの進み具合"));
    m_readBar->setTextVisible(false);
    m_stopReading = makeMergeButton(QStringLiteral("読み込み中止"), m_readingRow);
    auto* reading = new QHBoxLayout(m_readingRow);
    reading->setContentsMargins(0, 0, 0, 0);
    reading->addWidget(readingLabel);
    reading->addWidget(m_readBar, 1);
    reading->addWidget(m_stopReading);
    m_readingRow->setVisible(false);

    auto* file = new QHBoxLayout;
    file->addWidget(m_path, 1);
    file->addWidget(m_choose);
    auto* encodingLabel = new QLabel(QStringLiteral("文字コード(&E):"), this);
    encodingLabel->setBuddy(m_encoding);
    encodingLabel->setAccessibleName(QStringLiteral("文字コード"));
    auto* encoding = new QHBoxLayout;
    encoding->addWidget(encodingLabel);
    encoding->addWidget(m_encoding);
    encoding->addWidget(m_readEncoding, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(encoding);
    layout->addWidget(m_readingRow);

    connect(m_choose, &QPushButton::clicked, this, &CsvFileBox::chooseFile);
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &CsvFileBox::encodingChosen);
    connect(m_stopReading, &QPushButton::clicked, &m_loader, &CsvLoader::cancel);
    connect(&m_loader, &CsvLoader::progress, this, [this](qint64 done, qint64 total) {
        // Without a positive total the bar keeps moving as startReading left it. Otherwise the
        // bytes are scaled to 1000 steps, because a qint64 size may not fit the bar's int: 3 MiB
        // of 8 MiB gives 375.
        if (total > 0) {
            m_readBar->setRange(0, 1000);
            m_readBar->setValue(int(std::clamp<qint64>(done, 0, total) * 1000 / total));
        }
    });
    connect(&m_loader, &CsvLoader::finished, this, &CsvFileBox::finishReading);
}

CsvFileBox::~CsvFileBox()
{
    m_loader.cancelAndWait();
}

void CsvFileBox::chooseFile()
{
    const QString start = m_context.settings ? platform::readRememberedFolder(*m_context.settings, kMergePathKey,
                                                                              m_context.programFolder)
                                             : QString();
    const QList<platform::FileFilter> filters{
        {QStringLiteral("CSV ファイル (*.csv)"), {QStringLiteral("*.csv")}},
        {QStringLiteral("テキスト ファイル (*.txt)"), {QStringLiteral("*.txt")}},
        {QStringLiteral("すべてのファイル (*.*)"), {QStringLiteral("*")}},
    };
    // Purpose 0: the platform's own title.
    const QString path = platform::ShowOpenFileDialog(*m_context.prompts, filters, start, 0);
    // With no path returned, the current file and its table stay as they are.
    if (path.isEmpty())
        return;
    // Remembered before the read, so the folder is kept even if the file turns out to be
    // unreadable.
    if (m_context.settings)
        platform::rememberFolder(*m_context.settings, kMergePathKey, path);
    loadFile(path);
}

void CsvFileBox::loadFile(const QString& path)
{
    m_setup.setFilePath(path);
    m_path->setText(path);
    m_path->setCursorPosition(path.size()); // the file's name rather than the start of its folder
    startReading();
}

void CsvFileBox::encodingChosen()
{
    // Stored even with no file chosen, so that the next loadFile uses it; with a file, the same
    // path is read again from the start.
    m_setup.setEncoding(csv::CsvEncoding(m_encoding->currentData().toInt()));
    if (!m_setup.filePath().isEmpty())
        startReading();
}

void CsvFileBox::startReading()
{
    // The old rows go first, so that they cannot be previewed or printed under the new path or
    // encoding.
    m_setup.clearTable();
    m_readBar->setRange(0, 0); // moving until the first piece is in
    m_readingRow->setVisible(true);
    m_loader.start(m_setup.filePath(), m_setup.encoding());
    // refresh and the listeners of readingStarted ask whether a read is running, so both come
    // after start, which has set that.
    refresh();
    emit readingStarted();
}

void CsvFileBox::finishReading()
{
    m_readingRow->setVisible(false);
    // A copy, because a listener of readingFinished may start another read, which resets the
    // loader's error while it is still needed below.
    const csv::CsvError error = m_loader.error();
    if (error.kind == csv::CsvErrorKind::None)
        m_setup.setTable(m_loader.takeTable(), m_loader.encoding());
    else
        m_setup.clearTable();
    refresh();
    // The dialog shows that the reading has ended before the message about its failure shows.
    emit readingFinished();
    if (error.kind != csv::CsvErrorKind::None && error.kind != csv::CsvErrorKind::Cancelled)
        m_context.prompts->message({error.message, m_context.dialogTitle, platform::PromptIcon::Warning,
                                    platform::PromptButtons::Ok});
}

void CsvFileBox::refresh()
{
    if (!m_loader.isRunning() && m_setup.hasTable())
        m_readEncoding->setText(QStringLiteral("（%1 で読み込みました）").arg(csv::encodingName(m_setup.readEncoding())));
    else
        m_readEncoding->clear();
}

} // namespace tw::merge
