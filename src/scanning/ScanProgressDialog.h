// The modal window "スキャン" while a page is read: "原稿を読み取っています…", a bar and "中止".
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tw::scanning {

// The bar counts the page's bytes; while the page's height is unknown it only moves. 中止, Esc
// and the close box ask for the scan to stop; the window closes when the scan has ended (done()).
class ScanProgressDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBarSteps = 1000;

    explicit ScanProgressDialog(QWidget* parent = nullptr);

    // Bytes read against the page's bytes; `bytesExpected` below 1 means the height is unknown.
    void showProgress(qint64 bytesRead, qint64 bytesExpected);
    bool stopRequested() const { return m_stopRequested; }

    QLabel* messageLabel() const { return m_message; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* stopButton() const { return m_stop; }

public slots:
    // Esc and the close box: the same as 中止; the window stays until the scan has ended.
    void reject() override;

signals:
    // Once, at the first 中止.
    void cancelRequested();

private:
    void requestStop();

    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_stop = nullptr;
    bool m_stopRequested = false;
};

} // namespace tw::scanning
