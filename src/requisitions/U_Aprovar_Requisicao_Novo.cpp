/*
 * Lets an approver act on the items of one requisition and shows the quota figures of the current
 * item. FormShow reads the requisition from the opener's list query and AtivaQuery loads its
 * items; moving to a row refreshes the quantity field and the cached quota, cota_. The button and
 * field handlers pack this state into a context and an item, call the functions in aprovacao, then
 * reload through depoisDaAcao. FormShow has to come first, because it sets the year and month that
 * contexto passes on.
 */
#include "requisitions/U_Aprovar_Requisicao_Novo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include "database/U_Rotinas.h"
#include "framework/NumEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Aprovar_Requisicao_Novo_Sql.h"
#include "requisitions/U_Requisicao_Novo_Cota_Consumo.h"

namespace {

// "##,##0.00" with the Brazilian separators; empty for a null figure.
QString figura(const std::optional<double>& v) {
    if (!v) return QString();
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*v, 'f', 2);
}

// A missing column and a null value both give no value, which keeps a null cost object distinct
// from one coded 0.
std::optional<double> numero(const db::Field* f) {
    if (!f || f->isNull()) return std::nullopt;
    return f->asFloat();
}

}  // namespace

TF_Aprovar_Requisicao_Novo::TF_Aprovar_Requisicao_Novo(QWidget* parent) : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_Aprovar_Requisicao_Novo"));
    setWindowTitle(QStringLiteral("Aprovar Requisição"));
    resize(900, 540);
    criaLayout();
    criaTraducoes();
}

TF_Aprovar_Requisicao_Novo::~TF_Aprovar_Requisicao_Novo() = default;

// Company and number stay 0 when the list has no current row; year and month come from the members
// FormShow filled.
aprovacao::ContextoAprovacao TF_Aprovar_Requisicao_Novo::contexto() const {
    aprovacao::ContextoAprovacao c;
    c.ano = ano;
    c.mes = mes;
    c.nomeUsuario = nome_usuario;
    if (lista_ && lista_->isActive() && !lista_->isEmpty()) {
        c.empresa = lista_->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
        c.numero = lista_->fieldByName(QStringLiteral("NUMERO_REQUISICAO")).asFloat();
    }
    return c;
}

// Needs an open item query with a current row. The quota is the cached cota_, not a fresh read, so
// it is right only once Q_Item_RequisicaoAfterScroll has run for the row; digitada is left for the
// caller to fill.
aprovacao::ItemAprovacao TF_Aprovar_Requisicao_Novo::itemAtual() const {
    aprovacao::ItemAprovacao i;
    db::Query& q = *Q_Item_Requisicao;
    i.material = q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat();
    i.familia = q.fieldByName(QStringLiteral("CODIGO_FAMILIA")).asFloat();
    i.grupo = q.fieldByName(QStringLiteral("CODIGO_GRUPO")).asFloat();
    i.objetoCusto = numero(q.findField(QStringLiteral("CODIGO_OBJETO_CUSTO")));
    i.requisitada = q.fieldByName(QStringLiteral("QUANTIDADE_REQUISITADA")).asFloat();
    i.aprovada = q.fieldByName(QStringLiteral("QUANTIDADE_APROVADA")).asFloat();
    i.retirada = q.fieldByName(QStringLiteral("QUANTIDADE_RETIRADA")).asFloat();
    i.controlaCota = q.fieldByName(QStringLiteral("CONTROLA_COTA_CONSUMO")).asFloat() == 1;
    i.cota = cota_;
    return i;
}

