// Benchmark of the purchase request list and of one request's save.
//
// (a) The list for a year with every situation checked, as the list window's
// MainTable opens it (the company with the most requests, the last 365 days
// up to the server's date), against one plain SQLite statement reading the
// same rows with the same columns over the base tables (the situation
// filter written with constants).
// (b) One request's save: the twenty-two checks (solicitacao::
// verificaSolicitacao, every statement whose condition holds for the
// request) and the insert through the list's update statements, in one
// transaction rolled back after each save; against the same reads and the
// same insert as plain SQLite statements on the same connection, prepared on
// each save as the data layer does, rolled back likewise.
//
// The request is found in the data: a user with purchase rights and an
// employee with a cost object, and a stocked material of his groups that
// passes every check.
//
// Usage: bench_solicitacao --db DIR   (a folder made by orbex-db init --scale N or --demo)
//        bench_solicitacao --demo     (generates the demo in a temporary folder)
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "database/U_Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"
#include "purchase_requests/VerificaSolicitacao.h"
#include "suite/DayNumber.h"
#include "suite/DemoData.h"
#include "suite/Installation.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "Timing.h"

namespace {

using bench::medianMillis;

using Clock = std::chrono::steady_clock;

// Ends the process with status 1 after naming the step. The noreturn mark is what lets
// procuraPedido finish with this call and no return value.
[[noreturn]] void falha(const char* o, const char* msg) {
    std::fprintf(stderr, "bench_solicitacao: %s: %s\n", o, msg);
    std::exit(1);
}

// One plain statement: prepared, bound by position, stepped to the end.
class Plain {
public:
    // Prepares on construction, so a Plain built inside a timed block counts the compile of its
    // SQL as part of the measured cost. An object serves one run: run does not reset the
    // statement.
    Plain(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) falha(sql, sqlite3_errmsg(db));
    }
    ~Plain() { sqlite3_finalize(st_); }
    // The binders return the object, so that constructor, bindings and run chain in one expression
    // and the statement is finalized at its end.
    Plain& d(int i, double v) { sqlite3_bind_double(st_, i, v); return *this; }
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the caller's string need not
    // outlive the call.
    Plain& t(int i, const std::string& v) { sqlite3_bind_text(st_, i, v.c_str(), -1, SQLITE_TRANSIENT); return *this; }
    Plain& n(int i) { sqlite3_bind_null(st_, i); return *this; }
    // Steps through the whole result and returns the number of rows; column values are not read. A
    // statement that yields no rows, such as the INSERT in salvaSimples, returns 0.
    int run() {
        int rows = 0, rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) ++rows;
        // Anything but SQLITE_DONE after the last row is an error, for example a constraint
        // refusing the insert, and it stops the benchmark instead of being timed as a short run.
        if (rc != SQLITE_DONE) falha("step", sqlite3_errmsg(db_));
        return rows;
    }

private:
    // Borrowed from the session; used to fetch the error text.
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) falha(sql, err ? err : "?");
}

// The situation filter of the list with every box checked, for write-off in
// use (1) or not (0).
std::string filtroSituacao(int baixa) {
    // With write-off in use, this condition is added to the five open situations, so a request
    // with a DATA_BAIXA can match just the branch added at the end. Without it the column is
    // ignored.
    const std::string viva = baixa == 1 ? " AND S.DATA_BAIXA IS NULL" : "";
    // ORDEM_COMPRA is a column computed by the inner SELECT in lista, so this filter has to stand
    // outside that subquery. Example: APROVADO 'S' with process 0 or null meets the second branch;
    // with process 12 and ORDEM_COMPRA 0 it meets the fourth; with ORDEM_COMPRA 12 the fifth.
    // Branches may overlap without doubling a row, since they are joined by OR in one WHERE.
    std::string f = "((S.APROVADO = 'P'" + viva + ") OR (S.APROVADO = 'S' AND IFNULL(S.NUMERO_PROCESSO, 0) = 0" + viva +
                    ") OR (S.APROVADO = 'N'" + viva +
                    ") OR (IFNULL(S.NUMERO_PROCESSO, 0) <> 0 AND ORDEM_COMPRA = 0 AND S.APROVADO <> 'N'" + viva +
                    ") OR (ORDEM_COMPRA > 0" + viva + ")";
    if (baixa == 1) f += " OR (S.DATA_BAIXA IS NOT NULL)";
    // Closes the outer parenthesis opened at the start of f, which keeps the OR chain one single
    // condition wherever it is appended.
    return f + ")";
}

