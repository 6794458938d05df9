// Benchmark of the suite's server functions on volume data, measured inside
// one SQLite statement so that no driver overhead hides their cost: the
// statement runs over N argument rows (a temporary table) and either calls
// the function once per row or, as the plain counterpart, selects one row of
// the stock ledger by its index (the latest movement of a material in a
// warehouse) in a correlated subquery. Each figure prints its time per call
// and its ratio to the plain select (target: within 5): the median of the
// ratios of runs of the figure each made right after a run of the plain
// select, so that a change of the machine's load between the two does not
// show as a ratio. The plain select's line is the median of all its runs.
//
// Given two folders (scale 1 and scale 2), both run in one process and the
// growth of each figure from the first to the second is printed too (target:
// within 1.2).
//
// Usage: bench_server [SCALE]                  (generates a folder; default 1)
//        bench_server --db DIR [--db DIR2]     (folders made by orbex-db init --scale)
//        ... [--runs N] [--only NAME]         (N runs a figure; only the figures whose name starts so)
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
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

constexpr int kKeys = 2000;
int kRuns = 7;

struct Figure {
    const char* name;
    const char* expression;  // over K.M (material), K.A (warehouse), K.E (company), K.OC, K.ANO, K.MES, ?1 (today)
};

const Figure kPlain = {"plain indexed select of one ledger row",
                       "(SELECT C.SALDO_QUANTIDADE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C"
                       "  WHERE C.CODIGO_MATERIAL = K.M AND C.CODIGO_ALMOXARIFADO = K.A"
                       "  ORDER BY C.DATA_SALDO DESC LIMIT 1)"};

const Figure kFigures[] = {
    {"ESTOQUE_ATUAL_ALMOXARIFADO", "\"orbex_mat.estoque_atual_almoxarifado\"(K.M, K.A, ?1)"},
    {"SALDO_DISPONIVEL (reserved)", "\"orbex_mat.pkg_requisicao_reservado.saldo_disponivel\"(K.M, K.A, ?1)"},
    {"CUSTO_MEDIO", "\"orbex_mat.custo_medio\"(K.M, ?1, K.E)"},
    {"CONSUMO_MEDIO", "\"orbex_mat.consumo_medio\"(K.M, ?1, K.E)"},
    {"COTA", "\"orbex_mat.pkg_cota_consumo.cota\"(K.E, K.OC, K.M, K.ANO, K.MES)"},
    {"CONSUMIDO", "\"orbex_mat.pkg_cota_consumo.consumido\"(K.E, K.OC, K.M, K.ANO, K.MES)"},
    {"REQUISITADO", "\"orbex_mat.pkg_cota_consumo.requisitado\"(K.E, K.OC, K.M, K.ANO, K.MES)"},
    {"SALDO_DISPONIVEL (quota)", "\"orbex_mat.pkg_cota_consumo.saldo_disponivel\"(K.E, K.OC, K.M, K.ANO, K.MES)"},
};

void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "bench_server: %s\n", err ? err : "error");
        std::exit(1);
    }
}

// The arguments: quota rows give every argument any of the calls needs,
// drawn at random (the same draw on every folder), with a month each.
void makeKeys(sqlite3* db) {
    exec(db, "DROP TABLE IF EXISTS temp.K");
    exec(db,
         "CREATE TEMP TABLE K AS"
         " SELECT C.CODIGO_MATERIAL AS M, A.CODIGO_ALMOXARIFADO AS A, C.CODIGO_EMPRESA AS E,"
         "        C.CODIGO_OBJETO_CUSTO AS OC, C.ANO AS ANO, 0 AS MES"
         "   FROM ORBEX_MAT.COTA_CONSUMO C"
         "   JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_EMPRESA = C.CODIGO_EMPRESA"
         "  ORDER BY (C.CODIGO_MATERIAL * 7919 + A.CODIGO_ALMOXARIFADO * 104729 + C.CODIGO_OBJETO_CUSTO * 1299709"
         "            + C.ANO) % 1000003"
         "  LIMIT " + std::to_string(kKeys));
    exec(db, "UPDATE temp.K SET MES = 1 + rowid % 12");
}

// A compiled statement that calls `expression` once per argument row, the
// whole loop being one statement.
class Loop {
public:
    Loop(sqlite3* db, const Figure& f) : db_(db), name_(f.name) {
        const std::string sql = std::string("SELECT SUM(") + f.expression + ") FROM temp.K";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bench_server: %s\n%s\n", sqlite3_errmsg(db), sql.c_str());
            std::exit(1);
        }
    }
    ~Loop() { sqlite3_finalize(st_); }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // Microseconds per call of one run over the keys.
    double run(double today, int keys) {
        sqlite3_bind_double(st_, 1, today);
        const auto t0 = Clock::now();
        const int rc = sqlite3_step(st_);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / keys;
        if (rc != SQLITE_ROW) {
            std::fprintf(stderr, "bench_server: %s: %s\n", name_, sqlite3_errmsg(db_));
            std::exit(1);
        }
        sqlite3_reset(st_);
        return us;
    }

private:
    sqlite3* db_;
    const char* name_;
    sqlite3_stmt* st_ = nullptr;
};

