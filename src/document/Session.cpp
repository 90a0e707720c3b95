/*
 * Wires the page renderer to the session's fields and redraws by erasing the canvas before the
 * renderer draws.
 */
#include "document/Session.h"

namespace tw::document {

Session::Session(platform::SettingsStore& settings, platform::Prompts& prompts)
    : renderer(overlay, scene, {toolMode, formImage.present, twipsPerPixelX, twipsPerPixelY}),
      m_settings(settings),
      m_prompts(prompts)
{
    // The hook is tested at each call, so it may be set after construction or stay empty.
    renderer.setResetPointers([this] {
        if (hooks.resetPointers)
            hooks.resetPointers();
    });
}

void Session::redrawPage()
{
    scene.eraseDrawing();
    renderer.AfterForm();
}

} // namespace tw::document
