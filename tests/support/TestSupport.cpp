/*
 * Gives tests fresh suite database folders, takes such folders back to the shape of earlier schema
 * versions, and runs the orbex-db tool as a separate process. TempSuiteFolder works through the
 * suite's own sessions, while the take-back functions open the same files with plain SQLite
 * through RawFolder. The undo step for an older version first calls the step for the newer one, so
 * additions leave in reverse order, and the lowered user_version is written last. A folder must be
 * current when it enters a take-back function, because dropping an object that is not there
 * throws.
 */
#include "support/TestSupport.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <initializer_list>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "suite/Installation.h"
#include "suite/Session.h"
#include "suite/SchemaScripts.h"
#include "suite/SizeRules.h"
#include "suite/SuiteSchemas.h"

namespace testsupport {

TempSuiteFolder::TempSuiteFolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    // The database goes in a subfolder that does not exist yet, because filePath only builds the
    // name; initialize receives the path of a folder still to be made.
    path_ = QDir(dir_.path()).filePath(QStringLiteral("db"));
    suite::Installation::initialize(path_);
}

std::unique_ptr<suite::Session> TempSuiteFolder::ownerSession(const QString& user) const {
    return db::Connection::openOwnerSession(path_, user);
}

void TempSuiteFolder::execRaw(const char* sql) const {
    // A session of its own for this call, closed on return or when the error is thrown.
    auto s = ownerSession();
    char* err = nullptr;
    if (sqlite3_exec(s->db(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before sqlite3_free, since SQLite allocated the buffer and the
        // exception outlives it.
        std::string m = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

namespace {

// Versions of the schema scripts. The take-back functions write the constant less one: quota
// months 8 gives user_version 7, quota figures 6 gives 5, kept figures 5 gives 4. Versions 5 and 3
// also choose the script whose indexes and triggers are made again.
constexpr int kServerObjectsVersion = 3;
constexpr int kKeptFiguresVersion = 5;
constexpr int kQuotaFiguresVersion = 6;
constexpr int kQuotaMonthsVersion = 8;

struct RawFolder {
    sqlite3* db = nullptr;
    explicit RawFolder(const QString& folder) {
        if (sqlite3_open(QDir(folder).filePath(QString::fromLatin1(suite::kMainFile)).toUtf8().constData(), &db) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open the folder");
        // The size rules call the engine's refusal; nothing else of the suite.
        suite::registerSizeRefusal(db);
        // Each schema file is attached under its schema's name, so statements can say
        // ORBEX_MAT.TABLE just as the scripts name their objects.
        for (const QString& schema : suite::schemaNames())
            exec("ATTACH DATABASE '" + QDir(folder).filePath(suite::schemaFileName(schema)).toStdString() + "' AS \"" +
                 schema.toStdString() + "\"");
    }
    ~RawFolder() { sqlite3_close(db); }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string m = err ? err : "error";
            sqlite3_free(err);
            // The start of the statement goes into the message, because the callers run long
            // series of similar statements; 300 characters are enough to tell them apart.
            throw std::runtime_error(m + "\n" + sql.substr(0, 300));
        }
    }
    // Drops each named object (`kind`: TRIGGER or INDEX) of the materials schema.
    void dropEach(const char* kind, std::initializer_list<const char*> names) {
        // There is no IF EXISTS, so a name that the folder lacks throws and stops the whole undo.
        for (const char* name : names) exec(std::string("DROP ") + kind + " ORBEX_MAT." + name);
    }
    // SQLite drops one column per ALTER TABLE, and refuses while an index or trigger still uses
    // the column, so callers drop those first.
    void dropColumns(const char* table, std::initializer_list<const char*> columns) {
        for (const char* column : columns)
            exec(std::string("ALTER TABLE ORBEX_MAT.") + table + " DROP COLUMN " + column);
    }
};

}  // namespace

void execOnFolder(const QString& folder, const std::string& sql) { RawFolder(folder).exec(sql); }

namespace {

// Makes again the indexes and triggers that `version`'s script creates and
// the folder lacks (the statements that add and fill columns ran back then,
// and what a later version kept is there).
void recreateIndexesAndTriggersOf(RawFolder& f, int version) {
    // Walks the script one statement at a time: prepare compiles the first statement of the text
    // and points `next` at the rest. A statement takes effect only if it is stepped, so the ones
    // that are merely compiled change nothing.
    for (const auto& script : suite::schemaScripts()) {
        if (script.version != version) continue;
        const char* tail = script.sql;
        while (tail && *tail) {
            sqlite3_stmt* st = nullptr;
            const char* next = nullptr;
            if (sqlite3_prepare_v2(f.db, tail, -1, &st, &next) != SQLITE_OK) {
                // Columns and indexes that are there already fail to compile.
                sqlite3_finalize(st);
                // Without progress in the text the loop would meet the same failure for ever, so
                // this case throws instead of skipping.
                if (next == nullptr || next == tail) throw std::runtime_error(sqlite3_errmsg(f.db));
                tail = next;
                continue;
            }
            tail = next;
            // Blank text or a comment compiles to no statement at all.
            if (!st) continue;
            // The words are searched anywhere in the text because comments before a statement
            // belong to its text too.
            const std::string text = sqlite3_sql(st);
            const bool creates = text.find("CREATE INDEX") != std::string::npos ||
                                 text.find("CREATE TRIGGER") != std::string::npos;
            if (creates && sqlite3_step(st) != SQLITE_DONE) {
                const std::string m = sqlite3_errmsg(f.db);
                sqlite3_finalize(st);
                throw std::runtime_error(m);
            }
            sqlite3_finalize(st);
        }
    }
}

// Takes out the quota figures kept per month and their triggers, and gives
// back the reservations index and the quota rows' index of the version
// before, inside f's transaction.
void undoQuotaMonths(RawFolder& f) {
    // Triggers go before the table: DROP TABLE takes along the triggers attached to it, and
    // dropping one of those by name afterwards would fail.
    f.dropEach("TRIGGER", {"TG_COTA_CONSUMO_MES_INSERT", "TG_COTA_CONSUMO_MES_UPDATE", "TG_COTA_CONSUMO_MES_DELETE",
                           "TG_CONTA_CORRENTE_COTA_INSERT", "TG_CONTA_CORRENTE_COTA_UPDATE",
                           "TG_CONTA_CORRENTE_COTA_DELETE", "TG_ITEM_REQUISICAO_COTA_INSERT",
                           "TG_ITEM_REQUISICAO_COTA_UPDATE", "TG_ITEM_REQUISICAO_COTA_DELETE"});
    f.exec("DROP TABLE ORBEX_MAT.COTA_CONSUMO_MES");
    f.dropEach("INDEX", {"IX_ITEM_REQUISICAO_A_RETIRAR"});
    // The same name with the older definition, hence the drop just before. Only rows of open
    // requisitions with something left are indexed: 10 requested and 4 withdrawn leaves 6 and is
    // in, 10 and 10 leaves 0 and is out, and a NULL withdrawal counts as 0.
    f.exec("CREATE INDEX ORBEX_MAT.IX_ITEM_REQUISICAO_A_RETIRAR ON ITEM_REQUISICAO"
           " (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ANO_REQUISICAO, NUMERO_REQUISICAO, QUANTIDADE_REQUISITADA,"
           " QUANTIDADE_RETIRADA) WHERE REQUISICAO_ABERTA = 1"
           " AND QUANTIDADE_REQUISITADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0");
    f.exec("CREATE INDEX ORBEX_MAT.IX_COTA_CONSUMO_PERIODO ON COTA_CONSUMO"
           " (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA, QUANTIDADE_COTA)");
}

// Takes out the indexes that answer lookups alone (and every later
// version's additions), giving the company sequence back its index of the
// version before, inside f's transaction.
void undoCoveringIndexes(RawFolder& f) {
    // Must run first: it creates IX_COTA_CONSUMO_PERIODO again, which the next statement then
    // drops.
    undoQuotaMonths(f);
    f.dropEach("INDEX", {"IX_CONTA_CORRENTE_EMPRESA", "IX_ITEM_REQUISICAO_CUSTO", "IX_COTA_CONSUMO_PERIODO"});
    f.exec("CREATE INDEX ORBEX_MAT.IX_CONTA_CORRENTE_EMPRESA ON CONTA_CORRENTE_ESTOQUE"
           " (CODIGO_MATERIAL, CODIGO_EMPRESA, DATA_SALDO)");
}

// Takes out what the quota figures' version (and every later one) added,
// inside f's transaction.
void undoQuotaFigures(RawFolder& f) {
    undoCoveringIndexes(f);
    f.dropEach("TRIGGER", {"TG_ITEM_REQUISICAO_CABECALHO_INSERT", "TG_ITEM_REQUISICAO_CABECALHO_UPDATE",
                           "TG_REQUISICAO_CABECALHO_INSERT", "TG_REQUISICAO_CABECALHO_UPDATE",
                           "TG_REQUISICAO_CABECALHO_DELETE"});
    f.dropEach("INDEX", {"IX_ITEM_REQUISICAO_COTA", "IX_CONTA_CORRENTE_OBJETO_CONSUMO"});
    f.dropColumns("ITEM_REQUISICAO", {"CODIGO_EMPRESA_REQUISICAO", "DATA_REQUISICAO"});
    // Puts back whatever version 5 made and the drops above or later versions removed; what is
    // still there fails to compile and is skipped.
    recreateIndexesAndTriggersOf(f, kKeptFiguresVersion);
}

// Takes the folder back to the version before `version` with `undo`, in one
// transaction.
void takeBack(const QString& folder, void (*undo)(RawFolder&), int version) {
    RawFolder f(folder);
    f.exec("BEGIN");
    // If a step throws, f closes the connection with the transaction open and SQLite rolls it
    // back, leaving the folder as it was. The version number is part of the same transaction.
    undo(f);
    f.exec("PRAGMA main.user_version = " + std::to_string(version - 1));
    f.exec("COMMIT");
}

}  // namespace

void makeFolderBeforeQuotaMonths(const QString& folder) { takeBack(folder, undoQuotaMonths, kQuotaMonthsVersion); }

void makeFolderBeforeQuotaFigures(const QString& folder) { takeBack(folder, undoQuotaFigures, kQuotaFiguresVersion); }

void makeFolderBeforeKeptFigures(const QString& folder) {
    RawFolder f(folder);
    f.exec("BEGIN");
    // Leaves the folder as version 5 made it, with that version's indexes and triggers in place
    // again, so that every name dropped below exists.
    undoQuotaFigures(f);
    f.dropEach("TRIGGER", {"TG_CONTA_CORRENTE_SALDO_INSERT", "TG_CONTA_CORRENTE_SALDO_VALOR",
                           "TG_CONTA_CORRENTE_SALDO_LUGAR", "TG_CONTA_CORRENTE_SALDO_DELETE", "TG_CONTA_CORRENTE_EMPRESA",
                           "TG_ALMOXARIFADO_EMPRESA", "TG_ITEM_REQUISICAO_ABERTA_INSERT",
                           "TG_ITEM_REQUISICAO_ABERTA_UPDATE", "TG_REQUISICAO_ABERTA_INSERT",
                           "TG_REQUISICAO_ABERTA_UPDATE"});
    f.dropEach("INDEX", {"IX_CONTA_CORRENTE_EMPRESA", "IX_CONTA_CORRENTE_EMPRESA_ENTRADA",
                         "IX_CONTA_CORRENTE_OBJETO_EMPRESA", "IX_ITEM_REQUISICAO_A_RETIRAR",
                         "IX_ITEM_REQUISICAO_APROVADO"});
    // Possible only now that the triggers and indexes using these columns are gone.
    f.dropColumns("CONTA_CORRENTE_ESTOQUE", {"CODIGO_EMPRESA", "EMPRESA_SALDO_QUANTIDADE", "EMPRESA_SALDO_VALOR",
                                              "EMPRESA_SAIDA_ACUMULADA", "OBJETO_CONSUMO_ACUMULADO"});
    f.dropColumns("ITEM_REQUISICAO", {"REQUISICAO_ABERTA"});
    // The ledger's indexes and triggers of the version before, as its script
    // made them.
    recreateIndexesAndTriggersOf(f, kServerObjectsVersion);
    f.exec("PRAGMA main.user_version = " + std::to_string(kKeptFiguresVersion - 1));
    f.exec("COMMIT");
}

void makeFolderBeforeSizeRules(const QString& folder) {
    // Takes off the newer versions first; its connection is closed before the one below opens.
    makeFolderBeforeKeptFigures(folder);
    RawFolder raw(folder);
    sqlite3* db = raw.db;
    std::string drops;
    sqlite3_stmt* st = nullptr;
    for (const QString& schema : suite::schemaNames()) {
        // SQLite writes the statements itself: a trigger SIZE$T in schema S gives DROP TRIGGER
        // "S"."SIZE$T". In LIKE the dollar sign is an ordinary character and only the percent sign
        // is a wildcard. The drops are collected and run later, when no query is reading
        // sqlite_master any more.
        const std::string sql = "SELECT 'DROP TRIGGER \"" + schema.toStdString() + "\".\"' || name || '\"' FROM \"" +
                                schema.toStdString() + "\".sqlite_master WHERE type = 'trigger' AND name LIKE 'SIZE$%'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        while (sqlite3_step(st) == SQLITE_ROW) drops += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string(";");
        sqlite3_finalize(st);
    }
    // Comes last because sqlite3_exec stops at the first error, so the version is lowered only
    // after every drop succeeded.
    drops += "PRAGMA main.user_version = " + std::to_string(suite::kSizeRulesVersion - 1) + ";";
    if (sqlite3_exec(db, drops.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The environment variable wins. Otherwise the running program's own path, read from Linux's
// /proc, loses its file name: /b/tests/x gives /b/tests/orbex-db.
QString dbToolPath() {
    const QByteArray env = qgetenv("ORBEX_DB_TOOL");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    // Built beside the test programs.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2) +
           QStringLiteral("/orbex-db");
}

// A tool that does not start within 10 seconds leaves exitCode at -1 with the reason in err; a
// crash gives -2, so neither can pass for an exit code of the tool.
ToolResult runDbTool(const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(dbToolPath(), args);
    ToolResult r;
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("cannot start ") + dbToolPath();
        return r;
    }
    if (!input.isEmpty()) p.write(input);
    // Signals end of input once the pending bytes are written; a tool that reads standard input to
    // its end would otherwise keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace testsupport
