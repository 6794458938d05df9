// Benchmark of one requisition item save: the new-item defaults, the checks
// of the save (every step whose condition holds for the item: the asset and
// the quota steps run when the data offer an item that takes them, the
// account step under the unified chart) and the item's insert, in one
// transaction rolled back after each save. The plain counterpart runs the
// same reading as plain SQLite statements on the same connection (the suite's
// server functions called directly, statements prepared on each save as the
// data layer does), and the same insert, rolled back likewise.
//
// The item is found in the data: an employee with a cost object of his own,
// an open requisition of his company and a stocked material that passes
// every check with one of the commitments its lookup offers (quota-controlled
// materials and an asset preferred, so those steps run too).
//
// Usage: bench_item --db DIR   (a folder made by orbex-db init --scale N or --demo)
//        bench_item --demo     (generates the demo in a temporary folder)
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
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "requisitions/VerificaItem.h"
#include "suite/DayNumber.h"
#include "suite/DemoData.h"
#include "suite/Installation.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "Timing.h"

namespace {

using bench::medianMillis;

using Clock = std::chrono::steady_clock;

// Ends the process with exit code 1 after naming the failed object and the reason. Being noreturn,
// it lets procura end without a return value, and since it exits instead of throwing, the catch
// blocks of salva and passa never see it.
[[noreturn]] void falha(const char* o, const char* msg) {
    std::fprintf(stderr, "bench_item: %s: %s\n", o, msg);
    std::exit(1);
}

// A plain statement with positional values; rows stepped to the end.
class Plain {
public:
    // The statement is prepared on construction and finalized with the object, so a Plain used as
    // a temporary costs one full prepare, bind, step and finalize per use. That keeps preparation
    // inside the timed work.
    Plain(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) falha(sql, sqlite3_errmsg(db));
    }
    ~Plain() { sqlite3_finalize(st_); }
    Plain& n(int i, double v) { sqlite3_bind_double(st_, i, v); return *this; }
    // Used for the optional asset of the insert: an item without one must store NULL in ID_BEM,
    // since 0 would be written as a real value.
    Plain& nulo(int i, double v) {  // 0 binds null
        if (v == 0) sqlite3_bind_null(st_, i);
        else sqlite3_bind_double(st_, i, v);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string passed in need
    // not live until run().
    Plain& t(int i, const std::string& v) { sqlite3_bind_text(st_, i, v.c_str(), -1, SQLITE_TRANSIENT); return *this; }
    // Steps to the end; the first column of the first row (0 without rows).
    double run() {
        // 0 is also what a NULL or a true zero in the first column gives, so a caller cannot tell
        // these from an empty result. Where the result is used, 0 has to mean "none".
        double first = 0;
        bool any = false;
        int rc;
        // Rows after the first are still stepped, though their values are dropped, so that the
        // whole cost of the query counts. The flag stops a later row from replacing the first
        // value.
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW)
            if (!any) { first = sqlite3_column_double(st_, 0); any = true; }
        // The loop ends on any code other than a row; only SQLITE_DONE means the statement
        // completed, so a constraint error in the insert, for example, stops the benchmark here.
        if (rc != SQLITE_DONE) falha("step", sqlite3_errmsg(db_));
        return first;
    }

private:
    // Not owned: kept only to read the error message. The statement below is owned and released by
    // the destructor.
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// One candidate, shared by both sides of the comparison so that they work on the same data. Codes
// are held as doubles, as the binds and field values take them. salva does not set objeto on the
// item; it serves the candidate query and the plain statements.
struct Item {
    QString usuario;
    QString unidade;  // the material's own unit, in which the item is typed
    double objeto = 0, empresa = 0, ano = 0, numero = 0, data = 0;
    double material = 0, almoxarifado = 0, empenho = 0, cota = 0;
    double bem = 0, idBem = 0;  // 0: no asset
};

// Candidates: (employee, cost object) and, per company, an open requisition
// and stocked materials of it.
std::vector<std::vector<double>> linhas(sqlite3* db, const std::string& sql, int colunas) {
    // All rows are copied out and the statement finalized before returning, so no read cursor
    // stays open while the caller runs saves and rollbacks on the same connection. Each column is
    // read as a number, NULL as 0, so text columns need a query of their own.
    std::vector<std::vector<double>> r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<double> l;
        for (int i = 0; i < colunas; ++i) l.push_back(sqlite3_column_double(st, i));
        r.push_back(l);
    }
    sqlite3_finalize(st);
    return r;
}

