/*
 * Asks for a JPEG quality and turns whatever was typed into a whole number from 0 to 100. The text
 * field holds the working value: the steppers read it, change it and write it back, and OK parses
 * it once more into the result. Holding a stepper runs a timer that repeats the step until the
 * button is released or the dialog ends.
 */
#include "app/JpegQualityDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tw::app {

namespace {

constexpr int kMinQuality = 0;
constexpr int kMaxQuality = 100;

} // namespace

int jpegQualityFromText(const QString& text)
{
    // Blanks, an optional sign, digits with an optional fraction: the number a user typed first.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // A number too long for a double ends here as 0, not as 100.
    if (!ok || !std::isfinite(value))
        return 0;
    // Rounding and clamping are done in double, because converting an out-of-range double to int
    // is undefined. "-0.5" floors to -1 and is then clamped to 0.
    const double floored = std::floor(value);
    return int(std::clamp(floored, double(kMinQuality), double(kMaxQuality)));
}

JpegQualityDialog::JpegQualityDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("JPG保存ｵﾌﾟｼｮﾝ"));
    setAccessibleName(QStringLiteral("JPG保存オプション"));

    m_label = new QLabel(QStringLiteral("品質（0～100%）"), this);
    m_field = new QLineEdit(QString::number(kInitialQuality), this);
    m_field->setAccessibleName(QStringLiteral("品質（0～100%）"));
    m_label->setBuddy(m_field);

    m_up = new QPushButton(QStringLiteral("∧"), this);
    m_up->setAccessibleName(QStringLiteral("品質を上げる"));
    m_down = new QPushButton(QStringLiteral("∨"), this);
    m_down->setAccessibleName(QStringLiteral("品質を下げる"));
    for (QPushButton* stepper : {m_up, m_down}) {
        // In a dialog a focused push button otherwise becomes the default one, and Enter would
        // step the value instead of pressing OK.
        stepper->setAutoDefault(false);
        stepper->setFixedWidth(28);
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setAccessibleName(QStringLiteral("この品質で保存"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setAccessibleName(QStringLiteral("取消"));
    m_cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(m_label, 0, 0, 1, 2);
    grid->addWidget(m_field, 1, 0, 2, 1);
    grid->addWidget(m_up, 1, 1);
    grid->addWidget(m_down, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    m_repeat = new QTimer(this);
    m_repeat->setInterval(kRepeatIntervalMs);
    connect(m_repeat, &QTimer::timeout, this, [this] {
        // A button let go outside the window may never report its release.
        const QPushButton* held = m_repeatDelta > 0 ? m_up : m_down;
        // The sign of m_repeatDelta tells which button started the timer, so it must stay set
        // while the timer runs.
        if (!held->isDown()) {
            stopRepeat();
            return;
        }
        // The focus stays put while held: taking it away would let the button go.
        step(m_repeatDelta, false);
    });

    // Qt emits released before clicked, so the repeat has stopped when this last step is made. A
    // press held for 500 ms from 80 steps at 200 and 400 ms and once on release, giving 83.
    connect(m_up, &QPushButton::clicked, this, [this] { step(+1, true); });
    connect(m_down, &QPushButton::clicked, this, [this] { step(-1, true); });
    connect(m_up, &QPushButton::pressed, this, [this] { startRepeat(+1); });
    connect(m_down, &QPushButton::pressed, this, [this] { startRepeat(-1); });
    connect(m_up, &QPushButton::released, this, [this] { stopRepeat(); });
    connect(m_down, &QPushButton::released, this, [this] { stopRepeat(); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The field is read before accept() closes the dialog, so quality() is settled when the
        // caller sees the result.
        takeQuality();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void JpegQualityDialog::done(int result)
{
    // Both accept() and reject() come through done(), so the timer cannot go on stepping after the
    // dialog has ended.
    stopRepeat();
    QDialog::done(result);
}

void JpegQualityDialog::step(int delta, bool focusOk)
{
    // Steps from what the field shows, so a typed value is where the steppers go on from.
    const int value = std::clamp(jpegQualityFromText(m_field->text()) + delta, kMinQuality, kMaxQuality);
    m_field->setText(QString::number(value));
    if (focusOk)
        m_ok->setFocus(Qt::OtherFocusReason);
}

void JpegQualityDialog::startRepeat(int delta)
{
    m_repeatDelta = delta;
    m_repeat->start();
}

void JpegQualityDialog::stopRepeat()
{
    m_repeat->stop();
    m_repeatDelta = 0;
}

void JpegQualityDialog::takeQuality()
{
    m_quality = jpegQualityFromText(m_field->text());
}

} // namespace tw::app
