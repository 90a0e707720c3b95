// A session over a private settings file and scripted prompts.
#pragma once

#include "common/TestSupport.h"
#include "document/Session.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>

// Members are built in the order declared and destroyed in reverse: the environment must exist
// before the settings file is placed in it, and the session must go before the settings and
// prompts it was given.
class SessionFixture : public ::testing::Test {
protected:
    SessionFixture()
        : settings(std::make_unique<tw::platform::SettingsStore>(env.path() + "/Trawell.ini")),
          session(std::make_unique<tw::document::Session>(*settings, prompts))
    {
        session->tempFolder = env.tmp() + "/";
        session->programFolder = env.path() + "/";
    }

    QString stored(const QString& key, const QString& fallback = QStringLiteral("<absent>")) const
    {
        // Opens the file afresh, so the answer is what reached the disk.
        return tw::platform::SettingsStore(env.path() + "/Trawell.ini").read("Startup", key, fallback);
    }

    tw::test::IsolatedEnvironment env;
    tw::platform::ScriptedPrompts prompts;
    std::unique_ptr<tw::platform::SettingsStore> settings;
    std::unique_ptr<tw::document::Session> session;
};
