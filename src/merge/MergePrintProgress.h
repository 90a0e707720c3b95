// The window "差し込み印刷" while the rows print: "印刷中…", the pages done, a bar and "中止".
#pragma once

#include "platform/dialogs/StopProgressWindow.h"

class QLabel;

namespace tw::merge {

// Shown (not run) while printing runs on the window thread; the printing's progress callback
// updates it and lets the window's events through. 中止, Esc and the close box ask to stop; the
// printing then ends after the page it is on, and the window is closed by whoever showed it.
class MergePrintProgress : public platform::StopProgressWindow {
    Q_OBJECT
public:
    explicit MergePrintProgress(QWidget* parent = nullptr);

    void showProgress(qsizetype done, qsizetype total);

    QLabel* countLabel() const { return m_count; }

private:
    QLabel* m_count = nullptr;
};

} // namespace tw::merge
