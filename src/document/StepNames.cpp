/*
 * Builds the figure step names by joining a noun to an action ending: drawing looks up the noun of
 * the exact kind, while moving, resizing and deleting only tell pictures from other figures.
 */
#include "document/StepNames.h"

#include "overlay/FigureTable.h"

namespace tw::document::StepName {

namespace {

QString kindName(qint32 kind)
{
    namespace K = overlay::FigureKind;
    switch (kind) {
    case K::Line: return QStringLiteral("直線");
    case K::Cross: return QStringLiteral("クロス線");
    case K::RoundedBox: return QStringLiteral("角丸四角形");
    case K::Box: return QStringLiteral("四角形");
    case K::HatchHorizontal: return QStringLiteral("横線ハッチング");
    case K::HatchVertical: return QStringLiteral("縦線ハッチング");
    case K::HatchRising: return QStringLiteral("右上がり斜線");
    case K::HatchFalling: return QStringLiteral("右下がり斜線");
    case K::Grid: return QStringLiteral("格子");
    case K::DiagonalGrid: return QStringLiteral("斜め格子");
    case K::FilledBox: return QStringLiteral("塗りつぶし四角形");
    case K::Ellipse: return QStringLiteral("楕円");
    case K::CheckMark: return QStringLiteral("チェックマーク");
    // A kind without a case gets the general word, so drawnFigure still yields a readable 図形の描画.
    default: return QStringLiteral("図形");
    }
}

QString rowName(qint32 kind)
{
    return overlay::FigureKind::isPicture(kind) ? QStringLiteral("画像") : QStringLiteral("図形");
}

} // namespace

QString drawnFigure(qint32 kind, bool correctionPen)
{
    // The flag is tested before the kind, so the correction pen's box is not announced as 四角形の描画.
    if (correctionPen)
        return QStringLiteral("修正ペン");
    return kindName(kind) + QStringLiteral("の描画");
}

QString movedFigure(qint32 kind) { return rowName(kind) + QStringLiteral("の移動"); }
QString resizedFigure(qint32 kind) { return rowName(kind) + QStringLiteral("の拡大・縮小"); }
QString deletedFigure(qint32 kind) { return rowName(kind) + QStringLiteral("の削除"); }

} // namespace tw::document::StepName
