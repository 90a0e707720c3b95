/*
 * Replaces what Qt tells assistive tools about named, non-editable combo boxes. Once the factory
 * is installed, Qt offers it objects as their interfaces are first asked for; it answers with a
 * NamedComboBox or declines with null, which leaves the object to Qt's other factories. The
 * interface holds no state of its own and reads the box anew on each query.
 */
#include "platform/AccessibleComboBoxes.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace tw::platform {

namespace {

// A non-editable combo box as Qt shows it elsewhere, named by its accessible name: one child, the
// drop-down's list, and the action that opens it.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // The fallback matters when the name is cleared after this interface was made, since
            // Qt keeps an interface once created.
            return box()->accessibleName().isEmpty() ? box()->currentText() : box()->accessibleName();
        case QAccessible::Value:
            return box()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        // view() creates the list if needed, so the child exists even before the first drop-down.
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Must mirror child(): the list is 0, everything else -1.
        return child && child->object() == box()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        // An action listed here must also be handled in doAction().
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object)
{
    // Qt also tries the names of base classes, so subclasses of QComboBox arrive here too.
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    auto* box = static_cast<QComboBox*>(object);
    if (box->isEditable() || box->accessibleName().isEmpty())
        return nullptr;
    return new NamedComboBox(box);
}

} // namespace

void announceComboBoxesByName()
{
    // The static's initialiser runs once, so repeated calls do not stack up factories.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tw::platform
