/*
 * Builds the modal window that picks resolution and colour for scanning and carries the result
 * into the session. While it is open the radio buttons hold the state: the constructor checks them
 * from a ScanChoice and choice() reads them back into a new one. ChangeScannerSettings runs the
 * window through the session's prompts and writes to the session after OK alone, so a cancel
 * leaves both values as they were.
 */
#include "scanning/ScannerSettingsDialog.h"

#include "document/Session.h"
#include "platform/Prompts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tw::scanning {

namespace {

// The name goes through fromLatin1, so it has to stay plain Latin-1; the caption may be Japanese.
QRadioButton* choiceButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    return button;
}

// Takes over buttons that were made as children of the dialog and lays them out in the order
// given. The box owns the layout, the QButtonGroup and from here on the buttons, so nothing is
// deleted by hand.
QGroupBox* choiceGroup(const QString& title, std::initializer_list<QRadioButton*> buttons, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setAccessibleName(title);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (QRadioButton* b : buttons) {
        b->setParent(box);
        layout->addWidget(b);
        // A QButtonGroup is exclusive by default: checking one button unchecks the others of this
        // box and leaves the other box alone.
        group->addButton(b);
    }
    layout->addStretch();
    return box;
}

} // namespace

ScannerSettingsDialog::ScannerSettingsDialog(const ScanChoice& current, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScanSettings"));
    setWindowTitle(QStringLiteral("スキャナの設定"));
    setAccessibleName(windowTitle());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_dpi300 = choiceButton(QStringLiteral("300 dpi"), "optDpi300", this);
    m_dpi600 = choiceButton(QStringLiteral("600 dpi"), "optDpi600", this);
    m_colour = choiceButton(QStringLiteral("カラー"), "optColour", this);
    m_grey = choiceButton(QStringLiteral("グレー"), "optGrey", this);
    m_blackWhite = choiceButton(QStringLiteral("白黒"), "optBlackWhite", this);
    // A colour page at 600 dpi is about 100 MB and slow to take in: say what each choice costs.
    auto* note = new QLabel(QStringLiteral("600 dpi やカラーは読み取りに時間がかかり、原稿画像も大きくなります。\n"
                                           "読み取りは、起動するたびにグレーに戻ります。"),
                            this);
    note->setAccessibleName(note->text());

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setAccessibleName(m_ok->text());
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setAccessibleName(m_cancel->text());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choiceGroup(QStringLiteral("解像度"), {m_dpi300, m_dpi600}, this));
    layout->addWidget(choiceGroup(QStringLiteral("読み取り"), {m_colour, m_grey, m_blackWhite}, this));
    layout->addWidget(note);
    layout->addLayout(buttons);
    // Checked once each group holds its own buttons: each group is a choice of its own.
    (current.extended ? m_dpi600 : m_dpi300)->setChecked(true);
    (current.pixType == 2 ? m_colour : current.pixType == 0 ? m_blackWhite : m_grey)->setChecked(true);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ScanChoice ScannerSettingsDialog::choice() const
{
    ScanChoice c;
    c.extended = m_dpi600->isChecked();
    // What is neither colour nor black and white reads as 1. A pixType of 7 handed to the
    // constructor checks グレー and so comes back as 1.
    c.pixType = m_colour->isChecked() ? 2 : m_blackWhite->isChecked() ? 0 : 1;
    return c;
}

void ChangeScannerSettings(document::Session& session, QWidget* owner)
{
    // The braces fill ScanChoice in the order of its members: extended first, then pixType.
    ScannerSettingsDialog dialog({session.options.scanner.extended, session.pixType}, owner);
    if (session.prompts().runModal(dialog) != QDialog::Accepted)
        return;
    const ScanChoice chosen = dialog.choice();
    session.options.scanner.extended = chosen.extended;
    session.pixType = chosen.pixType;
}

} // namespace tw::scanning
