// Server objects of the session's user and errors: permitted companies,
// screen rights, the user-facing text of engine messages, the accounting
// inconsistencies a session has pending, account and equipment lookups; and
// how every object treats null and wrong arguments. Stock, quota and purchase
// objects are in ServerObjectsStock_test.cpp and ServerObjectsQuota_test.cpp.
#include <vector>

#include "ServerObjectsFixture.h"
#include "suite/ServerObjectsSql.h"

namespace {

using servertest::day;

// Puts SQL to a session and compares what the server objects return with expected figures, texts
// and errors. Tests insert the rows they need on top of the fixture's data and then read through
// value(), column() or failure(). The current program and the pending inconsistencies live in the
// session and outlast a single call, so the order of calls within a test matters. Where a result
// depends on the user or session, a second session for BRUNO on the same folder shows the
// difference. The message tests derive from this fixture and provoke real engine failures to
// translate.
class ServerObjectsSession : public servertest::ServerFixture {
protected:
    // Collects only the first column of each row, in the query's own order, so callers that
    // compare whole vectors need an ORDER BY. A null would arrive as 0.
    std::vector<double> column(const char* sql) {
        std::vector<double> out;
        auto st = connection().prepare(QString::fromUtf8(sql));
        while (st->next()) out.push_back(st->value(0).toDouble());
        return out;
    }
};

// ANA is limited to companies 1 and 2; BRUNO has no rows and so no limit.
TEST_F(ServerObjectsSession, PermittedCompaniesFollowTheUsersRowsOrAreAllWithoutAny) {
    // CARLA's row for company 3 is there to catch a lookup that ignores the user: it would let ANA
    // see 3 as well.
    exec("INSERT INTO ORBEX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('ANA', 1), ('ANA', 2), ('CARLA', 3)");
    const char* companies =
        "select /*PRG #1598*/ codigo_empresa \"Código\" from orbex_fis.empresa"
        "  where orbex.permissao_empresa(empresa.codigo_empresa) = 1 order by 1";
    EXPECT_EQ(column(companies), (std::vector<double>{1, 2}));

    // The session must outlive the connection built on it, which gets only a raw pointer. The
    // table does hold rows at this point, just none for BRUNO, so this checks "no rows of his own"
    // and not "empty table".
    auto bruno = folder().ownerSession(QStringLiteral("BRUNO"));
    db::Connection asBruno(bruno.get());
    auto st = asBruno.prepare(QString::fromUtf8(companies));
    std::vector<double> brunos;
    while (st->next()) brunos.push_back(st->value(0).toDouble());
    EXPECT_EQ(brunos, (std::vector<double>{1, 2, 3}));

    struct Case {
        QVariant company;
        double expected;
    };
    // Company 3 exists but is not among ANA's rows. A null company gives 0 here and not null,
    // unlike the functions in NullArgumentsGiveNull, so it does not belong in that list.
    const Case cases[] = {{1, 1}, {3, 0}, {99, 0}, {QVariant(), 0}};  // 99 is no company
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company.toString().toStdString());
        EXPECT_FIGURE(value("SELECT ORBEX.PERMISSAO_EMPRESA(:e) FROM DUAL", {{"e", c.company}}), c.expected);
    }
}

TEST_F(ServerObjectsSession, ScreenRightsOfTheUserInTheCurrentProgram) {
    exec("INSERT INTO ORBEX.DIREITO_PROGRAMA (USUARIO, PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES"
         " ('ANA', '2054', 1, 0, NULL), ('ANA', '2055', 0, 1, 1), ('BRUNO', '1707', 1, 1, 1)");
    // NVL turns a null from a getter into 0, so these checks cannot tell a getter that returns
    // null from one that returns 0.
    const char* flags =
        "SELECT NVL(orbex.pkg_orbex.get_NO_INSERT,0) NO_INSERT, NVL(orbex.pkg_orbex.get_NO_UPDATE,0) NO_UPDATE,"
        " NVL(orbex.pkg_orbex.get_NO_DELETE,0) NO_DELETE from DUAL";
    // Prepares a new statement on each call, so every read is made after the latest SET_PROGRAMA.
    // The row check is an EXPECT because a fatal ASSERT cannot be used in a lambda that returns a
    // value.
    auto read = [&]() {
        auto st = connection().prepare(QString::fromUtf8(flags));
        EXPECT_TRUE(st->next());
        return std::vector<double>{st->value(0).toDouble(), st->value(1).toDouble(), st->value(2).toDouble()};
    };
    // Has to come before the loop: once a program is set, it stays set for the session.
    EXPECT_EQ(read(), (std::vector<double>{0, 0, 0}));  // no program yet
    struct Case {
        const char* program;
        std::vector<double> expected;
    };
    // The order adds a check: 1707 follows 2055, so its three zeros also show that the flags 0, 1,
    // 1 of the previous program are not carried over.
    const Case cases[] = {
        {"2054", {1, 0, 0}},  // a null flag grants
        {"2055", {0, 1, 1}},
        {"1707", {0, 0, 0}},  // another user's row
        {"9999", {0, 0, 0}},  // no row: every right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The program is pasted into the block as a quoted literal, so a case's name must not
        // contain a quote.
        connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_PROGRAMA('%1'); END;").arg(QLatin1String(c.program)));
        EXPECT_EQ(read(), c.expected);
    }
}

