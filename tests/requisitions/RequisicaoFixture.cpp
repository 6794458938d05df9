/*
 * Prepares one small database per test and connects the module to it. SetUp stops the clocks, lets
 * ModuleTest build its surroundings, then runs three SQL batches in order: reference rows, service
 * orders, and requisitions with their items, the later batches naming codes from the earlier ones.
 * Dates are counted back from one fixed day through dia, so the data keeps its age relative to the
 * stopped clocks. After that the folder and user are left in the host session and DBSync attaches
 * the module, a sequence entraComo repeats to change user. TearDown undoes the set-up in reverse.
 */
#include "requisitions/RequisicaoFixture.h"

#include "platform/db/Query.h"
#include "suite/DayNumber.h"
#include "suite/Security.h"
#include "suite/ServerClock.h"

namespace {

// Days before the fixture's today as a stored day number.
QString dia(int diasAtras) {
    // The day is written out here and must stay equal to hoje() in the header, or the ages of the
    // rows drift from the stopped clocks. dia(1) is 9 December 2026. Format 'f' with no decimals
    // gives plain digits that can go straight into the SQL.
    return QString::number(suite::dayNumberFromDate(QDate(2026, 12, 10).addDays(-diasAtras)), 'f', 0);
}

// Tests count these rows through the searches, so a new warehouse, asset or movement type changes
// expected numbers elsewhere. Company 3 deliberately gets no PARAMETRO_MATERIAIS row.
QString referencias() {
    return QStringLiteral(R"SQL(
UPDATE ORBEX.CONFIG_ORBEX SET UTILIZA_REQUISICAO = 0, UTILIZA_REQUISICAO_FUNCIONARIO = 1;
INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES
  (1, 'Metalúrgica Ação Ltda'), (2, 'Comércio Beta S.A.'), (3, 'Sem Parâmetro Ltda');
INSERT INTO ORBEX_MAT.ESPECIE (CODIGO_ESPECIE, DESCRICAO) VALUES
  ('REQ', 'Requisição'), ('TRF', 'Transferência'), ('NFE', 'Nota Fiscal de Entrada');
INSERT INTO ORBEX_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CLASSIFICACAO,
  CODIGO_ESPECIE, ESPECIE_RELACIONADA, REQUER_OBJETO_CUSTO, INFORMAR_ORDEM_SERVICO, ORDEM_SERVICO,
  INFORMAR_EQUIPAMENTO, INFORMAR_DOCUMENTO_INTEGRACAO, EXIGE_RECEPCAO_TRANSFERENCIA, GERAR_NOTA_SAIDA,
  GERAR_TITULO_RECEBER) VALUES
  (1, 'Requisição de Material', 'S', 'R', 'REQ', 'REQ', 0, 0, NULL, 0, 0, 0, 0, 0),
  (2, 'Requisição por Objeto de Custo', 'S', 'R', 'REQ', 'REQ', 1, 0, NULL, 0, 0, 0, 0, 0),
  (3, 'Transferência entre Almoxarifados', 'S', 'T', 'TRF', 'TRF', 0, 0, NULL, 0, 0, 0, 0, 0),
  (4, 'Transferência com Recepção', 'S', 'T', 'TRF', 'TRF', 0, 0, NULL, 0, 0, 1, 0, 0),
  (5, 'Requisição para OS de Frota', 'S', 'R', 'REQ', 'REQ', 0, 1, 'F', 0, 0, 0, 0, 0),
  (6, 'Requisição para OS Industrial', 'S', 'R', 'REQ', 'REQ', 1, 1, 'I', 0, 0, 0, 0, 0),
  (7, 'Remessa para Cliente', 'S', 'R', 'REQ', 'REQ', 0, 0, NULL, 0, 0, 0, 1, 0),
  (8, 'Requisição para Bem', 'S', 'R', 'REQ', 'REQ', 0, 0, NULL, 1, 0, 0, 0, 0),
  (9, 'Requisição com Documento de Integração', 'S', 'R', 'REQ', 'REQ', 0, 0, NULL, 0, 1, 0, 0, 0),
  (10, 'Venda a Cliente', 'S', 'R', 'REQ', 'REQ', 0, 0, NULL, 0, 0, 0, 0, 1),
  (50, 'Entrada por Nota Fiscal', 'E', 'C', 'NFE', 'NFE', 0, 0, NULL, 0, 0, 0, 0, 0),
  (60, 'Baixa por Perda', 'S', 'P', 'REQ', 'REQ', 0, 0, NULL, 0, 0, 0, 0, 0),
  (61, 'Saída sem Classificação', 'S', NULL, 'REQ', 'REQ', 0, 0, NULL, 0, 0, 0, 0, 0);
INSERT INTO ORBEX_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, CANCELAR_REQUISICAO_AUTOMATIC, DIAS_REQUISICAO,
  REQUISICAO_SAIDA) VALUES (1, 1, 30, 1), (2, 0, 30, 2);
INSERT INTO ORBEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, ID_ENTIDADE, EXCLUIR_REQUISICAO,
  PERMITE_ALTERAR_REQUISICAO, PERMITE_CLIENTE_DEV_ROMANEIO) VALUES
  (1, 'Ana Souza', 'ANA', 101, 0, 0, 0),
  (2, 'Bruno Lima', 'BRUNO', 102, 0, 0, 1),
  (3, 'Carla Dias', 'CARLA', 103, 0, 0, 0),
  (4, 'Dirceu Ramos', 'DIRCEU', 104, 1, 0, 0),
  (5, 'Eva Martins', 'EVA', 105, 0, 1, 0);
