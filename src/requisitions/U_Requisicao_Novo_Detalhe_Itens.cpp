// The requisition detail's item actions: add, change, delete and approve an
// item, consult its material's stock, re-sort the items; and the item
// dataset's defaults and checks, which run whoever posts an item.
//
// The rights are per material group and user (ORBEX_MAT.GRUPO_USUARIO):
// REQUISITAR to change and delete items of the group, AUTORIZA_REQUISICAO to
// approve them. The approver of a requisition may still change and delete
// its approved items; another user deletes an approved item only with the
// delete right of his employee record, and then without being asked.
#include <QAction>
#include <QLabel>
#include <memory>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaBase.h"
#include "framework/NumEdit.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "requisitions/U_Requisicao_Novo_Detalhe_Sql.h"
#include "requisitions/U_Requisicao_Registros.h"

namespace requisicao::detalhe {

// The select list holds a single column because direitoNoGrupo reads the right by position, as
// field 0. The three parameters match the names bound there, so a renamed parameter has to change
// in both places.
const QStringList kRequisitarGrupo{
    QStringLiteral("SELECT /*PRG# 2055*/ requisitar FROM ORBEX_MAT.Grupo_Usuario"),
    QStringLiteral("WHERE (codigo_grupo = :grupo AND codigo_familia = :familia AND usuario = :usuario )"),
};

const QStringList kAutorizaGrupo{
    QStringLiteral("SELECT /*PRG# 2055*/ autoriza_requisicao FROM ORBEX_MAT.Grupo_Usuario"),
    QStringLiteral("WHERE (codigo_grupo = :grupo AND codigo_familia = :familia AND usuario = :usuario )"),
};

}  // namespace requisicao::detalhe

using namespace requisicao::detalhe;