// The message texts of the engine's failures, as the error dialog receives them.
class ServerObjectsMessages : public ServerObjectsSession {
protected:
    // The failing statements below depend on these two rows: the requisition gives the duplicate
    // its key to collide with, and the item refers to material 100 and gives the zero quantity a
    // row to update.
    void SetUp() override {
        ServerObjectsSession::SetUp();
        requisition(2026, 1, day(2026, 3, 1));
        item(2026, 1, 100, 10, 5);
    }

    // A null answer becomes the visible text <null>, so that it cannot be mistaken for an empty
    // message in a comparison.
    QString translate(const QString& message) {
        const QVariant v = value("select orbex.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", message}});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // Failing statements and the engine's messages for them.
    QString duplicateRequisition() {
        // Repeats the key 2026/1 from SetUp but fills the date, so the key is what fails and not a
        // missing column.
        return failure("INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE,"
                       " CODIGO_EMPRESA) VALUES (2026, 1, 46000, 'ANA', 1)");
    }
    QString referencedMaterial() { return failure("DELETE FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = 100"); }
    QString missingDate() {
        // Number 2 is still free in 2026, so the omitted DATA is the failure reported and not a
        // duplicate key.
        return failure("INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, SOLICITANTE,"
                       " CODIGO_EMPRESA) VALUES (2026, 2, 'ANA', 1)");
    }
    // Without the item from SetUp this would update no row, and the check on the quantity would
    // never be evaluated.
    QString zeroQuantity() { return failure("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_REQUISITADA = 0"); }
};

TEST_F(ServerObjectsMessages, TableTextsComeFirstTheMostSpecificBeforeTheGeneral) {
    // TRECHO holds a piece of the engine's message to look for, here a constraint name, a table
    // and column, and a plain phrase; MENSAGEM is the text returned in its place.
    exec("INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) VALUES"
         " (10, 'CK_ITEM_REQUISICAO_QUANTIDADE', 'A quantidade requisitada deve ser maior que zero.'),"
         " (11, 'REQUISICAO.DATA', 'Informe a data da requisição.'),"
         " (12, 'DUAL holds exactly one row', 'A tabela DUAL não pode ser alterada.')");
    ASSERT_FALSE(zeroQuantity().isEmpty());
    struct Case {
        QString message;
        const char* expected;
    };
    // The failing statements run while this array is being built, before the first translation.
    // Each one fails and leaves its rows as they were, so zeroQuantity() can be provoked here
    // again after the check above.
    const Case cases[] = {
        // The suite's texts for the engine's kinds of failure.
        {duplicateRequisition(), "Registro já cadastrado."},
        {referencedMaterial(), "Operação não permitida: o registro está vinculado a outros registros."},
        // A row naming exactly the constraint or column the engine names wins over the general one.
        {zeroQuantity(), "A quantidade requisitada deve ser maior que zero."},
        {missingDate(), "Informe a data da requisição."},
        {failure("DELETE FROM DUAL"), "A tabela DUAL não pode ser alterada."},
        // No row: the built-in sentence, or the text itself.
        {QStringLiteral("database is locked"),
         "Os dados estão em uso por outro usuário ou processo. Tente novamente em alguns instantes."},
        {QStringLiteral("database table is locked: REQUISICAO"),
         "Os dados estão em uso por outro usuário ou processo. Tente novamente em alguns instantes."},
        {QStringLiteral("Conexão perdida com o servidor"), "Conexão perdida com o servidor"},
        {QStringLiteral("unique constraint failed: x"), "unique constraint failed: x"},  // the engine's case only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(translate(c.message).toStdString(), c.expected);
    }
    // A null message stays null; no general sentence is put in its place.
    EXPECT_EQ(translate(QString()), QStringLiteral("<null>"));
}

