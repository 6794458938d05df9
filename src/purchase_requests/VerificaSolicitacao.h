#pragma once
// The rules of a purchase request row, whichever window edits it: the
// defaults of a new request and the checks it passes before it is written,
// as functions over the row and a small context, so they run without a
// window (a context with null controls and empty callbacks is complete).
//
// The checks, in order (the first that fails throws a ui::Refusal with its
// message, kind and focus; the row stays in edit and nothing is written):
//   1. with write-off in use, the material is stocked in the chosen
//      warehouse, in an active group the user may request (type 1: not a
//      direct-application material);
//   2. the warehouse belongs to the company;
//   3. the material is not blocked;
//   4. the user may request purchases of the material's group;
//   5. that group is active;
//   6. a type 1 request takes no direct-application material;
//   7. the material has a default purchase unit, which the row takes;
//   8. the material is released for purchase (DATA_VISTO);
//   9. its identification allows buying it;
//  10. its group is active;
//  11. approval state on the first save: "S" with the server date, or "P"
//      (an edited row first reloads the stored state);
//  12. under the unified chart, an account that needs a cost object takes
//      the user's employee's one when none is given;
//  13. the user may use the cost object (not on a type 1 request whose
//      warehouse has a cost object: check 16 charges that one);
//  14. the quantity is greater than zero;
//  15. under the unified chart, the account's cost-object rules and the
//      account itself are valid for the company;
//  16. a type 1 request takes the group's account and the warehouse's cost
//      object, with their descriptions;
//  17. the commitment field's exit check;
//  18. the forecast delivery date is not before the request date;
//  19. the classification box names a commitment (account);
//  20. the requester is given;
//  21. the warehouse stocks the material;
//  22. a new request with pending requests or orders of the material asks
//      the user to confirm.
// CODIGO_OBJETO_CUSTO takes CODIGO_OBJETO_CUSTO_ORCAMENTO on every save.
// What the checks fill in goes into the row that is written; when a check
// refuses, every column is given back the value it had before the checks.
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace db {
class Query;
}

namespace solicitacao {

// Whether a material is blocked: the newest row of its blocking history has
// TIPO "B" or, without history, its SITUACAO is "B".
bool materialBloqueado(const QVariant& codigoMaterial);

// What a new request's defaults need from the list window.
struct ContextoNova {
    // Company of the current row of Q_Empresa (0 = "<Todos>": the
    // connection's current company is taken).
    double empresaDaLista = 0;
    // The database user (UsuarioDoBanco).
    QString usuario;
};

// MainTableAfterInsert on the row just inserted: employee and cost object
// (with its description, when the row has DESC_OBJETO_CUSTO_ORCAMENTO) of
// the database user, PRIORIDADE 0, company, TIPO 1, the next request number
// (an integer from the request sequence), the workstation's year, FORMA 1
// and the workstation's date and time to the second.
void preencheSolicitacaoNova(db::Query& linha, const ContextoNova& contexto);

// What the detail window provides to the save checks.
struct ContextoSolicitacao {
    // Configuration flags as the detail window read them at its show.
    bool utilizaBaixa = false;          // Utiliza_Baixa_Solicit_Compra = 1
    bool planoContasUnificado = false;  // plano_contas_unificado = 1
    // The classification box (commitment and cost object) is visible.
    bool classificacaoVisivel = true;
    // The database user.
    QString usuario;
    // The text the commitment field shows, and its exit check (check 17;
    // when empty, the rule solicitacao::saidaEmpenho runs on the row).
    QString textoEmpenho;
    std::function<void()> saidaEmpenho;
    // The window's verifica_conta_contabil (check 15), which also sets the
    // cost-object field's state; when empty, solicitacao::verificaContaContabil.
    std::function<void(const QVariant& codigoEmpenho)> verificaContaContabil;
    // "Solicitações Pendentes" and "Ordens Pendentes" as shown ("0,00" and
    // "0.00" are zero; empty counts as zero).
    QString solicitacoesPendentes;
    QString ordensPendentes;
    // How the detail window shows dates (check 18's message).
    QString formatoData = QStringLiteral("dd/MM/yyyy");
    // Where a refusal sends the user (null: the focus stays).
    QPointer<QWidget> campoMaterial;
    QPointer<QWidget> campoAlmoxarifado;
    QPointer<QWidget> campoQuantidade;
    QPointer<QWidget> campoEmpenho;
    QPointer<QWidget> campoObjetoCusto;
    QPointer<QWidget> campoPrevisao;
    QPointer<QWidget> campoSolicitante;
};

// MainTableBeforePost: the twenty-two checks on the row being posted (insert
// or edit state, with the columns of the list statement). Check 22 asks its
// question through ui::MessageDialogs::confirm; No throws db::Abort.
void verificaSolicitacao(db::Query& linha, const ContextoSolicitacao& contexto);

}  // namespace solicitacao
