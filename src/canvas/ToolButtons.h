// The tool bar buttons that choose a canvas tool, and the figure palette's buttons.
#pragma once

namespace tw::app { class Session; }

namespace tw::canvas {

class CanvasHost;

void figureButton(app::Session& session, CanvasHost& host);      // 図形挿入
void idouButton(app::Session& session, CanvasHost& host);        // 図形・画像の移動・複写、縮・拡
void correctionPenButton(app::Session& session, CanvasHost& host); // 修正ペン
void ereaseButton(app::Session& session, CanvasHost& host);      // 個別消去
void alignLeftButton(app::Session& session);                     // 左端揃え
void alignTopButton(app::Session& session);                      // 上端揃え
// A press on the figure palette's button n.
void paletteButton(app::Session& session, CanvasHost& host, int n);

} // namespace tw::canvas
