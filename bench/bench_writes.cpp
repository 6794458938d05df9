// What keeping the quota figures per month (ORBEX_MAT.COTA_CONSUMO_MES and
// its triggers) adds to the writes that move them: batches of requisition
// exits (at the ledger's last day and back-dated to the year's first week),
// approvals, cancellations and quota changes, each one statement in a
// transaction that is rolled back. Every batch runs with the triggers and,
// as the plain counterpart, with the same transaction first dropping them,
// alternately; the median of the runs of each, their ratio, and the extra
// microseconds per row written.
//
// Usage: bench_writes [SCALE]                (generates a folder; default 0.1)
//        bench_writes --db DIR [--runs N]    (a folder made by orbex-db init --scale)
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "suite/Installation.h"
#include "suite/ScaleData.h"
#include "suite/Session.h"
#include "Timing.h"

namespace {

using bench::median;

using Clock = std::chrono::steady_clock;

const char* const kTriggers[] = {"TG_COTA_CONSUMO_MES_INSERT",    "TG_COTA_CONSUMO_MES_UPDATE",
                                 "TG_COTA_CONSUMO_MES_DELETE",    "TG_CONTA_CORRENTE_COTA_INSERT",
                                 "TG_CONTA_CORRENTE_COTA_UPDATE", "TG_CONTA_CORRENTE_COTA_DELETE",
                                 "TG_ITEM_REQUISICAO_COTA_INSERT", "TG_ITEM_REQUISICAO_COTA_UPDATE",
                                 "TG_ITEM_REQUISICAO_COTA_DELETE"};

// ?1 the ledger's last day, ?2 its year.
const std::string kExits =
    "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE,"
    " OPERACAO, QUANTIDADE, VALOR, CODIGO_OBJETO_CUSTO)"
    " SELECT C.CODIGO_MATERIAL, (SELECT MIN(A.CODIGO_ALMOXARIFADO) FROM ORBEX_MAT.ALMOXARIFADO A"
    "                             WHERE A.CODIGO_EMPRESA = C.CODIGO_EMPRESA), DAY, 'REQ', 'S', 1, 0,"
    "        C.CODIGO_OBJETO_CUSTO"
    "   FROM ORBEX_MAT.COTA_CONSUMO C WHERE C.ANO = ?2 ORDER BY C.rowid LIMIT 2000";

struct Batch {
    const char* name;
    std::string sql;
};

std::string replaced(std::string s, const std::string& what, const std::string& with) {
    return s.replace(s.find(what), what.size(), with);
}

const std::vector<Batch>& batches() {
    static const std::vector<Batch> b = {
        {"requisition exits for quota holders, last day", replaced(kExits, "DAY", "?1")},
        {"the same exits back-dated to the year's 4th day",
         replaced(kExits, "DAY", "julianday(printf('%04d-01-04', ?2)) - 2415018.5")},
        {"approving items of open requisitions",
         "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = QUANTIDADE_REQUISITADA"
         " WHERE rowid IN (SELECT rowid FROM ORBEX_MAT.ITEM_REQUISICAO WHERE REQUISICAO_ABERTA = 1"
         "   AND CODIGO_OBJETO_CUSTO IS NOT NULL AND COALESCE(QUANTIDADE_APROVADA, 0) < QUANTIDADE_REQUISITADA"
         "   ORDER BY rowid DESC LIMIT 2000)"},
        {"cancelling open requisitions",
         "UPDATE ORBEX_MAT.REQUISICAO SET DATA_CANCELAMENTO = DATA + 1"
         " WHERE rowid IN (SELECT rowid FROM ORBEX_MAT.REQUISICAO WHERE DATA_CANCELAMENTO IS NULL"
         "   AND COALESCE(ATENDIDA, 0) <> 1 ORDER BY rowid DESC LIMIT 500)"},
        {"changing quota rows' quantity",
         "UPDATE ORBEX_MAT.COTA_CONSUMO SET QUANTIDADE_COTA = QUANTIDADE_COTA + 1"
         " WHERE rowid IN (SELECT rowid FROM ORBEX_MAT.COTA_CONSUMO ORDER BY rowid LIMIT 500)"},
    };
    return b;
}

void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "bench_writes: %s\n%s\n", err ? err : "error", sql.c_str());
        std::exit(1);
    }
}

struct Run {
    double ms;
    int rows;
};

// One run of `b` in a transaction that is rolled back, with or without the
// triggers that keep the quota months.
Run runOnce(sqlite3* db, const Batch& b, double today, int year, bool kept) {
    exec(db, "BEGIN");
    if (!kept)
        for (const char* t : kTriggers) exec(db, std::string("DROP TRIGGER ORBEX_MAT.") + t);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, b.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_writes: %s\n%s\n", sqlite3_errmsg(db), b.sql.c_str());
        std::exit(1);
    }
    if (sqlite3_bind_parameter_count(st) >= 1) sqlite3_bind_double(st, 1, today);
    if (sqlite3_bind_parameter_count(st) >= 2) sqlite3_bind_int(st, 2, year);
    const auto t0 = Clock::now();
    const int rc = sqlite3_step(st);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "bench_writes: %s: %s\n", b.name, sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_finalize(st);
    const int rows = sqlite3_changes(db);
    exec(db, "ROLLBACK");
    return {ms, rows};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    QString folder;
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLatin1(argv[i]) == QLatin1String("--db")) folder = QString::fromLocal8Bit(argv[++i]);
        else if (QString::fromLatin1(argv[i]) == QLatin1String("--runs")) runs = std::max(1, std::atoi(argv[++i]));
    if (folder.isEmpty()) {
        folder = QDir(tmp.path()).filePath(QStringLiteral("scale"));
        suite::Installation::initialize(folder);
        suite::ScaleOptions options;
        options.factor = argc > 1 && argv[1][0] != '-' ? std::atof(argv[1]) : 0.1;
        suite::ScaleData::generate(folder, options);
    }
    auto session = db::Connection::openOwnerSession(folder);
    sqlite3* db = session->db();
    double today = 0;
    int year = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT CAST(MAX(DATA_SALDO) AS INTEGER), (SELECT MAX(ANO) FROM ORBEX_MAT.COTA_CONSUMO)"
                       " FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE",
                       -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
        today = sqlite3_column_double(st, 0);
        year = sqlite3_column_int(st, 1);
    }
    sqlite3_finalize(st);

    std::printf("%s, median of %d runs of each, rolled back\n\n", qPrintable(folder), runs);
    std::printf("%-50s | %6s | %10s | %10s | %5s | %s\n", "batch (one statement)", "rows", "kept ms", "plain ms",
                "ratio", "extra us per row");
    for (const Batch& b : batches()) {
        std::vector<double> kept, plain;
        int rows = 0;
        for (int i = 0; i < runs; ++i) {
            const Run k = runOnce(db, b, today, year, true);
            kept.push_back(k.ms);
            rows = k.rows;
            plain.push_back(runOnce(db, b, today, year, false).ms);
        }
        const double mk = median(kept), mp = median(plain);
        std::printf("%-50s | %6d | %10.1f | %10.1f | %5.2f | %.1f\n", b.name, rows, mk, mp, mp > 0 ? mk / mp : 0,
                    rows ? (mk - mp) * 1000 / rows : 0);
    }
    return 0;
}
