// Which file names a file dialog's filter finds: its patterns as wildcards, without regard to case, as Qt's file dialog matches them.
#pragma once

#include "platform/Prompts.h"

#include <QRegularExpression>
#include <QStringList>

namespace tw::test {

inline QStringList namesFound(const platform::FileFilter& filter, const QStringList& names)
{
    QStringList found;
    for (const QString& name : names) {
        for (const QString& pattern : filter.patterns) {
            const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                              QRegularExpression::CaseInsensitiveOption);
            if (wildcard.match(name).hasMatch()) {
                found << name;
                break;
            }
        }
    }
    return found;
}

} // namespace tw::test
