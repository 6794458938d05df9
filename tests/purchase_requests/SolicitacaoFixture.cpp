/*
 * Supplies the rows and the dataset that tests of purchase requests work on. SetUp lets the
 * requisitions' fixture fill the database first, then one SQL batch extends and updates those
 * rows. The dataset helpers pair a query with its insert, modify and delete statements, open it
 * with wide filters and leave it on a new row or a stored one. That dataset lives in lista_, so a
 * helper that opens a list replaces the previous one, and references handed out earlier die with
 * it. Edits stay in the cache until grava writes them.
 */
#include "purchase_requests/SolicitacaoFixture.h"

#include "purchase_requests/U_Solicitacao_Compra_Sql.h"
#include "purchase_requests/VerificaSolicitacao.h"
#include "suite/DayNumber.h"

namespace {

// The UPDATE statements need rows this batch does not insert: group 1 of family 1, materials 100
// and 101, warehouses 10 and 11, employees 1 and 3. They come from the base fixture, and an UPDATE
// that matches nothing would pass without an error.
QString compras() {
    // Both INSERT ... SELECT statements take in the materials present when they run, so a material
    // added to the list above them gets the default unit CX and stock in warehouse 10 by itself.
    // To keep one out, name it in the WHERE clause, as done for 205 and 214, which get their own
    // rows right after.
    return QStringLiteral(R"SQL(
INSERT INTO ORBEX_MAT.IDENTIFICACAO (CODIGO_IDENTIFICACAO, DESCRICAO, COMPRA, CONFIRMA) VALUES
  (1, 'Compra livre', 1, 0), (2, 'Compra com aprovação', 1, 1), (3, 'Não comprável', 0, 0),
  (4, 'Compra sem regra', 1, NULL);
INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'Caixa');
INSERT INTO ORBEX_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CONTROLA_COTA_CONSUMO) VALUES (2, 'Manutenção', 0);
UPDATE ORBEX_MAT.GRUPO SET CODIGO_EMPENHO = 3101, CONTA_CONTABIL = 1150 WHERE CODIGO_FAMILIA = 1 AND CODIGO_GRUPO = 1;
INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, ATIVO, CODIGO_EMPENHO, CONTA_CONTABIL) VALUES
  (1, 2, 'Limpeza', 1, 3104, 1150), (1, 3, 'Descontinuados', 0, NULL, NULL), (1, 4, 'Avulsos', NULL, NULL, NULL),
  (2, 1, 'Peças', 1, NULL, NULL);
INSERT INTO ORBEX_MAT.GRUPO_USUARIO (USUARIO, CODIGO_FAMILIA, CODIGO_GRUPO, SOLICITA_COMPRA) VALUES
  ('ANA', 1, 1, 1), ('ANA', 1, 2, 1), ('ANA', 1, 3, 1), ('ANA', 1, 4, 1), ('ANA', 2, 1, 0), ('BRUNO', 1, 1, 1);
INSERT INTO ORBEX_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES
  (1, 2, 3102, 501), (1, 2, 3104, NULL);
INSERT INTO ORBEX_MAT.GRUPO_CONTA_CONTABIL (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPRESA, CONTA_ESTOQUE) VALUES
  (1, 1, 1, 1008), (1, 2, 1, 1008);
UPDATE ORBEX_MAT.MATERIAL SET CODIGO_IDENTIFICACAO = 1, DATA_VISTO = 46000, CODIGO_ALMOXARIFADO = 10
 WHERE CODIGO_MATERIAL IN (100, 101);
INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO,
  CODIGO_IDENTIFICACAO, CODIGO_ALMOXARIFADO, DATA_VISTO, APLICACAO_DIRETA, SITUACAO) VALUES
  (201, 'Toner', 'UN', 1, 1, 2, 10, 46000, 0, NULL),
  (202, 'Cola', 'UN', 1, 1, 4, 10, 46000, 0, NULL),
  (203, 'Grampo', 'UN', 1, 1, 3, 10, 46000, 0, NULL),
  (204, 'Clipe', 'UN', 1, 1, 1, 10, NULL, 0, NULL),
  (205, 'Régua', 'UN', 1, 1, 1, 10, 46000, 0, NULL),
  (206, 'Tinta Especial', 'UN', 1, 1, 1, 10, 46000, 1, NULL),
  (207, 'Pasta', 'UN', 1, 3, 1, 10, 46000, 0, NULL),
  (208, 'Rolamento', 'UN', 2, 1, 1, 10, 46000, 0, NULL),
  (209, 'Etiqueta', 'UN', 1, 1, 1, 10, 46000, 0, NULL),
  (210, 'Fita', 'UN', 1, 1, 1, 10, 46000, 0, 'B'),
  (211, 'Envelope', 'UN', 1, 1, 1, 10, 46000, 0, 'B'),
  (212, 'Pincel', 'UN', 1, 4, 1, 10, 46000, 0, NULL),
  (213, 'Detergente', 'UN', 1, 2, 1, 10, 46000, 0, NULL),
  (214, 'Esponja', 'UN', 1, 2, 1, 11, 46000, 0, NULL);
