// The tool bar buttons that choose a canvas tool, and the figure palette's buttons.
#pragma once

namespace tw::document { class Session; }

namespace tw::canvas {

class CanvasHost;

void figureButton(document::Session& session, CanvasHost& host);      // 図形挿入
void idouButton(document::Session& session, CanvasHost& host);        // 図形・画像の移動・複写、縮・拡
void correctionPenButton(document::Session& session, CanvasHost& host); // 修正ペン
void ereaseButton(document::Session& session, CanvasHost& host);      // 個別消去
void alignLeftButton(document::Session& session);                     // 左端揃え
void alignTopButton(document::Session& session);                      // 上端揃え
// 全データ移動: with something on the overlay, the move-all tool (mode 30) with its texts brought
// back as elements. True when the move-all palette is to be shown.
bool allMoveButton(document::Session& session);
// A press on the figure palette's button n. True when the seal window is to open (button 13).
bool paletteButton(document::Session& session, CanvasHost& host, int n);

} // namespace tw::canvas
