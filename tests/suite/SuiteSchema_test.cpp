// The suite's schema as a fresh folder holds it: every table and view in the
// schema file that owns it, keys and named constraints that refuse bad rows,
// the one-row configuration, what the database fills in by itself, the
// views behind reservations and pickable warehouses, the session view, and
// indexes under the lookups the module and the server functions make.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/DayNumber.h"
#include "suite/Installation.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "suite/SuiteSchemas.h"
#include "support/TestSupport.h"

namespace {

QVariant scalar(db::Connection& c, const QString& sql) {
    auto st = c.prepare(sql);
    if (!st->next()) return QVariant(QStringLiteral("<no row>"));
    return st->value(0);
}

// The first column of every row of a plain SQLite query on the session.
std::vector<std::string> column(suite::Session& s, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> out;
    EXPECT_EQ(sqlite3_prepare_v2(s.db(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(s.db());
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return out;
}

// The error a statement fails with through the module's driver, or "".
std::string failure(db::Connection& c, const char* sql) {
    try {
        c.exec(QString::fromUtf8(sql));
        return {};
    } catch (const db::DatabaseError& e) {
        return e.message().toStdString();
    }
}

// A small but complete set of reference rows: two companies with warehouses,
// a family and group, two materials with stock records, a movement type and
// an open requisition 2026/1 with one item.
void seedReferenceRows(const testsupport::TempSuiteFolder& f) {
    f.execRaw(
        "INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'Unidade'), ('CX', 'Caixa');"
        "INSERT INTO ORBEX_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (1, 'Ferragens');"
        "INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (1, 1, 'Parafusos');"
        "INSERT INTO ORBEX_MAT.IDENTIFICACAO (CODIGO_IDENTIFICACAO, DESCRICAO) VALUES (1, 'Estoque');"
        "INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, CENTRAL) VALUES"
        " (10, 'Central', 1, 1), (11, 'Obra', 1, 0), (20, 'Filial', 2, 0);"
        "INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO,"
        " CODIGO_IDENTIFICACAO) VALUES (100, 'Parafuso 6mm', 'UN', 1, 1, 1), (101, 'Porca 6mm', 'UN', 1, 1, 1);"
        "INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) VALUES (100, 10), (101, 10), (100, 11);"
        "INSERT INTO ORBEX_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CLASSIFICACAO)"
        " VALUES (1, 'Requisição', 'S', 'R');"
        "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA,"
        " CODIGO_TIPO_MOVIMENTACAO) VALUES (2026, 1, 46000, 'ANA', 1, 1);"
        "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
        " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA) VALUES (2026, 1, 100, 10, 5);"
        "INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz'), (2, 'Filial');"
        "INSERT INTO ORBEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES (7, 'Ana', 'ANA');");
}

// ---------------------------------------------------------------------------

TEST(SuiteSchema, EachSchemaFileHoldsItsTablesAndViews) {
    const std::map<std::string, std::set<std::string>> expected = {
        {"ORBEX",
         {"table CONFIG_ORBEX", "table ORBEX_SESSION", "table USUARIO_PREFERENCIAS", "table DIREITO_PROGRAMA",
          "table USUARIO_EMPRESA", "table MENSAGEM_ERRO"}},
        {"ORBEX_FIS",
         {"table EMPRESA", "table FILIAL", "table CONTA_CONTABIL", "table CONTA_CONTABIL_OBJETO_CUSTO", "table BEM",
          "table INCONSISTENCIA_CONTABILIZACAO"}},
        {"ORBEX_GER", {"table OBJETO_CUSTO", "table OBJETO_CUSTO_FUNCIONARIO", "table EMPENHO"}},
        {"ORBEX_RH", {"table FUNCIONARIO", "table FUNCIONARIO_SUBORDINADO"}},
        {"ORBEX_FRO", {"table EQUIPAMENTO", "table ORDEM_SERVICO"}},
        {"ORBEX_MAN", {"table OBJETO_INDUSTRIA", "table ORDEM_SERVICO"}},
        {"ORBEX_FIN", {"table CLIENTE"}},
        {"ORBEX_VEN", {"table PRODUTO"}},
        {"ORBEX_MAT",
         {"table UNIDADE_MEDIDA", "table ESPECIE", "table TIPO_MOVIMENTACAO", "table PARAMETRO_MATERIAIS",
          "table IDENTIFICACAO", "table FAMILIA", "table GRUPO", "table GRUPO_USUARIO", "table GRUPO_OBJETO_EMPENHO",
          "table GRUPO_CONTA_CONTABIL", "table ALMOXARIFADO", "table ALMOXARIFADO_USUARIO",
          "table ENDERECO_ALMOXARIFADO", "table MATERIAL", "table ESTOQUE", "table CONVERSAO_UNIDADE",
          "table UNIDADE_EQUIVALENTE", "table HISTORICO_BLOQUEIO_MATERIAL", "table CONTA_CORRENTE_ESTOQUE",
          "table COTA_CONSUMO", "table COTA_CONSUMO_MES", "table REQUISICAO", "table ITEM_REQUISICAO",
          "table SOLICITACAO_COMPRA", "table SOLICITACAO_COMPRA_ANEXOS", "table ORDEM_COMPRA",
          "table ITEM_ORDEM_COMPRA",
          "view REQUISICAO_RESERVADO", "view V_ALMOXARIFADO"}},
    };
    testsupport::TempSuiteFolder f;
    auto s = f.ownerSession();
    for (const QString& schema : suite::schemaNames()) {
        const std::string n = schema.toStdString();
        const auto objects = column(*s, "SELECT type || ' ' || name FROM \"" + n +
                                            "\".sqlite_master WHERE type IN ('table', 'view')");
        EXPECT_EQ(std::set<std::string>(objects.begin(), objects.end()), expected.at(n)) << n;
    }
    EXPECT_TRUE(suite::Installation::check(f.path()).isEmpty());
}

// A foreign key whose parent is missing, or whose parent columns are not a
// key, is only noticed when a row is written; check every one up front.
TEST(SuiteSchema, EveryForeignKeyReferencesAKeyOfItsOwnFile) {
    testsupport::TempSuiteFolder f;
    auto s = f.ownerSession();
    std::set<std::string> links;
    for (const QString& schema : suite::schemaNames()) {
        const std::string n = schema.toStdString();
        for (const std::string& link :
             column(*s, "SELECT '" + n + ".' || m.name || ' -> ' || k.\"table\" || CASE WHEN EXISTS (SELECT 1 FROM \"" + n +
                            "\".sqlite_master p WHERE p.type = 'table' AND p.name = k.\"table\") THEN '' ELSE ' (missing)' END"
                            " FROM \"" + n + "\".sqlite_master m, pragma_foreign_key_list(m.name, '" + n +
                            "') k WHERE m.type = 'table'"))
            links.insert(link);
        // Fails with "foreign key mismatch" when a parent's columns are not its key.
        char* err = nullptr;
        const std::string check = "PRAGMA \"" + n + "\".foreign_key_check";
        EXPECT_EQ(sqlite3_exec(s->db(), check.c_str(), nullptr, nullptr, &err), SQLITE_OK) << n << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    for (const std::string& link : links) EXPECT_EQ(link.find("(missing)"), std::string::npos) << link;
    EXPECT_TRUE(links.count("ORBEX_MAT.ITEM_REQUISICAO -> REQUISICAO"));
    EXPECT_TRUE(links.count("ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS -> SOLICITACAO_COMPRA"));
    EXPECT_TRUE(links.count("ORBEX_FIS.FILIAL -> EMPRESA"));
}

TEST(SuiteSchema, ModuleSequencesStartAtOne) {
    testsupport::TempSuiteFolder f;
    auto s = f.ownerSession();
    db::Connection c(s.get());
    for (const char* seq : {"orbex_mat.sq_id_requisicao", "ORBEX_MAT.SQ_NUMERO_REQUISICAO", "ORBEX_MAT.SQ_SOLICITACAO_COMPRA",
                            "ORBEX_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS"})
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(QLatin1String(seq))).toDouble(), 1)
            << seq;
}

// ---------------------------------------------------------------------------

struct ConstraintCase {
    const char* what;
    const char* accepted;  // a row the constraint lets through
    const char* refused;   // the row it must refuse
    const char* reason;    // what the refusal names
};

TEST(SuiteSchema, KeysAndNamedConstraintsRefuseBadRows) {
    const ConstraintCase cases[] = {
        {"requisition type",
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, TIPO_REQUISICAO,"
         " CODIGO_EMPRESA) VALUES (2026, 2, 46000, 'ANA', 'F', 1)",
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, TIPO_REQUISICAO,"
         " CODIGO_EMPRESA) VALUES (2026, 3, 46000, 'ANA', 'X', 1)",
         "CK_REQUISICAO_TIPO"},
        {"requisition key",
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA)"
         " VALUES (2025, 1, 46000, 'ANA', 1)",
         "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA)"
         " VALUES (2026, 1, 46000, 'ANA', 1)",
         "UNIQUE constraint failed: REQUISICAO.ANO_REQUISICAO, REQUISICAO.NUMERO_REQUISICAO"},
        {"integration document of at most 30 characters",
         "UPDATE ORBEX_MAT.REQUISICAO SET DOCUMENTO_INTEGRACAO = 'NF-000000000000000000000000001' WHERE NUMERO_REQUISICAO = 1",
         "UPDATE ORBEX_MAT.REQUISICAO SET DOCUMENTO_INTEGRACAO = 'NF-0000000000000000000000000001' WHERE NUMERO_REQUISICAO = 1",
         "ORA-12899: value too large for column \"ORBEX_MAT\".\"REQUISICAO\".\"DOCUMENTO_INTEGRACAO\" (actual: 31, "
         "maximum: 30)"},
        {"a material once per requisition",
         "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
         " QUANTIDADE_REQUISITADA) VALUES (2026, 1, 101, 10, 1)",
         "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
         " QUANTIDADE_REQUISITADA) VALUES (2026, 1, 100, 11, 1)",
         "UNIQUE constraint failed: ITEM_REQUISICAO"},
        {"requested quantity above zero",
         "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_REQUISITADA = 0.001 WHERE CODIGO_MATERIAL = 100",
         "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_REQUISITADA = 0 WHERE CODIGO_MATERIAL = 100",
         "CK_ITEM_REQUISICAO_QUANTIDADE"},
        {"item of an existing requisition",
         "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
         " QUANTIDADE_REQUISITADA) VALUES (2026, 2, 101, 11, 1)",
         "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
         " QUANTIDADE_REQUISITADA) VALUES (2026, 99, 101, 11, 1)",
         "FOREIGN KEY constraint failed"},
        {"a requisition keeps its items",
         "DELETE FROM ORBEX_MAT.REQUISICAO WHERE ANO_REQUISICAO = 2025 AND NUMERO_REQUISICAO = 1",
         "DELETE FROM ORBEX_MAT.REQUISICAO WHERE ANO_REQUISICAO = 2026 AND NUMERO_REQUISICAO = 1",
         "FOREIGN KEY constraint failed"},
        {"one central warehouse per company",
         "INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, CENTRAL) VALUES (21, 'C2', 2, 1)",
         "INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, CENTRAL) VALUES (12, 'C1', 1, 1)",
         "UNIQUE constraint failed: ALMOXARIFADO.CODIGO_EMPRESA"},
        {"one default purchase unit per material",
         "INSERT INTO ORBEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, UNIDADE_DEFAULT) VALUES (100, 'UN', 1)",
         "INSERT INTO ORBEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, UNIDADE_DEFAULT) VALUES (100, 'CX', 1)",
         "UNIQUE constraint failed: CONVERSAO_UNIDADE.CODIGO_MATERIAL"},
        {"quota period type",
         "INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA,"
         " QUANTIDADE_COTA) VALUES (1, 2026, 5, 100, 'T', 30)",
         "INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA,"
         " QUANTIDADE_COTA) VALUES (1, 2026, 6, 100, 'Q', 30)",
         "CK_COTA_CONSUMO_TIPO"},
        {"ledger operation",
         "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE, OPERACAO,"
         " QUANTIDADE) VALUES (100, 10, 46000, 'REQ', 'S', 2)",
         "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE, OPERACAO,"
         " QUANTIDADE) VALUES (100, 10, 46000, 'REQ', 'X', 2)",
         "CK_CONTA_CORRENTE_OPERACAO"},
        {"blocking entry type",
         "INSERT INTO ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, TIPO, DATA) VALUES (100, 'B', 46000)",
         "INSERT INTO ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, TIPO, DATA) VALUES (100, 'X', 46001)",
         "CK_HISTORICO_BLOQUEIO_TIPO"},
        {"purchase request approval state",
         "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA, CODIGO_MATERIAL,"
         " QUANTIDADE, DATA, APROVADO) VALUES (2026, 1, 1, 100, 3, 46000.5, 'P')",
         "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA, CODIGO_MATERIAL,"
         " QUANTIDADE, DATA, APROVADO) VALUES (2026, 2, 1, 100, 3, 46000.5, 'X')",
         "CK_SOLICITACAO_COMPRA_APROVADO"},
        {"delivery forecast not before the request's day",
         "UPDATE ORBEX_MAT.SOLICITACAO_COMPRA SET PREVISAO_ENTREGA = 46000 WHERE NUMERO_SOLICITACAO = 1",
         "UPDATE ORBEX_MAT.SOLICITACAO_COMPRA SET PREVISAO_ENTREGA = 45999 WHERE NUMERO_SOLICITACAO = 1",
         "CK_SOLICITACAO_COMPRA_PREVISAO"},
        {"purchase request quantity above zero",
         "UPDATE ORBEX_MAT.SOLICITACAO_COMPRA SET QUANTIDADE = 1 WHERE NUMERO_SOLICITACAO = 1",
         "UPDATE ORBEX_MAT.SOLICITACAO_COMPRA SET QUANTIDADE = -1 WHERE NUMERO_SOLICITACAO = 1",
         "CK_SOLICITACAO_COMPRA_QTD"},
        {"attachment of an existing request",
         "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO,"
         " NUMERO_SOLICITACAO, NOME_ARQUIVO) VALUES (1, 2026, 1, 'orcamento.pdf')",
         "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO,"
         " NUMERO_SOLICITACAO, NOME_ARQUIVO) VALUES (2, 2026, 9, 'orcamento.pdf')",
         "FOREIGN KEY constraint failed"},
        {"nobody is his own subordinate",
         "INSERT INTO ORBEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (8, 'Bia')",
         "INSERT INTO ORBEX_RH.FUNCIONARIO_SUBORDINADO (CODIGO_FUNCIONARIO, CODIGO_SUBORDINADO) VALUES (7, 7)",
         "CK_FUNC_SUBORDINADO_OUTRO"},
        {"one employee per database user",
         "UPDATE ORBEX_RH.FUNCIONARIO SET USERNAME = 'BIA' WHERE CODIGO_FUNCIONARIO = 8",
         "UPDATE ORBEX_RH.FUNCIONARIO SET USERNAME = 'ANA' WHERE CODIGO_FUNCIONARIO = 8",
         "UNIQUE constraint failed: FUNCIONARIO.USERNAME"},
        {"movement type operation",
         "INSERT INTO ORBEX_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO) VALUES (2, 'Entrada', 'E')",
         "INSERT INTO ORBEX_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO) VALUES (3, 'Outra', 'X')",
         "CK_TIPO_MOVIMENTACAO_OPERACAO"},
    };
    testsupport::TempSuiteFolder f;
    seedReferenceRows(f);
    auto s = f.ownerSession();
    db::Connection c(s.get());
    for (const ConstraintCase& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(failure(c, k.accepted), "");
        EXPECT_NE(failure(c, k.refused).find(k.reason), std::string::npos) << failure(c, k.refused);
    }
}

// ---------------------------------------------------------------------------

TEST(SuiteSchema, ConfigurationIsOneRowWithEverySwitchTheModuleReads) {
    testsupport::TempSuiteFolder f;
    auto s = f.ownerSession();
    db::Connection c(s.get());
    const std::pair<const char*, int> switches[] = {
        {"UTILIZA_REQUISICAO", 0},     {"UTILIZA_REQUISICAO_FUNCIONARIO", 1}, {"plano_contas_unificado", 0},
        {"Utiliza_Baixa_Solicit_Compra", 0}, {"utiliza_replicacao_dados", 0}, {"DATA_SOLICITACAO_COMPRA", 0},
        {"UTILIZA_LEAD_TIME", 0},      {"utiliza_grupo_contas", 0},
    };
    for (const auto& [name, value] : switches)
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT %1 FROM ORBEX.CONFIG_ORBEX").arg(QLatin1String(name))), QVariant(double(value)))
            << name;
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM ORBEX.CONFIG_ORBEX")).toDouble(), 1);

    EXPECT_EQ(failure(c, "UPDATE ORBEX.CONFIG_ORBEX SET PLANO_CONTAS_UNIFICADO = 1"), "");
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT plano_contas_unificado FROM ORBEX.CONFIG_ORBEX")).toDouble(), 1);
    EXPECT_NE(failure(c, "UPDATE ORBEX.CONFIG_ORBEX SET PLANO_CONTAS_UNIFICADO = 2"), "");
    EXPECT_NE(failure(c, "INSERT INTO ORBEX.CONFIG_ORBEX (ID_CONFIG) VALUES (2)"), "");
    EXPECT_NE(failure(c, "INSERT INTO ORBEX.CONFIG_ORBEX (ID_CONFIG) VALUES (1)"), "");
    EXPECT_NE(failure(c, "DELETE FROM ORBEX.CONFIG_ORBEX").find("exactly one row"), std::string::npos);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM ORBEX.CONFIG_ORBEX")).toDouble(), 1);
}

// The header insert of the list window does not carry the surrogate id nor
// the creation stamp: the database fills them, and a purchase request's id.
TEST(SuiteSchema, DatabaseFillsIdsAndCreationStampOnInsert) {
    testsupport::TempSuiteFolder f;
    seedReferenceRows(f);
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 30));
    suite::ServerClock::setFixed(now);
    auto s = f.ownerSession(QStringLiteral("bia"));
    db::Connection c(s.get());
    c.exec(QStringLiteral("insert into ORBEX_MAT.REQUISICAO (NUMERO_REQUISICAO, ANO_REQUISICAO, DATA, SOLICITANTE,"
                          " CODIGO_EMPRESA) values (2, 2026, 46000, 'BIA', 1)"));
    const double first = scalar(c, QStringLiteral("SELECT ID_REQUISICAO FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1")).toDouble();
    const double second = scalar(c, QStringLiteral("SELECT ID_REQUISICAO FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 2")).toDouble();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT USUARIO_CRIACAO FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 2")).toString(),
              QStringLiteral("BIA"));
    EXPECT_DOUBLE_EQ(
        scalar(c, QStringLiteral("SELECT DATA_CRIACAO FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 2")).toDouble(),
        suite::dayNumberFromDateTime(now));
    c.exec(QStringLiteral("insert into ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA,"
                          " CODIGO_MATERIAL, QUANTIDADE, DATA) values (2026, 1, 1, 100, 2, 46000)"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT ID_SOLICITACAO_COMPRA FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toDouble(), 1);
    suite::ServerClock::reset();
}

