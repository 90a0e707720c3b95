// picStatus: the status bar along the bottom with the pointer position, points and distance moved.
#pragma once

#include <QWidget>

class QLabel;

namespace tw::document {
struct StatusTexts;
}

namespace tw::app {

class StatusBarView : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarView(QWidget* parent = nullptr);

    void showTexts(const document::StatusTexts& texts);

    QLabel* pointerLabel() const { return m_pointer; }
    QLabel* firstPointLabel() const { return m_firstPoint; }
    QLabel* startLabel() const { return m_start; }
    QLabel* endPointLabel() const { return m_end; }
    QLabel* movedLabel() const { return m_moved; }

private:
    QLabel* addLabel(const QString& objectName, const QString& text, const QString& accessibleName, int minWidth);

    QLabel* m_pointer = nullptr;    // lblPointer
    QLabel* m_start = nullptr;      // Label4
    QLabel* m_firstPoint = nullptr; // Label2
    QLabel* m_end = nullptr;        // lblEnd
    QLabel* m_moved = nullptr;      // lblMove
};

} // namespace tw::app
