/*
 * Runs the window in which a text is typed and its font, colour, vertical writing and character
 * boxes are chosen. All settings live in m_font: a control's handler copies it, changes its own
 * value and hands the copy to changeFont, which stores it and restyles the input box. In the other
 * direction setEntryFont and the font dialog store a whole font and then call RefreshFontControls,
 * which sets the controls with their signals blocked. The window does not accept, cancel or show
 * help by itself; it emits signals and leaves the action to its owner. An event filter on the
 * input box adds Shift+Enter and moving the window by Ctrl+drag.
 */
#include "entry/TextEntryWindow.h"

#include "entry/EntryColours.h"
#include "entry/EntryFontNames.h"
#include "entry/EntryLayout.h"
#include "entry/EntryPictures.h"
#include "entry/EntrySizes.h"
#include "platform/Prompts.h"
#include "platform/Rounding.h"
#include "platform/dialogs/CharacterBoxesDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace tw::entry {

namespace {

const QString kCaption = QStringLiteral("文字入力");

// The default size, 10980 × 3180 twips at 15 twips per pixel; the caller sets the stored one.
constexpr int kDefaultWidth = 732;
constexpr int kDefaultHeight = 212;

// The keypad flag is masked out so that the keypad's Enter counts too. The rest must be Shift
// exactly, so Ctrl+Shift+Enter does not match.
bool isShiftEnter(const QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

bool isShiftDelete(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

QComboBox* makeCombo(QWidget* parent, const char* name, const QString& accessibleName, int minimumChars)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setAccessibleName(accessibleName);
    combo->setToolTip(accessibleName);
    // The width follows the minimum character count and not the longest entry, so a long font name
    // cannot stretch the tool bar.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(minimumChars);
    const QString list = accessibleName + QStringLiteral("の一覧");
    combo->view()->setAccessibleName(list);
    combo->view()->horizontalScrollBar()->setAccessibleName(list + QStringLiteral("の水平スクロールバー"));
    combo->view()->verticalScrollBar()->setAccessibleName(list + QStringLiteral("の垂直スクロールバー"));
    return combo;
}

} // namespace

TextEntryWindow::TextEntryWindow(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    // Remembered before anything changes them, so that setMenusShown can give the window its
    // caption back.
    m_captionFlags = windowFlags();

    // The three build calls come before the fill calls and before RefreshFontControls, which uses
    // the lists, the style buttons and the menu's vertical action through plain pointers.
    buildInputBox();
    buildToolBar();
    buildMenus();
    fillFontNames();
    m_sizes->addItems(entrySizeTexts());
    fillColours();

    resize(kDefaultWidth, kDefaultHeight);
    applyFontToInput();
    RefreshFontControls();
}

void TextEntryWindow::buildInputBox()
{
    m_input = new QPlainTextEdit(this);
    m_input->setObjectName(QStringLiteral("In_Text"));
    m_input->setAccessibleName(QStringLiteral("入力文字"));
    m_input->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_input->horizontalScrollBar()->setAccessibleName(QStringLiteral("水平スクロールバー"));
    m_input->verticalScrollBar()->setAccessibleName(QStringLiteral("垂直スクロールバー"));
    m_input->setAcceptDrops(true); // text dragged in; the selection drags out by default
    // Two filters are needed: key presses arrive at the text box itself, mouse events at its
    // viewport.
    m_input->installEventFilter(this);
    m_input->viewport()->installEventFilter(this);
}

// Makes one checkable button whose toggling writes a single flag of the font. The signal toggled
// also fires when code calls setChecked, which is why RefreshFontControls blocks it.
QToolButton* TextEntryWindow::addStyleButton(const char* name, const QString& caption, StyleButton style)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setIcon(styleButtonIcon(style));
    button->setToolTip(caption);
    button->setAccessibleName(caption);
    m_toolBar->addWidget(button);
    connect(button, &QToolButton::toggled, this, [this, style](bool on) {
        render::EntryFont font = m_font;
        // Must list the flags in the order of StyleButton, because the style's value is the index.
        bool* flags[] = {&font.bold, &font.italic, &font.strikethrough, &font.underline};
        *flags[int(style)] = on;
        changeFont(font);
    });
    // A press that slides off the button toggles nothing but still emits released, so the focus
    // goes back to the text in that case too.
    connect(button, &QToolButton::released, this, &TextEntryWindow::focusInput);
    return button;
}

