#pragma once
// The stock fixture (EstoqueFixture.h) with what adding an item needs, and
// the list and detail windows open on it. Every window shown modally goes to
// the driver of its kind: the detail (naDetalhe), the item window
// (naItem), a search dialog (naPesquisa) or the stock consultation
// (naConsulta).
//
// Cost objects 1 "Administração", 2 "Manutenção", 3 "Desativado" (inactive).
// ANA's record has cost object 1 and is linked to 2; CARLA's has 2.
// Accounts of company 1 (and commitments of the same codes): 3101
// "Material de Consumo" (takes a cost object, no apportionment), 3102
// "Manutenção Predial" (takes a cost object, apportioned to 2 only), 3103
// "Despesas Gerais" (takes none), 3104 inactive.
// Family 1 group 1 may be charged to 3101 (cost objects 1 and 2), 3102 (2)
// and 3103; family 1 group 2 "Limpeza" has the fixed commitment 3101;
// family 2 "EPI" controls consumption quotas.
// Materials (all stocked in warehouse 10 unless said):
//   103 "Detergente" (group 2): 20 on hand;
//   104 "Luva de Látex" (family 2): 100 on hand; monthly quota 10 for cost
//       object 1 in company 1;
//   105 "Motor Elétrico", bought through the purchase process ("PC"): 3;
//   106 "Tinta Spray", blocked: 10;
//   107 "Fita Isolante": a stock record and nothing in it.
// Rights (GRUPO_USUARIO): ANA and EVA requisition every group; BRUNO
// requisitions and approves family 1 group 1 and family 2; DIRCEU none.
// Asset 9000 (the truck) is charged to cost object 2.
#include <functional>

#include "requisitions/EstoqueFixture.h"

class TF_Item_Requisicao_Novo2;
class TF_Requisicao_Novo;
class TF_Requisicao_Novo_Detalhe;

namespace db {
class Field;
}

class ItemJanelaTest : public EstoqueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The list of company 1 opened anew (after entraComo).
    void abreLista();
    // Shows requisition `numero` in the detail window; `fn` runs while it is
    // shown.
    void abre(double numero, const std::function<void()>& fn);
    // Adds an item through the detail's add button; `fn` drives the item
    // window.
    void adiciona(const std::function<void(TF_Item_Requisicao_Novo2*)>& fn);
    // Types `texto` into an edit as a user does (the edit's old text
    // replaced) and leaves it for `proximo`.
    static void digita(QWidget* edit, const QString& texto, QWidget* proximo);
    // The item window made the active window, as a shown window is.
    static void ativa(QWidget* janela);

    // Unified chart of accounts on.
    void planoUnificado() { config(QStringLiteral("PLANO_CONTAS_UNIFICADO"), 1); }
    // A stored item's column (Null without the item).
    static QVariant item(double numero, double material, const QString& coluna);

    TF_Requisicao_Novo* lista = nullptr;
    TF_Requisicao_Novo_Detalhe* detalhe = nullptr;
    std::function<void()> naDetalhe;
    std::function<void(TF_Item_Requisicao_Novo2*)> naItem;
    std::function<int(QWidget*)> naPesquisa;
    std::function<void(QWidget*)> naConsulta;
    bool itemMostrado = false;
    QStringList erros;
};
