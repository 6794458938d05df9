// The cost of the size rules, printed as ratios against the same work on the
// same table once its rules are dropped (plain SQLite statements in both):
//  1. inserting requisition headers, one prepared statement per row, in one
//     transaction;
//  2. one UPDATE that rewrites the observations of every row;
//  3. one UPDATE of a column without a size (the rules do not run).
// Usage: bench_sizes [ROWS]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/db/Connection.h"
#include "suite/Installation.h"
#include "suite/Session.h"

namespace {

using Clock = std::chrono::steady_clock;

double bestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto t0 = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return best;
}

void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "bench_sizes: %s\n", err ? err : sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Inserts `rows` headers with every sized column filled.
void insertRows(sqlite3* db, const char* table, int rows) {
    const std::string sql = std::string("INSERT INTO ") + table +
                            " (ANO_REQUISICAO, NUMERO_REQUISICAO, ID_REQUISICAO, DATA, SOLICITANTE, AUTORIZANTE,"
                            " RETIRANTE, DOCUMENTO, TIPO_REQUISICAO, USO_INTERNO, OBSERVACOES, CODIGO_EMPRESA,"
                            " DOCUMENTO_INTEGRACAO, ATENDIDA, SITUACAO, USUARIO_CRIACAO)"
                            " VALUES (2026, ?1, ?1, 46000, 'ANA', 'BRUNO', 'Carla da Silva', 'DOC-1', 'A', 0,"
                            " ?2, 1, 'INT-1', 0, 'A', 'ANA')";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_sizes: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    static const std::string obs = "Material para manutenção da linha de produção, entregar no almoxarifado central";
    exec(db, "BEGIN");
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, obs.c_str(), static_cast<int>(obs.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "bench_sizes: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(st);
    }
    exec(db, "COMMIT");
    sqlite3_finalize(st);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    QTemporaryDir tmp;
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("db"));
    suite::Installation::initialize(folder);
    auto session = db::Connection::openOwnerSession(folder);
    sqlite3* db = session->db();
    struct Variant {
        const char* table;
        double insert = 0, updateSized = 0, updateOther = 0;
    } with{"ORBEX_MAT.REQUISICAO"}, without{"ORBEX_MAT.REQUISICAO"};
    for (Variant* v : {&with, &without}) {
        // The same table, its keys, indexes and other triggers, once with
        // its size rules and once without.
        if (v == &without)
            exec(db, "DROP TRIGGER ORBEX_MAT.\"SIZE$REQUISICAO$INS\"; DROP TRIGGER ORBEX_MAT.\"SIZE$REQUISICAO$UPD\"");
        const std::string t = v->table;
        v->insert = bestOf(3, [&] { exec(db, "DELETE FROM " + t); }, [&] { insertRows(db, v->table, rows); });
        v->updateSized = bestOf(3, [] {}, [&] { exec(db, "UPDATE " + t + " SET OBSERVACOES = OBSERVACOES || 'x'"
                                                         " WHERE length(OBSERVACOES) < 400"); });
        v->updateOther = bestOf(3, [] {}, [&] { exec(db, "UPDATE " + t + " SET CODIGO_CLIENTE = NUMERO_REQUISICAO"); });
    }
    std::printf("size rules, %d rows (with rules / without, ms):\n", rows);
    std::printf("  insert            %8.1f / %8.1f  ratio %.2f\n", with.insert, without.insert,
                with.insert / without.insert);
    std::printf("  update sized text %8.1f / %8.1f  ratio %.2f\n", with.updateSized, without.updateSized,
                with.updateSized / without.updateSized);
    std::printf("  update other      %8.1f / %8.1f  ratio %.2f\n", with.updateOther, without.updateOther,
                with.updateOther / without.updateOther);
    return 0;
}
