#pragma once
// The rules of a requisition item, whichever window posts it, as functions
// over the item row and a small context: no window is needed to run them.
//
// - preencheItemNovo: the defaults of a new item row.
// - verificaItem: the checks an item passes before it is posted, in order
//   (asset clean-up, unit conversion, automatic approval, cost object,
//   quantity, value, warehouse, stock, blocked material, commitment, group
//   commitment, asset, consumption quota, accounting account, material,
//   commitment allowed for the material). The first check that fails throws
//   a ui::Refusal with its message (and the control to focus, when the
//   context names one); the quantity check throws a plain error instead,
//   which the error dialog shows. The automatic approval records the
//   authoriser with its own commit: it stays when a later check refuses.
// - the warehouse and accounting rules the item window and the checks share
//   (default warehouse, warehouse check, account of a commitment, the
//   commitment check of the item window, the lookups' statements).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace db {
class Query;
}

namespace requisicao {

// The account a commitment code stands for under the unified chart of
// accounts, in the requisition's company (or the company it is a branch of).
struct ContaContabil {
    bool existe = false;              // the query gave a row
    int possuiCentroCusto = 0;        // 1: the account takes a cost object
    int possuiObjetoCusto = 0;        // cost objects in its apportionment table
    QVariant codigoObjetoCusto;       // the only one of them, else null
    QString descricaoObjetoCusto;     // its description
    QVariant codigoContaContabil;     // the account's key
};

// What the item rules read besides the item row. The item window fills it;
// a test fills it by hand.
struct ContextoItem {
    // The header row (the list window's Q_Requisicao), with the columns of
    // the header list statements.
    db::Query* cabecalho = nullptr;
    // The database user (UsuarioDoBanco).
    QString usuario;
    // The company current in the list window's Q_Empresa.
    double empresa = 0;
    // The list window's permiteAlterarRequisicao.
    bool permiteAlterarRequisicao = false;
    // The detail window shows its destination warehouse (a transfer).
    bool transferencia = false;
    // The employee typed in the item window (0 when none or hidden).
    double funcionario = 0;
    // The movement type asks for an asset (the item window's asset panel).
    bool pedeBem = false;
    // The item window's copy of the configuration value
    // plano_contas_unificado.
    int planoContasUnificado = 0;
    // Controls a refusal sends the user to (may be null).
    QPointer<QWidget> campoBem;      // the asset edit
    QPointer<QWidget> campoEmpenho;  // the commitment or account edit
    // Loads the account of a commitment and applies it to the row (see
    // verificaContaContabil); the item window sets it so its cost-object
    // controls follow. Empty: verificaContaContabil alone.
    std::function<ContaContabil(db::Query& item, const QVariant& codigoEmpenho)> carregaConta;
};

// ---- the item row

// Defaults of a new item row (cost object of the employee or the user, year
// and number, approved quantity 0, the origin warehouse of a transfer, the
// header's asset, the creating user).
void preencheItemNovo(db::Query& item, const ContextoItem& contexto);

// The checks, in order, on the current row of `item` (insert or edit state).
void verificaItem(db::Query& item, const ContextoItem& contexto);

// ---- warehouse

// The default warehouse of a material in a company: its own warehouse when
// it is in the company and stocked there, else the first stocked warehouse
// of the company, else the company's central warehouse.
struct AlmoxarifadoPadrao {
    QVariant codigo;  // null when none was found
    QString nome;
    // Set when the user is to be told something; `interrompe` when the
    // operation stops there (a default that has no name).
    QString mensagem;
    bool interrompe = false;
};
AlmoxarifadoPadrao almoxarifadoPadrao(double material, double empresa);

// The warehouse check: the name of a warehouse the company may pick that
// holds an active stock record of the material; otherwise an empty name and
// the message saying why.
struct ResultadoAlmoxarifado {
    QString nome;
    QString mensagem;
};
ResultadoAlmoxarifado validaAlmoxarifado(const QVariant& codigoAlmoxarifado, double empresa,
                                         const QVariant& codigoMaterial);

// ---- accounting

// Loads the account of a commitment code for a company.
ContaContabil contaContabil(const QVariant& codigoEmpenho, double empresa);

// Loads the account of `codigoEmpenho` for the header's company and applies
// it to the item row (put in edit state when browsing): exactly one
// apportionment cost object fixes the row's cost object and its
// description; an account that takes no cost object clears them.
ContaContabil verificaContaContabil(db::Query& item, const ContextoItem& contexto,
                                    const QVariant& codigoEmpenho);

// The commitment check of the item window's save and of leaving the
// commitment field: `textoEmpenho` and `textoMaterial` are what the two
// edits show. Fills the row's commitment description; throws a Refusal.
void validaContaContabil(db::Query& item, const ContextoItem& contexto, const QString& textoEmpenho,
                         const QString& textoMaterial);

// The label of the commitment field and of its messages.
QString rotuloEmpenho(int planoContasUnificado);

// ---- lookups: statements with their bound values

struct Pesquisa {
    QString sql;
    QVariantMap parametros;
};
// Commitments (or accounts) allowed for a material: result column 2 is the
// code.
Pesquisa pesquisaEmpenhos(const QVariant& codigoMaterial, double empresa, int planoContasUnificado);
// Cost objects the user may charge the item to: result column 2 is the code.
Pesquisa pesquisaObjetosCusto(const ContextoItem& contexto, const QVariant& codigoMaterial,
                              const QVariant& codigoEmpenho, const ContaContabil& conta);
// Warehouses of the company holding an active stock record of the material:
// result column 2 is the code.
Pesquisa pesquisaAlmoxarifados(const QVariant& codigoMaterial, double empresa);

}  // namespace requisicao