// A figure measured against the plain select in two ways. Paired: each run
// of the figure right after a run of the plain select, so both meet the same
// load and neither finds the pages of its own previous run in the
// processor's caches; the median time of each, and the median of the runs'
// ratios. Back to back: every run of the plain select, then every run of the
// figure, each finding its previous run's pages in the processor's caches.
struct Measure {
    double plain = 0;
    double figure = 0;
    double ratio = 0;
    double plainBackToBack = 0;
    double figureBackToBack = 0;
};

Measure measure(sqlite3* db, const Figure& f, double today, int keys) {
    Loop plain(db, kPlain);
    Loop figure(db, f);
    std::vector<double> p, t, r, pb, tb;
    for (int i = 0; i < kRuns; ++i) {
        p.push_back(plain.run(today, keys));
        t.push_back(figure.run(today, keys));
        r.push_back(t.back() / p.back());
    }
    for (int i = 0; i < kRuns; ++i) pb.push_back(plain.run(today, keys));
    for (int i = 0; i < kRuns; ++i) tb.push_back(figure.run(today, keys));
    return {median(p), median(t), median(r), median(pb), median(tb)};
}

struct Folder {
    QString path;
    std::unique_ptr<suite::Session> session{};
    double today = 0;
    int keys = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    std::vector<Folder> folders;
    std::string only;  // profile one figure: --only NAME (its name's start)
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLatin1(argv[i]) == QLatin1String("--db")) folders.push_back({QString::fromLocal8Bit(argv[++i])});
        else if (QString::fromLatin1(argv[i]) == QLatin1String("--runs")) kRuns = std::max(1, std::atoi(argv[++i]));
        else if (QString::fromLatin1(argv[i]) == QLatin1String("--only")) only = argv[++i];
    if (folders.empty()) {
        const double scale = argc > 1 && argv[1][0] != '-' ? std::atof(argv[1]) : 1.0;
        const QString folder = QDir(tmp.path()).filePath(QStringLiteral("scale"));
        suite::Installation::initialize(folder);
        const auto t0 = Clock::now();
        suite::ScaleOptions options;
        options.factor = scale;
        const suite::ScaleCounts c = suite::ScaleData::generate(folder, options);
        std::printf("generated scale %.3g: %lld movements, %lld items in %.1f s\n", scale,
                    static_cast<long long>(c.movements), static_cast<long long>(c.items),
                    std::chrono::duration<double>(Clock::now() - t0).count());
        folders.push_back({folder});
    }
    for (Folder& f : folders) {
        f.session = db::Connection::openOwnerSession(f.path);
        sqlite3* db = f.session->db();
        makeKeys(db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT (SELECT COUNT(*) FROM temp.K), (SELECT MAX(DATA_SALDO) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE)",
                           -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            f.keys = sqlite3_column_int(st, 0);
            f.today = static_cast<double>(static_cast<long long>(sqlite3_column_double(st, 1)));
        }
        sqlite3_finalize(st);
        if (f.keys == 0) {
            std::fprintf(stderr, "bench_server: %s has no quotas to draw arguments from\n", qPrintable(f.path));
            return 1;
        }
        std::printf("folder %d: %s, %d argument rows, one statement each, median of %d runs\n",
                    static_cast<int>(&f - folders.data()) + 1, qPrintable(f.path), f.keys, kRuns);
    }

    std::vector<std::vector<Measure>> rows;
    for (const Figure& fig : kFigures) {
        if (!only.empty() && std::string(fig.name).rfind(only, 0) != 0) continue;
        std::vector<Measure> m;
        for (Folder& f : folders) m.push_back(measure(f.session->db(), fig, f.today, f.keys));
        rows.push_back(m);
    }
    // One table per way of measuring.
    for (const bool paired : {true, false}) {
        std::printf("\n%s\n%-40s", paired ? "paired runs" : "back to back", "us per call (ratio to the plain select)");
        for (std::size_t i = 0; i < folders.size(); ++i) std::printf(" | folder %zu        ", i + 1);
        if (folders.size() > 1) std::printf(" | folder 2 / 1");
        std::printf("\n");
        std::vector<std::vector<double>> plains(folders.size());
        for (const auto& m : rows)
            for (std::size_t i = 0; i < m.size(); ++i) plains[i].push_back(paired ? m[i].plain : m[i].plainBackToBack);
        std::printf("%-40s", kPlain.name);
        for (const auto& p : plains) std::printf(" | %7.2f us        ", p.empty() ? 0.0 : median(p));
        if (folders.size() > 1 && !plains[0].empty()) std::printf(" | %.2f", median(plains[1]) / median(plains[0]));
        std::printf("\n");
        std::size_t row = 0;
        for (const Figure& fig : kFigures) {
            if (!only.empty() && std::string(fig.name).rfind(only, 0) != 0) continue;
            const auto& m = rows[row++];
            std::printf("%-40s", fig.name);
            for (const Measure& x : m) {
                if (paired) std::printf(" | %7.2f us (%5.2f)", x.figure, x.ratio);
                else std::printf(" | %7.2f us (%5.2f)", x.figureBackToBack, x.figureBackToBack / x.plainBackToBack);
            }
            if (m.size() > 1)
                std::printf(" | %.2f", paired ? m[1].figure / m[0].figure : m[1].figureBackToBack / m[0].figureBackToBack);
            std::printf("\n");
        }
    }
    return 0;
}
