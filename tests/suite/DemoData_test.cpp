// The demo and scale generators: the demo holds what a user needs to explore
// every rule of the requisition and purchase request windows, its rows obey
// the rules those windows apply when rows are keyed in, its users log in
// with the demo password only, the same day gives the same rows, and the
// scale generator writes the volume it promises.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "suite/DayNumber.h"
#include "suite/DemoData.h"
#include "suite/EngineError.h"
#include "suite/Installation.h"
#include "suite/ScaleData.h"
#include "suite/Security.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"
#include "suite/SuiteSchemas.h"
#include "support/TestSupport.h"

namespace {

// A Saturday in March: quota periods of every kind contain it, and the
// year of data reaches into the previous calendar year.
const QDate kToday(2026, 3, 14);

// Runs a query that yields one number and returns the first column of its first row. A NULL reads
// as 0 here, because sqlite3_column_int64 converts it: a check built on MAX or SUM over an empty
// table therefore gives 0 and fails where 1 is expected. The tests use it for counts, maxima and
// the 0/1 queries of kChecks.
qint64 integer(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    // The UTF-8 bytes need a name of their own: the pointer from constData() is used by the
    // prepare call and again in the failure message, and it is valid only while this array lives.
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        // ADD_FAILURE marks the test as failed but lets it go on, so one broken query does not
        // hide the results of the queries after it. The message carries the SQL text because most
        // callers pass a query from a table, where the line of the failure alone would not say
        // which one it was.
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << text.constData();
        return -1;
    }
    // Stays -1 when the step gives no row or ends in an error. Neither a count nor a 0/1 check can
    // be -1, so an expectation on such a value fails instead of passing by chance.
    qint64 v = -1;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    // The statement is finalized before the value is returned, since an open statement would keep
    // the connection from closing.
    sqlite3_finalize(st);
    return v;
}

// Every row of every table of every schema file, in storage order, as text.
QString dump(const QString& folder) {
    // The session is held for the whole dump; each schema is reached through it under its own
    // name, as in "schema".sqlite_master.
    auto s = suite::Session::openAsOwner(folder);
    QString out;
    // The order of schemaNames() fixes the order of the text, so two dumps can be compared as
    // plain strings without any sorting.
    for (const QString& schema : suite::schemaNames()) {
        sqlite3_stmt* tables = nullptr;
        // Each attached schema has its own sqlite_master. Sorting by name keeps the order in which
        // tables were created out of the result. The schema name is put into the text, in double
        // quotes, because SQLite cannot bind an identifier as a parameter.
        const QByteArray q = QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' ORDER BY name")
                                 .arg(schema)
                                 .toUtf8();
        sqlite3_prepare_v2(s->db(), q.constData(), -1, &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            // fromUtf8 copies the name at once. The pointer that SQLite returns lasts only until
            // the next step or finalize of this statement, and the name is still needed for the
            // row query below.
            const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
            // The heading is written even for a table without rows, so a table that is empty in
            // one folder and absent in another makes the dumps differ. It also keeps equal rows of
            // two tables from being mistaken for each other.
            out += QStringLiteral("== %1.%2\n").arg(schema, table);
            sqlite3_stmt* rows = nullptr;
            // A SELECT without ORDER BY promises no order, so the rowid order is asked for
            // outright. The rowid itself is not printed unless a column of the table stands for
            // it.
            const QByteArray r = QStringLiteral("SELECT * FROM \"%1\".\"%2\" ORDER BY rowid").arg(schema, table).toUtf8();
            sqlite3_prepare_v2(s->db(), r.constData(), -1, &rows, nullptr);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                // The column count comes from the statement, so a column added to a schema enters
                // the comparison without a change here.
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    // The type has to be read before the value: sqlite3_column_text may convert
                    // the value in place, and the type is undefined after that. It decides between
                    // three forms, a mark for NULL, hex for a blob, whose bytes need not be valid
                    // text, and plain text for the rest, numbers included.
                    const int type = sqlite3_column_type(rows, c);
                    // NULL gets a mark of its own, because as text it would look the same as an
                    // empty string and a difference between the two would go unseen.
                    if (type == SQLITE_NULL) out += QLatin1String("∅");
                    else if (type == SQLITE_BLOB)
                        out += QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(rows, c)),
                                                              sqlite3_column_bytes(rows, c)).toHex());
                    else out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)));
                    // The bar closes each column, the last one too, so column borders count in the
                    // comparison: ('ab', 'c') becomes ab|c| while ('a', 'bc') becomes a|bc|.
                    out += QLatin1Char('|');
                }
                out += QLatin1Char('\n');
            }
            // A new row statement is prepared for each table, so each is finalized inside the
            // loop; the table list stays open around it and is finalized once per schema.
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
    }
    return out;
}

// Creates an initialized installation in a subfolder of tmp and returns its path. The caller must
// keep tmp alive as long as it uses the path, since the destructor of QTemporaryDir removes the
// directory with all it holds. Different names under one tmp give installations that share
// nothing, which the comparison tests rely on.
QString newFolder(const QTemporaryDir& tmp, const char* name) {
    const QString dir = QDir(tmp.path()).filePath(QString::fromLatin1(name));
    // The generators are run on a folder that already has its schema files, so this comes first;
    // it leaves the tables without companies or employees, as the tests of failed and refused
    // loads confirm by counting.
    suite::Installation::initialize(dir);
    return dir;
}

// Sets the day and leaves the other options at their defaults. With a fixed day the result does
// not hang on the date on which the tests run.
suite::DemoOptions onDay(const QDate& d) {
    suite::DemoOptions o;
    o.today = d;
    return o;
}

// Turns the exception protocol of Security::verifyUser into a yes or no. False stands for any
// EngineError, not just a wrong password, so a false result says something only next to a login
// that works in the same folder. Exceptions of other types pass through and fail the test.
bool logsIn(const QString& folder, const QString& user, const QString& password) {
    try {
        // Success is simply the absence of an exception; there is no result to look at.
        suite::Security::verifyUser(folder, user, password);
        return true;
    } catch (const suite::EngineError&) {
        return false;
    }
}

// One fact about generated data, as a query that must give 1. Two shapes recur: COUNT(*) > 0 asks
// that an example exists, and COUNT(*) = 0 counts the rows that break a rule. The second shape
// also holds on an empty table, so a rule proves something only together with a check that the
// rows it speaks of are there.
struct Check {
    // Serves as the failure message and also as a key: the scale test picks checks by this exact
    // text. Rewording an entry means changing the same text in that test's list, or its lookup
    // fails.
    const char* what;
    // The day is put in by replacing the text %TODAY% wherever it occurs, not by binding a
    // parameter. Other percent signs, as in LIKE '%.%' or STRFTIME('%Y', ...), are left alone,
    // which QString::arg markers would make harder to see. Comparisons give 0 or 1 in SQLite, so
    // SUM(condition) counts the rows that meet it, and IS NOT 1 also catches the NULL that a LEFT
    // JOIN leaves for a partner that does not exist.
    const char* sql;  // a single 0/1 value; %TODAY% is the day number of the demo's day
};

