// Benchmark of the suite's server functions on volume data: the median time
// of one call of stock on hand, available stock, average cost and quota
// balance, each against a plain indexed single-row SELECT through the same
// driver, printed as ratios (target: each within 5 times the plain select).
// Usage: bench_server [SCALE]      (default 1: 2,000,000 stock movements)
//        bench_server --db DIR     (a folder made by orbex-db init --scale)
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/db/Connection.h"
#include "suite/Installation.h"
#include "suite/ScaleData.h"
#include "suite/Session.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
    double material, warehouse, company, costObject, year, month;
};

std::vector<Args> sampleArguments(db::Connection& conn, std::size_t count) {
    // Quota rows give every argument any of the four calls needs.
    auto st = conn.prepare(QStringLiteral(
        "SELECT C.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO, C.CODIGO_EMPRESA, C.CODIGO_OBJETO_CUSTO, C.ANO"
        "  FROM ORBEX_MAT.COTA_CONSUMO C"
        "  JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_EMPRESA = C.CODIGO_EMPRESA"));
    std::vector<Args> all;
    while (st->next())
        all.push_back({st->valueDouble(0), st->valueDouble(1), st->valueDouble(2), st->valueDouble(3),
                       st->valueDouble(4), 0});
    std::mt19937 rng(42);
    std::shuffle(all.begin(), all.end(), rng);
    if (all.size() > count) all.resize(count);
    for (std::size_t i = 0; i < all.size(); ++i) all[i].month = 1 + static_cast<double>(i % 12);
    return all;
}

// Median microseconds of one call, each call bound and stepped on its own.
double medianMicros(db::Connection& conn, const char* sql, const std::vector<Args>& args) {
    auto st = conn.prepare(QString::fromLatin1(sql));
    const QStringList names = st->parameterNames();
    std::vector<double> times;
    times.reserve(args.size());
    for (const Args& a : args) {
        for (const QString& n : names) {
            const QString u = n.toUpper();
            const double v = u == QLatin1String("M")     ? a.material
                             : u == QLatin1String("A")   ? a.warehouse
                             : u == QLatin1String("E")   ? a.company
                             : u == QLatin1String("OC")  ? a.costObject
                             : u == QLatin1String("ANO") ? a.year
                                                         : a.month;
            st->bind(n, v);
        }
        const auto t0 = Clock::now();
        st->next();
        st->reset();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    QString folder;
    if (argc > 2 && QString::fromLatin1(argv[1]) == QLatin1String("--db")) {
        folder = QString::fromLocal8Bit(argv[2]);
    } else {
        const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
        folder = QDir(tmp.path()).filePath(QStringLiteral("scale"));
        suite::Installation::initialize(folder);
        const auto t0 = Clock::now();
        suite::ScaleOptions options;
        options.factor = scale;
        const suite::ScaleCounts c = suite::ScaleData::generate(folder, options);
        std::printf("generated scale %.3g: %lld movements, %lld items in %.1f s\n", scale,
                    static_cast<long long>(c.movements), static_cast<long long>(c.items),
                    std::chrono::duration<double>(Clock::now() - t0).count());
    }
    auto session = db::Connection::openOwnerSession(folder);
    db::Connection conn(session.get());
    const std::vector<Args> args = sampleArguments(conn, 2000);
    if (args.empty()) {
        std::fprintf(stderr, "bench_server: the folder has no quotas to draw arguments from\n");
        return 1;
    }
    const double base = medianMicros(
        conn, "SELECT NOME FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = :m", args);
    std::printf("plain indexed select of one row: median %.2f us (%zu calls)\n", base, args.size());
    const struct {
        const char* what;
        const char* sql;
    } calls[] = {
        {"stock on hand", "SELECT ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(:m, :a, TRUNC(SYSDATE)) FROM DUAL"},
        {"available stock",
         "SELECT ORBEX_MAT.PKG_REQUISICAO_RESERVADO.SALDO_DISPONIVEL(:m, :a, TRUNC(SYSDATE)) FROM DUAL"},
        {"average cost", "SELECT ORBEX_MAT.CUSTO_MEDIO(:m, TRUNC(SYSDATE), :e) FROM DUAL"},
        {"quota balance",
         "SELECT ORBEX_MAT.PKG_COTA_CONSUMO.SALDO_DISPONIVEL(:e, :oc, :m, :ano, :mes) FROM DUAL"},
    };
    for (const auto& c : calls) {
        const double t = medianMicros(conn, c.sql, args);
        std::printf("%-16s median %.2f us, ratio %.2f (target <= 5)\n", c.what, t, t / base);
    }
    return 0;
}
