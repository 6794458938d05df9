#pragma once
// A fresh suite folder reached through "Data_Base", with one small table
// ORBEX_MAT.TESTE of five people (codes 1 to 5, names out of alphabetical
// order, one of them inactive, one with an apostrophe), and scripted
// message boxes and modal runs.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ModalRunner.h"
#include "suite/Session.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.execRaw(
            "CREATE TABLE ORBEX_MAT.TESTE (CODIGO NUMBER, NOME VARCHAR2(40), ATIVO NUMBER);"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (1, 'Eduardo Reis', 1);"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (2, 'Bruno Lima', 1);"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (3, 'D''Ávila Costa', 1);"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (4, 'Carla Dias', 0);"
            "INSERT INTO ORBEX_MAT.TESTE VALUES (5, 'Ana Souza', 1);");
        session = folder.ownerSession();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session.get());
    }

    // Rows of the table, read outside the dialogs.
    int tableRows() const {
        db::Query q;
        q.setSql({QStringLiteral("SELECT COUNT(*) N FROM ORBEX_MAT.TESTE")});
        q.open();
        return static_cast<int>(q.fieldByName(QStringLiteral("N")).asInteger());
    }

    // The result a driven dialog was left with (mrNone when its close box
    // closed it, which a modal run counts as Cancel).
    static int leftWith(QWidget* w) { return ui::ModalRunner::result(w); }

    testsupport::TempSuiteFolder folder;
    std::unique_ptr<suite::Session> session;
    db::Database database;
    testsupport::ScriptedMessages messages;
    testsupport::ScriptedModal modal;
};
