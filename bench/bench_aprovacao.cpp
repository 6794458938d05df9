// Benchmark of approving one requisition with a few hundred items: the quota
// pre-check of every item (the items statement, then the quota row and its
// four figures for each item under quota control), then approve-all (the
// approvable items, one update each, the count of those left and the record
// of the approver) in one transaction. The plain counterpart runs the same
// statements as plain SQLite on the same connection (the suite's server
// functions called directly), with the same updates.
//
// The benchmark works on a copy of the folder it is given and adds to the
// copy one requisition of company 1 with ITENS items of distinct materials
// (each quota-controlled one given a quota row large enough for the
// pre-check to pass) and the session user's right to approve every group.
// Before each run every item is made unapproved again.
//
// Usage: bench_aprovacao --db DIR [ITENS]   (a folder made by orbex-db init --scale N)
//        bench_aprovacao --demo [ITENS]     (generates the demo in a temporary folder)
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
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
#include "requisitions/RegrasAprovacao.h"
#include "suite/DayNumber.h"
#include "suite/DemoData.h"
#include "suite/Installation.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "Timing.h"

namespace {

using bench::medianMillis;

using Clock = std::chrono::steady_clock;

[[noreturn]] void falha(const char* o, const char* msg) {
    std::fprintf(stderr, "bench_aprovacao: %s: %s\n", o, msg);
    std::exit(1);
}

void exec(sqlite3* db, const std::string& sql) {
    char* erro = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) falha(sql.c_str(), erro);
}

// First column of the first row as a number. No row and NULL both give 0, since SQLite reads NULL
// as 0.0; prepara relies on this where MIN finds no movement type and where SUM runs over no
// items.
double escalar(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) falha(sql.c_str(), sqlite3_errmsg(db));
    double v = 0;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return v;
}

