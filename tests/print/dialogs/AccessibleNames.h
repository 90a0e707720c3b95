// Finds the controls of a dialog that carry no accessible name.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace tw::test {

// The controls the user meets (buttons, lists, boxes, labels, frames and painted pictures)
// without an accessible name, named by class and text; parts inside a list's popup are skipped.
inline QStringList controlsWithoutAccessibleName(const QWidget& dialog, const QStringList& pictureClasses = {})
{
    QStringList missing;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        bool insideList = false;
        for (QObject* p = w->parent(); p && p != &dialog; p = p->parent())
            insideList = insideList || qobject_cast<QComboBox*>(p);
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)
            || pictureClasses.contains(QString::fromLatin1(w->metaObject()->className()));
        if (control && !insideList && w->accessibleName().isEmpty())
            missing.append(QString::fromLatin1(w->metaObject()->className()) + ' ' + w->objectName());
    }
    return missing;
}

} // namespace tw::test