INSERT INTO ORBEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, UNIDADE_DEFAULT)
SELECT CODIGO_MATERIAL, 'CX', 1 FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL <> 205;
INSERT INTO ORBEX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, UNIDADE_DEFAULT) VALUES (205, 'UN', 0);
INSERT INTO ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, TIPO, DATA) VALUES
  (1, 209, 'D', 45990), (2, 209, 'B', 46000), (3, 210, 'B', 45990), (4, 210, 'D', 46000);
INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ATIVO)
SELECT CODIGO_MATERIAL, 10, 1 FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL NOT IN (214);
INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ATIVO) VALUES (214, 11, 1), (100, 20, 1);
INSERT INTO ORBEX_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES
  (500, 'Administração', 1), (501, 'Manutenção', 1), (502, 'Produção', 1), (503, 'Desativado', 0),
  (504, 'Diretoria', 1);
UPDATE ORBEX_MAT.ALMOXARIFADO SET CODIGO_OBJETO_CUSTO = 500 WHERE CODIGO_ALMOXARIFADO = 10;
UPDATE ORBEX_MAT.ALMOXARIFADO SET CODIGO_OBJETO_CUSTO = 501 WHERE CODIGO_ALMOXARIFADO = 11;
UPDATE ORBEX_RH.FUNCIONARIO SET CODIGO_OBJETO_CUSTO = 500, ALTERAR_EMPENHO_SOLICIT_COMPRA = 1 WHERE CODIGO_FUNCIONARIO = 1;
UPDATE ORBEX_RH.FUNCIONARIO SET CODIGO_OBJETO_CUSTO = 502 WHERE CODIGO_FUNCIONARIO = 3;
INSERT INTO ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_OBJETO_CUSTO) VALUES (1, 501), (1, 502);
INSERT INTO ORBEX_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 3);
INSERT INTO ORBEX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA,
  CODIGO_CONTA_CONTABIL_PAI, POSSUI_CENTRO_CUSTO) VALUES
  (1000, 3100, 'Despesas Gerais', 1, NULL, 0),
  (1001, 3101, 'Material de Escritório', 1, 1000, 1),
  (1002, 3102, 'Manutenção Predial', 1, NULL, 1),
  (1003, 3103, 'Impostos e Taxas', 1, NULL, 0),
  (1004, 3104, 'Limpeza e Conservação', 1, NULL, 1),
  (1005, 1150, 'Estoque de Materiais', 1, NULL, 0),
  (1006, 3105, 'Conta Inativa', 1, NULL, 0),
  (1007, 3106, 'Conta Não Financeira', 1, NULL, 0),
  (1008, 1160, 'Estoque do Almoxarifado', 1, NULL, 0),
  (2001, 3201, 'Despesas Beta', 2, NULL, 0);
INSERT INTO ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES
  (1001, 500), (1002, 501), (1002, 502);
INSERT INTO ORBEX_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, CODIGO_CONTA_CONTABIL) VALUES
  (3100, 'Despesas Gerais', 1, 1, 1000), (3101, 'Material de Escritório', 1, 1, 1001),
  (3102, 'Manutenção Predial', 1, 1, 1002), (3103, 'Impostos e Taxas', 1, 1, 1003),
  (3104, 'Limpeza e Conservação', 1, 1, 1004), (1150, 'Estoque de Materiais', 1, 1, 1005),
  (3105, 'Conta Inativa', 0, 1, 1006), (3106, 'Conta Não Financeira', 1, 0, 1007),
  (1160, 'Estoque do Almoxarifado', 1, 1, 1008), (3201, 'Despesas Beta', 1, 1, 2001);
