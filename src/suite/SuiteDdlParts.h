#pragma once
// The DDL of each suite schema file, one script per schema. Every object is
// created with its schema-qualified name; foreign keys, triggers and stored
// views only reach tables of their own file, so links between schemas are
// plain columns (and views over several files are session views).
//
// Conventions: numbers are NUMBER (flags NUMBER(1) holding 0 or 1, null
// counting as 0 where the module says so), texts VARCHAR2(n), dates DATE
// (day numbers), files and pictures BLOB. Every key column is declared NOT
// NULL (SQLite would otherwise accept a null key). Constraints are named
// PK_, FK_, UK_ and CK_ after their table, indexes IX_.

namespace suite::ddl {

const char* orbexScript();     // ORBEX: configuration, session hand-off, rights
const char* orbexMatScript();  // ORBEX_MAT: materials, stock, requisitions, purchases
const char* orbexFisScript();  // ORBEX_FIS: companies, accounts, assets
const char* orbexGerScript();  // ORBEX_GER: cost objects, commitments
const char* orbexRhScript();   // ORBEX_RH: employees
const char* orbexFroScript();  // ORBEX_FRO: fleet equipment and service orders
const char* orbexManScript();  // ORBEX_MAN: industrial maintenance
const char* orbexFinScript();  // ORBEX_FIN: customers
const char* orbexVenScript();  // ORBEX_VEN: sales products

// Session view ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO (reads ORBEX_MAT and
// ORBEX_MAN, so it cannot be stored in either file).
const char* solicitacaoCompraUsuarioView();

}  // namespace suite::ddl