namespace {

// Accepts a null query and answers false, so callers can pass cabecalho() straight in. An inserted
// row counts as editing just as a changed one does.
bool editando(const db::Query* q) {
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// Text made only of spaces counts as empty, but the number 0 does not: its text is "0". Callers
// that treat code 0 as no material test for it separately.
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

QVariant campo(const db::Query* q, const char* nome) {
    if (!q || !q->isActive() || q->isEmpty()) return {};
    db::Field* f = q->findField(QString::fromLatin1(nome));
    return f ? f->value() : QVariant();
}

// Only builds the refusal; the caller has to throw it. That keeps the throw visible where the
// handler stops.
ui::Refusal erro(const QString& texto, QWidget* foco) {
    return ui::Refusal(ui::MsgKind::Error, ui::MessageDialogs::defaultCaption(ui::MsgKind::Error), texto, foco);
}

// Releases the item window of one action however the action ends.
struct JanelaDaAcao {
    // The window pointer is cleared before the window is freed, so from that moment contextoItem
    // builds its context from the detail window instead of asking one that is going away. Declared
    // at the top of a handler, this covers early returns and thrown refusals alike.
    TF_Requisicao_Novo_Detalhe* detalhe;
    ~JanelaDaAcao() {
        if (TF_Item_Requisicao_Novo2* w = detalhe->F_Item_Requisicao_Novo2) {
            detalhe->F_Item_Requisicao_Novo2 = nullptr;
            w->Free();
        }
    }
};

}  // namespace

// ---- the item dataset's rules ----------------------------------------------------

void TF_Requisicao_Novo_Detalhe::Q_Item_RequisicaoAfterInsert() {
    // The context is built afresh on each call, here and before a post, so the defaults and checks
    // follow the header as it stands at that moment.
    requisicao::preencheItemNovo(*Q_Item_Requisicao, contextoItem());
}

void TF_Requisicao_Novo_Detalhe::Q_Item_RequisicaoBeforePost() {
    requisicao::verificaItem(*Q_Item_Requisicao, contextoItem());
}

requisicao::ContextoItem TF_Requisicao_Novo_Detalhe::contextoItem() {
    // An open item window takes precedence, because what it has loaded or the user has chosen
    // there must govern the row being posted. The rest of the method serves posts made with no
    // item window.
    if (F_Item_Requisicao_Novo2) return F_Item_Requisicao_Novo2->contexto();
    requisicao::ContextoItem c;
    c.cabecalho = cabecalho();
    c.usuario = UsuarioDoBanco();
    // The company chosen in the list wins; a choice of 0 means none, and the header's own company
    // is used. With 3 chosen the result is 3 whatever the header holds; with 0 chosen and a header
    // of company 5 it is 5.
    c.empresa = lista_ && lista_->empresaEscolhida() != 0 ? lista_->empresaEscolhida()
                                                          : valorCabecalho(QStringLiteral("CODIGO_EMPRESA")).toDouble();
    c.permiteAlterarRequisicao = lista_ && lista_->permiteAlterarRequisicao();
    // The header layout decides these two rules: a panel laid out for the movement type switches
    // its rule on. isVisibleTo(this) ignores whether the window itself is on screen, so the answer
    // stays right while the detail window is hidden, where isVisible would give false.
    c.transferencia = PnlAlmoxaridadoDestino->isVisibleTo(this);
    c.pedeBem = pnlBem->isVisibleTo(this);
    c.planoContasUnificado = int(ParametroConfig(QStringLiteral("plano_contas_unificado")).toDouble());
    return c;
}

// Does nothing without a header row, so it never creates one. A row that is only browsing has
// nothing to store and goes directly to edit state.
void TF_Requisicao_Novo_Detalhe::gravaCabecalho() {
    db::Query* h = cabecalho();
    if (!h || !h->isActive() || h->isEmpty()) return;
    if (editando(h)) {
        // Post and apply share one transaction. The second function puts the row back in edit
        // state if the post had already ended it, so the user can go on correcting the header.
        h->database().runInTransaction(
            [h] {
                h->post();
                h->applyUpdates();
            },
            [h] {
                if (!editando(h)) h->edit();
            });
        // The cached changes are dropped only after the database transaction, since until then
        // they are still needed to restore the row.
        h->commitUpdates();
    }
    h->edit();
}

// ---- add ---------------------------------------------------------------------------

TF_Item_Requisicao_Novo2* TF_Requisicao_Novo_Detalhe::criaJanelaItem() {
    // At most one item window exists at a time: one left over from an earlier action is released
    // before the pointer is overwritten, or it would no longer be reachable from here.
    liberaJanelaItem();
    F_Item_Requisicao_Novo2 = framework::CreateForm<TF_Item_Requisicao_Novo2>(this);
    F_Item_Requisicao_Novo2->setouAlmoxarifado = false;
    F_Item_Requisicao_Novo2->codigoAlmoxarifado = QVariant();
    return F_Item_Requisicao_Novo2;
}

// The temporary is destroyed at the end of the statement, and its destructor does the release.
// With no window open nothing happens.
void TF_Requisicao_Novo_Detalhe::liberaJanelaItem() { JanelaDaAcao{this}; }

void TF_Requisicao_Novo_Detalhe::SpeedButton3Click() {
    // The enabled state is tested here because the action can also be started from elsewhere than
    // the button, and the button's state carries the requisition's state.
    if (!SpeedButton3->isEnabled()) {
        ui::MessageDialogs::error(
            QStringLiteral("Não é possível adicionar novo item pois essa requisição pode estar aprovada ou atendida!"));
        return;
    }
    adiciona = true;
    // A new requisition's header is stored before its first item.
    db::Query* h = cabecalho();
    if (editando(h)) {
        // When the header is this window's MainTable, the base class's own save and edit steps are
        // used, so its handling of the record runs too. Otherwise the header is stored directly.
        // Both ways aim to leave it in edit state.
        if (MainTable == h) {
            Grava();
            Altera();
        } else {
            gravaCabecalho();
        }
    }
    // Opened after the header is stored, because the items are selected by the header's year and
    // number.
    if (!Q_Item_Requisicao->isActive()) abreItens();

    JanelaDaAcao libera{this};
    criaJanelaItem()->NovoRegistro(Q_Item_Requisicao);
    DBGrid1->setEnabled(true);
    SpeedButton4->setEnabled(true);
    SpeedButton5->setEnabled(true);
    b_estoque->setEnabled(true);
    DBGrid1->setFocus();  // back on the items, not in the header's fields
}

// ---- change ------------------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::SpeedButton4Click() {
    if (!SpeedButton4->isEnabled()) {
        ui::MessageDialogs::error(
            QStringLiteral("Não é possível modificar o item pois essa requisição pode estar aprovada ou atendida!"));
        return;
    }
    // Declared before the window is created, so each way out of this method, including the
    // refusals below, releases it.
    JanelaDaAcao libera{this};
    TF_Item_Requisicao_Novo2* janela = criaJanelaItem();
    adiciona = false;
    const QVariant material = campo(Q_Item_Requisicao, "codigo_material");
    // Must come before direitoNoGrupo, which takes the group and family from the row this loads.
    // Skipping it would check the right against the previous material.
    AtivaFamilia_Grupo(material.toDouble());