void TextEntryWindow::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolBar->setAccessibleName(QStringLiteral("ツールバー"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));

    m_fontNames = makeCombo(m_toolBar, "Combo1", QStringLiteral("フォント名"), 12);
    m_sizes = makeCombo(m_toolBar, "Combo2", QStringLiteral("フォントサイズ"), 3);
    m_colours = makeCombo(m_toolBar, "imgComColor", QStringLiteral("文字色"), 5);
    m_toolBar->addWidget(m_fontNames);
    m_toolBar->addWidget(m_sizes);
    m_toolBar->addWidget(m_colours);
    // The signal activated comes from the user's choice only, not from setCurrentIndex, and it
    // comes even when the same entry is picked again.
    connect(m_fontNames, &QComboBox::activated, this, &TextEntryWindow::chooseFontName);
    connect(m_sizes, &QComboBox::activated, this, &TextEntryWindow::chooseSize);
    connect(m_colours, &QComboBox::activated, this, &TextEntryWindow::chooseColour);

    // The positions 0 to 3 must match the styles array in RefreshFontControls: bold, italic,
    // strikethrough, underline.
    m_styleButtons[0] = addStyleButton("Check1", QStringLiteral("太字"), StyleButton::Bold);
    m_styleButtons[1] = addStyleButton("Check2", QStringLiteral("斜体"), StyleButton::Italic);
    m_styleButtons[2] = addStyleButton("Check3", QStringLiteral("取り消し線"), StyleButton::Strikethrough);
    m_styleButtons[3] = addStyleButton("Check4", QStringLiteral("下線"), StyleButton::Underline);

    m_verticalButton = new QToolButton(m_toolBar);
    m_verticalButton->setObjectName(QStringLiteral("chkTate"));
    m_verticalButton->setCheckable(true);
    m_verticalButton->setText(QStringLiteral("縦"));
    m_verticalButton->setToolTip(QStringLiteral("縦書き (Ctrl+T)"));
    m_verticalButton->setAccessibleName(QStringLiteral("縦書き"));
    m_toolBar->addWidget(m_verticalButton);
    // The signal toggled also reacts to setChecked, so showWriting has to block this button while
    // it sets it.
    connect(m_verticalButton, &QToolButton::toggled, this, &TextEntryWindow::setVertical);
    m_boxesButton = new QToolButton(m_toolBar);
    m_boxesButton->setObjectName(QStringLiteral("cmdMoziWaku"));
    m_boxesButton->setText(QStringLiteral("枠"));
    m_boxesButton->setAccessibleName(QStringLiteral("文字枠"));
    m_toolBar->addWidget(m_boxesButton);
    connect(m_boxesButton, &QToolButton::clicked, this, &TextEntryWindow::chooseBoxes);

    m_toolBar->addSeparator();
    QAction* ok = m_toolBar->addAction(QStringLiteral("OK"), this, &TextEntryWindow::okRequested);
    QAction* cancel = m_toolBar->addAction(QStringLiteral("キャンセル"), this, &TextEntryWindow::cancelRequested);
    // The tool bar creates the buttons for these two actions itself, so they have to be fetched
    // with widgetForAction to receive names.
    for (QAction* action : {ok, cancel}) {
        QWidget* button = m_toolBar->widgetForAction(action);
        button->setAccessibleName(action->text());
    }
    m_toolBar->widgetForAction(ok)->setObjectName(QStringLiteral("Toolbar1OK"));
    m_toolBar->widgetForAction(cancel)->setObjectName(QStringLiteral("Toolbar1Cancel"));
    // The button that shows the controls a narrow window cannot fit.
    if (auto* more = m_toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("その他のボタン"));
    for (QMenu* menu : m_toolBar->findChildren<QMenu*>())
        menu->setAccessibleName(QStringLiteral("その他のボタン"));
}

