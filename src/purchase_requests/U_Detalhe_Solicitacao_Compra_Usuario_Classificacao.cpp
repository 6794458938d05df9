// The classification box of the purchase request detail: the commitment
// (or account) and cost-object fields, their exits and searches, and what
// the save checks read from the window. The rules are the classification
// functions; this unit hands them the row and the window's context and
// shows their results in the fields.
#include <QGroupBox>
#include <QLabel>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/ClassificacaoSolicitacao.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/VerificaSolicitacao.h"

// Asks podeAlterarEmpenho about the database user and switches the commitment field, its search
// and its caption together. Disabling greys the field, whereas travaObjetoCusto makes the cost
// object read-only, so its text can still be selected.
void TF_Detalhe_Solicitacao_Compra_Usuario::VerificaPermissaoEmpenho() {
    const bool pode = solicitacao::podeAlterarEmpenho(UsuarioDoBanco());
    DBEdit14->setEnabled(pode);
    SpeedButton5->setEnabled(pode);
    Label15->setEnabled(pode);
}

// Only the state Travado locks the cost object; any other result unlocks it, even if an earlier
// commitment had locked it. Without a row or an active query it returns early and leaves the last
// lock as it was. The code comes in as a parameter because the rules call this through the
// callback set in both contexts.
void TF_Detalhe_Solicitacao_Compra_Usuario::verifica_conta_contabil(const QVariant& codigo_empenho) {
    db::Query* q = linha();
    if (!q || !q->isActive()) return;
    travaObjetoCusto(solicitacao::verificaContaContabil(*q, codigo_empenho) == solicitacao::EstadoObjetoCusto::Travado);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::travaObjetoCusto(bool travado) {
    objetoCustoTravado_ = travado;
    // Read-only keeps the code selectable; the search has to go off as well, since it is another
    // way to fill the same field.
    DBEdit12->setReadOnly(travado);
    SpeedButton4->setEnabled(!travado);
}

// Built afresh for each exit or search, since the flags and the user are copies of that moment.
// The callback captures this and the field pointers belong to the window, so a context must not
// outlive it.
solicitacao::ContextoClassificacao TF_Detalhe_Solicitacao_Compra_Usuario::contextoClassificacao() {
    solicitacao::ContextoClassificacao c;
    c.planoContasUnificado = plano_contas_unificado == 1;
    c.classificacaoVisivel = GroupBox1->isVisibleTo(this);
    c.usuario = UsuarioDoBanco();
    c.verificaContaContabil = [this](const QVariant& empenho) { verifica_conta_contabil(empenho); };
    c.campoMaterial = DBEdit2;
    c.campoEmpenho = DBEdit14;
    c.campoObjetoCusto = DBEdit12;
    return c;
}

solicitacao::ContextoSolicitacao TF_Detalhe_Solicitacao_Compra_Usuario::contextoVerificacao() {
    solicitacao::ContextoSolicitacao c;
    c.utilizaBaixa = Utiliza_Baixa_Solicit_Compra == 1;
    c.planoContasUnificado = plano_contas_unificado == 1;
    c.classificacaoVisivel = GroupBox1->isVisibleTo(this);
    c.usuario = UsuarioDoBanco();
    c.textoEmpenho = DBEdit14->text();
    // Lets the checks run the commitment exit themselves. textoEmpenho was copied before that, so
    // it keeps the text of the moment the context was built even if the exit changes the field.
    c.saidaEmpenho = [this] { DBEdit14Exit(); };
    c.verificaContaContabil = [this](const QVariant& empenho) { verifica_conta_contabil(empenho); };
    c.solicitacoesPendentes = stSolicitacoesPendentes->text();
    c.ordensPendentes = stOrdensPendentes->text();
    c.formatoData = QStringLiteral("dd/MM/yyyy");
    c.campoMaterial = DBEdit2;
    c.campoAlmoxarifado = DBEdit13;
    c.campoQuantidade = DBEdit3;
    c.campoEmpenho = DBEdit14;
    c.campoObjetoCusto = DBEdit12;
    c.campoPrevisao = AdrockDBDateTimeEdit2;
    c.campoSolicitante = DBEdit11;
    return c;
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit() {
    db::Query* q = linha();
    if (!q || !q->isActive()) return;
    solicitacao::saidaEmpenho(*q, DBEdit14->text(), contextoClassificacao());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit() {
    db::Query* q = linha();
    if (!q || !q->isActive()) return;
    solicitacao::saidaObjetoCusto(*q, DBEdit12->text(), contextoClassificacao());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton5Click() {
    db::Query* q = linha();
    if (!q || !q->isActive()) return;
    const solicitacao::Pesquisa p = solicitacao::pesquisaEmpenho(*q, contextoClassificacao());
    QVariantMap parametros;
    // insert replaces the value of an equal key, so a parameter named twice in the list reaches
    // the search with its last value.
    for (const auto& [nome, v] : p.parametros) parametros.insert(nome, v);
    pesquisa(DBEdit14, QStringLiteral("CODIGO_EMPENHO"), p.sql.join(QLatin1Char('\n')), parametros, 2,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton4Click() {
    db::Query* q = linha();
    if (!q || !q->isActive()) return;
    const solicitacao::Pesquisa p = solicitacao::pesquisaObjetoCusto(*q, contextoClassificacao());
    QVariantMap parametros;
    for (const auto& [nome, v] : p.parametros) parametros.insert(nome, v);
    pesquisa(DBEdit12, QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"), p.sql.join(QLatin1Char('\n')), parametros, 2,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit);
}