TEST(SuiteSchema, StockRecordTakesTheMaterialsUnitUnlessGivenOne) {
    testsupport::TempSuiteFolder f;
    seedReferenceRows(f);
    f.execRaw("INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA)"
              " VALUES (101, 11, 'CX')");
    auto s = f.ownerSession();
    db::Connection c(s.get());
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA FROM ORBEX_MAT.ESTOQUE"
                                       " WHERE CODIGO_MATERIAL = 100 AND CODIGO_ALMOXARIFADO = 10")).toString(),
              QStringLiteral("UN"));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA FROM ORBEX_MAT.ESTOQUE"
                                       " WHERE CODIGO_MATERIAL = 101 AND CODIGO_ALMOXARIFADO = 11")).toString(),
              QStringLiteral("CX"));
}

// ---------------------------------------------------------------------------

// Reserved is what items of requisitions neither attended nor cancelled asked
// for and have not yet taken out.
TEST(SuiteSchema, ReservationsAreWhatOpenRequisitionsStillHaveToTake) {
    testsupport::TempSuiteFolder f;
    seedReferenceRows(f);
    f.execRaw(
        "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, CODIGO_EMPRESA, ATENDIDA,"
        " DATA_CANCELAMENTO) VALUES (2026, 2, 46000, 'ANA', 1, 0, NULL), (2026, 3, 46000, 'ANA', 1, 1, NULL),"
        " (2026, 4, 46000, 'ANA', 1, NULL, 46010), (2025, 5, 45700, 'ANA', 1, NULL, NULL),"
        " (2025, 6, 45700, 'ANA', 1, NULL, NULL);"
        "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
        " QUANTIDADE_REQUISITADA, QUANTIDADE_RETIRADA, CODIGO_OBJETO_CUSTO) VALUES"
        " (2026, 2, 100, 10, 8, 3, 5),"   // partly taken: 5 still reserved
        " (2026, 3, 100, 10, 50, 0, 5),"  // attended
        " (2026, 4, 100, 10, 70, 0, 5),"  // cancelled
        " (2025, 5, 100, 10, 4, 4, 5),"   // fully taken
        " (2025, 6, 100, 11, 2, NULL, 6),"
        " (2025, 5, 101, 10, 1, NULL, 5);");
    auto s = f.ownerSession();
    db::Connection c(s.get());
    const auto reserved = [&](int material, int warehouse) {
        return scalar(c, QStringLiteral("SELECT NVL(SUM(quantidade),0) FROM orbex_mat.requisicao_reservado"
                                        " WHERE codigo_material = %1 AND codigo_almoxarifado = %2")
                             .arg(material)
                             .arg(warehouse))
            .toDouble();
    };
    EXPECT_EQ(reserved(100, 10), 5 + 5);  // requisition 2026/1 (5) and what 2026/2 still has to take
    EXPECT_EQ(reserved(100, 11), 2);
    EXPECT_EQ(reserved(101, 10), 1);
    EXPECT_EQ(reserved(101, 11), 0);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO_RESERVADO WHERE CODIGO_OBJETO_CUSTO = 6"
                                       " AND CODIGO_EMPRESA = 1 AND DATA = 45700 AND NUMERO_REQUISICAO = 6")).toDouble(),
              1);
}