// ---- (a) the list -------------------------------------------------------------

void lista(sqlite3* db, int baixa) {
    // Measures three readings of the same rows: the module's list, the plain statement, and the
    // plain statement through the data layer. The Query objects are given no connection here; main
    // has put the session into its Database before the call.
    db::Query empresas;
    empresas.setSql({QStringLiteral("SELECT CODIGO_EMPRESA, COUNT(*) N FROM ORBEX_MAT.SOLICITACAO_COMPRA"
                                    " WHERE DATA >= TRUNC(SYSDATE) - 365 GROUP BY CODIGO_EMPRESA ORDER BY 2 DESC")});
    empresas.open();
    // The company is read from the first row, so an empty result must end the run here.
    if (empresas.isEmpty()) falha("list", "no purchase request in the last year");
    const double empresa = empresas.field(0).asFloat();
    // Read once and used for both sides, so the module's list and the plain statement cover the
    // same days.
    const QDate hoje = suite::ServerClock::now().date();

    db::Query mainTable;
    mainTable.setSql(solicitacao::sql::kMainTable);
    // DATA is held as a day number, as the bindings of the plain statement show, so the date
    // columns are declared as DateTime before the dataset is opened.
    for (const char* f : {"DATA", "PREVISAO_ENTREGA", "DATA_APROVACAO", "DATA_BAIXA"})
        mainTable.setFieldType(QString::fromLatin1(f), db::FieldType::DateTime);
    mainTable.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
    // The six flags set to 'S' are the counterpart of the constants in filtroSituacao; leaving one
    // out would make the two sides read different rows.
    for (const char* s : {"AGUARDANDO", "APROVADA", "NAO_APROVADA", "EM_COMPRA", "COMPRADA", "BAIXADA"})
        mainTable.paramByName(QString::fromLatin1(s)).setAsString(QStringLiteral("S"));
    mainTable.paramByName(QStringLiteral("UTILIZA_BAIXA")).setAsInteger(baixa);
    mainTable.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(QDateTime(hoje.addDays(-365), QTime(0, 0)));
    mainTable.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(QDateTime(hoje, QTime(0, 0)));
    int rows = 0;
    // Closing before opening makes each timed run execute the query again. The record count is
    // taken inside the timed work, so its cost is included.
    const double tLista = medianMillis(7, [&] {
        mainTable.close();
        mainTable.open();
        rows = mainTable.recordCount();
    });

    // The inner SELECT computes ORDEM_COMPRA and the outer one filters on it. COALESCE turns a
    // missing order into 0; left null, it would satisfy neither "= 0" nor "> 0", and requests
    // still in purchase would drop out. The LEFT JOINs keep requests whose optional codes are
    // null.
    const std::string plain =
        "SELECT * FROM (SELECT S.*, CASE S.ORIGEM WHEN 'A' THEN 'Reposição automática' ELSE 'Usuário' END"
        " DESCRICAO_ORIGIEM, M.NOME MATERIAL, F.NOME FAMILIA, G.NOME GRUPO, U.DESCRICAO UNIDADE_MEDIDA,"
        " COALESCE((SELECT O.NUMERO_ORDEM_COMPRA FROM ORBEX_MAT.ORDEM_COMPRA O WHERE O.ANO_ORDEM_COMPRA ="
        " S.ANO_PROCESSO AND O.NUMERO_ORDEM_COMPRA = S.NUMERO_PROCESSO), 0) ORDEM_COMPRA,"
        " OS.DESCRICAO_ORDEM_SERVICO, EMP.RAZAO_SOCIAL, OC.DESCRICAO DESC_OBJETO_CUSTO_ORCAMENTO,"
        " E.DESCRICAO DESCRICAO_EMPENHO, FUNC.NOME NOME_FUNCIONARIO, ALM.NOME NOME_ALMOXARIFADO"
        " FROM ORBEX_MAT.SOLICITACAO_COMPRA S"
        " LEFT JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL"
        " LEFT JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
        " LEFT JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
        " LEFT JOIN ORBEX_MAT.UNIDADE_MEDIDA U"
        "   ON U.CODIGO_UNIDADE_MEDIDA = COALESCE(S.CODIGO_UNIDADE_MEDIDA, M.CODIGO_UNIDADE_MEDIDA)"
        " LEFT JOIN ORBEX_MAN.ORDEM_SERVICO OS ON OS.SEQUENCIAL_ORDEM_SERVICO = S.SEQUENCIAL_ORDEM_SERVICO"
        " LEFT JOIN ORBEX_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = S.CODIGO_EMPRESA"
        " LEFT JOIN ORBEX_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO_ORCAMENTO"
        " LEFT JOIN ORBEX_GER.EMPENHO E ON E.CODIGO_EMPENHO = S.CODIGO_EMPENHO"
        " LEFT JOIN ORBEX_RH.FUNCIONARIO FUNC ON FUNC.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO"
        " LEFT JOIN ORBEX_MAT.ALMOXARIFADO ALM ON ALM.CODIGO_ALMOXARIFADO = S.CODIGO_ALMOXARIFADO"
        " WHERE S.CODIGO_EMPRESA = ?1 AND S.DATA BETWEEN ?2 AND ?3) S WHERE " +
        filtroSituacao(baixa);
    const double de = suite::dayNumberFromDate(hoje.addDays(-365));
    // Moves the upper bound to the last second of today, because DATA may carry a time of day.
    // With today as 46000 the bound is 46000.99999, so a request stored as 46000.75 is still read.
    const double ate = suite::dayNumberFromDate(hoje) + 0.99999;
    int plainRows = 0;
    const double tPlain = medianMillis(7, [&] { plainRows = Plain(db, plain.c_str()).d(1, empresa).d(2, de).d(3, ate).run(); });
    // A difference in row counts is reported but does not stop the run; the ratio printed next
    // then compares unequal work and should not be relied on.
    if (plainRows != rows) std::fprintf(stderr, "bench_solicitacao: list %d rows, plain %d rows\n", rows, plainRows);
    // The floor of 0.001 ms keeps the division finite when the plain time rounds to nothing: 0.5
    // ms against 0 prints a ratio of 500.0.
    std::printf("list of company %.0f, 365 days, every situation: %d rows, median %.2f ms;"
                " plain SQLite %.2f ms; ratio %.1f\n",
                empresa, rows, tLista, tPlain, tLista / std::max(tPlain, 0.001));

    // The plain statement opened through the data layer: what the layer's
    // rows cost apart from the statement itself.
    QString porNome = QString::fromStdString(plain);
    // The data layer binds by name, so the numbered parameters are renamed. Plain text replacement
    // works because the statement has just ?1 to ?3; a ?10 would be damaged by the first
    // replacement.
    porNome.replace(QLatin1String("?1"), QLatin1String(":EMPRESA"))
        .replace(QLatin1String("?2"), QLatin1String(":DE"))
        .replace(QLatin1String("?3"), QLatin1String(":ATE"));
    db::Query camada;
    camada.setSql({porNome});
    camada.paramByName(QStringLiteral("EMPRESA")).setAsFloat(empresa);
    camada.paramByName(QStringLiteral("DE")).setAsFloat(de);
    camada.paramByName(QStringLiteral("ATE")).setAsFloat(ate);
    // Compared with tPlain this shows the cost of the layer on identical SQL; what remains between
    // this and tLista comes from the module's own statement.
    const double tCamada = medianMillis(7, [&] {
        camada.close();
        camada.open();
    });
    std::printf("  the plain statement through the data layer: %d rows, median %.2f ms; ratio %.1f\n",
                camada.recordCount(), tCamada, tCamada / std::max(tPlain, 0.001));
}

