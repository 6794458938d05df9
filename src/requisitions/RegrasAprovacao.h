#pragma once
// The rules of approving a requisition's items, as functions over rows and a
// small context, so they run without a window:
//   - the quota period of a requisition month for each quota type;
//   - the quota checks of one item (approve one) and of every item (approve
//     all, before anything is changed);
//   - the approver's right on an item's family and group;
//   - approve one, withdraw, approve all and the record of the approver.
// A check that fails throws a ui::Refusal with the system's message; the
// database is then as it was.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace aprovacao {

// First and last month of a quota period inside one year.
struct Periodo {
    int mesInicial = 1;
    int mesFinal = 1;
    bool operator==(const Periodo&) const = default;
};

// The quota period that holds the month `mes` for the quota type `tipo`:
// "M" the month, "B" the pair opened by an odd month, "T" the calendar
// quarter, "S" the half-year, "A" the year, always ending at `mes`. Any
// other type keeps `mesInicialAtual` as the first month.
Periodo periodoDaCota(const QString& tipo, int mes, int mesInicialAtual);
// First day of the period and the first day after it, in `ano`.
QDate inicioDoPeriodo(int ano, const Periodo& p);
QDate fimDoPeriodo(int ano, const Periodo& p);

// The quota figures of an item for the requisition month.
struct Cota {
    std::optional<double> cota, requisitado, consumido, saldo;
    QString tipo;
};

// What the rules need of an item row.
struct ItemAprovacao {
    double material = 0;
    double familia = 0;
    double grupo = 0;
    std::optional<double> objetoCusto;
    double requisitada = 0;
    double aprovada = 0;
    double retirada = 0;
    bool controlaCota = false;
    // The quota row of the item; none when the item has no quota row.
    std::optional<Cota> cota;
    // An approved quantity typed for the item and not stored yet: the one
    // "Aprovar" approves instead of the stored one.
    std::optional<double> digitada;
};

// The requisition being approved and who approves it.
struct ContextoAprovacao {
    double empresa = 0;
    int ano = 0;
    double numero = 0;
    int mes = 1;  // month of the requisition's date
    // The approver, trimmed and in upper case (matched against GRUPO_USUARIO).
    QString nomeUsuario;
};

// ---- checks over rows
// The quota balance left for the item: the quota's balance plus what the
// item itself already holds of it (approved less withdrawn), since the
// balance already counts an approved item and must not count it twice.
double saldoParaOItem(const ItemAprovacao& item);
// The quantity "Aprovar" approves: the typed quantity, else the stored one;
// other than 0 it stays, 0 becomes the requested quantity; below 0 it is
// refused. Under quota control the item must have a quota row whose balance
// covers it.
double quantidadeAAprovar(const ItemAprovacao& item);
// Every item under quota control has a quota row whose balance covers its
// requested quantity; the first that does not stops approve-all.
void verificaCotasDeTodos(const QList<ItemAprovacao>& itens);

// ---- database
// Whether `usuario` may approve items of the family and group.
bool podeAprovar(double familia, double grupo, const QString& usuario);
// Refuses with "Operação não permitida..." when the user may not.
void exigePermissao(const ItemAprovacao& item, const QString& usuario);
// The quota row of a cost object and material in the requisition's year,
// with its figures for the requisition month; none without a row.
std::optional<Cota> carregaCota(const ContextoAprovacao& ctx, std::optional<double> objetoCusto, double material);
// Every item of the requisition, with its quota row when under quota control.
QList<ItemAprovacao> itensDaRequisicao(const ContextoAprovacao& ctx);

// Approves the item (permission, quantity, quota), records the approver.
void aprovaItem(const ContextoAprovacao& ctx, const ItemAprovacao& item);
// Sets the item's approved quantity to 0 (permission checked); the header
// is left alone.
void retiraAprovacao(const ContextoAprovacao& ctx, const ItemAprovacao& item);
// Saves an approved quantity typed for the item (permission checked; a
// negative quantity is refused).
void gravaQuantidadeDigitada(const ContextoAprovacao& ctx, const ItemAprovacao& item, double quantidade);
// Checks the quotas of every item, then approves those the user may approve
// in one transaction. Returns how many items stay unapproved; when none,
// the header is marked approved.
int aprovaTodos(const ContextoAprovacao& ctx);
// Marks the header approved (SITUACAO 'A') by the current database user.
void registraAutorizante(const ContextoAprovacao& ctx);

}  // namespace aprovacao
