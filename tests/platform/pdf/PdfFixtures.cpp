#include "PdfFixtures.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

namespace tw::pdf::test {

namespace {

// The page rectangle in the writer's device pixels.
QRect pageRect(QPdfWriter& writer)
{
    return QRect(0, 0, writer.width(), writer.height());
}

} // namespace

QColor pageMark(int page)
{
    // The default branch serves page 3 and also numbers outside 1 to 3, which therefore get blue.
    switch (page) {
    case 1: return QColor(220, 0, 0);
    case 2: return QColor(0, 160, 0);
    default: return QColor(0, 0, 220);
    }
}

bool writeThreePages(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 1; page <= 3; ++page) {
        // Beginning to paint already opens the first page, so newPage is called before pages 2 and
        // 3 only; calling it for page 1 too would put a blank page in front.
        if (page > 1)
            writer.newPage();
        const QRect all = pageRect(writer);
        // Integer division may leave up to two pixel rows unpainted at the foot of page 3. With a
        // height of 3508 a third is 1169, and the last mark ends at row 3507.
        const int third = all.height() / 3;
        painter.fillRect(QRect(0, (page - 1) * third, all.width(), third), pageMark(page));
    }
    return painter.end();
}

bool writeLandscape(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRect all = pageRect(writer);
    // The band is a tenth of the width, so a sample at 0.02 of the width falls inside it and one
    // at 0.5 falls on white.
    painter.fillRect(QRect(0, 0, all.width() / 10, all.height()), Qt::black);
    return painter.end();
}

bool writeHugePage(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dpi a device pixel is one point, so the page is 14400 units a side and the 72 * 100
    // below is exactly half of that.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.fillRect(QRect(0, 0, 72 * 100, 72 * 100), Qt::black); // the top-left quarter
    return painter.end();
}

namespace {

// A PDF of the given objects (numbered from 1, the first the catalogue) with its cross-reference table.
QByteArray pdfOfObjects(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because a cross-reference entry must
        // point at the first byte of its "N 0 obj".
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0, so three objects give "0 4".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Entries have a fixed width of 20 bytes: ten digits of offset, a blank, five digits, a blank,
    // the letter, a blank and the line feed. Offset 9 becomes "0000000009".
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

bool writeOversizedPage(const QString& path)
{
    return writeBytes(path, pdfOfObjects({
                                "<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100000 100000] >>",
                            }));
}

bool writeNestedSaves(const QString& path, int depth)
{
    QByteArray content;
    // Two bytes for each "q " and one for the line feed; the cast comes before the product so that
    // it is not computed in int.
    content.reserve(2 * qsizetype(depth) + 1);
    for (int i = 0; i < depth; ++i)
        content += "q ";
    content += '\n';
    return writeBytes(path, pdfOfObjects({
                                "<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
                                "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                                    + "endstream",
                            }));
}

bool writeTruncated(const QString& path, double keptFraction)
{
    // The complete file is written beside the target first, then its beginning is copied and the
    // complete file removed.
    const QString whole = path + QStringLiteral(".whole");
    if (!writeThreePages(whole))
        return false;
    QFile file(whole);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The byte count is rounded down: half of 1001 bytes is 500.
    const QByteArray head = file.read(qint64(file.size() * keptFraction));
    file.close();
    QFile::remove(whole);
    return writeBytes(path, head);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncating lets a test write shorter content to the same path again without the old tail
    // remaining.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString qpdfProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("qpdf"));
}

bool encryptWithQpdf(const QString& source, const QString& target)
{
    QProcess qpdf;
    qpdf.start(qpdfProgram(), {QStringLiteral("--encrypt"), QStringLiteral("secret"), QStringLiteral("owner"),
                               QStringLiteral("256"), QStringLiteral("--"), source, target});
    // A program that cannot be started makes waitForFinished return false, so an empty
    // qpdfProgram() ends here as a failure.
    return qpdf.waitForFinished(30000) && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

QColor colourAt(const QImage& image, double fx, double fy)
{
    // Scaling by the size less one keeps a fraction of 1.0 on the last pixel: in a width of 101,
    // 0.5 gives column 50 and 1.0 column 100.
    return image.pixelColor(int(fx * (image.width() - 1)), int(fy * (image.height() - 1)));
}

bool nearColour(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

bool writeScript(const QString& path, const QByteArray& body)
{
    if (!writeBytes(path, "#!/bin/sh\n" + body + "\n"))
        return false;
    // The mode is set after writing, as a newly created file has no execute permission and could
    // not be started.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace tw::pdf::test
