// Writers of one folder at the same time: two processes save requisitions
// through the module's statements (a header and an item, drawn numbers, the
// update objects' inserts, one transaction each, as the detail window saves)
// one after another with a short pause, while a third back-dates stock
// ledger rows in a tight loop (each row moves the kept balances of every
// later row of its material). For a bounded time, once with the writers'
// turns and once with the engine's own wait for the lock (a plain
// BEGIN IMMEDIATE under a 10 s busy time-out, as before the turns), each
// writer's commits, lock failures and longest and median wait for the lock.
//
// First, the cost of the turn to a single save nobody contends: the same
// save begun in turn and begun with a plain BEGIN IMMEDIATE, alternately,
// medians side by side.
//
// Usage: bench_writers [--db DIR] [--seconds S] [--saves N] [--mode both|turn|engine]
//        (DIR made by orbex-db init --demo; without it the demo is made in a
//        temporary folder; S per run, 60 unless given; N uncontended saves of
//        each kind, 200 unless given)
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "database/U_Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "suite/DemoData.h"
#include "suite/Installation.h"
#include "suite/Session.h"
#include "Timing.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void falha(const std::string& o, const std::string& msg) {
    std::fprintf(stderr, "bench_writers: %s: %s\n", o.c_str(), msg.c_str());
    std::exit(1);
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) falha(sql, sqlite3_errmsg(db));
    const double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
}

// What the writers write: found in the demo data.
struct Dados {
    double empresa = 0, tipo = 0, material = 0, almoxarifado = 0, empenho = 0;
    QString unidade;
    double ultimoDia = 0;  // the ledger's last day
    QString especieEntrada;
};

Dados procura(sqlite3* db) {
    Dados d;
    d.empresa = scalar(db, "SELECT MIN(CODIGO_EMPRESA) FROM ORBEX_MAT.ALMOXARIFADO WHERE ATIVO = 1");
    d.tipo = scalar(db, "SELECT MIN(CODIGO_TIPO_MOVIMENTACAO) FROM ORBEX_MAT.TIPO_MOVIMENTACAO WHERE OPERACAO = 'S'"
                        " AND CLASSIFICACAO = 'R' AND REQUER_OBJETO_CUSTO = 0 AND INFORMAR_ORDEM_SERVICO = 0"
                        " AND INFORMAR_EQUIPAMENTO = 0 AND INFORMAR_DOCUMENTO_INTEGRACAO = 0");
    // The material with the longest history in one warehouse of the company.
    sqlite3_stmt* st = nullptr;
    const std::string sql =
        "SELECT C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO, M.CODIGO_UNIDADE_MEDIDA FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C"
        " JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
        " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL"
        " WHERE A.CODIGO_EMPRESA = " + std::to_string(d.empresa) +
        " GROUP BY C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO ORDER BY COUNT(*) DESC LIMIT 1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW)
        falha("data", "no stock ledger to write (make the folder with orbex-db init DIR --demo)");
    d.material = sqlite3_column_double(st, 0);
    d.almoxarifado = sqlite3_column_double(st, 1);
    d.unidade = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    sqlite3_finalize(st);
    d.empenho = scalar(db, "SELECT MIN(CODIGO_EMPENHO) FROM ORBEX_GER.EMPENHO WHERE ATIVO = 1");
    d.ultimoDia = scalar(db, "SELECT MAX(DATA_SALDO) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE");
    sqlite3_stmt* e = nullptr;
    sqlite3_prepare_v2(db, "SELECT ESPECIE FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE WHERE OPERACAO = 'E' LIMIT 1", -1, &e,
                       nullptr);
    if (sqlite3_step(e) == SQLITE_ROW)
        d.especieEntrada = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(e, 0)));
    sqlite3_finalize(e);
    return d;
}

// The module's database on a session of its own, as a workstation has.
struct Estacao {
    explicit Estacao(const QString& folder)
        : sessao(db::Connection::openOwnerSession(folder, QStringLiteral("CARLA"))) {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(sessao.get());
    }
    std::unique_ptr<suite::Session> sessao;
    db::Database database;
};

// How a transaction starts: in turn (the data layer) or with the engine's
// own wait (plain BEGIN IMMEDIATE under a 10 s busy time-out, as before).
enum class Inicio { Turno, Motor };

