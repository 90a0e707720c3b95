// What CUPS tells about a print queue: its location, its device address and its paper sources.
#pragma once

#include "print/dialogs/PrinterDriver.h"

#include <QList>
#include <QString>

#include <optional>

namespace tw::print {

struct CupsQueueInfo {
    QString location;  // "printer-location"
    QString deviceUri; // "device-uri", with any user name and password taken out
    QList<PaperSource> sources; // the queue's "media-source" choices (its InputSlot trays)
};

// The queue's information; nullopt when CUPS is not built in, not reachable or has no such queue.
std::optional<CupsQueueInfo> readCupsQueue(const QString& queueName);

// CUPS keeps its password question per thread: on a thread that must not show a window, the
// questions CUPS would ask there are answered with no password (the request then fails).
void refuseCupsPasswordsOnThisThread();

// A device address as it may be shown: user name and password (smb://user:secret@host/…) removed.
QString deviceUriForDisplay(const QString& uri);

} // namespace tw::print
