/*
 * Sets up a session around the given settings store and prompts.
 */
#include "app/Session.h"

namespace tw::app {

Session::Session(platform::SettingsStore& settings, platform::Prompts& prompts)
    : m_settings(settings), m_prompts(prompts)
{
}

} // namespace tw::app
