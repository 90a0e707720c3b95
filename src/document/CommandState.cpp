/*
 * Keeps one enabled flag per command id and switches the flags in fixed groups. Every group method
 * goes through setEnabled, which signals only a real change, so repeating a group call stays
 * silent.
 */
#include "document/CommandState.h"

namespace tw::document {

using namespace CommandId;

void CommandState::setEnabled(const QString& id, bool enabled)
{
    // An id not stored yet reads as enabled, so a first call with true stores the flag without a
    // signal, while a first call with false is signalled.
    const bool old = isEnabled(id);
    m_enabled.insert(id, enabled);
    if (old != enabled)
        emit enabledChanged(id, enabled);
}

void CommandState::enableOverlayCommands()
{
    for (const QString& id : {MenuNew, MenuSaveOverlay, MenuEraseOverlay, ButtonNew, ButtonSaveOverlay, ButtonEraseOverlay})
        setEnabled(id, true);
}

void CommandState::disableOverlayCommands()
{
    // Both New commands keep their state here.
    for (const QString& id : {MenuSaveOverlay, MenuEraseOverlay, ButtonSaveOverlay, ButtonEraseOverlay})
        setEnabled(id, false);
}

void CommandState::enableFormImageCommands()
{
    for (const QString& id : {MenuNew, MenuSaveFormImage, MenuClearFormImage, MenuFormAdjust, MenuFormScale,
                              ButtonFormAdjust, ButtonSaveFormImage, ButtonClearFormImage})
        setEnabled(id, true);
}

void CommandState::reset()
{
    for (const QString& id : {MenuNew, MenuSaveFormImage, MenuClearFormImage, MenuFormScale, MenuFormAdjust,
                              MenuSaveOverlay, MenuEraseOverlay, ButtonFormAdjust, ButtonSaveFormImage,
                              ButtonClearFormImage, ButtonSaveOverlay, ButtonEraseOverlay})
        setEnabled(id, false);
}

} // namespace tw::document
