/*
 * Prepares the data and the two queries with which the item rules are tested without windows.
 * SetUp stores the rows and ties the rule functions to the item query; a test then opens a
 * requisition with abre, starts a row with novoItem, changes what it wants to examine and saves
 * with grava or tentaGravar. The header query and the rules' context are shared by these steps, so
 * abre must come before novoItem.
 */
#include "requisitions/ItemFixture.h"

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "suite/DayNumber.h"

namespace {

QString dia(int diasAtras) {
    return QString::number(suite::dayNumberFromDate(QDate(2026, 12, 10).addDays(-diasAtras)), 'f', 0);
}

// The account rows vary around 700, which novoItem uses: 701 is inactive, 703 leads to an account
// with POSSUI_CENTRO_CUSTO 0, 705 to an account of company 3, and 706 has TIPO_EMPENHO_FINANCEIRO
// 0. A test can therefore reach one of these cases by changing a single field of the new row.
QString dadosDosItens() {
    return QStringLiteral(R"SQL(
INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'Sem Almoxarifado Ltda');
INSERT INTO ORBEX_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 2);
INSERT INTO ORBEX_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES
  (500, 'Administração', 1), (501, 'Manutenção', 1), (502, 'Diretoria', 1), (503, 'Obras', 1);
UPDATE ORBEX_RH.FUNCIONARIO SET CODIGO_OBJETO_CUSTO = 500 WHERE CODIGO_FUNCIONARIO = 1;
UPDATE ORBEX_RH.FUNCIONARIO SET CODIGO_OBJETO_CUSTO = 501 WHERE CODIGO_FUNCIONARIO = 3;
INSERT INTO ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_OBJETO_CUSTO) VALUES (1, 501), (1, 503);
INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'Caixa'), ('KG', 'Quilo');
INSERT INTO ORBEX_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CONTROLA_COTA_CONSUMO) VALUES (2, 'Combustíveis', 1);
INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, CODIGO_EMPENHO, PERMITE_TODAS_CONTAS_CONSUMO) VALUES
  (1, 2, 'Ferramentas', 702, 0), (1, 3, 'Limpeza', NULL, 1), (2, 1, 'Combustível', NULL, 0);
INSERT INTO ORBEX_MAT.GRUPO_USUARIO (USUARIO, CODIGO_FAMILIA, CODIGO_GRUPO, REQUISITAR, AUTORIZA_REQUISICAO) VALUES
  ('ANA', 1, 1, 1, 0), ('ANA', 1, 2, 1, 0), ('ANA', 1, 3, 1, 0), ('ANA', 2, 1, 1, 0), ('BRUNO', 1, 1, 1, 1);
INSERT INTO ORBEX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA,
  CODIGO_CONTA_CONTABIL_PAI, POSSUI_CENTRO_CUSTO) VALUES
  (9000, 699, 'Despesas', 1, NULL, 1),
  (9001, 700, 'Material de consumo', 1, 9000, 1),
  (9002, 701, 'Conta desativada', 1, 9000, 1),
  (9003, 702, 'Ferramentas', 1, 9000, 1),
  (9004, 703, 'Sem centro de custo', 1, 9000, 0),
  (9005, 704, 'Rateada', 1, 9000, 1),
  (9006, 705, 'De outra empresa', 3, NULL, 1),
  (9007, 706, 'Não financeira', 1, 9000, 1);
INSERT INTO ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES
  (9003, 501), (9005, 501), (9005, 503);
INSERT INTO ORBEX_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, CODIGO_CONTA_CONTABIL) VALUES
  (699, 'Despesas', 1, 1, 9000), (700, 'Material de consumo', 1, 1, 9001), (701, 'Conta desativada', 0, 1, 9002),
  (702, 'Ferramentas', 1, 1, 9003), (703, 'Sem centro de custo', 1, 1, 9004), (704, 'Rateada', 1, 1, 9005),
  (705, 'De outra empresa', 1, 1, 9006), (706, 'Não financeira', 1, 0, 9007);