// Holds the module's side of the benchmark: abre opens the requisition once, then salva can run
// any number of times on the open data sets, leaving them as it found them. The handlers capture
// this and contexto_ points to cabecalho_, so the object must stay at one address.
class Bancada {
public:
    explicit Bancada(db::Database& d) : database_(d) {
        requisicao::configuraAtualizacaoItens(atualizacao_);
        itens_.setSql(requisicao::sqlItensRequisicao());
        // With cached updates a post only keeps the row in memory; the insert reaches the database
        // at applyUpdates, through the statements set up in atualizacao_. salva relies on this
        // split and has to undo both parts.
        itens_.setCachedUpdates(true);
        itens_.setUpdateObject(&atualizacao_);
        // The two handlers are how the module's code enters the measurement: append() fires the
        // defaults and post() fires the checks. Both read the same contexto_, which abre must have
        // filled before the first append.
        itens_.afterInsert = [this](db::Query& q) { requisicao::preencheItemNovo(q, contexto_); };
        itens_.beforePost = [this](db::Query& q) { requisicao::verificaItem(q, contexto_); };
        contexto_.cabecalho = &cabecalho_;
        // Read once here, so the setting is taken as fixed for the whole run. main and procura use
        // this same value, which keeps the plain side on the same branch as the module.
        contexto_.planoContasUnificado = int(ParametroConfig(QStringLiteral("plano_contas_unificado")).toDouble());
    }

    // Opens the header and items of the item's requisition.
    void abre(const Item& it) {
        contexto_.usuario = it.usuario;
        contexto_.empresa = it.empresa;
        // The asset is requested exactly when the candidate carries one, so the flag and the
        // fields that salva fills agree.
        contexto_.pedeBem = it.idBem != 0;
        // Both data sets are closed first because abre is called again for each candidate of the
        // search, and the SQL and parameters are set anew for a different requisition.
        itens_.close();
        cabecalho_.close();
        cabecalho_.setSql(requisicao::sqlRequisicoesMateriais());
        const QDateTime dia = suite::dateTimeFromDayNumber(it.data);
        // Parameters are matched by name, whatever their order or number in the statement. Every
        // date parameter gets the requisition's own day, so a date range shrinks to that day, and
        // whatever is not named here gets 0.
        for (int i = 0; i < cabecalho_.params().count(); ++i) {
            db::Param& p = cabecalho_.params().at(i);
            const QString n = p.name().toUpper();
            if (n == QLatin1String("CODIGO_EMPRESA")) p.setValue(it.empresa);
            else if (n.startsWith(QLatin1String("DATA_"))) p.setAsDateTime(dia);
            else if (n == QLatin1String("CODIGO_TIPO_MOVIMENTACAO")) p.setValue(QStringLiteral("0"));
            else if (n == QLatin1String("ATENDIDA")) p.setValue(0.0);
            else p.setValue(0.0);
        }
        cabecalho_.setCachedUpdates(true);
        cabecalho_.open();
        // Moves the header to the requisition's row, which the handlers reach through
        // contexto_.cabecalho. Without this the header could stand on another requisition of the
        // same day. Failure ends the program, even when called from passa.
        if (!cabecalho_.locate(QStringLiteral("NUMERO_REQUISICAO"), it.numero)) falha("header", "not listed");
        itens_.paramByName(QStringLiteral("ANO_REQUISICAO")).setValue(it.ano);
        itens_.paramByName(QStringLiteral("NUMERO_REQUISICAO")).setValue(it.numero);
        itens_.open();
    }

