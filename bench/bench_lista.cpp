// Benchmark of the requisition list and item statements on volume data: the
// median time of opening the list of one company for the last 60 days
// (every derived value: movement type, warehouses, service orders, customer,
// asset, total cost through the average cost of each item) and of opening
// the items of one requisition, each against a plain select of the same rows
// through the same data layer, printed as ratios.
// Then the list with only the "Expiradas" situation (its filter compares a
// derived date with SYSDATE) against a plain SQLite statement of the same
// rows with a constant date.
// Then the list as the window reads it (the first rows on open, the rest in
// batches): the default list (last 60 days, not attended) and a year with
// every situation, the first screen and the whole, against the same
// translated statement stepped through the plain SQLite C API.
// Usage: bench_lista [SCALE]      (default 0.2: 20,000 requisitions)
//        bench_lista --db DIR     (a folder made by orbex-db init --scale)
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/Query.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "suite/Installation.h"
#include "suite/ScaleData.h"
#include "suite/DayNumber.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "Timing.h"

namespace {

using bench::median;
using bench::medianMillis;

using Clock = std::chrono::steady_clock;

void bindList(db::Query& q, double empresa, const QDate& hoje) {
    for (int i = 0; i < q.params().count(); ++i) {
        db::Param& p = q.params().at(i);
        const QString n = p.name().toUpper();
        if (n == QLatin1String("CODIGO_EMPRESA")) p.setValue(empresa);
        else if (n == QLatin1String("DATA_INICIAL")) p.setAsDateTime(QDateTime(hoje.addDays(-60), QTime(0, 0)));
        else if (n == QLatin1String("DATA_FINAL")) p.setAsDateTime(QDateTime(hoje, QTime(0, 0)));
        else if (n == QLatin1String("CODIGO_TIPO_MOVIMENTACAO")) p.setValue(QStringLiteral("0"));
        else if (n == QLatin1String("ATENDIDA")) p.setValue(2.0);
        else p.setValue(1.0);  // CANCELADA, EXPIRADA
    }
}

// Binds the list for the "Expiradas" situation alone.
void bindExpired(db::Query& q, double empresa, const QDate& hoje) {
    bindList(q, empresa, hoje);
    q.paramByName(QStringLiteral("ATENDIDA")).setValue(3.0);  // no attended/not attended branch
    q.paramByName(QStringLiteral("CANCELADA")).setValue(0.0);
    q.paramByName(QStringLiteral("EXPIRADA")).setValue(1.0);
}

// Rows of a plain SQLite statement, stepped to the end.
int stepAll(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_lista: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++n;
    sqlite3_finalize(st);
    return n;
}

// The list's parameters for a period and a situation.
struct Situacao {
    const char* nome;
    int dias;
    double atendida, cancelada, expirada;
};

void bindSituacao(db::Query& q, double empresa, const QDate& hoje, const Situacao& s) {
    bindList(q, empresa, hoje);
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(QDateTime(hoje.addDays(-s.dias), QTime(0, 0)));
    q.paramByName(QStringLiteral("ATENDIDA")).setValue(s.atendida);
    q.paramByName(QStringLiteral("CANCELADA")).setValue(s.cancelada);
    q.paramByName(QStringLiteral("EXPIRADA")).setValue(s.expirada);
}

// The list's statement as the engine runs it, stepped through the C API:
// milliseconds to its first `screen` rows and to its end.
std::pair<double, double> plainList(sqlite3* db, const db::Query& q, int screen, int* rows) {
    const auto tr = db::OracleDialect::translate(q.sqlText());
    const auto t0 = Clock::now();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, tr->sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_lista: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(st, i)).mid(1);
        const db::Param* p = q.params().findParam(name);
        const QVariant v = p ? p->value() : QVariant();
        if (v.typeId() == QMetaType::QDateTime) sqlite3_bind_double(st, i, suite::dayNumberFromDateTime(v.toDateTime()));
        else if (v.typeId() == QMetaType::QString) {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        } else if (v.isNull()) sqlite3_bind_null(st, i);
        else sqlite3_bind_double(st, i, v.toDouble());
    }
    int n = 0;
    double first = -1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
        if (++n == screen) first = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    const double whole = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    *rows = n;
    return {first < 0 ? whole : first, whole};
}

