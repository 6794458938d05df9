#pragma once
// The checks a requisition header passes before it is saved, whichever window
// posts it, as one function over the row and a small context: no window is
// needed to run them. In order:
//   1. an existing header keeps its destination warehouse while it has items;
//   2. the kind (TIPO_REQUISICAO) follows the list;
//   3. a transfer names two different warehouses;
//   4. a new header without an employee is for the window user's employee;
//   5. the company is the list's;
//   6. the movement type exists, is an output classified as requisition or
//      transfer, and has its integration document when it asks for one (and
//      none otherwise);
//   7. a movement type that asks for a service order has one (an industrial
//      order is looked up in the header's own company);
//   8. when the detail window asks for the industrial order, it is given.
// The first check that fails throws a ui::Refusal with its message, its kind,
// the caption "Atenção" and, for the industrial order, the control to focus;
// the row stays in edit state. Checks 2, 4, 5, 6, 7 and 8 also fill
// or clear the values they decide.
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace db {
class Query;
}

namespace requisicao {

struct ContextoCabecalho {
    // The list shows employee requisitions ("Funcionários" visible and
    // checked): the kind is "F", else "A".
    bool listaFuncionarios = false;
    // The window user ("select user from dual" at the list's creation).
    QString usuario;
    // The company chosen in the list (0 when none is).
    double empresa = 0;
    // The detail window shows its industrial maintenance order panel.
    bool pedeOrdemIndustrial = false;
    // The control a missing industrial order sends the user to.
    QPointer<QWidget> campoOrdemIndustrial;
};

// Runs the checks on the current row of `cabecalho` (in insert or edit
// state, with the columns of the header list statements).
void verificaCabecalho(db::Query& cabecalho, const ContextoCabecalho& contexto);

// The statements the checks read, with their parameters.
namespace sql {
// :ano, :numero
inline const QStringList kItensDaRequisicao{
    QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO"),
    QStringLiteral(" WHERE ano_requisicao = :ano AND numero_requisicao = :numero"),
};
// :tipo
inline const QStringList kTipoMovimentacaoDoCabecalho{
    QStringLiteral("SELECT CODIGO_TIPO_MOVIMENTACAO, OPERACAO, CLASSIFICACAO,"),
    QStringLiteral("       INFORMAR_DOCUMENTO_INTEGRACAO, INFORMAR_ORDEM_SERVICO, ORDEM_SERVICO"),
    QStringLiteral("  FROM ORBEX_MAT.TIPO_MOVIMENTACAO"),
    QStringLiteral(" WHERE CODIGO_TIPO_MOVIMENTACAO = :tipo"),
};
// :numero, :empresa
inline const QStringList kOrdemIndustrialDaEmpresa{
    QStringLiteral("SELECT SEQUENCIAL_ORDEM_SERVICO FROM ORBEX_MAN.ORDEM_SERVICO"),
    QStringLiteral(" WHERE NUMERO_ORDEM_SERVICO = :numero AND CODIGO_EMPRESA = :empresa"),
};
}  // namespace sql

}  // namespace requisicao
