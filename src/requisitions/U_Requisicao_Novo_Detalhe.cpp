#include "requisitions/U_Requisicao_Novo_Detalhe.h"

#include "requisitions/U_Requisicao_Novo.h"

TF_Requisicao_Novo_Detalhe* F_Requisicao_Novo_Detalhe = nullptr;

TF_Requisicao_Novo_Detalhe::TF_Requisicao_Novo_Detalhe(TF_Requisicao_Novo* lista)
    : TF_DetailGrid2(lista), lista_(lista) {
    setObjectName(QStringLiteral("F_Requisicao_Novo_Detalhe"));
}

void TF_Requisicao_Novo_Detalhe::FormCreate() { TF_DetailGrid2::FormCreate(); }
void TF_Requisicao_Novo_Detalhe::FormShow() { TF_DetailGrid2::FormShow(); }
void TF_Requisicao_Novo_Detalhe::FormActivate() { TF_DetailGrid2::FormActivate(); }
void TF_Requisicao_Novo_Detalhe::FormClose(bool& CanClose) { TF_DetailGrid2::FormClose(CanClose); }
void TF_Requisicao_Novo_Detalhe::FormDestroy() { TF_DetailGrid2::FormDestroy(); }
void TF_Requisicao_Novo_Detalhe::B_NovoClick() { TF_DetailGrid2::B_NovoClick(); }
void TF_Requisicao_Novo_Detalhe::B_PrintClick() {}
void TF_Requisicao_Novo_Detalhe::DBEdit2Exit() {}
void TF_Requisicao_Novo_Detalhe::DBEdtAlmoxOrigemExit() {}
void TF_Requisicao_Novo_Detalhe::DBEdit3Exit() {}
void TF_Requisicao_Novo_Detalhe::DBEdit5Exit() {}
void TF_Requisicao_Novo_Detalhe::DBEdit4Exit() {}
void TF_Requisicao_Novo_Detalhe::DBEdit6Exit() {}
void TF_Requisicao_Novo_Detalhe::edtBemExit() {}
void TF_Requisicao_Novo_Detalhe::b_movimentacaoClick() {}
void TF_Requisicao_Novo_Detalhe::b_almoxarifadoOrigemClick() {}
void TF_Requisicao_Novo_Detalhe::SpeedButton1Click() {}
void TF_Requisicao_Novo_Detalhe::b_pesquisaOrdemServicoFrotasClick() {}
void TF_Requisicao_Novo_Detalhe::b_pesquisaOrdemServicoManutencaoIndustrialClick() {}
void TF_Requisicao_Novo_Detalhe::SpeedButton6Click() {}
void TF_Requisicao_Novo_Detalhe::btnBemClick() {}
void TF_Requisicao_Novo_Detalhe::Q_Item_RequisicaoAfterOpen() {}
void TF_Requisicao_Novo_Detalhe::MostraFuncionario() {}
void TF_Requisicao_Novo_Detalhe::AtivaFamilia_Grupo(double) {}
bool TF_Requisicao_Novo_Detalhe::ExisteItemAprovado(int, int) { return false; }
bool TF_Requisicao_Novo_Detalhe::requisicaoFechada() const { return false; }
void TF_Requisicao_Novo_Detalhe::preencheCampo(ui::DBEdit*, const QString&, const QVariant&,
                                               void (TF_Requisicao_Novo_Detalhe::*)()) {}
void TF_Requisicao_Novo_Detalhe::mostraColunasRecepcao(bool) {}
