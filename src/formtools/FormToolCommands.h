// The commands of the form image tools: 原稿の濃淡・傾きの補正 and 原稿の縮拡・移動.
#pragma once

#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

namespace tw::document {
class Session;
}

namespace tw::formtools {

// What the commands need of the window that runs them.
struct FormToolsWindow {
    QWidget* owner = nullptr; // the dialogs open over it
    std::function<void(int context, QWidget* opener)> showHelp;
};

enum class AdjustOrigin { Menu, ToolButton };

// 原稿画像調整, from the menu or the tool button FormAjust (which first puts the adjustment notice
// on the copier display). Closes the palettes, shows the store file in the dialog and, on OK,
// adjusts and turns the whole store file and rewrites it, redraws the page and marks the form
// image unsaved. A store that cannot be read or rewritten is reported and left as it was, with
// FormImageDirty unchanged. OK and キャンセル redraw the copier display.
void AdjustFormImage(document::Session& session, const FormToolsWindow& window, AdjustOrigin origin);

// The scale and position dialog (see FormScaleDialog), at the given top-left corner of the screen
// when there is one, else over the window. Closes the palettes first.
void ScaleFormImage(document::Session& session, const FormToolsWindow& window,
                    std::optional<QPoint> topLeft = std::nullopt);

// The copier panel's "原稿設定": only with a form image shown; the adjustment notice goes on the
// copier display, then the scale and position dialog opens with its top-left corner at the given
// point (the panel's bottom-left corner on the screen).
void ScaleFormImageFromCopier(document::Session& session, const FormToolsWindow& window, QPoint topLeft);

} // namespace tw::formtools
