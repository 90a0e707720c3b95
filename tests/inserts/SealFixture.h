// A session with the seal window's state over a private settings file, recording what it asks of the program around it.
#pragma once

#include "document/SessionFixture.h"

#include "document/ToolState.h"
#include "inserts/SealList.h"
#include "inserts/SealPreparation.h"
#include "platform/image/ImageSave.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QPainter>

#include <memory>

class SealFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        session->toolMode = tw::document::Mode::PlaceSeal; // as the palette's seal button leaves it
        sealFolder = env.path() + "/seals";
        QDir().mkpath(sealFolder);
    }

    tw::inserts::SealWindowServices services(tw::inserts::ScanIntoTempFile scan = {})
    {
        tw::inserts::SealWindowServices s;
        s.setCanvasPointer = [this](int id) { canvasPointers.append(id); };
        s.resetPointers = [this] { ++pointerResets; };
        s.showFigurePalette = [this](bool shown) { paletteShown.append(shown); };
        s.showHelp = [this](int context, QWidget* opener) {
            helpContexts.append(context);
            helpOpeners.append(opener);
        };
        s.scanImage = std::move(scan);
        return s;
    }

    void openState(tw::inserts::ScanIntoTempFile scan = {})
    {
        state = std::make_unique<tw::inserts::SealPreparation>(*session, services(std::move(scan)));
        state->open();
    }

    // A scan that writes `picture` at `dpi` as the scanner's file, noting the mode it ran in.
    tw::inserts::ScanIntoTempFile scanWriting(const QImage& picture, int dpi)
    {
        return [this, picture, dpi](tw::document::Session& s) {
            modesDuringScan.append(s.toolMode);
            return tw::image::saveBmp(s.tempFolder + "scan.bmp", picture, dpi);
        };
    }
    tw::inserts::ScanIntoTempFile failingScan()
    {
        return [this](tw::document::Session& s) {
            modesDuringScan.append(s.toolMode);
            return false;
        };
    }

    // A seal impression as the scanner gives it at 300 dpi, one inch square: paper of grey 200,
    // a block of grey 150 left of the centre and a black marker right of it.
    static QImage scannedSeal()
    {
        QImage scan(300, 300, QImage::Format_RGB32);
        scan.fill(qRgb(200, 200, 200));
        QPainter painter(&scan);
        painter.fillRect(QRect(30, 100, 100, 100), QColor(150, 150, 150));
        painter.fillRect(QRect(240, 135, 30, 30), Qt::black);
        return scan;
    }

    static QImage filled(int w, int h, QRgb colour)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    QString writeSeal(const QString& name, const QImage& picture, int dpi = 0) const
    {
        const QString path = sealFolder + "/" + name;
        return tw::image::savePng(path, picture, {std::nullopt, {}, tw::image::Dpi(dpi)}) ? path : QString();
    }

    QStringList storedList() const
    {
        return tw::inserts::readSealList(tw::platform::SettingsStore(env.path() + "/Trawell.ini"));
    }

    void registerSeals(const QStringList& paths)
    {
        for (const QString& p : paths)
            ASSERT_TRUE(tw::inserts::RegisterSeal(*settings, p));
    }

    QList<tw::platform::MessageRequest> messages() const { return prompts.messages(); }
    QString lastMessage() const { return prompts.messages().isEmpty() ? QString() : prompts.messages().last().text; }

    QString sealFolder;
    std::unique_ptr<tw::inserts::SealPreparation> state;
    QList<int> canvasPointers;
    int pointerResets = 0;
    QList<bool> paletteShown;
    QList<int> helpContexts;
    QList<QWidget*> helpOpeners;
    QList<qint16> modesDuringScan;
};
