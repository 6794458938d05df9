#pragma once
// A database folder with a small item table and a unit table reached through
// the alias "Data_Base", a query on the items with a DataSource, a window to
// put controls in, and helpers to drive focus and capture what reaches the
// exception hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/PrintQString.h"
#include "platform/ui/Guard.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace uitest {

// Collects the messages of the exceptions handed to the hook while alive.
class HookCapture {
public:
    HookCapture() {
        ui::ExceptionHook::set([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                messages << QString::fromUtf8(ex.what());
            } catch (...) {
                messages << QStringLiteral("?");
            }
        });
    }
    ~HookCapture() { ui::ExceptionHook::set({}); }
    QStringList messages;
};

// Shows a window and makes it the active one, so focus and window
// shortcuts behave as for a user.
inline bool showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Day 45000 is 2023-03-15.
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.ITEM (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20), DATA DATE, VALOR NUMBER, "
            "  SEL NUMBER, TIPO VARCHAR2(1), UNIDADE VARCHAR2(3));"
            "INSERT INTO ORBEX_MAT.ITEM VALUES (1, 'Ana', 45000, 1234.5, 0, 'A', 'UN');"
            "INSERT INTO ORBEX_MAT.ITEM VALUES (2, 'Bruno', NULL, NULL, 1, 'F', 'KG');"
            "INSERT INTO ORBEX_MAT.ITEM VALUES (3, 'Carla', 45001, 30, 0, 'A', NULL);"
            "CREATE TABLE ORBEX_MAT.UNID (CODIGO VARCHAR2(3) PRIMARY KEY, DESCRICAO VARCHAR2(20));"
            "INSERT INTO ORBEX_MAT.UNID VALUES ('CX', 'Caixa');"
            "INSERT INTO ORBEX_MAT.UNID VALUES ('KG', 'Quilo');"
            "INSERT INTO ORBEX_MAT.UNID VALUES ('UN', 'Unidade');");
        session_ = db::Connection::openOwnerSession(folder_.path());
        database_.setDatabaseName(QStringLiteral("Data_Base"));
        database_.setParams({QStringLiteral("SERVER NAME=") + folder_.path()});
        database_.adoptHandle(session_.get());

        q.setObjectName(QStringLiteral("Q_Item"));
        q.setSql({QStringLiteral("SELECT ID, NOME, DATA, VALOR, SEL, TIPO, UNIDADE FROM ORBEX_MAT.ITEM ORDER BY ID")});
        q.setCachedUpdates(true);
        ds.setDataSet(&q);
        window.setLayout(new QVBoxLayout);
    }

    void TearDown() override { window.hide(); }

    // Puts a control in the window, with a plain edit after it to move the
    // focus to.
    template <typename W>
    W* place(W* w) {
        window.layout()->addWidget(w);
        if (!other) {
            other = new QLineEdit(&window);
            other->setObjectName(QStringLiteral("other"));
        }
        window.layout()->addWidget(other);
        return w;
    }

    // The value the field holds in the current record.
    QVariant value(const char* field) { return q.fieldByName(QString::fromLatin1(field)).value(); }

    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    db::Database database_;
    db::Query q;
    db::DataSource ds;
    QWidget window;
    QLineEdit* other = nullptr;
};

}  // namespace uitest
