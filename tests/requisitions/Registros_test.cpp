// The requisition records: the list statements' rows and derived values, the
// header and item statements.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "framework/C_EntryGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/QueryTableModel.h"
#include "platform/db/UpdateSql.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "suite/DayNumber.h"

namespace {

using requisicao::sqlItensRequisicao;
using requisicao::sqlRequisicoesFuncionarios;
using requisicao::sqlRequisicoesMateriais;

// Every date in these tests is counted from this fixed day, so results do not depend on when they
// run. The default period starts 60 days earlier, on 11 October 2026: 1006, 45 days old, falls
// inside it, and 1009, 100 days old, falls outside.
const QDate kHojeData(2026, 12, 10);

// The parameters of a list, by default the window's start: company 1, the
// last 60 days, every movement type, only the not attended.
struct Filtro {
    // The members keep this order because the cases set them with designated initializers, which
    // C++ accepts only in declaration order: {.atendida = 3, .cancelada = 1} compiles, the reverse
    // does not.
    int empresa = 1;
    int diasInicio = 60;  // days before today
    int diasFim = 0;
    // Text, not a number: the statements compare it with '0', which stands for every movement
    // type.
    QString tipo = QStringLiteral("0");
    // 0 lists the not attended, 1 the attended, 2 both. Values such as 3 or -1 match neither,
    // which leaves the list to the two flags below.
    int atendida = 0;
    // 1 adds the cancelled requisitions to whatever atendida selects, attended ones included.
    int cancelada = 0;
    // 1 adds the cancelled requisitions whose expiry has passed. They are a subset of the
    // cancelled, so with both flags on they must still appear once.
    int expirada = 0;
};

// Binds the seven parameters that both list statements share. It has to run after setSql, because
// the parameters belong to the text in place, and before open.
void vincula(db::Query& q, const Filtro& f) {
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(f.empresa);
    // Both ends of the period go in as midnight and both are inclusive: with diasInicio and
    // diasFim at 3 the two bounds are the same instant, and 1003 and 1011 are still listed.
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(kHojeData.addDays(-f.diasInicio).startOfDay());
    q.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(kHojeData.addDays(-f.diasFim).startOfDay());
    q.paramByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setAsString(f.tipo);
    q.paramByName(QStringLiteral("ATENDIDA")).setAsFloat(f.atendida);
    q.paramByName(QStringLiteral("CANCELADA")).setAsFloat(f.cancelada);
    q.paramByName(QStringLiteral("EXPIRADA")).setAsFloat(f.expirada);
}

// One query object serves a whole test, so it is closed first, then given the new text, its
// parameters and a fresh open. A test that has changed rows calls this again to see what the
// database now returns.
void abre(db::Query& q, const QStringList& sql, const Filtro& f) {
    q.close();
    q.setSql(sql);
    vincula(q, f);
    q.open();
}

// The numbers of the rows, in the query's order, joined by spaces.
QString numeros(db::Query& q) {
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        // linha is not used by name, but it has to be a named local: it keeps row r in view while
        // the field is read, and an unnamed temporary would end at its own semicolon.
        db::Query::RowScope linha(q, r);
        out << q.fieldByName(QStringLiteral("NUMERO_REQUISICAO")).asString();
    }
    // With no rows this gives an empty string, which is what the cases for empty lists expect.
    return out.join(u' ');
}

// Searches by number alone, without the year, so it suits lists where the number is unique. It
// returns false when the filter left the requisition out, hence the ASSERT_TRUE around its calls:
// the reads after it would otherwise be of another row.
bool posiciona(db::Query& q, int numero) { return q.locate(QStringLiteral("NUMERO_REQUISICAO"), numero); }

// The names are read as UTF-8 because some result columns carry accents, such as "Requisição".
QString texto(db::Query& q, const char* campo) { return q.fieldByName(QString::fromUtf8(campo)).asString(); }

}  // namespace

// Base of the list, header and item tests. They share the query q, which abre or abreItens points
// at a statement. GoogleTest builds a new fixture object for each test, so no text, filter or
// pending change in q carries over from one test to the next.
class RegistrosTest : public RequisicaoTest {
protected:
    // Stock ledger receipts of warehouse 10: material 100 at 2.50 from 30
    // days ago and then 20 units averaging 3.50 from 2 days ago; material
    // 101 at 1.50. Requisition 1001 (1 day ago) gets an item of 2 units of
    // material 100.
    void lancaEstoque() {
        // Turns "so many days ago" into the day number written as plain digits, with no decimals
        // or exponent, so that it can be placed in the SQL text.
        const auto dia = [](int atras) {
            return QString::number(suite::dayNumberFromDate(kHojeData.addDays(-atras)), 'f', 0);
        };
        // VALOR is the total of the receipt, not a unit price. Material 100 starts at 25 / 10 =
        // 2.50 and moves to (25 + 45) / 20 = 3.50 with the third row; material 101 stays at 6 / 4
        // = 1.50. Both %1 marks take the date of 30 days ago, %2 that of 2 days ago.
        exec(QStringLiteral(
                 "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES"
                 " (1, 100, 10, %1, 'NFE', 'E', 10, 25),"
                 " (2, 101, 10, %1, 'NFE', 'E', 4, 6),"
                 " (3, 100, 10, %2, 'NFE', 'E', 10, 45);")
                 .arg(dia(30), dia(2)));
        // 1001 has no items until this row. It is dated after the second receipt, so its item is
        // the one that must be costed at the later average.
        exec(QStringLiteral(
            "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
            " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_DIGITADA,"
            " CODIGO_UNIDADE_DIGITADA) VALUES (2026, 1001, 100, 10, 2, 0, 2, 'UN');"));
    }

    // Shared by the helpers of the derived fixtures. CabecalhoTest also attaches an update object
    // to it and turns on cached updates.
    db::Query q;
};

// ---------------------------------------------------------------- the lists

struct CasoLista {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // ASCII letters, digits or underscores; GoogleTest rejects other names.
    const char* nome;
    Filtro filtro;
    // Chooses the statement: true for the employee list, false for the materials list. The same
    // filter is bound to either.
    bool funcionarios;
    const char* esperado;  // numbers in the list's order
};

