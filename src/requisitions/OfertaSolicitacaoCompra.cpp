#include "requisitions/OfertaSolicitacaoCompra.h"

namespace requisicao {

namespace {
AbreSolicitacaoCompra& abridor() {
    static AbreSolicitacaoCompra a;
    return a;
}
}  // namespace

void registraSolicitacaoCompra(AbreSolicitacaoCompra a) { abridor() = std::move(a); }

const AbreSolicitacaoCompra& solicitacaoCompraRegistrada() { return abridor(); }

}  // namespace requisicao