void TF_Aprovar_Requisicao_Novo::FormShow() {
    TF_Single_Form::FormShow();
    if (lista_ && lista_->isActive() && !lista_->isEmpty()) {
        ano = static_cast<int>(lista_->fieldByName(QStringLiteral("ANO_REQUISICAO")).asFloat());
        const QDateTime data = lista_->fieldByName(QStringLiteral("DATA")).asDateTime();
        // An invalid date falls back to month 1, and the date label below then stays blank.
        mes = data.isValid() ? data.date().month() : 1;
        lblRequisicao->setText(lista_->fieldByName(QStringLiteral("Requisição")).displayText());
        lblData->setText(data.date().toString(QStringLiteral("dd/MM/yyyy")));
        lblSolicitante->setText(lista_->fieldByName(QStringLiteral("SOLICITANTE")).asString());
    }
    GroupBox1->setTitle(QStringLiteral("Cota Consumo ") + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) +
                        QStringLiteral("/") + QString::number(ano));
    AtivaQuery();
    regraDosBotoes();
}

void TF_Aprovar_Requisicao_Novo::FormDestroy() {
    TF_Single_Form::FormDestroy();
    Q_Item_Requisicao->close();
}

void TF_Aprovar_Requisicao_Novo::AtivaQuery() {
    const auto ctx = contexto();
    Q_Item_Requisicao->close();
    Q_Item_Requisicao->setSql(aprovacao::sql::kItens);
    QString filtro;
    if (RadioButton1->isChecked()) filtro = aprovacao::sql::kFiltroNaoAprovadas;
    else if (RadioButton2->isChecked()) filtro = aprovacao::sql::kFiltroAprovadas;
    // The filter is a piece of SQL, not a value, so it is put into the text before the parameters
    // are set.
    TrocaTextoNaSQL(*Q_Item_Requisicao, QStringLiteral(":FILTRO"), filtro);
    Q_Item_Requisicao->paramByName(QStringLiteral("ANO_REQUISICAO")).setValue(ctx.ano);
    Q_Item_Requisicao->paramByName(QStringLiteral("NUMERO_REQUISICAO")).setValue(ctx.numero);
    Q_Item_Requisicao->open();
    // Called directly so that the quantity field and the quota group do not depend on the open
    // firing a scroll event, above all when the filter leaves no rows.
    Q_Item_RequisicaoAfterScroll();
    regraDosBotoes();
}

// ATENDIDAS is read from the current item row. An empty list counts as not attended, so outside
// consult mode the buttons stay enabled: approve-all can still run while the filter hides the
// items, and the two single-item handlers check for a row themselves.
void TF_Aprovar_Requisicao_Novo::regraDosBotoes() {
    bool atendida = false;
    if (Q_Item_Requisicao->isActive() && !Q_Item_Requisicao->isEmpty())
        atendida = Q_Item_Requisicao->fieldByName(QStringLiteral("ATENDIDAS")).asFloat() == 1;
    const bool ativo = !consulta && !atendida;
    for (ui::SpeedButton* b : {b_aprovar, b_nao_aprovar, b_aprovar_todas}) b->setEnabled(ativo);
    edtQtdAprovada->setReadOnly(!ativo);
    edtQtdAprovada->setEnabled(ativo && Q_Item_Requisicao->isActive() && !Q_Item_Requisicao->isEmpty());
}

// The old mes_inicial goes in as the first month to keep for an unrecognised quota type, so it
// must be passed before it is overwritten.
void TF_Aprovar_Requisicao_Novo::atualiza_meses(int m, const QString& tipo_cota) {
    const aprovacao::Periodo p = aprovacao::periodoDaCota(tipo_cota, m, mes_inicial);
    mes_inicial = p.mesInicial;
    mes_final = p.mesFinal;
}

void TF_Aprovar_Requisicao_Novo::Q_Item_RequisicaoAfterScroll() {
    // Dropped first because itemAtual copies cota_, and the previous row's balance must not be
    // applied to this one.
    cota_.reset();
    const bool temItem = Q_Item_Requisicao->isActive() && !Q_Item_Requisicao->isEmpty();
    if (temItem) mostraQtdAprovada(Q_Item_Requisicao->fieldByName(QStringLiteral("QUANTIDADE_APROVADA")).asFloat());
    if (!temItem || Q_Item_Requisicao->fieldByName(QStringLiteral("CONTROLA_COTA_CONSUMO")).asFloat() != 1) {
        GroupBox1->setVisible(false);
        return;
    }
    const aprovacao::ItemAprovacao item = itemAtual();
    cota_ = aprovacao::carregaCota(contexto(), item.objetoCusto, item.material);
    if (cota_) atualiza_meses(mes, cota_->tipo);
    mostraCota();
    GroupBox1->setVisible(true);
}