// Company 1 in the default period: open 1001 (-1), 1002 (-2), 1003 (-3),
// 1011 (-3, type 3); attended 1004 (-4); cancelled 1005 (-5, not expired),
// 1007 (-6, attended), 1006 (-45, expired); employee 1008 (-2); 1009 is
// 100 days old; 1010 belongs to company 2.
const CasoLista kCasos[] = {
    {"NaoAtendidas", {}, false, "1001 1002 1003 1011"},
    {"Atendidas", {.atendida = 1}, false, "1004"},
    {"Ambas", {.atendida = 2}, false, "1001 1002 1003 1011 1004"},
    {"Nenhuma", {.atendida = 3}, false, ""},
    {"NenhumaMenosUm", {.atendida = -1}, false, ""},
    {"SoCanceladas", {.atendida = 3, .cancelada = 1}, false, "1005 1007 1006"},
    {"SoExpiradas", {.atendida = 3, .expirada = 1}, false, "1006"},
    {"CanceladasEExpiradasSemRepetir", {.atendida = 3, .cancelada = 1, .expirada = 1}, false, "1005 1007 1006"},
    {"NaoAtendidasECanceladas", {.atendida = 0, .cancelada = 1}, false, "1001 1002 1003 1011 1005 1007 1006"},
    {"TodasAsSituacoes", {.atendida = 2, .cancelada = 1, .expirada = 1}, false,
     "1001 1002 1003 1011 1004 1005 1007 1006"},
    {"PeriodoMaior", {.diasInicio = 120}, false, "1001 1002 1003 1011 1009"},
    {"PeriodoCurto", {.diasInicio = 2, .diasFim = 1}, false, "1001 1002"},
    {"PeriodoSemDias", {.diasInicio = 10, .diasFim = 7}, false, ""},
    {"PeriodoFinalInclusivo", {.diasInicio = 3, .diasFim = 3}, false, "1003 1011"},
    {"TipoTransferencia", {.tipo = QStringLiteral("3")}, false, "1011"},
    {"TipoRequisicao", {.tipo = QStringLiteral("1")}, false, "1001 1002 1003"},
    {"TipoSemRequisicao", {.tipo = QStringLiteral("2")}, false, ""},
    {"Empresa2", {.empresa = 2}, false, "1010"},
    {"Empresa2Tipo2", {.empresa = 2, .tipo = QStringLiteral("2")}, false, "1010"},
    {"Empresa3SemParametro", {.empresa = 3, .atendida = 2, .cancelada = 1}, false, ""},
    {"Funcionarios", {}, true, "1008"},
    {"FuncionariosAtendidas", {.atendida = 1}, true, ""},
    {"FuncionariosTipoOutro", {.tipo = QStringLiteral("3")}, true, ""},
    {"FuncionariosEmpresa2", {.empresa = 2, .atendida = 2}, true, ""},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one that RegistrosTest already has.
class ListaTest : public RegistrosTest, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(ListaTest, ListaAsRequisicoesDoFiltro) {
    const CasoLista& c = GetParam();
    // The joined numbers check content, order and repetition at once. In TodasAsSituacoes the
    // dates run -1, -2, -3, -3, -4, -5, -6, -45, with 1003 before 1011 on the shared day, and
    // 1006, both cancelled and expired, appears once. 1007 is attended but also cancelled, so
    // atendida = 1 alone lists just 1004.
    abre(q, c.funcionarios ? sqlRequisicoesFuncionarios() : sqlRequisicoesMateriais(), c.filtro);
    EXPECT_EQ(numeros(q), QString::fromLatin1(c.esperado));
}

// The generator replaces the running index with nome, so a failing case is reported by its name
// rather than its position in the table.
INSTANTIATE_TEST_SUITE_P(Registros, ListaTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoLista>& i) { return std::string(i.param.nome); });

// Moves the company's limit across the ages of its cancelled requisitions, which are 5, 6 and 45
// days old, to find the exact day on which each one starts to count as expired.
TEST_F(RegistrosTest, ExpiradaSoQuandoADataMaisOsDiasPassou) {
    // 1005 (5 days old) expires with 3 days; company 2's cancelled one
    // expires by its own 30 days.
    exec(QStringLiteral("UPDATE ORBEX_MAT.PARAMETRO_MATERIAIS SET DIAS_REQUISICAO = 3 WHERE CODIGO_EMPRESA = 1"));
    // atendida = 3 switches off the open and attended rows, so whatever is listed came in through
    // the expiry condition alone.
    abre(q, sqlRequisicoesMateriais(), {.atendida = 3, .expirada = 1});
    EXPECT_EQ(numeros(q), QStringLiteral("1005 1007 1006")) << "every cancelled one is past its 3 days";
    exec(QStringLiteral("UPDATE ORBEX_MAT.PARAMETRO_MATERIAIS SET DIAS_REQUISICAO = 5 WHERE CODIGO_EMPRESA = 1"));
    abre(q, sqlRequisicoesMateriais(), {.atendida = 3, .expirada = 1});
    EXPECT_EQ(numeros(q), QStringLiteral("1005 1007 1006")) << "5 days ago + 5 days is today 00:00, before 10:00";
    exec(QStringLiteral("UPDATE ORBEX_MAT.PARAMETRO_MATERIAIS SET DIAS_REQUISICAO = 6 WHERE CODIGO_EMPRESA = 1"));
    abre(q, sqlRequisicoesMateriais(), {.atendida = 3, .expirada = 1});
    // With 6 days the limit of 1005 is tomorrow, so it leaves the list. 1007 reaches today at
    // 00:00, which has already passed, and stays.
    EXPECT_EQ(numeros(q), QStringLiteral("1007 1006"));
    exec(QStringLiteral("UPDATE ORBEX_MAT.PARAMETRO_MATERIAIS SET DIAS_REQUISICAO = 7 WHERE CODIGO_EMPRESA = 1"));
    abre(q, sqlRequisicoesMateriais(), {.atendida = 3, .expirada = 1});
    // With 7 days the limit of 1007 is tomorrow as well. 1006 passed its own 38 days ago.
    EXPECT_EQ(numeros(q), QStringLiteral("1006"));

    // A requisition that is not cancelled never counts as expired.
    abre(q, sqlRequisicoesMateriais(), {.diasInicio = 120, .atendida = 3, .expirada = 1});
    // The wider period takes in 1009, which is open and 100 days old. Its date plus the 7 days
    // still in force lies 93 days back, yet it is not listed.
    EXPECT_EQ(numeros(q), QStringLiteral("1006"));
}

// Holds the two statements to one contract: the parameters that vincula binds and the text layout
// that the title sort depends on. Nothing is opened; setSql is enough to read the parameters from
// the text.
TEST_F(RegistrosTest, ListasTemOsMesmosParametros) {
    for (const QStringList& sql : {sqlRequisicoesMateriais(), sqlRequisicoesFuncionarios()}) {
        q.setSql(sql);
        QStringList nomes;
        for (int i = 0; i < q.params().count(); ++i) nomes << q.params().at(i).name().toUpper();
        // A name used several times in the text may be reported once per use. Duplicates are
        // dropped and the rest sorted, so that the check is on the set of names and not on where
        // they stand.
        nomes.removeDuplicates();
        nomes.sort();
        EXPECT_EQ(nomes, (QStringList{"ATENDIDA", "CANCELADA", "CODIGO_EMPRESA", "CODIGO_TIPO_MOVIMENTACAO",
                                      "DATA_FINAL", "DATA_INICIAL", "EXPIRADA"}));
        const QString texto = sql.join(u'\n');
        EXPECT_TRUE(texto.startsWith(QStringLiteral("SELECT /*PRG# 2054*/")));
        // The marker must occur once, on its own line directly before the closing ORDER BY. The
        // title sort looks for it and replaces the clause that follows, so SQL placed between the
        // two would be lost.
        EXPECT_EQ(texto.count(QStringLiteral("/* Clausula ORDER BY */")), 1);
        EXPECT_EQ(sql.last(), QStringLiteral("ORDER BY DATA DESC, NUMERO_REQUISICAO, ANO_REQUISICAO"));
        EXPECT_EQ(sql.at(sql.size() - 2), QStringLiteral("/* Clausula ORDER BY */"));
        // With '0' DECODE returns the column itself, and the test becomes type = type, true for
        // any row that has a type. With '3' it becomes type = '3'. A null type would pass neither
        // form, since null never equals null in SQL.
        EXPECT_TRUE(texto.contains(QStringLiteral(
            "AND r.codigo_tipo_movimentacao = "
            "DECODE(:CODIGO_TIPO_MOVIMENTACAO,'0',r.codigo_tipo_movimentacao,:CODIGO_TIPO_MOVIMENTACAO)")));
        // Two UNIONs join three SELECTs, so a column added to one of them has to be added to the
        // other two in the same position.
        EXPECT_EQ(texto.count(QStringLiteral("UNION")), 2);
    }
}

