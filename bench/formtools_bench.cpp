// The form image tools on the real main window (offscreen): a PDF page imported from converter start
// to page redrawn, and where that time goes; a slider change on the adjustment preview (adjust,
// turn 1°, show); "OK" of the adjustment on a 300-dpi A4 store (rewrite and redraw).
#include <benchmark/benchmark.h>

#include "VectorForm.h"
#include "app/FormImageCommands.h"
#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "document/Session.h"
#include "formtools/FormAdjustDialog.h"
#include "formtools/FormToolCommands.h"
#include "formtools/PdfPageChooser.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "platform/pdf/RunPdfPageConverter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace tw;

// A session and its main window over a private folder, with the converter in its temporary folder.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<platform::SettingsStore> settings;
    platform::ScriptedPrompts prompts;
    std::unique_ptr<document::Session> session;
    std::unique_ptr<app::MainWindow> window;
    QString pdf;
    QString form; // a 300-dpi A4 picture of the page, for the adjustment

    bool setUp()
    {
        if (!dir.isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        const QString temp = dir.path() + QStringLiteral("/tmp/");
        if (!QDir().mkpath(temp)
            || !QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            || !QFile::copy(QStringLiteral(TW_PDF_CONVERTER), temp + pdf::pdfConverterCopyName()))
            return false;
        settings = std::make_unique<platform::SettingsStore>(dir.path() + QStringLiteral("/Trawell.ini"));
        session = std::make_unique<document::Session>(*settings, prompts);
        app::loadSession(*session);
        session->tempFolder = temp;
        session->programFolder = dir.path() + QStringLiteral("/");
        window = std::make_unique<app::MainWindow>(*session);
        window->resize(1400, 1000);
        window->show();
        QCoreApplication::processEvents();

        pdf = dir.path() + QStringLiteral("/form.pdf");
        if (!bench::writeVectorForm(pdf))
            return false;
        const pdf::PdfRunResult page = pdf::RunPdfPageConverter(pdf, QStringLiteral("1"), {temp});
        form = dir.path() + QStringLiteral("/form.bmp");
        return page.written() && image::saveBmp(form, page.image, page.dpi);
    }

    // The page chooser answered with page 1 and OK.
    void answerPageOne()
    {
        prompts.modalHandler = [](QDialog& d) {
            auto* chooser = qobject_cast<formtools::PdfPageChooser*>(&d);
            if (!chooser)
                return int(QDialog::Rejected);
            chooser->field()->setText(QStringLiteral("1"));
            chooser->okButton()->click();
            return chooser->result();
        };
    }
};

Window* fixture = nullptr;

// The whole import the user waits for: the chooser's OK, the converter (start, drawing, PNG), the
// page read back, written to the store as BMP, and ApplyPageSetup reading the store and drawing
// the page.
void PdfImportToPageRedrawnBench(benchmark::State& state)
{
    fixture->answerPageOne();
    for (auto _ : state) {
        if (!app::OpenFormImageFile(*fixture->session, fixture->pdf)) {
            state.SkipWithError("the page was not imported");
            break;
        }
    }
}

// The parts after the converter: the store written as BMP, then ApplyPageSetup on its own.
void StoreWriteBench(benchmark::State& state)
{
    const auto page = image::loadImage(fixture->form);
    const QString target = fixture->dir.path() + QStringLiteral("/store-copy.TMP");
    for (auto _ : state)
        benchmark::DoNotOptimize(image::saveBmp(target, page->image, page->dpi));
}

void ApplyPageSetupBench(benchmark::State& state)
{
    app::OpenFormImageFile(*fixture->session, fixture->form);
    for (auto _ : state)
        fixture->window->ApplyPageSetup();
}

// One slider step on the preview of a 300-dpi A4 form already turned by 1°: the preview adjusted
// from PreviewPixels, turned, and painted.
void SliderChangeBench(benchmark::State& state)
{
    const auto form = image::loadImage(fixture->form);
    formtools::FormAdjustDialog dialog(form->image, 15, 15);
    dialog.setSkewAngle(100);
    QImage screen(dialog.previewBox()->size(), QImage::Format_RGB32);
    int value = 0;
    for (auto _ : state) {
        value = value >= 100 ? -100 : value + 7;
        dialog.brightnessSlider()->setValue(value);
        dialog.previewBox()->render(&screen);
    }
    benchmark::DoNotOptimize(screen.constBits());
}

// "OK" of the adjustment on the real window: contrast, brightness and a 1° turn of the whole
// 300-dpi A4 store, the store rewritten, the page redrawn.
void AdjustOkBench(benchmark::State& state)
{
    app::OpenFormImageFile(*fixture->session, fixture->form);
    for (auto _ : state) {
        qint64 ns = 0;
        fixture->prompts.modalHandler = [&ns](QDialog& d) {
            auto* dialog = qobject_cast<formtools::FormAdjustDialog*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->contrastSlider()->setValue(20);
            dialog->brightnessSlider()->setValue(-10);
            for (int i = 0; i < 4; ++i)
                dialog->leftTurnButton()->click();
            QElapsedTimer timer;
            timer.start();
            dialog->okButton()->click();
            ns = timer.nsecsElapsed();
            return dialog->result();
        };
        formtools::AdjustFormImage(*fixture->session, formtools::FormToolsWindow{fixture->window.get(), {}},
                                   formtools::AdjustOrigin::Menu);
        if (ns == 0) {
            state.SkipWithError("OK was not reached");
            break;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
}

} // namespace

BENCHMARK(PdfImportToPageRedrawnBench)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1)
    ->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(StoreWriteBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(ApplyPageSetupBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(SliderChangeBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(AdjustOkBench)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(2)->ReportAggregatesOnly(true)
    ->UseManualTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture = new Window;
    if (!fixture->setUp()) {
        std::fputs("could not set up the window, the converter or the test form\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete fixture;
    return 0;
}