// Builds the menu bar and the actions behind it. Cut, copy, paste and delete are kept as members
// because their enabled state changes when the edit menu opens and closes.
void TextEntryWindow::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setAccessibleName(QStringLiteral("メニューバー"));
    // The bar has to stay a widget inside the window, since layOut gives it its place and
    // setMenusShown hides it.
    m_menuBar->setNativeMenuBar(false);
    if (auto* more = m_menuBar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(QStringLiteral("その他のメニュー"));

    m_editMenu = m_menuBar->addMenu(QStringLiteral("編集(&E)"));
    m_editMenu->setAccessibleName(QStringLiteral("編集"));
    m_cut = m_editMenu->addAction(QStringLiteral("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X), this,
                                  &TextEntryWindow::cutSelection);
    m_copy = m_editMenu->addAction(QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                                   &TextEntryWindow::copySelection);
    m_paste = m_editMenu->addAction(QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), this,
                                    &TextEntryWindow::pasteClipboard);
    m_delete = m_editMenu->addAction(QStringLiteral("削除(&D)"), QKeySequence(Qt::SHIFT | Qt::Key_Delete), this,
                                     &TextEntryWindow::deleteSelection);
    // These two belong together: the first greys out what cannot be done now, the second undoes
    // that when the menu closes. Without the second, a shortcut would stay dead after a menu was
    // opened with nothing selected.
    connect(m_editMenu, &QMenu::aboutToShow, this, &TextEntryWindow::prepareEditMenu);
    connect(m_editMenu, &QMenu::aboutToHide, this, &TextEntryWindow::enableEditActions);

    QMenu* writing = m_menuBar->addMenu(QStringLiteral("書式(&W)"));
    writing->setAccessibleName(QStringLiteral("書式"));
    m_verticalAction = writing->addAction(QStringLiteral("縦書き(&V)"));
    m_verticalAction->setObjectName(QStringLiteral("mnuTate"));
    m_verticalAction->setCheckable(true);
    m_verticalAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Connected to triggered and not to toggled, so that showWriting can set the check mark
    // without calling setVertical again.
    connect(m_verticalAction, &QAction::triggered, this, &TextEntryWindow::setVertical);
    QAction* boxesAction = writing->addAction(QStringLiteral("文字枠(&B)..."), this, &TextEntryWindow::chooseBoxes);
    boxesAction->setObjectName(QStringLiteral("mnuMoziWaku"));

    QAction* details = m_menuBar->addAction(QStringLiteral("フォントの詳細(&F)"), this,
                                            &TextEntryWindow::showFontDetails);
    QAction* ok = m_menuBar->addAction(QStringLiteral("OK(Shift+Return)"), this, &TextEntryWindow::okRequested);
    ok->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return));
    QAction* cancel = m_menuBar->addAction(QStringLiteral("キャンセル(&N)"), this, &TextEntryWindow::cancelRequested);
    // The help pages of what the window sets beyond the font: 縦書き and 文字枠.
    QMenu* help = m_menuBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->setAccessibleName(QStringLiteral("ヘルプ"));
    const struct {
        const char* name;
        QString caption;
        int context;
    } pages[] = {{"mnuHelpTate", QStringLiteral("縦書き(&V)"), VerticalHelpContext},
                 {"mnuHelpMoziWaku", QStringLiteral("文字枠(&B)"), platform::CharacterBoxesDialog::HelpContext}};
    for (const auto& page : pages) {
        // The number is captured by value, because the pages array is gone by the time the entry
        // is chosen.
        QAction* a = help->addAction(page.caption, this, [this, context = page.context] {
            emit helpRequested(context, this);
        });
        a->setObjectName(QLatin1String(page.name));
    }

    details->setObjectName(QStringLiteral("mnuFontDetails"));
    ok->setObjectName(QStringLiteral("mnuOK"));
    cancel->setObjectName(QStringLiteral("mnuCancel"));
    m_cut->setObjectName(QStringLiteral("mnuCut"));
    m_copy->setObjectName(QStringLiteral("mnuCopy"));
    m_paste->setObjectName(QStringLiteral("mnuPaste"));
    m_delete->setObjectName(QStringLiteral("mnuDelete"));

    // The window holds the actions too, so their keys work while the menu bar is hidden.
    addActions({m_cut, m_copy, m_paste, m_delete, ok, m_verticalAction});
}

void TextEntryWindow::fillFontNames()
{
    m_fontNames->addItems(entryFontNames());
}

// The entry's key is stored as item data, but chooseColour looks the colour up by the shown text,
// so the texts here must stay those of the colour table.
void TextEntryWindow::fillColours()
{
    for (const EntryColour& entry : entryColours())
        m_colours->addItem(colourSwatchIcon(entry.colour), entry.text, entry.key);
}

// The way in for a font set from outside. It does not move the focus and emits no signal, unlike a
// choice made in the window.
void TextEntryWindow::setEntryFont(const render::EntryFont& font)
{
    m_font = font;
    applyFontToInput();
    RefreshFontControls();
}

