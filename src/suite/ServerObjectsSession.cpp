// Server objects about the session's user and its errors: the companies and
// screens the user may work in, the user-facing text of an engine message,
// the accounting inconsistencies the session has pending, and two lookups of
// the accounting and fleet schemas.
#include <QRegularExpression>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "suite/ServerObjectsParts.h"
#include "suite/ServerObjectsSql.h"

namespace suite {
namespace {

using objects::Call;
using objects::run;
using objects::Sql;

// ---------------------------------------------------------------------------
// Companies and rights

// 1 when the session's user may work in the company: the company exists and
// either the user has no rows in ORBEX.USUARIO_EMPRESA (no restriction, as a
// warehouse without reserved users is open to all and a screen without a
// rights row grants every right) or one of his rows names it. Else 0, also
// for a null company.
void fnPermissaoEmpresa(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX.PERMISSAO_EMPRESA", [](Call& c) {
        const auto company = c.number(0, "company");
        if (!company) return c.result(0.0);
        Sql q(c.session(),
              "SELECT EXISTS (SELECT 1 FROM ORBEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = ?2)"
              " AND (NOT EXISTS (SELECT 1 FROM ORBEX.USUARIO_EMPRESA WHERE USUARIO = ?1)"
              "      OR EXISTS (SELECT 1 FROM ORBEX.USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2))");
        q.bind(1, c.session().state().user).bind(2, *company);
        c.result(q.scalar().value_or(0));
    });
}

// The user's NO_INSERT, NO_UPDATE or NO_DELETE flag in the session's current
// program: 1 when the action is refused, 0 otherwise (no program, no rights
// row or a null flag all grant the action).
void noRight(sqlite3_context* ctx, int argc, sqlite3_value** argv, const char* object, int column) {
    run(ctx, argc, argv, object, [column](Call& c) {
        const SessionState& state = c.session().state();
        if (state.program.isEmpty()) return c.result(0.0);
        Sql q(c.session(),
              "SELECT NO_INSERT, NO_UPDATE, NO_DELETE FROM ORBEX.DIREITO_PROGRAMA"
              " WHERE USUARIO = ?1 AND PROGRAMA = ?2");
        q.bind(1, state.user).bind(2, state.program);
        c.result(q.next() && !q.isNull(column) && q.number(column) == 1 ? 1.0 : 0.0);
    });
}

void fnGetNoInsert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    noRight(ctx, argc, argv, "ORBEX.PKG_ORBEX.GET_NO_INSERT", 0);
}
void fnGetNoUpdate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    noRight(ctx, argc, argv, "ORBEX.PKG_ORBEX.GET_NO_UPDATE", 1);
}
void fnGetNoDelete(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    noRight(ctx, argc, argv, "ORBEX.PKG_ORBEX.GET_NO_DELETE", 2);
}

// ---------------------------------------------------------------------------
// Error messages

// What the engine names after "... constraint failed: " (a constraint, a
// column list "T.C, T.C", or a unique index), or an empty text.
QString namedSubject(const QString& message) {
    static const QRegularExpression re(QStringLiteral("constraint failed: ([^\\n]+)"));
    const auto m = re.match(message);
    if (!m.hasMatch()) return {};
    QString subject = m.captured(1).trimmed();
    static const QRegularExpression index(QStringLiteral("^index '([^']+)'$"));
    if (const auto i = index.match(subject); i.hasMatch()) subject = i.captured(1);
    return subject;
}

// "T.C, T.C2" -> table T and the columns "C, C2".
void splitColumns(const QString& subject, QString& table, QStringList& columns) {
    for (const QString& part : subject.split(QStringLiteral(", "))) {
        const qsizetype dot = part.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) {
            columns << part;
            continue;
        }
        table = part.left(dot);
        columns << part.mid(dot + 1);
    }
}

