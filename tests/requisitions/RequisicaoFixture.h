#pragma once
// The module loaded and synchronised with a host session on a small folder
// of requisitions. The server and local clocks stand still at
// 10/12/2026 10:00 (kHoje), so the list's default period is 11/10/2026 to
// 10/12/2026.
//
// Companies: 1 "Metalúrgica Ação Ltda" (cancels automatically after 30 days,
// default movement type 1), 2 "Comércio Beta S.A." (no automatic
// cancellation, default type 2), 3 without materials parameters (never
// listed).
//
// People (database user, employee code, rights):
//   ANA 1 (no rights), superior of CARLA; BRUNO 2, superior of ANA;
//   CARLA 3; DIRCEU 4 (EXCLUIR_REQUISICAO 1, prefers movement type 2);
//   EVA 5 (PERMITE_ALTERAR_REQUISICAO 1). Passwords are set by the tests
//   that need them (defineSenha).
//
// Movement types: 1 plain requisition; 2 requires a cost object;
// 3 transfer; 4 transfer that must be received; 5 fleet service order;
// 6 industrial service order; 7 customer (Gerar_Nota_Saida); 8 asset;
// 9 integration document; 10 customer (gerar_titulo_receber); 50 an entry
// (operation "E"); 60 an output classified "P"; 61 an output without
// classification.
//
// Warehouses 10 "Almoxarifado Central", 11 "Almoxarifado Oficina" (company
// 1), 12 inactive, 20 of company 2. Fleet: equipment 1 "Caminhão Basculante"
// (asset 9000, active) with open order 7001 and closed order 7002;
// equipment 2 "Empilhadeira" (asset 9001, inactive). Industrial: object
// "TAG-01 Prensa Hidráulica" (asset 9002), order number 501 (sequential
// 8001, company 1, "Troca de rolamento"), number 502 (sequential 8002,
// company 2). Customer 1 "Cliente Alfa Ltda". Material 100 "Papel A4" (unit
// UN, family 1, group 1), 101 "Caneta Azul".
//
// Requisitions of year 2026 (company 1 unless said; days before kHoje):
//   1001 ANA   -1  type 1  open, no items
//   1002 CARLA -2  type 1  open, no items
//   1003 BRUNO -3  type 1  open, no items
//   1004 ANA   -4  type 1  attended, approved by BRUNO, one item
//   1005 ANA   -5  type 1  cancelled yesterday (not expired)
//   1006 ANA  -45  type 1  cancelled (expired: -45 + 30 < today)
//   1007 ANA   -6  type 1  attended and cancelled
//   1008 ANA   -2  employee requisition ("F") for CARLA
//   1009 ANA -100  type 1  open, outside the default period
//   1010 ANA   -1  company 2, type 2, open
//   1011 ANA   -3  type 3 transfer 10 -> 11, open, two items (100 and 101)
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "module/ModuleFixture.h"

class RequisicaoTest : public ModuleTest {
protected:
    static QDate hoje() { return QDate(2026, 12, 10); }
    static QDateTime kHoje() { return QDateTime(hoje(), QTime(10, 0)); }

    void SetUp() override;
    void TearDown() override;

    // Works as another database user from now on: a new host session is
    // synchronised with the module.
    void entraComo(const QString& usuario);
    // Gives a database user a password.
    void defineSenha(const QString& usuario, const QString& senha);
    // Sets a column of ORBEX.CONFIG_ORBEX.
    void config(const QString& coluna, int valor);
    // Runs plain statements as the owner (fixture changes).
    void exec(const QString& sql) { folder.execRaw(sql.toUtf8().constData()); }
    // The first column of the first row of a statement run through the
    // module's database (Null without a row).
    static QVariant valor(const QString& sql);
    // Whether a requisition of year 2026 with this number is stored.
    static bool existe(double numero);

    testsupport::ScriptedMessages messages;
    testsupport::ScriptedModal modal;

private:
    std::unique_ptr<testsupport::FixedLocalClock> clock_;
};
