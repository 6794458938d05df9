// The defaults of a new requisition item and the checks it passes before it
// is posted, in their fixed order.
#include "requisitions/VerificaItem.h"

#include <QDateTime>
#include <stdexcept>

#include "database/U_Rotinas.h"
#include "platform/db/DisplayFormat.h"
#include "requisitions/U_Requisicao_Novo_Detalhe_Sql.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "requisitions/VerificaItemComum.h"
#include "requisitions/VerificaItemSql.h"

namespace requisicao {

using item::campo;
using item::codigo;
using item::numero;
using item::recusa;
using item::valor;

namespace {

using Parametros = QList<QPair<QString, QVariant>>;

// Tests the value as item::numero reads it, so whatever that conversion turns into null counts as
// null here.
bool nulo(const QVariant& v) { return numero(v).isNull(); }

// Compares the display text, so "Sim", "Cancelada" and an empty value all count as attended. The
// constant holds a non-ASCII letter and must be decoded as UTF-8; read as Latin-1 it would never
// match.
bool naoAtendida(db::Query& cabecalho) {
    return campo(cabecalho, "ATENDIDA").asString() == QString::fromUtf8(kNao);
}

// ---- the steps, each on the row being posted

void limpaBem(db::Query& i) {
    // The asset code governs the other two columns. Clearing ID_BEM with it matters because
    // verificaBem tests the key, not the code, and would otherwise accept an asset the user has
    // removed.
    if (!campo(i, "CODIGO_BEM").isNull()) return;
    campo(i, "ID_BEM").clear();
    campo(i, "DESCRICAO_BEM").clear();
}

// Turns the typed quantity and unit into QUANTIDADE_REQUISITADA, the figure the approval, value,
// stock and quota steps work with. If the server answers 24 for 2 typed boxes, those steps all see
// 24.
void converteQuantidade(db::Query& i) {
    auto q = AbreConsulta(sql::kQuantidadeConvertida,
                          {{QStringLiteral("codigo_material"), valor(i, "CODIGO_MATERIAL")},
                           {QStringLiteral("quantidade"), valor(i, "QUANTIDADE_DIGITADA")},
                           {QStringLiteral("codigo_unidade_medida"), campo(i, "CODIGO_UNIDADE_DIGITADA").asString()}});
    // The server gives null for a unit the material is not known in: the
    // unit is refused here, before any approval is recorded.
    if (q->isEmpty() || q->field(0).isNull())
        recusa(ui::MsgKind::Error, QStringLiteral("Unidade medida inválida para o material informado !"));
    campo(i, "QUANTIDADE_REQUISITADA").setValue(q->field(0).value());
}

// Approves the item in full for a user who may approve its group, and
// records him as the requisition's authoriser with a commit of its own.
void aprovaAutomaticamente(db::Query& i, const ContextoItem& c) {
    auto q = AbreConsulta(sql::kAutorizaRequisicao, {{QStringLiteral("codigo_material"), valor(i, "CODIGO_MATERIAL")},
                                                     {QStringLiteral("usuario"), c.usuario}});
    // Only an answer of 1 approves; otherwise the approved quantity and the authoriser stay as
    // they were.
    if (q->isEmpty() || q->field(0).asFloat() != 1) return;
    // Needs the quantity converteQuantidade has just written; run earlier, it would approve the
    // figure from before the conversion.
    campo(i, "QUANTIDADE_APROVADA").setValue(valor(i, "QUANTIDADE_REQUISITADA"));
    const QString autorizante = c.usuario.toUpper();
    db::Query bloco;
    bloco.setSql(detalhe::kRequisicaoAtualiza);
    bloco.paramByName(QStringLiteral("autorizante")).setValue(autorizante);
    bloco.paramByName(QStringLiteral("ano")).setValue(valor(i, "ANO_REQUISICAO"));
    bloco.paramByName(QStringLiteral("numero")).setValue(valor(i, "NUMERO_REQUISICAO"));
    bloco.execSql();
    item::editando(*c.cabecalho);
    // The loaded header gets the same upper-case name the block has just stored, so the row in
    // memory agrees with the table.
    campo(*c.cabecalho, "AUTORIZANTE").setValue(autorizante);
}

void verificaObjetoCusto(db::Query& i, const ContextoItem& c) {
    const QVariant objeto = valor(i, "CODIGO_OBJETO_CUSTO");
    // An item without a cost object is accepted when the movement type does not require one, and
    // there is then no permission to look up.
    if (objeto.isNull()) {
        if (campo(*c.cabecalho, "REQUER_OBJETO_CUSTO").asFloat() == 1)
            recusa(ui::MsgKind::Error, QStringLiteral("Atenção! Para este tipo de movimentação escolhida, é "
                                                      "obrigatório informar o Objeto de Custo!"));
        return;
    }
    auto q = AbreConsulta(sql::kObjetoCustoPermitido,
                          {{QStringLiteral("Codigo_Objeto_Custo"), objeto}, {QStringLiteral("username"), c.usuario}});
    if (q->isEmpty())
        recusa(ui::MsgKind::Error,
               QStringLiteral("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !"));
}

void verificaQuantidade(db::Query& i) {
    // A null conversion was refused in converteQuantidade, so what is caught here is a result of
    // zero or less.
    if (campo(i, "QUANTIDADE_REQUISITADA").asFloat() > 0) return;
    throw std::runtime_error("Falha na conversão de unidade ! Verifique a unidade de medida informada.");
}

void calculaValor(db::Query& i, const ContextoItem& c) {
    auto q = AbreConsulta(sql::kCustoMedio, {{QStringLiteral("codigo_material"), valor(i, "CODIGO_MATERIAL")},
                                             {QStringLiteral("data"), valor(*c.cabecalho, "DATA")},
                                             {QStringLiteral("codigo_empresa"), valor(*c.cabecalho, "CODIGO_EMPRESA")}});
    campo(i, "VALOR_SAIDA").setAsFloat(q->field(0).asFloat() * campo(i, "QUANTIDADE_REQUISITADA").asFloat());
}

void verificaAlmoxarifado(db::Query& i, const ContextoItem& c) {
    const ResultadoAlmoxarifado r = validaAlmoxarifado(valor(i, "CODIGO_ALMOXARIFADO"), c.empresa,
                                                       valor(i, "CODIGO_MATERIAL"));
    // The name is written before it is tested, so a refused warehouse does not keep the name of
    // the one chosen before it. An empty name is how validaAlmoxarifado reports failure, with the
    // reason in its message.
    campo(i, "Descricao Almoxarifado").setValue(r.nome);
    if (r.nome.isEmpty()) recusa(ui::MsgKind::Error, r.mensagem);
}

void verificaEstoque(db::Query& i, const ContextoItem& c) {
    // Only an item of a requisition not yet attended is measured against the available stock.
    if (!naoAtendida(*c.cabecalho)) return;
    auto q = AbreConsulta(sql::kEstoqueDisponivel, {{QStringLiteral("material"), valor(i, "CODIGO_MATERIAL")},
                                                    {QStringLiteral("almoxarifado"), valor(i, "CODIGO_ALMOXARIFADO")},
                                                    {QStringLiteral("ano_requisicao"), valor(i, "ANO_REQUISICAO")},
                                                    {QStringLiteral("numero_requisicao"), valor(i, "NUMERO_REQUISICAO")}});
    const double disponivel = q->fieldByName(QStringLiteral("ESTOQUE_DISPONIVEL")).asFloat();
    const double estoque = q->fieldByName(QStringLiteral("ESTOQUE_MATERIAL")).asFloat();
    // A quantity equal to what is available passes, and a larger one passes too when negative
    // stock is permitted. With a stock of 10 and 4 available, asking for 4 is accepted, while
    // asking for 5 is refused with 6 shown as reserved.
    if (campo(i, "QUANTIDADE_REQUISITADA").asFloat() <= disponivel ||
        q->fieldByName(QStringLiteral("PERMITE_ESTOQUE_NEGATIVO")).asFloat() != 0)
        return;
    const QString mascara = QStringLiteral(",0.000");
    recusa(ui::MsgKind::Information,
           QStringLiteral("Quantidade de estoque insuficiente! (Saldo Estoque: ") +
               db::DisplayFormat::formatFloat(mascara, estoque) + QStringLiteral("; Reservado: ") +
               db::DisplayFormat::formatFloat(mascara, estoque - disponivel) + QStringLiteral("; Disponível: ") +
               db::DisplayFormat::formatFloat(mascara, disponivel) + QStringLiteral(")"));
}

// The permission alone does not lift the block: while the requisition is not attended, a blocked
// material is refused for every user.
void verificaBloqueio(db::Query& i, const ContextoItem& c) {
    // A user allowed to change attended requisitions is changing one.
    if (c.permiteAlterarRequisicao && !naoAtendida(*c.cabecalho)) return;
    auto q = AbreConsulta(sql::kBloqueio, {{QStringLiteral("codigo_material"), valor(i, "CODIGO_MATERIAL")}});
    // A material the statement does not find passes here; verificaMaterial deals with an unknown
    // code further on.
    if (!q->isEmpty() && q->field(0).asString() == QLatin1String("B"))
        recusa(ui::MsgKind::Error, QStringLiteral("Não é possível realizar esta operação com um material bloqueado !"));
}

void verificaEmpenho(db::Query& i) {
    // A missing commitment is looked up as code 0, so an item without one passes only if the
    // statement returns a row for 0.
    const QVariant empenho = numero(valor(i, "CODIGO_EMPENHO"));
    if (AbreConsulta(sql::kEmpenhoExiste, {{QStringLiteral("empenho"), empenho.isNull() ? QVariant(0.0) : empenho}})
            ->isEmpty())
        recusa(ui::MsgKind::Error, QStringLiteral("Empenho inválido !"));
}

void verificaEmpenhoDoGrupo(db::Query& i, const ContextoItem& c) {
    auto grupo = AbreConsulta(sql::kEmpenhoDoGrupo, {{QStringLiteral("material"), valor(i, "CODIGO_MATERIAL")}});
    const bool fixo = !grupo->isEmpty() && !grupo->field(0).isNull();
    // A group with a commitment of its own needs no search among the registered ones. Under the
    // unified chart of accounts the commitment is judged by verificaConta instead.
    if (fixo || c.planoContasUnificado != 0) return;
    // This is a copy, so the clause appended below does not alter the shared statement for later
    // calls.
    QStringList texto = sql::kEmpenhoRegistradoNoGrupo;
    Parametros p{{QStringLiteral("codigo_material"), valor(i, "CODIGO_MATERIAL")},
                 {QStringLiteral("codigo_empenho"), valor(i, "CODIGO_EMPENHO")}};
    const QVariant objeto = valor(i, "CODIGO_OBJETO_CUSTO");
    if (!objeto.isNull()) {
        // The clause and its parameter are added together: without a cost object neither is
        // present, and the search covers the material alone.
        texto << sql::kEmpenhoRegistradoNoObjeto;
        p.append({QStringLiteral("codigo_objeto_custo"), objeto});
    }
    if (AbreConsulta(texto, p)->isEmpty())
        recusa(ui::MsgKind::Error, QStringLiteral("Empenho inválido para o material e objeto de custo informado !"));
}

void verificaBem(db::Query& i, const ContextoItem& c) {
    if (!c.pedeBem) return;
    const QVariant id = valor(i, "ID_BEM");
    // Tests the asset's key, which limpaBem has already cleared if the code was removed, and sends
    // the user back to the asset edit.
    if (id.isNull()) recusa(ui::MsgKind::Warning, QStringLiteral("É obrigatório a escolha de um bem.!"), c.campoBem);
    auto bem = AbreConsulta(sql::kBemPorId, {{QStringLiteral("ID_BEM"), id}});
    // Only an asset that is found and has a write-off date is refused here.
    if (!bem->isEmpty() && !bem->fieldByName(QStringLiteral("DATA_BAIXA")).isNull())
        recusa(ui::MsgKind::Error,
               QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Bem informado já foi baixado. Por favor verifique."));
    const QVariant objeto = valor(i, "CODIGO_OBJETO_CUSTO");
    if (objeto.isNull()) return;
    // The cost object may itself be tied to an asset, which can differ from the one on the item,
    // so its write-off date is checked separately.
    auto doObjeto = AbreConsulta(sql::kBemPorObjetoCusto, {{QStringLiteral("CODIGO_OBJETO_CUSTO"), objeto}});
    if (!doObjeto->isEmpty() && !doObjeto->fieldByName(QStringLiteral("DATA_BAIXA")).isNull())
        recusa(ui::MsgKind::Error, QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Objeto de Custo informado está "
                                                  "vinculado a um Bem que já foi baixado. Por favor verifique."));
}

// What the stored row itself holds of the quota it is checked against: an
// approved item of an open requisition, changed without moving to another
// material or cost object, counts in the quota's figures already.
double cotaDaPropriaLinha(db::Query& i, const ContextoItem& c) {
    // A new row has nothing stored to give back, and an attended requisition is credited nothing
    // either.
    if (i.state() != db::DataSetState::Edit || !naoAtendida(*c.cabecalho)) return 0;
    const db::Field& material = campo(i, "CODIGO_MATERIAL");
    const db::Field& objeto = campo(i, "CODIGO_OBJETO_CUSTO");
    if (!db::sameValue(material.value(), material.oldValue()) || !db::sameValue(objeto.value(), objeto.oldValue()))
        return 0;
    // Old values are used because aprovaAutomaticamente may already have overwritten the approved
    // quantity. An item stored with 10 approved and 4 withdrawn holds 6.
    const double retida =
        numero(campo(i, "QUANTIDADE_APROVADA").oldValue()).toDouble() -
        numero(campo(i, "QUANTIDADE_RETIRADA").oldValue()).toDouble();
    // Never negative, so an item withdrawn beyond its approval does not reduce the balance.
    return retida > 0 ? retida : 0;
}

// The quota of the row being posted (its material and cost object, the
// header's company, year and month), read now.
void verificaCota(db::Query& i, const ContextoItem& c) {
    // Materials that are not under quota control skip the whole check.
    if (campo(i, "CONTROLA_COTA_CONSUMO").asFloat() != 1) return;
    db::Query& cab = *c.cabecalho;
    // The month comes from the header's date, while the year is its ANO_REQUISICAO column.
    auto q = AbreConsulta(detalhe::kCotaConsumo,
                          {{QStringLiteral("mes"), double(campo(cab, "DATA").asDateTime().date().month())},
                           {QStringLiteral("codigo_empresa"), valor(cab, "CODIGO_EMPRESA")},
                           {QStringLiteral("ano"), valor(cab, "ANO_REQUISICAO")},
                           {QStringLiteral("codigo_objeto_custo"), valor(i, "CODIGO_OBJETO_CUSTO")},
                           {QStringLiteral("codigo_material"), valor(i, "CODIGO_MATERIAL")}});
    // No row means that no quota was set up for this material and cost object, which gets a
    // different message from a quota that is used up.
    if (q->isEmpty())
        recusa(ui::MsgKind::Error,
               QStringLiteral("Atençäo! Este material não possui cota para o Objeto de Custo informado! "));
    // The item's own stored share is added back so that it is not counted against itself. With a
    // balance of 3 and 6 held by the row, the limit is 9: a change to 9 passes and a change to 10
    // is refused.
    const double saldo = q->fieldByName(QStringLiteral("saldo")).asFloat() + cotaDaPropriaLinha(i, c);
    if (saldo < campo(i, "QUANTIDADE_REQUISITADA").asFloat())
        recusa(ui::MsgKind::Error,
               QStringLiteral("Atençäo! Este material atingiu a cota de consumo para o Objeto de Custo informado! "));
}

void verificaConta(db::Query& i, const ContextoItem& c) {
    // The counterpart of verificaEmpenhoDoGrupo, which leaves early for any value other than 0;
    // this check runs only for 1.
    if (c.planoContasUnificado != 1) return;
    const QVariant empenho = valor(i, "CODIGO_EMPENHO");
    // Loading the account may also change the item's cost object, so the column is read again
    // below and not kept from before this call.
    const ContaContabil conta = c.carregaConta ? c.carregaConta(i, empenho) : verificaContaContabil(i, c, empenho);
    // An account without cost objects in its apportionment table sets no restriction; with one or
    // more, the item's cost object must be among them.
    if (conta.possuiObjetoCusto >= 1 &&
        AbreConsulta(sql::kObjetoCustoDaConta, {{QStringLiteral("codigo_conta_contabil"), conta.codigoContaContabil},
                                                {QStringLiteral("codigo_objeto_custo"), valor(i, "CODIGO_OBJETO_CUSTO")}})
            ->isEmpty())
        recusa(ui::MsgKind::Error, QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                                                  "Tabela de Rateio! "));
    // existe has to be tested too: possuiCentroCusto is also 0 when no account was found, and the
    // cost object would then be erased for an unknown account.
    if (conta.existe && conta.possuiCentroCusto == 0) campo(i, "CODIGO_OBJETO_CUSTO").clear();
    // Without a commitment there is no account to look for in the header's company.
    if (nulo(empenho)) return;
    if (AbreConsulta(sql::kContaDaEmpresa, {{QStringLiteral("CODIGO_EMPRESA"), valor(*c.cabecalho, "CODIGO_EMPRESA")},
                                            {QStringLiteral("CODIGO_EMPENHO"), empenho}})
            ->isEmpty())
        recusa(ui::MsgKind::Error,
               QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                              "É necessário configurá-la no cadastro de Plano de Contas! "));
}