// ---- (b) one save -------------------------------------------------------------

struct Pedido {
    std::string usuario;
    // Codes are kept as double, the type taken by both setAsFloat in Bancada::salva and Plain::d
    // in salvaSimples, so both sides write the same values.
    double empresa = 0, almoxarifado = 0, material = 0, funcionario = 0, objeto = 0, empenho = 0;
    // Shared by all saves of a run. It can be reused because each save is rolled back before the
    // next one inserts it.
    double numero = 0;
};

// The list's dataset on no rows with its update statements, as the window
// has it, and the context of a save without a window.
class Bancada {
public:
    // Builds the dataset once, outside the timed saves: SQL and field types first, then
    // parameters, then the update object, and the opening last.
    Bancada(db::Database& database, const QString& usuario) : database_(database) {
        q_.setSql(solicitacao::sql::kMainTable);
        for (const char* f : {"DATA", "PREVISAO_ENTREGA", "DATA_APROVACAO", "DATA_BAIXA"})
            q_.setFieldType(QString::fromLatin1(f), db::FieldType::DateTime);
        // Clears all parameters to null before the company is set to -1, so the list opens empty
        // and the appended row is the one row in it.
        for (int i = 0; i < q_.params().count(); ++i) q_.params().at(i).clear();
        q_.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(-1);
        upd_.setInsertSql(solicitacao::sql::kInsere);
        upd_.setModifySql(solicitacao::sql::kAltera);
        upd_.setDeleteSql(solicitacao::sql::kExclui);
        // With cached updates, post leaves the new row in memory and applyUpdates sends it to the
        // database through upd_. Both steps are therefore needed in salva.
        q_.setCachedUpdates(true);
        q_.setUpdateObject(&upd_);
        q_.open();
        // The two settings are read here and not on each save, so their cost is outside the
        // measurement. A value other than 1, including text that is not a number, counts as off.
        contexto_.utilizaBaixa = ParametroConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toDouble() == 1;
        contexto_.planoContasUnificado = ParametroConfig(QStringLiteral("plano_contas_unificado")).toDouble() == 1;
        contexto_.usuario = usuario;
    }
    // main takes the write-off setting from here, so salvaSimples skips the same conditional read
    // as the module does.
    const solicitacao::ContextoSolicitacao& contexto() const { return contexto_; }

