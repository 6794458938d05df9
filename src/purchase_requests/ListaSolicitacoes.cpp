/*
 * Runs the list window modally and leaves its release to a local guard, whose destructor calls
 * Free() on normal return and on exception alike.
 */
#include "purchase_requests/ListaSolicitacoes.h"

#include "platform/ui/ModalRunner.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"

namespace solicitacao {

void abreListaSolicitacoes(QWidget* parent) {
    auto* lista = framework::CreateForm<TF_Solicitacao_Compra_Usuario>(parent);
    struct Libera {
        TF_Solicitacao_Compra_Usuario* w;
        ~Libera() { w->Free(); }
    } libera{lista};
    ui::ModalRunner::exec(lista);
}

}  // namespace solicitacao
