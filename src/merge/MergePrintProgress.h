// The window "差し込み印刷" while the rows print: "印刷中…", the pages done, a bar and "中止".
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tw::merge {

// Shown (not run) while printing runs on the window thread; the printing's progress callback
// updates it and lets the window's events through. 中止, Esc and the close box ask to stop; the
// printing then ends after the page it is on, and the window is closed by whoever showed it.
class MergePrintProgress : public QDialog {
    Q_OBJECT
public:
    explicit MergePrintProgress(QWidget* parent = nullptr);

    void showProgress(qsizetype done, qsizetype total);
    bool stopRequested() const { return m_stopRequested; }

    QLabel* messageLabel() const { return m_message; }
    QLabel* countLabel() const { return m_count; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* stopButton() const { return m_stop; }

public slots:
    void reject() override;

signals:
    // Once, at the first 中止.
    void stopRequestedChanged();

private:
    void requestStop();

    QLabel* m_message = nullptr;
    QLabel* m_count = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_stop = nullptr;
    bool m_stopRequested = false;
};

} // namespace tw::merge
