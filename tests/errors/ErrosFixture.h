#pragma once
// The module loaded and synchronised with a host session on a fresh folder
// whose current company is 1, "Metalúrgica Ação Ltda", with helpers to raise
// a failure the way the module's handlers meet one, to record accounting
// inconsistencies, and to see the statements the session runs.
#include <sqlite3.h>

#include <QDate>

#include "errors/U_Erro.h"
#include "module/ModuleFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

class Erros : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        folder.execRaw("INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Metalúrgica Ação Ltda')");
        leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 1);
        DBSync(nullptr, host.get(), nullptr);
    }
    void TearDown() override {
        sqlite3_trace_v2(host->db(), 0, nullptr, nullptr);
        ModuleTest::TearDown();
    }

    // A database failure thrown inside a bound handler.
    static void fail(const QString& message) {
        ui::guarded([&] { throw db::DatabaseError(message); });
    }

    // What the online accounting tells the session before it fails.
    static void record(double empresa, const QDate& data, const QString& chave, const QString& especie,
                       const QString& documento, const QString& descricao) {
        db::Query q;
        q.setSql({QStringLiteral("BEGIN ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA("
                                 ":e, :d, :k, :s, :doc, :msg); END;")});
        q.paramByName(QStringLiteral("e")).setAsFloat(empresa);
        q.paramByName(QStringLiteral("d")).setValue(data);
        q.paramByName(QStringLiteral("k")).setAsString(chave);
        q.paramByName(QStringLiteral("s")).setAsString(especie);
        q.paramByName(QStringLiteral("doc")).setAsString(documento);
        q.paramByName(QStringLiteral("msg")).setAsString(descricao);
        q.execSql();
    }

    static int storedInconsistencies() {
        db::Query q;
        q.setSql({QStringLiteral("select count(*) n from orbex_fis.inconsistencia_contabilizacao")});
        q.open();
        return static_cast<int>(q.fieldByName(QStringLiteral("N")).asFloat());
    }

    // Records every statement the host's session runs from now on.
    void traceStatements() {
        sqlite3_trace_v2(
            host->db(), SQLITE_TRACE_STMT,
            [](unsigned, void* ctx, void*, void* x) {
                static_cast<QStringList*>(ctx)->append(QString::fromUtf8(static_cast<const char*>(x)));
                return 0;
            },
            &statements);
    }
    // The position of the first traced statement containing `text` (letter
    // case ignored), or -1.
    int statementWith(const QString& text) const {
        for (int i = 0; i < statements.size(); ++i)
            if (statements.at(i).contains(text, Qt::CaseInsensitive)) return i;
        return -1;
    }

    QStringList statements;
};