TEST(SuiteSchema, PickableWarehousesAreActiveAndOpenOrReservedToTheUser) {
    testsupport::TempSuiteFolder f;
    seedReferenceRows(f);
    f.execRaw(
        "INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO, CODIGO_OBJETO_CUSTO)"
        " VALUES (12, 'Desativado', 1, 0, NULL), (13, 'Oficina', 1, 1, 77);"
        "INSERT INTO ORBEX_MAT.ALMOXARIFADO_USUARIO (CODIGO_ALMOXARIFADO, USUARIO) VALUES (13, 'ANA'), (11, 'CAIO');");
    const auto pickable = [&](const char* user) {
        auto s = f.ownerSession(QString::fromLatin1(user));
        db::Connection c(s.get());
        auto st = c.prepare(QStringLiteral("SELECT Codigo_Almoxarifado FROM ORBEX_MAT.v_Almoxarifado WHERE codigo_empresa = 1"
                                           " ORDER BY 1"));
        QList<int> out;
        while (st->next()) out << static_cast<int>(st->valueDouble(0));
        return out;
    };
    EXPECT_EQ(pickable("ana"), (QList<int>{10, 13}));
    EXPECT_EQ(pickable("caio"), (QList<int>{10, 11}));
    EXPECT_EQ(pickable("bia"), (QList<int>{10}));

    auto s = f.ownerSession(QStringLiteral("ANA"));
    db::Connection c(s.get());
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT codigo_objeto_custo FROM orbex_mat.v_almoxarifado"
                                       " WHERE codigo_almoxarifado = 13")).toDouble(),
              77);
}