INSERT INTO ORBEX_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES
  (1, 1, 700, 500), (1, 1, 700, 501), (1, 1, 703, NULL), (1, 1, 704, 500), (1, 1, 705, 500),
  (1, 1, 706, 500), (1, 3, 700, 500), (2, 1, 700, 500), (2, 1, 700, 501), (2, 1, 700, 503);
UPDATE ORBEX_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = 11 WHERE CODIGO_MATERIAL = 100;
UPDATE ORBEX_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = 20 WHERE CODIGO_MATERIAL = 101;
INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO,
  TIPO_MATERIAL, PERMITE_ESTOQUE_NEGATIVO) VALUES
  (102, 'Grampo', 'UN', 1, 1, 'M', 0), (103, 'Graxa', 'KG', 1, 3, 'M', 1), (104, 'Luva', 'UN', 1, 1, 'M', 0),
  (105, 'Solvente', 'UN', 1, 1, 'M', 0), (106, 'Martelo', 'UN', 1, 2, 'M', 0), (107, 'Diesel', 'UN', 2, 1, 'M', 0),
  (108, 'Manutenção predial', 'UN', 1, 1, 'S', 0);
INSERT INTO ORBEX_MAT.UNIDADE_EQUIVALENTE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO) VALUES (100, 'CX', 10);
INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ATIVO) VALUES
  (100, 10, 1), (100, 11, 1), (101, 10, 1), (101, 11, 0), (101, 20, 1), (103, 10, 1), (104, 10, 1),
  (105, 10, 1), (106, 10, 1), (107, 10, 1), (108, 10, 1);
INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA,
  QUANTIDADE_COTA) VALUES (1, 2026, 500, 107, 'M', 10), (1, 2026, 501, 107, 'M', 1);
)SQL");
}

// Kept apart from the fixed rows because these need dates. Material 103 has no receipt on purpose
// of the data: it is the one that allows negative stock.
QString entradas() {
    QString s = QStringLiteral(
        "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE,"
        " OPERACAO, QUANTIDADE, VALOR) VALUES");
    // The value is the total of the receipt: 7500 for 1500 units of material 100 is 5 each.
    const struct {
        int material, almoxarifado, quantidade, valor;
    } linhas[] = {{100, 10, 1500, 7500}, {100, 11, 40, 200}, {101, 10, 30, 60}, {104, 10, 10, 100},
                  {105, 10, 50, 500},    {106, 10, 20, 800}, {107, 10, 500, 3000}, {108, 10, 5, 50}};
    // Empty before the first row and a comma afterwards, so the list has no comma at either end.
    QString sep;
    for (const auto& l : linhas) {
        s += sep + QStringLiteral(" (%1, %2, %3, 'NFE', 'E', %4, %5)")
                       .arg(l.material)
                       .arg(l.almoxarifado)
                       .arg(dia(30))
                       .arg(l.quantidade)
                       .arg(l.valor);
        sep = QStringLiteral(",");
    }
    // Both materials have one 'B' and one 'D' entry, and only the order differs: the latest is 'B'
    // for 105 and 'D' for 104, both 10 days ago. A rule that ignored the dates could not tell them
    // apart.
    s += QStringLiteral(";INSERT INTO ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, TIPO, DATA) VALUES"
                        " (105, 'D', %1), (105, 'B', %2), (104, 'B', %1), (104, 'D', %2);")
             .arg(dia(20), dia(10));
    // Both assets carry the same DATA_BAIXA, 60 days ago; only 904 has a cost object.
    s += QStringLiteral("INSERT INTO ORBEX_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO, CODIGO_OBJETO_CUSTO, DATA_BAIXA) VALUES"
                        " (903, 9003, 'Torno antigo', NULL, %1), (904, 9004, 'Betoneira', 503, %1);")
             .arg(dia(60));
    return s;
}

}  // namespace

