#include "requisitions/U_Requisicao_Registros.h"

namespace requisicao {

QStringList sqlRequisicoesMateriais() { return {}; }
QStringList sqlRequisicoesFuncionarios() { return {}; }
void configuraAtualizacaoCabecalho(db::UpdateSql&) {}
QStringList sqlItensRequisicao() { return {}; }
void configuraAtualizacaoItens(db::UpdateSql&) {}
int parametroAtendida(bool naoAtendidas, bool atendidas) {
    return naoAtendidas ? (atendidas ? 2 : 0) : (atendidas ? 1 : 3);
}

}  // namespace requisicao
