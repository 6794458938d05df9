/*
 * Raises a request from an item without showing the list: the list form is built only for its
 * MainTable, in which the detail window inserts the new row. A local guard frees it on return or
 * exception.
 */
#include "purchase_requests/SolicitacaoDoItem.h"

#include "database/U_Rotinas.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"

namespace solicitacao {

void abreSolicitacaoDoItem(QWidget* parent, const QVariant& material, double quantidade, const QVariant& objetoCusto) {
    auto* lista = framework::CreateForm<TF_Solicitacao_Compra_Usuario>(parent);
    struct Libera {
        TF_Solicitacao_Compra_Usuario* w;
        ~Libera() { w->Free(); }
    } libera{lista};

    auto funcionario = AbreConsulta(sql::kFuncionario, {{QStringLiteral("username"), UsuarioDoBanco()}});
    const double solicitante =
        funcionario->isEmpty() ? 0 : funcionario->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).asFloat();
    // Closing first makes the open run the company query again. It must be open before
    // CriaSolicitacao shows the detail window.
    lista->Q_Empresa->close();
    lista->Q_Empresa->open();
    F_Detalhe_Solicitacao_Compra_Usuario->CriaSolicitacao(lista->MainTable, material.toDouble(), quantidade,
                                                          objetoCusto.toDouble(), solicitante);
}

}  // namespace solicitacao