// One requisition saved as the detail window saves it: numbers drawn, then
// the header's and the item's inserts of the module's update objects in one
// transaction. Returns the wait for the lock.
class Gravador {
public:
    Gravador(db::Database& d, const Dados& dados) : database_(d), dados_(dados) {
        requisicao::configuraAtualizacaoCabecalho(cabecalhoSql_);
        cabecalho_.setSql(requisicao::sqlRequisicoesMateriais());
        cabecalho_.setCachedUpdates(true);
        cabecalho_.setUpdateObject(&cabecalhoSql_);
        requisicao::configuraAtualizacaoItens(itensSql_);
        itens_.setSql(requisicao::sqlItensRequisicao());
        itens_.setCachedUpdates(true);
        itens_.setUpdateObject(&itensSql_);
        // An empty list: only the new rows are in it.
        for (int i = 0; i < cabecalho_.params().count(); ++i) {
            db::Param& p = cabecalho_.params().at(i);
            const QString n = p.name().toUpper();
            if (n == QLatin1String("CODIGO_EMPRESA")) p.setValue(dados.empresa);
            else if (n.startsWith(QLatin1String("DATA_"))) p.setAsDateTime(QDateTime(QDate(1990, 1, 1), QTime()));
            else if (n == QLatin1String("CODIGO_TIPO_MOVIMENTACAO")) p.setValue(QStringLiteral("0"));
            else p.setValue(0.0);
        }
        cabecalho_.open();
        itens_.paramByName(QStringLiteral("ANO_REQUISICAO")).setValue(0.0);
        itens_.paramByName(QStringLiteral("NUMERO_REQUISICAO")).setValue(0.0);
        itens_.open();
    }

    double grava(Inicio inicio) {
        const double numero = ProximoSequencial(QString::fromLatin1(requisicao::kSequenciaNumero));
        const int ano = QDate::currentDate().year();
        sqlite3* db = static_cast<suite::Session*>(database_.nativeHandle())->db();
        const auto t0 = Clock::now();
        double espera = 0;
        auto trabalho = [&] {
            espera = ms(Clock::now() - t0);
            cabecalho_.append();
            auto h = [this](const char* c, const QVariant& v) { cabecalho_.fieldByName(QString::fromLatin1(c)).setValue(v); };
            h("NUMERO_REQUISICAO", numero);
            h("ANO_REQUISICAO", ano);
            h("DATA", QDateTime(QDate::currentDate(), QTime()));
            h("SOLICITANTE", QStringLiteral("CARLA"));
            h("TIPO_REQUISICAO", QString::fromLatin1(requisicao::kTipoMateriais));
            h("CODIGO_TIPO_MOVIMENTACAO", dados_.tipo);
            h("CODIGO_EMPRESA", dados_.empresa);
            h("OBSERVACOES", QStringLiteral("bench_writers"));
            cabecalho_.post();
            cabecalho_.applyUpdates();
            itens_.append();
            auto i = [this](const char* c, const QVariant& v) { itens_.fieldByName(QString::fromLatin1(c)).setValue(v); };
            i("ANO_REQUISICAO", ano);
            i("NUMERO_REQUISICAO", numero);
            i("CODIGO_MATERIAL", dados_.material);
            i("CODIGO_ALMOXARIFADO", dados_.almoxarifado);
            i("QUANTIDADE_REQUISITADA", 1.0);
            i("QUANTIDADE_DIGITADA", 1.0);
            i("QUANTIDADE_APROVADA", 0.0);
            i("CODIGO_UNIDADE_DIGITADA", dados_.unidade);
            i("CODIGO_EMPENHO", dados_.empenho);
            itens_.post();
            itens_.applyUpdates();
        };
        auto desfaz = [this] {
            if (cabecalho_.state() != db::DataSetState::Browse) cabecalho_.cancel();
            if (itens_.state() != db::DataSetState::Browse) itens_.cancel();
            cabecalho_.cancelUpdates();
            itens_.cancelUpdates();
        };
        if (inicio == Inicio::Turno) {
            database_.runInTransaction(trabalho, desfaz);
        } else {
            motor(db, "BEGIN IMMEDIATE");
            try {
                trabalho();
                motor(db, "COMMIT");
            } catch (...) {
                if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                desfaz();
                throw;
            }
        }
        cabecalho_.commitUpdates();
        itens_.commitUpdates();
        return espera;
    }