// The window's way: open with the first rows, then the rest.
void windowFigures(sqlite3* db, double empresa, const QDate& hoje) {
    constexpr int kScreen = 60;
    const Situacao situacoes[] = {
        {"default list (60 days, not attended)", 60, 0, 0, 0},
        {"a year, every situation", 365, 2, 1, 1},
    };
    for (const Situacao& s : situacoes) {
        db::Query q;
        q.setSql(requisicao::sqlRequisicoesMateriais());
        q.setPacketRecords(kScreen);
        bindSituacao(q, empresa, hoje, s);
        db::Query whole;  // every row read on open, as the list read before
        whole.setSql(requisicao::sqlRequisicoesMateriais());
        bindSituacao(whole, empresa, hoje, s);
        std::vector<double> firsts, wholes, plainFirsts, plainWholes, onOpen;
        int rows = 0, plainRows = 0;
        for (int run = 0; run < 5; ++run) {
            whole.close();
            const auto w0 = Clock::now();
            whole.open();
            onOpen.push_back(std::chrono::duration<double, std::milli>(Clock::now() - w0).count());
            whole.close();
            q.close();
            const auto t0 = Clock::now();
            q.open();
            firsts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            rows = q.recordCount();
            wholes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            const auto [pf, pw] = plainList(db, q, kScreen, &plainRows);
            plainFirsts.push_back(pf);
            plainWholes.push_back(pw);
        }
        const double f = median(firsts), w = median(wholes), pf = median(plainFirsts), pw = median(plainWholes);
        std::printf("%s: %d rows (plain %d); first %d rows %.1f ms, plain %.1f ms, ratio %.2f;"
                    " whole %.1f ms, plain %.1f ms, ratio %.2f; every row on open %.1f ms\n",
                    s.nome, rows, plainRows, kScreen, f, pf, f / std::max(pf, 0.001), w, pw,
                    w / std::max(pw, 0.001), median(onOpen));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    QString folder;
    if (argc > 2 && QString::fromLatin1(argv[1]) == QLatin1String("--db")) {
        folder = QString::fromLocal8Bit(argv[2]);
    } else {
        suite::ScaleOptions options;
        options.factor = argc > 1 ? std::atof(argv[1]) : 0.2;
        folder = QDir(tmp.path()).filePath(QStringLiteral("scale"));
        suite::Installation::initialize(folder);
        const auto t0 = Clock::now();
        const suite::ScaleCounts c = suite::ScaleData::generate(folder, options);
        std::printf("generated scale %.3g: %lld requisitions, %lld items in %.1f s\n", options.factor,
                    static_cast<long long>(c.requisitions), static_cast<long long>(c.items),
                    std::chrono::duration<double>(Clock::now() - t0).count());
    }
    auto session = db::Connection::openOwnerSession(folder);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(session.get());
    const QDate hoje = suite::ServerClock::now().date();

    // The company with the most requisitions in the period.
    db::Query empresas;
    empresas.setSql({QStringLiteral("SELECT CODIGO_EMPRESA, COUNT(*) N FROM ORBEX_MAT.REQUISICAO"
                                    " WHERE DATA >= TRUNC(SYSDATE) - 60 GROUP BY CODIGO_EMPRESA ORDER BY 2 DESC")});
    empresas.open();
    if (empresas.isEmpty()) {
        std::fprintf(stderr, "bench_lista: no requisition in the last 60 days\n");
        return 1;
    }
    const double empresa = empresas.field(0).asFloat();

    db::Query lista;
    lista.setSql(requisicao::sqlRequisicoesMateriais());
    db::Query simples;
    simples.setSql({QStringLiteral("SELECT R.* FROM ORBEX_MAT.REQUISICAO R WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                                   " AND R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND R.TIPO_REQUISICAO = 'A'"
                                   " ORDER BY DATA DESC, NUMERO_REQUISICAO, ANO_REQUISICAO")});
    bindList(lista, empresa, hoje);
    bindList(simples, empresa, hoje);
    int rows = 0;
    const double tLista = medianMillis(5, [&] {
        lista.close();
        lista.open();
        rows = lista.recordCount();
    });
    const double tSimples = medianMillis(5, [&] {
        simples.close();
        simples.open();
    });
    std::printf("list of company %.0f, 60 days, every situation: %d rows, median %.1f ms;"
                " plain select %.1f ms; ratio %.1f\n",
                empresa, rows, tLista, tSimples, tLista / std::max(tSimples, 0.001));

    windowFigures(session->db(), empresa, hoje);

    // Only the expired requisitions: SYSDATE against a constant date.
    db::Query expiradas;
    expiradas.setSql(requisicao::sqlRequisicoesMateriais());
    bindExpired(expiradas, empresa, hoje);
    int expiredRows = 0;
    const double tExpiradas = medianMillis(5, [&] {
        expiradas.close();
        expiradas.open();
        expiredRows = expiradas.recordCount();
    });
    char constante[256];
    std::snprintf(constante, sizeof constante,
                  "SELECT R.* FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.PARAMETRO_MATERIAIS P"
                  " ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA WHERE R.CODIGO_EMPRESA = %.0f AND R.DATA BETWEEN %.0f AND"
                  " %.0f AND R.TIPO_REQUISICAO = 'A' AND R.DATA_CANCELAMENTO IS NOT NULL",
                  empresa, suite::dayNumberFromDate(hoje.addDays(-60)), suite::dayNumberFromDate(hoje));
    const std::string plain = std::string(constante) + " AND R.DATA + P.DIAS_REQUISICAO < " +
                              std::to_string(suite::dayNumberFromDateTime(suite::ServerClock::now())) +
                              " ORDER BY R.DATA DESC, R.NUMERO_REQUISICAO, R.ANO_REQUISICAO";
    int plainRows = 0;
    const double tPlain = medianMillis(5, [&] { plainRows = stepAll(session->db(), plain); });
    std::printf("list of company %.0f, 60 days, only \"Expiradas\": %d rows, median %.2f ms;"
                " plain SQLite with a constant date %d rows, %.2f ms; ratio %.1f\n",
                empresa, expiredRows, tExpiradas, plainRows, tPlain, tExpiradas / std::max(tPlain, 0.001));

    // The same without the total cost column (an average cost per item):
    // what remains is the filter and the joins.
    QStringList semCusto;
    bool noCusto = false;
    for (const QString& line : requisicao::sqlRequisicoesMateriais()) {
        if (line.contains(QLatin1String("(SELECT SUM(I.QUANTIDADE_REQUISITADA"))) noCusto = true;
        if (!noCusto) semCusto << line;
        if (noCusto && line.contains(QLatin1String("CUSTO_TOTAL,"))) {
            semCusto << QStringLiteral("       NULL CUSTO_TOTAL,");
            noCusto = false;
        }
    }
    db::Query expiradasSemCusto;
    expiradasSemCusto.setSql(semCusto);
    bindExpired(expiradasSemCusto, empresa, hoje);
    const double tSemCusto = medianMillis(5, [&] {
        expiradasSemCusto.close();
        expiradasSemCusto.open();
    });
    std::printf("  the same without the total cost column: median %.2f ms; ratio %.1f\n", tSemCusto,
                tSemCusto / std::max(tPlain, 0.001));

    // Items of the requisitions just listed, one opening each.
    db::Query itens;
    itens.setSql(requisicao::sqlItensRequisicao());
    db::Query itensSimples;
    itensSimples.setSql({QStringLiteral("SELECT I.* FROM ORBEX_MAT.ITEM_REQUISICAO I WHERE I.ANO_REQUISICAO ="
                                        " :ANO_REQUISICAO AND I.NUMERO_REQUISICAO = :NUMERO_REQUISICAO")});
    std::vector<std::pair<double, double>> chaves;
    for (lista.first(); !lista.eof() && chaves.size() < 200; lista.next())
        chaves.emplace_back(lista.fieldByName(QStringLiteral("ANO_REQUISICAO")).asFloat(),
                            lista.fieldByName(QStringLiteral("NUMERO_REQUISICAO")).asFloat());
    auto abreItens = [&](db::Query& q) {
        for (const auto& [ano, numero] : chaves) {
            q.close();
            q.paramByName(QStringLiteral("ANO_REQUISICAO")).setValue(ano);
            q.paramByName(QStringLiteral("NUMERO_REQUISICAO")).setValue(numero);
            q.open();
        }
    };
    const double tItens = medianMillis(3, [&] { abreItens(itens); }) / static_cast<double>(chaves.size());
    const double tItensSimples =
        medianMillis(3, [&] { abreItens(itensSimples); }) / static_cast<double>(chaves.size());
    std::printf("items of one requisition: median %.3f ms per opening; plain select %.3f ms; ratio %.1f\n", tItens,
                tItensSimples, tItens / std::max(tItensSimples, 0.0001));
    return 0;
}