    // One save through the module, rolled back. Throws what a check throws.
    void salva(const Item& it) {
        // The transaction opens before the append, so whatever the defaults, the checks and the
        // insert do in the database is undone together.
        database_.startTransaction();
        try {
            // The defaults are filled in during this call, so the values set below come after them
            // and win, as when a user types over a new item.
            itens_.append();
            auto define = [this](const char* c, const QVariant& v) { itens_.fieldByName(QString::fromLatin1(c)).setValue(v); };
            define("CODIGO_MATERIAL", it.material);
            define("CODIGO_ALMOXARIFADO", it.almoxarifado);
            define("QUANTIDADE_DIGITADA", 1.0);
            define("CODIGO_UNIDADE_DIGITADA", it.unidade);
            define("CODIGO_EMPENHO", it.empenho);
            define("CONTROLA_COTA_CONSUMO", it.cota);
            // Without an asset the two fields are left as the defaults made them, instead of being
            // set to 0.
            if (it.idBem != 0) {
                define("CODIGO_BEM", it.bem);
                define("ID_BEM", it.idBem);
            }
            itens_.post();
            itens_.applyUpdates();
        } catch (...) {
            // A check that throws inside post() leaves the row still being inserted, so that edit
            // is cancelled first; cancelUpdates then drops rows already posted but not applied.
            // Only after that is the transaction rolled back and the exception passed on to the
            // caller.
            if (itens_.state() != db::DataSetState::Browse) itens_.cancel();
            itens_.cancelUpdates();
            database_.rollback();
            throw;
        }
        // The rollback removes the row from the database and cancelUpdates removes it from memory.
        // Without the second step the items would grow by one on each run, and later saves would
        // meet the same material already in the list.
        database_.rollback();
        itens_.cancelUpdates();
    }

