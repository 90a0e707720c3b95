// The options menu: text entry window settings, standard font and printable-area lines.
#pragma once

namespace tw::document {
class Session;
}

namespace tw::app {


// メニューバー → 表示 / 非表示: the entry window's caption and menus; stored at once.
void setEntryMenuBarShown(document::Session& session, bool shown);
// 表示位置 → 文字入力場所に合わせる (true) / ユーザー設定 (false); stored at close.
void setEntryAtInputPoint(document::Session& session, bool atInputPoint);
// サイズ → デフォルトサイズ: the entry window opens 10980 × 3180 twips next time; stored at close.
void chooseDefaultEntrySize(document::Session& session);
// 標準フォント → デフォルト: the entry box gets ＭＳ 明朝 12 pt; stored at once.
void chooseDefaultFont(document::Session& session);
// 標準フォント → ユーザ設定: the font dialog, then the entry box's font is stored either way.
void chooseUserFont(document::Session& session);
// 印刷可能域ライン → 表示 / 非表示: not stored.
void setPrintableLinesShown(document::Session& session, bool shown);

} // namespace tw::app
