#pragma once
// Requisition items on the requisition fixture (RequisicaoFixture.h), with
// the reference data their rules read, and a header and item dataset wired
// as the detail window wires them: new rows get the item defaults, every
// post runs the item checks, and a save posts, applies and commits in one
// transaction (rolled back when a check refuses).
//
// Cost objects: 500 "Administração" (ANA's own), 501 "Manutenção" (linked
// to ANA), 502 "Diretoria" (nobody's), 503 "Obras" (linked to ANA; an asset
// written off is tied to it). CARLA's own is 501; BRUNO has none.
// Group rights: ANA requisitions in every group, approves none; BRUNO
// approves group (1,1).
//
// Groups: (1,1) "Papelaria" (commitments registered per cost object),
// (1,2) "Ferramentas" (fixed commitment 702 only), (1,3) "Limpeza" (every
// commitment allowed), (2,1) "Combustível" of family 2, under quotas.
// Commitments (code = account CONTA under the unified chart):
//   700 registered for (1,1) with 500 and 501, for (1,3) with 500, and for
//       (2,1) with 500, 501 and 503; account of company 1 without apportionment
//   701 inactive
//   702 the fixed commitment of (1,2); account with one apportionment cost
//       object (501)
//   703 registered for (1,1) without cost object; account that takes no
//       cost object
//   704 registered for (1,1) with 500; account apportioned to 501 and 503
//   705 registered for (1,1) with 500; account of company 3
//   706 registered for (1,1) with 500, not a financial commitment
//   699 the synthetic parent of the accounts of company 1
// Company 2 is a branch of company 1.
//
// Materials (stock at the fixture's today; unit UN unless said):
//   100 Papel A4 (1,1), own warehouse 11: 1500 in 10 (2 reserved by the
//       open transfer 1011), 40 in 11; a box "CX" holds 10
//   101 Caneta Azul (1,1), own warehouse 20: 30 in 10, inactive in 11
//   102 Grampo (1,1): stocked nowhere
//   103 Graxa (1,3), may go negative: 0 in 10
//   104 Luva (1,1): 10 in 10
//   105 Solvente (1,1): 50 in 10, blocked (latest history entry "B")
//   106 Martelo (1,2): 20 in 10
//   107 Diesel (2,1): 500 in 10; quota of company 1 in 2026: 10 a month for
//       500, 1 a month for 501, none for 503
//   108 Manutenção predial (1,1), a service (TIPO_MATERIAL "S"): 5 in 10
// Assets: 903 written off; 904 tied to cost object 503 and written off.
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>

#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/VerificaItem.h"

class ItemTest : public RequisicaoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the header of requisition `numero` of 2026 and its items.
    void abre(int numero);
    // A new item row (defaults filled) of `material` in warehouse 10, 5 UN,
    // charged to commitment 700.
    void novoItem(double material);
    // Saves the item row as the detail window does; a refusal or error
    // propagates after the transaction was rolled back.
    void grava();
    // grava(), returning what stopped it (null when saved).
    std::exception_ptr tentaGravar();

    // Works under the unified chart of accounts (1) or with commitments (0),
    // in the configuration and in the context.
    void planoUnificado(int valor);

    QVariant item(const char* campo) { return itens.fieldByName(QString::fromUtf8(campo)).value(); }
    void define(const char* campo, const QVariant& v) { itens.fieldByName(QString::fromUtf8(campo)).setValue(v); }
    // Whether requisition `numero` of 2026 stores an item of `material`.
    static bool itemGravado(int numero, double material);

public:  // tables of cases change them through small functions
    requisicao::ContextoItem contexto;
    db::Query cabecalho;
    db::Query itens;
    db::UpdateSql atualizacao;
};