    // Tries a candidate by really saving it, so the search accepts exactly what the timed save
    // will accept. Any exception counts as a refusal, whatever its cause, and the next candidate
    // opens the data sets afresh.
    bool passa(const Item& it) {
        try {
            abre(it);
            salva(it);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    const requisicao::ContextoItem& contexto() const { return contexto_; }

private:
    // Not owned; the database must outlive this object.
    db::Database& database_;
    requisicao::ContextoItem contexto_;
    db::Query cabecalho_;
    db::Query itens_;
    db::UpdateSql atualizacao_;
};

// Finds an item that passes every check, preferring one that takes a quota
// and an asset.
Item procura(sqlite3* db, Bancada& b) {
    // Reads the rowid because linhas returns numbers only; the user name is fetched by it further
    // down. The join leaves out employees whose cost object is missing or inactive.
    const auto pessoas = linhas(db,
                                "SELECT F.rowid, F.CODIGO_OBJETO_CUSTO FROM ORBEX_RH.FUNCIONARIO F"
                                " JOIN ORBEX_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = F.CODIGO_OBJETO_CUSTO"
                                " WHERE F.USERNAME IS NOT NULL AND O.ATIVO = 1 LIMIT 8",
                                2);
    const auto bens = linhas(db, "SELECT CODIGO_BEM, ID_BEM FROM ORBEX_FIS.BEM WHERE DATA_BAIXA IS NULL LIMIT 1", 2);
    // The asset is the outer choice and the quota the inner one, by sort order. An item with an
    // asset but no quota therefore wins over one with a quota but no asset, because the pass
    // without assets starts only after the first has failed for all employees.
    for (bool comBem : {true, false}) {
        if (comBem && bens.empty()) continue;
        for (const auto& pessoa : pessoas) {
            Item it;
            it.objeto = pessoa[1];
            {
                // The text belongs to the statement, so it is copied into the QString before the
                // finalize.
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(db, "SELECT USERNAME FROM ORBEX_RH.FUNCIONARIO WHERE rowid = ?1", -1, &st, nullptr);
                sqlite3_bind_double(st, 1, pessoa[0]);
                if (sqlite3_step(st) == SQLITE_ROW)
                    it.usuario = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
            }
            const std::string u = it.usuario.toStdString();
            // No condition depends on the employee, so each one is tried against the same kind of
            // pick: the open, uncancelled type 'A' requisition with the latest date.
            const auto requisicoes = linhas(db,
                                            "SELECT R.CODIGO_EMPRESA, R.ANO_REQUISICAO, R.NUMERO_REQUISICAO, R.DATA"
                                            " FROM ORBEX_MAT.REQUISICAO R WHERE COALESCE(R.ATENDIDA, 0) = 0"
                                            " AND R.DATA_CANCELAMENTO IS NULL AND R.TIPO_REQUISICAO = 'A'"
                                            " ORDER BY R.DATA DESC LIMIT 1",
                                            4);
            if (requisicoes.empty()) falha("data", "no open requisition");
            const auto& r = requisicoes.front();
            char sql[2000];
            // Narrows the candidates before the costly full save. A quota-controlled material
            // needs a quota row for the company, year and cost object; materials already in the
            // requisition, or in a group the user has AUTORIZA_REQUISICAO = 1 for, are left out.
            // %.0f prints codes without decimals, so 12.0 becomes 12. Quota-controlled materials
            // sort first.
            std::snprintf(sql, sizeof sql,
                          "SELECT E.CODIGO_MATERIAL, E.CODIGO_ALMOXARIFADO, F.CONTROLA_COTA_CONSUMO"
                          "  FROM ORBEX_MAT.ESTOQUE E JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
                          "  JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL"
                          "  JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                          " WHERE E.ATIVO = 1 AND A.ATIVO = 1 AND A.CODIGO_EMPRESA = %.0f AND M.TIPO_MATERIAL = 'M'"
                          "   AND (F.CONTROLA_COTA_CONSUMO = 0 OR EXISTS (SELECT 1 FROM ORBEX_MAT.COTA_CONSUMO C"
                          "        WHERE C.CODIGO_EMPRESA = A.CODIGO_EMPRESA AND C.ANO = %.0f"
                          "          AND C.CODIGO_OBJETO_CUSTO = %.0f AND C.CODIGO_MATERIAL = M.CODIGO_MATERIAL))"
                          "   AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.GRUPO_USUARIO G WHERE G.USUARIO = '%s'"
                          "        AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
                          "        AND G.AUTORIZA_REQUISICAO = 1)"
                          "   AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.ITEM_REQUISICAO I WHERE I.ANO_REQUISICAO = %.0f"
                          "        AND I.NUMERO_REQUISICAO = %.0f AND I.CODIGO_MATERIAL = M.CODIGO_MATERIAL)"
                          " ORDER BY F.CONTROLA_COTA_CONSUMO DESC LIMIT 150",
                          r[0], r[1], it.objeto, u.c_str(), r[1], r[2]);
            for (const auto& c : linhas(db, sql, 3)) {
                it.empresa = r[0];
                it.ano = r[1];
                it.numero = r[2];
                it.data = r[3];
                it.material = c[0];
                it.almoxarifado = c[1];
                it.cota = c[2];
                it.bem = comBem ? bens[0][0] : 0;
                it.idBem = comBem ? bens[0][1] : 0;
                it.unidade = BuscaCampo(QStringLiteral("ORBEX_MAT.MATERIAL"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                                        QStringLiteral("CODIGO_MATERIAL"), QString(), it.material)
                                 .toString();
                // Commitments come from the module's own lookup, so a candidate is tried only with
                // values that lookup offers for this material and company.
                const requisicao::Pesquisa p =
                    requisicao::pesquisaEmpenhos(it.material, it.empresa, b.contexto().planoContasUnificado);
                db::Query q;
                q.setSql(p.sql.split(QLatin1Char('\n')));
                for (auto k = p.parametros.begin(); k != p.parametros.end(); ++k) q.paramByName(k.key()).setValue(k.value());
                q.open();
                int tentativas = 0;
                // At most three commitments are tried per material. With 8 employees and 150
                // materials that bounds one pass at 8 x 150 x 3 = 3600 saves, and the two passes
                // at 7200.
                for (q.first(); !q.eof() && tentativas < 3; q.next(), ++tentativas) {
                    it.empenho = q.field(1).asFloat();
                    if (b.passa(it)) return it;
                }
            }
        }
    }
    falha("data", "no item passes every check");
}

// The same reading as plain statements, and the insert, rolled back.
void salvaSimples(sqlite3* db, const Item& it, bool unificado, double hoje) {
    // Most statements here run only for their cost and their results are dropped. Two are used:
    // quantidade feeds the insert and fixo decides whether the group lookup runs. The conditions
    // on asset, quota and unified chart follow the item's, so a step skipped in one side is not
    // timed in the other.
    const std::string u = it.usuario.toStdString();
    auto exec = [db](const char* s) {
        if (sqlite3_exec(db, s, nullptr, nullptr, nullptr) != SQLITE_OK) falha(s, sqlite3_errmsg(db));
    };
    exec("BEGIN");
    Plain(db, "SELECT CODIGO_OBJETO_CUSTO FROM ORBEX_RH.FUNCIONARIO WHERE USERNAME = ?1").t(1, u).run();
    const std::string unidade = it.unidade.toStdString();
    // Converts the typed quantity of 1 from the typed unit. The insert stores the result as
    // QUANTIDADE_REQUISITADA and the plain 1 as QUANTIDADE_DIGITADA, the same quantity salva
    // types.
    const double quantidade =
        Plain(db, "SELECT \"orbex_mat.pkg_conta_corrente_estoque.quantidade_convertida\"(?1, 1, ?2)")
            .n(1, it.material)
            .t(2, unidade)
            .run();
    Plain(db, "SELECT G.AUTORIZA_REQUISICAO FROM ORBEX_MAT.GRUPO_USUARIO G, ORBEX_MAT.MATERIAL M"
              " WHERE M.CODIGO_MATERIAL = ?1 AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
              " AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.USUARIO = ?2")
        .n(1, it.material).t(2, u).run();
    Plain(db, "SELECT O.CODIGO_OBJETO_CUSTO FROM ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO O, ORBEX_RH.FUNCIONARIO F"
              " WHERE F.CODIGO_FUNCIONARIO = O.CODIGO_FUNCIONARIO AND O.CODIGO_OBJETO_CUSTO = ?1"
              " AND UPPER(F.USERNAME) = UPPER(?2)"
              " UNION ALL SELECT U.CODIGO_OBJETO_CUSTO FROM ORBEX_RH.FUNCIONARIO U"
              " WHERE UPPER(U.USERNAME) = UPPER(?2) AND U.CODIGO_OBJETO_CUSTO = ?1")
        .n(1, it.objeto).t(2, u).run();
    Plain(db, "SELECT \"orbex_mat.custo_medio\"(?1, ?2, ?3)").n(1, it.material).n(2, it.data).n(3, it.empresa).run();
    Plain(db, "SELECT A.NOME, A.CODIGO_ALMOXARIFADO, E.ATIVO FROM ORBEX_MAT.V_ALMOXARIFADO A, ORBEX_MAT.ESTOQUE E"
              " WHERE A.CODIGO_EMPRESA = ?1 AND A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
              " AND E.CODIGO_MATERIAL = ?2 AND A.CODIGO_ALMOXARIFADO = ?3")
        .n(1, it.empresa).n(2, it.material).n(3, it.almoxarifado).run();
    // The available balance is asked as of today, while the average cost above uses the
    // requisition's date; the two differ whenever the requisition is not from today.
    Plain(db, "SELECT \"orbex_mat.pkg_requisicao_reservado.saldo_disponivel\"(?1, ?2, ?3, ?4, ?5),"
              " \"orbex_mat.estoque_atual_almoxarifado\"(?1, ?2, ?3), \"orbex_mat.permite_estoque_negativo\"(?1)")
        .n(1, it.material).n(2, it.almoxarifado).n(3, hoje).n(4, it.ano).n(5, it.numero).run();
    Plain(db, "SELECT TIPO FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE DATA = (SELECT MAX(DATA)"
              " FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE CODIGO_MATERIAL = ?1) AND CODIGO_MATERIAL = ?1")
        .n(1, it.material).run();
    Plain(db, "SELECT 1 FROM ORBEX_GER.EMPENHO WHERE CODIGO_EMPENHO = ?1").n(1, it.empenho).run();
    const double fixo = Plain(db, "SELECT G.CODIGO_EMPENHO FROM ORBEX_MAT.GRUPO G, ORBEX_MAT.FAMILIA F, ORBEX_MAT.MATERIAL M"
                                  " WHERE F.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                                  " AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND M.CODIGO_MATERIAL = ?1")
                            .n(1, it.material).run();
    // fixo is 0 when the material's group has no commitment of its own, whether the row is missing
    // or the column is NULL. Only then, and without the unified chart, is the commitment looked up
    // by group and cost object.
    if (fixo == 0 && !unificado)
        Plain(db, "SELECT 1 FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO G, ORBEX_MAT.MATERIAL M"
                  " WHERE M.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"
                  " AND M.CODIGO_MATERIAL = ?1 AND G.CODIGO_EMPENHO = ?2 AND G.CODIGO_OBJETO_CUSTO = ?3")
            .n(1, it.material).n(2, it.empenho).n(3, it.objeto).run();
    if (it.idBem != 0) {
        Plain(db, "SELECT ID_BEM, CODIGO_BEM, DATA_BAIXA FROM ORBEX_FIS.BEM WHERE ID_BEM = ?1").n(1, it.idBem).run();
        Plain(db, "SELECT ID_BEM, CODIGO_BEM, DATA_BAIXA FROM ORBEX_FIS.BEM WHERE CODIGO_OBJETO_CUSTO = ?1")
            .n(1, it.objeto).run();
    }
    if (it.cota == 1) {
        // The quota is monthly here: the month comes from the requisition's date, so one dated in
        // March binds 3. The year is taken from the requisition's own ANO_REQUISICAO, not from
        // that date.
        const int mes = suite::dateTimeFromDayNumber(it.data).date().month();
        Plain(db, "SELECT C.CODIGO_MATERIAL,"
                  " \"orbex_mat.pkg_cota_consumo.cota\"(C.CODIGO_EMPRESA, C.CODIGO_OBJETO_CUSTO, C.CODIGO_MATERIAL, C.ANO, ?1),"
                  " \"orbex_mat.pkg_cota_consumo.requisitado\"(C.CODIGO_EMPRESA, C.CODIGO_OBJETO_CUSTO, C.CODIGO_MATERIAL, C.ANO, ?1),"
                  " \"orbex_mat.pkg_cota_consumo.consumido\"(C.CODIGO_EMPRESA, C.CODIGO_OBJETO_CUSTO, C.CODIGO_MATERIAL, C.ANO, ?1),"
                  " \"orbex_mat.pkg_cota_consumo.saldo_disponivel\"(C.CODIGO_EMPRESA, C.CODIGO_OBJETO_CUSTO, C.CODIGO_MATERIAL, C.ANO, ?1)"
                  " FROM ORBEX_MAT.COTA_CONSUMO C WHERE C.CODIGO_EMPRESA = ?2 AND C.ANO = ?3"
                  " AND C.CODIGO_OBJETO_CUSTO = ?4 AND C.CODIGO_MATERIAL = ?5")
            .n(1, mes).n(2, it.empresa).n(3, it.ano).n(4, it.objeto).n(5, it.material).run();
    }
    if (unificado) {
        // An account matches if it belongs to the item's company or to a company that FILIAL lists
        // this one as a branch of, hence ?2 in two places with a single bind.
        Plain(db, "SELECT C.POSSUI_CENTRO_CUSTO, (SELECT COUNT(1) FROM ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO"
                  " WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL), C.CODIGO_CONTA_CONTABIL"
                  " FROM ORBEX_GER.EMPENHO E, ORBEX_FIS.CONTA_CONTABIL C WHERE E.CODIGO_EMPENHO = C.CONTA"
                  " AND E.CODIGO_EMPENHO = ?1 AND (C.CODIGO_EMPRESA = ?2 OR C.CODIGO_EMPRESA IN"
                  " (SELECT F.CODIGO_EMPRESA FROM ORBEX_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = ?2))")
            .n(1, it.empenho).n(2, it.empresa).run();
        Plain(db, "SELECT E.CODIGO_EMPENHO FROM ORBEX_GER.EMPENHO E, ORBEX_FIS.CONTA_CONTABIL CC"
                  " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND E.CODIGO_EMPENHO = CC.CONTA"
                  " AND (CC.CODIGO_EMPRESA = ?1 OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ORBEX_FIS.FILIAL F"
                  " WHERE F.CODIGO_EMPRESA_FILIAL = ?1))"
                  " AND \"orbex_fis.pkg_conta_contabil.possui_filhos\"(CC.CODIGO_CONTA_CONTABIL) = 0"
                  " AND E.CODIGO_EMPENHO = ?2")
            .n(1, it.empresa).n(2, it.empenho).run();
    }
    Plain(db, "SELECT CODIGO_MATERIAL FROM ORBEX_MAT.MATERIAL WHERE TIPO_MATERIAL = 'M' AND CODIGO_MATERIAL = ?1")
        .n(1, it.material).run();
    Plain(db, "SELECT PLANO_CONTAS_UNIFICADO FROM ORBEX.CONFIG_ORBEX").run();
    // Three sources of allowed commitments: those tied to the group when it does not permit all
    // accounts, every active one when it does, and the group's own. The alias C in the first
    // SELECT names the column for the whole union, which lets the outer WHERE keep only the chosen
    // commitment.
    Plain(db, "SELECT X.* FROM (SELECT DISTINCT E.DESCRICAO, GE.CODIGO_EMPENHO C"
              " FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO GE, ORBEX_GER.EMPENHO E, ORBEX_MAT.MATERIAL M, ORBEX_MAT.GRUPO G"
              " WHERE GE.CODIGO_EMPENHO = E.CODIGO_EMPENHO AND GE.CODIGO_GRUPO = M.CODIGO_GRUPO"
              " AND M.CODIGO_GRUPO = G.CODIGO_GRUPO AND M.CODIGO_FAMILIA = GE.CODIGO_FAMILIA"
              " AND G.PERMITE_TODAS_CONTAS_CONSUMO = 0 AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
              " AND M.CODIGO_MATERIAL = ?1"
              " UNION ALL SELECT DISTINCT P.DESCRICAO, P.CODIGO_EMPENHO FROM ORBEX_MAT.GRUPO G, ORBEX_MAT.MATERIAL M,"
              " ORBEX_GER.EMPENHO P WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.PERMITE_TODAS_CONTAS_CONSUMO = 1"
              " AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND P.ATIVO = 1 AND M.CODIGO_MATERIAL = ?1"
              " UNION ALL SELECT DISTINCT P.DESCRICAO, P.CODIGO_EMPENHO FROM ORBEX_MAT.GRUPO G, ORBEX_MAT.MATERIAL M,"
              " ORBEX_GER.EMPENHO P WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.PERMITE_TODAS_CONTAS_CONSUMO = 0"
              " AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.CODIGO_EMPENHO = P.CODIGO_EMPENHO AND P.ATIVO = 1"
              " AND M.CODIGO_MATERIAL = ?1) X WHERE X.C = ?2")
        .n(1, it.material).n(2, it.empenho).run();
    Plain(db, "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (CODIGO_MATERIAL, ANO_REQUISICAO, NUMERO_REQUISICAO,"
              " CODIGO_OBJETO_CUSTO, CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA,"
              " QUANTIDADE_DIGITADA, CODIGO_UNIDADE_DIGITADA, CODIGO_EMPENHO, ID_BEM)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, 1, ?7, ?8, ?9)")
        .n(1, it.material).n(2, it.ano).n(3, it.numero).n(4, it.objeto).n(5, it.almoxarifado).n(6, quantidade)
        .t(7, unidade).n(8, it.empenho).nulo(9, it.idBem)
        .run();
    // Restores the data after each run, so every repetition inserts into the same state and the
    // same item can be saved again.
    exec("ROLLBACK");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before the session and the database, so it is destroyed after them: the demo's
    // files are closed before the folder is deleted.
    QTemporaryDir tmp;
    QString folder;
    const QString opcao = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (opcao == QLatin1String("--db") && argc > 2) {
        folder = QString::fromLocal8Bit(argv[2]);
    } else if (opcao == QLatin1String("--demo")) {
        folder = QDir(tmp.path()).filePath(QStringLiteral("demo"));
        suite::Installation::initialize(folder);
        suite::DemoData::generate(folder);
    } else {
        std::fprintf(stderr, "usage: bench_item --db DIR | --demo\n");
        return 2;
    }
    // The session owns the connection and the Database only adopts its handle, so the session is
    // declared first and outlives it. The plain statements use this same connection through
    // session->db().
    auto session = db::Connection::openOwnerSession(folder);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(session.get());

    Bancada bancada(database);
    const Item it = procura(session->db(), bancada);
    const bool unificado = bancada.contexto().planoContasUnificado == 1;
    // Taken once, outside the timing, so every plain run binds the same day.
    const double hoje = suite::dayNumberFromDate(suite::ServerClock::now().date());
    std::printf("item: requisition %.0f/%.0f of company %.0f, material %.0f in warehouse %.0f, commitment %.0f,"
                " cost object %.0f of %s; quota step %s, asset step %s, account step %s\n",
                it.ano, it.numero, it.empresa, it.material, it.almoxarifado, it.empenho, it.objeto,
                qPrintable(it.usuario), it.cota == 1 ? "runs" : "skipped", it.idBem != 0 ? "runs" : "skipped",
                unificado ? "runs" : "skipped");

    // Opening stays outside the measurement; salva needs only the open data sets.
    bancada.abre(it);
    // An odd count has a single middle value, the 21st of 41 in order, and the median keeps a few
    // slow runs from shifting the result.
    const int runs = 41;
    for (int i = 0; i < 3; ++i) bancada.salva(it);  // warm statement caches
    const double tModulo = medianMillis(runs, [&] { bancada.salva(it); });
    // The same three untimed saves as the module had, so neither side is charged for first-run
    // costs.
    for (int i = 0; i < 3; ++i) salvaSimples(session->db(), it, unificado, hoje);
    const double tSimples = medianMillis(runs, [&] { salvaSimples(session->db(), it, unificado, hoje); });
    // The ratio is the module's time over the plain time, so 12 ms against 3 ms prints 4.0. The
    // floor of 0.001 ms avoids a division by zero.
    std::printf("one item save (defaults, every check, insert; rolled back): median %.2f ms;"
                " plain SQLite %.2f ms; ratio %.1f\n",
                tModulo, tSimples, tModulo / std::max(tSimples, 0.001));
    return 0;
}
