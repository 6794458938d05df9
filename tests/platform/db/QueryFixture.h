#pragma once
// A database folder with one small table, reached through the alias
// "Data_Base", for the tests of queries, cached updates and data sources.
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "PrintQString.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace querytest {

class QueryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Day 45000 is 2023-03-15; 45001.5 is noon of the next day.
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.T (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40) UNIQUE, DATA DATE, "
            "  VALOR NUMBER, FOTO BLOB);"
            "INSERT INTO ORBEX_MAT.T VALUES (1, 'Ana', 45000, 10.5, NULL);"
            "INSERT INTO ORBEX_MAT.T VALUES (2, 'Bruno', 45001.5, NULL, x'0102');"
            "INSERT INTO ORBEX_MAT.T VALUES (3, 'Carla', NULL, 30, NULL);");
        session_ = db::Connection::openOwnerSession(folder_.path());
        database_.setDatabaseName(QStringLiteral("Data_Base"));
        database_.setParams({QStringLiteral("SERVER NAME=") + folder_.path()});
        database_.adoptHandle(session_.get());
    }

    // Every row of a statement, fields as text joined by '|', rows by ';'.
    QString table(const QString& sql = QStringLiteral("SELECT ID, NOME, VALOR FROM ORBEX_MAT.T ORDER BY ID")) {
        db::Query q;
        q.setSql({sql});
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i) cells << q.field(i).asString();
            rows << cells.join(u'|');
        }
        return rows.join(u';');
    }

    // The names of the rows of a query, in order, without moving it.
    static QString names(db::Query& q, const QString& field = QStringLiteral("NOME")) {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            db::Query::RowScope scope(q, r);
            out << q.fieldByName(field).asString();
        }
        return out.join(u',');
    }

    void openTable(db::Query& q) {
        q.setObjectName(QStringLiteral("Q_T"));
        q.setSql({QStringLiteral("SELECT ID, NOME, DATA, VALOR, FOTO FROM ORBEX_MAT.T ORDER BY ID")});
        q.open();
    }

    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    db::Database database_;
};

}  // namespace querytest