TEST_F(ServerObjectsMessages, BuiltInSentencesNameWhatTheEngineNames) {
    // With the table empty, no row can match and the built-in sentences have to answer. Otherwise
    // the duplicate, for one, would get the shorter table text of the test above.
    exec("DELETE FROM ORBEX.MENSAGEM_ERRO");
    struct Case {
        QString message;
        const char* expected;
    };
    // The uniqueness cases cover three shapes of message: several columns give "os mesmos valores
    // de" with the table named once, one column gives "o mesmo valor de", and an index gives the
    // rule's name. The engine's foreign key message names neither the table nor the direction, so
    // that sentence has to cover both a missing parent and existing children.
    const Case cases[] = {
        {duplicateRequisition(),
         "Registro já cadastrado: já existe em REQUISICAO um registro com os mesmos valores de ANO_REQUISICAO, "
         "NUMERO_REQUISICAO."},
        {QStringLiteral("UNIQUE constraint failed: FUNCIONARIO.USERNAME"),
         "Registro já cadastrado: já existe em FUNCIONARIO um registro com o mesmo valor de USERNAME."},
        {QStringLiteral("UNIQUE constraint failed: index 'UK_ALMOXARIFADO_CENTRAL'"),
         "Registro já cadastrado: a regra UK_ALMOXARIFADO_CENTRAL não permite valores repetidos."},
        {referencedMaterial(),
         "Operação não permitida: o registro faz referência a um cadastro inexistente ou está vinculado a outros "
         "registros."},
        {missingDate(), "Campo obrigatório não informado: DATA (REQUISICAO)."},
        {zeroQuantity(), "Valor inválido: a regra CK_ITEM_REQUISICAO_QUANTIDADE não foi atendida."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(translate(c.message).toStdString(), c.expected);
    }
}

// The online accounting tells the session of its failures; the error dialog
// records them, lists them and clears them with the module's own blocks.
TEST_F(ServerObjectsSession, AccountingInconsistenciesPendingInTheSessionAreRecordedAndCleared) {
    // Writes the session's pending failures to the table; until it runs, they exist only in the
    // session.
    const char* grava = "BEGIN  ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;";
    // Both halves are needed: the call empties the session's list and the DELETE empties the
    // table. With the DELETE alone, the next grava_inconsistencia would write the same failures
    // again.
    const char* zera =
        "BEGIN  ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE FROM "
        "ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO;END;";
    // Counts the rows of the whole table, whichever session wrote them.
    const char* count = "SELECT COUNT(*) FROM ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO";

    // Nothing pending: nothing recorded.
    connection().exec(QString::fromUtf8(grava));
    EXPECT_FIGURE(value(count), 0);

    // Failures told inside a transaction that is then rolled back stay pending.
    auto tell = connection().prepare(QStringLiteral(
        "BEGIN ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:e, :d, :k, :s, :doc, :msg); END;"));
    connection().begin();
    tell->bind(QStringLiteral("e"), 1);
    tell->bind(QStringLiteral("d"), QDate(2026, 3, 9));
    tell->bind(QStringLiteral("k"), QStringLiteral("REQ-2026-1"));
    tell->bind(QStringLiteral("s"), QStringLiteral("REQ"));
    tell->bind(QStringLiteral("doc"), QStringLiteral("1"));
    tell->bind(QStringLiteral("msg"), QStringLiteral("Conta contábil 3101 sem centro de custo"));
    tell->execute();
    // Only the key, document and message are bound again. Company, date and origin keep their
    // values from the first call, which the loop over the rows confirms for company and date.
    tell->bind(QStringLiteral("k"), QStringLiteral("REQ-2026-2"));
    tell->bind(QStringLiteral("doc"), QStringLiteral("2"));
    tell->bind(QStringLiteral("msg"), QStringLiteral("Período contábil fechado"));
    tell->execute();
    // Undoes whatever the transaction wrote to tables, so the two rows read back later can only
    // come from a list kept outside it.
    connection().rollback();

    // Another session's failures are its own.
    auto other = folder().ownerSession(QStringLiteral("BRUNO"));
    // The connection is a temporary, yet the failure is still there when a new connection on the
    // same session records it at the end: the list belongs to the session, not to the connection
    // object.
    db::Connection(other.get()).exec(QStringLiteral(
        "BEGIN ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(2, NULL, 'X', 'NFE', '9', 'outra'); END;"));

    connection().exec(QString::fromUtf8(grava));
    // The loop below reads i.* by position, with company, date and key as the first three columns,
    // so changing the table's column order breaks it.
    auto rows = connection().prepare(QStringLiteral(
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from orbex_fis.inconsistencia_contabilizacao i"
        " order by i.data, especie, chave"));
    std::vector<QString> keys;
    while (rows->next()) {
        EXPECT_EQ(rows->value(0).toDouble(), 1);
        EXPECT_EQ(rows->value(1).toDouble(), day(2026, 3, 9));
        keys.push_back(rows->value(2).toString());
    }
    // BRUNO's key X must be missing here, although it was registered before this session recorded
    // its own.
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("REQ-2026-1"), QStringLiteral("REQ-2026-2")}));

    // The module's clearing block empties the table and the session's list.
    connection().exec(QString::fromUtf8(zera));
    EXPECT_FIGURE(value(count), 0);
    // Recording again after the clearing is what proves that the session's list was emptied; the
    // count before it only proves the DELETE.
    connection().exec(QString::fromUtf8(grava));
    EXPECT_FIGURE(value(count), 0);

    // The other session's list was untouched.
    db::Connection(other.get()).exec(QString::fromUtf8(grava));
    // The table was empty just before, so the single row is BRUNO's own failure, which survived
    // the other session's clearing.
    EXPECT_FIGURE(value(count), 1);
}