// The sentences for the bounds a query a user composed runs within.
QString limitMessage(const QString& message) {
    static const QRegularExpression tooLong(QStringLiteral("statement is too long: (\\d+) characters, at most (\\d+)"));
    static const QRegularExpression nested(QStringLiteral("nested too deeply: more than (\\d+)"));
    static const QRegularExpression time(QStringLiteral("time limit of ([\\d.]+) s"));
    static const QRegularExpression memory(QStringLiteral("more than (\\d+) MB of memory"));
    static const QRegularExpression value(QStringLiteral("value of the query is larger than (\\d+) MB"));
    static const QRegularExpression pad(QStringLiteral("(\\w+): a length of (\\S+) exceeds (\\d+) characters"));
    if (const auto m = tooLong.match(message); m.hasMatch())
        return QStringLiteral("A consulta é longa demais: %1 caracteres, o máximo é %2. Simplifique o critério.")
            .arg(m.captured(1), m.captured(2));
    if (const auto m = nested.match(message); m.hasMatch())
        return QStringLiteral("A consulta tem parênteses ou CASE aninhados demais (mais de %1 níveis). "
                              "Simplifique o critério.")
            .arg(m.captured(1));
    if (message.contains(QLatin1String("parser stack overflow")) ||
        message.contains(QLatin1String("Expression tree is too large")))
        return QStringLiteral("A consulta tem parênteses ou CASE aninhados demais. Simplifique o critério.");
    if (const auto m = time.match(message); m.hasMatch())
        return QStringLiteral("A consulta passou do tempo limite de %1 segundos e foi interrompida. "
                              "Restrinja o critério e tente de novo.")
            .arg(m.captured(1));
    if (const auto m = memory.match(message); m.hasMatch())
        return QStringLiteral("A consulta precisou de mais de %1 MB de memória e foi interrompida. "
                              "Restrinja o critério e tente de novo.")
            .arg(m.captured(1));
    if (message.contains(QLatin1String("ORA-01013"))) return QStringLiteral("A consulta foi cancelada pelo usuário.");
    if (const auto m = value.match(message); m.hasMatch())
        return QStringLiteral("Um valor da consulta passa do tamanho permitido de %1 MB.").arg(m.captured(1));
    if (message.contains(QLatin1String("ORA-01489")))
        return QStringLiteral("Um texto da consulta passa do tamanho permitido: o resultado de uma concatenação ou "
                              "substituição é longo demais.");
    if (const auto m = pad.match(message); m.hasMatch())
        return QStringLiteral("Um valor da consulta passa do tamanho permitido: %1 pede %2 caracteres, o máximo é %3.")
            .arg(m.captured(1), m.captured(2), m.captured(3));
    if (message.contains(QLatin1String("not authorized")))
        return QStringLiteral("A consulta usa uma função ou um comando que não é permitido aqui.");
    if (message.contains(QLatin1String("a query is still running")))
        return QStringLiteral("Uma consulta ainda está em andamento: aguarde o fim dela ou cancele-a.");
    return {};
}