TEST_F(RegistrosTest, ColunasDasDuasListas) {
    // The order matters here: the first twelve names, up to CUSTO_TOTAL, are the ones before the
    // two dates that only the materials list has. A new column in that part also moves the 12 used
    // in the split below.
    const QStringList comuns{
        "ID_REQUISICAO", "Requisição", "DATA", "SOLICITANTE", "ATENDIDA", "OBSERVACOES", "NOME_FUNCIONARIO",
        "CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO_TIPO_MOVIMENTACAO", "DATA_CRIACAO", "USUARIO_CRIACAO",
        "CUSTO_TOTAL", "ANO_REQUISICAO", "NUMERO_REQUISICAO", "AUTORIZANTE", "RETIRANTE", "DOCUMENTO",
        "CODIGO_CTE", "TIPO_REQUISICAO", "USO_INTERNO", "CODIGO_FUNCIONARIO", "SEQUENCIAL_CONTROLE",
        "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO_DESTINO", "SEQUENCIAL_ORDEM_SERVICO", "CODIGO_CLIENTE",
        "CODIGO_ALMOXARIFADO_ORIGEM", "ID_BEM", "DOCUMENTO_INTEGRACAO", "SITUACAO", "REQUER_OBJETO_CUSTO",
        "CLASSIFICACAO", "INFORMAR_ORDEM_SERVICO", "ORDEM_SERVICO", "INFORMAR_EQUIPAMENTO",
        "INFORMAR_DOCUMENTO_INTEGRACAO", "NOME_ALMOXARIFADO_ORIGEM", "NOME_ALMOXARIFADO_DESTINO",
        "DESC_OS_FROTAS", "NUM_OS_MANUTENCAO_INDUSTRIAL", "DESC_OS_MANUTENCAO_INDUSTRIAL",
        "RAZAO_SOCIAL_CLIENTE", "CODIGO_BEM", "DESCRICAO_BEM"};
    // The grid's columns in the grid's order, then the rest; the employee
    // list has no cancellation and expiry dates.
    abre(q, sqlRequisicoesMateriais(), {});
    EXPECT_EQ(q.fieldNames(), QStringList(comuns.mid(0, 12)) << "DATA_CANCELAMENTO"
                                                             << "DATA_EXPIRACAO" << comuns.mid(12));
    abre(q, sqlRequisicoesFuncionarios(), {});
    EXPECT_EQ(q.fieldNames(), comuns);
    // Checked on the employee list, which is the one open at this point.
    EXPECT_EQ(q.fieldByName("DATA").dataType(), db::FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("DATA_CRIACAO").dataType(), db::FieldType::DateTime);

    // Every column the header update object names is a field of the row.
    db::UpdateSql u;
    requisicao::configuraAtualizacaoCabecalho(u);
    // One update object serves both lists, so each of them must supply all the columns it names,
    // even those that the grid has no use for.
    for (const QStringList& sql : {sqlRequisicoesMateriais(), sqlRequisicoesFuncionarios()}) {
        abre(q, sql, {});
        const QString todos = u.insertSql().join(' ') + ' ' + u.modifySql().join(' ');
        static const QRegularExpression parametro(QStringLiteral(":(\\w+)"));
        for (auto it = parametro.globalMatch(todos); it.hasNext();) {
            QString nome = it.next().captured(1);
            // OLD_ asks for a field's value from before the edit. Without the prefix,
            // OLD_NUMERO_REQUISICAO leads to the field NUMERO_REQUISICAO.
            if (nome.startsWith(QStringLiteral("OLD_"))) nome = nome.mid(4);
            // findField is used because it returns null for an unknown column, and the message
            // then names the parameter that has no field behind it.
            EXPECT_NE(q.findField(nome), nullptr) << nome.toStdString();
        }
    }
}

TEST_F(RegistrosTest, RequisicaoEAtendidaDasListas) {
    // This filter brings open, attended and cancelled requisitions into one result, so the label
    // can be compared across them without reopening.
    abre(q, sqlRequisicoesMateriais(), {.atendida = 2, .cancelada = 1});
    ASSERT_TRUE(posiciona(q, 1001));
    // The number is padded to nine digits. Of the two spaces before it, one is the separator and
    // the other the place of the sign.
    EXPECT_EQ(texto(q, "Requisição"), QStringLiteral("2026 /  000001001")) << "sign position before the digits";
    EXPECT_EQ(texto(q, "ATENDIDA"), QStringLiteral("Não"));
    EXPECT_TRUE(q.fieldByName("NOME_FUNCIONARIO").isNull());
    ASSERT_TRUE(posiciona(q, 1004));
    EXPECT_EQ(texto(q, "ATENDIDA"), QStringLiteral("Sim"));
    EXPECT_EQ(texto(q, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(texto(q, "AUTORIZANTE"), QStringLiteral("BRUNO"));
    // The label in the materials list looks at attendance first: 1007, attended and cancelled,
    // reads "Cancelada", while 1005, cancelled but never attended, still reads "Não".
    ASSERT_TRUE(posiciona(q, 1007));
    EXPECT_EQ(texto(q, "ATENDIDA"), QStringLiteral("Cancelada")) << "attended and cancelled";
    EXPECT_EQ(q.fieldByName("DATA_CANCELAMENTO").asDateTime().date(), kHojeData.addDays(-2));
    ASSERT_TRUE(posiciona(q, 1005));
    EXPECT_EQ(texto(q, "ATENDIDA"), QStringLiteral("Não")) << "cancelled but not attended";

    // The employee form: attended counts, cancelled or not.
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET ATENDIDA = 1, DATA_CANCELAMENTO = DATA"
                        " WHERE NUMERO_REQUISICAO = 1008"));
    // 1008 is now attended and cancelled, so atendida = 3 with cancelada = 1 reaches it through
    // the cancelled rows. The same state that reads "Cancelada" in the materials list reads "Sim"
    // in this one.
    abre(q, sqlRequisicoesFuncionarios(), {.atendida = 3, .cancelada = 1});
    ASSERT_EQ(numeros(q), QStringLiteral("1008"));
    EXPECT_EQ(texto(q, "ATENDIDA"), QStringLiteral("Sim"));
    EXPECT_EQ(texto(q, "NOME_FUNCIONARIO"), QStringLiteral("Carla Dias"));
    EXPECT_EQ(texto(q, "Requisição"), QStringLiteral("2026 /  000001008"));
    abre(q, sqlRequisicoesFuncionarios(), {.atendida = 1});
    EXPECT_EQ(numeros(q), QString()) << "cancelled: not in the attended branch";

    // Short numbers get the leading zeros.
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET NUMERO_REQUISICAO = 7 WHERE NUMERO_REQUISICAO = 1002"));
    abre(q, sqlRequisicoesMateriais(), {});
    // 1002 has just been renumbered, so it is found under 7, padded with eight zeros.
    ASSERT_TRUE(posiciona(q, 7));
    EXPECT_EQ(texto(q, "Requisição"), QStringLiteral("2026 /  000000007"));
}

