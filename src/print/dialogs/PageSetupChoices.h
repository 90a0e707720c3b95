// The page setup dialog's working state: its own copy of the settings, the lists it shows and what OK hands back.
#pragma once

#include "print/PrinterSettingsRecord.h"
#include "print/dialogs/PaperChoices.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace tw::platform {
class Prompts;
class SettingsStore;
} // namespace tw::platform

namespace tw::print {

class PageSetup;

// What OK of the page setup dialog did to `PageSetup`.
struct PageSetupOutcome {
    PrinterSettingsRecord record;    // the settings now in force
    bool orientationChanged = false; // the caller then resets the form image's magnification and shift
};

// The logic of "印刷用紙の設定" without its widgets. It works on its own copy of the settings;
// only choosing a printer (which stays even when the dialog is cancelled) and accept() change
// `PageSetup`.
class PageSetupChoices {
public:
    PageSetupChoices(PageSetup& setup, platform::Prompts& prompts);

    // Fills everything from the current printer; false when there is none (the lists stay empty).
    bool open();

    QStringList printers() const { return m_printers; }
    QString currentPrinter() const;
    // The store the current printer's settings and calibration are kept in.
    platform::SettingsStore& store() const;
    QString location() const { return m_location; }

    const QList<PaperChoice>& sizes() const { return m_sizes; }
    int sizeIndex() const { return m_sizeIndex; }
    void chooseSize(int index);

    const QList<PaperSource>& sources() const { return m_sources; }
    int sourceIndex() const { return m_sourceIndex; }
    // The printer's paper sizes do not depend on the tray here, so the size list stays as it is.
    bool chooseSource(int index);

    bool landscape() const { return m_landscape; }
    void setLandscape(bool landscape) { m_landscape = landscape; }

    // Makes the printer current at once (stored as "NowPrinter") and refills the dialog from it.
    bool choosePrinter(const QString& name);
    // The printer's own options dialog over what the dialog shows; true when it was confirmed.
    bool editProperties(QWidget* parent);

    // The dialog's copy with the chosen size, source and orientation.
    PrinterSettingsRecord chosenRecord() const;
    // OK: the chosen settings become `PageSetup`, the paper is measured again and the paper-too-large
    // warning given when it applies.
    PageSetupOutcome accept();
    // キャンセル: the dialog's choices are dropped; a printer chosen meanwhile stays, and its paper
    // is measured so that the page and the print job do not keep the old printer's paper.
    void cancel();
    bool printerChanged() const { return m_printerChanged; }

private:
    void loadFromPageSetup();
    void fillSources();
    void fillSizes();

    PageSetup& m_setup;
    platform::Prompts& m_prompts;
    int m_orientationAtOpening = 1;
    QStringList m_printers;
    QString m_location;
    PrinterSettingsRecord m_copy;
    QList<PaperChoice> m_sizes;
    int m_sizeIndex = -1;
    QList<PaperSource> m_sources;
    int m_sourceIndex = -1;
    bool m_landscape = false;
    bool m_printerChanged = false;
};

} // namespace tw::print
