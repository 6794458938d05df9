/*
 * Holds the clock, user, sequence, company, program and NLS functions and enters them in the
 * catalogue. Apart from the clock, each finds its session through the SQLite context, so what a
 * setter stores is what getters and other server objects on that session read later. Results and
 * errors go back through the context, not as return values.
 */
#include "suite/ServerObjectsCore.h"

#include "suite/DayNumber.h"
#include "suite/EngineError.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "suite/SqlValues.h"

namespace suite {
namespace {

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, dayNumberFromDateTime(ServerClock::now()));
}

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, Session::from(ctx).state().user); }

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // An exception must not unwind through SQLite's C frames, so an engine error becomes the
    // statement's error here.
    try {
        sqlite3_result_double(ctx, Session::from(ctx).nextval(argText(argv[0])));
    } catch (const EngineError& e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        sqlite3_result_double(ctx, Session::from(ctx).currval(argText(argv[0])));
    } catch (const EngineError& e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

void fnSetEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto company = argNumber(argv[0]);
    // Only a missing number is refused: 0 is stored like other codes. Returning first leaves the
    // earlier company in place.
    if (!company) {
        resultError(ctx, QStringLiteral("SET_EMPRESA needs a company code"));
        return;
    }
    Session::from(ctx).state().company = *company;
    sqlite3_result_null(ctx);
}

void fnGetEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, Session::from(ctx).state().company);
}

void fnSetPrograma(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // noRight compares this name for equality with PROGRAMA, so blanks around it would miss the
    // rights row.
    Session::from(ctx).state().program = argText(argv[0]).trimmed();
    sqlite3_result_null(ctx);
}

void fnGetPrograma(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, Session::from(ctx).state().program);
}

// The suite's session settings: Brazilian dates and numbers.
void fnSetNlsParameters(sqlite3_context* ctx, int, sqlite3_value**) {
    auto& nls = Session::from(ctx).state().nls;
    nls.insert(QStringLiteral("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/YYYY"));
    nls.insert(QStringLiteral("NLS_NUMERIC_CHARACTERS"), QStringLiteral(",."));
    nls.insert(QStringLiteral("NLS_LANGUAGE"), QStringLiteral("BRAZILIAN PORTUGUESE"));
    nls.insert(QStringLiteral("NLS_TERRITORY"), QStringLiteral("BRAZIL"));
    sqlite3_result_null(ctx);
}

}  // namespace

void appendCoreServerObjects(std::vector<ServerObject>& out) {
    out.push_back({"sysdate", false, false, 0, 0, fnSysdate});
    out.push_back({"user", false, false, 0, 0, fnUser});
    // Marked as writing but not as a procedure, so expressions can call it. serverObjectFlags
    // knows it by this exact name: under another it would get SQLITE_DIRECTONLY, and the defaults
    // that number rows could not call it.
    out.push_back({"nextval", false, true, 1, 1, fnNextval});
    out.push_back({"currval", false, false, 1, 1, fnCurrval});
    out.push_back({"orbex.pkg_orbex.set_empresa", true, true, 1, 1, fnSetEmpresa});
    out.push_back({"orbex.pkg_orbex.get_empresa", false, false, 0, 0, fnGetEmpresa});
    out.push_back({"orbex.pkg_orbex.set_programa", true, true, 1, 1, fnSetPrograma});
    out.push_back({"orbex.pkg_orbex.get_programa", false, false, 0, 0, fnGetPrograma});
    out.push_back({"orbex.set_nls_parameters", true, true, 0, 0, fnSetNlsParameters});
}

}  // namespace suite
