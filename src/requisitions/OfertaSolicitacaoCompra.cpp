/*
 * Holds two process-wide openers, each in a function-local static built on first use. Registering
 * replaces the stored one, and the getters return a reference to it, empty until registered, so
 * callers test it before calling.
 */
#include "requisitions/OfertaSolicitacaoCompra.h"

namespace requisicao {

namespace {
AbreSolicitacaoCompra& abridor() {
    static AbreSolicitacaoCompra a;
    return a;
}
AbreListaSolicitacoesCompra& abridorDaLista() {
    static AbreListaSolicitacoesCompra a;
    return a;
}
}  // namespace

void registraSolicitacaoCompra(AbreSolicitacaoCompra a) { abridor() = std::move(a); }

const AbreSolicitacaoCompra& solicitacaoCompraRegistrada() { return abridor(); }

void registraListaSolicitacoesCompra(AbreListaSolicitacoesCompra a) { abridorDaLista() = std::move(a); }

const AbreListaSolicitacoesCompra& listaSolicitacoesCompraRegistrada() { return abridorDaLista(); }

}  // namespace requisicao