// The suite's own sentences for the engine's technical messages; empty when
// the message is none of them.
QString builtInMessage(const QString& message, const QString& subject) {
    if (message.contains(QLatin1String("UNIQUE constraint failed"))) {
        if (!subject.contains(QLatin1Char('.')))
            return QStringLiteral("Registro já cadastrado: a regra %1 não permite valores repetidos.").arg(subject);
        QString table;
        QStringList columns;
        splitColumns(subject, table, columns);
        const QString same =
            columns.size() == 1 ? QStringLiteral("o mesmo valor de") : QStringLiteral("os mesmos valores de");
        return QStringLiteral("Registro já cadastrado: já existe em %1 um registro com %2 %3.")
            .arg(table, same, columns.join(QStringLiteral(", ")));
    }
    if (message.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return QStringLiteral(
            "Operação não permitida: o registro faz referência a um cadastro inexistente ou está vinculado a outros "
            "registros.");
    if (message.contains(QLatin1String("NOT NULL constraint failed"))) {
        QString table;
        QStringList columns;
        splitColumns(subject, table, columns);
        const QString names = columns.join(QStringLiteral(", "));
        if (table.isEmpty()) return QStringLiteral("Campo obrigatório não informado: %1.").arg(names);
        return QStringLiteral("Campo obrigatório não informado: %1 (%2).").arg(names, table);
    }
    if (message.contains(QLatin1String("CHECK constraint failed")))
        return QStringLiteral("Valor inválido: a regra %1 não foi atendida.").arg(subject);
    if (message.contains(QLatin1String("database is locked")) ||
        message.contains(QLatin1String("database table is locked")) ||
        message.contains(QLatin1String("database schema is locked")))
        return QStringLiteral(
            "Os dados estão em uso por outro usuário ou processo. Tente novamente em alguns instantes.");
    return limitMessage(message);
}

// The user-facing text of a technical message, first found of:
//  1. the ORBEX.MENSAGEM_ERRO row whose TRECHO is exactly what the engine
//     named (a constraint such as CK_SOLICITACAO_COMPRA_PREVISAO, a column
//     such as REQUISICAO.DATA), so a specific text beats a general one;
//  2. the row with the lowest id whose TRECHO occurs in the message;
//  3. the built-in sentences above;
//  4. the message itself, unchanged.
void fnMensagemErro(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX.PKG_ERRO.MENSAGEM_ERRO", [](Call& c) {
        const QString message = c.text(0);
        if (message.isEmpty()) return c.resultNull();
        const QString subject = namedSubject(message);
        if (!subject.isEmpty()) {
            Sql exact(c.session(), "SELECT MENSAGEM FROM ORBEX.MENSAGEM_ERRO WHERE TRECHO = ?1");
            exact.bind(1, subject);
            if (exact.next()) return c.result(exact.text(0));
        }
        {
            Sql fragment(c.session(),
                         "SELECT MENSAGEM FROM ORBEX.MENSAGEM_ERRO WHERE instr(?1, TRECHO) > 0"
                         " ORDER BY ID_MENSAGEM_ERRO LIMIT 1");
            fragment.bind(1, message);
            if (fragment.next()) return c.result(fragment.text(0));
        }
        const QString builtIn = builtInMessage(message, subject);
        c.result(builtIn.isEmpty() ? message : builtIn);
    });
}

// ---------------------------------------------------------------------------
// Accounting inconsistencies
//
// The online accounting that fails lies outside this module; it tells the
// session what went wrong with REGISTRA_INCONSISTENCIA. The list lives in
// the process, per connection, like a server package's variable: a rollback
// of the failed transaction does not lose it. GRAVA_INCONSISTENCIA writes it
// into ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO; ZERA_INCONSISTENCIA empties
// it. The list of a connection disappears when the connection closes.

struct Inconsistency {
    std::optional<double> empresa;
    std::optional<double> data;
    QString chave;
    QString especie;
    QString documento;
    QString descricao;
};

class PendingInconsistencies {
public:
    static PendingInconsistencies& instance() {
        static PendingInconsistencies p;
        return p;
    }

    void add(sqlite3* db, Inconsistency i) {
        bool created = false;
        {
            std::lock_guard lock(mutex_);
            auto [it, isNew] = lists_.try_emplace(db);
            it->second.push_back(std::move(i));
            created = isNew;
        }
        // Outside the lock: a failed registration runs the destructor at once.
        if (created) watchClose(db);
    }
    std::vector<Inconsistency> list(sqlite3* db) const {
        std::lock_guard lock(mutex_);
        const auto it = lists_.find(db);
        return it == lists_.end() ? std::vector<Inconsistency>() : it->second;
    }
    void clear(sqlite3* db) {
        std::lock_guard lock(mutex_);
        if (const auto it = lists_.find(db); it != lists_.end()) it->second.clear();
    }

private:
    // A hidden function on the connection whose destructor SQLite runs when
    // the connection closes drops the connection's list, so a later
    // connection at the same address starts empty.
    void watchClose(sqlite3* db) {
        sqlite3_create_function_v2(
            db, "orbex_fis.pkg_inconsistencia_contabil.$lista", 0, SQLITE_UTF8, db,
            [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }, nullptr, nullptr,
            [](void* closing) {
                auto& self = instance();
                std::lock_guard lock(self.mutex_);
                self.lists_.erase(static_cast<sqlite3*>(closing));
            });
    }

