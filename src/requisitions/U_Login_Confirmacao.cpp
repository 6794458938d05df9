#include "requisitions/U_Login_Confirmacao.h"

TF_Login_Confirmacao::TF_Login_Confirmacao(QWidget* parent) : TFilter(parent) {
    setObjectName(QStringLiteral("F_Login_Confirmacao"));
}

void TF_Login_Confirmacao::FormActivate() {}
void TF_Login_Confirmacao::FormShow() { TFilter::FormShow(); }
void TF_Login_Confirmacao::FormKeyPress(QChar&) {}
void TF_Login_Confirmacao::B_OKClick() {}
void TF_Login_Confirmacao::B_CancelaClick() {}
void TF_Login_Confirmacao::UsuarioExit() {}
void TF_Login_Confirmacao::FormClose() {}
bool TF_Login_Confirmacao::permiteClienteDevRomaneio() { return false; }
void TF_Login_Confirmacao::hideEvent(QHideEvent* e) { TFilter::hideEvent(e); }