    // The checks and the insert, rolled back.
    void salva(const Pedido& p) {
        // Throws whatever a check or the insert throws, after undoing everything. procuraPedido
        // relies on this to try candidates, and the timed runs rely on it to start from the same
        // state.
        database_.startTransaction();
        try {
            q_.append();
            auto f = [this](const char* n) -> db::Field& { return q_.fieldByName(QString::fromLatin1(n)); };
            // One clock reading gives the year, the request date and the delivery date, so they
            // agree even if midnight passes during the save.
            const QDateTime agora = suite::ServerClock::now();
            f("ANO_SOLICITACAO").setAsInteger(agora.date().year());
            f("NUMERO_SOLICITACAO").setAsFloat(p.numero);
            f("CODIGO_EMPRESA").setAsFloat(p.empresa);
            f("CODIGO_ALMOXARIFADO").setAsFloat(p.almoxarifado);
            f("CODIGO_MATERIAL").setAsFloat(p.material);
            // The fixed values here and below (quantity 5, delivery in ten days, type 1, form 1,
            // priority 0) match the constants in the INSERT of salvaSimples. Change both together,
            // or the ratio compares different rows.
            f("QUANTIDADE").setAsFloat(5);
            f("DATA").setAsDateTime(agora);
            f("PREVISAO_ENTREGA").setAsDateTime(QDateTime(agora.date().addDays(10), QTime(0, 0)));
            f("TIPO").setAsInteger(1);
            f("FORMA").setAsInteger(1);
            f("PRIORIDADE").setAsInteger(0);
            f("CODIGO_FUNCIONARIO").setAsFloat(p.funcionario);
            f("CODIGO_OBJETO_CUSTO_ORCAMENTO").setAsFloat(p.objeto);
            f("CODIGO_EMPENHO").setAsFloat(p.empenho);
            // Runs while the new row is still being edited, so the checks read its fields before
            // anything is posted. A refusal arrives as an exception and the insert is not reached.
            solicitacao::verificaSolicitacao(q_, contexto_);
            q_.post();
            q_.applyUpdates();
        } catch (...) {
            // Cleans up before rethrowing, so the caller gets the original exception and a dataset
            // ready for another append.
            desfaz();
            throw;
        }
        // A successful save is undone too, which keeps p.numero free and the tables at the same
        // size for the next run.
        desfaz();
    }

private:
    // Can be called from any point of a save, so each step tests the state first. After a refused
    // check the row is still in edit and cancel drops it; after post it waits in the cache and
    // cancelUpdates drops it.
    void desfaz() {
        if (database_.inTransaction()) database_.rollback();
        if (q_.state() != db::DataSetState::Browse) q_.cancel();
        if (q_.updatesPending()) q_.cancelUpdates();
    }