    // A statement run straight on the engine; a lock failure reads as the
    // data layer's.
    static void motor(sqlite3* db, const char* sql) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw db::DatabaseError(std::string(sqlite3_errmsg(db)), (rc & 0xff) == SQLITE_BUSY
                                                                         ? db::DatabaseError::Kind::LockWait
                                                                         : db::DatabaseError::Kind::Other);
    }

private:
    db::Database& database_;
    const Dados& dados_;
    db::Query cabecalho_;
    db::UpdateSql cabecalhoSql_;
    db::Query itens_;
    db::UpdateSql itensSql_;
};

// One back-dated stock entry of the material, days before the ledger's end:
// its triggers move the balances of every later row.
class Razao {
public:
    Razao(db::Connection& c, const Dados& d) : conn_(c), dados_(d) {
        insere_ = c.prepare(QStringLiteral(
            "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE,"
            " OPERACAO, QUANTIDADE, VALOR) VALUES (:m, :a, :d, :e, 'E', 1, 1)"));
    }
    double grava(Inicio inicio, int n) {
        sqlite3* db = conn_.session()->db();
        const auto t0 = Clock::now();
        if (inicio == Inicio::Turno) conn_.begin();
        else Gravador::motor(db, "BEGIN IMMEDIATE");
        const double espera = ms(Clock::now() - t0);
        try {
            insere_->bind(QStringLiteral("m"), dados_.material);
            insere_->bind(QStringLiteral("a"), dados_.almoxarifado);
            insere_->bind(QStringLiteral("d"), dados_.ultimoDia - 30 - (n % 300));
            insere_->bind(QStringLiteral("e"), dados_.especieEntrada);
            insere_->execute();
            if (inicio == Inicio::Turno) conn_.commit();
            else Gravador::motor(db, "COMMIT");
        } catch (...) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return espera;
    }

private:
    db::Connection& conn_;
    const Dados& dados_;
    std::unique_ptr<db::Statement> insere_;
};

// What a writer reports at the end.
struct Relato {
    long commits = 0;
    long falhas = 0;
    double piorEspera = 0;
    double medianaEspera = 0;
};

void prepara(suite::Session& s, Inicio inicio) {
    // Before the turns: the engine's own busy handler, 10 s.
    if (inicio == Inicio::Motor) sqlite3_busy_timeout(s.db(), 10000);
}