// Stands near the end, so an unknown code may already have been refused by an earlier step, such
// as the unit conversion, with that step's message.
void verificaMaterial(db::Query& i) {
    if (AbreConsulta(sql::kMaterial, {{QStringLiteral("codigo_material"), valor(i, "CODIGO_MATERIAL")}})->isEmpty())
        recusa(ui::MsgKind::Error, QStringLiteral("Código do Material inválido! "));
}

void verificaEmpenhoPermitido(db::Query& i, const ContextoItem& c) {
    // The configuration as it stands now, not the window's copy.
    const bool unificado = numero(ParametroConfig(QStringLiteral("plano_contas_unificado"))).toDouble() == 1;
    // The raw value is kept for the message, while the check receives it converted to a number.
    const QVariant empenho = valor(i, "CODIGO_EMPENHO");
    if (item::empenhoPermitido(valor(i, "CODIGO_MATERIAL"), numero(empenho), valor(*c.cabecalho, "CODIGO_EMPRESA"),
                               unificado))
        return;
    recusa(ui::MsgKind::Warning, rotuloEmpenho(unificado ? 1 : 0) + QStringLiteral(" ") + codigo(empenho) +
                                     QStringLiteral(" não cadastrado no grupo de família do material ou não "
                                                    "permitido para o usuário!"));
}

}  // namespace

