#pragma once
// The accounting classification of a purchase request: its commitment (under
// a unified chart of accounts, an accounting account) and its cost object.
// Functions over the request row and a small context; the detail window
// turns their results into the enabling and colours of its fields, and the
// save checks call them too. Every refusal is a ui::Refusal with the focus
// named by the context; every value typed by the user is bound.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace db {
class Query;
}

namespace solicitacao {

// The cost-object rules of one account in a company (Q_ContaContabil).
struct ContaContabil {
    bool existe = false;             // the commitment is an account of the company
    double possuiCentroCusto = 0;    // 1: the account needs a cost object
    double possuiObjetoCusto = 0;    // how many cost objects are linked to it
    QVariant codigoObjetoCusto;      // the linked one when exactly one
    QString descricaoObjetoCusto;    // and its description
    QVariant codigoContaContabil;    // the account's key
};
ContaContabil contaContabil(const QVariant& codigoEmpenho, const QVariant& codigoEmpresa);

// What the cost-object field (and its search button) may do afterwards.
enum class EstadoObjetoCusto { Travado, Editavel };

// verifica_conta_contabil: applies the account's rules for `codigoEmpenho`
// to the row (company CODIGO_EMPRESA, state APROVADO). One linked cost
// object that the account needs fills CODIGO_OBJETO_CUSTO_ORCAMENTO and its
// description and locks the field; an account that needs one otherwise
// leaves it editable (locked on an approved request); an account that needs
// none, or no account, clears the cost object and locks the field. The row
// is put into edit only when a value changes.
EstadoObjetoCusto verificaContaContabil(db::Query& linha, const QVariant& codigoEmpenho);

// What the classification rules need from the detail window.
struct ContextoClassificacao {
    bool planoContasUnificado = false;  // plano_contas_unificado = 1
    bool classificacaoVisivel = true;   // the classification box is shown
    QString usuario;                    // the database user
    // The window's verifica_conta_contabil; when empty, the function above.
    std::function<void(const QVariant& codigoEmpenho)> verificaContaContabil;
    QPointer<QWidget> campoMaterial;
    QPointer<QWidget> campoEmpenho;
    QPointer<QWidget> campoObjetoCusto;
};

// May the user change the commitment (VerificaPermissaoEmpenho): his
// employee's ALTERAR_EMPENHO_SOLICIT_COMPRA is 1; no employee: no.
bool podeAlterarEmpenho(const QString& usuario);

// The commitment of a request raised from a requisition item: the row's
// commitment when the material's group has it configured (Q_Checagem3),
// else the group's own (Q_Checagem2), else none; DESCRICAO_EMPENHO follows.
void empenhoDaSolicitacaoCriada(db::Query& linha);

// The commitment defaulted when the material is entered: with no configured
// commitments for the group, or for a type 1 request, the first account the
// group may use in the company (0 when none); for a type 2 request only when
// exactly one is eligible, and then the commitment exit runs.
void empenhoDoMaterial(db::Query& linha, const ContextoClassificacao& contexto);

// The commitment field's exit (DBEdit14Exit) for the text it shows: only for
// a type 2 request; checks that a material is given, the commitment exists
// and is active, fills DESCRICAO_EMPENHO, applies the account's rules, then
// its cost object from the group (without the unified chart) or its
// eligibility for the material's group in the company.
void saidaEmpenho(db::Query& linha, const QString& texto, const ContextoClassificacao& contexto);

// The cost-object field's exit (DBEdit12Exit) for the text it shows, when
// the box is visible: the cost object exists and is active;
// DESC_OBJETO_CUSTO_ORCAMENTO takes its description.
void saidaObjetoCusto(db::Query& linha, const QString& texto, const ContextoClassificacao& contexto);

// A search list: the statement and its bound values.
struct Pesquisa {
    QStringList sql;
    QList<QPair<QString, QVariant>> parametros;
};

// The commitment search (SpeedButton5Click): refuses without a material;
// every active financial commitment, or under the unified chart the
// accounts the material's group may use in the row's company.
Pesquisa pesquisaEmpenho(db::Query& linha, const ContextoClassificacao& contexto);

// The cost-object search (SpeedButton4Click): the active cost objects the
// user may use; under the unified chart, first the account's rules apply,
// and an account with several linked cost objects keeps only those.
Pesquisa pesquisaObjetoCusto(db::Query& linha, const ContextoClassificacao& contexto);

}  // namespace solicitacao