// What a user exploring the demo relies on, and the rules its rows keep.
const Check kChecks[] = {
    // Requisitions in every state.
    {"an open requisition",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO WHERE COALESCE(ATENDIDA, 0) <> 1"
     " AND DATA_CANCELAMENTO IS NULL AND COALESCE(SITUACAO, '-') <> 'A'"},
    {"an approved requisition not yet served",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO WHERE SITUACAO = 'A' AND COALESCE(ATENDIDA, 0) <> 1"
     " AND DATA_CANCELAMENTO IS NULL AND AUTORIZANTE IS NOT NULL"},
    {"an attended requisition", "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO WHERE ATENDIDA = 1 AND DATA_CANCELAMENTO IS NULL"},
    {"a cancelled requisition that has not expired",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.PARAMETRO_MATERIAIS P USING (CODIGO_EMPRESA)"
     " WHERE R.DATA_CANCELAMENTO IS NOT NULL AND R.DATA + P.DIAS_REQUISICAO >= %TODAY%"},
    {"an expired requisition",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.PARAMETRO_MATERIAIS P USING (CODIGO_EMPRESA)"
     " WHERE R.DATA_CANCELAMENTO IS NOT NULL AND R.DATA + P.DIAS_REQUISICAO < %TODAY%"
     " AND P.CANCELAR_REQUISICAO_AUTOMATIC = 1"},
    {"a material requisition served and cancelled (shown as Cancelada)",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO WHERE ATENDIDA = 1 AND DATA_CANCELAMENTO IS NOT NULL"
     " AND TIPO_REQUISICAO = 'A'"},
    {"an employee requisition", "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO WHERE TIPO_REQUISICAO = 'F'"},
    {"a requisition with several items",
     "SELECT MAX(N) > 2 FROM (SELECT COUNT(*) N FROM ORBEX_MAT.ITEM_REQUISICAO GROUP BY ANO_REQUISICAO, NUMERO_REQUISICAO)"},
    {"no requisition without items",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.REQUISICAO R WHERE NOT EXISTS (SELECT 1 FROM ORBEX_MAT.ITEM_REQUISICAO I"
     " WHERE I.ANO_REQUISICAO = R.ANO_REQUISICAO AND I.NUMERO_REQUISICAO = R.NUMERO_REQUISICAO)"},
    {"the default list period (60 days) shows open requisitions of the head office",
     "SELECT COUNT(*) > 2 FROM ORBEX_MAT.REQUISICAO WHERE CODIGO_EMPRESA = 1 AND DATA >= %TODAY% - 60"
     " AND COALESCE(ATENDIDA, 0) = 0 AND DATA_CANCELAMENTO IS NULL"},
    {"no open requisition outlived its company's expiry",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.PARAMETRO_MATERIAIS P USING (CODIGO_EMPRESA)"
     " WHERE P.CANCELAR_REQUISICAO_AUTOMATIC = 1 AND R.DATA_CANCELAMENTO IS NULL AND COALESCE(R.ATENDIDA, 0) = 0"
     " AND R.DATA + P.DIAS_REQUISICAO < %TODAY%"},
    {"requisitions span the last year and nothing lies in the future",
     "SELECT MIN(DATA) >= %TODAY% - 366 AND MIN(DATA) < %TODAY% - 300 AND MAX(DATA) = %TODAY%"
     " FROM ORBEX_MAT.REQUISICAO"},
    {"numbers follow the dates",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.REQUISICAO A JOIN ORBEX_MAT.REQUISICAO B"
     " ON B.NUMERO_REQUISICAO = A.NUMERO_REQUISICAO + 1 WHERE B.DATA < A.DATA"},

    // Every movement-type layout of the detail window, with what it asks for.
    {"plain requisition",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " WHERE T.OPERACAO = 'S' AND T.CLASSIFICACAO = 'R' AND T.REQUER_OBJETO_CUSTO = 0 AND T.INFORMAR_ORDEM_SERVICO = 0"
     " AND T.INFORMAR_EQUIPAMENTO = 0 AND T.INFORMAR_DOCUMENTO_INTEGRACAO = 0 AND T.GERAR_NOTA_SAIDA = 0"
     " AND T.GERAR_TITULO_RECEBER = 0"},
    {"cost object required, and every item names one",
     "SELECT COUNT(*) > 0 AND SUM(FALTA) = 0 FROM (SELECT (SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO I"
     " WHERE I.ANO_REQUISICAO = R.ANO_REQUISICAO AND I.NUMERO_REQUISICAO = R.NUMERO_REQUISICAO"
     " AND I.CODIGO_OBJETO_CUSTO IS NULL) FALTA FROM ORBEX_MAT.REQUISICAO R"
     " JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO) WHERE T.REQUER_OBJETO_CUSTO = 1)"},
    {"transfer without reception between two warehouses",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " WHERE T.CLASSIFICACAO = 'T' AND T.EXIGE_RECEPCAO_TRANSFERENCIA = 0"
     " AND R.CODIGO_ALMOXARIFADO_ORIGEM <> R.CODIGO_ALMOXARIFADO_DESTINO"},
    {"transfer with reception, one still to be received",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " JOIN ORBEX_MAT.ITEM_REQUISICAO I ON I.ANO_REQUISICAO = R.ANO_REQUISICAO AND I.NUMERO_REQUISICAO = R.NUMERO_REQUISICAO"
     " WHERE T.CLASSIFICACAO = 'T' AND T.EXIGE_RECEPCAO_TRANSFERENCIA = 1"
     " AND R.CODIGO_ALMOXARIFADO_ORIGEM <> R.CODIGO_ALMOXARIFADO_DESTINO"
     " AND I.QUANTIDADE_DIGITADA_RET - I.QUANTIDADE_TRANSFERIDA > 0"},
    {"transfer items are taken from the origin",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " JOIN ORBEX_MAT.ITEM_REQUISICAO I ON I.ANO_REQUISICAO = R.ANO_REQUISICAO AND I.NUMERO_REQUISICAO = R.NUMERO_REQUISICAO"
     " WHERE T.CLASSIFICACAO = 'T' AND I.CODIGO_ALMOXARIFADO <> R.CODIGO_ALMOXARIFADO_ORIGEM"},
    {"fleet service order",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " JOIN ORBEX_FRO.ORDEM_SERVICO O ON O.SEQUENCIAL_ORDEM_SERVICO = R.SEQUENCIAL_ORDEM_SERVICO"
     " WHERE T.INFORMAR_ORDEM_SERVICO = 1 AND T.ORDEM_SERVICO = 'F' AND O.DATA_ENCERRAMENTO IS NULL"},
    {"industrial service order of the requisition's company",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " JOIN ORBEX_MAN.ORDEM_SERVICO O ON O.SEQUENCIAL_ORDEM_SERVICO = R.SEQUENCIAL_ORDEM_SERVICO"
     " AND O.CODIGO_EMPRESA = R.CODIGO_EMPRESA WHERE T.INFORMAR_ORDEM_SERVICO = 1 AND T.ORDEM_SERVICO = 'I'"},
    {"customer",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " JOIN ORBEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = R.CODIGO_CLIENTE"
     " WHERE T.GERAR_NOTA_SAIDA = 1 OR T.GERAR_TITULO_RECEBER = 1"},
    {"asset not written off, in the header and every item",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " JOIN ORBEX_FIS.BEM B ON B.ID_BEM = R.ID_BEM WHERE T.INFORMAR_EQUIPAMENTO = 1 AND B.DATA_BAIXA IS NULL"
     " AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.ITEM_REQUISICAO I WHERE I.ANO_REQUISICAO = R.ANO_REQUISICAO"
     " AND I.NUMERO_REQUISICAO = R.NUMERO_REQUISICAO AND COALESCE(I.ID_BEM, -1) <> R.ID_BEM)"},
    {"integration document",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO R JOIN ORBEX_MAT.TIPO_MOVIMENTACAO T USING (CODIGO_TIPO_MOVIMENTACAO)"
     " WHERE T.INFORMAR_DOCUMENTO_INTEGRACAO = 1 AND TRIM(R.DOCUMENTO_INTEGRACAO) <> ''"},
    {"an output of another module that the requisition lookup leaves out",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.TIPO_MOVIMENTACAO WHERE OPERACAO = 'S' AND CLASSIFICACAO NOT IN ('R', 'T')"},

    // People and rights.
    {"CARLA may delete and change requisitions; ANA and BRUNO may not",
     "SELECT SUM(USERNAME = 'CARLA' AND EXCLUIR_REQUISICAO = 1 AND PERMITE_ALTERAR_REQUISICAO = 1) = 1"
     " AND SUM(USERNAME IN ('ANA', 'BRUNO') AND EXCLUIR_REQUISICAO = 0 AND PERMITE_ALTERAR_REQUISICAO = 0) = 2"
     " FROM ORBEX_RH.FUNCIONARIO"},
    {"BRUNO approves most groups, ANA none",
     "SELECT SUM(USUARIO = 'BRUNO' AND AUTORIZA_REQUISICAO = 1) * 2 > (SELECT COUNT(*) FROM ORBEX_MAT.GRUPO)"
     " AND SUM(USUARIO = 'ANA' AND AUTORIZA_REQUISICAO = 1) = 0 FROM ORBEX_MAT.GRUPO_USUARIO"},
    {"every active group has an approver",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.GRUPO G WHERE G.ATIVO = 1 AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.GRUPO_USUARIO U"
     " WHERE U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO AND U.AUTORIZA_REQUISICAO = 1)"},
    {"ANA requisitions and requests purchases of some groups only",
     "SELECT SUM(REQUISITAR) > 0 AND SUM(SOLICITA_COMPRA) > 0 AND SUM(SOLICITA_COMPRA) < (SELECT COUNT(*) FROM ORBEX_MAT.GRUPO)"
     " FROM ORBEX_MAT.GRUPO_USUARIO WHERE USUARIO = 'ANA'"},
    {"ANA reports to BRUNO",
     "SELECT COUNT(*) = 1 FROM ORBEX_RH.FUNCIONARIO_SUBORDINADO S JOIN ORBEX_RH.FUNCIONARIO C"
     " ON C.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO JOIN ORBEX_RH.FUNCIONARIO A ON A.CODIGO_FUNCIONARIO = S.CODIGO_SUBORDINADO"
     " WHERE C.USERNAME = 'BRUNO' AND A.USERNAME = 'ANA'"},
    {"the three users have screen rights and permitted companies",
     "SELECT (SELECT COUNT(DISTINCT USUARIO) FROM ORBEX.DIREITO_PROGRAMA WHERE USUARIO IN ('ANA', 'BRUNO', 'CARLA')) = 3"
     " AND (SELECT COUNT(DISTINCT USUARIO) FROM ORBEX.USUARIO_EMPRESA WHERE USUARIO IN ('ANA', 'BRUNO', 'CARLA')) = 3"},
    {"a company some users may not work in",
     "SELECT COUNT(*) > 0 FROM ORBEX_FIS.EMPRESA E WHERE NOT EXISTS (SELECT 1 FROM ORBEX.USUARIO_EMPRESA U"
     " WHERE U.USUARIO = 'ANA' AND U.CODIGO_EMPRESA = E.CODIGO_EMPRESA)"},
    {"every employee with a user has a cost object of his own",
     "SELECT COUNT(*) = 0 FROM ORBEX_RH.FUNCIONARIO F LEFT JOIN ORBEX_GER.OBJETO_CUSTO O USING (CODIGO_OBJETO_CUSTO)"
     " WHERE F.USERNAME IS NOT NULL AND O.ATIVO IS NOT 1"},

    // Companies and warehouses.
    {"the branch points at its head office",
     "SELECT COUNT(*) = 1 FROM ORBEX_FIS.FILIAL F JOIN ORBEX_FIS.EMPRESA H ON H.CODIGO_EMPRESA = F.CODIGO_EMPRESA"
     " JOIN ORBEX_FIS.EMPRESA B ON B.CODIGO_EMPRESA = F.CODIGO_EMPRESA_FILIAL"
     " WHERE B.RAZAO_SOCIAL LIKE H.RAZAO_SOCIAL || '%' AND B.CODIGO_EMPRESA <> H.CODIGO_EMPRESA"},
    {"a company logo that is a picture",
     "SELECT COUNT(*) > 0 FROM ORBEX_FIS.EMPRESA WHERE HEX(SUBSTR(LOGOTIPO, 1, 8)) = '89504E470D0A1A0A'"},
    {"each company of the list has a central warehouse with a cost object",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.PARAMETRO_MATERIAIS P WHERE NOT EXISTS (SELECT 1 FROM ORBEX_MAT.ALMOXARIFADO A"
     " JOIN ORBEX_GER.OBJETO_CUSTO O USING (CODIGO_OBJETO_CUSTO) WHERE A.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND A.CENTRAL = 1)"},
    {"a warehouse reserved to some users", "SELECT COUNT(*) > 0 FROM ORBEX_MAT.ALMOXARIFADO_USUARIO"},

    // Materials.
    {"materials bought through the purchase process and otherwise",
     "SELECT SUM(FORMA_COMPRA = 'PC') > 0 AND SUM(FORMA_COMPRA <> 'PC') > 0 FROM ORBEX_MAT.MATERIAL"},
    {"materials under quotas and not",
     "SELECT SUM(F.CONTROLA_COTA_CONSUMO = 1) > 0 AND SUM(F.CONTROLA_COTA_CONSUMO = 0) > 0"
     " FROM ORBEX_MAT.MATERIAL M JOIN ORBEX_MAT.FAMILIA F USING (CODIGO_FAMILIA)"},
    {"materials that may go negative and not",
     "SELECT SUM(PERMITE_ESTOQUE_NEGATIVO = 1) > 0 AND SUM(PERMITE_ESTOQUE_NEGATIVO = 0) > 0 FROM ORBEX_MAT.MATERIAL"},
    {"a material blocked by its history, one released again",
     "SELECT SUM(TIPO = 'B') > 0 AND SUM(TIPO = 'D') > 0 FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL H"
     " WHERE ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(ID_HISTORICO_BLOQUEIO_MATERIAL)"
     " FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL X WHERE X.CODIGO_MATERIAL = H.CODIGO_MATERIAL)"},
    {"blocking history ids grow with its dates",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL A JOIN ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL B"
     " ON B.ID_HISTORICO_BLOQUEIO_MATERIAL > A.ID_HISTORICO_BLOQUEIO_MATERIAL WHERE B.DATA < A.DATA"},
    {"boxes of 12 units", "SELECT COUNT(*) > 0 FROM ORBEX_MAT.UNIDADE_EQUIVALENTE WHERE CODIGO_UNIDADE_MEDIDA = 'CX'"
     " AND FATOR_CONVERSAO = 12"},
    {"an item typed in a bigger unit, converted",
     "SELECT COUNT(*) > 0 AND SUM(I.QUANTIDADE_REQUISITADA <> I.QUANTIDADE_DIGITADA * E.FATOR_CONVERSAO) = 0"
     " FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.UNIDADE_EQUIVALENTE E"
     " ON E.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND E.CODIGO_UNIDADE_MEDIDA = I.CODIGO_UNIDADE_DIGITADA"},
    {"every item's unit is the material's or an equivalent one",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.MATERIAL M USING (CODIGO_MATERIAL)"
     " WHERE I.CODIGO_UNIDADE_DIGITADA <> M.CODIGO_UNIDADE_MEDIDA AND NOT EXISTS (SELECT 1 FROM"
     " ORBEX_MAT.UNIDADE_EQUIVALENTE E WHERE E.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
     " AND E.CODIGO_UNIDADE_MEDIDA = I.CODIGO_UNIDADE_DIGITADA)"},

    // Items keep the rules of the item window.
    {"every item's warehouse is of the requisition's company and keeps the material",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.REQUISICAO R"
     " ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
     " JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO"
     " LEFT JOIN ORBEX_MAT.ESTOQUE E ON E.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND E.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO"
     " WHERE A.CODIGO_EMPRESA <> R.CODIGO_EMPRESA OR E.ATIVO IS NOT 1"},
    {"every requester may requisition the item's group",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.REQUISICAO R"
     " ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
     " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL WHERE NOT EXISTS (SELECT 1"
     " FROM ORBEX_MAT.GRUPO_USUARIO G WHERE G.USUARIO = R.SOLICITANTE AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
     " AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.REQUISITAR = 1)"},
    {"every requester may charge the item's cost object",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.REQUISICAO R"
     " ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
     " JOIN ORBEX_RH.FUNCIONARIO F ON F.USERNAME = R.SOLICITANTE WHERE I.CODIGO_OBJETO_CUSTO IS NOT NULL"
     " AND I.CODIGO_OBJETO_CUSTO <> F.CODIGO_OBJETO_CUSTO AND NOT EXISTS (SELECT 1 FROM ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO O"
     " WHERE O.CODIGO_FUNCIONARIO = F.CODIGO_FUNCIONARIO AND O.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO)"},
    {"commitments: every item's is registered for its group and cost object, or fixed, or free",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.MATERIAL M USING (CODIGO_MATERIAL)"
     " JOIN ORBEX_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
     " JOIN ORBEX_GER.EMPENHO E ON E.CODIGO_EMPENHO = I.CODIGO_EMPENHO"
     " WHERE E.ATIVO <> 1 OR (G.CODIGO_EMPENHO IS NULL AND G.PERMITE_TODAS_CONTAS_CONSUMO = 0 AND NOT EXISTS (SELECT 1"
     " FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO X WHERE X.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND X.CODIGO_GRUPO = M.CODIGO_GRUPO"
     " AND X.CODIGO_EMPENHO = I.CODIGO_EMPENHO AND (I.CODIGO_OBJETO_CUSTO IS NULL"
     " OR X.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO)))"},
    {"every item has a commitment", "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I WHERE NOT EXISTS"
     " (SELECT 1 FROM ORBEX_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = I.CODIGO_EMPENHO)"},
    {"unified chart: every item's commitment is an analytic account of its company or head office",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.REQUISICAO R"
     " ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO WHERE NOT EXISTS (SELECT 1"
     " FROM ORBEX_FIS.CONTA_CONTABIL C WHERE C.CONTA = I.CODIGO_EMPENHO AND (C.CODIGO_EMPRESA = R.CODIGO_EMPRESA"
     " OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ORBEX_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = R.CODIGO_EMPRESA))"
     " AND NOT EXISTS (SELECT 1 FROM ORBEX_FIS.CONTA_CONTABIL K WHERE K.CODIGO_CONTA_CONTABIL_PAI = C.CODIGO_CONTA_CONTABIL))"},
    {"unified chart: item cost objects follow the account's apportionment",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.REQUISICAO R"
     " ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
     " JOIN ORBEX_FIS.CONTA_CONTABIL C ON C.CONTA = I.CODIGO_EMPENHO AND C.CODIGO_EMPRESA = COALESCE((SELECT"
     " F.CODIGO_EMPRESA FROM ORBEX_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = R.CODIGO_EMPRESA), R.CODIGO_EMPRESA)"
     " WHERE (C.POSSUI_CENTRO_CUSTO = 0 AND I.CODIGO_OBJETO_CUSTO IS NOT NULL)"
     " OR (EXISTS (SELECT 1 FROM ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)"
     " AND NOT EXISTS (SELECT 1 FROM ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
     " WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL AND X.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO))"},
    {"accounts: commitments name existing accounts; both kinds of account and set-ups present",
     "SELECT (SELECT COUNT(*) FROM ORBEX_GER.EMPENHO E WHERE NOT EXISTS (SELECT 1 FROM ORBEX_FIS.CONTA_CONTABIL C"
     " WHERE C.CODIGO_CONTA_CONTABIL = E.CODIGO_CONTA_CONTABIL)) = 0"
     " AND (SELECT COUNT(*) FROM ORBEX_FIS.CONTA_CONTABIL WHERE POSSUI_CENTRO_CUSTO = 0 AND CONTA > 310000) > 0"
     " AND (SELECT COUNT(*) FROM ORBEX_GER.EMPENHO WHERE ATIVO = 0) > 0"
     " AND (SELECT COUNT(*) FROM ORBEX_GER.EMPENHO E WHERE NOT EXISTS"
     " (SELECT 1 FROM ORBEX_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.CODIGO_EMPENHO)) > 0"},
    {"approved items belong to approved or auto-approved requisitions",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.REQUISICAO R"
     " ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
     " WHERE I.QUANTIDADE_APROVADA > 0 AND R.AUTORIZANTE IS NULL"},
    {"quota rows of several periods",
     "SELECT COUNT(DISTINCT TIPO_COTA) >= 4 FROM ORBEX_MAT.COTA_CONSUMO"},
    {"every served quota item had a quota",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I JOIN ORBEX_MAT.REQUISICAO R"
     " ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
     " JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
     " JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
     " WHERE F.CONTROLA_COTA_CONSUMO = 1 AND R.ATENDIDA = 1 AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.COTA_CONSUMO C"
     " WHERE C.CODIGO_EMPRESA = R.CODIGO_EMPRESA AND C.ANO = R.ANO_REQUISICAO"
     " AND C.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO AND C.CODIGO_MATERIAL = I.CODIGO_MATERIAL)"},
    {"an open item whose approval would pass its monthly quota",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO_RESERVADO V JOIN ORBEX_MAT.COTA_CONSUMO C"
     " ON C.CODIGO_EMPRESA = V.CODIGO_EMPRESA AND C.CODIGO_OBJETO_CUSTO = V.CODIGO_OBJETO_CUSTO"
     " AND C.CODIGO_MATERIAL = V.CODIGO_MATERIAL AND C.TIPO_COTA = 'M'"
     " AND C.ANO = CAST(STRFTIME('%Y', V.DATA + 2415018.5) AS INTEGER)"
     " JOIN (SELECT L.CODIGO_MATERIAL, L.CODIGO_OBJETO_CUSTO, STRFTIME('%Y-%m', L.DATA_SALDO + 2415018.5) MES,"
     " SUM(L.QUANTIDADE) Q FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE L WHERE L.ESPECIE = 'REQ' AND L.OPERACAO = 'S'"
     " GROUP BY 1, 2, 3) U ON U.CODIGO_MATERIAL = V.CODIGO_MATERIAL AND U.CODIGO_OBJETO_CUSTO = V.CODIGO_OBJETO_CUSTO"
     " AND U.MES = STRFTIME('%Y-%m', V.DATA + 2415018.5) WHERE C.QUANTIDADE_COTA - U.Q BETWEEN 0 AND V.QUANTIDADE - 1"},
    {"an open quota item without a quota for its cost object",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO_RESERVADO V JOIN ORBEX_MAT.MATERIAL M USING (CODIGO_MATERIAL)"
     " JOIN ORBEX_MAT.FAMILIA F USING (CODIGO_FAMILIA) WHERE F.CONTROLA_COTA_CONSUMO = 1 AND NOT EXISTS"
     " (SELECT 1 FROM ORBEX_MAT.COTA_CONSUMO C WHERE C.CODIGO_EMPRESA = V.CODIGO_EMPRESA"
     " AND C.CODIGO_OBJETO_CUSTO = V.CODIGO_OBJETO_CUSTO AND C.CODIGO_MATERIAL = V.CODIGO_MATERIAL)"},

    // Stock ledger and reservations.
    {"stock on hand is not negative where the material may not go negative",
     "SELECT COUNT(*) = 0 FROM (SELECT C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO,"
     " SUM(CASE C.OPERACAO WHEN 'E' THEN C.QUANTIDADE ELSE -C.QUANTIDADE END) Q"
     " FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C GROUP BY 1, 2) S JOIN ORBEX_MAT.MATERIAL M USING (CODIGO_MATERIAL)"
     " WHERE M.PERMITE_ESTOQUE_NEGATIVO = 0 AND S.Q < 0"},
    {"a material that may go negative is below zero",
     "SELECT COUNT(*) > 0 FROM (SELECT C.CODIGO_MATERIAL, SUM(CASE C.OPERACAO WHEN 'E' THEN C.QUANTIDADE"
     " ELSE -C.QUANTIDADE END) Q FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C GROUP BY C.CODIGO_MATERIAL, C.CODIGO_ALMOXARIFADO)"
     " S JOIN ORBEX_MAT.MATERIAL M USING (CODIGO_MATERIAL) WHERE M.PERMITE_ESTOQUE_NEGATIVO = 1 AND S.Q < 0"},
    {"a kept material with no stock at all",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.ESTOQUE E JOIN ORBEX_MAT.MATERIAL M USING (CODIGO_MATERIAL)"
     " WHERE E.ATIVO = 1 AND M.TIPO_MATERIAL = 'M' AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C"
     " WHERE C.CODIGO_MATERIAL = E.CODIGO_MATERIAL AND C.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO)"},
    {"every entry has a value and prices moved over the year",
     "SELECT SUM(VALOR <= 0) = 0 AND COUNT(DISTINCT ROUND(VALOR / QUANTIDADE, 2)) > 1 FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE"
     " WHERE OPERACAO = 'E' AND CODIGO_MATERIAL = 101 AND CODIGO_ALMOXARIFADO = 1"},
    {"the ledger covers the last year only",
     "SELECT MIN(DATA_SALDO) >= %TODAY% - 366 AND MAX(DATA_SALDO) <= %TODAY% FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE"},
    {"every withdrawal of a served item is in the ledger",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.ITEM_REQUISICAO I WHERE I.QUANTIDADE_RETIRADA > 0 AND NOT EXISTS (SELECT 1"
     " FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C WHERE C.OPERACAO = 'S' AND C.DOCUMENTO = I.NUMERO_REQUISICAO"
     " AND C.ANO_DOCUMENTO = I.ANO_REQUISICAO AND C.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
     " AND C.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO AND C.QUANTIDADE = I.QUANTIDADE_RETIRADA"
     " AND C.DATA_SALDO = I.DATA_ATENDIMENTO)"},
    {"issues by requisition carry the item's cost object",
     "SELECT COUNT(*) > 0 AND SUM(C.CODIGO_OBJETO_CUSTO IS NOT I.CODIGO_OBJETO_CUSTO) = 0"
     " FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE C JOIN ORBEX_MAT.ITEM_REQUISICAO I ON I.NUMERO_REQUISICAO = C.DOCUMENTO"
     " AND I.ANO_REQUISICAO = C.ANO_DOCUMENTO AND I.CODIGO_MATERIAL = C.CODIGO_MATERIAL WHERE C.ESPECIE = 'REQ'"},
    {"open requisitions reserve stock", "SELECT COUNT(*) > 0 FROM ORBEX_MAT.REQUISICAO_RESERVADO"},
    {"reservations leave little of a material that may not go negative",
     "SELECT COUNT(*) > 0 FROM (SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, SUM(CASE OPERACAO WHEN 'E' THEN QUANTIDADE"
     " ELSE -QUANTIDADE END) Q FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE GROUP BY 1, 2) S"
     " JOIN (SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, SUM(QUANTIDADE) Q FROM ORBEX_MAT.REQUISICAO_RESERVADO"
     " GROUP BY 1, 2) R USING (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) JOIN ORBEX_MAT.MATERIAL M USING (CODIGO_MATERIAL)"
     " WHERE M.PERMITE_ESTOQUE_NEGATIVO = 0 AND R.Q > 0 AND S.Q - R.Q BETWEEN 0 AND 4"},

    // Purchases.
    {"purchase request awaiting approval",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE APROVADO = 'P' AND DATA_BAIXA IS NULL"},
    {"purchase request approved",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE APROVADO = 'S' AND COALESCE(NUMERO_PROCESSO, 0) = 0"
     " AND DATA_BAIXA IS NULL"},
    {"purchase request refused",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE APROVADO = 'N' AND DATA_BAIXA IS NULL"},
    {"purchase request in a purchase process",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.SOLICITACAO_COMPRA S WHERE COALESCE(S.NUMERO_PROCESSO, 0) <> 0"
     " AND S.APROVADO <> 'N' AND S.DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM ORBEX_MAT.ORDEM_COMPRA O"
     " WHERE O.ANO_ORDEM_COMPRA = S.ANO_PROCESSO AND O.NUMERO_ORDEM_COMPRA = S.NUMERO_PROCESSO)"},
    {"purchase request bought",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.SOLICITACAO_COMPRA S JOIN ORBEX_MAT.ORDEM_COMPRA O"
     " ON O.ANO_ORDEM_COMPRA = S.ANO_PROCESSO AND O.NUMERO_ORDEM_COMPRA = S.NUMERO_PROCESSO"},
    {"purchase request written off, with write-off in use",
     "SELECT COUNT(*) > 0 AND (SELECT UTILIZA_BAIXA_SOLICIT_COMPRA FROM ORBEX.CONFIG_ORBEX) = 1"
     " FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE DATA_BAIXA IS NOT NULL"},
    {"a purchase request with an attached file",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS A JOIN ORBEX_MAT.SOLICITACAO_COMPRA S"
     " USING (ANO_SOLICITACAO, NUMERO_SOLICITACAO) WHERE LENGTH(A.ANEXO) > 0 AND A.NOME_ARQUIVO LIKE '%.%'"},
    {"purchase requests come in the material's purchase unit",
     "SELECT COUNT(*) = 0 FROM ORBEX_MAT.SOLICITACAO_COMPRA S WHERE NOT EXISTS (SELECT 1 FROM ORBEX_MAT.CONVERSAO_UNIDADE C"
     " WHERE C.CODIGO_MATERIAL = S.CODIGO_MATERIAL AND C.UNIDADE_DEFAULT = 1"
     " AND C.UNIDADE_MEDIDA_CONVERSAO = S.CODIGO_UNIDADE_MEDIDA)"},
    {"an open purchase order with quantities to arrive",
     "SELECT COUNT(*) > 0 FROM ORBEX_MAT.ITEM_ORDEM_COMPRA I JOIN ORBEX_MAT.ORDEM_COMPRA O"
     " USING (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) WHERE O.SITUACAO = 'A'"
     " AND I.QUANTIDADE > I.QUANTIDADE_RECEBIDA + I.QUANTIDADE_CANCELADA"},
};

// Generates the demo once and looks at it from four sides: the checks of kChecks, the declared
// foreign keys, the installation's own check, and the sequences. The sequences come last because
// asking for a next value uses it up. The expectations do not stop the test, so one run lists all
// the facts that fail.
TEST(DemoData, HoldsWhatAUserNeedsToExploreAndKeepsTheWindowsRules) {
    QTemporaryDir tmp;
    const QString dir = newFolder(tmp, "demo");
    const suite::DemoSummary summary = suite::DemoData::generate(dir, onDay(kToday));
    // The number of companies is exact, while requisitions have only a lower bound, so the demo
    // may gain rows without a change here.
    EXPECT_EQ(summary.companies, 3);
    EXPECT_GT(summary.requisitions, 200);

    auto s = suite::Session::openAsOwner(dir);
    // Formatted without exponent or decimals, so that it stands in the SQL as a plain whole
    // number. The checks reach a Julian day by adding 2415018.5 to a stored day number, which
    // makes 14 March 2026 the number 46095. The limit %TODAY% - 366 is then 45729, or 13 March
    // 2025.
    const QString today = QString::number(suite::dayNumberFromDate(kToday), 'f', 0);
    // Exactly 1 is demanded, so 0, a NULL and the -1 of a broken query all fail under the name of
    // the check. An example of the finer ones, the item that would pass its monthly quota: with a
    // quota of 10, 7 already issued and 4 open, the 3 left lie between 0 and 4 - 1, so the item
    // counts. With 3 open the range ends at 2 and it does not.
    for (const Check& c : kChecks)
        EXPECT_EQ(integer(s->db(), QString::fromUtf8(c.sql).replace(QLatin1String("%TODAY%"), today)), 1) << c.what;

    for (const QString& schema : suite::schemaNames())
        EXPECT_EQ(integer(s->db(), QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check(NULL, '%1')").arg(schema)), 0)
            << schema.toStdString();
    // An empty list means that no problem was found. The second call, which joins the problems
    // into the message, runs only when the expectation fails.
    EXPECT_TRUE(suite::Installation::check(dir).isEmpty()) << suite::Installation::check(dir).join('\n').toStdString();

    // The sequences continue after the numbers the demo gave out.
    const struct {
        // Schema-qualified name, in the form that Session::nextval takes.
        const char* sequence;
        // Gives the highest number stored in the column that the sequence feeds. On an empty table
        // MAX is NULL, which integer() reads as 0, so the sequence would be expected to start at
        // 1.
        const char* maxSql;
    } sequences[] = {
        {"ORBEX_MAT.SQ_NUMERO_REQUISICAO", "SELECT MAX(NUMERO_REQUISICAO) FROM ORBEX_MAT.REQUISICAO"},
        {"ORBEX_MAT.SQ_ID_REQUISICAO", "SELECT MAX(ID_REQUISICAO) FROM ORBEX_MAT.REQUISICAO"},
        {"ORBEX_MAT.SQ_SOLICITACAO_COMPRA", "SELECT MAX(NUMERO_SOLICITACAO) FROM ORBEX_MAT.SOLICITACAO_COMPRA"},
        {"ORBEX_MAT.SQ_ID_SOLICITACAO_COMPRA", "SELECT MAX(ID_SOLICITACAO_COMPRA) FROM ORBEX_MAT.SOLICITACAO_COMPRA"},
        {"ORBEX_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS",
         "SELECT MAX(ID_SOLICITACAO_COMPRA_ANEXOS) FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS"},
    };
    // A sequence that lagged behind would hand out a number already in use to the first row a user
    // adds. If the highest stored number is 250, the next value has to be 251. The two calls may
    // run in either order, because taking a value from the sequence adds no row to the table being
    // measured.
    for (const auto& q : sequences)
        EXPECT_EQ(s->nextval(QString::fromLatin1(q.sequence)), integer(s->db(), QString::fromLatin1(q.maxSql)) + 1)
            << q.sequence;
}

// Covers the three kinds of secret in a generated folder: the password of the demo users, that of
// the module's account and that of the role. The last two are read from the settings and tried
// against the same folder, so this also shows that the settings and the stored users agree.
TEST(DemoData, UsersLogInWithTheDemoPasswordOnlyAndTheModuleHasItsAccount) {
    QTemporaryDir tmp;
    const QString dir = newFolder(tmp, "demo");
    suite::DemoData::generate(dir, onDay(kToday));
    // Each user is tried both ways: the accepted login shows that the user exists, so the refusal
    // that follows can be put down to the password.
    for (const char* user : {"ANA", "BRUNO", "CARLA"}) {
        EXPECT_TRUE(logsIn(dir, QString::fromLatin1(user), QStringLiteral("demo"))) << user;
        // Differs from the right password in the case of one letter only, so a comparison that
        // ignored case would be caught.
        EXPECT_FALSE(logsIn(dir, QString::fromLatin1(user), QStringLiteral("Demo"))) << user;
    }
    // Employees without a password of their own cannot log in at all.
    EXPECT_FALSE(logsIn(dir, QStringLiteral("DANIEL"), QStringLiteral("demo")));

    // Read after the generator has run, since the account tested below has to match what is in the
    // folder at that point.
    const suite::InstallationSettings settings = suite::Installation::readSettings(dir);
    // Stops the test here when there is no account, because the expectations below would say
    // nothing about an empty user name.
    ASSERT_FALSE(settings.accountUser.isEmpty());
    EXPECT_GE(settings.accountPassword.size(), 16);
    EXPECT_NE(settings.accountPassword, QStringLiteral("demo"));
    // The module's account goes through the same verification as the people do; it has no path of
    // its own.
    EXPECT_TRUE(logsIn(dir, settings.accountUser, settings.accountPassword));
    // verifyRole reports a wrong password by throwing, so getting through without an exception is
    // the whole proof.
    EXPECT_NO_THROW(suite::Security::verifyRole(dir, QStringLiteral("ORBEX_USER"), settings.rolePassword));
    // The service name is the absolute path of the folder; absoluteFilePath brings the expected
    // side to that form however the path was written.
    EXPECT_EQ(settings.serviceName, QFileInfo(dir).absoluteFilePath());

    // Only hashes are kept: the password appears in no file of the folder
    // (the module account's lives in the owner-only settings by design).
    for (const QString& f : QDir(dir).entryList(QDir::Files)) {
        QFile file(QDir(dir).filePath(f));
        // A file that cannot be opened would give no bytes, and the search below would pass
        // without having looked at anything. The test stops instead.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The raw bytes of the whole file are searched, not the result of a query, so a password
        // left in any column or any unused part of a database page would be found too.
        const QByteArray bytes = file.readAll();
        // The one exception is the settings file, from which the password was read a few lines
        // above.
        if (f != QLatin1String(suite::kInstallationFile)) {
            EXPECT_FALSE(bytes.contains(settings.accountPassword.toUtf8())) << f.toStdString();
        }
    }
}

// Compares three folders: a gets the day by option, b takes it from a fixed server clock, and c is
// one day later. That a equals b shows two things at once, that the rows are repeatable and that
// the default day is the server's. That c differs keeps the comparison honest, as a dump that
// missed the dated rows would make all three look alike.
TEST(DemoData, TheSameDayGivesTheSameRowsAndTheServerDateIsTheDefault) {
    QTemporaryDir tmp;
    const QString a = newFolder(tmp, "a");
    const QString b = newFolder(tmp, "b");
    const QString c = newFolder(tmp, "c");
    suite::DemoData::generate(a, onDay(kToday));
    // The clock stands at 17:45, while the option given for folder a holds only a date. Equal
    // dumps therefore also show that the time of day does not reach the rows.
    suite::ServerClock::setFixed(QDateTime(kToday, QTime(17, 45)));
    try {
        // No options are passed here, which is the point: the day has to come from the clock fixed
        // above.
        suite::DemoData::generate(b);
    } catch (...) {
        // The fixed time is held by the clock class and not by this test, so it has to be released
        // on the way out, or tests that run later in the same process would see a frozen clock.
        // The exception is then passed on, so that the failure is still reported.
        suite::ServerClock::reset();
        throw;
    }
    suite::ServerClock::reset();
    // Runs after the clock is back to normal; the day comes from the option, so the real date
    // plays no part.
    suite::DemoData::generate(c, onDay(kToday.addDays(1)));

    const QString first = dump(a);
    // Two empty dumps would be equal as well. The lower bound makes sure that the comparisons
    // below are about real content.
    EXPECT_GT(first.size(), 100000);
    // Compared inside EXPECT_TRUE with a short message, because EXPECT_EQ would print both dumps,
    // each more than 100000 characters long.
    EXPECT_TRUE(first == dump(b)) << "two generations on one day differ";
    EXPECT_FALSE(first == dump(c)) << "the data does not follow the day";
    auto s = suite::Session::openAsOwner(c);
    // A difference between the dumps alone could have any cause. This ties it to the day: the
    // newest requisition of c carries the later date, number 46096 against 46095 for kToday.
    EXPECT_EQ(integer(s->db(), QStringLiteral("SELECT MAX(DATA) FROM ORBEX_MAT.REQUISICAO")),
              static_cast<qint64>(suite::dayNumberFromDate(kToday.addDays(1))));
}

// Both generators must refuse a folder that already has data, and a refusal must not change a
// single row. One dump before and one after the two attempts cover both.
TEST(DemoData, RefusesAFolderThatHoldsDataAndLeavesItUntouched) {
    QTemporaryDir tmp;
    const QString dir = newFolder(tmp, "demo");
    suite::DemoData::generate(dir, onDay(kToday));
    const QString before = dump(dir);
    // The options are the same as in the first run, so what differs is only that the folder now
    // holds the demo.
    EXPECT_THROW(suite::DemoData::generate(dir, onDay(kToday)), suite::EngineError);
    suite::ScaleOptions o;
    // Kept small so that, if the refusal did not come, little would be written before the test
    // failed: 0.001 of 100000 requisitions is 100.
    o.factor = 0.001;
    EXPECT_THROW(suite::ScaleData::generate(dir, o), suite::EngineError);
    EXPECT_TRUE(before == dump(dir));
}

// Provokes an error inside the load and then looks for leftovers in several places. Like the
// refusal test it expects an EngineError, but here the folder has no companies or users yet, so an
// all-or-nothing load has to leave it that way.
TEST(DemoData, AFailedLoadLeavesNoRowBehind) {
    QTemporaryDir tmp;
    const QString dir = newFolder(tmp, "demo");
    // A row the demo will also write makes its load fail half-way.
    {
        // The braces end this session before the generator runs, so the row is in place and this
        // connection is gone by the time the load starts.
        auto s = suite::Session::openAsOwner(dir);
        char* err = nullptr;
        // The whole test rests on this row. Without it the load would have nothing to collide
        // with, so a failed insert ends the test at once.
        ASSERT_EQ(sqlite3_exec(s->db(), "INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA VALUES ('UN', 'Unidade')", nullptr,
                               nullptr, &err),
                  SQLITE_OK);
    }
    EXPECT_THROW(suite::DemoData::generate(dir, onDay(kToday)), suite::EngineError);
    auto s = suite::Session::openAsOwner(dir);
    // The row that collides is in ORBEX_MAT, while this count and the next look at ORBEX_FIS and
    // ORBEX_RH. Zero in both means that the undoing is not limited to the schema in which the
    // error arose.
    EXPECT_EQ(integer(s->db(), QStringLiteral("SELECT COUNT(*) FROM ORBEX_FIS.EMPRESA")), 0);
    EXPECT_EQ(integer(s->db(), QStringLiteral("SELECT COUNT(*) FROM ORBEX_RH.FUNCIONARIO")), 0);
    // Users are looked up through Security and not through a table, so this also covers a login
    // left behind without its employee.
    EXPECT_FALSE(suite::Security::userExists(dir, QStringLiteral("ANA")));
}

// Checks the volume first and the content second. At a factor of 0.01 the run stays short, and the
// figures for a full load are verified through countsFor, which is given no folder to write to.
// The content is judged by entries of kChecks, so demo and scale data are held to the same wording
// of each rule.
TEST(DemoScaleData, ASmallFractionWritesProportionalCountsWithTheDemoShapes) {
    QTemporaryDir tmp;
    const QString dir = newFolder(tmp, "scale");
    suite::ScaleOptions o;
    o.factor = 0.01;
    o.today = kToday;
    const suite::ScaleCounts c = suite::ScaleData::generate(dir, o);

    // Each amount is checked twice, as the generator reports it and as it stands in the table. The
    // expected figures are one hundredth of a full load: 100000 requisitions give 1000, 400000
    // items 4000, 2000 materials 20, and 2000000 movements 20000. Warehouses do not follow the
    // factor this far down: 20 x 0.01 would be 0.2, yet 3 are expected.
    const struct {
        const char* what;
        qint64 reported;
        qint64 expected;
        const char* sql;
    } counts[] = {
        {"requisitions", c.requisitions, 1000, "SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO"},
        {"items", c.items, 4000, "SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO"},
        {"materials", c.materials, 20, "SELECT COUNT(*) FROM ORBEX_MAT.MATERIAL"},
        {"warehouses", c.warehouses, 3, "SELECT COUNT(*) FROM ORBEX_MAT.ALMOXARIFADO"},
        {"stock movements", c.movements, 20000, "SELECT COUNT(*) FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE"},
    };
    auto s = suite::Session::openAsOwner(dir);
    for (const auto& k : counts) {
        // The two expectations are separate so that a failure shows which side is off, the report
        // or the rows.
        EXPECT_EQ(k.reported, k.expected) << k.what;
        EXPECT_EQ(integer(s->db(), QString::fromLatin1(k.sql)), k.expected) << k.what;
    }
    // A factor of 1 is the full volume. It keeps four items per requisition, the same ratio as the
    // 4000 to 1000 above.
    const suite::ScaleCounts one = suite::ScaleData::countsFor(1);
    EXPECT_EQ(one.requisitions, 100000);
    EXPECT_EQ(one.items, 400000);
    EXPECT_EQ(one.materials, 2000);
    EXPECT_EQ(one.warehouses, 20);
    EXPECT_EQ(one.movements, 2000000);

    // The shapes of the demo, at volume: the same rules hold.
    const QString today = QString::number(suite::dayNumberFromDate(kToday), 'f', 0);
    // A selection from kChecks by its texts. Checks that are not named here are not claimed for
    // scale data, so a rule added to kChecks applies to the demo alone until its text is added to
    // this list as well.
    const char* shared[] = {"an open requisition", "an attended requisition", "an expired requisition",
                            "an approved requisition not yet served", "an employee requisition",
                            "stock on hand is not negative where the material may not go negative",
                            "every withdrawal of a served item is in the ledger",
                            "every item's warehouse is of the requisition's company and keeps the material",
                            "every requester may charge the item's cost object",
                            "every requester may requisition the item's group",
                            "commitments: every item's is registered for its group and cost object, or fixed, or free",
                            "transfer with reception, one still to be received", "fleet service order",
                            "industrial service order of the requisition's company", "customer",
                            "integration document", "the ledger covers the last year only",
                            "purchase request awaiting approval", "purchase request bought",
                            "purchase request in a purchase process", "purchase request written off, with write-off in use",
                            "an open purchase order with quantities to arrive", "quota rows of several periods",
                            "numbers follow the dates", "BRUNO approves most groups, ANA none"};
    for (const char* what : shared) {
        // qstrcmp compares the characters. Comparing the pointers would not do, since two equal
        // string literals need not share an address.
        const Check* c = std::find_if(std::begin(kChecks), std::end(kChecks),
                                      [&](const Check& k) { return qstrcmp(k.what, what) == 0; });
        // A text that matches no entry leaves the search at the end of the array, which must not
        // be read. The assertion stops the test and names the text, so a reworded check cannot
        // drop out of this list unnoticed.
        ASSERT_NE(c, std::end(kChecks)) << what;
        EXPECT_EQ(integer(s->db(), QString::fromUtf8(c->sql).replace(QLatin1String("%TODAY%"), today)), 1) << what;
    }
    EXPECT_EQ(integer(s->db(), QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check(NULL, 'ORBEX_MAT')")), 0);
    // The numbers run from 1 to 1000 at this factor, so the sequence has to go on with 1001.
    EXPECT_EQ(s->nextval(QStringLiteral("ORBEX_MAT.SQ_NUMERO_REQUISICAO")), 1001);
    // The scale data brings the demo's users along, with the same password, so a large
    // installation can be opened in the same way.
    EXPECT_TRUE(logsIn(dir, QStringLiteral("BRUNO"), QStringLiteral("demo")));
}

// The counterpart of the demo's repeatability test. Two folders are needed because a generator
// refuses one that already holds data.
TEST(DemoScaleData, TheSameDayGivesTheSameRows) {
    QTemporaryDir tmp;
    const QString a = newFolder(tmp, "a");
    const QString b = newFolder(tmp, "b");
    suite::ScaleOptions o;
    // By the proportions of a full load this gives about 200 requisitions and 4000 stock
    // movements, enough to pass the size limit below while two generations and two dumps stay
    // quick.
    o.factor = 0.002;
    o.today = kToday;
    suite::ScaleData::generate(a, o);
    suite::ScaleData::generate(b, o);
    const QString first = dump(a);
    // As in the demo's test, this rules out that two nearly empty dumps are found equal.
    EXPECT_GT(first.size(), 100000);
    EXPECT_TRUE(first == dump(b));
}

// Tries zero, a negative factor, one just under a thousandth and one above a hundred. A single
// folder serves all four, because a refused call is expected to write nothing.
TEST(DemoScaleData, RefusesFactorsOutsideItsRange) {
    QTemporaryDir tmp;
    const QString dir = newFolder(tmp, "scale");
    for (double f : {0.0, -1.0, 0.0009, 101.0}) {
        suite::ScaleOptions o;
        o.factor = f;
        // The factor goes into the message, since all four cases fail on the same line.
        EXPECT_THROW(suite::ScaleData::generate(dir, o), suite::EngineError) << f;
    }
    auto s = suite::Session::openAsOwner(dir);
    // This also guards the loop above: had one of the factors been accepted, the calls after it
    // could have been refused merely because the folder was no longer empty. No company at the end
    // shows that none of them left data behind.
    EXPECT_EQ(integer(s->db(), QStringLiteral("SELECT COUNT(*) FROM ORBEX_FIS.EMPRESA")), 0);
}

}  // namespace