void preencheItemNovo(db::Query& i, const ContextoItem& c) {
    db::Query& cab = *c.cabecalho;
    // The employee's cost object is used only when the requisition is of the employee kind and an
    // employee was typed; in every other case the user's own applies.
    const bool doFuncionario =
        campo(cab, "TIPO_REQUISICAO").asString() == QString::fromLatin1(kTipoFuncionarios) && c.funcionario != 0;
    auto objeto = doFuncionario
                      ? AbreConsulta(sql::kObjetoCustoDoFuncionario, {{QStringLiteral("codigo_funcionario"), c.funcionario}})
                      : AbreConsulta(sql::kObjetoCustoDoUsuario, {{QStringLiteral("username"), c.usuario}});
    // When the lookup finds nothing, the cost object starts at 0, not null.
    campo(i, "CODIGO_OBJETO_CUSTO").setAsFloat(objeto->isEmpty() ? 0 : objeto->field(0).asFloat());

    campo(i, "ANO_REQUISICAO").setValue(valor(cab, "ANO_REQUISICAO"));
    campo(i, "NUMERO_REQUISICAO").setValue(valor(cab, "NUMERO_REQUISICAO"));
    // Stays 0 until aprovaAutomaticamente raises it to the requested quantity for a user who may
    // approve the material.
    campo(i, "QUANTIDADE_APROVADA").setAsFloat(0);
    // The items of a transfer start from the header's origin warehouse. Its name is copied along
    // with the code, so the row shows both before any check has run.
    if (c.transferencia) {
        campo(i, "CODIGO_ALMOXARIFADO").setValue(valor(cab, "CODIGO_ALMOXARIFADO_ORIGEM"));
        campo(i, "Descricao Almoxarifado").setValue(valor(cab, "NOME_ALMOXARIFADO_ORIGEM"));
    }
    // A header with asset code 0 has no asset to hand down, so the item's own columns are left
    // alone.
    if (campo(cab, "CODIGO_BEM").asFloat() != 0) {
        campo(i, "CODIGO_BEM").setValue(valor(cab, "CODIGO_BEM"));
        campo(i, "DESCRICAO_BEM").setValue(valor(cab, "DESCRICAO_BEM"));
    }
    // The creator is copied from the header, so it can differ from the user who adds the item.
    campo(i, "USUARIO_CRIACAO").setValue(valor(cab, "USUARIO_CRIACAO"));
}

// The steps pass their results on through the row, so the sequence is part of the rule. limpaBem
// must precede verificaBem, and converteQuantidade must precede the approval, value, stock and
// quota steps that read its quantity. A refusal stops the sequence, but columns written up to then
// keep their new values.
void verificaItem(db::Query& i, const ContextoItem& c) {
    limpaBem(i);
    converteQuantidade(i);
    aprovaAutomaticamente(i, c);
    verificaObjetoCusto(i, c);
    verificaQuantidade(i);
    calculaValor(i, c);
    verificaAlmoxarifado(i, c);
    verificaEstoque(i, c);
    verificaBloqueio(i, c);
    verificaEmpenho(i);
    verificaEmpenhoDoGrupo(i, c);
    verificaBem(i, c);
    verificaCota(i, c);
    verificaConta(i, c);
    verificaMaterial(i);
    verificaEmpenhoPermitido(i, c);
}

}  // namespace requisicao
