#pragma once
// The requisitions' folder (RequisicaoTest) with what purchase requests
// read. Database user ANA unless a test enters as another.
//
// Identifications: 1 buys, approved at once (CONFIRMA 0); 2 buys, waits for
// approval (CONFIRMA 1); 3 may not be bought (COMPRA 0); 4 buys, CONFIRMA
// null (approved at once).
//
// Family 1 "Material de Escritório": group 1 "Papelaria" (commitment 3101,
// account 1150; stock account of company 1: 1160), group 2 "Limpeza" (its
// own commitment 3104 and the configured commitments 3102 with cost object
// 501 and 3104 without), group 3 "Descontinuados" (inactive), group 4
// "Avulsos" (ATIVO null). Family 2 "Manutenção": group 1 "Peças" (ANA may
// not request purchases of it). ANA may request purchases of family 1's
// groups; BRUNO of group 1 only.
//
// Materials (all stocked in warehouse 10, unit UN, default purchase unit
// CX, released for purchase, identification 1, unless said):
//   100 Papel A4, 101 Caneta Azul (group 1);
//   201 Toner (identification 2), 202 Cola (identification 4),
//   203 Grampo (identification 3), 204 Clipe (not released),
//   205 Régua (no default purchase unit), 206 Tinta Especial
//   (direct application), 207 Pasta (group 3), 208 Rolamento (family 2),
//   209 Etiqueta (blocked: newest history row "B"), 210 Fita (SITUACAO
//   "B" but history "B" then "D": not blocked), 211 Envelope (no history,
//   SITUACAO "B": blocked),
//   212 Pincel (group 4), 213 Detergente (group 2), 214 Esponja (stocked
//   in warehouse 11 only). Material 100 is also stocked in warehouse 20
//   (company 2).
//
// Cost objects: 500 Administração, 501 Manutenção, 502 Produção, 503
// Desativado (inactive), 504 Diretoria. Warehouse 10 charges 500, 11
// charges 501. Employees: ANA (1) owns 500 and may use 501 and 502, may
// change the commitment; BRUNO (2) has no cost object; CARLA (3) owns 502.
//
// Accounts of company 1 (commitment code = CONTA; key in parentheses):
//   3100 (1000) synthetic parent of 3101;
//   3101 (1001) needs a cost object, one linked: 500;
//   3102 (1002) needs a cost object, two linked: 501, 502;
//   3103 (1003) needs none;
//   3104 (1004) needs a cost object, none linked;
//   1150 (1005), 1160 (1008) stock accounts;
//   3105 (1006) commitment inactive; 3106 (1007) commitment not financial.
// Company 2: 3201 (2001). Company 3 is a branch of company 1.
// Work orders (industrial): 8001, 8002 open; 8003 closed; 8004 pre-closed.
#include <QString>
#include <memory>

#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "requisitions/RequisicaoFixture.h"

class SolicitacaoTest : public RequisicaoTest {
protected:
    void SetUp() override;

    // The list window's dataset, on no rows, with its update statements;
    // linhaNova() inserts a row with the new request defaults and a valid
    // request of material 100, warehouse 10, quantity 5, commitment 3101,
    // cost object 500, requester 1, forecast in ten days.
    struct Solicitacoes {
        db::Query query;
        db::UpdateSql update;
    };
    std::unique_ptr<Solicitacoes> solicitacoes();
    // A fresh list dataset (lista_) opened on no rows.
    db::Query& listaVazia();
    db::Query& linhaNova();
    // The stored request (year, number) opened for edit on the list dataset.
    db::Query& linhaGravada(double ano, double numero);
    // Posts, applies and commits the cached update of the row.
    static void grava(db::Query& linha);

    std::unique_ptr<Solicitacoes> lista_;
};
