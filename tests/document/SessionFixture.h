// A session over a private settings file, scripted prompts and no printer.
#pragma once

#include "common/TestSupport.h"
#include "document/Printing.h"
#include "document/Session.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "print/dialogs/FakePrinterDriver.h"

#include <gtest/gtest.h>

#include <memory>

class SessionFixture : public ::testing::Test {
protected:
    SessionFixture()
        : settings(std::make_unique<tw::platform::SettingsStore>(env.path() + "/Trawell.ini")),
          session(std::make_unique<tw::document::Session>(*settings, prompts))
    {
        session->tempFolder = env.tmp() + "/";
        session->programFolder = env.path() + "/";
        // No printer unless the test describes one: the machine's own print system (a default
        // queue or none) must not decide what a test sees.
        tw::document::installPrinterDriver(*session, std::make_unique<tw::test::FakePrinterDriver>());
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
