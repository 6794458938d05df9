// The item window's warehouse and accounting handlers: thin members over the
// item rules (VerificaItem) that show their messages and keep the controls
// in step; and the window's access to the item row, the header and the list.
#include <QLabel>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/NumEdit.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "requisitions/U_Requisicao_Registros.h"

namespace {
// Text made only of spaces counts as empty here, just like null. A numeric 0 does not, because its
// text is "0".
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
}  // namespace

// ---- warehouse -----------------------------------------------------------------------

void TF_Item_Requisicao_Novo2::verificaAlmoxarifado(double Material, double Empresa) {
    if (setouAlmoxarifado) return;  // save-and-new carried the warehouse over
    const requisicao::AlmoxarifadoPadrao padrao = requisicao::almoxarifadoPadrao(Material, Empresa);
    // An interrupting result throws before anything is written, so both the row and
    // codigoAlmoxarifado keep what they had.
    if (padrao.interrompe)
        throw ui::Refusal(ui::MsgKind::Error, ui::MessageDialogs::defaultCaption(ui::MsgKind::Error), padrao.mensagem,
                          DBEdit1);
    if (padrao.codigo.isNull()) {
        // Nothing is stopped: the item keeps no warehouse and the save
        // refuses it.
        if (!padrao.mensagem.isEmpty()) ui::MessageDialogs::error(padrao.mensagem);
        return;
    }
    // The code is kept in the member as well as in the row, so both have to change together with
    // the name.
    codigoAlmoxarifado = padrao.codigo;
    atribui(QStringLiteral("CODIGO_ALMOXARIFADO"), padrao.codigo);
    atribui(QStringLiteral("Descricao Almoxarifado"), padrao.nome);
}

QString TF_Item_Requisicao_Novo2::ValidaAlmoxarifado(const QVariant& codigo_almoxarifado, double codigo_empresa,
                                                     const QVariant& codigo_material) {
    const requisicao::ResultadoAlmoxarifado r =
        requisicao::validaAlmoxarifado(codigo_almoxarifado, codigo_empresa, codigo_material);
    // A message is shown only when no name came back; one that arrives together with a name is not
    // displayed. Callers therefore test the returned name and treat an empty one as a refusal the
    // user has already been told about.
    if (r.nome.isEmpty() && !r.mensagem.isEmpty()) ui::MessageDialogs::error(r.mensagem);
    return r.nome;
}

// A blank code just clears the name. A refused code also clears the name but leaves the typed code
// in the row, and only an accepted one goes on to refresh the stock position and the address.
void TF_Item_Requisicao_Novo2::DBEdit4Exit() {
    if (vazio(valorItem(QStringLiteral("codigo_almoxarifado")))) {
        atribui(QStringLiteral("Descricao Almoxarifado"), QVariant());
        return;
    }
    const QString nome = ValidaAlmoxarifado(valorItem(QStringLiteral("codigo_almoxarifado")), empresa(),
                                            valorItem(QStringLiteral("codigo_material")));
    atribui(QStringLiteral("Descricao Almoxarifado"), nome.isEmpty() ? QVariant() : QVariant(nome));
    if (nome.isEmpty()) return;  // said why; the save refuses the item
    mostraPosicaoEstoque();
    AtualizaEndereco();
}

void TF_Item_Requisicao_Novo2::b_almoxarifadoClick() {
    const QVariant material = valorItem(QStringLiteral("CODIGO_MATERIAL"));
    // The search below is built from the material, so without one there is nothing to look for.
    if (vazio(material))
        throw ui::Refusal(ui::MsgKind::Warning, ui::MessageDialogs::defaultCaption(ui::MsgKind::Warning),
                          QStringLiteral("É Necessário Informar o Material!"), DBEdit1);
    if (!DBEdit4->isEnabled()) return;
    DBEdit4->setFocus();
    const requisicao::Pesquisa p = requisicao::pesquisaAlmoxarifados(material, empresa());
    const QVariant v = F_PesquisaGlobal2->Open(p.sql, p.parametros, 2, 1, 1, pgWordSearch);
    // Null means nothing was chosen, and the row stays untouched.
    if (v.isNull()) return;
    DBEdit4->reset();
    atribui(QStringLiteral("Codigo_Almoxarifado"), v);
    // The value was set from code, so the exit handler is called directly to take the chosen code
    // through the same validation and refresh as a typed one.
    DBEdit4Exit();
}

// ---- accounting ------------------------------------------------------------------------

