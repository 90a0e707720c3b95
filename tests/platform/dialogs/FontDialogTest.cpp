/*
 * Works the font dialog through its controls, found by object name, and compares what it shows and
 * returns. A test loads a record, changes controls as a user would, and reads back record(), which
 * holds height and weight, and request(), which holds whole points and a bold flag. Height and
 * weight come back exactly as loaded until their control is touched. The last two tests go through
 * QtPrompts::chooseFont, which blocks while the dialog is open, so a timer started beforehand has
 * to operate it.
 */
#include "platform/dialogs/FontDialog.h"

#include "platform/dialogs/QtPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tw::platform;
using tw::platform::FontRequest;

namespace {

// Searches the dialog's whole widget tree. A wrong name or type is recorded as a failure with the
// name, and null is still returned, because a fatal gtest assertion cannot be used in a function
// that returns a value.
template <typename T>
T* control(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Types text into a widget key by key, as the keyboard would.
void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Key code 0 is enough here, since a line edit inserts the text carried by the event.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Sends real key events because QLineEdit::setText does not emit textEdited. The old text is
// selected and erased first, so an empty replacement, for which typeText sends no keys, still
// leaves the box empty.
void replaceSizeText(QWidget& dialog, const QString& text)
{
    auto* sizeBox = control<QComboBox>(dialog, "cboSize");
    sizeBox->lineEdit()->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(sizeBox->lineEdit(), &erase);
    typeText(sizeBox->lineEdit(), text);
}

FontRequest defaultRequest()
{
    return FontRequest{QStringLiteral("ＭＳ 明朝"), 12, false, false, false, false, 0};
}

} // namespace

TEST(FontDialog, OpensAtThePresetFontAndReturnsItUnchanged)
{
    FontDialog dialog;
    // The colour holds blue in its high byte and red in its low byte, so 0x800000 is a half-bright
    // blue.
    const FontRequest preset{QStringLiteral("ＭＳ Ｐ明朝"), 12, true, true, true, true, 0x800000u}; // navy
    dialog.setRecord(fontRecordFor(preset));
    dialog.show();

    EXPECT_EQ(control<QLineEdit>(dialog, "txtFaceName")->text(), QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(control<QListWidget>(dialog, "lstFaceName")->currentItem()->text(), QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(control<QComboBox>(dialog, "cboSize")->currentText(), "12");
    EXPECT_EQ(control<QComboBox>(dialog, "cboColour")->currentText(), QStringLiteral("濃紺"));
    // 12 / 0.75 = 16, the height the preset was converted to on the way in.
    EXPECT_EQ(dialog.record().height, 16);

    control<QPushButton>(dialog, "cmdOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const FontRequest result = dialog.request();
    EXPECT_EQ(result.faceName, preset.faceName);
    EXPECT_EQ(result.sizePoints, 12);
    EXPECT_TRUE(result.bold && result.italic && result.strikeOut && result.underline);
    EXPECT_EQ(result.colour, 0x800000u);
}

TEST(FontDialog, ReturnsWhatTheControlsWereSetTo)
{
    FontDialog dialog;
    dialog.setRecord(fontRecordFor(defaultRequest()));
    dialog.show();

    auto* faces = control<QListWidget>(dialog, "lstFaceName");
    // value(0) yields null when the face is not listed, instead of reading past the end; the face
    // check below then fails.
    faces->setCurrentItem(faces->findItems(QStringLiteral("ＭＳ ゴシック"), Qt::MatchExactly).value(0));
    replaceSizeText(dialog, "20");
    // click() toggles, so these four turn the styles on only because the default request starts
    // with them off.
    control<QCheckBox>(dialog, "chkBold")->click();
    control<QCheckBox>(dialog, "chkItalic")->click();
    control<QCheckBox>(dialog, "chkStrikeout")->click();
    control<QCheckBox>(dialog, "chkUnderline")->click();
    auto* colours = control<QComboBox>(dialog, "cboColour");
    colours->setCurrentIndex(colours->findText(QStringLiteral("赤")));
    control<QPushButton>(dialog, "cmdOK")->click();

    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const FontRecord record = dialog.record();
    EXPECT_EQ(record.height, 27); // 20 / 0.75 = 26.67
    EXPECT_EQ(record.weight, 700);
    // The request is derived from the rounded height: 27 * 0.75 = 20.25, which rounds back to the
    // 20 that was typed.
    const FontRequest result = dialog.request();
    EXPECT_EQ(result.faceName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(result.sizePoints, 20);
    EXPECT_TRUE(result.bold && result.italic && result.strikeOut && result.underline);
    EXPECT_EQ(result.colour, 0x0000FFu); // red in the low byte
}

struct TypedSizeCase {
    const char* typed;
    qint32 height;
    qint32 points;
};

class FontDialogSize : public ::testing::TestWithParam<TypedSizeCase> {};

// The typed size is rounded twice. 10.5 gives height 14, which is 10.5 points again and ties to
// 10, while 13.5 gives height 18 and ties to 14. The whole-point result can therefore lie below or
// above the typed size.
TEST_P(FontDialogSize, TypedSizeBecomesHeightAndWholePoints)
{
    FontDialog dialog;
    dialog.setRecord(fontRecordFor(defaultRequest()));
    replaceSizeText(dialog, QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(dialog.record().height, GetParam().height);
    EXPECT_EQ(dialog.request().sizePoints, GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontDialogSize,
                         ::testing::Values(TypedSizeCase{"10.5", 14, 10}, TypedSizeCase{"13.5", 18, 14},
                                           TypedSizeCase{"9", 12, 9}, TypedSizeCase{"72", 96, 72},
                                           TypedSizeCase{"11", 15, 11})); // 14.67 → 15 → 11.25 → 11

// The box shows the unrounded size, 14 * 0.75 = 10.5, while the request rounds it to 10.
// Recomputing the height from the box would give +14 and lose the sign, so an untouched size must
// return the loaded value. Likewise, weight 300 ticks the bold box but stays 300 until the box is
// clicked.
TEST(FontDialog, PresetHeightAndLightWeightComeBackUntouched)
{
    FontDialog dialog;
    dialog.setRecord(FontRecord{QStringLiteral("IPAMincho"), -14, 300, false, false, false, 0});
    EXPECT_EQ(control<QComboBox>(dialog, "cboSize")->currentText(), "10.5");
    EXPECT_TRUE(control<QCheckBox>(dialog, "chkBold")->isChecked());
    FontRecord record = dialog.record();
    EXPECT_EQ(record.height, -14);
    EXPECT_EQ(record.weight, 300);
    EXPECT_TRUE(dialog.request().bold);
    EXPECT_EQ(dialog.request().sizePoints, 10);

    control<QCheckBox>(dialog, "chkBold")->click(); // off: normal weight
    EXPECT_EQ(dialog.record().weight, 400);
    EXPECT_FALSE(dialog.request().bold);
}

// A face missing from the list leaves no row selected, and a colour outside the palette gets a
// caption of its own. Neither may fall back to a listed entry, or opening and confirming the
// dialog would alter the font.
TEST(FontDialog, UnknownFaceAndColourAreKeptAsGiven)
{
    FontDialog dialog;
    dialog.setRecord(FontRecord{QStringLiteral("NoSuchFace"), 16, 400, false, false, false, 0x123456u});
    EXPECT_EQ(control<QListWidget>(dialog, "lstFaceName")->currentItem(), nullptr);
    EXPECT_EQ(control<QComboBox>(dialog, "cboColour")->currentText(), QStringLiteral("カスタム"));
    EXPECT_EQ(dialog.request().faceName, QStringLiteral("NoSuchFace"));
    EXPECT_EQ(dialog.request().colour, 0x123456u);
}

TEST(FontDialog, OkNeedsAFaceAndAUsableSize)
{
    FontDialog dialog;
    dialog.setRecord(fontRecordFor(defaultRequest()));
    auto* ok = control<QPushButton>(dialog, "cmdOK");
    EXPECT_TRUE(ok->isEnabled());
    // These stand for text that is no number, a size too small, a size too large and no size. Each
    // replaces the one before, and the button has to follow at once, without the box losing focus.
    for (const char* bad : {"abc", "0", "2000", ""}) {
        replaceSizeText(dialog, QString::fromLatin1(bad));
        EXPECT_FALSE(ok->isEnabled()) << bad;
    }
    replaceSizeText(dialog, "12");
    EXPECT_TRUE(ok->isEnabled());
    // Clearing the name field alone disables OK, whatever is still selected in the face list.
    control<QLineEdit>(dialog, "txtFaceName")->clear();
    EXPECT_FALSE(ok->isEnabled());
}

// Height zero corresponds to no usable size, so the box is left empty instead of showing "0", and
// OK waits for an entry.
TEST(FontDialog, ZeroHeightOpensWithoutASize)
{
    FontDialog dialog;
    dialog.setRecord(FontRecord{QStringLiteral("ＭＳ 明朝"), 0, 400, false, false, false, 0});
    EXPECT_TRUE(control<QComboBox>(dialog, "cboSize")->currentText().isEmpty());
    EXPECT_FALSE(control<QPushButton>(dialog, "cmdOK")->isEnabled());
}

TEST(FontDialog, CancelRejects)
{
    FontDialog dialog;
    dialog.show();
    control<QPushButton>(dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A fresh QDialog already reports Rejected, so it is the hidden window that proves the click
    // did something.
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FontDialog, OffersTheWindowsFacesFirstAndTheSixteenColours)
{
    const QStringList faces = FontDialog::offeredFaces();
    // Four is only the lower bound, and it guards the comparison of the first four names that
    // follows.
    ASSERT_GE(faces.size(), 4);
    EXPECT_EQ(faces.mid(0, 4), QStringList({QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
                                            QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック")}));
    // The name may not be listed a second time further down among the other faces.
    EXPECT_EQ(faces.count(QStringLiteral("ＭＳ 明朝")), 1);

    FontDialog dialog;
    auto* colours = control<QComboBox>(dialog, "cboColour");
    ASSERT_EQ(colours->count(), 16);
    EXPECT_EQ(colours->itemText(0), QStringLiteral("黒"));
    // The colour value travels as item data beside the caption, again with red in the low byte.
    EXPECT_EQ(colours->itemData(9).value<quint32>(), 0x0000FFu);
    EXPECT_EQ(colours->itemText(15), QStringLiteral("白"));
    EXPECT_EQ(colours->itemData(15).value<quint32>(), 0xFFFFFFu);
}

TEST(FontDialog, SampleShowsTheChosenStyleAndColour)
{
    FontDialog dialog;
    dialog.setRecord(FontRecord{QStringLiteral("ＭＳ ゴシック"), 24, 700, true, false, true, 0x0000FFu});
    auto* sample = dialog.findChild<QWidget*>(QStringLiteral("lblSample"));
    ASSERT_NE(sample, nullptr);
    // The height is used directly as a pixel size; taken as points, the same record would give 18.
    EXPECT_EQ(sample->font().pixelSize(), 24);
    EXPECT_TRUE(sample->font().bold());
    EXPECT_TRUE(sample->font().italic());
    EXPECT_TRUE(sample->font().strikeOut());
    EXPECT_FALSE(sample->font().underline());
    // 0x0000FF has to be unpacked from the low byte upwards to become red; read as ordinary RGB it
    // would be blue.
    EXPECT_EQ(sample->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST(FontDialog, EveryControlHasAJapaneseAccessibleName)
{
    FontDialog dialog;
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* w : controls) {
        // inherits() also matches subclasses, so QAbstractButton covers both push buttons and
        // check boxes.
        if (!w->inherits("QAbstractButton") && !w->inherits("QComboBox") && !w->inherits("QLineEdit") &&
            !w->inherits("QListWidget"))
            continue;
        if (w->parentWidget() && w->parentWidget()->inherits("QComboBox"))
            continue; // the size box's own line edit
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        ++checked;
    }
    // Keeps the test from passing with nothing checked, should the filter above skip every widget.
    EXPECT_GE(checked, 10);
}

// The real prompts open this dialog for the font question.
TEST(QtPromptsFont, ChooseFontRunsTheProgramsFontDialog)
{
    tw::platform::QtPrompts prompts;
    bool sawDialog = false;
    QTimer timer;
    timer.setInterval(10);
    // chooseFont does not return until the dialog closes, so this handler runs inside its event
    // loop. Ticks that arrive before the dialog is up return early and the timer tries again 10 ms
    // later.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        sawDialog = true;
        replaceSizeText(*dialog, "10.5");
        dialog->findChild<QCheckBox*>(QStringLiteral("chkBold"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    timer.start();
    FontRequest font = defaultRequest();
    // No control for the colour is touched, so green coming back shows that the preset went in and
    // out through the dialog.
    font.colour = 0x00FF00u;
    ASSERT_TRUE(prompts.chooseFont(font));
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(font.faceName, QStringLiteral("ＭＳ 明朝"));
    // The typed 10.5 becomes height 14 and ties to 10 on the way back.
    EXPECT_EQ(font.sizePoints, 10);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.colour, 0x00FF00u);
}

TEST(QtPromptsFont, CancelLeavesTheFontUnchanged)
{
    tw::platform::QtPrompts prompts;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        // Makes a change first, so that the cancel has something to discard; chooseFont works on
        // the caller's own variable.
        dialog->findChild<QCheckBox*>(QStringLiteral("chkItalic"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    timer.start();
    FontRequest font = defaultRequest();
    EXPECT_FALSE(prompts.chooseFont(font));
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.sizePoints, 12);
}