TEST_F(RegistrosTest, ExpiracaoSoNaListaDeMateriaisEComCancelamentoAutomatico) {
    // A derived date (the day plus the company's days) arrives as a date,
    // with no type declared by the window, and the grid shows it as one.
    abre(q, sqlRequisicoesMateriais(), {});
    // The type is checked on the field itself because the grid formats by type: a date that
    // arrived as text or as a number would not be shown as a day.
    EXPECT_EQ(q.fieldByName("DATA_EXPIRACAO").dataType(), db::FieldType::DateTime);
    ASSERT_TRUE(posiciona(q, 1001));
    // 9 December 2026 plus 30 days is 8 January 2027, so the sum also crosses a month and a year.
    EXPECT_EQ(q.fieldByName("DATA_EXPIRACAO").asDateTime().date(), kHojeData.addDays(-1 + 30));
    db::DataSource ds;
    ds.setDataSet(&q);
    // The model reads q through ds, so ds is declared first and outlives it: locals are destroyed
    // in reverse order.
    db::QueryTableModel grid(&ds);
    // The column is looked up by field name, so the check does not depend on the grid's order. -1
    // means not found, and the assertion below stops the test before an invalid index is used.
    int coluna = -1;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.fieldAt(c)->fieldName() == QLatin1String("DATA_EXPIRACAO")) coluna = c;
    ASSERT_GE(coluna, 0);
    // recNo counts from 1 and model rows from 0, hence the subtraction. The cursor is still on
    // 1001 from the locate above, and the expected text is 08/01/2027.
    EXPECT_EQ(grid.data(grid.index(q.recNo() - 1, coluna)).toString(),
              kHojeData.addDays(-1 + 30).toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_TRUE(posiciona(q, 1011));
    EXPECT_EQ(q.fieldByName("DATA_EXPIRACAO").asDateTime().date(), kHojeData.addDays(-3 + 30));

    abre(q, sqlRequisicoesMateriais(), {.empresa = 2});
    ASSERT_EQ(numeros(q), QStringLiteral("1010"));
    EXPECT_TRUE(q.fieldByName("DATA_EXPIRACAO").isNull()) << "company 2 does not cancel automatically";

    abre(q, sqlRequisicoesFuncionarios(), {});
    // Absence is the expected result, so the test asks findField, which answers null for a column
    // that the statement does not return.
    EXPECT_EQ(q.findField(QStringLiteral("DATA_EXPIRACAO")), nullptr);
    EXPECT_EQ(q.findField(QStringLiteral("DATA_CANCELAMENTO")), nullptr);
}

// Each item is costed at the average of the receipts up to its requisition's date, not at today's
// average. The three requisitions lie on both sides of the receipt of 2 days ago, so a cost taken
// at the wrong date changes at least one of the totals.
TEST_F(RegistrosTest, CustoTotalSomaQuantidadeVezesCustoMedioNaDataDaRequisicao) {
    lancaEstoque();
    abre(q, sqlRequisicoesMateriais(), {.atendida = 2});
    ASSERT_TRUE(posiciona(q, 1004));
    // 1004 is 4 days old and sees only the first receipt: 5 units at 2.50 make 12.50.
    EXPECT_DOUBLE_EQ(q.fieldByName("CUSTO_TOTAL").asFloat(), 5 * 2.5) << "before the second receipt";
    ASSERT_TRUE(posiciona(q, 1011));
    // 1011 is 3 days old, also before the second receipt: 2 units at 2.50 and 3 at 1.50 make 9.50.
    EXPECT_DOUBLE_EQ(q.fieldByName("CUSTO_TOTAL").asFloat(), 2 * 2.5 + 3 * 1.5);
    ASSERT_TRUE(posiciona(q, 1001));
    // 1001 is 1 day old and sees both receipts: 2 units at 3.50 make 7.00.
    EXPECT_DOUBLE_EQ(q.fieldByName("CUSTO_TOTAL").asFloat(), 2 * 3.5) << "after the second receipt";
    ASSERT_TRUE(posiciona(q, 1002));
    // A requisition with no items has a null total, not zero, and keeps its row in the list.
    EXPECT_TRUE(q.fieldByName("CUSTO_TOTAL").isNull()) << "no items";
}

