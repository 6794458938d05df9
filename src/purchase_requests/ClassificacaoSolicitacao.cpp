/*
 * Decides which commitment and cost object a purchase request row may carry, querying the database
 * and writing the outcome into the row. The material leads to its family and group, these to the
 * commitments or accounts allowed, and the commitment to its cost object; so empenhoDoMaterial
 * feeds saidaEmpenho, which may go on to saidaObjetoCusto. The two search functions return a
 * statement with its values for the caller to run. No function here posts the row: changes stay
 * pending in it, including those written just before a refusal is thrown.
 */
#include "purchase_requests/ClassificacaoSolicitacao.h"

#include <memory>

#include "database/U_Rotinas.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Refusal.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"

namespace solicitacao {
namespace {

// Always throws, so the checks below need no return after it. Whatever the row must show after the
// refusal has to be written before this call.
[[noreturn]] void recusa(ui::MsgKind tipo, const QString& texto, QWidget* foco) {
    throw ui::Refusal(tipo, ui::MessageDialogs::defaultCaption(tipo), texto, foco);
}

QVariant valor(const db::Query& q, const char* nome) { return q.fieldByName(QString::fromLatin1(nome)).value(); }
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
bool tipoEstoque(const db::Query& q) { return q.fieldByName(QStringLiteral("TIPO")).asFloat() == 1; }
bool aplicacaoDireta(const db::Query& q) { return q.fieldByName(QStringLiteral("TIPO")).asFloat() == 2; }

// Writes a column of the row when its value changes, putting a browsed row
// into edit first; a column the row does not have (a description the caller
// does not show) is skipped.
void escreve(db::Query& q, const char* nome, const QVariant& v) {
    db::Field* f = q.findField(QString::fromLatin1(nome));
    // Skipping an equal value keeps a browsed row out of edit when the user merely passes through
    // a field.
    if (!f || db::sameValue(f->value(), v)) return;
    if (q.state() == db::DataSetState::Browse) q.edit();
    f->setValue(v);
}

// A code typed into a field, as the integer it names; Null when the text is
// not a whole number (then no row has it).
QVariant codigoDigitado(const QString& texto) {
    bool ok = false;
    // " 120 " gives 120.0, while "12a" and "12.5" give Null and so end in the same refusal as an
    // unknown code.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(static_cast<double>(n)) : QVariant();
}

// The family and group codes of a material. When the material is not found both are Null and
// existe is false; a caller that does not test existe binds those Nulls in its next query.
struct FamiliaGrupo {
    QVariant familia, grupo;
    bool existe = false;
};
FamiliaGrupo familiaGrupo(const QVariant& material) {
    auto q = AbreConsulta(sql::kGrupoDoMaterial, {{QStringLiteral("material"), material}});
    if (q->isEmpty()) return {};
    return {q->field(0).value(), q->field(1).value(), true};
}

// The window's handler replaces the function of this file, it does not run in addition to it. In
// the fallback the returned field state is dropped and only the row is updated.
void aplicaContaContabil(db::Query& linha, const QVariant& empenho, const ContextoClassificacao& c) {
    if (c.verificaContaContabil)
        c.verificaContaContabil(empenho);
    else
        verificaContaContabil(linha, empenho);
}

// The accounts the group of the row's material may use in the row's company:
// restricted to one code, or all of them.
std::unique_ptr<db::Query> contasDoGrupo(const db::Query& linha, const FamiliaGrupo& fg, const QVariant* codigo) {
    QList<QPair<QString, QVariant>> p{
        {QStringLiteral("CODIGO_EMPRESA"), static_cast<double>(linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger())},
        {QStringLiteral("CODIGO_GRUPO"), fg.grupo},
        {QStringLiteral("CODIGO_FAMILIA"), fg.familia}};
    // A null pointer means no restriction. A pointer to a Null value still restricts, binding that
    // Null. The extra parameter and the statement that uses it are chosen by the same test and
    // must stay in step.
    if (codigo) p.append({QStringLiteral("CODIGO_EMPENHO"), *codigo});
    return AbreConsulta(codigo ? sql::verificaContaContabil() : sql::kContasDoGrupo, p);
}

// Empty when the row lacks the column, so a message can be put together for any row.
QString textoDoCampo(const db::Query& q, const char* nome) {
    const db::Field* f = q.findField(QString::fromLatin1(nome));
    return f ? f->asString() : QString();
}

}  // namespace

// Reads the first row only. With no row the defaults stand, existe false and both counts 0, which
// callers take as an account without cost objects.
ContaContabil contaContabil(const QVariant& codigoEmpenho, const QVariant& codigoEmpresa) {
    auto q = AbreConsulta(sql::kContaContabil, {{QStringLiteral("codigo_empenho"), codigoEmpenho},
                                                {QStringLiteral("codigo_empresa"), codigoEmpresa}});
    ContaContabil c;
    if (q->isEmpty()) return c;
    c.existe = true;
    c.possuiCentroCusto = q->fieldByName(QStringLiteral("possui_centro_custo")).asFloat();
    c.possuiObjetoCusto = q->fieldByName(QStringLiteral("possui_objeto_custo")).asFloat();
    c.codigoObjetoCusto = q->fieldByName(QStringLiteral("codigo_objeto_custo")).value();
    c.descricaoObjetoCusto = q->fieldByName(QStringLiteral("descricao")).asString();
    c.codigoContaContabil = q->fieldByName(QStringLiteral("codigo_conta_contabil")).value();
    return c;
}

EstadoObjetoCusto verificaContaContabil(db::Query& linha, const QVariant& codigoEmpenho) {
    const ContaContabil conta = contaContabil(codigoEmpenho, valor(linha, "CODIGO_EMPRESA"));
    if (conta.existe && conta.possuiCentroCusto == 1 && conta.possuiObjetoCusto == 1) {
        escreve(linha, "CODIGO_OBJETO_CUSTO_ORCAMENTO", conta.codigoObjetoCusto);
        escreve(linha, "DESC_OBJETO_CUSTO_ORCAMENTO", conta.descricaoObjetoCusto);
        return EstadoObjetoCusto::Travado;
    }
    // Reached, for example, with possuiCentroCusto 1 and three linked cost objects: the choice is
    // the user's, so nothing is written and a cost object already in the row stays.
    if (conta.existe && conta.possuiCentroCusto != 0)
        return linha.fieldByName(QStringLiteral("APROVADO")).asString() == QLatin1String("S")
                   ? EstadoObjetoCusto::Travado
                   : EstadoObjetoCusto::Editavel;
    // Either there is no such account or it takes no cost object, so one left from an earlier
    // commitment must not remain.
    escreve(linha, "CODIGO_OBJETO_CUSTO_ORCAMENTO", QVariant());
    escreve(linha, "DESC_OBJETO_CUSTO_ORCAMENTO", QVariant());
    return EstadoObjetoCusto::Travado;
}

// An empty user name stands for the current database user.
bool podeAlterarEmpenho(const QString& usuario) {
    auto q = AbreConsulta(sql::kPermissaoEmpenho,
                          {{QStringLiteral("username"), usuario.isEmpty() ? UsuarioDoBanco() : usuario}});
    return !q->isEmpty() && q->field(0).asFloat() == 1;
}

void empenhoDaSolicitacaoCriada(db::Query& linha) {
    const QVariant material = valor(linha, "CODIGO_MATERIAL");
    // Without a material there is no group to consult, and the row is left untouched.
    if (vazio(material)) return;
    const FamiliaGrupo fg = familiaGrupo(material);
    const QVariant atual = valor(linha, "CODIGO_EMPENHO");
    auto configurado = AbreConsulta(sql::kChecagem3, {{QStringLiteral("familia"), fg.familia},
                                                      {QStringLiteral("grupo"), fg.grupo},
                                                      {QStringLiteral("empenho"), atual}});
    QVariant empenho = atual;
    // A row found means the present commitment is configured for the group and is kept; otherwise
    // the first one of the group replaces it, or Null when the group has none.
    if (configurado->isEmpty()) {
        auto doGrupo = AbreConsulta(sql::kChecagem2, {{QStringLiteral("familia"), fg.familia},
                                                      {QStringLiteral("grupo"), fg.grupo}});
        empenho = doGrupo->isEmpty() ? QVariant() : doGrupo->field(0).value();
    }
    escreve(linha, "CODIGO_EMPENHO", empenho);
    // Written even when the commitment was kept, so the description matches the code. With no
    // commitment the lookup is skipped and the description cleared.
    escreve(linha, "DESCRICAO_EMPENHO",
            vazio(empenho) ? QVariant()
                           : BuscaCampo(QStringLiteral("ORBEX_GER.Empenho"), QStringLiteral("descricao"),
                                        QStringLiteral("codigo_empenho"), QString(), empenho));
}

void empenhoDoMaterial(db::Query& linha, const ContextoClassificacao& contexto) {
    const FamiliaGrupo fg = familiaGrupo(valor(linha, "CODIGO_MATERIAL"));
    auto checagem = AbreConsulta(sql::kChecagem, {{QStringLiteral("familia"), fg.familia},
                                                  {QStringLiteral("grupo"), fg.grupo}});
    const bool configurados = checagem->field(0).asFloat() > 0;
    const bool estoque = tipoEstoque(linha);
    if (configurados && !estoque) return;
    auto contas = contasDoGrupo(linha, fg, nullptr);
    // For a request that is not type 1, zero or several accounts leave the choice to the user.
    // Type 1 goes on regardless: it takes the first of several, or 0 when there are none.
    if (contas->recordCount() != 1 && !estoque) return;
    const QVariant codigo = contas->isEmpty() ? QVariant(0.0) : contas->field(1).value();
    escreve(linha, "CODIGO_EMPENHO", codigo);
    // The exit takes the code as text, as the field would show it, and parses it back. For a type
    // 1 request it returns at once, so only the code is written.
    saidaEmpenho(linha, codigo.toString(), contexto);
}

// Expects the code to be in the row already: this function checks the text and fills in what
// depends on it, and writes CODIGO_EMPENHO only to clear it when the material is missing.
void saidaEmpenho(db::Query& linha, const QString& texto, const ContextoClassificacao& c) {
    if (texto.trimmed().isEmpty() || !aplicacaoDireta(linha)) return;
    const QVariant material = valor(linha, "CODIGO_MATERIAL");
    if (vazio(material)) {
        escreve(linha, "CODIGO_EMPENHO", QVariant());
        recusa(ui::MsgKind::Warning,
               c.planoContasUnificado ? QStringLiteral("Material deve ser informado antes de selecionar  a Conta contábil !")
                                      : QStringLiteral("Material deve ser informado antes de selecionar o empenho !"),
               c.campoMaterial);
    }
    const QVariant codigo = codigoDigitado(texto);
    auto empenho = AbreConsulta(sql::kEmpenho, {{QStringLiteral("empenho"), codigo}});
    if (empenho->isEmpty()) {
        escreve(linha, "DESCRICAO_EMPENHO", QVariant());
        recusa(ui::MsgKind::Error,
               c.planoContasUnificado ? QStringLiteral("Conta contábil inexistente !") : QStringLiteral("Empenho Inexistente !"),
               c.campoEmpenho);
    }
    if (empenho->fieldByName(QStringLiteral("ativo")).asFloat() == 0)
        recusa(ui::MsgKind::Warning, QStringLiteral("Empenho Desativado!!"), c.campoEmpenho);
    escreve(linha, "DESCRICAO_EMPENHO", empenho->fieldByName(QStringLiteral("descricao")).value());
    if (c.planoContasUnificado) aplicaContaContabil(linha, codigo, c);

    // This branch ends the exit: the check of the account against the material's group, further
    // down, runs only under the unified chart or while the classification box is hidden.
    if (!c.planoContasUnificado && c.classificacaoVisivel) {
        const FamiliaGrupo fg = familiaGrupo(material);
        auto configurado = AbreConsulta(sql::kChecagem3, {{QStringLiteral("familia"), fg.familia},
                                                          {QStringLiteral("grupo"), fg.grupo},
                                                          {QStringLiteral("empenho"), codigo}});
        // The commitment is not configured for the group, or is configured without a cost object:
        // the row keeps the cost object it has.
        if (configurado->isEmpty() || configurado->field(1).isNull()) return;
        const QVariant objeto = configurado->field(1).value();
        escreve(linha, "CODIGO_OBJETO_CUSTO_ORCAMENTO", objeto);
        // Runs the same checks as if the user had typed the code, so a missing or inactive cost
        // object is refused here too, with the focus on its own field.
        saidaObjetoCusto(linha, QString::number(configurado->field(1).asInteger()), c);
        return;
    }
    const FamiliaGrupo fg = familiaGrupo(material);
    if (!fg.existe) recusa(ui::MsgKind::Error, QStringLiteral("Material não Existente !"), c.campoMaterial);
    // One row for this code is enough to accept it; the rest only works out why it was refused.
    if (!contasDoGrupo(linha, fg, &codigo)->isEmpty()) return;
    // The unrestricted list picks the message: no accounts at all gives the first text; a first
    // row whose third column is not "1" gives the company text; otherwise the material text,
    // naming the material and group.
    auto todas = contasDoGrupo(linha, fg, nullptr);
    QString motivo;
    if (todas->isEmpty())
        motivo = QStringLiteral("Código conta contábil informado não existe");
    else if (todas->field(2).asString() != QLatin1String("1"))
        motivo = QStringLiteral("Conta contábil inválida para esta empresa");
    else
        motivo = QStringLiteral("Conta contábil inválida para o material informado (Material: ") +
                 textoDoCampo(linha, "MATERIAL") + QStringLiteral(").") + QLatin1Char('\r') +
                 QStringLiteral("Só serão permitidas o uso das contas contábeis configuradas na aba \"Consumo\" do "
                                "cadastro do grupo deste material(Grupo: ") +
                 textoDoCampo(linha, "GRUPO") + QStringLiteral(").");
    // Only the description is cleared. The refused code stays in the row, where the user can
    // correct it.
    escreve(linha, "DESCRICAO_EMPENHO", QVariant());
    recusa(ui::MsgKind::Warning, motivo, c.campoEmpenho);
}

// Writes the description only; the cost object's code must already be in the row, which is why
// saidaEmpenho stores it before calling.
void saidaObjetoCusto(db::Query& linha, const QString& texto, const ContextoClassificacao& c) {
    if (texto.trimmed().isEmpty() || !c.classificacaoVisivel) return;
    auto objeto = AbreConsulta(sql::kObjetoCusto, {{QStringLiteral("objeto"), codigoDigitado(texto)}});
    if (objeto->isEmpty()) {
        escreve(linha, "DESC_OBJETO_CUSTO_ORCAMENTO", QVariant());
        recusa(ui::MsgKind::Error, QStringLiteral("Objeto de Custo Inexistente !"), c.campoObjetoCusto);
    }
    if (objeto->fieldByName(QStringLiteral("ativo")).asFloat() == 0)
        recusa(ui::MsgKind::Warning, QStringLiteral("Objeto de Custo não esta Ativo!!"), c.campoObjetoCusto);
    escreve(linha, "DESC_OBJETO_CUSTO_ORCAMENTO", objeto->fieldByName(QStringLiteral("descricao")).value());
}

// Only reads the row. The material is required under both charts, although its group is used in
// the unified one alone.
Pesquisa pesquisaEmpenho(db::Query& linha, const ContextoClassificacao& c) {
    const QVariant material = valor(linha, "CODIGO_MATERIAL");
    if (vazio(material))
        recusa(ui::MsgKind::Warning, QStringLiteral("Material deve ser informado antes de selecionar o empenho!"),
               c.campoMaterial);
    if (!c.planoContasUnificado) return {sql::kPesquisaEmpenho, {}};
    const FamiliaGrupo fg = familiaGrupo(material);
    return {sql::pesquisaConta(),
            {{QStringLiteral("CODIGO_EMPRESA"), valor(linha, "CODIGO_EMPRESA")},
             {QStringLiteral("CODIGO_GRUPO"), fg.grupo},
             {QStringLiteral("CODIGO_FAMILIA"), fg.familia}}};
}

Pesquisa pesquisaObjetoCusto(db::Query& linha, const ContextoClassificacao& c) {
    const QString usuario = c.usuario.isEmpty() ? UsuarioDoBanco() : c.usuario;
    Pesquisa p{sql::kPesquisaObjetoCusto, {{QStringLiteral("user"), usuario}}};
    if (!c.planoContasUnificado) return p;
    const QVariant empenho = valor(linha, "CODIGO_EMPENHO");
    // Opening the search can therefore change the row: the account's rules may fill or clear the
    // cost object before the list is shown.
    aplicaContaContabil(linha, empenho, c);
    // Queried again because the window's handler returns nothing about the account.
    const ContaContabil conta = contaContabil(empenho, valor(linha, "CODIGO_EMPRESA"));
    // With three linked cost objects the list is narrowed to the account's; with none or one the
    // user's general list stays. The statement is replaced but the user parameter is kept, so both
    // values are bound.
    if (conta.possuiObjetoCusto > 1) {
        p.sql = sql::pesquisaObjetoCustoDaConta();
        p.parametros.append({QStringLiteral("codigo_conta_contabil"), conta.codigoContaContabil});
    }
    return p;
}

}  // namespace solicitacao
