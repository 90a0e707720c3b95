// PDF files and stand-in converters written by the tests themselves.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace tw::pdf::test {

// The colour that marks each page of the three-page file: page 1 red, 2 green, 3 blue, each
// filling a third of the page's height from the top (page 1 the top third, page 3 the bottom).
QColor pageMark(int page);

// Three A4 portrait pages, each with its mark.
bool writeThreePages(const QString& path);
// One A4 landscape page with a black band along its left edge.
bool writeLandscape(const QString& path);
// One 200 × 200 inch page, the largest a PDF page may be.
bool writeHugePage(const QString& path);
// One page whose media box is 100000 points square (written by hand: larger than PDF writers make).
bool writeOversizedPage(const QString& path);
// One A4 page whose content saves the graphics state `depth` times without restoring it ("q q q …").
bool writeNestedSaves(const QString& path, int depth);
// The first part (a fraction of its bytes) of the three-page file only.
bool writeTruncated(const QString& path, double keptFraction);
bool writeBytes(const QString& path, const QByteArray& bytes);

// The path of qpdf, or empty when it is not installed.
QString qpdfProgram();
// The file encrypted by qpdf with a user password (256-bit AES).
bool encryptWithQpdf(const QString& source, const QString& target);

// The colour of the page image at a fraction of its width and height.
QColor colourAt(const QImage& image, double fx, double fy);
// True when the two colours differ by at most the tolerance in each of red, green and blue.
bool nearColour(const QColor& a, const QColor& b, int tolerance = 24);

// A shell script at the path (mode 0700) with the body after "#!/bin/sh".
bool writeScript(const QString& path, const QByteArray& body);

} // namespace tw::pdf::test