requisicao::ContaContabil TF_Item_Requisicao_Novo2::verifica_conta_contabil(const QVariant& codigo_empenho) {
    requisicao::ContextoItem c = contexto();
    // If it stayed set, the rule could call back into this member through the lambda from
    // contexto() and recurse.
    c.carregaConta = nullptr;  // the rule alone: this member is what carregaConta runs
    contaContabil = requisicao::verificaContaContabil(*item(), c, codigo_empenho);
    // With both flags at 1 the cost object is locked. With 1 and 0 the third branch can free it.
    // An account that does not exist and has possuiCentroCusto 0 matches no branch, so the
    // previous lock state stays.
    if (contaContabil.possuiCentroCusto == 1 && contaContabil.possuiObjetoCusto == 1) {
        objetoCustoTravado_ = true;  // the account's only cost object
    } else if (contaContabil.existe && contaContabil.possuiCentroCusto == 0) {
        objetoCustoTravado_ = true;  // the account takes no cost object
    } else if (contaContabil.possuiCentroCusto != 0 &&
               (permiteAlterarRequisicao() ||
                textoCabecalho(QStringLiteral("ATENDIDA")) == QString::fromUtf8(requisicao::kNao))) {
        // The account takes a cost object the user chooses.
        objetoCustoTravado_ = false;
        b_objeto_custo->setEnabled(true);
        DBEdit3->setReadOnly(false);
    }
    // This call can only lock; the controls are released in the branch above and nowhere else in
    // this member.
    travaObjetoCusto();
    return contaContabil;
}

// Unlike verifica_conta_contabil, this passes the context with carregaConta in place, so a rule
// that loads the account also updates contaContabil and the cost object lock. item() must not be
// null here.
void TF_Item_Requisicao_Novo2::ValidaContaContabil() {
    requisicao::validaContaContabil(*item(), contexto(), DBEdit5->text(), DBEdit1->text());
}

void TF_Item_Requisicao_Novo2::DBEdit5Exit() { ValidaContaContabil(); }

void TF_Item_Requisicao_Novo2::SpeedButton1Click() {
    DBEdit5->setFocus();
    const requisicao::Pesquisa p = requisicao::pesquisaEmpenhos(
        valorItem(QStringLiteral("CODIGO_MATERIAL")), valorCabecalho(QStringLiteral("CODIGO_EMPRESA")).toDouble(),
        plano_contas_unificado);
    const QVariant v = F_PesquisaGlobal2->Open(p.sql, p.parametros, 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    DBEdit5->reset();
    atribui(QStringLiteral("codigo_empenho"), v);
    DBEdit5Exit();
}

// Works one way: it disables when the flag is set and never enables, so it can be repeated after
// other code has touched these controls.
void TF_Item_Requisicao_Novo2::travaObjetoCusto() {
    if (!objetoCustoTravado_) return;
    b_objeto_custo->setEnabled(false);
    DBEdit3->setReadOnly(true);
}

// Every step here only disables. Calls that enable controls, such as liberaAlmoxarifado(true) or
// liberaQuantidade(true), have to come first, or they would undo these locks.
void TF_Item_Requisicao_Novo2::aplicaTravas() {
    if (!inserindo()) {
        for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit4),
                           static_cast<QWidget*>(b_material), static_cast<QWidget*>(b_almoxarifado)})
            w->setEnabled(false);
    }
    // This runs after the block above so that the search button follows the final state of its
    // field.
    if (!DBEdit4->isEnabled()) b_almoxarifado->setEnabled(false);
    if (funcionarioFixo_) {
        Edit1->setEnabled(false);
        b_Funcionario->setEnabled(false);
    }
    if (empenhoFixo_) {
        DBEdit5->setEnabled(false);
        SpeedButton1->setEnabled(false);
    }
    if (!DBEdit2->isEnabled() || !DBEdit11->isEnabled()) b_unidade->setEnabled(false);
    travaObjetoCusto();
}

// ---- context -----------------------------------------------------------------------------

requisicao::ContextoItem TF_Item_Requisicao_Novo2::contexto() {
    // The context is a snapshot of the window at this moment; take a new one after the header, the
    // visible panels or the employee change.
    requisicao::ContextoItem c;
    c.cabecalho = cabecalho();
    c.usuario = UsuarioDoBanco();
    c.empresa = empresa();
    c.permiteAlterarRequisicao = permiteAlterarRequisicao();
    c.transferencia = transferencia();
    // A hidden employee field counts as 0, whatever value it still holds. isVisibleTo(this) also
    // answers correctly before the window itself is shown, when isVisible() would be false.
    c.funcionario = Edit1->isVisibleTo(this) ? Edit1->Value() : 0;
    c.pedeBem = pnlEquipamento->isVisibleTo(this);
    c.planoContasUnificado = plano_contas_unificado;
    c.campoBem = edtBem;
    c.campoEmpenho = DBEdit5;
    // The lambda captures this, so the context must not outlive the window. The query argument is
    // ignored.
    c.carregaConta = [this](db::Query&, const QVariant& codigo) { return verifica_conta_contabil(codigo); };
    return c;
}