    // Not owned; the Database must outlive this object.
    db::Database& database_;
    db::Query q_;
    db::UpdateSql upd_;
    solicitacao::ContextoSolicitacao contexto_;
};

// The same reads and insert as plain statements (write-off in use: A runs;
// a type 1 request: H and O run; no unified chart: D, F, G do not).
void salvaSimples(sqlite3* db, const Pedido& p, bool baixa, double agora) {
    // Runs the reads in sequence and discards their results: unlike verificaSolicitacao it decides
    // nothing, so it stands for the database work alone. The request must already have passed the
    // checks once through procuraPedido.
    const std::string& u = p.usuario;
    exec(db, "BEGIN");
    if (baixa)
        Plain(db, "SELECT DISTINCT M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_MATERIAL, M.CODIGO_ALMOXARIFADO,"
                  " IFNULL(M.APLICACAO_DIRETA, 0), M.TIPO_MATERIAL, M.NOME FROM ORBEX_MAT.ESTOQUE E"
                  " LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO"
                  " JOIN ORBEX_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
                  " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL"
                  " JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
                  " JOIN ORBEX_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO"
                  " WHERE M.CODIGO_MATERIAL = ?1 AND U.USUARIO = ?2 AND G.ATIVO = 1 AND U.SOLICITA_COMPRA = 1"
                  " AND IFNULL(M.APLICACAO_DIRETA, 0) = 0 AND E.CODIGO_ALMOXARIFADO = ?3 ORDER BY M.NOME")
            .d(1, p.material).t(2, u).d(3, p.almoxarifado).run();
    Plain(db, "SELECT 1 FROM ORBEX_MAT.V_ALMOXARIFADO WHERE CODIGO_EMPRESA = ?1 AND CODIGO_ALMOXARIFADO = ?2")
        .d(1, p.empresa).d(2, p.almoxarifado).run();
    // Takes the newest block record of the material, or its own SITUACAO when there is no history.
    // One half at most gives a row: without history MAX is null and matches nothing, and with
    // history NOT EXISTS closes the second half.
    Plain(db, "SELECT H.TIPO FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H WHERE H.ID_HISTORICO_BLOQUEIO_MATERIAL ="
              " (SELECT MAX(ID_HISTORICO_BLOQUEIO_MATERIAL) FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL"
              " WHERE CODIGO_MATERIAL = ?1) UNION ALL SELECT SITUACAO FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = ?1"
              " AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE CODIGO_MATERIAL = ?1)")
        .d(1, p.material).run();
    Plain(db, "SELECT M.NOME, M.CODIGO_FAMILIA, F.NOME, M.CODIGO_GRUPO, G.NOME, G.ATIVO FROM ORBEX_MAT.MATERIAL M"
              " JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
              " JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
              " JOIN ORBEX_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO"
              " WHERE U.USUARIO = ?2 AND U.SOLICITA_COMPRA = 1 AND M.CODIGO_MATERIAL = ?1")
        .d(1, p.material).t(2, u).run();
    Plain(db, "SELECT CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_MATERIAL, APLICACAO_DIRETA, TIPO_MATERIAL"
              " FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = ?1")
        .d(1, p.material).run();
    Plain(db, "SELECT UNIDADE_MEDIDA_CONVERSAO FROM ORBEX_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = ?1"
              " AND UNIDADE_DEFAULT = 1")
        .d(1, p.material).run();
    // The current day number in ?2 is returned unchanged beside DATA_VISTO, so both dates come
    // back in one row.
    Plain(db, "SELECT ?2, IFNULL(I.CONFIRMA, 0), IFNULL(I.COMPRA, 0), M.DATA_VISTO FROM ORBEX_MAT.MATERIAL M"
              " JOIN ORBEX_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO"
              " WHERE M.CODIGO_MATERIAL = ?1")
        .d(1, p.material).d(2, agora).run();
    Plain(db, "SELECT M.CODIGO_FAMILIA, F.NOME, M.CODIGO_GRUPO, G.NOME FROM ORBEX_MAT.MATERIAL M"
              " JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
              " JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
              " WHERE G.ATIVO = 1 AND M.CODIGO_MATERIAL = ?1")
        .d(1, p.material).run();
    // The user reaches the cost object in two ways, through a link in OBJETO_CUSTO_FUNCIONARIO or
    // as the one on his own employee record. User names are compared without regard to case.
    Plain(db, "SELECT O.CODIGO_OBJETO_CUSTO FROM ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO O"
              " JOIN ORBEX_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = O.CODIGO_FUNCIONARIO"
              " WHERE O.CODIGO_OBJETO_CUSTO = ?1 AND UPPER(F.USERNAME) = UPPER(?2)"
              " UNION ALL SELECT CODIGO_OBJETO_CUSTO FROM ORBEX_RH.FUNCIONARIO"
              " WHERE UPPER(USERNAME) = UPPER(?2) AND CODIGO_OBJETO_CUSTO = ?1")
        .d(1, p.objeto).t(2, u).run();
    // UTILIZA_GRUPO_CONTAS decides which half can return rows: at 0 the account on the group
    // itself, at 1 the account kept per company, where a branch also matches the entry of its
    // parent company.
    Plain(db, "SELECT G.CONTA_CONTABIL FROM ORBEX.CONFIG_ORBEX C, ORBEX_MAT.GRUPO G, ORBEX_MAT.MATERIAL M"
              " WHERE M.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"
              " AND M.CODIGO_MATERIAL = ?1 AND C.UTILIZA_GRUPO_CONTAS = 0"
              " UNION ALL SELECT CC.CONTA FROM ORBEX.CONFIG_ORBEX C, ORBEX_MAT.GRUPO_CONTA_CONTABIL GC,"
              " ORBEX_FIS.CONTA_CONTABIL CC, ORBEX_MAT.MATERIAL M WHERE M.CODIGO_FAMILIA = GC.CODIGO_FAMILIA"
              " AND M.CODIGO_GRUPO = GC.CODIGO_GRUPO AND GC.CONTA_ESTOQUE = CC.CODIGO_CONTA_CONTABIL"
              " AND M.CODIGO_MATERIAL = ?1 AND (GC.CODIGO_EMPRESA = ?2 OR ?2 IN (SELECT CODIGO_EMPRESA_FILIAL"
              " FROM ORBEX_FIS.FILIAL WHERE CODIGO_EMPRESA = GC.CODIGO_EMPRESA)) AND C.UTILIZA_GRUPO_CONTAS = 1")
        .d(1, p.material).d(2, p.empresa).run();
    Plain(db, "SELECT CODIGO_OBJETO_CUSTO FROM ORBEX_MAT.V_ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = ?1")
        .d(1, p.almoxarifado).run();
    Plain(db, "SELECT 1 FROM ORBEX_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = ?1 AND CODIGO_MATERIAL = ?2")
        .d(1, p.almoxarifado).d(2, p.material).run();
    // ?3 fills both cost object columns. The unit comes from a subquery, so a material without a
    // default conversion gets null. Flooring the day number drops the time: 46000.75 gives an
    // approval date of 46000 and a delivery date of 46010.
    Plain(db, "INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_OBJETO_CUSTO,"
              " CODIGO_MATERIAL, ANO_PROCESSO, NUMERO_PROCESSO, DATA, QUANTIDADE, PREVISAO_ENTREGA, APROVADO,"
              " AUTORIZANTE, MARCA, CODIGO_USUARIO, TIPO, FORMA, CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_EMPENHO,"
              " OBSERVACAO, CODIGO_FUNCIONARIO, USO_INTERNO, CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA, DATA_APROVACAO,"
              " PRIORIDADE, CODIGO_ALMOXARIFADO, SEQUENCIAL_ORDEM_SERVICO) VALUES (?1, ?2, ?3, ?4, NULL, NULL, ?5, 5,"
              " ?6, 'S', NULL, NULL, NULL, 1, 1, ?3, ?7, NULL, ?8, NULL, (SELECT UNIDADE_MEDIDA_CONVERSAO FROM"
              " ORBEX_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = ?4 AND UNIDADE_DEFAULT = 1), ?9, ?10, 0, ?11, NULL)")
        .d(1, 2026).d(2, p.numero).d(3, p.objeto).d(4, p.material).d(5, agora).d(6, std::floor(agora) + 10)
        .d(7, p.empenho).d(8, p.funcionario).d(9, p.empresa).d(10, std::floor(agora)).d(11, p.almoxarifado)
        .run();
    // Removes the row again, so the next call can insert the same request number.
    exec(db, "ROLLBACK");
}