INSERT INTO ORBEX_MAN.ORDEM_SERVICO (SEQUENCIAL_ORDEM_SERVICO, NUMERO_ORDEM_SERVICO, CODIGO_EMPRESA,
  DESCRICAO_ORDEM_SERVICO, DATA_ABERTURA, DATA_PRE_ENCERRAMENTO, DATA_ENCERRAMENTO) VALUES
  (8003, 503, 1, 'Pintura encerrada', 46000, 46001, 46002),
  (8004, 504, 1, 'Limpeza pré-encerrada', 46000, 46001, NULL);
)SQL");
}

}  // namespace

// The base goes first because the batch updates rows it has created and refers to its family 1,
// unit UN and company 1.
void SolicitacaoTest::SetUp() {
    RequisicaoTest::SetUp();
    exec(compras());
}

// The query keeps a pointer to the update object beside it. Both sit in one heap block, so that
// pointer stays good when the unique_ptr is moved into lista_; returning the struct by value could
// leave it pointing at a dead object.
std::unique_ptr<SolicitacaoTest::Solicitacoes> SolicitacaoTest::solicitacoes() {
    auto s = std::make_unique<Solicitacoes>();
    s->update.setInsertSql(solicitacao::sql::kInsere);
    s->update.setModifySql(solicitacao::sql::kAltera);
    s->update.setDeleteSql(solicitacao::sql::kExclui);
    s->query.setSql(solicitacao::sql::kMainTable);
    // With cached updates, post() changes the dataset alone and the database sees nothing until
    // applyUpdates().
    s->query.setCachedUpdates(true);
    s->query.setUpdateObject(&s->update);
    return s;
}

namespace {
// Sets each filter parameter before opening. The company is -1 for a list without rows and 0 for
// rows of whatever company.
void abreLista(db::Query& q, const QVariant& empresa) {
    q.close();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    // Every situation flag is on, so linhaGravada can find a request whatever its state.
    for (const char* p : {"AGUARDANDO", "APROVADA", "NAO_APROVADA", "EM_COMPRA", "COMPRADA", "BAIXADA"})
        q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
    q.paramByName(QStringLiteral("UTILIZA_BAIXA")).setValue(0);
    // The period is far wider than the test dates, which lie around 2026. A row dated outside it
    // would not be found.
    q.paramByName(QStringLiteral("DATA_INICIAL")).setValue(QDate(2000, 1, 1));
    q.paramByName(QStringLiteral("DATA_FINAL")).setValue(QDate(2100, 1, 1));
    q.open();
}
}  // namespace

// No company has the code -1, so the list opens empty but with its fields ready for an insert.
db::Query& SolicitacaoTest::listaVazia() {
    lista_ = solicitacoes();
    abreLista(lista_->query, -1);
    return lista_->query;
}

// The row is returned still in insert state. A test can change one field to make it invalid, then
// pass it to grava.
db::Query& SolicitacaoTest::linhaNova() {
    db::Query& q = listaVazia();
    q.insert();
    // Defaults go in before the explicit values, so that the values below win wherever both set
    // the same field.
    solicitacao::preencheSolicitacaoNova(q, {});
    q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(100);
    q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsFloat(10);
    q.fieldByName(QStringLiteral("QUANTIDADE")).setAsFloat(5);
    // Account 3101 needs a cost object and has 500 as its one linked object, so these two fields
    // have to change together.
    q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setAsFloat(3101);
    q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setAsFloat(500);
    q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setAsFloat(1);
    // A valid date with a null QTime becomes midnight, so the forecast is a whole day, counted
    // from the fixture's today.
    q.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).setValue(QDateTime(hoje().addDays(10), QTime()));
    return q;
}

// Opens over the companies together and finds the row by year and number. A missing request
// throws, which ends the test at once instead of letting it edit some other row.
db::Query& SolicitacaoTest::linhaGravada(double ano, double numero) {
    lista_ = solicitacoes();
    db::Query& q = lista_->query;
    abreLista(q, 0);
    if (!q.locate(QStringList{QStringLiteral("ANO_SOLICITACAO"), QStringLiteral("NUMERO_SOLICITACAO")},
                  QVariantList{ano, numero}))
        throw std::runtime_error("no such request");
    q.edit();
    return q;
}

// The order matters: post() closes the edit into the cache, applyUpdates() runs the matching SQL
// statement, and commitUpdates() drops the applied change from the cache. If applying throws, the
// last step is skipped and the change stays pending.
void SolicitacaoTest::grava(db::Query& linha) {
    linha.post();
    linha.applyUpdates();
    linha.commitUpdates();
}
