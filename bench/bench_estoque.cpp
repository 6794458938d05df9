// Benchmark of the stock windows' reading on volume data, for the material
// with the longest stock ledger:
// - the material search's stock list (Q_Estoque: available stock per active
//   stock record of a company, through the reservation package);
// - the stock consultation (Q_Almoxarifado, stock on hand per warehouse, and
//   Q_Informacoes, the totals with average consumption and average cost);
// each opened through the data layer as the windows open them, against plain
// SQLite statements that read the same rows and compute the same figures
// with correlated subqueries over the same indexes. Medians, printed as
// ratios.
// Usage: bench_estoque [SCALE]      (default 0.2; generates a folder)
//        bench_estoque --db DIR     (a folder made by orbex-db init --scale or --demo)
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "database/SessaoSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_PesquisaMaterial.h"
#include "suite/DayNumber.h"
#include "suite/Installation.h"
#include "suite/ScaleData.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "Timing.h"

namespace {

using bench::medianMillis;

using Clock = std::chrono::steady_clock;

// A plain statement, prepared once, bound and stepped to the end per run.
class Plain {
public:
    // The statement is prepared here once and kept for all the runs, so the plain timings leave
    // out parsing and planning. The object owns it and finalizes it in the destructor.
    Plain(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bench_estoque: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    ~Plain() { sqlite3_finalize(st_); }
    // Positions start at 1, as in ?1. sqlite3_reset keeps bound values, so binding once before the
    // timed runs is enough, and the runs themselves do not pay for it.
    Plain& bind(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    Plain& bind(int i, const std::string& v) {
        sqlite3_bind_text(st_, i, v.c_str(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    // Steps through the whole result and gives the number of rows. No column is fetched, but
    // SQLite has computed the row by the time it is returned. The reset comes first so that the
    // call can be repeated with the same values.
    int run() {
        sqlite3_reset(st_);
        int n = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) ++n;
        return n;
    }
    // Runs the statement anew on each call and reads one column, counted from 0, of its first row;
    // no row and NULL both give 0. The closing reset ends a statement that may have stopped in the
    // middle of its result and would otherwise keep its read open.
    double first(int column) {
        sqlite3_reset(st_);
        const double v = sqlite3_step(st_) == SQLITE_ROW ? sqlite3_column_double(st_, column) : 0;
        sqlite3_reset(st_);
        return v;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The last running balance column `col` of material ?1 in warehouse `wh`
// before day `until`.
std::string saldo(const char* col, const char* wh, const char* until) {
    // The arguments are pasted in as SQL text, so they are column names or placeholders such as
    // ?3, not values. Rows of the same day are ordered by rowid, and the one inserted last wins.
    // INDEXED BY makes SQLite reject the statement if that index cannot be used, so the plain side
    // cannot drift into a full scan. A warehouse without movements gives NULL, which callers turn
    // into 0.
    return std::string("(SELECT X.") + col +
           " FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE AS X INDEXED BY IX_CONTA_CORRENTE_SALDO"
           " WHERE X.CODIGO_MATERIAL = ?1 AND X.CODIGO_ALMOXARIFADO = " + wh + " AND X.DATA_SALDO < " + until +
           " ORDER BY X.DATA_SALDO DESC, X.rowid DESC LIMIT 1)";
}

// ?1 material, ?2 company, ?3 day after today, ?4 user.
std::string plainEstoque() {
    // Available stock is the last balance minus what open requisitions still have to withdraw: a
    // balance of 100 and a request of 30 with 10 withdrawn give 80. Lines withdrawn in full or
    // beyond the request are left out, so they cannot raise the figure. PERMISSAO is 1 when the
    // company exists and the user either has no company rows at all or has one for this company.
    return "SELECT A.NOME, A.CODIGO_ALMOXARIFADO, A.CODIGO_EMPRESA, EA.DESCRICAO ENDERECAMENTO,"
           "       U.DESCRICAO, I.DESCRICAO,"
           "       EXISTS (SELECT 1 FROM ORBEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = A.CODIGO_EMPRESA)"
           "         AND (NOT EXISTS (SELECT 1 FROM ORBEX.USUARIO_EMPRESA WHERE USUARIO = ?4)"
           "              OR EXISTS (SELECT 1 FROM ORBEX.USUARIO_EMPRESA WHERE USUARIO = ?4"
           "                            AND CODIGO_EMPRESA = A.CODIGO_EMPRESA)) PERMISSAO,"
           "       COALESCE(" + saldo("SALDO_QUANTIDADE", "A.CODIGO_ALMOXARIFADO", "?3") + ", 0)"
           "       - (SELECT COALESCE(SUM(T.QUANTIDADE_REQUISITADA - COALESCE(T.QUANTIDADE_RETIRADA, 0)), 0)"
           "            FROM ORBEX_MAT.ITEM_REQUISICAO AS T INDEXED BY IX_ITEM_REQUISICAO_A_RETIRAR"
           "           WHERE T.CODIGO_MATERIAL = ?1 AND T.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
           "             AND T.REQUISICAO_ABERTA = 1 AND T.DATA_REQUISICAO IS NOT NULL"
           "             AND T.QUANTIDADE_REQUISITADA - COALESCE(T.QUANTIDADE_RETIRADA, 0) > 0) ESTOQUE_DISPONIVEL"
           "  FROM ORBEX_MAT.ESTOQUE E"
           "  LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"
           "  LEFT JOIN ORBEX_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = E.CODIGO_IDENTIFICACAO"
           "  JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
           "  JOIN ORBEX_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA"
           " WHERE E.CODIGO_MATERIAL = ?1 AND A.CODIGO_EMPRESA = ?2 AND E.ATIVO = 1"
           " ORDER BY ESTOQUE_DISPONIVEL DESC";
}

// ?1 material, ?2 company, ?3 day after today.
std::string plainAlmoxarifado() {
    // Unlike plainEstoque this has no test of ATIVO, so inactive stock records are listed as well.
    // The left join keeps records without a storage address.
    return "SELECT A.CODIGO_ALMOXARIFADO, A.NOME, COALESCE(" + saldo("SALDO_QUANTIDADE", "A.CODIGO_ALMOXARIFADO", "?3") +
           ", 0) Estoque, M.CODIGO_UNIDADE_MEDIDA, EA.DESCRICAO"
           "  FROM ORBEX_MAT.MATERIAL M"
           "  JOIN ORBEX_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
           "  JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
           "  LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"
           " WHERE M.CODIGO_MATERIAL = ?1 AND A.CODIGO_EMPRESA = ?2";
}

// ?1 material, ?2 company, ?3 day after today, ?4 the day 12 weeks before ?3.
// The average cost from the balances of the company's warehouses (the
// material has stock there, so the last-receipt fallback is not read).
std::string plainInformacoes() {
    // Weekly average over 12 weeks, from the difference of two running totals in each warehouse of
    // the company: issues of 1240 before ?3 and 1000 before ?4 give 240 / 12 = 20. A missing total
    // counts as 0, so a warehouse whose ledger began within the period contributes all its issues.
    // The 12.0 keeps the division from being an integer one.
    const std::string consumo =
        "(SELECT SUM(COALESCE(" + saldo("SAIDA_ACUMULADA", "W.CODIGO_ALMOXARIFADO", "?3") + ", 0) - COALESCE(" +
        saldo("SAIDA_ACUMULADA", "W.CODIGO_ALMOXARIFADO", "?4") +
        ", 0)) FROM ORBEX_MAT.ALMOXARIFADO W WHERE W.CODIGO_EMPRESA = ?2) / 12.0";
    // Total value over total quantity, so larger stocks weigh more: 100 units worth 500 and 50
    // units worth 400 give 900 / 150 = 6. In SQLite, CROSS JOIN fixes the order, warehouses first,
    // so the last ledger row is looked up once for each warehouse. A warehouse with no ledger row
    // finds no rowid and drops out of both sums.
    const std::string custo =
        "(SELECT SUM(C.SALDO_VALOR) / SUM(C.SALDO_QUANTIDADE) FROM ORBEX_MAT.ALMOXARIFADO W"
        "  CROSS JOIN ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C ON C.rowid = (SELECT X.rowid"
        "     FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE AS X INDEXED BY IX_CONTA_CORRENTE_SALDO"
        "    WHERE X.CODIGO_MATERIAL = ?1 AND X.CODIGO_ALMOXARIFADO = W.CODIGO_ALMOXARIFADO AND X.DATA_SALDO < ?3"
        "    ORDER BY X.DATA_SALDO DESC, X.rowid DESC LIMIT 1)"
        " WHERE W.CODIGO_EMPRESA = A.CODIGO_EMPRESA)";
    // The inner select gives one row per stock record of the material in the company; the grouped
    // columns are equal in all of them, so the outer one adds the balances into a single row. The
    // total has column index 4, which main reads with first(4). The inner join to IDENTIFICACAO
    // means that a material without an identification gives no row at all.
    return "SELECT ESTOQUE_MINIMO, ESTOQUE_MAXIMO, XYZ, CODIGO_IDENTIFICACAO, SUM(ESTOQUE_ATUAL), CONSUMO_MEDIO,"
           "       CUSTO_MEDIO, PERIODO_UTILIZACAO, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_MATERIAL, FAMILIA, GRUPO,"
           "       IDENTIFICACAO"
           "  FROM (SELECT M.ESTOQUE_MINIMO, M.ESTOQUE_MAXIMO, M.XYZ, M.CODIGO_IDENTIFICACAO,"
           "               COALESCE(" + saldo("SALDO_QUANTIDADE", "E.CODIGO_ALMOXARIFADO", "?3") + ", 0) ESTOQUE_ATUAL,"
           "               " + consumo + " CONSUMO_MEDIO, " + custo + " CUSTO_MEDIO,"
           "               M.PERIODO_UTILIZACAO, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_MATERIAL,"
           "               F.NOME FAMILIA, G.NOME GRUPO, I.DESCRICAO IDENTIFICACAO"
           "          FROM ORBEX_MAT.MATERIAL M"
           "          JOIN ORBEX_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
           "          JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
           "          JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
           "          JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
           "          JOIN ORBEX_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO"
           "         WHERE M.CODIGO_MATERIAL = ?1 AND A.CODIGO_EMPRESA = ?2)"
           " GROUP BY ESTOQUE_MINIMO, ESTOQUE_MAXIMO, XYZ, CODIGO_IDENTIFICACAO, CONSUMO_MEDIO, CUSTO_MEDIO,"
           "          PERIODO_UTILIZACAO, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_MATERIAL, FAMILIA, GRUPO, IDENTIFICACAO";
}

// The module's statements written for SQLite by hand, calling the same
// registered server functions: what the data layer adds over them.
// ?1 material, ?2 company, ?3 today (day number), ?4 now.
const char* const kEstoqueFuncoes =
    "SELECT A.NOME, A.CODIGO_ALMOXARIFADO, A.CODIGO_EMPRESA, EA.DESCRICAO, U.DESCRICAO, I.DESCRICAO,"
    "       \"orbex.permissao_empresa\"(A.CODIGO_EMPRESA) PERMISSAO,"
    "       \"orbex_mat.pkg_requisicao_reservado.saldo_disponivel\"(?1, A.CODIGO_ALMOXARIFADO, ?3) ESTOQUE_DISPONIVEL"
    "  FROM ORBEX_MAT.ESTOQUE E"
    "  LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"
    "  LEFT JOIN ORBEX_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = E.CODIGO_IDENTIFICACAO"
    "  JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
    "  JOIN ORBEX_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA"
    " WHERE E.CODIGO_MATERIAL = ?1 AND A.CODIGO_EMPRESA = ?2 AND E.ATIVO = 1"
    " ORDER BY ESTOQUE_DISPONIVEL DESC";
// This text uses ?4, the current moment, where plainAlmoxarifado takes the day after today as ?3.
// Position 3 does not occur here, so main leaves it unbound.
const char* const kAlmoxarifadoFuncoes =
    "SELECT A.CODIGO_ALMOXARIFADO, A.NOME,"
    "       \"orbex_mat.estoque_atual_almoxarifado\"(?1, A.CODIGO_ALMOXARIFADO, ?4) Estoque,"
    "       M.CODIGO_UNIDADE_MEDIDA, EA.DESCRICAO"
    "  FROM ORBEX_MAT.MATERIAL M"
    "  JOIN ORBEX_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
    "  JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
    "  LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"
    " WHERE M.CODIGO_MATERIAL = ?1 AND A.CODIGO_EMPRESA = ?2";
// The column order is that of plainInformacoes, so the total balance is again at index 4 and the
// two can be printed side by side. The three functions are called for each stock record before the
// grouping.
const char* const kInformacoesFuncoes =
    "SELECT ESTOQUE_MINIMO, ESTOQUE_MAXIMO, XYZ, CODIGO_IDENTIFICACAO, SUM(ESTOQUE_ATUAL), CONSUMO_MEDIO,"
    "       CUSTO_MEDIO, PERIODO_UTILIZACAO, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_MATERIAL, FAMILIA, GRUPO,"
    "       IDENTIFICACAO"
    "  FROM (SELECT M.ESTOQUE_MINIMO, M.ESTOQUE_MAXIMO, M.XYZ, M.CODIGO_IDENTIFICACAO,"
    "               \"orbex_mat.estoque_atual_almoxarifado\"(E.CODIGO_MATERIAL, E.CODIGO_ALMOXARIFADO, ?4) ESTOQUE_ATUAL,"
    "               \"orbex_mat.consumo_medio\"(E.CODIGO_MATERIAL, ?4) CONSUMO_MEDIO,"
    "               \"orbex_mat.custo_medio\"(E.CODIGO_MATERIAL, ?4, A.CODIGO_EMPRESA) CUSTO_MEDIO,"
    "               M.PERIODO_UTILIZACAO, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_MATERIAL,"
    "               F.NOME FAMILIA, G.NOME GRUPO, I.DESCRICAO IDENTIFICACAO"
    "          FROM ORBEX_MAT.MATERIAL M"
    "          JOIN ORBEX_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
    "          JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
    "          JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
    "          JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
    "          JOIN ORBEX_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO"
    "         WHERE M.CODIGO_MATERIAL = ?1 AND A.CODIGO_EMPRESA = ?2)"
    " GROUP BY ESTOQUE_MINIMO, ESTOQUE_MAXIMO, XYZ, CODIGO_IDENTIFICACAO, CONSUMO_MEDIO, CUSTO_MEDIO,"
    "          PERIODO_UTILIZACAO, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_MATERIAL, FAMILIA, GRUPO, IDENTIFICACAO";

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
        suite::ScaleData::generate(folder, options);
    }
    // The queries and plain statements below are declared after the session and are therefore
    // destroyed before it, which finalizes the plain statements while the connection is still
    // open.
    auto session = db::Connection::openOwnerSession(folder);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(session.get());
    sqlite3* raw = session->db();

    // The material with the longest ledger (that has an identification, so
    // the consultation's totals have their row), and the company where it
    // has the most active stock records.
    Plain maisMovimentos(raw,
                         "SELECT C.CODIGO_MATERIAL, COUNT(*) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C"
                         " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL"
                         " WHERE M.CODIGO_IDENTIFICACAO IS NOT NULL GROUP BY C.CODIGO_MATERIAL ORDER BY 2 DESC LIMIT 1");
    // Each call to first runs the query again; nothing is written between the two, so the code and
    // the count describe the same material. An empty ledger would give 0 for both.
    const double material = maisMovimentos.first(0);
    const double movimentos = maisMovimentos.first(1);
    Plain daEmpresa(raw,
                    "SELECT A.CODIGO_EMPRESA, COUNT(*) FROM ORBEX_MAT.ESTOQUE E JOIN ORBEX_MAT.ALMOXARIFADO A"
                    " ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO WHERE E.CODIGO_MATERIAL = ?1 AND E.ATIVO = 1"
                    " GROUP BY 1 ORDER BY 2 DESC LIMIT 1");
    daEmpresa.bind(1, material);
    // Picks the company with the most active stock records, so the lists have as many rows as the
    // material allows: with 2 records in company 1 and 5 in company 3 it is 3.
    const double empresa = daEmpresa.first(0);
    {
        db::Query q;
        q.setSql(sessao::sql::kSetEmpresa);
        q.paramByName(QStringLiteral("empresa")).setValue(empresa);
        q.execSql();
    }
    db::Query usuario;
    usuario.setSql(sessao::sql::kUsuarioDoBanco);
    usuario.open();
    const std::string user = usuario.field(0).asString().toStdString();
    const double agora = suite::dayNumberFromDateTime(suite::ServerClock::now());
    // Day numbers carry the time as a fraction, so 46000.6 gives 46001 here. The plain statements
    // compare with a strict less-than, which takes in everything dated today and nothing from
    // tomorrow. The clock is read once, so all their runs ask about the same day.
    const double amanha = std::floor(agora) + 1;
    std::printf("material %.0f: %.0f stock movements; company %.0f\n", material, movimentos, empresa);

    const int runs = 21;

    // ---- the material search's stock list
    db::Query estoque;
    // Text and parameters are set once, outside the timing. Each run closes the query first, so
    // that open executes the statement again.
    estoque.setSql(pesquisamaterial::sql::kEstoque);
    estoque.paramByName(QStringLiteral("MATERIAL")).setValue(material);
    estoque.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    int linhas = 0;
    const double tEstoque = medianMillis(runs, [&] {
        estoque.close();
        estoque.open();
        linhas = estoque.recordCount();
    });
    Plain estoquePlain(raw, plainEstoque());
    estoquePlain.bind(1, material).bind(2, empresa).bind(3, amanha).bind(4, user);
    int linhasPlain = 0;
    const double tEstoquePlain = medianMillis(runs, [&] { linhasPlain = estoquePlain.run(); });
    // The lower bound of 0.0001 ms keeps the ratio finite if the plain time is measured as 0.
    // Printing both row counts shows whether the two sides read the same list.
    std::printf("stock list of the material search: %d rows, median %.3f ms; plain SQLite %d rows, %.3f ms;"
                " ratio %.2f\n",
                linhas, tEstoque, linhasPlain, tEstoquePlain, tEstoque / std::max(tEstoquePlain, 0.0001));
    Plain estoqueFuncoes(raw, kEstoqueFuncoes);
    // The function version expects today itself as ?3, not the day after: with amanha at 46001 it
    // gets 46000.
    estoqueFuncoes.bind(1, material).bind(2, empresa).bind(3, amanha - 1);
    const double tEstoqueFuncoes = medianMillis(runs, [&] { estoqueFuncoes.run(); });
    std::printf("  SQLite calling the same server functions: %.3f ms; ratio of the window's list to it %.2f\n",
                tEstoqueFuncoes, tEstoque / std::max(tEstoqueFuncoes, 0.0001));

    // ---- the stock consultation: both lists, as NumEdit1Exit opens them
    db::Query almoxarifado, informacoes;
    almoxarifado.setSql(consultaestoque::sql::kAlmoxarifado);
    informacoes.setSql(consultaestoque::sql::kInformacoes);
    almoxarifado.paramByName(QStringLiteral("Material")).setValue(material);
    almoxarifado.paramByName(QStringLiteral("Empresa")).setValue(empresa);
    informacoes.paramByName(QStringLiteral("material")).setValue(material);
    informacoes.paramByName(QStringLiteral("Empresa")).setValue(empresa);
    int linhasAlmox = 0;
    double saldoTotal = 0;
    // Both lists are closed before either is opened, and the timing covers the pair. The balance
    // is read within it too; an empty result gives 0 instead of reading a field with no row.
    const double tConsulta = medianMillis(runs, [&] {
        almoxarifado.close();
        informacoes.close();
        almoxarifado.open();
        informacoes.open();
        linhasAlmox = almoxarifado.recordCount();
        saldoTotal = informacoes.isEmpty() ? 0 : informacoes.fieldByName(QStringLiteral("Estoque_Atual")).asFloat();
    });
    Plain almoxPlain(raw, plainAlmoxarifado());
    almoxPlain.bind(1, material).bind(2, empresa).bind(3, amanha);
    Plain infoPlain(raw, plainInformacoes());
    // The start of the consumption period is 84 days, 12 weeks, before the end: 46001 gives 45917.
    // It has to match the divisor 12.0 in plainInformacoes.
    infoPlain.bind(1, material).bind(2, empresa).bind(3, amanha).bind(4, amanha - 84);
    int linhasAlmoxPlain = 0;
    const double tConsultaPlain = medianMillis(runs, [&] {
        linhasAlmoxPlain = almoxPlain.run();
        infoPlain.run();
    });
    // The plain balance is fetched by running the totals once more, outside the timing. It should
    // equal the window's balance, a check that both sides computed the same figure.
    std::printf("stock consultation (warehouses + totals): %d rows, balance %.2f, median %.3f ms;"
                " plain SQLite %d rows, balance %.2f, %.3f ms; ratio %.2f\n",
                linhasAlmox, saldoTotal, tConsulta, linhasAlmoxPlain, infoPlain.first(4), tConsultaPlain,
                tConsulta / std::max(tConsultaPlain, 0.0001));
    Plain almoxFuncoes(raw, kAlmoxarifadoFuncoes);
    // The stock functions take the exact moment as ?4, so the fraction of the day is kept here.
    almoxFuncoes.bind(1, material).bind(2, empresa).bind(4, agora);
    Plain infoFuncoes(raw, kInformacoesFuncoes);
    infoFuncoes.bind(1, material).bind(2, empresa).bind(4, agora);
    const double tConsultaFuncoes = medianMillis(runs, [&] {
        almoxFuncoes.run();
        infoFuncoes.run();
    });
    std::printf("  SQLite calling the same server functions: balance %.2f, %.3f ms; ratio of the window's lists to"
                " it %.2f\n",
                infoFuncoes.first(4), tConsultaFuncoes, tConsulta / std::max(tConsultaFuncoes, 0.0001));
    return 0;
}
