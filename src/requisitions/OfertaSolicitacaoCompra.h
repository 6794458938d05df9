#pragma once
// How the requisitions reach the purchase requests: a requisition item
// raises a request for what the warehouse cannot cover, and the requisition
// maintenance opens the list of requests. The purchase request windows live
// beside the requisitions, not under them, so the requisition windows cannot
// create them themselves: whoever assembles the module (the module's load)
// registers the openers here, and the requisition windows call them.
// Without an opener the item window tells the user that purchase requests
// cannot be raised from here, and the maintenance does not offer the list.
#include <QVariant>
#include <functional>

class QWidget;

namespace requisicao {

// What the item hands over: the material, the missing quantity and the
// item's cost object.
struct PedidoCompraDoItem {
    QVariant material;
    double quantidade = 0;
    QVariant objetoCusto;
};

// Opens the purchase request (modally) and returns when the user closes it,
// whether or not it was saved.
using AbreSolicitacaoCompra = std::function<void(QWidget* parent, const PedidoCompraDoItem&)>;

void registraSolicitacaoCompra(AbreSolicitacaoCompra abridor);
const AbreSolicitacaoCompra& solicitacaoCompraRegistrada();

// Opens the purchase request list (modally), where the requests are found,
// consulted and changed, and returns when the user closes it.
using AbreListaSolicitacoesCompra = std::function<void(QWidget* parent)>;

void registraListaSolicitacoesCompra(AbreListaSolicitacoesCompra abridor);
const AbreListaSolicitacoesCompra& listaSolicitacoesCompraRegistrada();

}  // namespace requisicao