    // This permission overrides both the approved-item refusal and the group right below.
    const bool permite = lista_ && lista_->permiteAlterarRequisicao();
    if (itemAprovado()) {
        const bool autorizante =
            textoCabecalho(QStringLiteral("AUTORIZANTE")).toUpper() == UsuarioDoBanco().toUpper();
        // An approved item is refused only when three things hold together: the user is not its
        // approver, lacks the general permission, and the requisition's atendida field differs
        // from kNao. If one of them fails, the change goes on to the group right.
        if (!autorizante && !permite && textoCabecalho(QStringLiteral("atendida")) != QString::fromUtf8(requisicao::kNao))
            throw erro(QStringLiteral("Este material já foi aprovado, impossível alterá-lo !"), DBGrid1);
    }
    if (vazio(material) || material.toDouble() == 0) return;
    if (permite) {
        janela->AlteraRegistro(Q_Item_Requisicao);
        DBGrid1->setFocus();
    } else if (direitoNoGrupo("requisitar")) {
        // The quantity is released unless the header's SITUACAO is exactly "A"; an empty value
        // therefore releases it too. This has to be set before the window is shown modally.
        janela->liberaQuantidade(textoCabecalho(QStringLiteral("SITUACAO")) != QLatin1String("A"));
        janela->AlteraRegistro(Q_Item_Requisicao);
        DBGrid1->setFocus();
    } else {
        ui::MessageDialogs::error(
            QStringLiteral("Operação não permitida. O usuário atual não possui permissão de modificar este produto !"));
    }
}

// ---- delete ------------------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::SpeedButton5Click() {
    if (!SpeedButton5->isEnabled()) {
        ui::MessageDialogs::error(
            QStringLiteral("Não é possível excluir o item pois essa requisição pode estar aprovada ou atendida!"));
        return;
    }
    adiciona = false;
    const QVariant material = campo(Q_Item_Requisicao, "codigo_material");
    AtivaFamilia_Grupo(material.toDouble());

    // Both names are put in upper case since approval stores AUTORIZANTE that way, while the login
    // may be typed in any case. The approver falls through to the ordinary path below, with its
    // question and group right.
    if (itemAprovado() && textoCabecalho(QStringLiteral("AUTORIZANTE")).toUpper() != UsuarioDoBanco().toUpper()) {
        // Only the approver, or a user with the delete right (without being
        // asked), removes an approved item.
        if (!(lista_ && lista_->excluir_requisicao() != 0))
            throw erro(QStringLiteral("Este material já foi aprovado, e só poderá ser excluído pelo seu autorizante !"),
                       DBGrid1);
        excluiItem();
        DBGrid1->setFocus();
        return;
    }
    // Reached for unapproved items and for the approver's own. A missing row gives 0 here, so an
    // empty grid ends quietly without a question.
    if (qint64(material.toDouble()) == 0) return;
    if (!ui::MessageDialogs::confirm(QStringLiteral("Deseja realmente excluir o registro ?"))) return;
    if (Q_Item_Requisicao->isEmpty()) return;
    if (!direitoNoGrupo("requisitar"))
        throw erro(
            QStringLiteral("Operação não permitida. O usuário atual não possui permissão de excluir este produto !"),
            DBGrid1);
    excluiItem();
    DBGrid1->setFocus();
}

// Callers have done the asking and the rights checks; this removes whatever row is current.
void TF_Requisicao_Novo_Detalhe::excluiItem() {
    db::Query* q = Q_Item_Requisicao;
    // The removal and its storing succeed or fail together. If storing fails, the pending deletion
    // is cancelled so the item reappears in the grid rather than looking deleted while still in
    // the database.
    q->database().runInTransaction(
        [q] {
            q->remove();
            q->applyUpdates();
        },
        [q] {
            if (q->updatesPending()) q->cancelUpdates();
        });
    q->commitUpdates();
}

