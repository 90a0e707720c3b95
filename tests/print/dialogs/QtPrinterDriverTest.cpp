// The driver over Qt and CUPS, on the queues this machine really has; and device addresses made fit to show.
#include "platform/ScriptedPrompts.h"
#include "print/PaperNames.h"
#include "print/dialogs/CupsQueue.h"
#include "print/dialogs/DialogPlacement.h"
#include "print/dialogs/QtPrinterDriver.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

using namespace tw::print;

namespace {

TEST(QtPrinterDriver, UnknownQueueCannotBeOpenedOrMeasured)
{
    tw::platform::ScriptedPrompts prompts;
    QtPrinterDriver driver(prompts);
    const QString name = QStringLiteral("no-such-queue-for-tracewell-tests");
    ASSERT_FALSE(driver.printerNames().contains(name));
    EXPECT_FALSE(driver.currentSettings(name).has_value());
    EXPECT_FALSE(driver.measure(name, PrinterSettingsRecord{}).has_value());
    EXPECT_TRUE(driver.supportedPageSizes(name).isEmpty());
    EXPECT_TRUE(driver.paperSources(name).isEmpty());
    EXPECT_EQ(driver.location(name), QString());
    EXPECT_FALSE(driver.editProperties(name, PrinterSettingsRecord{}, nullptr).has_value());
}

TEST(QtPrinterDriver, InstalledQueueGivesSettingsAndMeasurements)
{
    tw::platform::ScriptedPrompts prompts;
    QtPrinterDriver driver(prompts);
    const QStringList names = driver.printerNames();
    if (names.isEmpty())
        GTEST_SKIP() << "no print queue on this machine";
    const QString name = driver.defaultPrinterName().isEmpty() ? names.first() : driver.defaultPrinterName();
    const auto settings = driver.currentSettings(name);
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->dmFields & kFieldPaperSize);
    const auto measured = driver.measure(name, *settings);
    ASSERT_TRUE(measured.has_value());
    EXPECT_GT(measured->dpiX, 0);
    for (QPageSize::PageSizeId id : driver.supportedPageSizes(name))
        EXPECT_NE(id, QPageSize::Custom);
}

struct UriCase {
    QString raw;
    QString shown;
};

class DeviceUriForDisplay : public ::testing::TestWithParam<UriCase> {};

TEST_P(DeviceUriForDisplay, LeavesOutUserNameAndPassword)
{
    EXPECT_EQ(deviceUriForDisplay(GetParam().raw), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DeviceUriForDisplay,
    ::testing::Values(UriCase{"smb://taro:himitsu@server/laser", "smb://server/laser"},
                      UriCase{"ipps://user@printer.local:631/ipp/print", "ipps://printer.local:631/ipp/print"},
                      UriCase{"usb://Canon/LBP?serial=123", "usb://Canon/LBP?serial=123"},
                      UriCase{"socket://192.168.1.20:9100", "socket://192.168.1.20:9100"},
                      UriCase{"ipp://printer.local/printers/a@b", "ipp://printer.local/printers/a@b"},
                      UriCase{"lpd://:secret@host", "lpd://host"},
                      UriCase{"", ""}));

TEST(DialogPlacement, CentresTheDialogOverTheOwnersInside)
{
    EXPECT_EQ(centredOver(QPoint(100, 50), QSize(800, 600), QSize(400, 300)), QPoint(300, 200));
    // A dialog larger than its owner starts left of and above it.
    EXPECT_EQ(centredOver(QPoint(0, 0), QSize(300, 200), QSize(401, 301)), QPoint(-50, -50));
}

} // namespace
