#pragma once
// How a requisition item raises a purchase request for what the warehouse
// cannot cover. The purchase request windows live beside the requisitions,
// not under them, so the item window cannot create them itself: whoever
// assembles the module (the module's load) registers the opener here, and
// the item window calls it. Without an opener the item window tells the user
// that purchase requests cannot be raised from here.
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

}  // namespace requisicao
