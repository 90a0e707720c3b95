// The real main window over a scripted session, with pointer and key events sent to its page canvas.
#pragma once

#include "document/SessionFixture.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "entry/TextEntryWindow.h"
#include "inserts/ScaleDialog.h"
#include "render/PageCanvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <functional>

// Drives the real main window in-process: SetUp loads the session and shows the window, and the
// helpers turn page points in twips into canvas pixels and send Qt events straight to the canvas.
// Delivery is synchronous, so the session already holds the result when a helper returns. Dialogs
// opened on the way are answered by the one handler in `prompts.modalHandler`, which has to be set
// before the gesture that opens them; setting another replaces it.
class CanvasFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        tw::app::loadSession(*session);
        window = std::make_unique<tw::app::MainWindow>(*session);
        window->resize(1400, 1000);
        window->show();
        canvas = window->canvas();
    }

    QPointF pixels(QPointF twips) const
    {
        return {twips.x() / session->twipsPerPixelX, twips.y() / session->twipsPerPixelY};
    }

    // `button` is the one that caused the event and `buttons` those held after it, as Qt reports
    // them: a press names its button in both, a move has no causing button, a release leaves none
    // held.
    void send(QEvent::Type type, QPointF twips, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF local = pixels(twips);
        QMouseEvent event(type, local, canvas->mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(canvas, &event);
    }
    void press(QPointF t, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, t, b, b, m);
    }
    void moveTo(QPointF t, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButtons held = Qt::LeftButton)
    {
        send(QEvent::MouseMove, t, Qt::NoButton, held, m);
    }
    void release(QPointF t, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, t, b, Qt::NoButton, m);
    }
    void click(QPointF t, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        press(t, m, b);
        release(t, m, b);
    }
    // Goes through the midpoint first, so the canvas sees a move on the way before the one at the
    // end point.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(from, m);
        moveTo((from + to) / 2, m);
        moveTo(to, m);
        release(to, m);
    }
    // Follows Qt's order for a double-click: press, release, double-click event, release. The
    // second press arrives only as the double-click event.
    void doubleClick(QPointF t)
    {
        click(t);
        send(QEvent::MouseButtonDblClick, t, Qt::LeftButton, Qt::LeftButton);
        release(t);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, k, m);
        QApplication::sendEvent(canvas, &down);
        QKeyEvent up(QEvent::KeyRelease, k, m);
        QApplication::sendEvent(canvas, &up);
    }

    // The next resize dialog 貼り付け画像の拡大率 of a double-click in move mode: the scale, then OK.
    void answerScaleDialog(int percent)
    {
        prompts.modalHandler = [percent](QDialog& dialog) {
            auto* scale = qobject_cast<tw::inserts::ScaleDialog*>(&dialog);
            // Another kind of dialog is turned away. The casts to int give the lambda's returns
            // one type, which its deduction needs.
            if (!scale)
                return int(QDialog::Rejected);
            scale->slider()->setValue(percent);
            scale->accept();
            return int(QDialog::Accepted);
        };
    }

    // The next entry window: `typing` runs on it while it is shown; then OK or cancel.
    void answerEntry(std::function<void(tw::entry::TextEntryWindow&)> typing, bool ok = true)
    {
        // Captures `typing` by value, because the handler runs after this method has returned.
        prompts.modalHandler = [this, typing, ok](QDialog& dialog) {
            auto* entry = qobject_cast<tw::entry::TextEntryWindow*>(&dialog);
            if (!entry)
                return int(QDialog::Rejected);
            ++entryWindowsShown;
            // Read before `typing` runs, so it holds the text the window opened with, not what the
            // test enters.
            shownText = entry->text();
            if (typing)
                typing(*entry);
            if (ok)
                QTest::keyClick(entry->inputBox(), Qt::Key_Return, Qt::ShiftModifier);
            else
                entry->reject();
            // Passes on the dialog's own result, so a Shift+Return that did not accept the window
            // is not reported as OK.
            return entry->result();
        };
    }
    void typeEntry(const QString& text, bool ok = true)
    {
        answerEntry([text](tw::entry::TextEntryWindow& e) { typeInto(e, text); }, ok);
    }
    // Typing as an input method commits it: the text arrives whole in the box.
    static void typeInto(tw::entry::TextEntryWindow& e, const QString& text)
    {
        e.inputBox()->insertPlainText(text);
    }
    // Places a text item with its vertical middle at the point.
    void placeText(QPointF at, const QString& text)
    {
        // The answer is set first because the click opens the entry window before it returns.
        typeEntry(text);
        click(at);
    }

    const tw::overlay::TextItem& item(int i) const { return session->overlay.text(i); }
    const tw::overlay::FigureRow& row(int r) const { return session->overlay.figures().row(r); }

    std::unique_ptr<tw::app::MainWindow> window;
    // Owned by `window` and valid only as long as it lives.
    tw::render::PageCanvas* canvas = nullptr;
    int entryWindowsShown = 0;
    QString shownText;
};