// ---- access ----------------------------------------------------------------------------------

TF_Requisicao_Novo* TF_Item_Requisicao_Novo2::lista() const { return detalhe_ ? detalhe_->lista() : nullptr; }

// MainTable takes precedence over the detail window's query. The result can be null, which the
// accessors below check before use.
db::Query* TF_Item_Requisicao_Novo2::item() const {
    if (MainTable) return MainTable;
    return detalhe_ ? detalhe_->Q_Item_Requisicao : nullptr;
}

db::Query* TF_Item_Requisicao_Novo2::cabecalho() const {
    return lista() ? lista()->Q_Requisicao : nullptr;
}

QVariant TF_Item_Requisicao_Novo2::valorItem(const QString& campo) const {
    db::Query* q = item();
    // An empty dataset is read only during an insert, when the new row is the one being filled in.
    if (!q || !q->isActive() || (q->isEmpty() && q->state() != db::DataSetState::Insert)) return {};
    db::Field* f = q->findField(campo);
    return f ? f->value() : QVariant();
}

QString TF_Item_Requisicao_Novo2::textoItem(const QString& campo) const {
    const QVariant v = valorItem(campo);
    return v.isNull() ? QString() : v.toString();
}

QVariant TF_Item_Requisicao_Novo2::valorCabecalho(const QString& campo) const {
    db::Query* h = cabecalho();
    if (!h || !h->isActive()) return {};
    db::Field* f = h->findField(campo);
    return f ? f->value() : QVariant();
}

QString TF_Item_Requisicao_Novo2::textoCabecalho(const QString& campo) const {
    db::Query* h = cabecalho();
    if (!h || !h->isActive()) return {};
    db::Field* f = h->findField(campo);
    return f ? f->asString() : QString();
}

// Writes only real changes, so leaving a field untouched does not put the row into edit. If the
// field holds 12 and the text "12" arrives, the texts match and the row stays in Browse. Blank
// over null is skipped too, while blank over 12 clears the field.
void TF_Item_Requisicao_Novo2::atribui(const QString& campo, const QVariant& valor) {
    db::Query* q = item();
    if (!q || !q->isActive()) return;
    db::Field& f = q->fieldByName(campo);
    const bool semValor = vazio(valor);
    if (f.isNull() && semValor) return;
    if (!f.isNull() && !semValor && (f.value() == valor || f.asString() == valor.toString())) return;
    // edit() is needed only from Browse; a row already in Insert or Edit keeps its state.
    if (q->state() == db::DataSetState::Browse) q->edit();
    if (semValor) f.clear();
    else f.setValue(valor);
}

bool TF_Item_Requisicao_Novo2::inserindo() const {
    return item() && item()->state() == db::DataSetState::Insert;
}

bool TF_Item_Requisicao_Novo2::editando() const { return item() && item()->state() == db::DataSetState::Edit; }

// The company chosen in the list wins unless it is 0. With 3 in the list and 1 in the header the
// result is 3; with 0 in the list it is 1; with neither it is 0.
double TF_Item_Requisicao_Novo2::empresa() const {
    if (lista()) {
        const double e = lista()->empresaEscolhida();
        if (e != 0) return e;
    }
    return valorCabecalho(QStringLiteral("CODIGO_EMPRESA")).toDouble();
}

bool TF_Item_Requisicao_Novo2::permiteAlterarRequisicao() const {
    return lista() && lista()->permiteAlterarRequisicao();
}

bool TF_Item_Requisicao_Novo2::transferencia() const {
    // Visibility is asked relative to detalhe_, so the answer does not depend on that window being
    // on screen.
    return detalhe_ && detalhe_->PnlAlmoxaridadoDestino && detalhe_->PnlAlmoxaridadoDestino->isVisibleTo(detalhe_);
}

void TF_Item_Requisicao_Novo2::liberaAlmoxarifado(bool livre) {
    DBEdit4->setEnabled(livre);
    b_almoxarifado->setEnabled(livre);
}

void TF_Item_Requisicao_Novo2::liberaQuantidade(bool livre) {
    DBEdit2->setEnabled(livre);
    DBEdit11->setEnabled(livre);
    b_unidade->setEnabled(livre);
}

// DBEdit3 is the last resort and is taken without checking whether it is enabled.
void TF_Item_Requisicao_Novo2::escolhePrimeiroCampo() {
    if (Edit1->isVisibleTo(this) && Edit1->isEnabled()) FirstTabField = Edit1;
    else if (DBEdit1->isEnabled()) FirstTabField = DBEdit1;
    else FirstTabField = DBEdit3;
}