// A plain statement with positional values.
class Plain {
public:
    // The object owns the statement it prepares and finalizes it at the end of its scope, so it is
    // handed on by reference only. aprovaSimples builds its statements on each call, so preparing
    // them is part of the plain timing.
    Plain(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) falha(sql, sqlite3_errmsg(db));
    }
    ~Plain() { sqlite3_finalize(st_); }
    Plain& n(int i, double v) { sqlite3_bind_double(st_, i, v); return *this; }
    Plain& t(int i, const std::string& v) { sqlite3_bind_text(st_, i, v.c_str(), -1, SQLITE_TRANSIENT); return *this; }
    // Rows of `cols` numbers.
    std::vector<std::vector<double>> rows(int cols) {
        // The whole result is read into memory before returning. aprovaSimples depends on that:
        // its select of the approvable items has finished before the first update touches the same
        // table.
        std::vector<std::vector<double>> r;
        int rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            std::vector<double> l;
            for (int i = 0; i < cols; ++i) l.push_back(sqlite3_column_double(st_, i));
            r.push_back(l);
        }
        if (rc != SQLITE_DONE) falha("step", sqlite3_errmsg(db_));
        // The reset keeps the bound values and ends the statement's activity, so none is still
        // running when COMMIT comes.
        sqlite3_reset(st_);
        return r;
    }
    void run() { rows(0); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// Copies the files directly in the folder and does not follow subfolders. QFile::copy refuses to
// overwrite, so the target has to be new, which holds for the path main builds in its temporary
// folder.
void copiaPasta(const QString& de, const QString& para) {
    QDir().mkpath(para);
    for (const QFileInfo& f : QDir(de).entryInfoList(QDir::Files))
        if (!QFile::copy(f.filePath(), QDir(para).filePath(f.fileName()))) falha("copy", qPrintable(f.filePath()));
}

// Key and size of the added requisition, filled by prepara and read by both ways of approving. The
// key parts are doubles because they are bound with sqlite3_bind_double and printed into SQL with
// %.0f. Company 1 also stands in the SQL of prepara and in the context main fills; they have to
// agree.
struct Requisicao {
    double ano = 0, numero = 0, empresa = 1, objeto = 0;
    int mes = 1;
    int itens = 0, comCota = 0;
};

// Adds the requisition, its items, the quota rows they need and the user's
// rights.
Requisicao prepara(sqlite3* db, int itens, const std::string& usuario) {
    Requisicao r;
    const double hoje = suite::dayNumberFromDate(suite::ServerClock::now().date());
    const QDate data = suite::ServerClock::now().date();
    r.ano = data.year();
    r.mes = data.month();
    // Keeps the key clear of existing requisitions: with a highest number of 500 the query gives
    // 501 and the new number is 100501; with an empty table it is 100001.
    r.numero = escalar(db, "SELECT COALESCE(MAX(NUMERO_REQUISICAO), 0) + 1 FROM ORBEX_MAT.REQUISICAO") + 100000;
    r.objeto = escalar(db, "SELECT MIN(CODIGO_OBJETO_CUSTO) FROM ORBEX_GER.OBJETO_CUSTO");
    const double almox = escalar(db, "SELECT MIN(CODIGO_ALMOXARIFADO) FROM ORBEX_MAT.ALMOXARIFADO WHERE CODIGO_EMPRESA = 1");
    const double tipo = escalar(db, "SELECT MIN(CODIGO_TIPO_MOVIMENTACAO) FROM ORBEX_MAT.TIPO_MOVIMENTACAO"
                                    " WHERE OPERACAO = 'S' AND CLASSIFICACAO = 'R'");
    char sql[2048];
    // One transaction for all the rows: the quota and rights statements read the items inserted
    // just before them, and a failure in between ends the process with nothing committed.
    exec(db, "BEGIN");
    // The QByteArray with the movement type lives until the end of the whole call, so its pointer
    // is still valid while snprintf reads it. A type of 0, which is what escalar gives when none
    // is found, is written as NULL.
    std::snprintf(sql, sizeof sql,
                  "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE,"
                  " TIPO_REQUISICAO, CODIGO_EMPRESA, CODIGO_TIPO_MOVIMENTACAO) VALUES (%.0f, %.0f, %.0f, '%s', 'A', 1, %s)",
                  r.ano, r.numero, hoje, usuario.c_str(), tipo > 0 ? QByteArray::number(tipo).constData() : "NULL");
    exec(db, sql);
    // One item per material, with 1 requested and 0 approved; the 0 marks it as still to be
    // approved. LIMIT is only an upper bound: with 300 asked and 120 fitting materials there are
    // 120 items, so the real count is read back below.
    std::snprintf(sql, sizeof sql,
                  "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
                  " CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA)"
                  " SELECT %.0f, %.0f, CODIGO_MATERIAL, %.0f, %.0f, 1, 0 FROM ORBEX_MAT.MATERIAL"
                  " WHERE COALESCE(TIPO_MATERIAL, 'M') = 'M' ORDER BY CODIGO_MATERIAL LIMIT %d",
                  r.ano, r.numero, almox, r.objeto, itens);
    exec(db, sql);
    std::snprintf(sql, sizeof sql,
                  "INSERT OR IGNORE INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO,"
                  " CODIGO_MATERIAL, TIPO_COTA, QUANTIDADE_COTA)"
                  " SELECT 1, %.0f, %.0f, I.CODIGO_MATERIAL, 'T', 1000000000 FROM ORBEX_MAT.ITEM_REQUISICAO I"
                  " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                  " JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                  " WHERE I.ANO_REQUISICAO = %.0f AND I.NUMERO_REQUISICAO = %.0f AND F.CONTROLA_COTA_CONSUMO = 1",
                  r.ano, r.objeto, r.ano, r.numero);
    exec(db, sql);
    // The insert above skips quota rows that already exist, with whatever quantity they hold. This
    // raises those too, along with the other quotas of this cost object and year, far beyond the 1
    // unit each item asks for.
    std::snprintf(sql, sizeof sql,
                  "UPDATE ORBEX_MAT.COTA_CONSUMO SET QUANTIDADE_COTA = 1000000000 WHERE CODIGO_EMPRESA = 1"
                  " AND ANO = %.0f AND CODIGO_OBJETO_CUSTO = %.0f",
                  r.ano, r.objeto);
    exec(db, sql);
    // DISTINCT gives one row per family and group: 300 items spread over 12 groups make 12 rows.
    // OR REPLACE overwrites a row the user already had for the same key, which may have lacked the
    // authorization.
    std::snprintf(sql, sizeof sql,
                  "INSERT OR REPLACE INTO ORBEX_MAT.GRUPO_USUARIO (USUARIO, CODIGO_FAMILIA, CODIGO_GRUPO, REQUISITAR,"
                  " AUTORIZA_REQUISICAO) SELECT DISTINCT '%s', M.CODIGO_FAMILIA, M.CODIGO_GRUPO, 1, 1"
                  " FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                  " WHERE I.ANO_REQUISICAO = %.0f AND I.NUMERO_REQUISICAO = %.0f",
                  usuario.c_str(), r.ano, r.numero);
    exec(db, sql);
    exec(db, "COMMIT");
    std::snprintf(sql, sizeof sql,
                  "SELECT COUNT(*), SUM(F.CONTROLA_COTA_CONSUMO = 1) FROM ORBEX_MAT.ITEM_REQUISICAO I"
                  " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                  " JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                  " WHERE I.ANO_REQUISICAO = %.0f AND I.NUMERO_REQUISICAO = %.0f",
                  r.ano, r.numero);
    r.itens = int(escalar(db, sql));
    // In SQLite the comparison yields 1 or 0, so the sum counts the items under quota control: 1,
    // 0, 1 gives 2.
    std::snprintf(sql, sizeof sql,
                  "SELECT SUM(F.CONTROLA_COTA_CONSUMO = 1) FROM ORBEX_MAT.ITEM_REQUISICAO I"
                  " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                  " JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                  " WHERE I.ANO_REQUISICAO = %.0f AND I.NUMERO_REQUISICAO = %.0f",
                  r.ano, r.numero);
    r.comCota = int(escalar(db, sql));
    return r;
}

// The same work as plain statements.
void aprovaSimples(sqlite3* db, const Requisicao& r, const std::string& usuario) {
    Plain itens(db,
                "SELECT I.CODIGO_MATERIAL, I.CODIGO_OBJETO_CUSTO, I.QUANTIDADE_REQUISITADA, F.CONTROLA_COTA_CONSUMO"
                "  FROM ORBEX_MAT.ITEM_REQUISICAO I"
                "  JOIN ORBEX_MAT.REQUISICAO R ON R.ANO_REQUISICAO = I.ANO_REQUISICAO"
                "   AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
                "  JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                "  JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO"
                "  LEFT JOIN ORBEX_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO"
                "  JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                " WHERE I.ANO_REQUISICAO = ?1 AND I.NUMERO_REQUISICAO = ?2 ORDER BY I.CODIGO_MATERIAL");
    // Only the first five columns are read below, and index 4 is the available balance. Position
    // 5, the month, is shared by the four function calls.
    Plain cota(db,
               "SELECT codigo_material,"
               " \"orbex_mat.pkg_cota_consumo.cota\"(codigo_empresa, codigo_objeto_custo, codigo_material, ano, ?5),"
               " \"orbex_mat.pkg_cota_consumo.requisitado\"(codigo_empresa, codigo_objeto_custo, codigo_material, ano, ?5),"
               " \"orbex_mat.pkg_cota_consumo.consumido\"(codigo_empresa, codigo_objeto_custo, codigo_material, ano, ?5),"
               " \"orbex_mat.pkg_cota_consumo.saldo_disponivel\"(codigo_empresa, codigo_objeto_custo, codigo_material, ano, ?5),"
               " tipo_cota FROM ORBEX_MAT.COTA_CONSUMO"
               " WHERE codigo_empresa = ?1 AND ano = ?2 AND codigo_objeto_custo = ?3 AND codigo_material = ?4");
    const auto linhas = itens.n(1, r.ano).n(2, r.numero).rows(4);
    for (const auto& l : linhas) {
        if (l[3] != 1) continue;
        const auto c = cota.n(1, r.empresa).n(2, r.ano).n(3, l[1]).n(4, l[0]).n(5, r.mes).rows(5);
        // Stops when there is no quota row or less is available than requested: against 1
        // requested, a balance of 0 fails and a balance of 1 passes.
        if (c.empty() || c[0][4] < l[2]) falha("plain", "quota check failed");
    }
    exec(db, "BEGIN");
    // Here ?1 is the number and ?2 the year, the reverse of the update and the count below. Items
    // already approved are left out, as are those in a group the user may not authorize.
    Plain aprovar(db,
                  "SELECT I.CODIGO_MATERIAL FROM ORBEX_MAT.ITEM_REQUISICAO I"
                  "  JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                  " WHERE I.NUMERO_REQUISICAO = ?1 AND I.ANO_REQUISICAO = ?2 AND I.QUANTIDADE_APROVADA = 0"
                  "   AND EXISTS (SELECT 1 FROM ORBEX_MAT.GRUPO_USUARIO G WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                  "   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.AUTORIZA_REQUISICAO = 1 AND G.USUARIO = ?3)");
    Plain update(db,
                 "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = QUANTIDADE_REQUISITADA"
                 " WHERE ANO_REQUISICAO = ?1 AND NUMERO_REQUISICAO = ?2 AND CODIGO_MATERIAL = ?3");
    for (const auto& l : aprovar.n(1, r.numero).n(2, r.ano).t(3, usuario).rows(1))
        update.n(1, r.ano).n(2, r.numero).n(3, l[0]).run();
    Plain resto(db, "SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO WHERE ANO_REQUISICAO = ?1"
                    " AND NUMERO_REQUISICAO = ?2 AND QUANTIDADE_APROVADA = 0");
    // The approver is recorded only when no item is left at 0. With one group outside the user's
    // rights, the other items would still be approved and committed while the requisition row
    // stayed unchanged.
    if (resto.n(1, r.ano).n(2, r.numero).rows(1).at(0).at(0) == 0)
        Plain(db, "UPDATE ORBEX_MAT.REQUISICAO SET AUTORIZANTE = ?1, SITUACAO = 'A'"
                  " WHERE NUMERO_REQUISICAO = ?2 AND ANO_REQUISICAO = ?3")
            .t(1, usuario).n(2, r.numero).n(3, r.ano).run();
    exec(db, "COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before the session and so destroyed after it: the database files are closed before
    // the folder holding them is removed.
    QTemporaryDir tmp;
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("copia"));
    const QString opcao = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    int argItens = 2;
    if (opcao == QLatin1String("--db") && argc > 2) {
        copiaPasta(QString::fromLocal8Bit(argv[2]), folder);
        argItens = 3;
    } else if (opcao == QLatin1String("--demo")) {
        suite::Installation::initialize(folder);
        suite::DemoData::generate(folder);
    } else {
        std::fprintf(stderr, "usage: bench_aprovacao --db DIR [ITENS] | --demo [ITENS]\n");
        return 2;
    }
    const int pedidos = argc > argItens ? std::atoi(argv[argItens]) : 300;
    auto session = db::Connection::openOwnerSession(folder);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    // The database gets a plain pointer while the session object keeps ownership, so the handle is
    // detached at the end, with the session still alive.
    database.adoptHandle(session.get());
    sqlite3* db = session->db();

    // The same spelling of the user goes into the rights, the context and the plain statements. If
    // they differed, the plain select would not find the rights added by prepara.
    const QString usuario = UsuarioDoBanco().trimmed().toUpper();
    const std::string u = usuario.toStdString();
    const Requisicao r = prepara(db, pedidos, u);
    std::printf("requisition %.0f/%.0f of company 1: %d items, %d under quota control (cost object %.0f)\n", r.ano,
                r.numero, r.itens, r.comCota, r.objeto);

    aprovacao::ContextoAprovacao ctx;
    ctx.empresa = 1;
    ctx.ano = int(r.ano);
    ctx.numero = r.numero;
    ctx.mes = r.mes;
    ctx.nomeUsuario = usuario;
    char reinicia[256];
    std::snprintf(reinicia, sizeof reinicia,
                  "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 0 WHERE ANO_REQUISICAO = %.0f"
                  " AND NUMERO_REQUISICAO = %.0f",
                  r.ano, r.numero);
    // After a run the approved quantities equal the requested ones and the plain select would find
    // nothing to do. This sets them back to 0. The status and approver on the requisition row are
    // not touched.
    const auto limpa = [&] { exec(db, reinicia); };

    const int runs = 9;
    // Two untimed runs warm the caches and check that the module leaves no item unapproved, since
    // a partial approval would not be comparable.
    for (int i = 0; i < 2; ++i) {
        limpa();
        if (aprovacao::aprovaTodos(ctx) != 0) falha("module", "items left unapproved");
    }
    const double tModulo = medianMillis(runs, limpa, [&] { aprovacao::aprovaTodos(ctx); });
    for (int i = 0; i < 2; ++i) {
        limpa();
        aprovaSimples(db, r, u);
    }
    const double tSimples = medianMillis(runs, limpa, [&] { aprovaSimples(db, r, u); });
    std::printf("approve all (quota pre-check of every item, then approval): module %.1f ms, plain %.1f ms,"
                " ratio %.2f (medians of %d)\n",
                tModulo, tSimples, tModulo / tSimples, runs);
    database.detachHandle();
    return 0;
}
