/*
 * Opens the host's database session and prepares it for the module. logon creates the HostSession;
 * prepareForModule then sets the session state and writes parameter rows to ORBEX.ORBEX_SESSION,
 * and discardModuleParameters deletes those rows if the module cannot be loaded. Each of these
 * later steps builds a short-lived db::Connection on the one suite::Session held in session_.
 * logon and prepareForModule turn errors into HostFailure, with a refused logon kept apart by its
 * exit code.
 */
#include "host/HostSession.h"

#include <QStringList>
#include <utility>

#include "host/HostFailure.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "suite/EngineError.h"
#include "suite/Session.h"

namespace host {
namespace {

// Names of the parameters left for the module carry this prefix, which the
// module strips when it reads them.
const QString kPrefix = QStringLiteral("*BDE*");

QString numberText(double n) { return QString::number(n, 'g', 15); }

}  // namespace

HostSession::HostSession(QString folder, std::unique_ptr<suite::Session> session)
    : folder_(std::move(folder)), session_(std::move(session)) {}

// Defined here, where suite::Session is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
HostSession::~HostSession() = default;

std::unique_ptr<HostSession> HostSession::logon(const QString& folder, const QString& user, const QString& password) {
    try {
        // Plain new because the constructor is private, out of make_unique's reach.
        return std::unique_ptr<HostSession>(new HostSession(folder, db::Connection::openSession(folder, user, password)));
    } catch (const db::DatabaseError& e) {
        // A refused logon is told apart by its message text alone; any other DatabaseError is
        // reported as a damaged or invalid database.
        if (e.message() == QLatin1String(suite::kLogonDenied)) throw HostFailure(kExitLogon, logonDeniedText());
        throw HostFailure(kExitDatabase, QStringLiteral("Banco de dados danificado ou inválido em %1: %2")
                                             .arg(folder, e.message()));
    } catch (const std::exception& e) {
        throw HostFailure(kExitDatabase, QStringLiteral("Não foi possível abrir o banco de dados em %1: %2")
                                             .arg(folder, QString::fromUtf8(e.what())));
    }
}

QString HostSession::user() const { return session_->state().user; }

double HostSession::defaultCompany() {
    db::Connection conn(session_.get());
    auto st = conn.prepare(
        QStringLiteral("SELECT MIN(CODIGO_EMPRESA) FROM ORBEX.USUARIO_EMPRESA WHERE USUARIO = :usuario"));
    st->bind(QStringLiteral("usuario"), user());
    if (!st->next()) return 1;
    // MIN over no rows still returns one row, holding NULL, so a user without companies gets 1
    // here; companies 3 and 7 give 3.
    const QVariant v = st->value(0);
    return v.isNull() ? 1 : v.toDouble();
}

void HostSession::prepareForModule(int language) {
    try {
        db::Connection conn(session_.get());
        conn.exec(QStringLiteral("BEGIN ORBEX.SET_NLS_PARAMETERS; END;"));
        const double company = defaultCompany();
        auto empresa = conn.prepare(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(:empresa); END;"));
        empresa->bind(QStringLiteral("empresa"), company);
        empresa->execute();
        auto programa = conn.prepare(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_PROGRAMA(:programa); END;"));
        programa->bind(QStringLiteral("programa"), QString::fromLatin1(kProgram));
        programa->execute();

        const std::pair<QString, QString> params[] = {
            {QStringLiteral("SERVER NAME"), folder_},
            {QStringLiteral("USER NAME"), user()},
            {QStringLiteral("DEFAULT COMPANY"), numberText(company)},
            {QStringLiteral("LANGUAGE"), QString::number(language)},
        };
        // One transaction: the module never finds half of the parameters.
        conn.begin();
        try {
            // The pattern must match kPrefix; rows without the prefix are left alone.
            conn.exec(QStringLiteral("DELETE FROM ORBEX.ORBEX_SESSION WHERE NAME LIKE '*BDE*%'"));
            auto insert = conn.prepare(QStringLiteral(
                "INSERT INTO ORBEX.ORBEX_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:nome, :valor, :ordem)"));
            // N_VALUE numbers the rows in the order of params, from 1 for SERVER NAME to 4 for
            // LANGUAGE.
            int order = 0;
            for (const auto& [name, value] : params) {
                insert->bind(QStringLiteral("nome"), kPrefix + name);
                insert->bind(QStringLiteral("valor"), value);
                insert->bind(QStringLiteral("ordem"), ++order);
                insert->execute();
            }
            conn.commit();
        } catch (...) {
            // Undoes the delete as well, so the earlier rows stay; the rethrow reaches the outer
            // handler, which makes it a HostFailure.
            conn.rollback();
            throw;
        }
    } catch (const std::exception& e) {
        throw HostFailure(kExitDatabase,
                          QStringLiteral("Não foi possível preparar a sessão em %1: %2").arg(folder_, QString::fromUtf8(e.what())));
    }
}

void HostSession::discardModuleParameters() noexcept {
    try {
        db::Connection(session_.get()).exec(QStringLiteral("DELETE FROM ORBEX.ORBEX_SESSION WHERE NAME LIKE '*BDE*%'"));
    } catch (const std::exception&) {
        // Runs while another failure is reported; the next host run replaces
        // whatever is left.
    }
}

}  // namespace host
