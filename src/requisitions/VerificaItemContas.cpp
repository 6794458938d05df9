// The warehouse and accounting rules of an item: default warehouse,
// warehouse check, the account a commitment stands for, the commitment check
// of the item window and the statements of its lookups.
#include <QPair>

#include "database/U_Rotinas.h"
#include "requisitions/VerificaItem.h"
#include "requisitions/VerificaItemComum.h"
#include "requisitions/VerificaItemSql.h"

namespace requisicao {

using item::campo;
using item::codigo;
using item::numero;
using item::recusa;
using item::valor;

namespace item {

// Builds the statement in pieces: the material's list, then either the company restriction with
// its code filter or the code filter alone. The answer is only whether a row comes back, so a
// caller cannot tell from it which condition ruled the code out.
bool empenhoPermitido(const QVariant& material, const QVariant& codigoEmpenho, const QVariant& empresa,
                      bool unificado) {
    QStringList texto = sql::kEmpenhosDoMaterial;
    QList<QPair<QString, QVariant>> p{{QStringLiteral("material"), material},
                                      {QStringLiteral("codigo_empenho"), codigoEmpenho}};
    // The restriction already opens the WHERE, so the code filter after it must be the AND form;
    // the WHERE form fits only straight after the list. The company is bound in this branch alone
    // because the other text has no :codigo_empresa.
    if (unificado) {
        texto << sql::kRestricaoContaDaEmpresa << sql::kCodigoDaListaRestrita;
        p.append({QStringLiteral("codigo_empresa"), empresa});
    } else {
        texto << sql::kCodigoDaLista;
    }
    return !AbreConsulta(texto, p)->isEmpty();
}

}  // namespace item

// ---- warehouse

AlmoxarifadoPadrao almoxarifadoPadrao(double material, double empresa) {
    const QList<QPair<QString, QVariant>> p{{QStringLiteral("codigo_material"), material},
                                            {QStringLiteral("codigo_empresa"), empresa}};
    // A null here sends the search on to the next source, whether a statement gave no row or a row
    // with a null code.
    QVariant padrao;
    // The material's own warehouse (the statement already keeps it to the
    // company), then the first stocked one of the company, then the central.
    if (auto q = AbreConsulta(sql::kAlmoxarifadoDoMaterial, p); !q->isEmpty()) padrao = q->field(0).value();
    // The statement has no ORDER BY, so with several stocked warehouses the one taken is whichever
    // row the database returns first.
    if (padrao.isNull())
        if (auto q = AbreConsulta(sql::kAlmoxarifadoComEstoque, p); !q->isEmpty()) padrao = q->field(0).value();
    // The last source looks only at the company and CENTRAL = 1. The material plays no part in it,
    // so the result may be a warehouse with no stock record of the material.
    if (padrao.isNull())
        padrao = BuscaCampo(QStringLiteral("ORBEX_MAT.ALMOXARIFADO"), QStringLiteral("CODIGO_ALMOXARIFADO"),
                            QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CENTRAL = 1"), empresa);

    AlmoxarifadoPadrao r;
    // No source gave a code. Only the message is set here; interrompe keeps its initial value,
    // unlike in the failure below.
    if (padrao.isNull()) {
        r.mensagem = QStringLiteral("Este material não possui almoxarifado cadastrado para a empresa ") +
                     codigo(empresa) + QStringLiteral("!");
        return r;
    }
    // The code must also lead to a warehouse row. Without one the result carries a message and
    // interrompe, and codigo and nome stay as constructed.
    auto nome = AbreConsulta(sql::kNomeAlmoxarifado, {{QStringLiteral("CODIGO_ALMOXARIFADO"), padrao}});
    if (nome->isEmpty()) {
        r.mensagem = QStringLiteral("Este material não possui almoxarifado cadastrado!");
        r.interrompe = true;
        return r;
    }
    r.codigo = numero(padrao);
    r.nome = nome->field(0).asString();
    return r;
}

// Company, material and warehouse are matched in a single query, so an empty result cannot say
// which of them failed; the message therefore names both possibilities. A code that is not a
// number is bound as null, equals nothing in SQL and ends in that same message. On success only
// nome is filled.
ResultadoAlmoxarifado validaAlmoxarifado(const QVariant& codigoAlmoxarifado, double empresa,
                                         const QVariant& codigoMaterial) {
    auto q = AbreConsulta(sql::kAlmoxarifadoDoItem, {{QStringLiteral("codigo_empresa"), empresa},
                                                     {QStringLiteral("codigo_material"), numero(codigoMaterial)},
                                                     {QStringLiteral("codigo_almoxarifado"), numero(codigoAlmoxarifado)}});
    ResultadoAlmoxarifado r;
    if (q->isEmpty()) {
        r.mensagem = QStringLiteral("ATENÇÃO: O almoxarifado ") + codigo(codigoAlmoxarifado) +
                     QStringLiteral(" não pertence a empresa ") + codigo(empresa) +
                     QStringLiteral(", ou não pertence ao material ") + codigo(codigoMaterial) +
                     QStringLiteral("! Por favor, verifique! ");
    } else if (q->fieldByName(QStringLiteral("ativo")).asFloat() == 0) {
        // The stock record exists but is switched off. The statement returns the flag instead of
        // filtering on it, which is what lets this case have its own message.
        r.mensagem = QStringLiteral("Operação não permitida! Almoxarifado ") + codigo(codigoAlmoxarifado) +
                     QStringLiteral(" desativado para o Material ") + codigo(codigoMaterial) +
                     QStringLiteral("! Verifique o cadastro de Materiais!");
    } else {
        r.nome = q->fieldByName(QStringLiteral("Nome")).asString();
    }
    return r;
}

// ---- accounting

QString rotuloEmpenho(int planoContasUnificado) {
    // Only the value 1 selects the account wording; any other number gives the commitment wording.
    // validaContaContabil builds its messages around this label.
    return planoContasUnificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
}

// Reads the first row of the account behind a commitment. With no row the struct goes back as
// constructed, and verificaContaContabil looks at existe before it uses the other fields.
ContaContabil contaContabil(const QVariant& codigoEmpenho, double empresa) {
    auto q = AbreConsulta(sql::kContaContabil, {{QStringLiteral("codigo_empenho"), numero(codigoEmpenho)},
                                                {QStringLiteral("codigo_empresa"), empresa}});
    ContaContabil c;
    if (q->isEmpty()) return c;
    c.existe = true;
    c.possuiCentroCusto = int(q->fieldByName(QStringLiteral("possui_centro_custo")).asFloat());
    // This is a count, not a flag: an account with three cost objects in its apportionment table
    // gives 3. Callers compare it with 1 and test for more than 1.
    c.possuiObjetoCusto = int(q->fieldByName(QStringLiteral("possui_objeto_custo")).asFloat());
    // Null unless the count above is exactly 1, because the statement reads the code only in that
    // case.
    c.codigoObjetoCusto = q->fieldByName(QStringLiteral("codigo_objeto_custo")).value();
    c.descricaoObjetoCusto = q->fieldByName(QStringLiteral("descricao")).asString();
    c.codigoContaContabil = q->fieldByName(QStringLiteral("codigo_conta_contabil")).value();
    return c;
}

// Brings the row's cost object in line with the account. A sole cost object is filled in, an
// account that takes none has it cleared, and in the remaining cases the row keeps what it had.
// The account is returned so that the caller can use its counts and key.
ContaContabil verificaContaContabil(db::Query& itemRow, const ContextoItem& contexto, const QVariant& codigoEmpenho) {
    const ContaContabil conta =
        contaContabil(codigoEmpenho, campo(*contexto.cabecalho, "CODIGO_EMPRESA").asFloat());
    // Edit state comes before the test for a missing account, so the row is left in edit state
    // even when nothing is written to it.
    item::editando(itemRow);
    // An account that is not there decides nothing: the checks refuse it,
    // and the row keeps the cost object the user chose.
    if (!conta.existe) return conta;
    db::Field& objeto = campo(itemRow, "CODIGO_OBJETO_CUSTO");
    db::Field& descricao = campo(itemRow, "Descrição Objeto Custo");
    // With possuiCentroCusto 1 and a count of 1 the choice is forced. With 1 and a count of 3
    // neither branch runs, and pesquisaObjetosCusto narrows its lookup to those three.
    if (conta.possuiCentroCusto == 1 && conta.possuiObjetoCusto == 1) {
        objeto.setValue(conta.codigoObjetoCusto);
        descricao.setValue(conta.descricaoObjetoCusto);
    } else if (conta.possuiCentroCusto == 0) {
        objeto.clear();
        descricao.clear();
    }
    return conta;
}

// Each refusal throws, so the first failing check ends the method, and values already written to
// the row are not undone here. The description and the account come from the row's CODIGO_EMPENHO
// while the checks read textoEmpenho, so both must hold the same commitment when this is called.
void validaContaContabil(db::Query& itemRow, const ContextoItem& contexto, const QString& textoEmpenho,
                         const QString& textoMaterial) {
    item::editando(itemRow);
    campo(itemRow, "DESCRICAO_EMPENHO")
        .setValue(BuscaCampo(QStringLiteral("orbex_ger.empenho"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_empenho"), QString(), valor(itemRow, "CODIGO_EMPENHO")));
    const QString rotulo = rotuloEmpenho(contexto.planoContasUnificado);
    if (textoEmpenho.trimmed().isEmpty())
        recusa(ui::MsgKind::Warning, QStringLiteral("Informar ") + rotulo + QStringLiteral("!"), contexto.campoEmpenho);

    // Text that is not a number becomes null here and is refused by the last check, not by the
    // disabled check.
    const QVariant empenho = numero(textoEmpenho);
    auto ativo = AbreConsulta(sql::kEmpenhoAtivo, {{QStringLiteral("codigo_empenho"), empenho}});
    // Only a row that is found with a flag of 0 is refused as disabled. An unknown code or a null
    // flag passes on to the list check at the end.
    if (!ativo->isEmpty() && !ativo->field(0).isNull() && ativo->field(0).asFloat() == 0)
        recusa(ui::MsgKind::Warning, rotulo + QStringLiteral(" Desativado!!"), contexto.campoEmpenho);

    // A carregaConta supplied by the context takes the place of verificaContaContabil. Either one
    // runs before the list check, so the row's cost object may already have changed when the
    // commitment is refused.
    if (contexto.planoContasUnificado == 1) {
        const QVariant doItem = valor(itemRow, "CODIGO_EMPENHO");
        if (contexto.carregaConta) contexto.carregaConta(itemRow, doItem);
        else verificaContaContabil(itemRow, contexto, doItem);
    }

    // The same three-member list the lookup offers and the save accepts.
    if (empenho.isNull() ||
        !item::empenhoPermitido(numero(textoMaterial), empenho, valor(*contexto.cabecalho, "CODIGO_EMPRESA"),
                                contexto.planoContasUnificado == 1))
        recusa(ui::MsgKind::Warning,
               rotulo + QStringLiteral(" não cadastrado no grupo de família do material, não visível no módulo "
                                       "financeiro ou não permitido para o usuário!"),
               contexto.campoEmpenho);
}

// ---- lookups

Pesquisa pesquisaEmpenhos(const QVariant& codigoMaterial, double empresa, int planoContasUnificado) {
    // Uses the same pieces as empenhoPermitido without the code filter, so the lookup offers the
    // codes that the check accepts.
    Pesquisa p{sql::kEmpenhosDoMaterial.join(QLatin1Char('\n')), {{QStringLiteral("material"), numero(codigoMaterial)}}};
    if (planoContasUnificado == 1) {
        p.sql += QLatin1Char('\n') + sql::kRestricaoContaDaEmpresa.join(QLatin1Char('\n'));
        p.parametros.insert(QStringLiteral("codigo_empresa"), empresa);
    }
    return p;
}

// Starts from the user's active cost objects and adds at most one filter. Each parameter is
// inserted together with the text that names it, so the two stay in step.
Pesquisa pesquisaObjetosCusto(const ContextoItem& contexto, const QVariant& codigoMaterial,
                              const QVariant& codigoEmpenho, const ContaContabil& conta) {
    Pesquisa p{sql::kPesquisaObjetosCusto.join(QLatin1Char('\n')), {{QStringLiteral("user"), contexto.usuario}}};
    if (contexto.planoContasUnificado == 1) {
        // With a count of 0 or 1 the user's whole list is offered; the account narrows it only
        // from 2 upwards.
        if (conta.possuiObjetoCusto > 1) {
            p.sql += QLatin1Char('\n') + sql::kObjetosCustoDoRateio.join(QLatin1Char('\n'));
            p.parametros.insert(QStringLiteral("codigo_conta_contabil"), conta.codigoContaContabil);
        }
    } else {
        // Without the unified chart the list is narrowed by the commitment and the material's
        // family and group, and conta is not read.
        p.sql += QLatin1Char('\n') + sql::kObjetosCustoDoEmpenho.join(QLatin1Char('\n'));
        p.parametros.insert(QStringLiteral("codigo_material"), numero(codigoMaterial));
        p.parametros.insert(QStringLiteral("codigo_empenho"), numero(codigoEmpenho));
    }
    return p;
}

Pesquisa pesquisaAlmoxarifados(const QVariant& codigoMaterial, double empresa) {
    // The parameters are called company and material in this statement, unlike the codigo_ names
    // of the other warehouse queries.
    return {sql::kPesquisaAlmoxarifados.join(QLatin1Char('\n')),
            {{QStringLiteral("company"), empresa}, {QStringLiteral("material"), numero(codigoMaterial)}}};
}

}  // namespace requisicao