// Shows m_font in the input box. Vertical writing and character boxes are not shown there;
// showWriting reports them on their buttons.
void TextEntryWindow::applyFontToInput()
{
    QFont font(m_font.name);
    // Qt accepts only point sizes above zero, so for 0 or less the font keeps its default size.
    if (m_font.size > 0)
        font.setPointSizeF(m_font.size);
    font.setWeight(m_font.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_font.italic);
    font.setStrikeOut(m_font.strikethrough);
    font.setUnderline(m_font.underline);
    m_input->setFont(font);

    // Starts from the box's present palette, so only the text colour changes.
    QPalette palette = m_input->palette();
    palette.setColor(QPalette::Text, toQColor(m_font.colour));
    m_input->setPalette(palette);
}

// The common end of the changes made with the tool bar controls. It does not refresh the controls,
// because the one used already shows its new value; the callers that change the writing call
// showWriting themselves.
void TextEntryWindow::changeFont(const render::EntryFont& font)
{
    m_font = font;
    applyFontToInput();
    focusInput();
}

void TextEntryWindow::focusInput()
{
    if (isVisible())
        m_input->setFocus();
}

// Brings every control in line with m_font. The blockers keep these settings from being taken for
// choices of the user, which would write back to m_font and pull the focus to the input box.
void TextEntryWindow::RefreshFontControls()
{
    const QSignalBlocker blockNames(m_fontNames);
    const QSignalBlocker blockSizes(m_sizes);
    const QSignalBlocker blockColours(m_colours);

    // A document's face that this screen lacks is added, so the list can show it.
    int nameIndex = m_fontNames->findText(m_font.name, Qt::MatchExactly);
    // An empty name is not added; the index then stays −1, and the list shows no selection.
    if (nameIndex < 0 && !m_font.name.isEmpty()) {
        m_fontNames->addItem(m_font.name);
        nameIndex = m_fontNames->count() - 1;
    }
    m_fontNames->setCurrentIndex(nameIndex);

    QStringList sizes;
    for (int i = 0; i < m_sizes->count(); ++i)
        sizes.append(m_sizes->itemText(i));
    // The search works on a copy of the texts and may append one to it. Size 13, which is not
    // among the sixteen fixed entries, comes back as index 16 the first time; that equals the
    // list's count, so the new text is added to the list as well before it is selected.
    const int sizeIndex = selectEntrySize(sizes, m_font.size);
    if (sizeIndex >= m_sizes->count())
        m_sizes->addItem(sizes[sizeIndex]);
    m_sizes->setCurrentIndex(sizeIndex);

    const int colourIndex = entryColourIndex(m_font.colour);
    if (colourIndex >= 0)
        m_colours->setCurrentIndex(colourIndex);

    const bool styles[] = {m_font.bold, m_font.italic, m_font.strikethrough, m_font.underline};
    for (int i = 0; i < 4; ++i) {
        // The blocker lasts for one round of the loop, so each button is silent only while it is
        // being set.
        const QSignalBlocker block(m_styleButtons[i]);
        m_styleButtons[i]->setChecked(styles[i]);
    }
    showWriting();
}

// Shows the vertical writing and character box settings on the button, the menu entry and the
// tooltip. It only reads m_font.writing, so it can be called after any change and also when
// nothing changed.
void TextEntryWindow::showWriting()
{
    // Without the blocker a setting loaded by setEntryFont would run setVertical as if the button
    // had been pressed.
    const QSignalBlocker blockButton(m_verticalButton);
    m_verticalButton->setChecked(m_font.writing.vertical);
    m_verticalAction->setChecked(m_font.writing.vertical);
    const overlay::TextWriting& w = m_font.writing;
    QString boxes = QStringLiteral("文字枠");
    if (w.boxed()) {
        // The pitch is held in tenths of a millimetre: 85 with 10 boxes reads 文字枠: 幅 8.5 mm、10 枠.
        // With a box count of 0 the last part is left out.
        boxes += QStringLiteral(": 幅 %1 mm").arg(w.pitchTenths / 10.0, 0, 'f', 1);
        if (w.boxCount > 0)
            boxes += QStringLiteral("、%1 枠").arg(w.boxCount);
    } else {
        boxes += QStringLiteral(": なし");
    }
    m_boxesButton->setToolTip(boxes);
    m_boxesButton->setAccessibleDescription(boxes);
    m_boxesButton->setDown(false);
    // A bold caption marks that character boxes are in force, so this can be seen without opening
    // the dialog.
    QFont face = m_boxesButton->font();
    face.setBold(w.boxed());
    m_boxesButton->setFont(face);
}

