#pragma once
// A purchase request raised from a requisition item whose warehouse cannot
// cover the quantity asked: the request opens in the detail window filled
// with the item's material, the missing quantity, the item's cost object
// and the user's employee as requester. The user saves it or not there;
// nothing comes back to the caller.
#include <QVariant>

class QWidget;

namespace solicitacao {

// Creates the purchase request list window (which creates the detail
// window), looks up the current user's employee (0 without one), opens the
// company list, runs the detail window's CriaSolicitacao on the list's
// MainTable and releases the list window when the detail window closes,
// however it ends.
void abreSolicitacaoDoItem(QWidget* parent, const QVariant& material, double quantidade, const QVariant& objetoCusto);

}  // namespace solicitacao
