// A seal scanned on the whole glass: when the impression must be framed, the frame on the shown
// sheet in the scan's pixels, and the scan file cut to it.
#include "inserts/SealAreaDialog.h"
#include "inserts/SealScanArea.h"

#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "platform/ScriptedPrompts.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tw;
using namespace tw::inserts;

namespace {

// Checks how a scan too wide for a seal is narrowed to the impression, from the width test through
// the framing dialog to the rewritten scan file. Sheets whose colours depend on pixel position are
// saved, loaded and cut, so a wrong offset shows up as a wrong colour. The dialog tests send mouse
// events in view pixels and compare the frame with scan pixels through the view's scale. The last
// test answers the dialog from a scripted modal run, where the handler itself clicks OK or Cancel.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct NeedsAreaCase {
    const char* name;
    QSize pixels;
    image::Dpi dpi;
    bool needsArea;
};

TEST(SealScanArea, OnlyAScanWiderThanASealMayBeIsFramed)
{
    // Width in millimetres is pixels / dpi * 25.4: 1754 / 300 * 25.4 is about 148.5, and one more
    // pixel tips the answer. The case 1755 wide is just 100 high, so width alone is enough to need
    // a frame.
    const NeedsAreaCase cases[] = {
        {"A4 at 300 dpi", {2480, 3508}, {300, 300}, true},
        {"148.5 mm at 300 dpi, the widest seal", {1754, 1754}, {300, 300}, false},
        {"one pixel wider", {1755, 100}, {300, 300}, true},
        {"A4 at 600 dpi", {4960, 7016}, {600, 600}, true},
        {"60 mm at 600 dpi", {1417, 1417}, {600, 600}, false},
        {"no resolution: taken as 300 dpi", {2480, 3508}, {0, 0}, true},
        {"a small scan without resolution", {700, 700}, {0, 0}, false},
    };
    for (const NeedsAreaCase& c : cases)
        EXPECT_EQ(sealScanNeedsArea(c.pixels, c.dpi), c.needsArea) << c.name;
}

QImage numberedSheet(int w, int h)
{
    QImage sheet(w, h, QImage::Format_RGB32);
    // Red and green repeat after 256 pixels and blue adds both carries: (399, 179) becomes (143,
    // 179, 1). Points such as (256, 0) and (0, 256) therefore share a colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sheet.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + y / 256) % 256));
    return sheet;
}

TEST(SealScanArea, TheScanFileIsCutToTheFrameAndKeepsItsResolution)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.bmp");
    ASSERT_TRUE(image::saveBmp(path, numberedSheet(400, 300), 300));
    const std::optional<image::LoadedImage> scan = image::loadImage(path);
    ASSERT_TRUE(scan);

    // A frame running past the sheet is clipped to it.
    ASSERT_EQ(saveSealScanCut(path, *scan, QRect(250, 100, 500, 80)), SealCropStatus::Cropped);
    const std::optional<image::LoadedImage> cut = image::loadImage(path);
    ASSERT_TRUE(cut);
    // The frame starts at x = 250 on a sheet 400 wide, which leaves 400 - 250 = 150 columns. Rows
    // 100 to 179 all lie on the sheet, so the height stays 80.
    EXPECT_EQ(cut->image.size(), QSize(150, 80));
    EXPECT_EQ(cut->dpi.x, 300);
    EXPECT_EQ(cut->image.pixel(0, 0), scan->image.pixel(250, 100));
    // The opposite corner: 250 + 149 = 399 and 100 + 79 = 179. Together with the first pixel it
    // shows that the cut is neither shifted nor scaled.
    EXPECT_EQ(cut->image.pixel(149, 79), scan->image.pixel(399, 179));
}

TEST(SealScanArea, AFrameOffTheSheetLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.bmp");
    ASSERT_TRUE(image::saveBmp(path, numberedSheet(40, 30), 300));
    // Taken before the call so that the whole file is compared, header included, and not just the
    // decoded picture.
    const QByteArray before = fileBytes(path);
    const std::optional<image::LoadedImage> scan = image::loadImage(path);
    ASSERT_TRUE(scan);
    EXPECT_EQ(saveSealScanCut(path, *scan, QRect(50, 50, 10, 10)), SealCropStatus::EmptyArea);
    EXPECT_EQ(fileBytes(path), before);
}

void drag(QWidget* view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

TEST(SealAreaDialog, TheFrameDraggedOnTheShownSheetIsTheAreaInTheScansPixels)
{
    SealAreaDialog dialog(numberedSheet(2480, 3508));
    dialog.show();
    SealAreaView* view = dialog.view();
    // The A4 sheet is shown at most 700 pixels high.
    EXPECT_LE(view->height(), 700);
    EXPECT_EQ(view->width(), int(2480 * view->scale()));
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    drag(view, QPoint(120, 60), QPoint(20, 10)); // dragged up and to the left
    ASSERT_TRUE(dialog.okButton()->isEnabled());
    const QRect area = dialog.area();
    const double s = view->scale();
    EXPECT_NEAR(area.left(), 20 / s, 1.0);
    EXPECT_NEAR(area.top(), 10 / s, 1.0);
    // The pixel under the pointer belongs to the frame, so a drag between 20 and 120 ends at 121.
    // QRect::right() is left + width - 1, hence the + 1 on the other side.
    EXPECT_NEAR(area.right() + 1, 121 / s, 1.0);
    EXPECT_NEAR(area.bottom() + 1, 61 / s, 1.0);

    // A click is no frame; dragging past the sheet's edge stops at it.
    drag(view, QPoint(50, 50), QPoint(51, 51));
    EXPECT_TRUE(dialog.area().isEmpty());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    drag(view, QPoint(view->width() - 30, view->height() - 30), QPoint(view->width() + 200, view->height() + 200));
    EXPECT_EQ(dialog.area().bottomRight(), QPoint(2479, 3507));
}

TEST(SealAreaDialog, RunsThroughThePromptsAndItsCancelChoosesNothing)
{
    platform::ScriptedPrompts prompts;
    QStringList titles;
    bool frame = true;
    prompts.modalHandler = [&](QDialog& d) {
        titles << d.windowTitle();
        auto& dialog = static_cast<SealAreaDialog&>(d);
        if (!frame) {
            dialog.cancelButton()->click();
            return QDialog::Rejected;
        }
        drag(dialog.view(), QPoint(10, 10), QPoint(60, 40));
        dialog.okButton()->click();
        return QDialog::Accepted;
    };
    const std::optional<QRect> chosen = chooseSealScanArea(prompts, numberedSheet(1000, 1000), nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->isEmpty());
    // The handler holds this flag by reference, so its next run takes the Cancel branch.
    frame = false;
    EXPECT_FALSE(chooseSealScanArea(prompts, numberedSheet(1000, 1000), nullptr));
    EXPECT_EQ(titles, (QStringList{"印影の範囲", "印影の範囲"}));
}

} // namespace
