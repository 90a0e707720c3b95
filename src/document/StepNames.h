// The names the 編集 menu gives the steps of the undo history: 「元に戻す：四角形の描画」.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tw::document::StepName {

inline const QString NewText = QStringLiteral("文字の入力");
inline const QString MoveText = QStringLiteral("文字の移動");
inline const QString ChangeText = QStringLiteral("文字の変更");
inline const QString ChangeFont = QStringLiteral("フォントの変更");
inline const QString ChangeVertical = QStringLiteral("縦書きの切り替え");
inline const QString ChangeBoxes = QStringLiteral("文字枠の変更");
inline const QString DeleteText = QStringLiteral("文字の削除");
inline const QString RotateText = QStringLiteral("文字列の回転");
inline const QString CopyTexts = QStringLiteral("文字のコピー");
inline const QString AlignLeft = QStringLiteral("左端揃え");
inline const QString AlignTop = QStringLiteral("上端揃え");
inline const QString CopyFigure = QStringLiteral("図形のコピー");
inline const QString PlacePicture = QStringLiteral("画像の貼り付け");
inline const QString PlaceSeal = QStringLiteral("電子印鑑の押印");
inline const QString PlaceDrawing = QStringLiteral("手書きの貼り付け");
inline const QString AllMove = QStringLiteral("全データ移動");

// The drawing of a figure of a kind: 「四角形の描画」; the correction pen's white box is 「修正ペン」.
QString drawnFigure(qint32 kind, bool correctionPen = false);
// Moving, resizing and deleting a row: 「図形の移動」, or 「画像の移動」 for a picture row.
QString movedFigure(qint32 kind);
QString resizedFigure(qint32 kind);
QString deletedFigure(qint32 kind);

} // namespace tw::document::StepName
