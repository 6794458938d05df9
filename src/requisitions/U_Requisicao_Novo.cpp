#include "requisitions/U_Requisicao_Novo.h"

#include "requisitions/U_Requisicao_Novo_Detalhe.h"

TF_Requisicao_Novo* F_Requisicao_Novo = nullptr;

TF_Requisicao_Novo::TF_Requisicao_Novo(QWidget* parent) : TF_EntryGrid2(parent) {
    setObjectName(QStringLiteral("F_Requisicao_Novo"));
}

void TF_Requisicao_Novo::FormCreate() { TF_EntryGrid2::FormCreate(); }
void TF_Requisicao_Novo::FormShow() { TF_EntryGrid2::FormShow(); }
void TF_Requisicao_Novo::FormClose() {}
void TF_Requisicao_Novo::FormDestroy() { TF_EntryGrid2::FormDestroy(); }
void TF_Requisicao_Novo::localiza() {}
void TF_Requisicao_Novo::CheckNAtendidasClick() {}
void TF_Requisicao_Novo::B_NovoClick() {}
void TF_Requisicao_Novo::B_AlteraClick() {}
void TF_Requisicao_Novo::B_ExcluiClick() {}
void TF_Requisicao_Novo::B_FiltroClick() {}
void TF_Requisicao_Novo::B_PrintClick() {}
void TF_Requisicao_Novo::sbAprovarClick() {}
void TF_Requisicao_Novo::sbConsultarClick() {}
void TF_Requisicao_Novo::b_tipoClick() {}
void TF_Requisicao_Novo::edtTipoMovimentacaoExit() {}
void TF_Requisicao_Novo::DBGrid1TitleClick(int) {}
void TF_Requisicao_Novo::DBGrid1DblClick() {}
void TF_Requisicao_Novo::Q_RequisicaoAfterInsert() {}
void TF_Requisicao_Novo::Q_RequisicaoBeforePost() {}
void TF_Requisicao_Novo::Q_RequisicaoBeforeDelete() {}
void TF_Requisicao_Novo::Q_RequisicaoAfterScroll() {}
void TF_Requisicao_Novo::Q_RequisicaoAfterEdit() {}
void TF_Requisicao_Novo::Q_RequisicaoAfterOpen() {}
bool TF_Requisicao_Novo::permiteAlterarRequisicao() { return false; }
bool TF_Requisicao_Novo::permiteAlterarRequisicaoContabil() { return false; }
int TF_Requisicao_Novo::excluir_requisicao() const { return 0; }
bool TF_Requisicao_Novo::listaFuncionarios() const { return false; }
double TF_Requisicao_Novo::empresaEscolhida() const { return 0; }
void TF_Requisicao_Novo::AbreAprovacao(bool, const QString&) {}
void TF_Requisicao_Novo::regrasDosBotoes() {}
void TF_Requisicao_Novo::atribuiFiltrosEAbre(int) {}
bool TF_Requisicao_Novo::confirmaUsuario() { return true; }
bool TF_Requisicao_Novo::pertenceAoUsuarioOuSubordinado() { return false; }
void TF_Requisicao_Novo::mostraCancelamento() {}