// A writer process: `gravador` saves requisitions (pausing `pausa` between
// saves), otherwise the ledger loop. Writes its report to `saida`.
void escritor(const QString& folder, const Dados& dados, Inicio inicio, bool gravador, Clock::time_point fim,
              int saida) {
    Relato r;
    std::vector<double> esperas;
    try {
        auto estacao = std::make_unique<Estacao>(folder);
        prepara(*estacao->sessao, inicio);
        std::unique_ptr<Gravador> g;
        std::unique_ptr<Razao> razao;
        if (gravador) g = std::make_unique<Gravador>(estacao->database, dados);
        else razao = std::make_unique<Razao>(estacao->database.connection(), dados);
        for (int n = 0; Clock::now() < fim; ++n) {
            const auto t0 = Clock::now();
            try {
                esperas.push_back(gravador ? g->grava(inicio) : razao->grava(inicio, n));
                ++r.commits;
            } catch (const db::DatabaseError& e) {
                if (e.kind() != db::DatabaseError::Kind::LockWait) falha("writer", e.what());
                ++r.falhas;
                esperas.push_back(ms(Clock::now() - t0));
            }
            if (gravador) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } catch (const std::exception& e) {
        falha("writer", e.what());
    }
    r.piorEspera = esperas.empty() ? 0 : *std::max_element(esperas.begin(), esperas.end());
    r.medianaEspera = bench::median(esperas);
    if (write(saida, &r, sizeof r) != sizeof r) _exit(5);
}

void disputa(const QString& folder, const Dados& dados, Inicio inicio, int segundos) {
    const char* nomes[] = {"requisition saves, workstation 1", "requisition saves, workstation 2",
                           "back-dated ledger rows, tight loop"};
    const auto fim = Clock::now() + std::chrono::seconds(segundos);
    std::vector<std::pair<pid_t, int>> filhos;
    for (int k = 0; k < 3; ++k) {
        int p[2];
        if (pipe(p) != 0) falha("pipe", std::strerror(errno));
        const pid_t pid = fork();
        if (pid == 0) {
            close(p[0]);
            escritor(folder, dados, inicio, k < 2, fim, p[1]);
            _exit(0);
        }
        close(p[1]);
        filhos.emplace_back(pid, p[0]);
    }
    std::printf("\n%s, %d s:\n", inicio == Inicio::Turno ? "with the writers' turns" : "engine's own wait (no turns)",
                segundos);
    std::printf("  %-36s | %8s | %13s | %15s | %15s\n", "writer", "commits", "lock failures", "longest wait ms",
                "median wait ms");
    for (std::size_t k = 0; k < filhos.size(); ++k) {
        Relato r;
        const bool lido = read(filhos[k].second, &r, sizeof r) == sizeof r;
        close(filhos[k].second);
        int status = 0;
        waitpid(filhos[k].first, &status, 0);
        if (!lido) falha(nomes[k], "no report");
        std::printf("  %-36s | %8ld | %13ld | %15.1f | %15.2f\n", nomes[k], r.commits, r.falhas, r.piorEspera,
                    r.medianaEspera);
    }
    std::fflush(stdout);
}

// The uncontended save, begun in turn and plainly, alternately.
void semDisputa(const QString& folder, const Dados& dados, int saves) {
    auto estacao = std::make_unique<Estacao>(folder);
    Gravador g(estacao->database, dados);
    std::vector<double> turno, motor;
    for (int i = 0; i < saves; ++i) {
        for (const Inicio inicio : {Inicio::Turno, Inicio::Motor}) {
            const auto t0 = Clock::now();
            g.grava(inicio);
            (inicio == Inicio::Turno ? turno : motor).push_back(ms(Clock::now() - t0));
        }
    }
    // The turn's own part: a transaction begun and rolled back at once (no
    // disk write), in turn and plainly, alternately.
    sqlite3* db = estacao->sessao->db();
    db::Connection& conn = estacao->database.connection();
    std::vector<double> inicioTurno, inicioMotor;
    for (int i = 0; i < 20 * saves; ++i) {
        auto t0 = Clock::now();
        conn.begin();
        inicioTurno.push_back(ms(Clock::now() - t0) * 1000);
        conn.rollback();
        t0 = Clock::now();
        Gravador::motor(db, "BEGIN IMMEDIATE");
        inicioMotor.push_back(ms(Clock::now() - t0) * 1000);
        Gravador::motor(db, "ROLLBACK");
    }
    const double it = bench::median(inicioTurno), im = bench::median(inicioMotor);
    std::printf("a write transaction's start alone (begun, rolled back), median of %d each:\n", 20 * saves);
    std::printf("  in turn %.1f us | plain BEGIN IMMEDIATE %.1f us | extra %.1f us\n", it, im, it - im);
    const double t = bench::median(turno), m = bench::median(motor);
    std::printf("one uncontended save (header + item, committed), median of %d each:\n", saves);
    std::printf("  in turn %.3f ms | plain BEGIN IMMEDIATE %.3f ms | ratio %.3f | extra %.1f us (target: ratio <= 1.05)\n",
                t, m, m > 0 ? t / m : 0, (t - m) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString folder, mode = QStringLiteral("both");
    int seconds = 60, saves = 200;
    for (int i = 1; i + 1 < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--db")) folder = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--seconds")) seconds = std::max(1, std::atoi(argv[++i]));
        else if (a == QLatin1String("--saves")) saves = std::max(1, std::atoi(argv[++i]));
        else if (a == QLatin1String("--mode")) mode = QString::fromLocal8Bit(argv[++i]);
    }
    QTemporaryDir tmp;
    if (folder.isEmpty()) {
        folder = QDir(tmp.path()).filePath(QStringLiteral("demo"));
        suite::Installation::initialize(folder);
        suite::DemoData::generate(folder, {});
    }
    Dados dados;
    {
        auto s = db::Connection::openOwnerSession(folder);
        dados = procura(s->db());
    }
    std::printf("%s\n", qPrintable(folder));
    semDisputa(folder, dados, saves);
    if (mode != QLatin1String("turn")) disputa(folder, dados, Inicio::Motor, seconds);
    if (mode != QLatin1String("engine")) disputa(folder, dados, Inicio::Turno, seconds);
    return 0;
}