INSERT INTO ORBEX_RH.FUNCIONARIO_SUBORDINADO (CODIGO_FUNCIONARIO, CODIGO_SUBORDINADO) VALUES (1, 3), (2, 1);
INSERT INTO ORBEX.USUARIO_PREFERENCIAS (ID_ENTIDADE, TIPO_MOV_REQUISICAO_DEFAULT) VALUES (104, 2), (105, 0);
INSERT INTO ORBEX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, CENTRAL, ATIVO) VALUES
  (10, 'Almoxarifado Central', 1, 1, 1), (11, 'Almoxarifado Oficina', 1, 0, 1),
  (12, 'Almoxarifado Desativado', 1, 0, 0), (20, 'Almoxarifado Beta', 2, 1, 1);
INSERT INTO ORBEX_FIS.BEM (ID_BEM, CODIGO_BEM, DESCRICAO) VALUES
  (900, 9000, 'Caminhão Basculante'), (901, 9001, 'Empilhadeira Elétrica'), (902, 9002, 'Prensa Hidráulica');
INSERT INTO ORBEX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, ID_BEM, NUMERO_PLACA, ATIVO_INATIVO) VALUES
  (1, 'Caminhão Basculante', 900, 'ABC1D23', 'A'), (2, 'Empilhadeira', 901, NULL, 'I');
INSERT INTO ORBEX_MAN.OBJETO_INDUSTRIA (SEQUENCIAL_OBJETO_INDUSTRIA, NUMERO_TAG, DESCRICAO, ID_BEM) VALUES
  (1, 'TAG-01', 'Prensa Hidráulica', 902);
INSERT INTO ORBEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC) VALUES (1, 'Cliente Alfa Ltda', '11.222.333/0001-44');
INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'Unidade');
INSERT INTO ORBEX_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CONTROLA_COTA_CONSUMO) VALUES (1, 'Material de Escritório', 0);
INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (1, 1, 'Papelaria');
INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES
  (100, 'Papel A4', 'UN', 1, 1), (101, 'Caneta Azul', 'UN', 1, 1);
)SQL");
}

// The marker %1 appears three times and takes the same day each time: 7001, 8001 and 8002 were
// opened 10 days back. Order 7002 was opened 40 days back and closed 5 days back.
QString ordens() {
    return QStringLiteral(
               "INSERT INTO ORBEX_FRO.ORDEM_SERVICO (SEQUENCIAL_ORDEM_SERVICO, CODIGO_EQUIPAMENTO, CODIGO_EMPRESA,"
               " DATA_ABERTURA, DATA_ENCERRAMENTO) VALUES (7001, 1, 1, %1, NULL), (7002, 1, 1, %2, %3);"
               "INSERT INTO ORBEX_MAN.ORDEM_SERVICO (SEQUENCIAL_ORDEM_SERVICO, NUMERO_ORDEM_SERVICO, CODIGO_EMPRESA,"
               " DESCRICAO_ORDEM_SERVICO, SEQUENCIAL_OBJETO_INDUSTRIA, DATA_ABERTURA) VALUES"
               " (8001, 501, 1, 'Troca de rolamento', 1, %1), (8002, 502, 2, 'Revisão geral', 1, %1);")
        .arg(dia(10), dia(40), dia(5));
}

// Builds one INSERT. `resto` supplies the values from TIPO_REQUISICAO to OBSERVACOES, followed by
// one value for each extra column in `colunas`, in the same order. `colunas` is pasted directly
// after OBSERVACOES, so it must begin with a comma when it is not empty.
QString requisicao(int numero, const char* solicitante, int diasAtras, const QString& resto = QString(),
                   const QString& colunas = QString()) {
    return QStringLiteral(
               "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE,"
               " TIPO_REQUISICAO, CODIGO_FUNCIONARIO, CODIGO_EMPRESA, CODIGO_TIPO_MOVIMENTACAO, OBSERVACOES%5)"
               " VALUES (2026, %1, %2, '%3', %4);")
        .arg(numero)
        .arg(dia(diasAtras), QString::fromLatin1(solicitante), resto, colunas);
}

