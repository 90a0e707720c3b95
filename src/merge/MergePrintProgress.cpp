#include "merge/MergePrintProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::merge {

MergePrintProgress::MergePrintProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMergePrinting"));
    setWindowTitle(QStringLiteral("差し込み印刷"));
    setAccessibleName(QStringLiteral("差し込み印刷の進み具合"));
    // Nothing else may be touched while the pages go out.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_message = new QLabel(QStringLiteral("印刷中…"), this);
    m_message->setAccessibleName(m_message->text());
    m_count = new QLabel(this);
    m_count->setAccessibleName(QStringLiteral("印刷したページ数"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgMergePrint"));
    m_bar->setAccessibleName(QStringLiteral("印刷の進み具合"));
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(320);
    m_stop = new QPushButton(QStringLiteral("中止"), this);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_stop->setAccessibleName(m_stop->text());
    m_stop->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_count);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);

    connect(m_stop, &QPushButton::clicked, this, &MergePrintProgress::requestStop);
}

void MergePrintProgress::showProgress(qsizetype done, qsizetype total)
{
    total = std::max<qsizetype>(total, 1);
    done = std::clamp<qsizetype>(done, 0, total);
    // The bar counts in ints; a page count never comes near their limit in practice, but a
    // scale keeps it exact for any count.
    const int steps = int(std::min<qsizetype>(total, 100000));
    m_bar->setRange(0, steps);
    m_bar->setValue(int(done * steps / total));
    m_count->setText(QStringLiteral("%1 / %2 ページ").arg(done).arg(total));
}

void MergePrintProgress::reject()
{
    requestStop();
}

void MergePrintProgress::requestStop()
{
    if (m_stopRequested)
        return;
    m_stopRequested = true;
    m_stop->setEnabled(false);
    m_message->setText(QStringLiteral("印刷を中止しています…"));
    emit stopRequestedChanged();
}

} // namespace tw::merge