// Blank text stands both for no quota row and for a null figure; a real zero shows as 0,00.
void TF_Aprovar_Requisicao_Novo::mostraCota() {
    const db::Field* desc = Q_Item_Requisicao->findField(QStringLiteral("Descrição Objeto Custo"));
    const db::Field* custo = Q_Item_Requisicao->findField(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    lblObjetoCusto->setText(QStringLiteral("Objeto de Custo: ") + (custo ? custo->asString() : QString()) +
                            QStringLiteral(" - ") + (desc ? desc->asString() : QString()));
    lblCota->setText(cota_ ? figura(cota_->cota) : QString());
    Label8->setText(cota_ ? figura(cota_->requisitado) : QString());
    Label9->setText(cota_ ? figura(cota_->consumido) : QString());
    lblSaldo->setText(cota_ ? figura(cota_->saldo) : QString());
}

// Reopening the query loses the position, so the material code is remembered and looked up again.
// The lookup can fail when the active filter no longer includes the item, for instance after an
// approval under RadioButton1; nothing more is done then.
void TF_Aprovar_Requisicao_Novo::depoisDaAcao() {
    DBGrid1->setFocus();
    const auto marca = Q_Item_Requisicao->isActive() && !Q_Item_Requisicao->isEmpty()
                           ? Q_Item_Requisicao->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()
                           : QVariant();
    AtivaQuery();
    if (marca.isValid() && Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), marca))
        Q_Item_RequisicaoAfterScroll();
}

// The quantity typed in "Qtd. Aprovada" and not saved yet (the button takes
// no focus, so the field was not left) is the one approved: it is read here,
// once, and the field's exit then finds nothing left to save, whether the
// approval passes or is refused.
void TF_Aprovar_Requisicao_Novo::b_aprovarClick() {
    if (!b_aprovar->isEnabled() || !Q_Item_Requisicao->isActive() || Q_Item_Requisicao->isEmpty()) return;
    aprovacao::ItemAprovacao item = itemAtual();
    item.digitada = tomaQuantidadeDigitada();
    // The destructor runs on success and on refusal alike, so the list is reloaded either way. Its
    // work goes through ui::guarded because an exception leaving a destructor would end the
    // program. On success the message comes first and the reload follows at the end of the scope.
    struct Depois {
        TF_Aprovar_Requisicao_Novo* w;
        ~Depois() { ui::guarded([this] { w->depoisDaAcao(); }); }
    } depois{this};
    aprovacao::aprovaItem(contexto(), item);
    ui::MessageDialogs::information(QStringLiteral("Item Aprovado!"));
}

// With 5 shown and 8 typed, the first call returns 8 and records it as shown; a second call
// compares 8 with 8 and returns nothing. Exact comparison works because a shown row's quantity was
// itself read back through Value().
std::optional<double> TF_Aprovar_Requisicao_Novo::tomaQuantidadeDigitada() {
    if (edtQtdAprovada->isReadOnly() || !edtQtdAprovada->isEnabled()) return std::nullopt;
    const double digitada = edtQtdAprovada->Value();
    if (digitada == qtdAprovadaMostrada_) return std::nullopt;
    qtdAprovadaMostrada_ = digitada;
    return digitada;
}

void TF_Aprovar_Requisicao_Novo::b_nao_aprovarClick() {
    if (!b_nao_aprovar->isEnabled() || !Q_Item_Requisicao->isActive() || Q_Item_Requisicao->isEmpty()) return;
    struct Depois {
        TF_Aprovar_Requisicao_Novo* w;
        ~Depois() { ui::guarded([this] { w->depoisDaAcao(); }); }
    } depois{this};
    aprovacao::retiraAprovacao(contexto(), itemAtual());
}

