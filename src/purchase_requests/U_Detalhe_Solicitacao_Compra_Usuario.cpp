/*
 * Drives the window in which one purchase request is filled in, working on the current row of the
 * list's MainTable. Handlers read that row with valor() and write it with atribui(), which starts
 * an edit only for a real change. Leaving a field checks its code and fills the descriptions
 * beside it; a refusal is an exception, so the steps after it do not run. The search buttons put
 * the code found into the row and run the same exit. FormShow reads the configuration first, since
 * the later locks, classification and figures depend on it. CriaSolicitacao hands its values to
 * Novo() through criada_.
 */
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>
#include <memory>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/db/DataSource.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SearchKey.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/ClassificacaoSolicitacao.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario_Sql.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_SolicitacoesPendentes.h"
#include "purchase_requests/VerificaSolicitacao.h"

using namespace solicitacao::detalhe;

namespace {

// Always shows two decimals, so zero is written "0,00" or "0.00". MostraIndicadores compares with
// exactly those texts, so another number of decimals here would leave its button always visible.
const QString kFormatoIndicador = QStringLiteral("###,##0.00");
const QColor kPrata(192, 192, 192);

// Accepts null because linha() returns null while there is neither a table nor a list.
bool editando(const db::Query* q) {
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// Null, "" and blanks are empty, but the number 0 is not: it turns into "0". A code of 0 is
// therefore kept and looked up like any other.
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// The field shows something (what "when it shows text" means for an exit).
bool mostraTexto(const QWidget* edit) {
    // Null, or a widget that is not a line edit, counts as showing nothing.
    auto* e = qobject_cast<const QLineEdit*>(edit);
    return e && !e->text().trimmed().isEmpty();
}

// Being noreturn, it lets the checks go on without a return or an else: whatever follows a call
// can rely on the check having passed. The focus widget is the field the user has to correct.
[[noreturn]] void recusa(ui::MsgKind tipo, const QString& texto, QWidget* foco) {
    throw ui::Refusal(tipo, ui::MessageDialogs::defaultCaption(tipo), texto, foco);
}

// A control's background: the given colour, or the style's own when invalid.
void fundo(QWidget* w, const QColor& cor) {
    // Only the Base colour changes; the rest of the control's palette is kept.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor.isValid() ? cor : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

// A whole number typed in a code field, as the value to bind.
QVariant inteiro(const QVariant& v) { return vazio(v) ? QVariant() : QVariant(qint64(v.toDouble())); }

}  // namespace

// ---- life ------------------------------------------------------------------

TF_Detalhe_Solicitacao_Compra_Usuario::TF_Detalhe_Solicitacao_Compra_Usuario(TF_Solicitacao_Compra_Usuario* lista)
    : TF_DetailGrid2(lista), lista_(lista) {
    setObjectName(QStringLiteral("F_Detalhe_Solicitacao_Compra_Usuario"));
    criaComponentes();
    // The statement is fixed here once; copiaMaterial only changes its parameter and reopens it.
    Q_Pesquisa_Material->setSql(kPesquisaMaterial);

    using Self = TF_Detalhe_Solicitacao_Compra_Usuario;
    // Pairs each field with the check that runs when it is left. A new field with a check needs a
    // line here, and one in the table below if it also has a search button.
    const std::pair<ui::DBEdit*, void (Self::*)()> saidas[] = {
        {DBEdit1, &Self::DBEdit1Exit},   {DBEdit13, &Self::DBEdit13Exit},
        {DBEdit2, &Self::DBEdit2Exit},   {DBEdit11, &Self::DBEdit11Exit},
        {edtOrdemServico, &Self::edtOrdemServicoExit}, {DBEdit14, &Self::DBEdit14Exit},
        {DBEdit12, &Self::DBEdit12Exit},
    };
    // The handler is copied into the lambda under its own name, as C++17 does not allow a
    // structured binding to be captured directly; the copy also outlives this local table.
    for (const auto& [edit, saida] : saidas) edit->onExit = [this, saida = saida] { (this->*saida)(); };

    const std::tuple<ui::DBEdit*, ui::SpeedButton*, void (Self::*)()> pesquisas[] = {
        {DBEdit1, b_Empresa, &Self::b_EmpresaClick},
        {DBEdit13, B_Almoxarifado, &Self::B_AlmoxarifadoClick},
        {DBEdit2, SpeedButton6, &Self::SpeedButton6Click},
        {DBEdit11, b_usuario, &Self::b_usuarioClick},
        {edtOrdemServico, btnOrdemServico, &Self::btnOrdemServicoClick},
        {DBEdit14, SpeedButton5, &Self::SpeedButton5Click},
        {DBEdit12, SpeedButton4, &Self::SpeedButton4Click},
    };
    for (const auto& [edit, botao, clique] : pesquisas) {
        // The search key pressed in the field and a click on its button lead to the same search.
        ui::bindSearchKey(edit, botao);
        ui::bind(botao, &QAbstractButton::clicked, this, [this, clique = clique] { (this->*clique)(); });
    }
    ui::bind(B_SolicitacoesPendentes, &QAbstractButton::clicked, this, [this] { B_SolicitacoesPendentesClick(); });
    ui::bind(AdrockDBRadioGroup1, &ui::RadioGroup::clicked, this, [this] { AdrockDBRadioGroup1Click(); });

    // The attachments page stores a new or changed request before a file is
    // added to it, and reads its key afterwards.
    Anexos->salvaSolicitacao = [this] {
        db::Query* q = linha();
        // A request that is only being browsed is already stored, so its file can be added right
        // away.
        if (!editando(q)) return;
        // A refused save throws, so Altera is reached only after the request was stored; it then
        // puts the row back in edit for the user to go on.
        Grava();
        Altera();
    };
    Anexos->chaveSolicitacao = [this] {
        // With no current row valor() gives null and both parts of the key become 0.
        return std::make_pair(int(valor(QStringLiteral("ANO_SOLICITACAO")).toDouble()),
                              int(valor(QStringLiteral("NUMERO_SOLICITACAO")).toDouble()));
    };
}

TF_Detalhe_Solicitacao_Compra_Usuario::~TF_Detalhe_Solicitacao_Compra_Usuario() = default;

void TF_Detalhe_Solicitacao_Compra_Usuario::FormCreate() {
    TF_DetailGrid2::FormCreate();
    FirstTabField = AdrockDBRadioGroup1;
    // Tried here and again in FormShow, since the list's data source may not exist yet at this
    // point.
    ligaCampos();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::CriaSolicitacao(db::Query* MTable, double CodigoMaterial,
                                                            double Quantidade, double CodigoObjetoCusto,
                                                            double CodigoSolicitante) {
    if (!MTable->isActive()) {
        // A list never searched has nothing to show: what it was not told
        // is null, and it opens on no rows besides the one inserted.
        for (int i = 0; i < MTable->params().count(); ++i)
            if (!MTable->params().at(i).isAssigned()) MTable->params().at(i).clear();
        MTable->open();
    }
    // The values wait here while NovoRegistro runs; Novo() picks them up once the row has been
    // inserted.
    criada_ = Criada{CodigoMaterial, Quantidade, CodigoObjetoCusto, CodigoSolicitante};
    // Clears the values even when NovoRegistro throws before Novo() took them. Left behind, they
    // would fill the next request the user starts.
    struct Esquece {
        std::optional<Criada>& c;
        ~Esquece() { c.reset(); }
    } esquece{criada_};
    NovoRegistro(MTable);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::Novo() {
    // The base class goes first, because the assignments below need the new row to exist:
    // atribui() does nothing without one.
    TF_DetailGrid2::Novo();
    if (!criada_) return;
    const Criada c = *criada_;
    // Forgotten before use, so the "new" button pressed later in the same window starts a blank
    // request.
    criada_.reset();
    atribui(QStringLiteral("codigo_material"), c.material);
    atribui(QStringLiteral("quantidade"), c.quantidade);
    atribui(QStringLiteral("codigo_objeto_custo_orcamento"), c.objetoCusto);
    atribui(QStringLiteral("codigo_funcionario"), c.solicitante);
    // Setting a code from here does not run the exit of its field, so the descriptions of the cost
    // object and of the requester are looked up explicitly.
    atribui(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"),
            BuscaCampo(QStringLiteral("ORBEX_GER.Objeto_Custo"), QStringLiteral("descricao"),
                       QStringLiteral("codigo_objeto_custo"), QString(), c.objetoCusto));
    atribui(QStringLiteral("NOME_FUNCIONARIO"),
            BuscaCampo(QStringLiteral("ORBEX_RH.FUNCIONARIO"), QStringLiteral("nome"),
                       QStringLiteral("codigo_funcionario"), QString(), c.solicitante));
    // Fills the material's description, family, group and unit without the checks of DBEdit2Exit,
    // which would ask for a warehouse or refuse before the window is even shown.
    copiaMaterial(c.material);
    if (!vazio(valor(QStringLiteral("codigo_material")))) solicitacao::empenhoDaSolicitacaoCriada(*linha());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::FormShow() {
    // Binds the fields if FormCreate could not; once bound, this call returns at once.
    ligaCampos();
    db::Query* q = linha();
    // 1.
    PageControl1->setCurrentIndex(0);
    // Read at each showing, and before the steps that use them: the account check and
    // ajustaClassificacao depend on the first, the material search and its messages on the second.
    plano_contas_unificado = ParametroConfig(QStringLiteral("plano_contas_unificado")).toInt();
    Utiliza_Baixa_Solicit_Compra = ParametroConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt();
    // 2.
    AtivaControles(Panel1, true);
    // The window is used again for one request after another, and an approved one leaves
    // everything disabled. All is enabled first, and the locks of this request are applied on top.
    AtivaControles(PageControl1, true);
    for (QWidget* w : {static_cast<QWidget*>(B_Grava), static_cast<QWidget*>(B_Novo), static_cast<QWidget*>(DBEdit2),
                       static_cast<QWidget*>(DBEdit3), static_cast<QWidget*>(SpeedButton6),
                       static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(b_Empresa),
                       static_cast<QWidget*>(AdrockDBRadioGroup1), static_cast<QWidget*>(AdrockDBDateTimeEdit2)})
        w->setEnabled(true);
    Grava1->setEnabled(true);
    Novo1->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBEdit3), static_cast<QWidget*>(DBEdit1)})
        fundo(w, Qt::white);
    // The key of a request comes from the sequence: it is never typed.
    DBEdit8->setReadOnly(true);
    DBEdit7->setReadOnly(true);
    GroupBox1->show();
    travaObjetoCusto(false);
    // The material the row arrives with is the reference for "changed", so passing through the
    // field without altering it keeps the delivery forecast.
    materialConferido_ = inteiro(valor(QStringLiteral("CODIGO_MATERIAL")));
    // 3.
    VerificaPermissaoEmpenho();
    // 4.
    MostraIndicadores(valor(QStringLiteral("CODIGO_MATERIAL")).toDouble());
    // 5.
    txtOrdemServico->setText(valor(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).toDouble() != 0
                                 ? valor(QStringLiteral("DESCRICAO_ORDEM_SERVICO")).toString()
                                 : QString());
    // 6. A refusal of the company or requester check is shown once the
    // window is laid out for the request, so the user sees the whole
    // request around the field to correct.
    std::exception_ptr recusaAdiada;
    // A new row can arrive with the company and the requester filled in, so their exits run now to
    // check them and to fill in the names.
    if (q && q->state() == db::DataSetState::Insert) {
        FirstTabField = AdrockDBRadioGroup1;
        try {
            DBEdit1Exit();
            DBEdit11Exit();
        } catch (const db::Abort&) {
            // Kept as a pointer to the exception itself, so the rethrow at the end gives the
            // caller the same type, message and field to focus.
            recusaAdiada = std::current_exception();
        }
    } else if (q) {
        // The account rules are checked for an existing request only under the unified chart of
        // accounts.
        if (plano_contas_unificado == 1) verifica_conta_contabil(valor(QStringLiteral("CODIGO_EMPENHO")));
        // The type is chosen when the request is created and stays fixed afterwards, so the focus
        // starts at the date instead.
        AdrockDBRadioGroup1->setEnabled(false);
        FirstTabField = AdrockDBDateTimeEdit1;
        if (q->state() == db::DataSetState::Edit) {
            // Once the request belongs to a process, the material, its search button and DBEdit3
            // are locked and greyed. Null and 0 both mean that there is no process yet.
            if (valor(QStringLiteral("numero_processo")).toDouble() != 0) {
                for (QWidget* w : {static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBEdit3),
                                   static_cast<QWidget*>(SpeedButton6)})
                    w->setEnabled(false);
                fundo(DBEdit2, palette().color(QPalette::Button));
                fundo(DBEdit3, palette().color(QPalette::Button));
            }
            // With data replication in use, the company of a stored request cannot change.
            if (ParametroConfig(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1) {
                DBEdit1->setEnabled(false);
                b_Empresa->setEnabled(false);
                fundo(DBEdit1, palette().color(QPalette::Button));
            }
            // An approved request can only be read. This comes after the enabling above, and the
            // save and new commands are disabled one by one along with the panels.
            if (valor(QStringLiteral("APROVADO")).toString() == QLatin1String("S")) {
                AtivaControles(Panel1, false);
                AtivaControles(PageControl1, false);
                for (QWidget* w : {static_cast<QWidget*>(B_Grava), static_cast<QWidget*>(B_Novo)}) w->setEnabled(false);
                Grava1->setEnabled(false);
                Novo1->setEnabled(false);
            }
        }
    }
    // 7.
    const bool dataEditavel = ParametroConfig(QStringLiteral("DATA_SOLICITACAO_COMPRA")).toInt() != 0 &&
                              valor(QStringLiteral("APROVADO")).toString() != QLatin1String("S");
    // The date can be typed only when the parameter is not 0 and the request is not approved: with
    // 1 and "P" it is white and open, with 1 and "S" it is silver and read-only.
    AdrockDBDateTimeEdit1->setReadOnly(!dataEditavel);
    fundo(AdrockDBDateTimeEdit1, dataEditavel ? QColor(Qt::white) : kPrata);
    // 8.
    ajustaClassificacao();
    // 9.
    Anexos->abre(int(valor(QStringLiteral("ANO_SOLICITACAO")).toDouble()),
                 int(valor(QStringLiteral("NUMERO_SOLICITACAO")).toDouble()));
    // 10.
    TF_DetailGrid2::FormShow();
    // Raised after the base class has finished showing the window, so the refusal finds it ready
    // to take the focus.
    if (recusaAdiada) std::rethrow_exception(recusaAdiada);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::Grava() {
    // The save's checks may lock the cost-object field (an account's rules
    // applied to the approval state the save itself set); a refused save
    // gives the row back as the user left it, and the field with it.
    const bool travado = objetoCustoTravado_;
    // The lock is undone only on failure; after a successful save the field keeps whatever state
    // the checks left it in.
    try {
        TF_DetailGrid2::Grava();
    } catch (...) {
        travaObjetoCusto(travado);
        throw;
    }
}

void TF_Detalhe_Solicitacao_Compra_Usuario::FormClose(bool& CanClose) {
    TF_DetailGrid2::FormClose(CanClose);
    // Attachments are written apart from the request, so a description still being typed is posted
    // here whatever the base class decided about closing.
    Anexos->postaEdicao();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_NovoClick() {
    TF_DetailGrid2::B_NovoClick();
    // The previous request may have been left on the attachments page; a new one starts on the
    // first.
    PageControl1->setCurrentIndex(0);
}

// ---- type ------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::AdrockDBRadioGroup1Click() {
    // 1. VerificaTipoAplicacao
    const QVariant material = valor(QStringLiteral("CODIGO_MATERIAL"));
    // Type 1 means stock and 2 direct application. A material that is not of type "S" and is
    // marked for direct application cannot be requested for stock.
    if (!vazio(material)) {
        auto m = AbreConsulta(kTipoAplicacao, {{QStringLiteral("material"), inteiro(material)}});
        if (!m->isEmpty() && m->fieldByName(QStringLiteral("TIPO_MATERIAL")).asString() != QLatin1String("S") &&
            m->fieldByName(QStringLiteral("APLICACAO_DIRETA")).asFloat() == 1 &&
            valor(QStringLiteral("TIPO")).toDouble() == 1) {
            // The row is put right before the refusal, so the group already shows 2 when the user
            // returns to it.
            atribui(QStringLiteral("TIPO"), 2.0);
            recusa(ui::MsgKind::Warning, QStringLiteral("Para o material informado, o tipo de Aplicação deve ser Direta."),
                   AdrockDBRadioGroup1);
        }
    }
    // 2.-5.
    ajustaClassificacao();
    // Read after ajustaClassificacao, which may just have shown or hidden the box. isVisibleTo
    // answers for the box itself, even while the window is not on screen.
    const bool caixa = GroupBox1->isVisibleTo(this);
    if (caixa) DBEdit14Exit();
    // Stock and direct requests look the material up with different statements, so one accepted
    // under the old type has to be checked again under the new.
    DBEdit2Exit();
    // If the checks left no commitment code, the cost object chosen along with it is cleared too.
    if (caixa && vazio(valor(QStringLiteral("CODIGO_EMPENHO")))) {
        atribui(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"), QVariant());
        atribui(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"), QVariant());
    }
}

void TF_Detalhe_Solicitacao_Compra_Usuario::ajustaClassificacao() {
    const bool unificado = plano_contas_unificado == 1;
    Label15->setText(rotuloEmpenho());
    // The box is hidden only under the unified chart of accounts when the type is not 2. With the
    // chart at 1, type 1 hides it and type 2 shows it; with the chart at 0 it always shows.
    const bool visivel = !unificado || valor(QStringLiteral("TIPO")).toDouble() == 2;
    // The height is taken before hiding. The window's size is worked out from the constant kAltura
    // and not from its current height, so repeated calls do not shrink it further.
    const int altura = GroupBox1->height();
    GroupBox1->setVisible(visivel);
    resize(width(), visivel ? kAltura : kAltura - altura);
}

// ---- company, warehouse, requester, work order -------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit() {
    // A blank company is accepted here and leaves the company name as it was.
    if (!mostraTexto(DBEdit1)) return;
    const QVariant empresa = inteiro(valor(QStringLiteral("CODIGO_EMPRESA")));
    // A row comes back only for a company the user may work with; the name is then looked up
    // separately.
    auto p = AbreConsulta(kEmpresaPermitida, {{QStringLiteral("p_codigo_empresa"), empresa}});
    if (!p->isEmpty()) {
        atribui(QStringLiteral("RAZAO_SOCIAL"), BuscaCampo(QStringLiteral("ORBEX_FIS.EMPRESA"), QStringLiteral("Razao_social"),
                                                           QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));
        return;
    }
    // Only a warning: the user may move on (the save checks the company
    // through its warehouse).
    atribui(QStringLiteral("RAZAO_SOCIAL"), QVariant());
    ui::MessageDialogs::warning(QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"));
    // The company field may be disabled, as it is under data replication, and is then left without
    // focus.
    if (DBEdit1->isEnabled() && DBEdit1->isVisible()) DBEdit1->setFocus();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit() {
    // Clearing the code clears the name as well, so an old name never stands beside an empty
    // field.
    if (!mostraTexto(DBEdit13)) {
        atribui(QStringLiteral("NOME_ALMOXARIFADO"), QVariant());
        return;
    }
    // The company is part of the search, so a warehouse code that exists only in another company
    // is refused.
    auto a = AbreConsulta(kAlmoxarifado, {{QStringLiteral("CODIGO_EMPRESA"), inteiro(valor(QStringLiteral("CODIGO_EMPRESA")))},
                                          {QStringLiteral("CODIGO_ALMOXARIFADO"),
                                           inteiro(valor(QStringLiteral("CODIGO_ALMOXARIFADO")))}});
    if (a->isEmpty())
        recusa(ui::MsgKind::Warning, QStringLiteral("Almoxarifado inexistente ou não pertence a empresa selecionada!"),
               DBEdit13);
    atribui(QStringLiteral("NOME_ALMOXARIFADO"), a->fieldByName(QStringLiteral("NOME")).value());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit() {
    if (!mostraTexto(DBEdit11)) {
        atribui(QStringLiteral("NOME_FUNCIONARIO"), QVariant());
        return;
    }
    auto f = AbreConsulta(kFuncionario, {{QStringLiteral("codigo_funcionario"),
                                          inteiro(valor(QStringLiteral("CODIGO_FUNCIONARIO")))}});
    if (f->isEmpty()) {
        // The name is cleared before the refusal, so the previous requester's name is not shown
        // beside a code that was not found.
        atribui(QStringLiteral("NOME_FUNCIONARIO"), QVariant());
        recusa(ui::MsgKind::Error, QStringLiteral("Funcionário Inexistente !"), DBEdit11);
    }
    atribui(QStringLiteral("NOME_FUNCIONARIO"), f->fieldByName(QStringLiteral("NOME")).value());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit() {
    if (!mostraTexto(edtOrdemServico)) {
        txtOrdemServico->clear();
        return;
    }
    auto o = AbreConsulta(kOrdemServico, {{QStringLiteral("sequencial"),
                                           inteiro(valor(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")))}});
    if (!o->isEmpty()) {
        // The description goes to the label only. This check never writes to the row, so it cannot
        // turn a browsed request into an edited one.
        txtOrdemServico->setText(o->fieldByName(QStringLiteral("DESCRICAO_ORDEM_SERVICO")).asString());
        return;
    }
    // Only a warning: the number stays and the user may move on.
    txtOrdemServico->clear();
    ui::MessageDialogs::error(QStringLiteral("Ordem de Serviço Inexistente ou Encerrada!"));
    if (edtOrdemServico->isEnabled() && edtOrdemServico->isVisible()) edtOrdemServico->setFocus();
}

// ---- material ------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit() {
    // Runs its checks in order and stops at the first refusal. materialConferido_ is updated only
    // at the end, so a refused material still counts as changed when the field is left again.
    const bool nova = novaSolicitacao();
    // A forecast typed for this material stays while the material does.
    const QVariant material = inteiro(valor(QStringLiteral("CODIGO_MATERIAL")));
    const bool mudou = !db::sameValue(material, materialConferido_);
    if (!mostraTexto(DBEdit2)) {
        atribui(QStringLiteral("MATERIAL"), QVariant());
        // Without a material the forecast has nothing to rest on, but only a new request loses it;
        // a stored one keeps its date.
        if (nova && mudou) atribui(QStringLiteral("PREVISAO_ENTREGA"), QVariant());
        materialConferido_ = QVariant();
        return;
    }
    const bool estoque = valor(QStringLiteral("TIPO")).toDouble() == 1;

    // 1.
    if (lista_ && lista_->Material_Bloqueado(material))
        recusa(ui::MsgKind::Error, QStringLiteral("Não é possível realizar esta operação com um material bloqueado !"),
               DBEdit2);
    // 2. The warehouse is bound, never pasted into the statement.
    const bool comAlmoxarifado = mostraTexto(DBEdit13);
    // The parameter list follows the statement: the warehouse is bound only when
    // sqlMaterialEstocado was asked for its condition.
    QList<QPair<QString, QVariant>> parametros{{QStringLiteral("COD_MATERIAL"), material}};
    if (comAlmoxarifado)
        parametros << qMakePair(QStringLiteral("codigo_almoxarifado"), inteiro(valor(QStringLiteral("CODIGO_ALMOXARIFADO"))));
    auto p = AbreConsulta(sqlMaterialEstocado(estoque, comAlmoxarifado), parametros);
    // The result must have a row before step 4 reads the default warehouse from it.
    if (p->isEmpty()) {
        // A material the user may request, only not in the warehouse typed:
        // the warehouse is what to correct, and the user is sent there (held
        // in the material field, he could never reach it).
        const bool doAlmoxarifado =
            comAlmoxarifado &&
            !AbreConsulta(sqlMaterialEstocado(estoque, false), {{QStringLiteral("COD_MATERIAL"), material}})->isEmpty();
        if (doAlmoxarifado)
            recusa(ui::MsgKind::Error,
                   QStringLiteral("Material não cadastrado para o almoxarifado informado ou não Existente !"), DBEdit13);
        recusa(ui::MsgKind::Error,
               Utiliza_Baixa_Solicit_Compra == 1
                   ? QStringLiteral("Material não cadastrado para o almoxarifado informado ou não Existente !")
                   : QStringLiteral("Material não Existente !"),
               DBEdit2);
    }
    // 3.
    if (AbreConsulta(kValidacao, {{QStringLiteral("cod_material"), material}})->isEmpty())
        recusa(ui::MsgKind::Error,
               QStringLiteral("Usuário conectado não tem permissão para solicitar compra deste Material. Verificar "
                              "permissão \"Solicitar Compra\" no cadastro de grupos de Família!"),
               DBEdit2);
    // 4.
    if (p->fieldByName(QStringLiteral("codigo_almoxarifado")).isNull())
        recusa(ui::MsgKind::Error,
               QStringLiteral("ATENÇÃO: O Material informado não possui um estoque padrão cadastrado !"), DBEdit2);
    // 5.-6.
    solicitacao::empenhoDoMaterial(*linha(), contextoClassificacao());
    DBEdit12Exit();
    // 7.-9.
    copiaMaterial(material);
    // Reads the query that copiaMaterial has just opened and left on this material, so it cannot
    // be moved above that call.
    if (Q_Pesquisa_Material->fieldByName(QStringLiteral("EFETUA_COMPRA")).asFloat() == 0)
        recusa(ui::MsgKind::Error,
               QStringLiteral("ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! "),
               DBEdit2);
    if (Q_Pesquisa_Material->fieldByName(QStringLiteral("GRUPO_ATIVO")).asFloat() == 0) {
        auto campo = [this](const char* nome) { return Q_Pesquisa_Material->fieldByName(QString::fromLatin1(nome)).asString(); };
        recusa(ui::MsgKind::Error,
               QStringLiteral("Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = ") +
                   campo("CODIGO_FAMILIA") + QStringLiteral(" - ") + campo("FAMILIA") + QStringLiteral("; GRUPO = ") +
                   campo("CODIGO_GRUPO") + QStringLiteral(" - ") + campo("GRUPO") + QStringLiteral(")"),
               DBEdit2);
    }
    // 10.
    MostraIndicadores(material.toDouble());
    // 11.
    materialConferido_ = material;
    // The forecast is worked out only for a request being inserted; a stored one keeps the date
    // agreed.
    if (!nova) return;
    auto lead = AbreConsulta(kUtilizaLeadTime);
    if (!lead->isEmpty() && lead->field(0).asFloat() == 1) {
        auto t = AbreConsulta(kLeadTime, {{QStringLiteral("material"), material}});
        const double dias = t->isEmpty() ? 0 : t->field(0).asFloat();
        const QDateTime data = valor(QStringLiteral("DATA")).toDateTime();
        // The request's date plus whole days, at midnight: 10 March 14:30 with a lead time of 15
        // gives 25 March 00:00, and 15.7 also counts as 15. A material without a lead time row
        // gives the request's own day.
        atribui(QStringLiteral("PREVISAO_ENTREGA"), QDateTime(data.date().addDays(qint64(dias)), QTime(0, 0)));
        // A calculated forecast is not open to typing.
        AdrockDBDateTimeEdit2->setEnabled(false);
    } else {
        AdrockDBDateTimeEdit2->setEnabled(true);
        // The forecast is now typed by the user, so it is dropped only when the material really
        // changed and not each time the field is left.
        if (mudou) atribui(QStringLiteral("PREVISAO_ENTREGA"), QVariant());
    }
}

void TF_Detalhe_Solicitacao_Compra_Usuario::copiaMaterial(const QVariant& material) {
    // The query stays open afterwards, because DBEdit2Exit goes on to read the purchase and group
    // marks from it.
    Q_Pesquisa_Material->close();
    Q_Pesquisa_Material->paramByName(QStringLiteral("material")).setValue(inteiro(material));
    Q_Pesquisa_Material->open();
    for (const char* campo : {"MATERIAL", "FAMILIA", "GRUPO", "UNIDADE_MEDIDA"}) {
        const QString nome = QString::fromLatin1(campo);
        // A material that is not found clears the four descriptions, so those of the previous
        // material do not remain.
        atribui(nome, Q_Pesquisa_Material->isEmpty() ? QVariant() : Q_Pesquisa_Material->fieldByName(nome).value());
    }
}

// ---- figures -------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::MostraIndicadores(double codigo_material) {
    // The order must match the columns of kIndicadores, since column i goes into box i: column 6,
    // for instance, is the pending requests figure that decides on the button below.
    QLabel* const caixas[] = {stEstoqueInicial,    stEstoqueMinimo,         stEstoqueMaximo,
                              stConsumoAtual,      stConsumoAnterior,       stConsumoTrimestral,
                              stSolicitacoesPendentes, stOrdensPendentes, stPrecoUltimaCompra};
    if (codigo_material <= 0) {
        // Zero as every figure is written (the session's decimal comma).
        const QString zero = db::DisplayFormat::formatFloat(kFormatoIndicador, 0);
        for (QLabel* c : caixas) c->setText(zero);
    } else {
        const QVariant almoxarifado = valor(QStringLiteral("CODIGO_ALMOXARIFADO"));
        // An empty warehouse is sent as 0 and not as null. The year and number identify the
        // request on screen to the statement.
        auto q = AbreConsulta(kIndicadores,
                              {{QStringLiteral("codigo_material"), codigo_material},
                               {QStringLiteral("codigo_almoxarifado"), vazio(almoxarifado) ? 0.0 : almoxarifado.toDouble()},
                               {QStringLiteral("codigo_empresa"), valor(QStringLiteral("CODIGO_EMPRESA"))},
                               {QStringLiteral("data_solicitacao"), valor(QStringLiteral("DATA"))},
                               {QStringLiteral("ano_solicitacao"), valor(QStringLiteral("ANO_SOLICITACAO"))},
                               {QStringLiteral("numero_solicitacao"), valor(QStringLiteral("NUMERO_SOLICITACAO"))}});
        for (int i = 0; i < 9; ++i) {
            // Without a result each figure shows zero, as it does without a material.
            const double v = q->isEmpty() ? 0 : q->field(i).asFloat();
            caixas[i]->setText(db::DisplayFormat::formatFloat(kFormatoIndicador, v));
        }
    }
    // The decision uses the rounded text and not the number, with either decimal separator. A
    // pending 0.004 is shown as "0,00" and so hides the button too.
    const QString pendentes = stSolicitacoesPendentes->text();
    B_SolicitacoesPendentes->setVisible(pendentes != QLatin1String("0,00") && pendentes != QLatin1String("0.00"));
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_SolicitacoesPendentesClick() {
    std::unique_ptr<TF_SolicitacoesPendentes> janela(new TF_SolicitacoesPendentes(this));
    // The grid is filled before the window shows, with the same material, company, warehouse and
    // date as the figure beside the button. A blank company or warehouse becomes 0, which the
    // statement takes as all of them. The window is destroyed on return, or if this call throws.
    janela->atualiza_Grid(valor(QStringLiteral("CODIGO_MATERIAL")).toDouble(),
                          valor(QStringLiteral("CODIGO_EMPRESA")).toDouble(),
                          valor(QStringLiteral("CODIGO_ALMOXARIFADO")).toDouble(),
                          valor(QStringLiteral("DATA")).toDateTime().date(),
                          valor(QStringLiteral("ANO_SOLICITACAO")).toDouble(),
                          valor(QStringLiteral("NUMERO_SOLICITACAO")).toDouble());
    ui::ModalRunner::exec(janela.get());
}

// ---- searches --------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::pesquisa(ui::DBEdit* edit, const QString& campo, const QString& sql,
                                                     const QVariantMap& parametros, int colunaPadrao,
                                                     void (TF_Detalhe_Solicitacao_Compra_Usuario::*saida)()) {
    // Result column 1, word search, "Contendo", search column 2 (or 3).
    const QVariant v = F_PesquisaGlobal5->Open(sql, parametros, 1, colunaPadrao, 3, pgWordSearch);
    // Null means the user left the search without choosing; the field and the row stay as they
    // were.
    if (v.isNull()) return;
    // Text typed in the field before the search is dropped, so it does not compete with the code
    // found. The exit then checks that code just as if it had been typed.
    edit->reset();
    atribui(campo, v);
    (this->*saida)();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::b_EmpresaClick() {
    pesquisa(DBEdit1, QStringLiteral("CODIGO_EMPRESA"), kPesquisaEmpresa, {}, 2,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_AlmoxarifadoClick() {
    // Lists the warehouses of the request's company, the same limit DBEdit13Exit applies
    // afterwards.
    pesquisa(DBEdit13, QStringLiteral("CODIGO_ALMOXARIFADO"), kPesquisaAlmoxarifado,
             {{QStringLiteral("CODIGO_EMPRESA"), inteiro(valor(QStringLiteral("CODIGO_EMPRESA")))}}, 2,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton6Click() {
    const bool estoque = valor(QStringLiteral("TIPO")).toDouble() == 1;
    const bool baixa = Utiliza_Baixa_Solicit_Compra == 1;
    QVariantMap parametros;
    // Only with write-off in use does the search depend on the warehouse, so only then is the
    // parameter sent; sqlPesquisaMaterial receives the same flag, and the two must agree.
    if (baixa) parametros.insert(QStringLiteral("codigo_almoxarifado"), inteiro(valor(QStringLiteral("CODIGO_ALMOXARIFADO"))));
    pesquisa(DBEdit2, QStringLiteral("CODIGO_MATERIAL"), sqlPesquisaMaterial(estoque, baixa), parametros, 2,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::b_usuarioClick() {
    pesquisa(DBEdit11, QStringLiteral("CODIGO_FUNCIONARIO"), kPesquisaFuncionario, {}, 2,
             &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::btnOrdemServicoClick() {
    // Searches in column 3 of the result to begin with, while the other searches shown here start
    // in column 2.
    pesquisa(edtOrdemServico, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"), kPesquisaOrdemServico, {}, 3,
             &TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit);
}

// ---- row access ----------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::ligaCampos() {
    // ligado_ is set only after a complete binding, so a call made before the list has its data
    // source changes nothing and a later one can still succeed.
    if (ligado_ || !lista_ || !lista_->DS_MainTable) return;
    db::DataSource* ds = lista_->DS_MainTable;
    // Fields are found by type, so a new edit, text or memo placed in the window is bound without
    // a line here. The radio group and the check box are bound by name.
    for (ui::DataLineEdit* e : findChildren<ui::DataLineEdit*>()) e->setDataSource(ds);
    for (ui::DBText* t : findChildren<ui::DBText*>()) t->setDataSource(ds);
    for (ui::DBMemo* m : findChildren<ui::DBMemo*>()) m->setDataSource(ds);
    AdrockDBRadioGroup1->setDataSource(ds);
    DBCheckBox1->setDataSource(ds);
    // The attachments page binds its own grid.
    ligado_ = true;
}

db::Query* TF_Detalhe_Solicitacao_Compra_Usuario::linha() const {
    // The table the window was opened on comes first; before there is one, the list's own table
    // serves.
    if (MainTable) return MainTable;
    return lista_ ? lista_->MainTable : nullptr;
}

QVariant TF_Detalhe_Solicitacao_Compra_Usuario::valor(const QString& campo) const {
    db::Query* q = linha();
    // A missing table, row or field gives null, which converts to 0 or to an empty text, so
    // callers can convert the result without testing it first.
    if (!q || !q->isActive() || q->isEmpty()) return {};
    db::Field* f = q->findField(campo);
    return f ? f->value() : QVariant();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::atribui(const QString& campo, const QVariant& v) {
    db::Query* q = linha();
    // Without a row the assignment is silently skipped, unlike an unknown field name, which is
    // looked up here with fieldByName and not with findField.
    if (!q || !q->isActive() || q->isEmpty()) return;
    db::Field& f = q->fieldByName(campo);
    // An empty value over a null field is no change, so blanks alone do not start an edit.
    if (vazio(v) && f.isNull()) return;
    // Equal by value or by text is no change: 5 over "5" leaves the row alone. Exits reassign
    // descriptions each time a field is left, and without this, walking through a browsed request
    // would put it in edit.
    if (!vazio(v) && !f.isNull() && (f.value() == v || f.asString() == v.toString())) return;
    if (!editando(q)) q->edit();
    // Blank text is stored as null, so vazio() and the null tests agree on the field afterwards.
    if (vazio(v)) f.clear();
    else f.setValue(v);
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::novaSolicitacao() const {
    db::Query* q = linha();
    // Judged by the state of the row and not by its number; once the row is posted, the request is
    // no longer new.
    return q && q->state() == db::DataSetState::Insert;
}
