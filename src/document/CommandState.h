// Which commands are enabled, and the status bar texts that the command helpers reset.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace tw::document {

// Ids of the commands whose enabled state the program switches in groups.
namespace CommandId {
inline const QString MenuNew = QStringLiteral("mnuNew");
inline const QString MenuSaveFormImage = QStringLiteral("mnuSaveFormImage");
inline const QString MenuClearFormImage = QStringLiteral("mnuClearFormImage");
inline const QString MenuFormScale = QStringLiteral("mnuFormScale");
inline const QString MenuFormAdjust = QStringLiteral("mnuFormAdjust");
inline const QString MenuSaveOverlay = QStringLiteral("mnuSaveOverlay");
inline const QString MenuEraseOverlay = QStringLiteral("mnuEraseOverlay");
// Tool bar buttons by their keys.
inline const QString ButtonNew = QStringLiteral("New");
inline const QString ButtonFormAdjust = QStringLiteral("FormAjust");
inline const QString ButtonSaveFormImage = QStringLiteral("Close_F");
inline const QString ButtonClearFormImage = QStringLiteral("Del_F");
inline const QString ButtonSaveOverlay = QStringLiteral("Close_C");
inline const QString ButtonEraseOverlay = QStringLiteral("Del_C");
} // namespace CommandId

// The status bar texts: Label2 (first point), lblEnd (end point), Label4 (start label).
struct StatusTexts {
    QString firstPoint;
    QString endPoint;
    QString startLabel = QStringLiteral("始点");
    QString pointer;
    QString moved;
};

class CommandState : public QObject {
    Q_OBJECT
public:
    bool isEnabled(const QString& id) const { return m_enabled.value(id, true); }
    void setEnabled(const QString& id, bool enabled);

    void enableOverlayCommands();
    void disableOverlayCommands();
    void enableFormImageCommands();
    // The reset of command states: every document command off except the New button.
    void reset();

signals:
    void enabledChanged(const QString& id, bool enabled);

private:
    QHash<QString, bool> m_enabled;
};

} // namespace tw::document
