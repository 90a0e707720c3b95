// The list of scan sources in the text form the source chooser reads, and its reading.
#pragma once

#include <QString>
#include <QStringList>

namespace tw::scan {

// The attached devices' names, first the one a scan without a chosen source uses. Empty when there
// is none, or when SANE cannot be started or is busy with a scan for longer than a few seconds.
QStringList listScanSources();

// "default,first,second,…,": the default source (the first name) and a comma, then every name and
// a comma; empty when there are none. A name holding a comma could not be read back and is left
// out.
QString scanSourceListText(const QStringList& names);
QString scanSourceListText();

struct ScanSourceChoice {
    QString defaultSource;  // the text the chooser's box starts with
    QStringList sources;    // its list, in order
};

// The chooser's reading of that text: the default is the text up to the first comma (empty when
// there is no comma); after it every piece ended by a comma is a source, up to the first piece
// that is empty or has no comma after it. The text is read whole, however long.
ScanSourceChoice parseScanSourceList(const QString& text);

} // namespace tw::scan
