// A small window that watches long work: a message, a bar and "中止", which asks the work to stop.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tw::platform {

// 中止, Esc and the close box all ask the work to stop, once; the window stays until whoever
// showed it closes it when the work has ended.
class StopProgressWindow : public QDialog {
    Q_OBJECT
public:
    StopProgressWindow(const QString& message, const QString& barName, QWidget* parent = nullptr);

    bool stopRequested() const { return m_stopRequested; }

    QLabel* messageLabel() const { return m_message; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* stopButton() const { return m_stop; }

public slots:
    void reject() override;

signals:
    // Once, at the first 中止.
    void stopAsked();

protected:
    // For lines of its own under the message.
    QVBoxLayout* lines() const { return m_lines; }
    // The message shown once stopping was asked; none keeps the message as it was.
    void setStoppingMessage(const QString& text) { m_stoppingMessage = text; }

private:
    void requestStop();

    QLabel* m_message = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_stop = nullptr;
    QString m_stoppingMessage;
    bool m_stopRequested = false;
};

} // namespace tw::platform