TEST_F(RegistrosTest, AtributosDoTipoAlmoxarifadosOrdensClienteEBem) {
    // 7001 is a fleet order and 8001 an industrial one. Movement type 5 points to fleet orders and
    // 6 to industrial ones, so the last two updates cross them on purpose.
    exec(QStringLiteral(
        "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 5, SEQUENCIAL_ORDEM_SERVICO = 7001"
        " WHERE NUMERO_REQUISICAO = 1001;"
        "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 6, SEQUENCIAL_ORDEM_SERVICO = 8001"
        " WHERE NUMERO_REQUISICAO = 1002;"
        "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 7, CODIGO_CLIENTE = 1, ID_BEM = 900"
        " WHERE NUMERO_REQUISICAO = 1003;"
        // A fleet order's number under an industrial type and vice versa
        // name no order.
        "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 6, SEQUENCIAL_ORDEM_SERVICO = 7001"
        " WHERE NUMERO_REQUISICAO = 1004;"
        "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 5, SEQUENCIAL_ORDEM_SERVICO = 8001"
        " WHERE NUMERO_REQUISICAO = 1005;"));
    abre(q, sqlRequisicoesMateriais(), {.atendida = 2, .cancelada = 1});
    // The same eight rows as before the updates: the lookups for orders, client and asset must
    // neither drop a requisition that has no match nor repeat one that has.
    EXPECT_EQ(numeros(q), QStringLiteral("1001 1002 1003 1011 1004 1005 1007 1006"));

    ASSERT_TRUE(posiciona(q, 1001));
    EXPECT_EQ(texto(q, "DESCRICAO_TIPO_MOVIMENTACAO"), QStringLiteral("Requisição para OS de Frota"));
    EXPECT_EQ(texto(q, "INFORMAR_ORDEM_SERVICO"), QStringLiteral("1"));
    EXPECT_EQ(texto(q, "ORDEM_SERVICO"), QStringLiteral("F"));
    EXPECT_EQ(texto(q, "DESC_OS_FROTAS"), QStringLiteral("1-Caminhão Basculante"));
    // The order key fills only the columns of its own kind; the industrial ones stay null for a
    // fleet type.
    EXPECT_TRUE(q.fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").isNull());

    ASSERT_TRUE(posiciona(q, 1002));
    EXPECT_EQ(texto(q, "ORDEM_SERVICO"), QStringLiteral("I"));
    EXPECT_EQ(texto(q, "REQUER_OBJETO_CUSTO"), QStringLiteral("1"));
    // The number shown is the order's own, 501, not the key 8001 stored in the requisition.
    EXPECT_EQ(q.fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").asFloat(), 501);
    EXPECT_EQ(texto(q, "DESC_OS_MANUTENCAO_INDUSTRIAL"), QStringLiteral("Troca de rolamento"));
    EXPECT_TRUE(q.fieldByName("DESC_OS_FROTAS").isNull());

    ASSERT_TRUE(posiciona(q, 1003));
    EXPECT_EQ(texto(q, "RAZAO_SOCIAL_CLIENTE"), QStringLiteral("Cliente Alfa Ltda"));
    // ID_BEM 900 is the stored key; 9000 is the code that the asset carries for display.
    EXPECT_EQ(q.fieldByName("CODIGO_BEM").asFloat(), 9000);
    EXPECT_EQ(texto(q, "DESCRICAO_BEM"), QStringLiteral("Caminhão Basculante"));
    EXPECT_TRUE(q.fieldByName("DESC_OS_FROTAS").isNull());

    ASSERT_TRUE(posiciona(q, 1004));
    EXPECT_TRUE(q.fieldByName("DESC_OS_FROTAS").isNull());
    // The movement type decides which kind of order is searched. Key 7001 exists, but not among
    // the industrial orders, so both order columns are empty and the requisition is still listed.
    EXPECT_TRUE(q.fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").isNull()) << "7001 is no industrial order";
    ASSERT_TRUE(posiciona(q, 1005));
    EXPECT_TRUE(q.fieldByName("DESC_OS_FROTAS").isNull()) << "8001 is no fleet order";
    EXPECT_TRUE(q.fieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL").isNull());

    ASSERT_TRUE(posiciona(q, 1011));
    // 1011 was left out of the updates: as a transfer it has both warehouses and neither client
    // nor asset.
    EXPECT_EQ(texto(q, "CLASSIFICACAO"), QStringLiteral("T"));
    EXPECT_EQ(texto(q, "NOME_ALMOXARIFADO_ORIGEM"), QStringLiteral("Almoxarifado Central"));
    EXPECT_EQ(texto(q, "NOME_ALMOXARIFADO_DESTINO"), QStringLiteral("Almoxarifado Oficina"));
    EXPECT_TRUE(q.fieldByName("RAZAO_SOCIAL_CLIENTE").isNull());
    EXPECT_TRUE(q.fieldByName("DESCRICAO_BEM").isNull());
}

// Exercises each key of the default order, then replaces the whole clause as a click on a column
// title would.
TEST_F(RegistrosTest, OrdemPorDataDescendenteNumeroEAnoEOrdenacaoPorTitulo) {
    // Same date, numbers out of order; same number in two years.
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET DATA = DATA - 2 WHERE NUMERO_REQUISICAO = 1001;"
                        "UPDATE ORBEX_MAT.REQUISICAO SET ANO_REQUISICAO = 2025, NUMERO_REQUISICAO = 1002,"
                        " DATA = DATA + 1, SOLICITANTE = 'BRUNO' WHERE NUMERO_REQUISICAO = 1003;"));
    abre(q, sqlRequisicoesMateriais(), {});
    QStringList chaves;
    // The year and number are read row by row because 1002 now occurs in two years, and a search
    // by number could not tell the two apart.
    for (int r = 0; r < q.recordCount(); ++r) {
        db::Query::RowScope linha(q, r);
        chaves << texto(q, "ANO_REQUISICAO") + '/' + texto(q, "NUMERO_REQUISICAO");
    }
    // After the updates both 1002 rows are 2 days old and tie on number, so the year decides, 2025
    // first. 1001 and 1011 are both 3 days old, so the number decides.
    EXPECT_EQ(chaves, (QStringList{"2025/1002", "2026/1002", "2026/1001", "2026/1011"}));

    // The title sort cuts the text at the marker and orders the union by a
    // result column.
    q.close();
    q.setSql(OrdenaSqlEntryGrid(sqlRequisicoesMateriais().join(u'\n'),
                                QStringLiteral("ORDER BY SOLICITANTE DESC, NUMERO_REQUISICAO DESC")));
    // A new text brings new parameters, so the filter is bound again, in the same order of steps
    // as in abre.
    vincula(q, {});
    q.open();
    // By default 1001 comes before 1011; here the order is reversed, which shows that the date and
    // the ascending number no longer take part.
    EXPECT_EQ(numeros(q), QStringLiteral("1002 1002 1011 1001"));
}

// ------------------------------------------------------------- the headers

class CabecalhoTest : public RegistrosTest {
protected:
    // The base set-up runs first, since opening the list needs its database. The update object and
    // cached updates are in place before the list opens, so edits made by a test are held in q
    // until grava.
    void SetUp() override {
        RegistrosTest::SetUp();
        requisicao::configuraAtualizacaoCabecalho(u);
        q.setCachedUpdates(true);
        q.setUpdateObject(&u);
        abre(q, sqlRequisicoesMateriais(), {});
    }
    // The order matters: applyUpdates runs the statements of u for the pending rows, and
    // commitUpdates then takes the new values over as the current ones. A post without grava
    // leaves the table as it was.
    void grava() {
        q.applyUpdates();
        q.commitUpdates();
    }
    // Reads the stored value from the table, past q and its cache. The column name goes in as text
    // because SQL cannot bind an identifier. A missing row gives null just like an empty column,
    // so tests that expect null first check with existe that the row is there.
    static QVariant coluna(const char* nome, int numero) {
        return valor(QStringLiteral("SELECT %1 FROM ORBEX_MAT.REQUISICAO WHERE ANO_REQUISICAO = 2026"
                                    " AND NUMERO_REQUISICAO = %2")
                         .arg(QString::fromLatin1(nome))
                         .arg(numero));
    }
    db::UpdateSql u;
};

TEST_F(CabecalhoTest, TextosDasInstrucoes) {
    // Joining and simplifying removes line breaks and repeated blanks, so the layout of the
    // statement can change without failing the test.
    const QString insere = u.insertSql().join(' ').simplified();
    EXPECT_TRUE(insere.startsWith(QStringLiteral("insert into ORBEX_MAT.REQUISICAO (NUMERO_REQUISICAO,")));
    EXPECT_TRUE(insere.contains(QStringLiteral(
        "(NUMERO_REQUISICAO, ANO_REQUISICAO, DATA, SOLICITANTE, AUTORIZANTE, RETIRANTE, DOCUMENTO, CODIGO_CTE,"
        " TIPO_REQUISICAO, USO_INTERNO, CODIGO_FUNCIONARIO, SEQUENCIAL_CONTROLE, OBSERVACOES,"
        " CODIGO_TIPO_MOVIMENTACAO, CODIGO_EMPRESA, CODIGO_ALMOXARIFADO_DESTINO, SEQUENCIAL_ORDEM_SERVICO,"
        " CODIGO_CLIENTE, CODIGO_ALMOXARIFADO_ORIGEM, ID_BEM, DOCUMENTO_INTEGRACAO) values")))
        << insere.toStdString();
    // One colon per parameter: 21, the same as the columns listed above.
    EXPECT_EQ(insere.count(u':'), 21);
    const QString altera = u.modifySql().join(' ').simplified();
    EXPECT_TRUE(altera.startsWith(QStringLiteral("update ORBEX_MAT.REQUISICAO set NUMERO_REQUISICAO = "
                                                 ":NUMERO_REQUISICAO, ANO_REQUISICAO = :ANO_REQUISICAO,")));
    EXPECT_TRUE(altera.endsWith(QStringLiteral("DOCUMENTO_INTEGRACAO = :DOCUMENTO_INTEGRACAO where "
                                               "NUMERO_REQUISICAO = :OLD_NUMERO_REQUISICAO and "
                                               "ANO_REQUISICAO = :OLD_ANO_REQUISICAO")));
    // The 21 assigned columns plus the two OLD_ values of the key.
    EXPECT_EQ(altera.count(u':'), 23);
    EXPECT_EQ(u.deleteSql().join(' ').simplified(),
              QStringLiteral("delete from ORBEX_MAT.REQUISICAO where NUMERO_REQUISICAO = :OLD_NUMERO_REQUISICAO"
                             " and ANO_REQUISICAO = :OLD_ANO_REQUISICAO"));
    // These columns are computed by the list or filled on the server, and an edit of the row must
    // not write them. The word boundaries keep a name from matching inside a longer one, since an
    // underscore counts as part of the word.
    for (const char* nunca : {"ID_REQUISICAO", "ATENDIDA", "SITUACAO", "DATA_CANCELAMENTO", "DATA_CRIACAO",
                              "USUARIO_CRIACAO"})
        for (const QStringList* s : {&u.insertSql(), &u.modifySql(), &u.deleteSql()})
            EXPECT_FALSE(s->join(' ').contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(nunca))))
                << nunca;
}