QString requisicoes() {
    // Values for type 'A', employee 1, company 1, movement type 1 and the remark. Rows that need
    // more columns append to it.
    const QString comum = QStringLiteral("'A', 1, 1, 1, 'Requisição comum'");
    QString s;
    s += requisicao(1001, "ANA", 1, comum);
    s += requisicao(1002, "CARLA", 2, QStringLiteral("'A', 3, 1, 1, 'Da Carla'"));
    s += requisicao(1003, "BRUNO", 3, QStringLiteral("'A', 2, 1, 1, 'Do Bruno'"));
    s += requisicao(1004, "ANA", 4, comum + QStringLiteral(", 1, 'A', 'BRUNO'"),
                    QStringLiteral(", ATENDIDA, SITUACAO, AUTORIZANTE"));
    s += requisicao(1005, "ANA", 5, comum + QStringLiteral(", ") + dia(1), QStringLiteral(", DATA_CANCELAMENTO"));
    // Requested 45 days back and cancelled 15 days back, which is exactly the 30 days of company
    // 1's DIAS_REQUISICAO later.
    s += requisicao(1006, "ANA", 45, comum + QStringLiteral(", ") + dia(15), QStringLiteral(", DATA_CANCELAMENTO"));
    s += requisicao(1007, "ANA", 6, comum + QStringLiteral(", 1, ") + dia(2),
                    QStringLiteral(", ATENDIDA, DATA_CANCELAMENTO"));
    // The requester is ANA but the employee code is 3, so the two people of an employee
    // requisition can be told apart.
    s += requisicao(1008, "ANA", 2, QStringLiteral("'F', 3, 1, 1, 'Para a Carla'"));
    // 100 days back is 1 September 2026, before the default period starts on 11 October.
    s += requisicao(1009, "ANA", 100, comum);
    s += requisicao(1010, "ANA", 1, QStringLiteral("'A', 1, 2, 2, 'Na Beta'"));
    s += requisicao(1011, "ANA", 3, QStringLiteral("'A', 1, 1, 3, 'Transferência', 10, 11"),
                    QStringLiteral(", CODIGO_ALMOXARIFADO_ORIGEM, CODIGO_ALMOXARIFADO_DESTINO"));
    // The item of 1004 is approved and withdrawn in full, 5 of 5. Those of 1011 have nothing
    // approved and a Null withdrawal, so they still count as open.
    s += QStringLiteral(
        "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
        " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_DIGITADA,"
        " CODIGO_UNIDADE_DIGITADA, QUANTIDADE_RETIRADA) VALUES"
        " (2026, 1004, 100, 10, 5, 5, 5, 'UN', 5),"
        " (2026, 1011, 100, 10, 2, 0, 2, 'UN', NULL),"
        " (2026, 1011, 101, 10, 3, 0, 3, 'UN', NULL);");
    return s;
}

}  // namespace

void RequisicaoTest::SetUp() {
    // Both clocks stop before the base set-up, so whatever it does already runs at the fixed time.
    suite::ServerClock::setFixed(kHoje());
    clock_ = std::make_unique<testsupport::FixedLocalClock>(kHoje());
    ModuleTest::SetUp();
    exec(referencias());
    exec(ordens());
    exec(requisicoes());
    // The server folder and the user name have to be in the host session before DBSync is called
    // with it.
    leave(QStringLiteral("*BDE*SERVER NAME*BDE*"), folder.path(), 1);
    leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 2);
    DBSync(nullptr, host.get(), nullptr);
}

void RequisicaoTest::TearDown() {
    // The module is taken down while the clocks still stand; they run again afterwards.
    ModuleTest::TearDown();
    clock_.reset();
    suite::ServerClock::reset();
}

void RequisicaoTest::entraComo(const QString& usuario) {
    // The new session is filled and synchronised before it replaces `host`. Assigning it earlier
    // would destroy the old session while the module was still attached to it.
    auto sessao = folder.ownerSession(usuario);
    leave(QStringLiteral("*BDE*SERVER NAME*BDE*"), folder.path(), 1, sessao.get());
    leave(QStringLiteral("*BDE*USER NAME"), usuario, 2, sessao.get());
    DBSync(nullptr, sessao.get(), nullptr);
    host = std::move(sessao);
}

void RequisicaoTest::defineSenha(const QString& usuario, const QString& senha) {
    suite::Security::setUserPassword(folder.path(), usuario, senha);
}

void RequisicaoTest::config(const QString& coluna, int valor) {
    // There is no WHERE clause, so every row of the table takes the value. The column name is
    // pasted in as SQL text.
    exec(QStringLiteral("UPDATE ORBEX.CONFIG_ORBEX SET %1 = %2").arg(coluna).arg(valor));
}

QVariant RequisicaoTest::valor(const QString& sql) {
    db::Query q;
    q.setSql({sql});
    q.open();
    // No row gives an invalid QVariant, whose isNull() is true. existe relies on this to recognise
    // a missing requisition.
    if (q.isEmpty()) return {};
    return q.field(0).value();
}

bool RequisicaoTest::existe(double numero) {
    // Selecting the constant 1 makes the result non-null whenever the row exists, whatever its
    // columns hold.
    return !valor(QStringLiteral("SELECT 1 FROM ORBEX_MAT.REQUISICAO WHERE ANO_REQUISICAO = 2026 AND "
                                 "NUMERO_REQUISICAO = %1")
                      .arg(numero))
                .isNull();
}
