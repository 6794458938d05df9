/*
 * Decides how much of a requisition's items may be approved and writes it. itensDaRequisicao loads
 * the items, with a quota for those under quota control, and the quantity and quota checks then
 * work on these values without reading the database again. A check that fails throws a refusal,
 * and the checks run before the writes they guard. Approving one item writes its quantity and the
 * authorizer together; approving all writes the items its query returns and records the authorizer
 * only when none remain unapproved.
 */
#include "requisitions/RegrasAprovacao.h"

#include <QVariant>
#include <algorithm>

#include "database/U_Rotinas.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Refusal.h"
#include "requisitions/U_Aprovar_Requisicao_Novo_Sql.h"

namespace aprovacao {
namespace {

using Parametros = QList<QPair<QString, QVariant>>;

[[noreturn]] void erro(const QString& texto) {
    throw ui::Refusal(ui::MsgKind::Error, ui::MessageDialogs::defaultCaption(ui::MsgKind::Error), texto);
}

int executa(const QStringList& sql, const Parametros& parametros) {
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
    for (const auto& [nome, valor] : parametros) q.paramByName(nome).setValue(valor);
    return q.execSql();
}

// Zero passes: it is the value retiraAprovacao writes to take an approval back.
void recusaNegativa(double quantidade) {
    if (quantidade < 0) erro(QStringLiteral("A quantidade aprovada não pode ser negativa."));
}

// Fixed notation without decimals, because the default format would show 1234567 as 1.23457e+06.
QString codigo(double material) { return QString::number(material, 'f', 0); }

// Keeps a null column apart from a stored zero.
std::optional<double> numero(const db::Field& f) {
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

void gravaAprovada(const ContextoAprovacao& ctx, const ItemAprovacao& item, double quantidade) {
    executa(sql::kGravaAprovada, {{QStringLiteral("QUANTIDADE_APROVADA"), quantidade},
                                  {QStringLiteral("ano"), ctx.ano},
                                  {QStringLiteral("numero"), ctx.numero},
                                  {QStringLiteral("material"), item.material}});
}

db::Database& banco() { return *db::Database::byAlias(QStringLiteral("Data_Base")); }

}  // namespace

// The period ends at the given month, not at the end of the bimester or quarter. For month 6 the
// first month is 6 with "M", 5 with "B", (6 - 1) / 3 * 3 + 1 = 4 with "T" (integer division), and
// 1 with "S" or "A". An unknown type keeps mesInicialAtual.
Periodo periodoDaCota(const QString& tipo, int mes, int mesInicialAtual) {
    Periodo p{mesInicialAtual, mes};
    if (tipo == QLatin1String("M")) p.mesInicial = mes;
    else if (tipo == QLatin1String("B")) p.mesInicial = mes % 2 == 1 ? mes : mes - 1;
    else if (tipo == QLatin1String("T")) p.mesInicial = (mes - 1) / 3 * 3 + 1;
    else if (tipo == QLatin1String("S")) p.mesInicial = mes <= 6 ? 1 : 7;
    else if (tipo == QLatin1String("A")) p.mesInicial = 1;
    return p;
}

QDate inicioDoPeriodo(int ano, const Periodo& p) { return QDate(ano, p.mesInicial, 1); }
// The end is exclusive: the first day of the month after the last one. Month 12 of 2026 gives 1
// January 2027, as addMonths carries the year.
QDate fimDoPeriodo(int ano, const Periodo& p) { return QDate(ano, p.mesFinal, 1).addMonths(1); }

// Adds to the quota's balance what this item has approved and not yet withdrawn, so an approved
// item can be approved again against its own share. With balance 5, approved 10 and withdrawn 4,
// the item may use 5 + 6 = 11. A missing quota or a null balance counts as zero, and withdrawals
// above the approved quantity do not reduce the result.
double saldoParaOItem(const ItemAprovacao& item) {
    const double proprio = item.aprovada > 0 ? std::max(0.0, item.aprovada - item.retirada) : 0;
    return (item.cota ? item.cota->saldo.value_or(0) : 0) + proprio;
}

double quantidadeAAprovar(const ItemAprovacao& item) {
    // A typed quantity wins over the stored one even when it is zero; only when nothing was typed
    // does the approved quantity count.
    const double escolhida = item.digitada.value_or(item.aprovada);
    recusaNegativa(escolhida);
    // Zero means no choice was made, so the requested quantity is taken: typed 0 with 8 requested
    // approves 8. Writing a zero is left to retiraAprovacao and gravaQuantidadeDigitada.
    const double quantidade = escolhida != 0 ? escolhida : item.requisitada;
    if (!item.controlaCota) return quantidade;
    if (!item.cota)
        erro(QStringLiteral("Atençäo! Este material não possui cota para o Objeto de Custo informado! "));
    // Using the balance up exactly is allowed: 8 against a balance of 8 passes.
    if (saldoParaOItem(item) < quantidade)
        erro(QStringLiteral("Atençäo! Este material atingiu a cota de consumo para o Objeto de Custo informado! "));
    return quantidade;
}

// Tests the requested quantity, not a typed or approved one, and stops at the first item that
// fails. The message names the material, since the user has not picked a single item here.
void verificaCotasDeTodos(const QList<ItemAprovacao>& itens) {
    for (const ItemAprovacao& item : itens) {
        if (!item.controlaCota) continue;
        if (!item.cota)
            erro(QStringLiteral("Atenção! O material (") + codigo(item.material) +
                 QStringLiteral(") não possui cota para o Objeto de Custo informado! "));
        if (saldoParaOItem(item) < item.requisitada)
            erro(QStringLiteral("Atenção! O material (") + codigo(item.material) +
                 QStringLiteral(") atingiu a cota de consumo para o Objeto de Custo informado! "));
    }
}

bool podeAprovar(double familia, double grupo, const QString& usuario) {
    auto q = AbreConsulta(sql::kPermissao, {{QStringLiteral("grupo"), grupo},
                                            {QStringLiteral("familia"), familia},
                                            {QStringLiteral("usuario"), usuario}});
    // Only a first column equal to 1 grants permission; no row, a null or another value denies it.
    return !q->isEmpty() && !q->field(0).isNull() && q->field(0).asFloat() == 1;
}

void exigePermissao(const ItemAprovacao& item, const QString& usuario) {
    if (!podeAprovar(item.familia, item.grupo, usuario))
        erro(QStringLiteral(
            "Operação não permitida. O usuário atual não possui permissão de modificar este produto !"));
}

namespace {

// The quota statement prepared once and opened for each item.
class LeitorDeCota {
public:
    // Month, company and year are the same for the whole requisition and are set once; le changes
    // only the cost object and the material.
    explicit LeitorDeCota(const ContextoAprovacao& ctx) {
        q_.setDatabaseName(QStringLiteral("Data_Base"));
        q_.setSql(sql::kCotaConsumo);
        q_.paramByName(QStringLiteral("mes")).setValue(ctx.mes);
        q_.paramByName(QStringLiteral("codigo_empresa")).setValue(ctx.empresa);
        q_.paramByName(QStringLiteral("ano")).setValue(ctx.ano);
    }
    std::optional<Cota> le(std::optional<double> objetoCusto, double material) {
        // Without a cost object there is no quota to look for, so the statement is not run.
        if (!objetoCusto) return std::nullopt;
        // Closed first, so that the open below runs the statement with this item's parameters.
        q_.close();
        q_.paramByName(QStringLiteral("codigo_objeto_custo")).setValue(*objetoCusto);
        q_.paramByName(QStringLiteral("codigo_material")).setValue(material);
        q_.open();
        if (q_.isEmpty()) return std::nullopt;
        // A row with null figures is still a quota: the item then fails for lack of balance, not
        // for lack of a quota.
        Cota c;
        c.cota = numero(q_.fieldByName(QStringLiteral("cota")));
        c.requisitado = numero(q_.fieldByName(QStringLiteral("requisitado")));
        c.consumido = numero(q_.fieldByName(QStringLiteral("consumido")));
        c.saldo = numero(q_.fieldByName(QStringLiteral("saldo")));
        c.tipo = q_.fieldByName(QStringLiteral("tipo_cota")).asString();
        return c;
    }

private:
    db::Query q_;
};

}  // namespace

std::optional<Cota> carregaCota(const ContextoAprovacao& ctx, std::optional<double> objetoCusto, double material) {
    return LeitorDeCota(ctx).le(objetoCusto, material);
}

QList<ItemAprovacao> itensDaRequisicao(const ContextoAprovacao& ctx) {
    QStringList texto = sql::kItens;
    // The statement carries a :FILTRO mark for an extra condition; it is blanked because every
    // item of the requisition is wanted here.
    texto.replaceInStrings(QStringLiteral(":FILTRO"), QString());
    auto q = AbreConsulta(texto, {{QStringLiteral("ANO_REQUISICAO"), ctx.ano},
                                  {QStringLiteral("NUMERO_REQUISICAO"), ctx.numero}});
    QList<ItemAprovacao> itens;
    LeitorDeCota cotas(ctx);
    for (q->first(); !q->eof(); q->next()) {
        ItemAprovacao i;
        i.material = q->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat();
        i.familia = q->fieldByName(QStringLiteral("CODIGO_FAMILIA")).asFloat();
        i.grupo = q->fieldByName(QStringLiteral("CODIGO_GRUPO")).asFloat();
        i.objetoCusto = numero(q->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")));
        i.requisitada = q->fieldByName(QStringLiteral("QUANTIDADE_REQUISITADA")).asFloat();
        i.aprovada = q->fieldByName(QStringLiteral("QUANTIDADE_APROVADA")).asFloat();
        i.retirada = q->fieldByName(QStringLiteral("QUANTIDADE_RETIRADA")).asFloat();
        i.controlaCota = q->fieldByName(QStringLiteral("CONTROLA_COTA_CONSUMO")).asFloat() == 1;
        // Read only for items under quota control. The checks look at controlaCota before cota, so
        // an empty cota on other items is not taken for a missing quota.
        if (i.controlaCota) i.cota = cotas.le(i.objetoCusto, i.material);
        itens.append(i);
    }
    return itens;
}

// Permission and quantity are settled before the transaction starts, so a refusal writes nothing.
// The quantity and the authorizer go in one transaction, so that neither is stored without the
// other.
void aprovaItem(const ContextoAprovacao& ctx, const ItemAprovacao& item) {
    exigePermissao(item, ctx.nomeUsuario);
    const double quantidade = quantidadeAAprovar(item);
    banco().runInTransaction([&] {
        gravaAprovada(ctx, item, quantidade);
        registraAutorizante(ctx);
    });
}

void retiraAprovacao(const ContextoAprovacao& ctx, const ItemAprovacao& item) {
    exigePermissao(item, ctx.nomeUsuario);
    gravaAprovada(ctx, item, 0);
}

// A typed zero is stored as zero here, whereas quantidadeAAprovar would replace it with the
// requested quantity.
void gravaQuantidadeDigitada(const ContextoAprovacao& ctx, const ItemAprovacao& item, double quantidade) {
    exigePermissao(item, ctx.nomeUsuario);
    recusaNegativa(quantidade);
    gravaAprovada(ctx, item, quantidade);
}

// Returns how many items remain unapproved, zero when the requisition is fully approved.
int aprovaTodos(const ContextoAprovacao& ctx) {
    // Covers all the items of the requisition, before the transaction: one item over its quota
    // stops the whole approval with nothing written.
    verificaCotasDeTodos(itensDaRequisicao(ctx));
    int restam = 0;
    banco().runInTransaction([&] {
        auto aprovar = AbreConsulta(sql::kAprovarItens, {{QStringLiteral("numero_requisicao"), ctx.numero},
                                                         {QStringLiteral("ano_requisicao"), ctx.ano},
                                                         {QStringLiteral("usuario"), ctx.nomeUsuario}});
        QList<double> materiais;
        // The materials are collected before the first update, so the cursor is not being read
        // while the rows of the requisition change.
        for (aprovar->first(); !aprovar->eof(); aprovar->next()) materiais.append(aprovar->field(0).asFloat());
        db::Query aprova;
        aprova.setDatabaseName(QStringLiteral("Data_Base"));
        // One statement serves all the materials; year and number stay set and only the material
        // changes in the loop.
        aprova.setSql(sql::kAprovaItemTodo);
        aprova.paramByName(QStringLiteral("ano_requisicao")).setValue(ctx.ano);
        aprova.paramByName(QStringLiteral("numero_requisicao")).setValue(ctx.numero);
        for (double material : materiais) {
            aprova.paramByName(QStringLiteral("codigo_material")).setValue(material);
            aprova.execSql();
        }
        // Counted after the updates and inside the same transaction, so the count includes the
        // approvals just made.
        auto resto = AbreConsulta(sql::kRestamNaoAprovados,
                                  {{QStringLiteral("ano"), ctx.ano}, {QStringLiteral("numero"), ctx.numero}});
        restam = static_cast<int>(resto->field(0).asFloat());
        // With one item left, for example, the approvals made stand but no authorizer is recorded.
        if (restam == 0) registraAutorizante(ctx);
    });
    return restam;
}

// Records the database user in upper case, not ctx.nomeUsuario, which the permission check uses.
// It opens no transaction of its own; both callers here run it inside theirs, after the quantities
// are written.
void registraAutorizante(const ContextoAprovacao& ctx) {
    executa(sql::kRegistraAutorizante, {{QStringLiteral("usuario"), UsuarioDoBanco().toUpper()},
                                        {QStringLiteral("numero"), static_cast<qint64>(ctx.numero)},
                                        {QStringLiteral("ano"), static_cast<qint64>(ctx.ano)}});
}

}  // namespace aprovacao
