/*
 * Holds the fixed contents of the two tool bars and the file menu, and strips accelerator marks
 * from captions. Each list is built on the first call and returned by reference to a static, so
 * callers may keep the reference. Order matters, because an entry's place in a list is its
 * position on the bar or in the menu.
 */
#include "app/CommandTable.h"

#include <QRegularExpression>

namespace tw::app {

namespace {

// A default ToolPosition has an empty key, which is what isSeparator() tests for.
ToolPosition sep() { return {}; }

} // namespace

const QList<ToolPosition>& toolbar1Positions()
{
    static const QList<ToolPosition> positions{
        sep(),
        {"New", "新規作成"},
        sep(),
        {"Open_F", "保存原稿を開く"},
        {"FormAjust", "原稿の濃淡・傾き補正"},
        {"Close_F", "原稿を保存"},
        {"Del_F", "原稿だけ消去"},
        sep(),
        {"Open_C", "文字（図形・画像）データを開く"},
        {"Close_C", "文字（図形・画像）データを保存"},
        {"Del_C", "文字（図形・画像）データを消去"},
        sep(),
        {"Limit", "印刷用紙の設定"},
        {"Preview", "印刷プレビュー"},
        sep(),
        {"Help", "ヘルプ"},
        {"About", "About"},
        sep(),
    };
    return positions;
}

const QList<ToolPosition>& toolbar2Positions()
{
    static const QList<ToolPosition> positions = [] {
        // The 16 leading separators fill positions 1 to 16, so "Erase" is position 17 and the 14
        // entries below end at 30. Adding or removing an entry shifts all those after it.
        QList<ToolPosition> p(16, sep());
        p += QList<ToolPosition>{
            {"Erase", "修正ペン"},
            sep(),
            {"Text", "テキスト入力"},
            {"LeftAjust", "左端揃え"},
            {"TopAjust", "上端揃え"},
            sep(),
            {"Manual", "手書き入力"},
            {"Figure", "図形挿入"},
            {"Picture", "画像挿入"},
            {"Idou", "図形・画像の移動・複写、縮・拡"},
            sep(),
            {"Erease", "個別消去"},
            {"Return", "元に戻す"},
            {"AllMove", "全データ移動"},
        };
        return p;
    }();
    return positions;
}

const QList<MenuEntry>& fileMenuEntries()
{
    // An empty key sequence means no shortcut, and a final true asks for a separator after the
    // entry, which divides the menu into groups.
    static const QList<MenuEntry> entries{
        {"mnuNew", "新規作成(&N)", QKeySequence(Qt::CTRL | Qt::Key_N), true},
        {"mnuScanForm", "原稿を取り込む(&T)...", {}, false},
        {"mnuOpenFormImage", "保存原稿を開く(&R)...", QKeySequence(Qt::CTRL | Qt::Key_R), false},
        {"mnuFormScale", "原稿の縮拡・移動(&U)", {}, false},
        {"mnuFormAdjust", "原稿の濃淡・傾きの補正(&J)...", {}, false},
        {"mnuSaveFormImage", "原稿を保存(&M)...", QKeySequence(Qt::CTRL | Qt::Key_M), false},
        {"mnuClearFormImage", "原稿だけ消去(&E)", {}, true},
        {"mnuOpenOverlay", "文字（図形・画像）データを開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O), false},
        {"mnuSaveOverlay", "文字（図形・画像）データを保存(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S), false},
        {"mnuEraseOverlay", "文字（図形・画像）データを消去(&D)", {}, true},
        {"mnuPageSetup", "印刷用紙の設定(&A)...", {}, false},
        {"mnuPreview", "印刷プレビュー(&V)", {}, false},
        {"mnuPrint", "印刷(&P)...", QKeySequence(Qt::CTRL | Qt::Key_P), false},
        {"mnuMergePrint", "差し込み印刷(&G)...", {}, false},
        {"mnuSavePdf", "PDFとして保存(&F)...", {}, true},
        {"mnuExit", "終了(&X)", {}, false},
    };
    return entries;
}

QString spokenCaption(const QString& caption)
{
    // The bracketed form comes first in the pattern so that it goes as a whole: "印刷(&P)..."
    // becomes "印刷...". A lone & loses only itself, so "&File" would become "File". The static
    // compiles the pattern once.
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)|&"));
    QString spoken = caption;
    spoken.remove(accelerator);
    return spoken;
}

} // namespace tw::app