TEST_F(ServerObjectsSession, AnalyticAccountsHaveNoChildren) {
    // Accounts 1, 2 and 3 form a chain of parent and child, and 4 stands alone.
    exec("INSERT INTO ORBEX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA,"
         " CODIGO_CONTA_CONTABIL_PAI) VALUES (1, 3, 'Custos', 1, NULL), (2, 31, 'Custos de produção', 1, 1),"
         " (3, 3101, 'Materiais de consumo', 1, 2), (4, 9, 'Avulsa', 1, NULL)");
    // Account 2 has both a parent and a child and gives 1; account 4 has no parent but also no
    // children and gives 0, so being at the top does not count as having children. An unknown
    // account gives 0, while a null one gives null.
    const std::pair<QVariant, QVariant> cases[] = {{1, 1}, {2, 1}, {3, 0}, {4, 0}, {99, 0}, {QVariant(), QVariant()}};
    for (const auto& [account, expected] : cases) {
        SCOPED_TRACE(account.toString().toStdString());
        const QVariant v = value("SELECT ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(:c) FROM DUAL", {{"c", account}});
        EXPECT_EQ(v.isNull(), expected.isNull());
        if (!expected.isNull()) EXPECT_FIGURE(v, expected.toDouble());
    }
}

TEST_F(ServerObjectsSession, EquipmentDescription) {
    exec("INSERT INTO ORBEX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO) VALUES (7, 'Caminhão baú')");
    EXPECT_EQ(value("SELECT ORBEX_FRO.DESCRICAO_EQUIPAMENTO(7) FROM DUAL").toString(), QStringLiteral("Caminhão baú"));
    EXPECT_TRUE(value("SELECT ORBEX_FRO.DESCRICAO_EQUIPAMENTO(8) FROM DUAL").isNull());
}

// ---------------------------------------------------------------------------
// Arguments

TEST_F(ServerObjectsSession, NullArgumentsGiveNull) {
    // The nulls stand in different positions, such as material, warehouse, quantity and date, and
    // each must give null without an error. Nulls for the optional year and number of
    // SALDO_DISPONIVEL are another matter: the stock tests expect a figure there.
    const char* calls[] = {
        "ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(NULL, 10, SYSDATE)",
        "ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(100, 10, NULL)",
        "ORBEX_MAT.PKG_REQUISICAO_RESERVADO.SALDO_DISPONIVEL(100, NULL, SYSDATE)",
        "ORBEX_MAT.PERMITE_ESTOQUE_NEGATIVO(NULL)",
        "ORBEX_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA(100, NULL, 'UN')",
        "ORBEX_MAT.CUSTO_MEDIO(100, NULL, 1)",
        "ORBEX_MAT.CONSUMO_MEDIO(NULL, SYSDATE)",
        "ORBEX_MAT.SAIDAS(100, NULL, SYSDATE, 1)",
        "ORBEX_MAT.PKG_COTA_CONSUMO.COTA(1, NULL, 104, 2026, 3)",
        "ORBEX_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(NULL, 1)",
        "ORBEX_MAT.PKG_SOLICITACAO_COMPRA.CONSUMO_MEDIO_TRIMESTRE(100, NULL, 1)",
        "ORBEX_MAT.PKG_SOLICITACAO_COMPRA.VALOR_ULTIMA_COMPRA(NULL, SYSDATE, 1)",
        "ORBEX_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(100, 10, 1, NULL, NULL, NULL)",
        "ORBEX_FRO.DESCRICAO_EQUIPAMENTO('')",
        "ORBEX.PKG_ERRO.MENSAGEM_ERRO('')",
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        const QVariant v = value(QStringLiteral("SELECT %1 FROM DUAL").arg(QLatin1String(call)));
        EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    }
}