void TF_Aprovar_Requisicao_Novo::b_aprovar_todasClick() {
    if (!b_aprovar_todas->isEnabled()) return;
    // A quota refusal leaves the method here, before any item is changed, so the list on screen
    // needs no reload in that case.
    const int restam = aprovacao::aprovaTodos(contexto());
    if (restam > 0) {
        QApplication::beep();
        ui::MessageDialogs::error(QStringLiteral("Não foram aprovados ") + QString::number(restam) +
                                  QStringLiteral(" iten(s). Pois o usuário especificado não possui permissão !"));
    } else {
        ui::MessageDialogs::information(QStringLiteral("Aprovação concluída !"));
    }
    depoisDaAcao();
}

void TF_Aprovar_Requisicao_Novo::edtQtdAprovadaExit() {
    if (!Q_Item_Requisicao->isActive() || Q_Item_Requisicao->isEmpty()) return;
    const aprovacao::ItemAprovacao item = itemAtual();
    const std::optional<double> digitada = tomaQuantidadeDigitada();
    if (!digitada) return;
    try {
        aprovacao::gravaQuantidadeDigitada(contexto(), item, *digitada);
    } catch (const ui::Refusal&) {
        // Putting the stored quantity back also resets the comparison value, so leaving the field
        // again does not retry the refused one. The refusal then goes on to the caller.
        mostraQtdAprovada(item.aprovada);
        throw;
    }
    depoisDaAcao();
}

void TF_Aprovar_Requisicao_Novo::mostraQtdAprovada(double quantidade) {
    edtQtdAprovada->setValue(quantidade);
    // As the field reads it back (rounded to its decimals): an unchanged
    // field is never taken for a typed quantity.
    qtdAprovadaMostrada_ = edtQtdAprovada->Value();
}

void TF_Aprovar_Requisicao_Novo::Label8Click() {
    // Tests for the presence of a value, not for non-zero: a figure of 0,00 still opens its
    // details.
    if (cota_ && cota_->requisitado) AbreDetalhes(false);
}

void TF_Aprovar_Requisicao_Novo::Label9Click() {
    if (cota_ && cota_->consumido) AbreDetalhes(true);
}

// The period is the one the last scroll left in mes_inicial and mes_final. A null cost object goes
// into the filter as 0.
void TF_Aprovar_Requisicao_Novo::AbreDetalhes(bool consumido) {
    const aprovacao::ItemAprovacao item = itemAtual();
    TF_Requisicao_Novo_Cota_Consumo::Filtro f;
    f.codigo_empresa = contexto().empresa;
    f.ano = ano;
    f.codigo_objeto_custo = item.objetoCusto.value_or(0);
    f.codigo_material = item.material;
    f.mes_inicial = mes_inicial;
    f.mes_final = mes_final;
    auto* detalhes = framework::CreateForm<TF_Requisicao_Novo_Cota_Consumo>(this);
    // Frees the detail window however the function is left, including by an exception from abre or
    // the modal run.
    struct Libera {
        TF_Requisicao_Novo_Cota_Consumo* d;
        ~Libera() { d->Free(); }
    } libera{detalhes};
    detalhes->abre(consumido, f);
    ui::ModalRunner::exec(detalhes);
}

ui::GridCellColors TF_Aprovar_Requisicao_Novo::corDaLinha(const ui::GridCell& c) const {
    ui::GridCellColors cores;
    // The early return keeps the green of approved items off the focused selection, where the text
    // has to be white.
    if (c.selected && c.focused) {
        cores.foreground = Qt::white;
        return cores;
    }
    const db::Field* aprovada = Q_Item_Requisicao->findField(QStringLiteral("QUANTIDADE_APROVADA"));
    if (aprovada && aprovada->asFloat() > 0) cores.foreground = QColor(0, 128, 0);
    return cores;
}