TEST_F(CabecalhoTest, InsereAlteraEExclui) {
    // Insert: the display and server columns of the row are not written.
    q.append();
    // 555, and further down "Não", "A" and "OUTRO", are put in columns that must not be stored.
    // The checks on the table would find them if one reached the insert.
    q.fieldByName("ID_REQUISICAO").setAsFloat(555);  // as the list window draws it
    q.fieldByName("ATENDIDA").setAsString(QStringLiteral("Não"));
    q.fieldByName("NUMERO_REQUISICAO").setAsFloat(2001);
    q.fieldByName("ANO_REQUISICAO").setAsFloat(2026);
    q.fieldByName("DATA").setAsDateTime(kHojeData.startOfDay());
    q.fieldByName("SOLICITANTE").setAsString(QStringLiteral("ANA"));
    q.fieldByName("TIPO_REQUISICAO").setAsString(QStringLiteral("A"));
    q.fieldByName("CODIGO_FUNCIONARIO").setAsFloat(1);
    q.fieldByName("CODIGO_EMPRESA").setAsFloat(1);
    q.fieldByName("CODIGO_TIPO_MOVIMENTACAO").setAsFloat(3);
    q.fieldByName("CODIGO_ALMOXARIFADO_ORIGEM").setAsFloat(10);
    q.fieldByName("CODIGO_ALMOXARIFADO_DESTINO").setAsFloat(11);
    q.fieldByName("OBSERVACOES").setAsString(QStringLiteral("Nova transferência"));
    q.fieldByName("DOCUMENTO_INTEGRACAO").setAsString(QStringLiteral("DOC-1"));
    q.fieldByName("SITUACAO").setAsString(QStringLiteral("A"));
    q.fieldByName("USUARIO_CRIACAO").setAsString(QStringLiteral("OUTRO"));
    // post only closes the edit and keeps the row in the cache; the insert runs in grava.
    q.post();
    grava();
    ASSERT_TRUE(existe(2001));
    const QVariant id = coluna("ID_REQUISICAO", 2001);
    EXPECT_FALSE(id.isNull()) << "filled by the column default";
    EXPECT_NE(id.toDouble(), 555);
    EXPECT_TRUE(coluna("ATENDIDA", 2001).isNull());
    EXPECT_TRUE(coluna("SITUACAO", 2001).isNull());
    EXPECT_TRUE(coluna("DATA_CANCELAMENTO", 2001).isNull());
    // The creating user comes from the session, which is ANA, and not from the "OUTRO" set in the
    // row.
    EXPECT_EQ(coluna("USUARIO_CRIACAO", 2001).toString(), QStringLiteral("ANA"));
    EXPECT_FALSE(coluna("DATA_CRIACAO", 2001).isNull());
    EXPECT_EQ(coluna("OBSERVACOES", 2001).toString(), QStringLiteral("Nova transferência"));
    EXPECT_EQ(coluna("DOCUMENTO_INTEGRACAO", 2001).toString(), QStringLiteral("DOC-1"));
    EXPECT_EQ(coluna("CODIGO_ALMOXARIFADO_DESTINO", 2001).toDouble(), 11);
    EXPECT_EQ(coluna("DATA", 2001).toDateTime().date(), kHojeData);

    // Read back through the list.
    abre(q, sqlRequisicoesMateriais(), {});
    // The display columns are known only after a new read: the label, the padded number and the
    // warehouse name are computed by the statement and not by the insert.
    ASSERT_TRUE(posiciona(q, 2001));
    EXPECT_EQ(q.fieldByName("ID_REQUISICAO").asFloat(), id.toDouble());
    EXPECT_EQ(texto(q, "ATENDIDA"), QStringLiteral("Não"));
    EXPECT_EQ(texto(q, "Requisição"), QStringLiteral("2026 /  000002001"));
    EXPECT_EQ(texto(q, "NOME_ALMOXARIFADO_DESTINO"), QStringLiteral("Almoxarifado Oficina"));
    EXPECT_EQ(texto(q, "USUARIO_CRIACAO"), QStringLiteral("ANA"));
    // 2001 is dated today and so goes ahead of 1001, dated yesterday.
    EXPECT_EQ(numeros(q), QStringLiteral("2001 1001 1002 1003 1011"));

    // Modify, the key included: the old key finds the row.
    q.edit();
    // Changing the key works because the update searches by the OLD_ values, 2001 and 2026, while
    // it writes 2002.
    q.fieldByName("NUMERO_REQUISICAO").setAsFloat(2002);
    q.fieldByName("AUTORIZANTE").setAsString(QStringLiteral("BRUNO"));
    // clear must reach the table as null, replacing the text stored by the insert.
    q.fieldByName("OBSERVACOES").clear();
    q.fieldByName("ATENDIDA").setAsString(QStringLiteral("Sim"));
    q.post();
    grava();
    EXPECT_FALSE(existe(2001));
    ASSERT_TRUE(existe(2002));
    EXPECT_EQ(coluna("AUTORIZANTE", 2002).toString(), QStringLiteral("BRUNO"));
    EXPECT_TRUE(coluna("OBSERVACOES", 2002).isNull());
    EXPECT_TRUE(coluna("ATENDIDA", 2002).isNull());
    EXPECT_EQ(coluna("ID_REQUISICAO", 2002).toDouble(), id.toDouble()) << "the id stays";
    // The 11 requisitions of the fixture plus this one: the change of key moved the row and did
    // not add another.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO")).toInt(), 12);

    // Delete.
    ASSERT_TRUE(posiciona(q, 2002));
    // The delete also searches by the OLD_ values. They are those of 2002 by now, because the
    // previous grava took the new key over.
    q.remove();
    grava();
    EXPECT_FALSE(existe(2002));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO")).toInt(), 11);
}

TEST_F(CabecalhoTest, AlteraEExcluiUmaRequisicaoDaListaDeFuncionarios) {
    // Only the text of q changes here; the update object and cached updates from SetUp stay in
    // force.
    abre(q, sqlRequisicoesFuncionarios(), {});
    ASSERT_TRUE(posiciona(q, 1008));
    q.edit();
    q.fieldByName("RETIRANTE").setAsString(QStringLiteral("Carla"));
    q.post();
    grava();
    EXPECT_EQ(coluna("RETIRANTE", 1008).toString(), QStringLiteral("Carla"));
    // The update writes all 21 columns, not just the edited one. A column that this list failed to
    // return would be overwritten with null, so two untouched ones are checked.
    EXPECT_EQ(coluna("TIPO_REQUISICAO", 1008).toString(), QStringLiteral("F"));
    EXPECT_EQ(coluna("CODIGO_FUNCIONARIO", 1008).toDouble(), 3);
    q.remove();
    grava();
    EXPECT_FALSE(existe(1008));
}

// --------------------------------------------------------------- the items

