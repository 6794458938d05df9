// Benchmarks of the data access layer, printed as ratios:
//  1. opening a Query on a 200,000-row table and walking every field of every
//     row, against a plain loop over the SQLite C API on the same statement
//     (target: at most 1.5);
//     and the same walk in read-only mode, as a filtered list reads;
//  2. a single-row select by key, reopened with a new parameter value each
//     time and two fields read, against the plain C API loop (reset, bind,
//     step, read two columns) on the same statement (target: at most 2);
//  3. translating a statement the second time (cache hit), against the first
//     time (target: at least 20 times faster).
// Usage: bench_db [ROWS]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/Query.h"
#include "suite/Installation.h"
#include "suite/Session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best of several runs, in milliseconds.
double bestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return best;
}

const char* kWalkSql =
    "SELECT /*PRG# 9999*/ ID, CODIGO, NOME, DATA, QUANTIDADE, VALOR FROM ORBEX_MAT.BENCH ORDER BY ID";

void generate(suite::Session& s, int rows) {
    const char* sql =
        "CREATE TABLE ORBEX_MAT.BENCH (ID NUMBER PRIMARY KEY, CODIGO VARCHAR2(20), NOME VARCHAR2(60),"
        " DATA DATE, QUANTIDADE NUMBER, VALOR NUMBER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d)"
        " INSERT INTO ORBEX_MAT.BENCH SELECT i, 'MAT-' || i, 'Material de consumo número ' || i,"
        " 46000 + (i %% 365), (i %% 97) * 1.5, CASE WHEN i %% 10 = 0 THEN NULL ELSE i * 0.37 END FROM n;";
    char buf[1024];
    std::snprintf(buf, sizeof buf, sql, rows);
    char* err = nullptr;
    if (sqlite3_exec(s.db(), buf, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "bench: %s\n", err);
        std::exit(1);
    }
}

struct Checksum {
    double numbers = 0;
    std::size_t textBytes = 0;
    std::size_t nulls = 0;
};

Checksum plainWalk(suite::Session& s, const std::string& sql) {
    Checksum c;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db(), sql.c_str(), -1, &st, nullptr);
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < cols; ++i) {
            switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    c.numbers += sqlite3_column_double(st, i);
                    break;
                case SQLITE_TEXT: {
                    const unsigned char* p = sqlite3_column_text(st, i);
                    c.textBytes += static_cast<std::size_t>(sqlite3_column_bytes(st, i)) + (p ? 0 : 1);
                    break;
                }
                default:
                    ++c.nulls;
            }
        }
    }
    sqlite3_finalize(st);
    return c;
}

Checksum queryWalk(db::ExecMode mode = db::ExecMode::Normal) {
    Checksum c;
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setExecMode(mode);
    q.setSql({QString::fromLatin1(kWalkSql)});
    q.open();
    const int cols = q.fieldCount();
    std::vector<db::Field*> fields;
    for (int i = 0; i < cols; ++i) fields.push_back(&q.field(i));
    for (q.first(); !q.eof(); q.next()) {
        for (db::Field* f : fields) {
            if (f->isNull()) {
                ++c.nulls;
            } else if (f->dataType() == db::FieldType::String) {
                c.textBytes += f->asUtf8().size();
            } else {
                c.numbers += f->asFloat();
            }
        }
    }
    q.close();
    return c;
}

const char* kKeySql = "SELECT /*PRG# 9999*/ CODIGO, VALOR FROM ORBEX_MAT.BENCH WHERE ID = :ID";
constexpr int kLookups = 20000;

// Key of the i-th lookup: each reads another row of the first thousand, whose
// pages stay in the engine's cache, so the figures show the cost of a
// statement rather than of reading the disk.
int lookupKey(int i, int rows) { return 1 + static_cast<int>((static_cast<long long>(i) * 7919) % std::min(rows, 1000)); }

Checksum plainLookups(suite::Session& s, const std::string& sql, int rows) {
    Checksum c;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(s.db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    for (int i = 0; i < kLookups; ++i) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, lookupKey(i, rows));
        if (sqlite3_step(st) == SQLITE_ROW) {
            c.textBytes += static_cast<std::size_t>(sqlite3_column_bytes(st, 0));
            if (sqlite3_column_type(st, 1) == SQLITE_NULL) ++c.nulls;
            else c.numbers += sqlite3_column_double(st, 1);
        }
    }
    sqlite3_finalize(st);
    return c;
}

Checksum queryLookups(db::Query& q, int rows) {
    Checksum c;
    db::Param& id = q.paramByName(QStringLiteral("ID"));
    for (int i = 0; i < kLookups; ++i) {
        q.close();
        id.setAsInteger(lookupKey(i, rows));
        q.open();
        if (q.eof()) continue;
        c.textBytes += q.field(0).asUtf8().size();
        const db::Field& valor = q.field(1);
        if (valor.isNull()) ++c.nulls;
        else c.numbers += valor.asFloat();
    }
    q.close();
    return c;
}

