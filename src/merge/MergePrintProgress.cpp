#include "merge/MergePrintProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::merge {

MergePrintProgress::MergePrintProgress(QWidget* parent)
    : StopProgressWindow(QStringLiteral("印刷中…"), QStringLiteral("印刷の進み具合"), parent)
{
    setObjectName(QStringLiteral("frmMergePrinting"));
    setWindowTitle(QStringLiteral("差し込み印刷"));
    setAccessibleName(QStringLiteral("差し込み印刷の進み具合"));
    // Nothing else may be touched while the pages go out.
    setWindowModality(Qt::ApplicationModal);
    setStoppingMessage(QStringLiteral("印刷を中止しています…"));
    bar()->setObjectName(QStringLiteral("prgMergePrint"));
    m_count = new QLabel(this);
    m_count->setAccessibleName(QStringLiteral("印刷したページ数"));
    lines()->addWidget(m_count);
}

void MergePrintProgress::showProgress(qsizetype done, qsizetype total)
{
    total = std::max<qsizetype>(total, 1);
    done = std::clamp<qsizetype>(done, 0, total);
    // The bar counts in ints; a scale keeps it exact for any page count.
    const int steps = int(std::min<qsizetype>(total, 100000));
    bar()->setRange(0, steps);
    bar()->setValue(int(done * steps / total));
    m_count->setText(QStringLiteral("%1 / %2 ページ").arg(done).arg(total));
}

} // namespace tw::merge