// A user with purchase rights and a cost object of his own.
std::string procuraUsuario(sqlite3* db) {
    // Users are ranked by the number of joined group rights, so the one with the most purchase
    // groups is taken, which gives procuraPedido more materials to try. The cost object must not
    // be null because it is written into the request.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT U.USUARIO, COUNT(*) FROM ORBEX_MAT.GRUPO_USUARIO U JOIN ORBEX_RH.FUNCIONARIO F"
                       " ON UPPER(F.USERNAME) = UPPER(U.USUARIO) WHERE U.SOLICITA_COMPRA = 1"
                       " AND F.CODIGO_OBJETO_CUSTO IS NOT NULL GROUP BY U.USUARIO ORDER BY 2 DESC LIMIT 1",
                       -1, &st, nullptr);
    std::string u;
    if (sqlite3_step(st) == SQLITE_ROW) u = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (u.empty()) falha("save", "no user with purchase rights and a cost object");
    return u;
}

// The first stocked material of the user's groups whose save passes.
Pedido procuraPedido(sqlite3* db, Bancada& bancada, const std::string& usuario) {
    // Walks through at most 400 candidates and lets a real save decide, instead of repeating the
    // rules of the checks in this query. The commitment tried is the CONTA_CONTABIL of the
    // material's group; a null there reads as 0.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT A.CODIGO_EMPRESA, E.CODIGO_ALMOXARIFADO, M.CODIGO_MATERIAL, F.CODIGO_FUNCIONARIO,"
                       " F.CODIGO_OBJETO_CUSTO, G.CONTA_CONTABIL FROM ORBEX_MAT.GRUPO_USUARIO U"
                       " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_FAMILIA = U.CODIGO_FAMILIA AND M.CODIGO_GRUPO = U.CODIGO_GRUPO"
                       " JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
                       " JOIN ORBEX_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
                       " JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
                       " JOIN ORBEX_RH.FUNCIONARIO F ON UPPER(F.USERNAME) = UPPER(U.USUARIO)"
                       " WHERE U.USUARIO = ?1 AND U.SOLICITA_COMPRA = 1 AND IFNULL(M.APLICACAO_DIRETA, 0) = 0"
                       " LIMIT 400",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, usuario.c_str(), -1, SQLITE_TRANSIENT);
    Pedido p;
    p.usuario = usuario;
    db::Query maior;
    // Starts well above the highest number in use, over all years: a maximum of 2340 gives 3340,
    // and an empty table gives 1000 through NVL.
    maior.setSql({QStringLiteral("SELECT NVL(MAX(NUMERO_SOLICITACAO), 0) + 1000 FROM ORBEX_MAT.SOLICITACAO_COMPRA")});
    maior.open();
    p.numero = maior.field(0).asFloat();
    // This statement stays open while the trial saves begin and roll back transactions on the same
    // connection. SQLite lets a pending read continue after a ROLLBACK that did not change the
    // schema.
    while (sqlite3_step(st) == SQLITE_ROW) {
        p.empresa = sqlite3_column_double(st, 0);
        p.almoxarifado = sqlite3_column_double(st, 1);
        p.material = sqlite3_column_double(st, 2);
        p.funcionario = sqlite3_column_double(st, 3);
        p.objeto = sqlite3_column_double(st, 4);
        p.empenho = sqlite3_column_double(st, 5);
        try {
            // Returning normally means that the checks and the insert both went through; salva has
            // already rolled the row back.
            bancada.salva(p);
            sqlite3_finalize(st);
            return p;
        } catch (const db::Abort&) {
            // refused: the next candidate
        } catch (const db::DatabaseError&) {
        }
    }
    // Reached when the candidates run out. Exceptions other than Abort and DatabaseError are not
    // taken as refusals and leave the function.
    sqlite3_finalize(st);
    falha("save", "no request of the data passes the checks");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before the sessions, so it is destroyed after them and the temporary folder is
    // removed once they are closed.
    QTemporaryDir tmp;
    QString folder;
    const QString opcao = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (opcao == QLatin1String("--db") && argc > 2) {
        folder = QString::fromLocal8Bit(argv[2]);
    } else if (opcao == QLatin1String("--demo")) {
        folder = QDir(tmp.path()).filePath(QStringLiteral("demo"));
        // The folder has to be initialized before the demo data is generated into it.
        suite::Installation::initialize(folder);
        suite::DemoData::generate(folder);
    } else {
        std::fprintf(stderr, "usage: bench_solicitacao --db DIR | --demo\n");
        // Status 2 marks wrong arguments, while falha ends with 1 for a failure during the run.
        return 2;
    }
    std::string usuario;
    {
        // A first session without a user serves just to choose one. It closes with this block,
        // before the session in that user's name is opened.
        auto dono = db::Connection::openOwnerSession(folder);
        usuario = procuraUsuario(dono->db());
    }
    auto session = db::Connection::openOwnerSession(folder, QString::fromStdString(usuario));
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    // Must come before ParametroConfig and the first Query. The Database gets a raw pointer while
    // session remains the owner; being declared later, the Database is also destroyed first.
    database.adoptHandle(session.get());
    const int baixa = ParametroConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toDouble() == 1 ? 1 : 0;

    lista(session->db(), baixa);

    Bancada bancada(database, QString::fromStdString(usuario));
    // Also acts as proof that the request can be saved, so an exception in the timed saves below
    // is unexpected and is not caught.
    const Pedido p = procuraPedido(session->db(), bancada, usuario);
    std::printf("save: user %s, company %.0f, material %.0f in warehouse %.0f, cost object %.0f, commitment %.0f;"
                " check 1 %s, unified chart %s\n",
                usuario.c_str(), p.empresa, p.material, p.almoxarifado, p.objeto, p.empenho,
                bancada.contexto().utilizaBaixa ? "runs" : "skipped",
                bancada.contexto().planoContasUnificado ? "on" : "off");
    // Taken once for all plain saves, whereas Bancada::salva reads the server clock on each save
    // as part of its measured work.
    const double agora = suite::dayNumberFromDateTime(suite::ServerClock::now());
    const int runs = 41;
    // Three untimed saves come first, so that one-time work such as filling the page cache stays
    // out of the median. The plain side gets the same treatment below.
    for (int i = 0; i < 3; ++i) bancada.salva(p);
    const double tModulo = medianMillis(runs, [&] { bancada.salva(p); });
    for (int i = 0; i < 3; ++i) salvaSimples(session->db(), p, bancada.contexto().utilizaBaixa, agora);
    const double tSimples =
        medianMillis(runs, [&] { salvaSimples(session->db(), p, bancada.contexto().utilizaBaixa, agora); });
    std::printf("one request save (twenty-two checks, insert; rolled back): median %.2f ms;"
                " plain SQLite %.2f ms; ratio %.1f\n",
                tModulo, tSimples, tModulo / std::max(tSimples, 0.001));
    return 0;
}