// Reached from the tool bar button and from the menu entry alike; showWriting then sets the other
// of the two to match.
void TextEntryWindow::setVertical(bool vertical)
{
    render::EntryFont font = m_font;
    font.writing.vertical = vertical;
    changeFont(font);
    showWriting();
}

// Asks for the pitch and the number of the boxes, offering the present values and the upper limits
// of TextWriting. Help requests from the dialog are passed on through helpRequested with the
// dialog's own opener widget.
void TextEntryWindow::chooseBoxes()
{
    const overlay::TextWriting& w = m_font.writing;
    const std::optional<platform::CharacterBoxes> boxes = platform::askCharacterBoxes(
        m_prompts, {w.pitchTenths, w.boxCount}, {overlay::TextWriting::kMaxPitchTenths, overlay::TextWriting::kMaxBoxCount},
        [this](int context, QWidget* opener) { emit helpRequested(context, opener); }, this);
    // Without a result the font stays as it was; the display and the focus are restored in both
    // cases.
    if (boxes) {
        render::EntryFont font = m_font;
        font.writing.pitchTenths = qint16(boxes->pitchTenths);
        font.writing.boxCount = qint16(boxes->boxCount);
        changeFont(font);
    }
    showWriting();
    focusInput();
}

void TextEntryWindow::chooseFontName(int index)
{
    if (index < 0)
        return;
    render::EntryFont font = m_font;
    font.name = m_fontNames->itemText(index);
    changeFont(font);
}

void TextEntryWindow::chooseSize(int index)
{
    // No selection and a text that is no number both give 0, and the check below turns both away.
    const double size = index < 0 ? 0.0 : entrySizeNumber(m_sizes->itemText(index));
    if (size <= 0)
        return;
    render::EntryFont font = m_font;
    font.size = size;
    changeFont(font);
}

void TextEntryWindow::chooseColour(int index)
{
    // The colour is found by the entry's text; a text not in the table changes nothing.
    const int entry = index < 0 ? -1 : entryColourIndexOfText(m_colours->itemText(index));
    if (entry < 0)
        return;
    render::EntryFont font = m_font;
    font.colour = entryColours()[entry].colour;
    changeFont(font);
}

// Lets the user set name, size, styles and colour in one dialog. The request is filled from m_font
// and copied back only after a confirmation, so a cancelled dialog leaves the font untouched
// whatever it did to the request.
void TextEntryWindow::showFontDetails()
{
    platform::FontRequest request;
    request.faceName = m_font.name;
    request.sizePoints = platform::roundHalfEven(m_font.size);
    request.bold = m_font.bold;
    request.italic = m_font.italic;
    request.strikeOut = m_font.strikethrough;
    request.underline = m_font.underline;
    request.colour = m_font.colour;
    const bool confirmed = m_prompts.chooseFont(request);
    if (confirmed) {
        // Starting from m_font keeps the writing settings, which the request does not carry.
        render::EntryFont font = m_font;
        font.name = request.faceName;
        font.size = request.sizePoints;
        font.bold = request.bold;
        font.italic = request.italic;
        font.strikethrough = request.strikeOut;
        font.underline = request.underline;
        font.colour = request.colour;
        m_font = font;
        applyFontToInput();
    }
    RefreshFontControls();
    // Emitted last, so a receiver finds the font, the input box and the controls already in
    // agreement.
    if (confirmed)
        emit fontDetailsApplied();
}

