#pragma once
// The purchase request list opened as a list: the requests of the user's
// companies in a period, by situation, to find, consult, raise, change and
// delete them through the detail window.
class QWidget;

namespace solicitacao {

// Creates the purchase request list window (which creates the detail
// window), shows it modally and releases it when it closes, however it ends.
void abreListaSolicitacoes(QWidget* parent);

}  // namespace solicitacao
