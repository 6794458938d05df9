#include "suite/SuiteDdl.h"

#include "suite/SuiteDdlParts.h"
#include "suite/SuiteDdlServer.h"

namespace suite {

namespace {
// Version of the suite's tables, views and sequences (version 1 is main.db's DUAL).
constexpr int kSuiteVersion = 2;
}  // namespace

void appendSuiteTables(std::vector<SchemaScript>& out) {
    out.push_back({kSuiteVersion, "ORBEX", ddl::orbexScript()});
    out.push_back({kSuiteVersion, "ORBEX_FIS", ddl::orbexFisScript()});
    out.push_back({kSuiteVersion, "ORBEX_GER", ddl::orbexGerScript()});
    out.push_back({kSuiteVersion, "ORBEX_RH", ddl::orbexRhScript()});
    out.push_back({kSuiteVersion, "ORBEX_FRO", ddl::orbexFroScript()});
    out.push_back({kSuiteVersion, "ORBEX_MAN", ddl::orbexManScript()});
    out.push_back({kSuiteVersion, "ORBEX_FIN", ddl::orbexFinScript()});
    out.push_back({kSuiteVersion, "ORBEX_VEN", ddl::orbexVenScript()});
    out.push_back({kSuiteVersion, "ORBEX_MAT", ddl::orbexMatScript()});
    appendServerObjectTables(out);
}

// A session view carries the name the module's statements write, schema and
// all; SQLite keeps it as temp."ORBEX_MAT.V_...", which is where the dialect
// layer sends a reference written with that name.
void appendSuiteSessionViews(std::vector<SessionView>& out) {
    out.push_back({"ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO", ddl::solicitacaoCompraUsuarioView()});
    // The connection parameters a host leaves for its module are its own
    // session's: two hosts on one folder never read or replace each other's.
    // (The table of that name in orbex.db is no longer written.)
    out.push_back({"ORBEX.ORBEX_SESSION", "NAME VARCHAR2(100) NOT NULL, C_VALUE VARCHAR2(4000), N_VALUE NUMBER", true});
}

// Every number is handed out once: requisitions are numbered across all
// companies and years from one sequence, purchase requests likewise.
void appendSuiteSequences(std::vector<SequenceDefinition>& out) {
    out.push_back({kSuiteVersion, "ORBEX_MAT.SQ_ID_REQUISICAO", 1, 1});
    out.push_back({kSuiteVersion, "ORBEX_MAT.SQ_NUMERO_REQUISICAO", 1, 1});
    out.push_back({kSuiteVersion, "ORBEX_MAT.SQ_SOLICITACAO_COMPRA", 1, 1});
    out.push_back({kSuiteVersion, "ORBEX_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS", 1, 1});
    // Surrogate key of a purchase request, filled by the table's default.
    out.push_back({kSuiteVersion, "ORBEX_MAT.SQ_ID_SOLICITACAO_COMPRA", 1, 1});
}

}  // namespace suite
