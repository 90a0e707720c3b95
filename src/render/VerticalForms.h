// The vertical forms of a font's glyphs: its OpenType 'vrt2' or 'vert' substitutions, read from GSUB.
#pragma once

#include <QHash>
#include <QRawFont>
#include <QtGlobal>

namespace tw::render {

// The single substitutions of the font's 'vrt2' feature, or of 'vert' when it has no 'vrt2'
// (fonts with both give 'vrt2' the full set). Read from the GSUB table the font carries: these
// features are single substitutions by definition, so no shaping engine is needed to apply them,
// and reading the table directly keeps Qt's private HarfBuzz copy and a new library out of the
// build. Empty for a font without the table or features. Kept per face once read.
const QHash<quint32, quint32>& verticalSubstitutions(const QRawFont& font);

// The same from the bytes of a GSUB table; empty when they do not hold a sound table.
QHash<quint32, quint32> parseVerticalSubstitutions(QByteArrayView gsub);

} // namespace tw::render