class ItensTest : public RegistrosTest {
protected:
    // The item counterpart of abre, with the same order of steps. The year is fixed at 2026, so
    // only the number selects the requisition.
    void abreItens(int numero) {
        q.close();
        q.setSql(sqlItensRequisicao());
        q.paramByName(QStringLiteral("ANO_REQUISICAO")).setAsFloat(2026);
        q.paramByName(QStringLiteral("NUMERO_REQUISICAO")).setAsFloat(numero);
        q.open();
    }
    QString materiais() {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            db::Query::RowScope linha(q, r);
            out << texto(q, "CODIGO_MATERIAL") + ':' + texto(q, "CODIGO_CONTA_CONTABIL");
        }
        // The items are sorted here, so the result does not depend on the order in which the query
        // returns them. An item without an account prints as "100:", with nothing after the colon.
        out.sort();
        return out.join(u' ');
    }
    // Two accounts of company 1 and a commitment booking to the second.
    void contas() {
        // Several accounts are needed to expose a join that is not tied to one: it would repeat an
        // item once for each. Only 32 is reached through commitment 7.
        exec(QStringLiteral(
            "INSERT INTO ORBEX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA) VALUES"
            " (31, 3101, 'Material de consumo', 1), (32, 3102, 'Manutenção', 1), (33, 3103, 'Outras', 1);"
            "INSERT INTO ORBEX_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, CODIGO_CONTA_CONTABIL) VALUES"
            " (7, 'Empenho de manutenção', 32);"));
    }
};

TEST_F(ItensTest, UmaLinhaPorItemSemContasNoCadastro) {
    abreItens(1011);
    // With no account registered, both items must still come back, each with an empty account.
    EXPECT_EQ(materiais(), QStringLiteral("100: 101:")) << "the original join dropped every item here";
    abreItens(1004);
    EXPECT_EQ(materiais(), QStringLiteral("100:"));
    abreItens(1001);
    // A requisition without items gives no rows at all, not one row of nulls.
    EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(ItensTest, ContaSoDoEmpenhoEUmaLinhaPorItem) {
    contas();
    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET CODIGO_EMPENHO = 7 WHERE NUMERO_REQUISICAO = 1011"
                        " AND CODIGO_MATERIAL = 101"));
    abreItens(1011);
    // Only 101 has the commitment, so it gets account 32 through it. 100 has none and stays
    // without an account, although three exist.
    EXPECT_EQ(materiais(), QStringLiteral("100: 101:32"))
        << "an item without commitment once, not once per account";
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO_MATERIAL"), 101));
    EXPECT_EQ(texto(q, "DESCRICAO"), QStringLiteral("Manutenção"));
    EXPECT_EQ(texto(q, "Descricao_Empenho"), QStringLiteral("Empenho de manutenção"));
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO_MATERIAL"), 100));
    EXPECT_TRUE(q.fieldByName("DESCRICAO").isNull());
    EXPECT_TRUE(q.fieldByName("Descricao_Empenho").isNull());
}

// Puts an inner join in place of the LEFT JOIN in the current statement and shows how the item
// rows then depend on the accounts registered. It serves as a warning to whoever edits that join.
TEST_F(ItensTest, AJuncaoOriginalRepetiaOuPerdiaItens) {
    // The join of the original text, in ANSI form: what the mend avoids.
    QStringList original = sqlItensRequisicao();
    // The search needs the whole line, leading blanks included. If the line is reworded in the
    // statement, the assertion below stops the test instead of letting it run on unchanged text.
    const qsizetype i = original.indexOf(QStringLiteral(
        "    LEFT JOIN ORBEX_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = E.CODIGO_CONTA_CONTABIL"));
    ASSERT_GE(i, 0);
    // For an item without a commitment NVL falls back to C's own code, so the condition compares C
    // with itself and holds for every account.
    original[i] = QStringLiteral(
        "    JOIN ORBEX_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = "
        "NVL(E.CODIGO_CONTA_CONTABIL,C.CODIGO_CONTA_CONTABIL)");
    const auto abreOriginal = [&] {
        q.close();
        q.setSql(original);
        q.paramByName(QStringLiteral("ANO_REQUISICAO")).setAsFloat(2026);
        q.paramByName(QStringLiteral("NUMERO_REQUISICAO")).setAsFloat(1011);
        q.open();
    };
    abreOriginal();
    // An inner join with an empty table gives nothing, so both items of 1011 disappear.
    EXPECT_EQ(q.recordCount(), 0) << "no account: every item lost";
    contas();
    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET CODIGO_EMPENHO = 7 WHERE NUMERO_REQUISICAO = 1011"
                        " AND CODIGO_MATERIAL = 101"));
    abreOriginal();
    // 100 has no commitment and matches 31, 32 and 33; 101 matches only 32. Two items become four
    // rows.
    EXPECT_EQ(materiais(), QStringLiteral("100:31 100:32 100:33 101:32")) << "once per account";
    // The same data through the statement as it stands gives one row per item again.
    abreItens(1011);
    EXPECT_EQ(materiais(), QStringLiteral("100: 101:32"));
}

TEST_F(ItensTest, ValoresDoItem) {
    lancaEstoque();
    // Fills the optional links of item 101 only, so item 100 next to it stays as the plain case.
    exec(QStringLiteral(
        "INSERT INTO ORBEX_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (40, 'Oficina');"
        "INSERT INTO ORBEX_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, CODIGO_ALMOXARIFADO, DESCRICAO)"
        " VALUES (1, 10, 'Corredor A');"
        "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET CODIGO_OBJETO_CUSTO = 40, ID_BEM = 902, QUANTIDADE_DIGITADA_RET = 3,"
        " QUANTIDADE_TRANSFERIDA = 1 WHERE NUMERO_REQUISICAO = 1011 AND CODIGO_MATERIAL = 101;"));
    abreItens(1011);
    ASSERT_EQ(q.recordCount(), 2);
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO_MATERIAL"), 100));
    EXPECT_EQ(texto(q, "Nome Material"), QStringLiteral("Papel A4"));
    // 1011 is 3 days old, so the receipt of 2 days ago does not count and the average is still
    // 2.50. With 2 units the value of the issue is 5.00.
    EXPECT_DOUBLE_EQ(q.fieldByName("CUSTO_MEDIO").asFloat(), 2.5);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_SAIDA").asFloat(), 5.0);
    EXPECT_EQ(texto(q, "Descricao Almoxarifado"), QStringLiteral("Almoxarifado Central"));
    EXPECT_EQ(texto(q, "UNIDADE_MEDIDA"), QStringLiteral("Unidade"));
    EXPECT_EQ(texto(q, "CONTROLA_COTA_CONSUMO"), QStringLiteral("0"));
    EXPECT_EQ(q.fieldByName("CODIGO_TIPO_MOVIMENTACAO").asFloat(), 3);
    EXPECT_FALSE(q.fieldByName("USUARIO_CRIACAO").isNull());
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO_MATERIAL"), 101));
    EXPECT_DOUBLE_EQ(q.fieldByName("CUSTO_MEDIO").asFloat(), 1.5);
    // 3 units at an average of 1.50.
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_SAIDA").asFloat(), 4.5);
    EXPECT_EQ(texto(q, "Descrição Objeto Custo"), QStringLiteral("Oficina"));
    // The item stores ID_BEM 902; the list shows the code 9002 that belongs to it.
    EXPECT_EQ(q.fieldByName("codigo_bem").asFloat(), 9002);
    EXPECT_EQ(texto(q, "descricao_bem"), QStringLiteral("Prensa Hidráulica"));
    EXPECT_EQ(q.fieldByName("RETORNO").asFloat(), 2);
    EXPECT_EQ(q.fieldByName("RECEBIDA").asFloat(), 1);
    // An address for warehouse 10 was inserted above, but being in the same warehouse is not
    // enough to link it to the item.
    EXPECT_TRUE(q.fieldByName("ENDERECO_ALMOXARIFADO").isNull()) << "no stock record for the address";
}

