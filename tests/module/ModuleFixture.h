#pragma once
// A module freshly loaded into the test process, as a host would load it,
// with a host session on a new database folder. Released after each test.
#include <gtest/gtest.h>

#include <memory>

#include "module/ModuleApplication.h"
#include "module/Requisicoes.h"
#include "platform/db/Connection.h"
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
    // A session row the host leaves for the module, in the host session's
    // own parameters (those of `session`, when given, else of `host`).
    void leave(const QString& name, const QString& value, double order, suite::Session* session = nullptr) {
        db::Connection conn(session ? session : host.get());
        auto st = conn.prepare(
            QStringLiteral("INSERT INTO ORBEX.ORBEX_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :v, :o)"));
        st->bind(QStringLiteral("n"), name);
        st->bind(QStringLiteral("v"), value);
        st->bind(QStringLiteral("o"), order);
        st->execute();
    }
    int sessionRows(const QString& like) const;

    testsupport::TempSuiteFolder folder;
    std::unique_ptr<suite::Session> host;
};
