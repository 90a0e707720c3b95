/*
 * Lets the user pick or type the name of a scan source and stores it in the session's options.
 * ChooseScanner() fetches and parses the source list, hands it to the dialog, and reads
 * chosenSource() back after the dialog is accepted. A rejected dialog leaves the session as it
 * was.
 */
#include "scanning/ScanSourceChooser.h"

#include "document/Session.h"
#include "platform/BusyPointer.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tw::scanning {

ScanSourceChooser::ScanSourceChooser(const scan::ScanSourceChoice& choice, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSource"));
    setWindowTitle(QStringLiteral("ソースの選択"));
    setAccessibleName(windowTitle());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* label = new QLabel(QStringLiteral("ソース："), this);
    label->setAccessibleName(label->text());
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("cboSource"));
    m_box->setAccessibleName(QStringLiteral("ソース"));
    m_box->setEditable(true);
    // Pressing Enter on typed text must not add it to the list of sources.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setMinimumWidth(280);
    m_box->addItems(choice.sources);
    // Set after addItems(): filling an empty box selects its first entry and would overwrite the
    // text.
    m_box->setEditText(choice.defaultSource);
    label->setBuddy(m_box);

    m_choose = new QPushButton(QStringLiteral("選択"), this);
    m_choose->setAccessibleName(m_choose->text());
    m_choose->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setAccessibleName(m_cancel->text());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_choose);
    buttons->addWidget(m_cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_box, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);

    connect(m_choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString ScanSourceChooser::chosenSource() const
{
    return m_box->currentText().trimmed();
}

void ChooseScanner(document::Session& session, QWidget* owner)
{
    scan::ScanSourceChoice choice;
    {
        // The inner block ends the busy pointer before the chooser opens, so the user does not
        // choose under a wait cursor.
        platform::BusyPointer busy;
        choice = scan::parseScanSourceList(scan::scanSourceListText());
    }
    ScanSourceChooser chooser(choice, owner);
    if (session.prompts().runModal(chooser) != QDialog::Accepted)
        return;
    session.options.scanner.scannerName = chooser.chosenSource();
    // The hook may be unset, and calling an empty std::function throws.
    if (session.hooks.showCopierDisplay)
        session.hooks.showCopierDisplay();
}

} // namespace tw::scanning