// ---- approve -----------------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::SpeedButton2Click() {
    if (!Q_Item_Requisicao->isActive() || Q_Item_Requisicao->isEmpty())
        throw erro(QStringLiteral("Operação não permitida. não existe requisição para ser aprovada. !"), DBGrid1);

    JanelaDaAcao libera{this};
    // Although never shown, the window is needed: while it exists, contextoItem returns its
    // context, and the post below runs the item checks against it.
    TF_Item_Requisicao_Novo2* janela = criaJanelaItem();
    const QVariant material = campo(Q_Item_Requisicao, "codigo_material");
    AtivaFamilia_Grupo(material.toDouble());
    // The item window is not shown: its show step loads what the checks
    // read (accounting set-up, asset panel, employee).
    janela->MainTable = Q_Item_Requisicao;
    // MainTable has to be set first, as the show step works on that dataset.
    janela->FormShow();

    if (material.toDouble() != 0) {
        if (!direitoNoGrupo("autoriza_requisicao")) {
            ui::MessageDialogs::error(
                QStringLiteral("Operação não permitida. O usuário atual não possui permissão de aprovar este produto !"));
            DBGrid1->setFocus();
            return;
        }
        db::Query* q = Q_Item_Requisicao;
        try {
            q->edit();
            // The whole requested quantity is approved: 12 requested gives 12 approved. It is set
            // before the quota check, which compares the balance with this field.
            q->fieldByName(QStringLiteral("QUANTIDADE_APROVADA"))
                .setValue(q->fieldByName(QStringLiteral("QUANTIDADE_REQUISITADA")).value());
            // The quota is checked only for items flagged with exactly 1; others go straight to
            // the post.
            if (q->fieldByName(QStringLiteral("CONTROLA_COTA_CONSUMO")).asFloat() == 1) {
                ano = int(valorCabecalho(QStringLiteral("ANO_REQUISICAO")).toDouble());
                const db::Field* data = cabecalho()->findField(QStringLiteral("DATA"));
                // The quota month comes from the header's date, while the year comes from
                // ANO_REQUISICAO. A date of 15 March gives month 3; a missing date gives 0.
                mes = data && !data->isNull() ? data->asDateTime().date().month() : 0;
                Q_CotaConsumo->close();
                Q_CotaConsumo->paramByName(QStringLiteral("CODIGO_EMPRESA"))
                    .setValue(valorCabecalho(QStringLiteral("CODIGO_EMPRESA")));
                Q_CotaConsumo->paramByName(QStringLiteral("ANO")).setAsInteger(ano);
                Q_CotaConsumo->paramByName(QStringLiteral("MES")).setAsInteger(mes);
                Q_CotaConsumo->paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(material);
                Q_CotaConsumo->paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
                    .setValue(q->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value());
                Q_CotaConsumo->open();
                // Having no quota row for the material, cost object, month and year is a refusal,
                // not an unlimited quota.
                if (Q_CotaConsumo->isEmpty())
                    throw erro(QStringLiteral("Atençäo! Este material não possui cota para o Objeto de Custo informado! "),
                               DBGrid1);
                // A balance equal to the approved quantity passes: with 12 approved, a balance of
                // 12 is accepted and 10 is refused.
                if (Q_CotaConsumo->fieldByName(QStringLiteral("saldo")).asFloat() <
                    q->fieldByName(QStringLiteral("QUANTIDADE_APROVADA")).asFloat())
                    throw erro(
                        QStringLiteral("Atençäo! Este material atingiu a cota de consumo para o Objeto de Custo informado! "),
                        DBGrid1);
            }
            // Posting triggers the item's own checks, so a refusal there also ends in the handler
            // below.
            q->database().runInTransaction([q] {
                q->post();
                q->applyUpdates();
            });
            q->commitUpdates();
        } catch (...) {
            // A refused approval leaves nothing behind: the item is shown
            // as stored, unapproved.
            if (editando(q)) q->cancel();
            // Two stages need undoing: cancel drops an edit not yet posted, as after a quota
            // refusal, and cancelUpdates drops a row that was posted but could not be stored.
            if (q->updatesPending()) q->cancelUpdates();
            throw;
        }
        db::Query* h = cabecalho();
        if (!editando(h)) h->edit();
        // The approver is recorded on the header, not on the item, so the latest approval names
        // the approver for the whole requisition. Changing and deleting approved items compare
        // against this name.
        h->fieldByName(QStringLiteral("AUTORIZANTE")).setAsString(UsuarioDoBanco().toUpper());
        gravaCabecalho();
        ui::MessageDialogs::information(QStringLiteral("Item Aprovado!"));
    }
    DBGrid1->setFocus();
}