// The purchase request view reads two schema files, so each session creates
// it: a connection opened after the rows were written sees them with their
// names, work order and purchase order.
TEST(SuiteSchema, PurchaseRequestViewWorksOnEveryNewSession) {
    testsupport::TempSuiteFolder f;
    seedReferenceRows(f);
    f.execRaw(
        "INSERT INTO ORBEX_MAN.ORDEM_SERVICO (SEQUENCIAL_ORDEM_SERVICO, NUMERO_ORDEM_SERVICO, CODIGO_EMPRESA,"
        " DESCRICAO_ORDEM_SERVICO, DATA_ABERTURA) VALUES (500, 12, 1, 'Troca do rolamento', 46000);"
        "INSERT INTO ORBEX_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, DATA_EMISSAO)"
        " VALUES (2026, 31, 1, 46001);"
        "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA, CODIGO_MATERIAL,"
        " QUANTIDADE, CODIGO_UNIDADE_MEDIDA, DATA, SEQUENCIAL_ORDEM_SERVICO, ANO_PROCESSO, NUMERO_PROCESSO) VALUES"
        " (2026, 1, 1, 100, 4, 'CX', 46000, 500, 2026, 31),"
        " (2026, 2, 1, 101, 1, NULL, 46000, NULL, 2026, 32);");
    for (int round = 0; round < 2; ++round) {
        auto s = f.ownerSession();
        db::Connection c(s.get());
        auto st = c.prepare(QStringLiteral(
            "SELECT NUMERO_SOLICITACAO, MATERIAL, FAMILIA, GRUPO, UNIDADE_MEDIDA, ORDEM_COMPRA, DESCRICAO_ORDEM_SERVICO,"
            " DESCRICAO_ORIGIEM, ID_SOLICITACAO_COMPRA FROM temp.\"ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO\""
            " ORDER BY NUMERO_SOLICITACAO"));
        ASSERT_TRUE(st->next());
        EXPECT_EQ(st->value(1).toString(), QStringLiteral("Parafuso 6mm"));
        EXPECT_EQ(st->value(2).toString(), QStringLiteral("Ferragens"));
        EXPECT_EQ(st->value(3).toString(), QStringLiteral("Parafusos"));
        EXPECT_EQ(st->value(4).toString(), QStringLiteral("Caixa"));
        EXPECT_EQ(st->value(5).toDouble(), 31);
        EXPECT_EQ(st->value(6).toString(), QStringLiteral("Troca do rolamento"));
        EXPECT_EQ(st->value(7).toString(), QStringLiteral("Usuário"));
        EXPECT_GT(st->value(8).toDouble(), 0);
        ASSERT_TRUE(st->next());
        EXPECT_EQ(st->value(4).toString(), QStringLiteral("Unidade"));  // the material's unit when the request has none
        EXPECT_EQ(st->value(5).toDouble(), 0);                          // its process matches no purchase order
        EXPECT_TRUE(st->value(6).isNull());
        EXPECT_FALSE(st->next());
    }
}

