/*
 * Settles a requisition header row just before it is saved. verificaCabecalho reads the row's
 * movement type once and passes it to steps that write derived columns, clear columns the type
 * does not use, or throw a ui::Refusal that ends the run. The steps talk to each other through the
 * row itself, so their order matters: the company is written before any industrial order is looked
 * up, because that lookup filters by it. Values written before a refusal stay in the row, as
 * nothing here puts the old ones back.
 */
#include "requisitions/VerificaCabecalho.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <memory>

#include "database/U_Rotinas.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Refusal.h"
#include "requisitions/U_Requisicao_Registros.h"

namespace requisicao {
namespace {

// Every refusal of the header is titled "Atenção".
[[noreturn]] void recusa(ui::MsgKind tipo, const QString& texto, QWidget* foco = nullptr) {
    // Control never returns to the caller, so code after a call may rely on the condition just
    // tested, such as a pointer not being null.
    throw ui::Refusal(tipo, QStringLiteral("Atenção"), texto, foco);
}

// A missing column, a null and text made only of blanks all count as empty.
bool vazio(const db::Field* f) { return !f || f->isNull() || f->asString().trimmed().isEmpty(); }

// A row without the named display column is passed over, so callers need not know which list
// statement filled it.
void limpa(db::Query& q, const char* campo) {
    if (db::Field* f = q.findField(QString::fromUtf8(campo))) f->clear();
}

// The movement type of the row as stored (the row's display columns may lag
// behind a code just typed); null values when there is none.
class TipoDoCabecalho {
public:
    // The statement runs even for a null code, which matches no row in SQL; existe_ is true only
    // for a code that is present and found.
    explicit TipoDoCabecalho(db::Query& cabecalho) {
        const db::Field& codigo = cabecalho.fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"));
        q_ = AbreConsulta(sql::kTipoMovimentacaoDoCabecalho, {{QStringLiteral("tipo"), codigo.value()}});
        existe_ = !codigo.isNull() && !q_->isEmpty();
    }
    bool existe() const { return existe_; }
    // Without a type this gives an empty text, which equals none of the codes the steps compare
    // with.
    QString texto(const char* coluna) const {
        return existe_ ? q_->fieldByName(QString::fromLatin1(coluna)).asString() : QString();
    }
    // Without a type this gives 0, so every "asks for" attribute reads as not asked.
    double numero(const char* coluna) const {
        return existe_ ? q_->fieldByName(QString::fromLatin1(coluna)).asFloat() : 0;
    }

private:
    std::unique_ptr<db::Query> q_;
    bool existe_ = false;
};

// A header still being inserted has no stored items to protect, so it is let through without a
// query.
void destinoComItens(db::Query& q) {
    if (q.state() == db::DataSetState::Insert) return;
    const db::Field& destino = q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO_DESTINO"));
    if (db::sameValue(destino.value(), destino.oldValue())) return;
    // The items are counted under the old year and number, the key they are stored with, even if
    // the row's key has been edited. Changing the destination from 3 to 5 with two items stored
    // counts 2 and is refused.
    auto itens = AbreConsulta(sql::kItensDaRequisicao,
                      {{QStringLiteral("ano"), q.fieldByName(QStringLiteral("ANO_REQUISICAO")).oldValue()},
                       {QStringLiteral("numero"), q.fieldByName(QStringLiteral("NUMERO_REQUISICAO")).oldValue()}});
    if (itens->field(0).asFloat() > 0)
        recusa(ui::MsgKind::Warning,
               QStringLiteral("O Almoxarifado destino não pode ser modificado, pois existem itens nesta "
                              "Requisição.\rPara alterar o Almoxarifado Destino é necessário excluir os Itens"));
}

void transferencia(db::Query& q) {
    db::Field& origem = q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO_ORIGEM"));
    db::Field& destino = q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO_DESTINO"));
    const QString texto = QStringLiteral(
        "Para Requisições com o Tipo de Movimentação Configurado como Transferência é Obrigatório Informar o "
        "%1.\r Por favor verifique!");
    if (vazio(&origem)) recusa(ui::MsgKind::Warning, texto.arg(QStringLiteral("Almoxarifado Origem")));
    if (vazio(&destino)) recusa(ui::MsgKind::Warning, texto.arg(QStringLiteral("Almoxarifado Destino")));
    // Compared only once both are known to be filled, so two empty warehouses get the message
    // about the missing origin and not this one.
    if (db::sameValue(origem.value(), destino.value()))
        recusa(ui::MsgKind::Warning,
               QStringLiteral("O Almoxarifado origem não pode ser o mesmo do Almoxaridado destino.\r Por favor "
                              "verifique!"));
}

void funcionarioDoCriador(db::Query& q, const ContextoCabecalho& c) {
    if (q.state() != db::DataSetState::Insert) return;
    db::Field& funcionario = q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    // Null and 0 both mean that no employee was given.
    if (!funcionario.isNull() && funcionario.asFloat() != 0) return;
    const QVariant codigo = BuscaCampo(QStringLiteral("ORBEX_RH.FUNCIONARIO"), QStringLiteral("CODIGO_FUNCIONARIO"),
                                       QStringLiteral("USERNAME"), QString(), c.usuario);
    // A user with no employee leaves the column null; converting the null directly would have
    // stored 0.
    funcionario.setValue(codigo.isNull() ? QVariant() : QVariant(codigo.toDouble()));
}

void tipoDeSaida(db::Query& q, const TipoDoCabecalho& tipo, const QString& classificacao) {
    // Existence comes first: a missing type reads as empty text and would otherwise be refused
    // with the message about the operation.
    if (!tipo.existe()) recusa(ui::MsgKind::Error, QStringLiteral("Tipo Movimentação não cadastrada ! "));
    if (tipo.texto("OPERACAO") != QLatin1String("S"))
        recusa(ui::MsgKind::Error,
               QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação de operação = \"Saída\" ! "));
    if (classificacao != QLatin1String("R") && classificacao != QLatin1String("T"))
        recusa(ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação com "
                                                  "classificação = \"Requisição\" ou \"Transferência\" ! "));
    db::Field& documento = q.fieldByName(QStringLiteral("DOCUMENTO_INTEGRACAO"));
    // A document typed under an earlier movement type is dropped when the present type does not
    // ask for one.
    if (tipo.numero("INFORMAR_DOCUMENTO_INTEGRACAO") != 1) return documento.clear();
    if (vazio(&documento)) recusa(ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Deve ser informado o Documento Integração! "));
}

void ordemDeServico(db::Query& q, const TipoDoCabecalho& tipo) {
    db::Field& sequencial = q.fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    if (tipo.numero("INFORMAR_ORDEM_SERVICO") != 1) {
        sequencial.clear();
        limpa(q, "DESC_OS_MANUTENCAO_INDUSTRIAL");
        limpa(q, "DESC_OS_FROTAS");
        return;
    }
    // For type "I" the user gives the order's number, while the row stores its sequential, so the
    // number is resolved within the header's company.
    if (tipo.texto("ORDEM_SERVICO") == QLatin1String("I")) {
        const db::Field* numeroOs = q.findField(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL"));
        auto ordem = AbreConsulta(sql::kOrdemIndustrialDaEmpresa,
                          {{QStringLiteral("numero"), numeroOs ? numeroOs->value() : QVariant()},
                           {QStringLiteral("empresa"), q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
        if (!ordem->isEmpty() && !ordem->field(0).isNull()) {
            sequencial.setValue(ordem->field(0).value());
        } else {
            // Without this, the sequential of an earlier order would pass the null test below
            // although the number now in the row was not found.
            sequencial.clear();
            limpa(q, "DESC_OS_MANUTENCAO_INDUSTRIAL");
        }
    }
    if (sequencial.isNull())
        recusa(ui::MsgKind::Warning,
               QStringLiteral("Atenção!\rOrdem de Serviço não Informada!\rInforme a Ordem de Serviço, ou escolha "
                              "uma Movimentação que não exija esta informação!"));
}

// This step follows the window's panel, not the movement type. It runs last because it overwrites
// the sequential that ordemDeServico set or cleared.
void ordemIndustrialDoPainel(db::Query& q, const ContextoCabecalho& c) {
    if (!c.pedeOrdemIndustrial) return;
    const db::Field* numeroOs = q.findField(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL"));
    if (!numeroOs || numeroOs->isNull() || numeroOs->asFloat() == 0)
        recusa(ui::MsgKind::Warning, QStringLiteral("É necessário informar a Ordem de Serviço de Manutenção Industrial!"),
               c.campoOrdemIndustrial);
    // The order of the requisition's own company.
    auto ordem = AbreConsulta(sql::kOrdemIndustrialDaEmpresa,
                      {{QStringLiteral("numero"), numeroOs->value()},
                       {QStringLiteral("empresa"), q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    q.fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).setValue(ordem->isEmpty() ? QVariant() : ordem->field(0).value());
}

}  // namespace

void verificaCabecalho(db::Query& q, const ContextoCabecalho& c) {
    // Comes before any write, so a refusal here leaves the row as the user typed it.
    destinoComItens(q);

    q.fieldByName(QStringLiteral("TIPO_REQUISICAO"))
        .setAsString(QString::fromLatin1(c.listaFuncionarios ? kTipoFuncionarios : kTipoMateriais));

    const TipoDoCabecalho tipo(q);
    // Without a stored type, the row's own classification decides whether
    // it is a transfer (the type check below refuses it anyway).
    const db::Field* doRegistro = q.findField(QStringLiteral("CLASSIFICACAO"));
    const QString classificacao =
        tipo.existe() ? tipo.texto("CLASSIFICACAO") : doRegistro ? doRegistro->asString() : QString();
    // Checked ahead of tipoDeSaida, so a transfer lacking a warehouse is told about that first,
    // whatever the type's operation.
    if (classificacao == QLatin1String("T")) transferencia(q);

    funcionarioDoCriador(q, c);
    q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(c.empresa);
    tipoDeSaida(q, tipo, classificacao);
    ordemDeServico(q, tipo);
    ordemIndustrialDoPainel(q, c);
}

}  // namespace requisicao
