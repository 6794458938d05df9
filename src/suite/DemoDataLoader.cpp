// Loading rows for the generators: prepared inserts, the one transaction of a
// load, sequences moved past the numbers used, and the demo users.
#include <QDir>
#include <QRandomGenerator>

#include "suite/ConnectionSafety.h"
#include "suite/DayNumber.h"
#include "suite/DemoDataParts.h"
#include "suite/EngineError.h"
#include "suite/Installation.h"
#include "suite/Security.h"
#include "suite/Session.h"
#include "suite/SuiteSchemas.h"
#include "suite/WriteTurn.h"

namespace suite::demo {

RowWriter::RowWriter(sqlite3* db, const char* table, std::initializer_list<const char*> columns)
    : db_(db), table_(table), columns_(static_cast<int>(columns.size())) {
    std::string names, marks;
    for (const char* c : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += c;
        marks += "?";
    }
    const std::string sql = "INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
        throw EngineError("cannot prepare the rows of " + table_ + ": " + sqlite3_errmsg(db_));
}

RowWriter::~RowWriter() { sqlite3_finalize(st_); }

void RowWriter::bind(int i, std::nullptr_t) { sqlite3_bind_null(st_, i); }
void RowWriter::bind(int i, int v) { sqlite3_bind_int(st_, i, v); }
void RowWriter::bind(int i, qint64 v) { sqlite3_bind_int64(st_, i, v); }
void RowWriter::bind(int i, double v) { sqlite3_bind_double(st_, i, v); }

void RowWriter::bind(int i, const char* v) {
    if (!v || !*v) sqlite3_bind_null(st_, i);
    else sqlite3_bind_text(st_, i, v, -1, SQLITE_TRANSIENT);
}

void RowWriter::bind(int i, const QString& v) {
    if (v.isEmpty()) {
        sqlite3_bind_null(st_, i);
        return;
    }
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(st_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

void RowWriter::bind(int i, const QByteArray& v) {
    if (v.isNull()) sqlite3_bind_null(st_, i);
    else sqlite3_bind_blob(st_, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

void RowWriter::step() {
    const int rc = sqlite3_step(st_);
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (rc != SQLITE_DONE) throw EngineError("cannot write a row of " + table_ + ": " + sqlite3_errmsg(db_));
}

qint64 scalar(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw EngineError(sqlite3_errmsg(db));
    qint64 v = 0;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

void requireEmptyDatabase(sqlite3* db, const QString& folder) {
    if (scalar(db, "SELECT COUNT(*) FROM ORBEX_FIS.EMPRESA") > 0)
        throw EngineError("database folder " + folder.toStdString() +
                          " already holds companies; demo and scale data go into a new folder");
}

void advanceSequence(const QString& folder, const char* name, double lastNumberUsed) {
    sqlite3* db = nullptr;
    const QByteArray path = QDir(folder).filePath(QString::fromLatin1(kSequencesFile)).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw EngineError("cannot open the sequences of " + folder.toStdString());
    }
    sqlite3_busy_timeout(db, 10000);
    restrictConnection(db);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "UPDATE SEQUENCES SET LAST_NUMBER = MAX(LAST_NUMBER, ?2) WHERE NAME = ?1",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray n = normalizedObjectName(QString::fromLatin1(name)).toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, lastNumberUsed);
        rc = sqlite3_step(st);
    }
    const bool changed = rc == SQLITE_DONE && sqlite3_changes(db) == 1;
    const std::string err = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) throw EngineError("cannot move sequence " + std::string(name) + ": " + err);
    if (!changed) throw EngineError("sequence " + std::string(name) + " does not exist");
}

void beginLoad(Session& session) {
    sqlite3* db = session.db();
    // The pages the load is writing stay in memory; a bounded cache, so the
    // load takes the same memory at any volume: rows go in key order, so a
    // page the cache lets go is one the load has finished with, and a new
    // file's pages are written out without journalling.
    for (const QString& schema : schemaNames()) {
        const int kib = schema == QLatin1String("ORBEX_MAT") ? 128 * 1024 : 16 * 1024;
        execOrThrow(db, "PRAGMA \"" + schema.toStdString() + "\".cache_size = -" + std::to_string(kib));
    }
    // Each insert's statement journal (kept so that a failing row undoes only
    // itself) stays in memory instead of a temporary file.
    execOrThrow(db, "PRAGMA temp_store = MEMORY");
    // The load writes in turn with the folder's other writers, and finds the
    // folder empty inside its own transaction, so nobody fills it meanwhile.
    if (const int rc = session.beginWrite(); rc != SQLITE_OK)
        throw EngineError("database folder " + session.folder().toStdString() + " could not be loaded (" +
                          WriteTurn::failure(db, rc) + ")");
    try {
        requireEmptyDatabase(db, session.folder());
    } catch (...) {
        abandonLoad(db);
        throw;
    }
}

void finishLoad(sqlite3* db) { execOrThrow(db, "COMMIT"); }

void abandonLoad(sqlite3* db) noexcept {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void writeUsers(const QString& folder, const QString& demoPassword) {
    // The other employees with a database user (DANIEL, EDUARDO) appear in
    // the data as requesters but get no password: nobody logs in as them.
    for (const char* user : {"ANA", "BRUNO", "CARLA"})
        Security::setUserPassword(folder, QString::fromLatin1(user), demoPassword);

    // The module's own account: a password nobody types, known only to the
    // installation settings (readable by the owner alone).
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    InstallationSettings settings = Installation::readSettings(folder);
    settings.accountUser = QStringLiteral("REQUISICOES");
    settings.accountPassword = password;
    Security::setUserPassword(folder, settings.accountUser, password);
    Installation::writeSettings(folder, settings);
    password.fill(QLatin1Char('\0'));
}

std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::between(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(next() % span);
}

double Random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double Calendar::day(int daysAgo) const { return dayNumberFromDate(date(daysAgo)); }

}  // namespace suite::demo