// ---- stock and sorting ---------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::b_estoqueClick() {
    // Whichever way it is asked for, the consultation opens only while its
    // button is enabled.
    if (!b_estoque->isEnabled()) return;
    auto* consulta = framework::CreateForm<TF_Consulta_Estoque>(this);
    // Makes the form a window of its own although it has a parent; as a plain child it would be
    // drawn inside the detail window.
    consulta->setWindowFlags(Qt::Window);
    struct Libera {
        TF_Consulta_Estoque* w;
        ~Libera() { w->Free(); }
    } libera{consulta};
    // Without a current item the consultation still opens, only with no material filled in.
    if (Q_Item_Requisicao->isActive() && !Q_Item_Requisicao->isEmpty()) {
        const double material = campo(Q_Item_Requisicao, "CODIGO_MATERIAL").toDouble();
        consulta->NumEdit1->setValue(material);
        consulta->Label15->setText(QString::number(material, 'f', 0));
        // Setting the value from code does not count as leaving the field, so its exit step is
        // called by hand.
        consulta->NumEdit1Exit();
        // Both queries are closed first so that reopening runs them with the new material instead
        // of keeping the old rows.
        for (db::Query* q : {consulta->Q_Almoxarifado, consulta->Q_Informacoes}) {
            q->close();
            q->paramByName(QStringLiteral("material")).setAsFloat(material);
            q->open();
        }
        // The button is usable only when the warehouse query returned rows for this material.
        consulta->SpeedButton2->setEnabled(!consulta->Q_Almoxarifado->isEmpty());
    }
    ui::ModalRunner::exec(consulta);
}

void TF_Requisicao_Novo_Detalhe::DBGrid1DblClick() { b_estoqueClick(); }

void TF_Requisicao_Novo_Detalhe::DBGrid1TitleClick(int column) {
    // The item statement is a select over a derived table: the order goes
    // after it, so the text inside stays as it is.
    const QString nome = DBGrid1->fieldNameAt(column);
    if (nome.isEmpty() || !Q_Item_Requisicao->isActive()) return;
    // Has to be worked out before colunaOrdem_ is overwritten. The first click on column 2 sorts
    // ascending, the second descending, the third ascending again; a click on another column
    // starts ascending.
    ordemDescendente_ = column == colunaOrdem_ && !ordemDescendente_;
    colunaOrdem_ = column;
    const QVariant atual = campo(Q_Item_Requisicao, "CODIGO_MATERIAL");
    // Each sort starts from the base statement, so a new order replaces the former one instead of
    // being appended to it.
    QStringList sql = requisicao::sqlItensRequisicao();
    // A column name cannot be bound as a parameter, so it is written into the text, passed through
    // IdentificadorSql first.
    sql << QStringLiteral(" ORDER BY %1 %2").arg(IdentificadorSql(nome),
                                                 ordemDescendente_ ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // A copy is taken before the statement is replaced, because the new text gets its parameters
    // anew and would otherwise reopen without the header's year and number.
    const db::Params parametros = Q_Item_Requisicao->params();
    Q_Item_Requisicao->close();
    Q_Item_Requisicao->setSql(sql);
    Q_Item_Requisicao->params().assignValues(parametros);
    Q_Item_Requisicao->open();
    // Reopening puts the cursor on the first row; this brings it back to the material the user was
    // on, so the next action does not hit another item.
    if (!atual.isNull()) Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), atual);
}

// ---- rights --------------------------------------------------------------------------

bool TF_Requisicao_Novo_Detalhe::direitoNoGrupo(const char* coluna) {
    // The name selects one of two fixed statements and is never put into the SQL. Anything other
    // than "autoriza_requisicao" is treated as the requisitar right.
    const bool autoriza = QLatin1String(coluna) == QLatin1String("autoriza_requisicao");
    auto q = AbreConsulta(autoriza ? kAutorizaGrupo : kRequisitarGrupo,
                          {{QStringLiteral("grupo"), campo(Q_Familia_Grupo, "codigo_grupo")},
                           {QStringLiteral("familia"), campo(Q_Familia_Grupo, "codigo_familia")},
                           {QStringLiteral("usuario"), UsuarioDoBanco()}});
    // Only a value of 1 grants the right; a null or 0 denies it, as does a missing row.
    return !q->isEmpty() && q->field(0).asFloat() == 1;
}

bool TF_Requisicao_Novo_Detalhe::itemAprovado() const {
    // The fraction is cut off, so 1.5 counts as approved and 0.5 does not. A null quantity or no
    // current row gives 0, hence not approved.
    return qint64(campo(Q_Item_Requisicao, "QUANTIDADE_APROVADA").toDouble()) != 0;
}