    mutable std::mutex mutex_;
    std::unordered_map<sqlite3*, std::vector<Inconsistency>> lists_;
};

void fnRegistraInconsistencia(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", [](Call& c) {
        Inconsistency i{c.number(0, "company"), c.number(1, "date"), c.text(2), c.text(3), c.text(4), c.text(5)};
        PendingInconsistencies::instance().add(c.session().db(), std::move(i));
        c.resultNull();
    });
}

void fnGravaInconsistencia(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", [](Call& c) {
        for (const Inconsistency& i : PendingInconsistencies::instance().list(c.session().db())) {
            Sql insert(c.session(),
                       "INSERT INTO ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO"
                       " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            insert.bind(1, i.empresa).bind(2, i.data).bind(3, i.chave).bind(4, i.especie);
            insert.bind(5, i.documento).bind(6, i.descricao);
            insert.exec();
        }
        c.resultNull();
    });
}

void fnZeraInconsistencia(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", [](Call& c) {
        PendingInconsistencies::instance().clear(c.session().db());
        c.resultNull();
    });
}

// ---------------------------------------------------------------------------
// Accounts and equipment

// 1 when some account names the given one as its parent (a synthetic
// account), 0 for an analytic account or one that does not exist.
void fnPossuiFilhos(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", [](Call& c) {
        const auto account = c.number(0, "account");
        if (!account) return c.resultNull();
        Sql q(c.session(),
              "SELECT EXISTS (SELECT 1 FROM ORBEX_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL_PAI = ?1)");
        q.bind(1, *account);
        c.result(q.scalar());
    });
}

// The equipment's description, null when there is no such equipment.
void fnDescricaoEquipamento(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_FRO.DESCRICAO_EQUIPAMENTO", [](Call& c) {
        const auto equipment = c.number(0, "equipment");
        if (!equipment) return c.resultNull();
        Sql q(c.session(), "SELECT DESCRICAO FROM ORBEX_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = ?1");
        q.bind(1, *equipment);
        if (q.next()) return c.result(q.text(0));
        c.resultNull();
    });
}

}  // namespace

void appendSessionServerObjects(std::vector<ServerObject>& out) {
    out.push_back({"orbex.permissao_empresa", false, false, 1, 1, fnPermissaoEmpresa});
    out.push_back({"orbex.pkg_orbex.get_no_insert", false, false, 0, 0, fnGetNoInsert});
    out.push_back({"orbex.pkg_orbex.get_no_update", false, false, 0, 0, fnGetNoUpdate});
    out.push_back({"orbex.pkg_orbex.get_no_delete", false, false, 0, 0, fnGetNoDelete});
    out.push_back({"orbex.pkg_erro.mensagem_erro", false, false, 1, 1, fnMensagemErro});
    out.push_back({"orbex_fis.pkg_inconsistencia_contabil.registra_inconsistencia", true, true, 6, 6,
                   fnRegistraInconsistencia});
    out.push_back({"orbex_fis.pkg_inconsistencia_contabil.grava_inconsistencia", true, true, 0, 0,
                   fnGravaInconsistencia});
    out.push_back({"orbex_fis.pkg_inconsistencia_contabil.zera_inconsistencia", true, true, 0, 0,
                   fnZeraInconsistencia});
    out.push_back({"orbex_fis.pkg_conta_contabil.possui_filhos", false, false, 1, 1, fnPossuiFilhos});
    out.push_back({"orbex_fro.descricao_equipamento", false, false, 1, 1, fnDescricaoEquipamento});
}

}  // namespace suite
