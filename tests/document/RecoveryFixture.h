// A session with unsaved work of every kind, and the recovery folder of the test's own state folder.
#pragma once

#include "document/SessionFixture.h"

#include "document/RecoveryStore.h"
#include "formimage/FormImageState.h"
#include "overlay/file/OverlayFile.h"
#include "platform/Folders.h"
#include "platform/image/ImageSave.h"

#include <QFile>
#include <QPainter>

class RecoveryFixture : public SessionFixture {
protected:
    QString recoveryFolder() const { return tw::platform::RecoveryFolder(); }
    QString setFolder(const char* name = "run-crashed") const { return recoveryFolder() + "/" + name; }

    // Texts (one with a character code page 932 lacks, one at a fraction of a twip, one turned),
    // two figure rows, a picture and its row, and a scanned form image not yet saved.
    void fillUnsavedWork()
    {
        tw::overlay::Overlay& o = session->overlay;
        tw::overlay::TextItem a;
        a.caption = QStringLiteral("𠮷野家の見積");
        a.fontName = QStringLiteral("ＭＳ 明朝");
        a.fontSize = 10.5f;
        a.left = 1000.25f;
        a.top = 2000.75f;
        o.addText(a);
        tw::overlay::TextItem b;
        b.caption = QStringLiteral("品名\r\n数量");
        b.fontName = QStringLiteral("ＭＳ ゴシック");
        b.bold = true;
        b.color = 0x0000FF;
        b.left = 3000;
        b.top = 4000;
        const int turned = o.addText(b);
        o.textRotation()[turned] = 90;
        o.addFigure({4, 1500, 1500, 3000, 2400, 2, 0, 12, 0, 0});
        o.addFigure({1, -40, 6000, 9000, 6000, 1, 1, 3, 0, 0});
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        picture.setPixel(5, 5, qRgb(1, 2, 3));
        const qint16 k = o.pictures().add(picture);
        o.addFigure({12, 5000, 5000, 5600, 5450, 0, k, 0, 0, 0});
        o.setOpenFileName(QStringLiteral("見積書.twl"));
        o.setPrintDocumentName(tw::overlay::kNameAfterStart);
        o.setDirty(true);

        writeFormImage(QColor(240, 240, 230));
        session->formImage.dirty = true;
        session->formImage.magnification = 98;
        session->formImage.shiftXmm = -1.5;
        session->formImage.shiftYmm = 2.0;
    }

    // A form image in the store, as a scan leaves it.
    void writeFormImage(const QColor& colour)
    {
        QImage form(120, 170, QImage::Format_RGB32);
        form.fill(colour);
        QPainter(&form).drawLine(10, 10, 100, 150);
        const QString store = tw::formimage::storeFilePath(session->tempFolder);
        ASSERT_TRUE(tw::image::saveBmp(store, form, 300));
        session->formImage.path = store;
        session->formImage.present = true;
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The overlay as a save would write it.
    static QByteArray savedBytes(const tw::overlay::Overlay& o)
    {
        return tw::overlay::file::encodeOverlay(tw::overlay::file::takeFromOverlay(o));
    }
};