TEST_F(ServerObjectsSession, WrongArgumentsFailNamingTheObjectAndTheArgument) {
    struct Case {
        const char* sql;
        const char* error;
    };
    // Messages start with the object's full name. A rejected text is shown in quotes, a number
    // bare, and a blob not at all. SALDO_DISPONIVEL takes 3 or 5 arguments because the
    // requisition's year and number go together. The month is refused both out of range, as 13,
    // and as a fraction, as 2.5.
    const Case cases[] = {
        {"SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO('abc', 10, SYSDATE) FROM DUAL",
         "ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO: the material must be a number, not 'abc'"},
        {"SELECT ORBEX_MAT.PKG_REQUISICAO_RESERVADO.SALDO_DISPONIVEL(100, 10, SYSDATE, 2026) FROM DUAL",
         "ORBEX_MAT.PKG_REQUISICAO_RESERVADO.SALDO_DISPONIVEL: takes 3 or 5 arguments, not 4"},
        {"SELECT ORBEX_MAT.CUSTO_MEDIO(100) FROM DUAL", "ORBEX_MAT.CUSTO_MEDIO: takes 2 or 3 arguments, not 1"},
        {"SELECT ORBEX_MAT.PKG_COTA_CONSUMO.SALDO_DISPONIVEL(1, 500, 104, 2026, 13) FROM DUAL",
         "ORBEX_MAT.PKG_COTA_CONSUMO.SALDO_DISPONIVEL: the month must be a whole number from 1 to 12, not 13"},
        {"SELECT ORBEX_MAT.PKG_COTA_CONSUMO.COTA(1, 500, 104, 2026, 2.5) FROM DUAL",
         "ORBEX_MAT.PKG_COTA_CONSUMO.COTA: the month must be a whole number from 1 to 12, not 2.5"},
        {"SELECT ORBEX_MAT.SAIDAS(100, SYSDATE, SYSDATE, 'Matriz') FROM DUAL",
         "ORBEX_MAT.SAIDAS: the company must be a number, not 'Matriz'"},
        {"SELECT ORBEX.PERMISSAO_EMPRESA(X'01') FROM DUAL", "ORBEX.PERMISSAO_EMPRESA: the company must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(failure(c.sql).toStdString(), c.error);
    }
    // A number written as text is a number, as on a server.
    EXPECT_FIGURE(value("SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO('100', ' 10 ', SYSDATE) FROM DUAL"), 0);
}

TEST_F(ServerObjectsSession, ReadersServeAUsersFilterAndProceduresDoNot) {
    // Preparing and stepping this statement is the main check: functions that only read must be
    // accepted in read-only mode.
    auto st = connection().prepare(
        QStringLiteral("SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(100, 10, SYSDATE), ORBEX.PERMISSAO_EMPRESA(1),"
                       " ORBEX_MAT.PKG_COTA_CONSUMO.COTA(1, 500, 104, 2026, 3) FROM DUAL"),
        db::ExecMode::ReadOnly);
    ASSERT_TRUE(st->next());
    // ANA has no rows in this test, so no limit applies and company 1 is permitted.
    EXPECT_EQ(st->value(1).toDouble(), 1);
    // The refusal must come from prepare itself, before any step could run the procedure, which is
    // called here as a function under its quoted full name.
    EXPECT_THROW(connection().prepare(QStringLiteral("SELECT \"orbex_fis.pkg_inconsistencia_contabil.grava_inconsistencia\"()"
                                                     " FROM DUAL"),
                                      db::ExecMode::ReadOnly),
                 db::DatabaseError);
}

}  // namespace