void ItemTest::SetUp() {
    RequisicaoTest::SetUp();
    exec(dadosDosItens());
    exec(entradas());
    contexto.usuario = QStringLiteral("ANA");
    contexto.empresa = 1;
    // The context only points to the header query, which is a member of the same fixture; the
    // rules see whichever requisition it is positioned on.
    contexto.cabecalho = &cabecalho;

    cabecalho.setSql(requisicao::sqlRequisicoesMateriais());
    cabecalho.setCachedUpdates(true);
    cabecalho.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
    // A requisition dated more than 60 days back is not read, and abre would fail to find it.
    cabecalho.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(hoje().addDays(-60).startOfDay());
    cabecalho.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(hoje().startOfDay());
    cabecalho.paramByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setAsString(QStringLiteral("0"));
    cabecalho.paramByName(QStringLiteral("ATENDIDA")).setAsFloat(2);
    cabecalho.paramByName(QStringLiteral("CANCELADA")).setAsFloat(0);
    cabecalho.paramByName(QStringLiteral("EXPIRADA")).setAsFloat(0);

    requisicao::configuraAtualizacaoItens(atualizacao);
    itens.setSql(requisicao::sqlItensRequisicao());
    itens.setCachedUpdates(true);
    itens.setUpdateObject(&atualizacao);
    // A new row is filled in as soon as it is inserted, and checked when it is posted. Both
    // functions receive the fixture's own context, so a change made to it by a test applies to the
    // next insert or post.
    itens.afterInsert = [this](db::Query& q) { requisicao::preencheItemNovo(q, contexto); };
    itens.beforePost = [this](db::Query& q) { requisicao::verificaItem(q, contexto); };
}

void ItemTest::TearDown() {
    itens.close();
    cabecalho.close();
    RequisicaoTest::TearDown();
}

// The header is read again each time, so changes a test made directly in the database are seen. If
// the requisition is not listed, the assertion leaves this method with the items still closed, but
// the calling test goes on.
void ItemTest::abre(int numero) {
    itens.close();
    cabecalho.close();
    cabecalho.open();
    ASSERT_TRUE(cabecalho.locate(QStringLiteral("NUMERO_REQUISICAO"), double(numero))) << numero;
    itens.paramByName(QStringLiteral("ANO_REQUISICAO")).setAsFloat(2026);
    itens.paramByName(QStringLiteral("NUMERO_REQUISICAO")).setAsFloat(numero);
    itens.open();
}

void ItemTest::novoItem(double material) {
    // Inserting fills in the defaults first, so the values set below replace them. The row is left
    // unposted for the test to alter before saving.
    itens.append();
    define("CODIGO_MATERIAL", material);
    define("CODIGO_ALMOXARIFADO", 10.0);
    define("QUANTIDADE_DIGITADA", 5.0);
    define("CODIGO_UNIDADE_DIGITADA", QStringLiteral("UN"));
    define("CODIGO_EMPENHO", 700.0);
    // The material exit copies the family's quota flag into the row.
    define("CONTROLA_COTA_CONSUMO", valor(QStringLiteral("SELECT F.CONTROLA_COTA_CONSUMO FROM ORBEX_MAT.MATERIAL M,"
                                                         " ORBEX_MAT.FAMILIA F WHERE F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                                                         " AND M.CODIGO_MATERIAL = %1")
                                              .arg(material)));
}

// Posting runs the item checks and keeps the row in memory; applying writes it to the database.
void ItemTest::grava() {
    itens.database().runInTransaction([this] {
        itens.post();
        itens.applyUpdates();
    });
    // Reached only when the transaction went through. After an exception the pending changes are
    // not marked as saved.
    itens.commitUpdates();
}

// Returns null when the save succeeded. Otherwise the exception keeps its type, so a test can
// rethrow it and examine it.
std::exception_ptr ItemTest::tentaGravar() {
    try {
        grava();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The setting goes into both the database and the context, because the context holds its own copy
// and the two must agree.
void ItemTest::planoUnificado(int v) {
    config(QStringLiteral("PLANO_CONTAS_UNIFICADO"), v);
    contexto.planoContasUnificado = v;
}

// Asks the database, so an item that is only pending in the query does not count. The year is
// fixed at 2026, as in abre.
bool ItemTest::itemGravado(int numero, double material) {
    return !valor(QStringLiteral("SELECT 1 FROM ORBEX_MAT.ITEM_REQUISICAO WHERE ANO_REQUISICAO = 2026 AND "
                                 "NUMERO_REQUISICAO = %1 AND CODIGO_MATERIAL = %2")
                      .arg(numero)
                      .arg(material))
                .isNull();
}