QString translationText(int variant) {
    return QStringLiteral(
               "SELECT /*PRG# 2054*/ R.ANO_REQUISICAO || ' / ' || TO_CHAR(R.NUMERO_REQUISICAO,'000000000') "
               "\"Requisição\",\n"
               "       R.DATA_REQUISICAO, NVL(R.ATENDIDA,0) ATENDIDA, T.DESCRICAO,\n"
               "       DECODE(R.TIPO, 1, 'Material', 2, 'Funcionário', 'Outro') TIPO,\n"
               "       ORBEX.PKG_ORBEX.GET_EMPRESA EMPRESA, TRUNC(SYSDATE) HOJE\n"
               "  FROM ORBEX_MAT.REQUISICAO R\n"
               "  LEFT JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T ON T.CODIGO = R.CODIGO_TIPO\n"
               " WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
               "/* Clausula WHERE */\n"
               "   AND NVL(R.ATENDIDA,0) = DECODE(:ATENDIDA,2,NVL(R.ATENDIDA,0),:ATENDIDA)\n"
               "   AND R.DATA_REQUISICAO BETWEEN :DATA_INICIAL AND :DATA_FINAL + 0.99999\n"
               "/* Clausula ORDER BY */\n"
               " ORDER BY R.ANO_REQUISICAO, R.NUMERO_REQUISICAO -- %1")
        .arg(variant);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 200000;

    QTemporaryDir tmp;
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("bench"));
    suite::Installation::initialize(folder);
    auto session = db::Connection::openOwnerSession(folder);
    generate(*session, rows);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(session.get());

    const std::string translated = db::OracleDialect::translate(QString::fromLatin1(kWalkSql))->sql;
    Checksum plain, layer;
    const double plainMs = bestOf(5, [&] { plain = plainWalk(*session, translated); });
    const double queryMs = bestOf(5, [&] { layer = queryWalk(); });
    if (plain.numbers != layer.numbers || plain.textBytes != layer.textBytes || plain.nulls != layer.nulls) {
        std::fprintf(stderr, "bench: the two walks read different values\n");
        return 1;
    }
    std::printf("walk of %d rows x 6 fields: plain SQLite %.1f ms, Query %.1f ms, ratio %.2f (target <= 1.5)\n",
                rows, plainMs, queryMs, queryMs / plainMs);
    // The same walk as a statement a user composed: watched for its time,
    // memory and cancellation, its values bounded.
    Checksum watched;
    const double readOnlyMs = bestOf(5, [&] { watched = queryWalk(db::ExecMode::ReadOnly); });
    if (watched.numbers != plain.numbers || watched.textBytes != plain.textBytes) {
        std::fprintf(stderr, "bench: the read-only walk read different values\n");
        return 1;
    }
    std::printf("walk in read-only mode: plain SQLite %.1f ms, Query %.1f ms, ratio %.2f (against normal mode %.2f)\n",
                plainMs, readOnlyMs, readOnlyMs / plainMs, readOnlyMs / queryMs);

    // One row by key, reopened with a new value each time: what a window
    // pays per lookup (a description, a balance) beyond the engine's work.
    // Once on its own (each lookup takes and drops the files' read lock, as
    // a window's lookups do) and once inside a transaction, where the engine's
    // part is smallest and the layer's own cost shows most.
    const std::string keySql = db::OracleDialect::translate(QString::fromLatin1(kKeySql))->sql;
    for (const bool inTransaction : {false, true}) {
        db::Query q;
        q.setSql({QString::fromLatin1(kKeySql)});
        if (inTransaction) sqlite3_exec(session->db(), "BEGIN", nullptr, nullptr, nullptr);
        Checksum plainKeys, layerKeys;
        const double plainKeyMs = bestOf(5, [&] { plainKeys = plainLookups(*session, keySql, rows); });
        const double queryKeyMs = bestOf(5, [&] { layerKeys = queryLookups(q, rows); });
        if (inTransaction) sqlite3_exec(session->db(), "COMMIT", nullptr, nullptr, nullptr);
        if (plainKeys.numbers != layerKeys.numbers || plainKeys.textBytes != layerKeys.textBytes ||
            plainKeys.nulls != layerKeys.nulls) {
            std::fprintf(stderr, "bench: the two lookups read different values\n");
            return 1;
        }
        const double plainUs = plainKeyMs * 1000.0 / kLookups, queryUs = queryKeyMs * 1000.0 / kLookups;
        std::printf("single-row select reopened with a new parameter, %s (%d lookups): plain SQLite %.2f us, "
                    "Query %.2f us, ratio %.2f (target <= 2)\n",
                    inTransaction ? "inside a transaction" : "each on its own", kLookups, plainUs, queryUs,
                    queryUs / plainUs);
    }

    constexpr int kStatements = 2000;
    db::OracleDialect::clearCache();
    std::vector<QString> texts;
    for (int i = 0; i < kStatements; ++i) texts.push_back(translationText(i));
    const double firstMs = bestOf(1, [&] {
        for (const QString& t : texts) db::OracleDialect::translate(t);
    });
    const double againMs = bestOf(5, [&] {
        for (const QString& t : texts) db::OracleDialect::translate(t);
    });
    std::printf("translation of %d statements: first %.2f ms, cached %.2f ms, %.1f times faster (target >= 20)\n",
                kStatements, firstMs, againMs, firstMs / againMs);
    return 0;
}