// The box separates lines with a single line feed; callers get CR LF, so "a\nb" is returned as
// "a\r\nb". setText is the reverse.
QString TextEntryWindow::text() const
{
    QString text = m_input->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TextEntryWindow::setText(const QString& text)
{
    QString plain = text;
    // The pairs have to go first. If single CRs were replaced before them, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_input->setPlainText(plain);
}

// Switches between a normal window with caption and menus and a bare frameless tool window. The
// shortcuts work in both forms, as the window holds the actions itself.
void TextEntryWindow::setMenusShown(bool shown)
{
    if (shown == m_menusShown)
        return;
    m_menusShown = shown;
    // Has to be read before setWindowFlags, which hides a visible window; the show at the end
    // brings it back only if it was visible.
    const bool wasVisible = isVisible();
    setWindowFlags(shown ? m_captionFlags : Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(shown ? kCaption : QString());
    m_menuBar->setVisible(shown);
    // The menu bar's height is gained or lost without the window changing size, so no resize event
    // can be relied on here.
    layOut();
    if (wasVisible)
        show();
}

void TextEntryWindow::reject()
{
    // Escape and the caption's close button: the caller decides, and hides the window.
    emit cancelRequested();
}

void TextEntryWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void TextEntryWindow::layOut()
{
    QRect inner = rect();
    if (m_menusShown) {
        const int menuHeight = m_menuBar->sizeHint().height();
        m_menuBar->setGeometry(0, 0, width(), menuHeight);
        // Only the top edge moves: in a window 212 high with a menu bar of 24, rows 24 to 211
        // remain, 188 in all, for the input box and the tool bar.
        inner.setTop(menuHeight);
    }
    const EntryLayout layout = entryLayout(inner, m_toolBar->sizeHint().height());
    m_input->setGeometry(layout.input);
    m_toolBar->setGeometry(layout.toolBar);
}

// Cut, copy and delete need a selection, paste needs text on the clipboard. The state is worked
// out just before the menu appears.
void TextEntryWindow::prepareEditMenu()
{
    const bool selection = m_input->textCursor().hasSelection();
    m_cut->setEnabled(selection);
    m_copy->setEnabled(selection);
    m_delete->setEnabled(selection);
    m_paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

void TextEntryWindow::enableEditActions()
{
    // The rules hold while the menu is open; the keys stay live, and each command checks again.
    for (QAction* action : {m_cut, m_copy, m_paste, m_delete})
        action->setEnabled(true);
}

void TextEntryWindow::copySelection()
{
    if (m_input->textCursor().hasSelection())
        m_input->copy();
}

void TextEntryWindow::cutSelection()
{
    if (m_input->textCursor().hasSelection())
        m_input->cut();
}

// textCursor returns a copy, so the cursor has to be handed back after the removal for the box to
// take over its position.
void TextEntryWindow::deleteSelection()
{
    QTextCursor cursor = m_input->textCursor();
    if (!cursor.hasSelection())
        return;
    cursor.removeSelectedText();
    m_input->setTextCursor(cursor);
}

// Takes the clipboard as plain text only, so no foreign formatting comes in; a selection is
// replaced by the inserted text.
void TextEntryWindow::pasteClipboard()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        m_input->insertPlainText(text);
}

// Returning true ends an event here, false lets the box handle it as usual.
bool TextEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input) {
        if (event->type() == QEvent::KeyPress)
            return handleInputKey(static_cast<QKeyEvent*>(event));
        // The box would take Shift+Del as its own cut; here it is the 削除 command.
        if (event->type() == QEvent::ShortcutOverride && isShiftDelete(static_cast<QKeyEvent*>(event))) {
            // Left unaccepted, the key goes on to the shortcuts, where the delete action picks it
            // up; returning true keeps the box from claiming it first.
            event->ignore();
            return true;
        }
    } else if (watched == m_input->viewport()) {
        return handleInputMouse(event);
    }
    return QDialog::eventFilter(watched, event);
}

bool TextEntryWindow::handleInputKey(QKeyEvent* event)
{
    if (!isShiftEnter(event))
        return false; // Enter alone makes a new line
    emit okRequested();
    return true;
}

// Moves the window while Ctrl and the left button are held over the input box. Positions are
// global, because positions inside the box would shift with the window as it follows the pointer.
bool TextEntryWindow::handleInputMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Gives a drag its starting point. The press itself still reaches the box, so the text
        // cursor is placed as usual.
        m_lastPointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        emit inputPressed();
        return false;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        const bool ctrlDrag = (mouse->buttons() & Qt::LeftButton) && (mouse->modifiers() & Qt::ControlModifier);
        if (!ctrlDrag) {
            m_lastPointer = global;
            return false;
        }
        if (!m_draggingWindow) {
            // The window follows the pointer from where it was before this move.
            m_draggingWindow = true;
            // The offset from the window's corner stays fixed for the drag. With the pointer at
            // (500, 300) and the window at (400, 250) it is (100, 50); a move to (510, 305) then
            // puts the window at (410, 255).
            m_dragOffset = m_lastPointer - pos();
            m_input->viewport()->setCursor(Qt::SizeAllCursor);
        }
        move(global - m_dragOffset);
        return true; // neither a selection nor a text drag while the window moves
    }
    case QEvent::MouseButtonRelease:
        // Only the left button ends the drag. The release is passed on, so the box can finish the
        // press it saw.
        if (m_draggingWindow && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_draggingWindow = false;
            m_input->viewport()->setCursor(Qt::ArrowCursor);
        }
        return false;
    default:
        return false;
    }
}

} // namespace tw::entry