// ---------------------------------------------------------------------------

// The lookups behind stock, reservations, quotas, lists and rights are index
// searches, not scans.
TEST(SuiteSchema, LookupsSearchAnIndex) {
    const std::pair<const char*, const char*> lookups[] = {
        {"SELECT SUM(QUANTIDADE) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_MATERIAL = 1"
         " AND CODIGO_ALMOXARIFADO = 2 AND DATA_SALDO <= 46000",
         "IX_CONTA_CORRENTE_SALDO"},
        {"SELECT SUM(QUANTIDADE) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_MATERIAL = 1"
         " AND CODIGO_OBJETO_CUSTO = 3 AND DATA_SALDO BETWEEN 46000 AND 46030 AND ESPECIE = 'REQ'",
         "IX_CONTA_CORRENTE_OBJETO"},
        {"SELECT SUM(QUANTIDADE) FROM ORBEX_MAT.REQUISICAO_RESERVADO WHERE CODIGO_MATERIAL = 1 AND CODIGO_ALMOXARIFADO = 2",
         "IX_ITEM_REQUISICAO_RESERVA"},
        {"SELECT * FROM ORBEX_MAT.REQUISICAO WHERE CODIGO_EMPRESA = 1 AND DATA BETWEEN 46000 AND 46060",
         "IX_REQUISICAO_EMPRESA_DATA"},
        {"SELECT * FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 7", "IX_REQUISICAO_NUMERO"},
        {"SELECT * FROM ORBEX_MAT.ITEM_REQUISICAO WHERE ANO_REQUISICAO = 2026 AND NUMERO_REQUISICAO = 7",
         "(ANO_REQUISICAO=? AND NUMERO_REQUISICAO=?)"},
        {"SELECT TIPO FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE CODIGO_MATERIAL = 1 AND DATA = 46000",
         "IX_HISTORICO_BLOQUEIO_DATA"},
        {"SELECT * FROM ORBEX_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = 2", "IX_ESTOQUE_ALMOXARIFADO"},
        {"SELECT * FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE CODIGO_MATERIAL = 1 AND CODIGO_EMPRESA = 1",
         "IX_SOLICITACAO_COMPRA_MATERIAL"},
        {"SELECT * FROM ORBEX_MAT.ITEM_ORDEM_COMPRA WHERE CODIGO_MATERIAL = 1", "IX_ITEM_ORDEM_COMPRA_MATERIAL"},
        {"SELECT * FROM ORBEX_RH.FUNCIONARIO WHERE USERNAME = 'ANA'", "(USERNAME=?)"},
        {"SELECT * FROM ORBEX_FIS.CONTA_CONTABIL WHERE CONTA = 3101", "IX_CONTA_CONTABIL_CONTA"},
        {"SELECT COUNT(*) FROM ORBEX_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL_PAI = 9", "IX_CONTA_CONTABIL_PAI"},
        {"SELECT * FROM ORBEX_MAN.ORDEM_SERVICO WHERE NUMERO_ORDEM_SERVICO = 12", "IX_ORDEM_SERVICO_NUMERO"},
    };
    testsupport::TempSuiteFolder f;
    auto s = f.ownerSession();
    for (const auto& [sql, index] : lookups) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(s->db(), (std::string("EXPLAIN QUERY PLAN ") + sql).c_str(), -1, &st, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(s->db());
        std::string plan;
        while (sqlite3_step(st) == SQLITE_ROW) plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + "; ";
        sqlite3_finalize(st);
        EXPECT_NE(plan.find(index), std::string::npos) << sql << "\n" << plan;
    }
}

}  // namespace
