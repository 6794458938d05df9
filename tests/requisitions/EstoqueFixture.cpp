/*
 * Adds stock to the database that the requisition fixture sets up: where materials are kept, and
 * the receipts and issues that make up their balances. The base set-up has to run first, because
 * the statements here update materials it has already stored. Movement dates are counted back from
 * 10/12/2026, so their distance from the tests' today never changes.
 */
#include "requisitions/EstoqueFixture.h"

#include "database/SessaoSql.h"
#include "platform/db/Query.h"
#include "suite/DayNumber.h"

namespace {

// The day number as SQL text without decimals: 10/12/2026 is day 46366, so dia(30) gives 46336.
QString dia(int diasAtras) {
    return QString::number(suite::dayNumberFromDate(QDate(2026, 12, 10).addDays(-diasAtras)), 'f', 0);
}

}  // namespace

void EstoqueTest::SetUp() {
    RequisicaoTest::SetUp();
    exec(QStringLiteral(R"SQL(
INSERT INTO ORBEX_MAT.IDENTIFICACAO (CODIGO_IDENTIFICACAO, DESCRICAO) VALUES (1, 'Consumo');
UPDATE ORBEX_MAT.MATERIAL SET CODIGO_IDENTIFICACAO = 1;
UPDATE ORBEX_MAT.MATERIAL SET XYZ = 'X', PERIODO_UTILIZACAO = 'M' WHERE CODIGO_MATERIAL = 100;
INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO,
  CODIGO_IDENTIFICACAO) VALUES (102, 'Grampeador', 'UN', 1, 1, 1);
INSERT INTO ORBEX_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, CODIGO_ALMOXARIFADO, DESCRICAO) VALUES
  (1, 10, 'Rua A - Prateleira 3');
INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, ATIVO) VALUES
  (100, 10, 1, 1), (100, 11, NULL, 1), (100, 12, NULL, 0), (100, 20, NULL, 1),
  (101, 10, NULL, 1), (101, 11, NULL, 1);
)SQL"));
    // VALOR is the total of the movement, not a unit price: 70 for 7 units is 10.00 each.
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                        " DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES"
                        " (100, 10, %1, 'NFE', 'E', 50, 500), (100, 10, %2, 'REQ', 'S', 12, 0),"
                        " (100, 11, %3, 'NFE', 'E', 7, 70), (100, 12, %1, 'NFE', 'E', 3, 30),"
                        " (100, 20, %1, 'NFE', 'E', 15, 180),"
                        " (101, 10, %1, 'NFE', 'E', 5.5, 11), (101, 11, %1, 'NFE', 'E', 0.4, 0.8);")
             .arg(dia(30), dia(10), dia(20)));
}

void EstoqueTest::empresaCorrente(int empresa) {
    db::Query q;
    q.setSql(sessao::sql::kSetEmpresa);
    q.paramByName(QStringLiteral("empresa")).setValue(empresa);
    q.execSql();
}