TEST_F(ItensTest, InstrucoesDosItens) {
    db::UpdateSql u;
    requisicao::configuraAtualizacaoItens(u);
    EXPECT_TRUE(u.insertSql().first().startsWith(QStringLiteral("insert /*PRG# 2055*/ into ORBEX_MAT.ITEM_REQUISICAO")));
    EXPECT_TRUE(u.modifySql().first().startsWith(QStringLiteral("update /*PRG# 2055*/ ORBEX_MAT.ITEM_REQUISICAO")));
    EXPECT_TRUE(u.deleteSql().first().startsWith(QStringLiteral("delete /*PRG# 2055*/ from ORBEX_MAT.ITEM_REQUISICAO")));
    const QString chave = QStringLiteral(
        "where CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL and ANO_REQUISICAO = :OLD_ANO_REQUISICAO and "
        "NUMERO_REQUISICAO = :OLD_NUMERO_REQUISICAO");
    EXPECT_TRUE(u.modifySql().join(' ').simplified().endsWith(chave));
    EXPECT_TRUE(u.deleteSql().join(' ').simplified().endsWith(chave));
    // One parameter per inserted column, the three that form the key included.
    EXPECT_EQ(u.insertSql().join(' ').count(u':'), 11);
    // Eight assigned columns plus the three OLD_ values of the key.
    EXPECT_EQ(u.modifySql().join(' ').count(u':'), 8 + 3);
    // The material is not among the assigned columns, so changing it in a row would not change the
    // stored item. The search does not hit the where clause, where OLD_ follows the colon.
    EXPECT_FALSE(u.modifySql().join(' ').contains(QStringLiteral("= :CODIGO_MATERIAL")));
    EXPECT_TRUE(sqlItensRequisicao().first().startsWith(QStringLiteral("SELECT /*PRG# 2055*/")));
    // The outer joins are written in ANSI form; Oracle's (+) must not come back into the text.
    EXPECT_FALSE(sqlItensRequisicao().join(' ').contains(QStringLiteral("(+)")));
}

TEST_F(ItensTest, InsereAlteraEExcluiItens) {
    db::UpdateSql u;
    requisicao::configuraAtualizacaoItens(u);
    // Set before the list opens, as CabecalhoTest does, so that the rows appended below are held
    // in the cache.
    q.setCachedUpdates(true);
    q.setUpdateObject(&u);
    // 1001 has no items, so the list opens empty and the two rows added are the only ones.
    abreItens(1001);
    q.append();
    q.fieldByName("CODIGO_MATERIAL").setAsFloat(100);
    q.fieldByName("ANO_REQUISICAO").setAsFloat(2026);
    q.fieldByName("NUMERO_REQUISICAO").setAsFloat(1001);
    q.fieldByName("CODIGO_ALMOXARIFADO").setAsFloat(10);
    q.fieldByName("QUANTIDADE_REQUISITADA").setAsFloat(4);
    q.fieldByName("QUANTIDADE_APROVADA").setAsFloat(0);
    q.fieldByName("QUANTIDADE_DIGITADA").setAsFloat(4);
    q.fieldByName("CODIGO_UNIDADE_DIGITADA").setAsString(QStringLiteral("UN"));
    q.fieldByName("QUANTIDADE_RETIRADA").setAsFloat(99);  // display only
    q.post();
    q.append();
    q.fieldByName("CODIGO_MATERIAL").setAsFloat(101);
    q.fieldByName("ANO_REQUISICAO").setAsFloat(2026);
    q.fieldByName("NUMERO_REQUISICAO").setAsFloat(1001);
    q.fieldByName("CODIGO_ALMOXARIFADO").setAsFloat(11);
    q.fieldByName("QUANTIDADE_REQUISITADA").setAsFloat(1);
    q.fieldByName("ID_BEM").setAsFloat(900);
    q.post();
    // One call writes both pending inserts.
    q.applyUpdates();
    q.commitUpdates();
    // Reads the stored item, past the cache. It gives null both for an empty column and for a
    // missing row, which the check after the delete relies on.
    const auto item = [](const char* coluna, int material) {
        return valor(QStringLiteral("SELECT %1 FROM ORBEX_MAT.ITEM_REQUISICAO WHERE ANO_REQUISICAO = 2026"
                                    " AND NUMERO_REQUISICAO = 1001 AND CODIGO_MATERIAL = %2")
                         .arg(QString::fromLatin1(coluna))
                         .arg(material));
    };
    EXPECT_EQ(item("QUANTIDADE_REQUISITADA", 100).toDouble(), 4);
    EXPECT_EQ(item("CODIGO_UNIDADE_DIGITADA", 100).toString(), QStringLiteral("UN"));
    // The 99 stayed in the row on screen: the insert has no parameter for that column.
    EXPECT_TRUE(item("QUANTIDADE_RETIRADA", 100).isNull());
    EXPECT_EQ(item("ID_BEM", 101).toDouble(), 900);
    EXPECT_EQ(item("CODIGO_ALMOXARIFADO", 101).toDouble(), 11);

    // Reopened so that the edit and the delete start from rows read from the table, with their
    // keys as stored.
    abreItens(1001);
    ASSERT_EQ(q.recordCount(), 2);
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO_MATERIAL"), 100));
    q.edit();
    q.fieldByName("QUANTIDADE_REQUISITADA").setAsFloat(6);
    q.fieldByName("QUANTIDADE_APROVADA").setAsFloat(6);
    q.fieldByName("CODIGO_EMPENHO").setAsFloat(7);
    q.post();
    ASSERT_TRUE(q.locate(QStringLiteral("CODIGO_MATERIAL"), 101));
    q.remove();
    // A single call carries the pending update of 100 and the pending delete of 101.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(item("QUANTIDADE_REQUISITADA", 100).toDouble(), 6);
    EXPECT_EQ(item("QUANTIDADE_APROVADA", 100).toDouble(), 6);
    EXPECT_EQ(item("CODIGO_EMPENHO", 100).toDouble(), 7);
    EXPECT_TRUE(item("CODIGO_MATERIAL", 101).isNull()) << "deleted";
    // The fixture has three items, one in 1004 and two in 1011; with two added and one deleted,
    // four remain.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO")).toInt(), 4);
}

// Maps the two choices, not attended and attended, to the value that the lists bind as ATENDIDA.
// Neither gives 3, which matches no row, so the cancelled and expired flags can still be used
// alone.
TEST_F(RegistrosTest, ParametroAtendida) {
    EXPECT_EQ(requisicao::parametroAtendida(true, false), 0);
    EXPECT_EQ(requisicao::parametroAtendida(false, true), 1);
    EXPECT_EQ(requisicao::parametroAtendida(true, true), 2);
    EXPECT_EQ(requisicao::parametroAtendida(false, false), 3);
}

// Checks what other tests take for granted: the 11 requisitions behind the counts 12 and 11, and
// the session user ANA behind the creation column. If this fails, look here before the failures
// above.
TEST_F(RequisicaoTest, FixtureLoads) {
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO")).toInt(), 11);
    EXPECT_EQ(valor(QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("ANA"));
    EXPECT_TRUE(existe(1011));
}
