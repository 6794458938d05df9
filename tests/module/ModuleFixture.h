#pragma once
// A module freshly loaded into the test process, as a host would load it,
// with a host session on a new database folder. Released after each test.
#include <gtest/gtest.h>

#include <memory>

#include "module/ModuleApplication.h"
#include "module/Requisicoes.h"
#include "suite/Session.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModuleApplication::load();
        host = folder.ownerSession(QStringLiteral("ANA"));
    }
    void TearDown() override {
        LibExit();
        ModuleApplication::unload();
        host.reset();
    }
    // A session row the host leaves for the module.
    void leave(const QString& name, const QString& value, double order) {
        folder.execRaw(QStringLiteral("INSERT INTO ORBEX.ORBEX_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('%1', '%2', %3)")
                           .arg(name, value)
                           .arg(order)
                           .toUtf8()
                           .constData());
    }
    int sessionRows(const QString& like) const;

    testsupport::TempSuiteFolder folder;
    std::unique_ptr<suite::Session> host;
};
