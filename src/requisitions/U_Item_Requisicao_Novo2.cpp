/*
 * Edits one item of a requisition in a window above the detail window. Leaving a field or picking
 * from a search runs that field's exit method, which checks the value, fills the dependent fields
 * of the row and refreshes the stock and quota panels. The methods talk to each other through the
 * item row, so a value must be written there before the next method reads it. Saving first runs
 * its own steps (account, purchase offer, employee in the header) and then the base class. Locks
 * depend on the requisition's state and are set again at each activation.
 */
#include "requisitions/U_Item_Requisicao_Novo2.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/NumEdit.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataLineEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SearchKey.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/OfertaSolicitacaoCompra.h"
#include "requisitions/U_Item_Requisicao_Novo2_Sql.h"
#include "requisitions/U_PesquisaMaterial.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "requisitions/U_Requisicao_Novo_Detalhe_Sql.h"
#include "requisitions/U_Requisicao_Registros.h"

using namespace requisicao::item;

namespace {

// Null and blank text count as empty, but zero does not: "  " is empty, 0 is a value. Where a zero
// code also means none, the callers test for it themselves.
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A flag read from the database is 1 (flags are numbers or texts).
bool ehUm(const QVariant& v) { return !v.isNull() && v.toString().trimmed() == QLatin1String("1"); }

// An empty value is bound as null and not as 0, which would look for a row with code 0. Text that
// is not a number does become 0.
void poeValor(db::Param& p, const QVariant& v) {
    if (vazio(v)) p.clear();
    else p.setAsFloat(v.toDouble());
}

// Reads from the row the query stands on, the first one right after open. A closed or empty query
// gives an invalid QVariant, which vazio treats as empty, so callers need no check of their own.
QVariant primeiro(db::Query& q, const QString& campo) {
    if (!q.isActive() || q.isEmpty()) return {};
    return q.fieldByName(campo).value();
}

const QString kMensagemBloqueado =
    QStringLiteral("Não é possível realizar esta operação com um Material Bloqueado");

}  // namespace

// ---- life ------------------------------------------------------------------

TF_Item_Requisicao_Novo2::TF_Item_Requisicao_Novo2(TF_Requisicao_Novo_Detalhe* detalhe)
    : TF_DetailGrid2(detalhe), detalhe_(detalhe) {
    setObjectName(QStringLiteral("F_Item_Requisicao_Novo2"));
    // A window of its own above the detail, not a child widget of it.
    setWindowFlags(Qt::Window);
    criaComponentes();

    Q_PosicaoEstoque->setSql(kPosicaoEstoque);
    Q_CotaConsumo->setSql(kCotaConsumo);
    Q_CustoMedio->setSql(kCustoMedio);
    Q_Verifica->setSql(kVerifica);
    Q_ObjCusto->setSql(kObjCusto);
    Q_INFORMAR_EQUIPAMENTO->setSql(kInformarEquipamento);
    Q_Solicitante->setSql(kSolicitante);
    // The figures with three decimals, as the stock messages write them.
    auto formatos = [](db::Query& q) {
        for (const char* nome : {"ESTOQUE_MATERIAL", "RESERVADO", "DISPONIVEL", "COTA", "REQUISITADO", "SALDO",
                                 "CONSUMIDO"})
            if (db::Field* f = q.findField(QString::fromLatin1(nome))) f->setDisplayFormat(QStringLiteral(",0.000"));
    };
    // The panels' figures are shown once their formats are set.
    Q_PosicaoEstoque->afterOpen = [this, formatos](db::Query& q) {
        formatos(q);
        DS_PosicaoEstoque->setEnabled(false);
        DS_PosicaoEstoque->setEnabled(true);
    };
    Q_CotaConsumo->afterOpen = [this, formatos](db::Query& q) {
        formatos(q);
        DS_CotaConsumo->setEnabled(false);
        DS_CotaConsumo->setEnabled(true);
    };

    Edit1->OnEnter = [this](TNumEdit&) { Edit1Enter(); };
    Edit1->OnExit = [this](TNumEdit&) { Edit1Exit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    // The quantity and the unit share one conversion. The control is passed along so that a
    // refusal points to the field the user was leaving.
    DBEdit2->onExit = [this] { DBEdit2Exit(DBEdit2); };
    DBEdit11->onExit = [this] { DBEdit11Exit(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    DBEdit5->onExit = [this] { DBEdit5Exit(); };
    edtBem->onExit = [this] { edtBemExit(); };
    ui::bindSearchKey(Edit1, b_Funcionario);
    ui::bindSearchKey(DBEdit1, b_material);
    ui::bindSearchKey(DBEdit11, b_unidade);
    ui::bindSearchKey(DBEdit3, b_objeto_custo);
    ui::bindSearchKey(DBEdit4, b_almoxarifado);
    ui::bindSearchKey(DBEdit5, SpeedButton1);
    ui::bindSearchKey(edtBem, b_equipamento);
    ui::bind(b_Funcionario, &QAbstractButton::clicked, this, [this] { b_FuncionarioClick(); });
    ui::bind(b_material, &QAbstractButton::clicked, this, [this] { b_materialClick(); });
    ui::bind(b_unidade, &QAbstractButton::clicked, this, [this] { b_unidadeClick(); });
    ui::bind(b_objeto_custo, &QAbstractButton::clicked, this, [this] { b_objeto_custoClick(); });
    ui::bind(b_almoxarifado, &QAbstractButton::clicked, this, [this] { b_almoxarifadoClick(); });
    ui::bind(SpeedButton1, &QAbstractButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::bind(b_equipamento, &QAbstractButton::clicked, this, [this] { b_equipamentoClick(); });
}

TF_Item_Requisicao_Novo2::~TF_Item_Requisicao_Novo2() = default;

void TF_Item_Requisicao_Novo2::FormCreate() {
    TF_DetailGrid2::FormCreate();
    FirstTabField = DBEdit1;
}

// Prepares the window for the row at hand. Month, year and the quota flag come first because the
// panels filled further down use them. The employee follows, then the fields and panels that
// differ between a new and an existing item, and the snapshot of a new row comes last.
void TF_Item_Requisicao_Novo2::FormShow() {
    db::Query* h = cabecalho();
    ano = int(valorCabecalho(QStringLiteral("ANO_REQUISICAO")).toDouble());
    db::Field* data = h ? h->findField(QStringLiteral("DATA")) : nullptr;
    // A requisition without a date gives month 0. The title pads the month to two digits: month 3
    // of 2024 ends in " 03/2024".
    mes = data && !data->isNull() ? data->asDateTime().date().month() : 0;
    GroupBox2->setTitle(prefixoCota_ + QStringLiteral(" %1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano));

    // The panel and the later exits follow the family's flag the row
    // carries (a new row carries none until its material is known).
    controla_cota_consumo = valorItem(QStringLiteral("CONTROLA_COTA_CONSUMO")).toDouble();
    // For a new row the flag is still empty and reads as 0, so mostraCotaConsumo below hides the
    // group. An existing row already knows its answer.
    if (editando()) GroupBox2->setVisible(controla_cota_consumo == 1);

    // The employee controls belong to requisitions of type "F" alone. Their visibility matters
    // beyond the display: AtualizaFuncionario writes the employee to the header only while Edit1
    // is visible.
    const bool porFuncionario = textoCabecalho(QStringLiteral("TIPO_REQUISICAO")) == QLatin1String("F");
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7), static_cast<QWidget*>(Edit1),
                       static_cast<QWidget*>(b_Funcionario)})
        w->setVisible(porFuncionario);

    Edit1Enter();
    // The call above has just decided whether the employee is fixed. If the field is open it
    // starts blank; if it is locked, Edit1Exit looks up the name of the employee it now holds, as
    // the user cannot leave a locked field.
    if (Edit1->isEnabled() && b_Funcionario->isEnabled()) {
        Edit1->clear();
        Label6->setText(QStringLiteral("-"));
    } else {
        Edit1Exit();
    }

    const bool novo = inserindo();
    if (novo) {
        descreveObjetoCusto();
        // A new item (the next one of save-and-new too) shows the panels of
        // its own empty keys, never the figures of the item before it.
        materialDaUnidade_ = QVariant();
        mostraPosicaoEstoque();
        mostraCotaConsumo();
    }
    // The item's values as the grid shows them.
    for (const auto& [nome, formato] : {std::pair{"CUSTO_MEDIO", ",0.00"}, std::pair{"VALOR_SAIDA", ",0.00"}})
        if (db::Field* f = item() ? item()->findField(QString::fromLatin1(nome)) : nullptr)
            f->setDisplayFormat(QString::fromLatin1(formato));
    // Material and warehouse can be chosen only while the item is new. On an existing item they
    // stay as saved.
    for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit4),
                       static_cast<QWidget*>(b_material), static_cast<QWidget*>(b_almoxarifado)})
        w->setEnabled(novo);
    if (!novo) {
        mostraPosicaoEstoque();
        if (!vazio(valorItem(QStringLiteral("CODIGO_MATERIAL"))) &&
            !vazio(valorItem(QStringLiteral("CODIGO_OBJETO_CUSTO")))) {
            abreCotaConsumo();
            Panel2->hide();
        } else {
            Panel2->show();
        }
    }

    escolhePrimeiroCampo();

    Q_INFORMAR_EQUIPAMENTO->close();
    poeValor(Q_INFORMAR_EQUIPAMENTO->paramByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")),
             valorCabecalho(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")));
    Q_INFORMAR_EQUIPAMENTO->open();
    // The asset panel appears only if the movement type's flag is 1. No movement type row, a null
    // flag or another value hides it.
    pnlEquipamento->setVisible(ehUm(primeiro(*Q_INFORMAR_EQUIPAMENTO, QStringLiteral("INFORMAR_EQUIPAMENTO"))));

    plano_contas_unificado = int(ParametroConfig(QStringLiteral("plano_contas_unificado")).toDouble());
    if (editando() && plano_contas_unificado == 1) verifica_conta_contabil(valorItem(QStringLiteral("CODIGO_EMPENHO")));
    Label8->setText(requisicao::rotuloEmpenho(plano_contas_unificado));

    // The quantity and unit of an item of an attended requisition stay.
    if (textoCabecalho(QStringLiteral("ATENDIDA")) == QLatin1String(requisicao::kSim)) liberaQuantidade(false);

    // The base class runs after the fields, panels and labels above are set, and the warehouse
    // lock below is applied after it.
    TF_DetailGrid2::FormShow();

    if (novo) {
        liberaAlmoxarifado(!transferencia());
        // Taken once the defaults are in the row. An earlier snapshot would make those defaults
        // look like something the user typed, and closing an untouched item would no longer be
        // silent.
        marcaApresentado();
    }
}

void TF_Item_Requisicao_Novo2::FormActivate() {
    TF_DetailGrid2::FormActivate();
    // A user without the right to change rows sees the item read-only.
    if (!hasShowHandler()) return;
    // The test is for anything other than "Não", so a cancelled requisition is locked just like an
    // attended one.
    if (textoCabecalho(QStringLiteral("ATENDIDA")) != QString::fromUtf8(requisicao::kNao)) {
        // The whole panel is switched off first and the few permitted controls are switched on
        // again after it. In the reverse order they would be lost.
        AtivaControles(Panel3, false);
        B_Sair->setEnabled(true);
        Novo1->setEnabled(false);
        B_Novo->setEnabled(false);
        if (permiteAlterarRequisicao()) {
            // Only the commitment (or account) and the cost object of an
            // attended requisition's item may change.
            DBEdit5->setReadOnly(false);
            SpeedButton1->setEnabled(true);
            DBEdit3->setReadOnly(false);
            b_objeto_custo->setEnabled(true);
            B_Grava->setEnabled(true);
        } else {
            B_Grava->setEnabled(false);
        }
        // Comes after the branch above, which may just have opened the cost object.
        travaObjetoCusto();
    } else {
        AtivaControles(Panel3, true);
        // What the rules of the row locked stays locked however often the
        // window is activated again (after each lookup).
        aplicaTravas();
    }
    // The employee comes first when the user can fill it in; otherwise the focus goes to the first
    // field that suits the row.
    if (Edit1->isVisibleTo(this) && Edit1->isEnabled()) Edit1->setFocus();
    else escolhePrimeiroCampo();
}

void TF_Item_Requisicao_Novo2::FormClose(bool& CanClose) {
    // Each early return leaves CanClose as the caller set it and skips the base class.
    if (!permiteAlterarRequisicao() &&
        textoCabecalho(QStringLiteral("ATENDIDA")) != QString::fromUtf8(requisicao::kNao))
        return;  // nothing of an attended requisition could be changed here
    if (novoIntocado()) return;  // nothing typed, nothing to save: no question
    TF_DetailGrid2::FormClose(CanClose);
}

namespace {
// The values of the current row in field order. Snapshots are compared by position, so both have
// to come from the same list of fields.
QVariantList valoresDoRegistro(const db::Query& q) {
    QVariantList valores;
    for (int i = 0; i < q.fieldCount(); ++i) valores << q.field(i).value();
    return valores;
}
}  // namespace

void TF_Item_Requisicao_Novo2::marcaApresentado() {
    // The list stays empty for a row that is not being inserted, and novoIntocado reads an empty
    // list as no snapshot.
    apresentado_ = inserindo() ? valoresDoRegistro(*item()) : QVariantList();
}

bool TF_Item_Requisicao_Novo2::novoIntocado() const {
    if (!inserindo() || apresentado_.isEmpty()) return false;
    // Text still in the focused editor has not reached the row, so the comparison below would miss
    // it. It counts as a change by itself.
    if (auto* edit = qobject_cast<ui::DataLineEdit*>(focusWidget()); edit && edit->hasPendingText()) return false;
    // Values are compared, not keystrokes: a quantity typed and then cleared back to its first
    // value leaves the item untouched.
    return valoresDoRegistro(*item()) == apresentado_;
}

// ---- saving ----------------------------------------------------------------------

namespace {
// Marks a save that already ran the save button's own steps.
struct PassosDoBotao {
    // Raised for the lifetime of the object and lowered by the destructor, so a save that ends in
    // an exception does not leave it set. It is lowered to false and not to its former value, so
    // two of them must not be nested.
    bool& flag;
    explicit PassosDoBotao(bool& f) : flag(f) { flag = true; }
    ~PassosDoBotao() { flag = false; }
};
}  // namespace

// Solicita_Compra can throw db::Abort, so it stands before anything is written: the header with
// its employee and the item are saved only if it returns. The purchase check concerns new items
// whose FORMA_COMPRA is "PC".
void TF_Item_Requisicao_Novo2::B_GravaClick() {
    ValidaContaContabil();
    if (inserindo() && textoItem(QStringLiteral("FORMA_COMPRA")) == QLatin1String("PC")) Solicita_Compra();
    AtualizaFuncionario();
    PassosDoBotao passos(passosDoBotao_);
    TF_DetailGrid2::B_GravaClick();
}

void TF_Item_Requisicao_Novo2::Grava() {
    // A save that does not come through the buttons arrives here with the flag down. It then runs
    // the same steps as the save button. With the flag up those steps were already taken, and only
    // the base save is left; without this test they would run twice.
    if (!passosDoBotao_) {
        PassosDoBotao passos(passosDoBotao_);
        B_GravaClickSemFechar();
        return;
    }
    TF_DetailGrid2::Grava();
}

void TF_Item_Requisicao_Novo2::B_GravaClickSemFechar() {
    ValidaContaContabil();
    if (inserindo() && textoItem(QStringLiteral("FORMA_COMPRA")) == QLatin1String("PC")) Solicita_Compra();
    AtualizaFuncionario();
    // Calls the base save by its qualified name. Calling Grava() here would enter the override
    // above again for nothing.
    TF_DetailGrid2::Grava();
}

void TF_Item_Requisicao_Novo2::B_NovoClick() {
    // Closing and opening again reads the figures anew with the parameters already set. Panels
    // that are closed have no keys and stay closed.
    for (db::Query* q : {Q_PosicaoEstoque, Q_CotaConsumo}) {
        if (!q->isActive()) continue;
        q->close();
        q->open();
    }
    AtualizaFuncionario();
    if (inserindo() && textoItem(QStringLiteral("FORMA_COMPRA")) == QLatin1String("PC")) Solicita_Compra();
    funcionarioPadrao();
    // Remembered before the base class moves on to the next row, where this value can no longer be
    // read.
    codigoAlmoxarifadoAnt = valorItem(QStringLiteral("CODIGO_ALMOXARIFADO"));

    {
        PassosDoBotao passos(passosDoBotao_);
        TF_DetailGrid2::B_NovoClick();
    }

    // The next item starts in the previous item's warehouse.
    setouAlmoxarifado = true;
    if (codigoAlmoxarifado != codigoAlmoxarifadoAnt) codigoAlmoxarifado = codigoAlmoxarifadoAnt;
    // Code and name are written together. An empty code clears the name too, without a lookup.
    atribui(QStringLiteral("CODIGO_ALMOXARIFADO"), codigoAlmoxarifado);
    atribui(QStringLiteral("Descricao Almoxarifado"),
            vazio(codigoAlmoxarifado) ? QVariant()
                                      : BuscaCampo(QStringLiteral("ORBEX_MAT.ALMOXARIFADO"), QStringLiteral("NOME"),
                                                   QStringLiteral("CODIGO_ALMOXARIFADO"), QString(),
                                                   codigoAlmoxarifado));
    DBEdit1->setEnabled(true);
    // For a transfer the material button and the warehouse are left as they are.
    if (!transferencia()) {
        b_material->setEnabled(true);
        liberaAlmoxarifado(true);
    }
    DBEdit1->setFocus();
    // The warehouse carried over is part of the starting state, so a next item closed right away
    // asks nothing.
    marcaApresentado();
}

// Writes the employee to the requisition's header and saves that header before the item. With no
// header row there is nothing to do. The header is put in edit mode first because a field cannot
// be assigned while the dataset is browsing.
void TF_Item_Requisicao_Novo2::AtualizaFuncionario() {
    db::Query* h = cabecalho();
    if (!h || !h->isActive() || h->isEmpty()) return;
    if (h->state() != db::DataSetState::Edit && h->state() != db::DataSetState::Insert) h->edit();
    if (Edit1->isVisibleTo(this)) {
        const double funcionario = Edit1->Value();
        db::Field& f = h->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
        // The field is assigned only on a difference: 15 over 15 leaves it alone, 15 over 20 or
        // over null writes it.
        if (f.isNull() || f.asFloat() != funcionario) f.setAsFloat(funcionario);
    }
    detalhe_->gravaCabecalho();
}

// Returns quietly when the stock covers the item. Otherwise it leaves by db::Abort, which stops
// the save that called it.
void TF_Item_Requisicao_Novo2::Solicita_Compra() {
    // Moving the focus lets the field being left run its exit method, so a quantity just typed is
    // converted before it is read below.
    DBEdit1->setFocus();
    auto q = AbreConsulta(kEstoqueAtual, {{QStringLiteral("material"), valorItem(QStringLiteral("CODIGO_MATERIAL"))},
                                          {QStringLiteral("almoxarifado"),
                                           valorItem(QStringLiteral("CODIGO_ALMOXARIFADO"))}});
    // A material without a stock row in this warehouse counts as 0.
    const double estoque = q->isEmpty() ? 0 : q->field(0).asFloat();
    const double pedida = valorItem(QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble();
    if (pedida <= estoque) return;
    const QString mascara = QStringLiteral("###,###,##0");
    // The quantities are in the material's own unit: 12 requested with 5 in stock asks whether to
    // buy 7. A request for exactly 5 has already returned above.
    const double falta = pedida - estoque;
    const QString pergunta = QStringLiteral("A quantidade disponível em estoque é ") +
                             db::DisplayFormat::formatFloat(mascara, estoque) +
                             QStringLiteral(". Deseja solicitar a compra de ") +
                             db::DisplayFormat::formatFloat(mascara, falta) + QStringLiteral(" ") +
                             textoItem(QStringLiteral("CODIGO_UNIDADE_MEDIDA")) + QStringLiteral(" deste material ?");
    if (!ui::MessageDialogs::confirm(pergunta)) throw db::Abort();
    ofereceSolicitacaoCompra(falta);
    throw db::Abort();  // the item is not saved either way
}

void TF_Item_Requisicao_Novo2::ofereceSolicitacaoCompra(double quantidade) {
    // The purchase window is reached through a registered function, so this code does not depend
    // on it. With nothing registered the user gets a message and the item still stays unsaved.
    const requisicao::AbreSolicitacaoCompra& abre = requisicao::solicitacaoCompraRegistrada();
    if (!abre) {
        ui::MessageDialogs::information(
            QStringLiteral("A solicitação de compra não está disponível neste módulo. O item não foi gravado: "
                           "informe uma quantidade que o estoque atenda ou solicite a compra ao setor de compras."));
        return;
    }
    // Hands over the material, the missing quantity and not the requested one, and the cost
    // object.
    abre(this, {valorItem(QStringLiteral("CODIGO_MATERIAL")), quantidade,
                valorItem(QStringLiteral("CODIGO_OBJETO_CUSTO"))});
}

// ---- employee --------------------------------------------------------------------

void TF_Item_Requisicao_Novo2::Edit1Enter() { funcionarioPadrao(); }

// Decides whether the employee may be changed and keeps the field and its button in step with
// that. It runs when the window is shown, when Edit1 is entered and before the next new item.
void TF_Item_Requisicao_Novo2::funcionarioPadrao() {
    auto q = AbreConsulta(kFuncionarioDoUsuario, {{QStringLiteral("USUARIO"), UsuarioDoBanco()}});
    const QVariant proprio = q->isEmpty() ? QVariant() : q->field(0).value();
    const QVariant doCabecalho = valorCabecalho(QStringLiteral("CODIGO_FUNCIONARIO"));
    // The header's employee is fixed when it is not the user's own. With header 15, a user who is
    // employee 7, or none at all, finds the field locked on 15; employee 15 keeps it open. An
    // empty or zero code in the header also leaves it open.
    const bool fixo = !vazio(doCabecalho) && doCabecalho.toDouble() != 0 &&
                      (vazio(proprio) || doCabecalho.toDouble() != proprio.toDouble());
    if (fixo) {
        Edit1->setValue(doCabecalho.toDouble());
        funcionarioFixo_ = true;
        // Edit1 is about to be disabled, so another field takes over as the place to start.
        escolhePrimeiroCampo();
    } else {
        funcionarioFixo_ = false;
    }
    Edit1->setEnabled(!fixo);
    b_Funcionario->setEnabled(!fixo);
}

void TF_Item_Requisicao_Novo2::Edit1Exit() {
    const double codigo = Edit1->Value();
    // Code 0 means nobody was entered. A row that is only being browsed is left alone, since the
    // assignments below need it in edit or insert state.
    if (codigo == 0 || !item() || item()->state() == db::DataSetState::Browse) return;
    auto q = AbreConsulta(kFuncionario, {{QStringLiteral("codigo_funcionario"), codigo}});
    if (q->isEmpty()) {
        ui::MessageDialogs::error(QStringLiteral("Funcionário Inexistente !"));
        // An unknown code is only reported. The name label and the row keep what they had.
        return;
    }
    Label6->setText(q->fieldByName(QStringLiteral("NOME")).asString());
    if (textoCabecalho(QStringLiteral("TIPO_REQUISICAO")) == QLatin1String("F")) {
        // On an employee requisition the cost object follows the employee. For other types the
        // employee's name is shown and the cost object is not touched.
        atribui(QStringLiteral("CODIGO_OBJETO_CUSTO"), q->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value());
        descreveObjetoCusto();
    }
}

// Keeps the description in step with the code in the row. Call it after each change of the code;
// an empty code clears the text without a lookup.
void TF_Item_Requisicao_Novo2::descreveObjetoCusto() {
    const QVariant objeto = valorItem(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    atribui(QStringLiteral("Descrição Objeto Custo"),
            vazio(objeto) ? QVariant()
                          : BuscaCampo(QStringLiteral("ORBEX_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                       QStringLiteral("CODIGO_OBJETO_CUSTO"), QString(), objeto));
}

void TF_Item_Requisicao_Novo2::b_FuncionarioClick() {
    const QVariant v = F_PesquisaGlobal2->Open(kPesquisaFuncionario, 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit1->setValue(v.toDouble());
    // A value set by code does not pass through the field's exit, so the check and the lookup are
    // run by hand. The other searches do the same.
    Edit1Exit();
}

// ---- material --------------------------------------------------------------------

void TF_Item_Requisicao_Novo2::DBEdit1Exit() {
    // The steps below build on each other: the material's data is written before the stock is
    // checked, and the panels come last, when material, warehouse and quota flag are settled.
    if (DBEdit1->text().trimmed().isEmpty() || !item() || item()->state() == db::DataSetState::Browse) return;
    const QVariant material = valorItem(QStringLiteral("CODIGO_MATERIAL"));

    // 1. A blocked material is refused at once.
    Q_Verifica->close();
    poeValor(Q_Verifica->paramByName(QStringLiteral("codigo_material")), material);
    Q_Verifica->open();
    if (primeiro(*Q_Verifica, QStringLiteral("tipo")).toString() == QLatin1String("B")) {
        // The code is taken out of the row before the refusal, so the item cannot be saved with
        // the blocked material.
        atribui(QStringLiteral("CODIGO_MATERIAL"), QVariant());
        throw ui::Refusal(ui::MsgKind::Warning, QStringLiteral("Material Bloqueado"), kMensagemBloqueado, DBEdit1);
    }

    // 2. The material's data.
    auto m = AbreConsulta(kMaterial, {{QStringLiteral("codigo_material"), material}});
    if (m->isEmpty()) {
        atribui(QStringLiteral("CODIGO_MATERIAL"), QVariant());
        atribui(QStringLiteral("Nome Material"), QVariant());
        throw ui::Refusal(ui::MsgKind::Error, ui::MessageDialogs::defaultCaption(ui::MsgKind::Error),
                          QStringLiteral("Código do Material inválido! "), DBEdit1);
    }
    atribui(QStringLiteral("Nome Material"), m->fieldByName(QStringLiteral("nome")).value());
    atribui(QStringLiteral("codigo_unidade_medida"), m->fieldByName(QStringLiteral("codigo_unidade_medida")).value());
    atribui(QStringLiteral("forma_compra"), m->fieldByName(QStringLiteral("forma_compra")).value());
    atribui(QStringLiteral("codigo_familia"), m->fieldByName(QStringLiteral("codigo_familia")).value());
    atribui(QStringLiteral("codigo_grupo"), m->fieldByName(QStringLiteral("codigo_grupo")).value());
    // A warehouse the user has chosen, or one carried over from the previous item, is kept. The
    // choice has to be settled before step 3, which looks at the stock of that warehouse.
    if (vazio(valorItem(QStringLiteral("codigo_almoxarifado"))))
        verificaAlmoxarifado(material.toDouble(), valorCabecalho(QStringLiteral("CODIGO_EMPRESA")).toDouble());
    controla_cota_consumo = m->fieldByName(QStringLiteral("controla_cota_consumo")).asFloat();
    atribui(QStringLiteral("controla_cota_consumo"), controla_cota_consumo);

    // 3. A new item of a material without available stock is refused
    // before any quantity is typed. Without a warehouse there is nothing to
    // look at: the save refuses the item through the warehouse check.
    const QVariant almoxarifado = valorItem(QStringLiteral("CODIGO_ALMOXARIFADO"));
    if (inserindo() && !vazio(almoxarifado)) {
        auto e = AbreConsulta(kEstoqueDisponivel,
                              {{QStringLiteral("material"), material}, {QStringLiteral("almoxarifado"), almoxarifado}});
        const double disponivel = e->fieldByName(QStringLiteral("ESTOQUE_DISPONIVEL")).asFloat();
        const double estoque = e->fieldByName(QStringLiteral("ESTOQUE_MATERIAL")).asFloat();
        // With 10 in stock and nothing available the message shows 10 reserved, the difference
        // between the two. An available 0.5 passes, because the quantity is not known yet. A
        // warehouse that permits negative stock lets the item through at 0 or below.
        if (disponivel <= 0 && e->fieldByName(QStringLiteral("PERMITE_ESTOQUE_NEGATIVO")).asFloat() == 0) {
            const QString f = QStringLiteral(",0.000");
            throw ui::Refusal(ui::MsgKind::Information, ui::MessageDialogs::defaultCaption(ui::MsgKind::Information),
                              QStringLiteral("Quantidade de estoque insuficiente! (Saldo Estoque: ") +
                                  db::DisplayFormat::formatFloat(f, estoque) + QStringLiteral("; Reservado: ") +
                                  db::DisplayFormat::formatFloat(f, estoque - disponivel) +
                                  QStringLiteral("; Disponível: ") + db::DisplayFormat::formatFloat(f, disponivel) +
                                  QStringLiteral(")"),
                              DBEdit1);
        }
    }

    // 4. The unit, lowest factor first. A new item's unit belongs to its
    // material: another material brings its own default unit, while leaving
    // the same material again keeps the unit the user chose.
    if (inserindo()) {
        // After material 100 the user may choose another unit, and leaving 100 again keeps it.
        // Changing to 200 replaces it by the first unit of 200. An empty unit is filled in either
        // case.
        const bool outroMaterial = materialDaUnidade_.isNull() || materialDaUnidade_.toDouble() != material.toDouble();
        if (outroMaterial || vazio(valorItem(QStringLiteral("codigo_unidade_digitada")))) {
            auto u = AbreConsulta(kUnidades, {{QStringLiteral("codigo_material"), material}});
            atribui(QStringLiteral("codigo_unidade_digitada"),
                    u->isEmpty() ? QVariant() : u->fieldByName(QStringLiteral("codigo")).value());
        }
        materialDaUnidade_ = material;
    }

    // 5. The user's right to requisition the material's group.
    auto r = AbreConsulta(kRequisitar,
                          {{QStringLiteral("codigo_material"), material}, {QStringLiteral("usuario"), UsuarioDoBanco()}});
    // No row means no permission, just like a value other than 1. This step does not throw: the
    // material is cleared and the method goes on, so the steps below see the row without a
    // material and the panels return to their empty state.
    if (r->isEmpty() || r->field(0).asFloat() != 1) {
        ui::MessageDialogs::error(QStringLiteral("O usuário não possui permissão de requisitar este produto !"));
        atribui(QStringLiteral("CODIGO_MATERIAL"), QVariant());
        atribui(QStringLiteral("Nome Material"), QVariant());
        DBEdit1->setFocus();
    }

    // 6. The group's fixed commitment.
    auto g = AbreConsulta(kEmpenhoDoGrupo, {{QStringLiteral("codigo_material"), valorItem(QStringLiteral("CODIGO_MATERIAL"))}});
    // The material is read from the row again because step 5 may have cleared it. Only a quantity
    // of exactly 1 fixes the commitment; with 0 or 2 the user chooses.
    empenhoFixo_ = !g->isEmpty() && g->fieldByName(QStringLiteral("quantidade")).asFloat() == 1;
    if (empenhoFixo_) {
        atribui(QStringLiteral("codigo_empenho"), g->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value());
        atribui(QStringLiteral("descricao_empenho"), g->fieldByName(QStringLiteral("DESCRICAO")).value());
    }
    DBEdit5->setEnabled(!empenhoFixo_);
    SpeedButton1->setEnabled(!empenhoFixo_);
    DBText6->setEnabled(true);

    // 7-9. The panels, the address and the cost.
    mostraPosicaoEstoque();
    mostraCotaConsumo();
    AtualizaEndereco();
    AtualizaCustoMedio();
}

void TF_Item_Requisicao_Novo2::b_materialClick() {
    if (!DBEdit1->isEnabled()) return;
    DBEdit1->setFocus();
    std::unique_ptr<TF_PesquisaMaterial> pesquisa(new TF_PesquisaMaterial(this));
    pesquisa->setCodigoEmpresa(int(empresa()));
    // A null result means nothing was picked, and the row stays as it was.
    const QVariant material = pesquisa->Open(kPesquisaMaterial, 1, 2, 1, pgWordSearch);
    if (material.isNull()) return;
    DBEdit1->reset();
    atribui(QStringLiteral("Codigo_Material"), material);
    if (DBEdit4->isEnabled()) {
        DBEdit4->reset();
        const QString almoxarifado = pesquisa->CodigoAlmoxarifado();
        // A search that ended without a warehouse gives null. Converting its empty text would have
        // given code 0.
        atribui(QStringLiteral("Codigo_Almoxarifado"), almoxarifado.isEmpty() ? QVariant() : QVariant(almoxarifado.toDouble()));
    }
    // These checks read the search window's own query, so they have to come before that window is
    // destroyed.
    QString recusa;
    if (!pesquisa->Q_Estoque || !pesquisa->Q_Estoque->isActive() || pesquisa->Q_Estoque->isEmpty())
        recusa = QStringLiteral("Não existe materiais disponível para esse Almoxarifado, por favor, Verifique!");
    else if (pesquisa->QuantidadeMaterial() <= 0)
        recusa = QStringLiteral("Material sem saldo em Estoque, por favor, Verifique!");
    if (!recusa.isEmpty()) {
        // The picked codes are already in the row, so a refusal has to take them out again.
        limpaMaterial();
        throw ui::Refusal(ui::MsgKind::Error, ui::MessageDialogs::defaultCaption(ui::MsgKind::Error), recusa, DBEdit1);
    }
    // The search window is gone before the exit methods run, as these may refuse and move the
    // focus. The material goes first because it fills the fields that the warehouse step works
    // with.
    pesquisa.reset();
    DBEdit1Exit();
    if (DBEdit4->isEnabled()) DBEdit4Exit();
}

// The warehouse is cleared only where the search could have written it: with DBEdit4 locked it was
// never changed.
void TF_Item_Requisicao_Novo2::limpaMaterial() {
    atribui(QStringLiteral("Codigo_Material"), QVariant());
    if (DBEdit4->isEnabled()) atribui(QStringLiteral("Codigo_Almoxarifado"), QVariant());
}

// ---- quantity and unit -------------------------------------------------------------

void TF_Item_Requisicao_Novo2::DBEdit2Exit(QWidget* sender) {
    // Nothing to convert until both the material and a quantity are known;
    // the save converts (and refuses) what is left.
    const QVariant quantidade = valorItem(QStringLiteral("quantidade_digitada"));
    if (vazio(valorItem(QStringLiteral("codigo_material"))) || vazio(quantidade)) return;
    auto q = AbreConsulta(kConversao, {{QStringLiteral("codigo_material"), valorItem(QStringLiteral("codigo_material"))},
                                       {QStringLiteral("quantidade"), quantidade},
                                       {QStringLiteral("codigo_unidade_medida"),
                                        textoItem(QStringLiteral("codigo_unidade_digitada"))}});
    // The database converts the typed quantity to the material's unit. If 2 of a larger unit are
    // worth 24, the row keeps 2 as typed and gets 24 as requested. No row or a null answer means
    // that the unit does not fit this material.
    const QVariant convertida = q->isEmpty() ? QVariant() : q->field(0).value();
    if (convertida.isNull())
        throw ui::Refusal(ui::MsgKind::Error, ui::MessageDialogs::defaultCaption(ui::MsgKind::Error),
                          QStringLiteral("Unidade medida inválida para o material informado !"), sender);
    atribui(QStringLiteral("quantidade_requisitada"), convertida.toDouble());
    // The cost depends on the requested quantity, so it is read after the line above has written
    // it.
    AtualizaCustoMedio();
}

void TF_Item_Requisicao_Novo2::DBEdit11Exit() {
    // A new unit changes the converted quantity too, so the conversion runs again, this time with
    // the unit as the field at fault.
    if (!vazio(valorItem(QStringLiteral("codigo_material")))) DBEdit2Exit(DBEdit11);
}

void TF_Item_Requisicao_Novo2::b_unidadeClick() {
    if (!b_unidade->isEnabled()) return;
    F_PesquisaGlobal->Query->close();
    // The search window is shared, so its statement, result column and search mode are set before
    // each use. The parameter can be bound only once the statement that names it is in place.
    F_PesquisaGlobal->Query->setSql(kPesquisaUnidade);
    poeValor(F_PesquisaGlobal->Query->paramByName(QStringLiteral("codigo_material")),
             valorItem(QStringLiteral("codigo_material")));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    DBEdit11->reset();
    atribui(QStringLiteral("codigo_unidade_digitada"), v);
}

// ---- cost object and asset ------------------------------------------------------------

void TF_Item_Requisicao_Novo2::DBEdit3Exit() {
    const QVariant objeto = valorItem(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    // Runs before the empty check, so clearing the code also clears the description.
    descreveObjetoCusto();
    if (vazio(objeto)) return;
    auto q = AbreConsulta(kObjetoCustoAtivo, {{QStringLiteral("codigo_objeto_custo"), objeto.toString()}});
    // A code without a row is refused like an inactive one. When the cost object is read-only the
    // user cannot correct it there, so the refusal points to the asset field it may have come
    // from.
    if (q->isEmpty() || q->field(0).asFloat() == 0)
        throw ui::Refusal(ui::MsgKind::Warning, ui::MessageDialogs::defaultCaption(ui::MsgKind::Warning),
                          QStringLiteral("Objeto de Custo não esta Ativo!!"),
                          DBEdit3->isReadOnly() ? static_cast<QWidget*>(edtBem) : static_cast<QWidget*>(DBEdit3));
    // The quota is kept per cost object, so the panel has to follow the change.
    mostraCotaConsumo();
}

void TF_Item_Requisicao_Novo2::b_objeto_custoClick() {
    DBEdit3->setFocus();
    // Under the unified plan of accounts the account is examined ahead of the search, which takes
    // contaContabil as one of its inputs.
    if (plano_contas_unificado == 1) verifica_conta_contabil(valorItem(QStringLiteral("CODIGO_EMPENHO")));
    const requisicao::Pesquisa p = requisicao::pesquisaObjetosCusto(
        contexto(), valorItem(QStringLiteral("CODIGO_MATERIAL")), valorItem(QStringLiteral("CODIGO_EMPENHO")),
        contaContabil);
    const QVariant v = F_PesquisaGlobal2->Open(p.sql, p.parametros, 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    DBEdit3->reset();
    atribui(QStringLiteral("Codigo_Objeto_Custo"), v);
    DBEdit3Exit();
}

// Turns the typed asset code into the asset's id and description, and then takes the cost object
// from the asset.
void TF_Item_Requisicao_Novo2::edtBemExit() {
    const QVariant codigo = valorItem(QStringLiteral("CODIGO_BEM"));
    if (vazio(codigo) || codigo.toDouble() == 0) {
        atribui(QStringLiteral("ID_BEM"), QVariant());
        atribui(QStringLiteral("DESCRICAO_BEM"), QVariant());
        objetoCustoDoBem();
        return;
    }
    db::Query bem;
    bem.setSql(requisicao::detalhe::kBem);
    bem.paramByName(QStringLiteral("CODIGO_BEM")).setValue(codigo);
    bem.open();
    QString recusa;
    // Two refusals share one exit: the asset does not exist, or its state is other than "A". In
    // both cases the id and the description are cleared first, so the row does not keep those of
    // an earlier asset.
    if (bem.isEmpty()) recusa = QStringLiteral("ATENÇÃO: O Bem não foi localizado !");
    else if (bem.fieldByName(QStringLiteral("ATIVO_INATIVO")).asString() != QLatin1String("A"))
        recusa = QStringLiteral("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!");
    if (!recusa.isEmpty()) {
        atribui(QStringLiteral("ID_BEM"), QVariant());
        atribui(QStringLiteral("DESCRICAO_BEM"), QVariant());
        throw ui::Refusal(ui::MsgKind::Error, ui::MessageDialogs::defaultCaption(ui::MsgKind::Error), recusa, edtBem);
    }
    atribui(QStringLiteral("ID_BEM"), bem.fieldByName(QStringLiteral("ID_BEM")).value());
    atribui(QStringLiteral("DESCRICAO_BEM"), bem.fieldByName(QStringLiteral("DESCRICAO")).value());
    // Must come after ID_BEM is written, because the lookup takes the id from the row and not from
    // this query.
    objetoCustoDoBem();
}

void TF_Item_Requisicao_Novo2::objetoCustoDoBem() {
    Q_ObjCusto->close();
    poeValor(Q_ObjCusto->paramByName(QStringLiteral("ID_BEM")), valorItem(QStringLiteral("ID_BEM")));
    Q_ObjCusto->open();
    const QVariant objeto = primeiro(*Q_ObjCusto, QStringLiteral("CODIGO_OBJETO_CUSTO"));
    atribui(QStringLiteral("codigo_objeto_custo"), vazio(objeto) ? QVariant(0.0) : QVariant(objeto.toDouble()));
    // Ends in the cost object's own exit method, so a code that came from an asset gets the same
    // description, check and quota panel as a typed one.
    DBEdit3Exit();
}

void TF_Item_Requisicao_Novo2::b_equipamentoClick() {
    edtBem->setFocus();
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(requisicao::detalhe::kPesquisaBem);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    edtBem->reset();
    atribui(QStringLiteral("CODIGO_BEM"), v);
    edtBemExit();
}

// ---- panels, address, cost ---------------------------------------------------------------

void TF_Item_Requisicao_Novo2::mostraPosicaoEstoque() {
    const QVariant material = valorItem(QStringLiteral("CODIGO_MATERIAL"));
    const QVariant almoxarifado = valorItem(QStringLiteral("CODIGO_ALMOXARIFADO"));
    // The figures need both keys. Until then the query is closed and Panel1 is shown, which covers
    // the place where the figures of another item would otherwise remain.
    if (vazio(material) || vazio(almoxarifado)) {
        Q_PosicaoEstoque->close();
        Panel1->show();
        Panel1->raise();
        return;
    }
    // Closed before the keys change, so that open runs the statement again with the new ones.
    Q_PosicaoEstoque->close();
    poeValor(Q_PosicaoEstoque->paramByName(QStringLiteral("material")), material);
    poeValor(Q_PosicaoEstoque->paramByName(QStringLiteral("almoxarifado")), almoxarifado);
    Q_PosicaoEstoque->open();
    Panel1->hide();
}

// Month and year are those FormShow took from the header, so the window has to be shown before
// this is called. An empty key is bound as null.
void TF_Item_Requisicao_Novo2::abreCotaConsumo() {
    Q_CotaConsumo->close();
    Q_CotaConsumo->paramByName(QStringLiteral("mes")).setAsInteger(mes);
    Q_CotaConsumo->paramByName(QStringLiteral("ano")).setAsInteger(ano);
    poeValor(Q_CotaConsumo->paramByName(QStringLiteral("codigo_empresa")),
             valorCabecalho(QStringLiteral("CODIGO_EMPRESA")));
    poeValor(Q_CotaConsumo->paramByName(QStringLiteral("codigo_material")), valorItem(QStringLiteral("CODIGO_MATERIAL")));
    poeValor(Q_CotaConsumo->paramByName(QStringLiteral("codigo_objeto_custo")),
             valorItem(QStringLiteral("CODIGO_OBJETO_CUSTO")));
    Q_CotaConsumo->open();
}

void TF_Item_Requisicao_Novo2::mostraCotaConsumo() {
    // There are three outcomes. A family without quota control hides the whole group; with control
    // and both keys the figures show; with control but no material or cost object, Panel2 stands
    // in their place.
    if (controla_cota_consumo != 1) {
        Q_CotaConsumo->close();
        GroupBox2->hide();
        return;
    }
    GroupBox2->show();
    if (!vazio(valorItem(QStringLiteral("CODIGO_MATERIAL"))) &&
        !vazio(valorItem(QStringLiteral("CODIGO_OBJETO_CUSTO")))) {
        abreCotaConsumo();
        Panel2->hide();
    } else {
        Q_CotaConsumo->close();
        Panel2->show();
        Panel2->raise();
    }
}

void TF_Item_Requisicao_Novo2::AtualizaEndereco() {
    auto q = AbreConsulta(kEndereco, {{QStringLiteral("MATERIAL"), valorItem(QStringLiteral("CODIGO_MATERIAL"))},
                                      {QStringLiteral("CODIGO_ALMOXARIFADO"),
                                       valorItem(QStringLiteral("CODIGO_ALMOXARIFADO"))}});
    // Without an address in this warehouse the field is cleared, so the address of the previous
    // material does not stay.
    atribui(QStringLiteral("ENDERECO_ALMOXARIFADO"), q->isEmpty() ? QVariant() : q->field(0).value());
}

// Reads the average cost and the total for the requested quantity. The row must already hold
// material and quantity, which is why the callers write them first.
void TF_Item_Requisicao_Novo2::AtualizaCustoMedio() {
    Q_CustoMedio->close();
    poeValor(Q_CustoMedio->paramByName(QStringLiteral("CODIGO_MATERIAL")), valorItem(QStringLiteral("CODIGO_MATERIAL")));
    Q_CustoMedio->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa());
    poeValor(Q_CustoMedio->paramByName(QStringLiteral("QUANTIDADE")),
             valorItem(QStringLiteral("QUANTIDADE_REQUISITADA")));
    Q_CustoMedio->open();
    // Assigning a field needs a row in edit or insert state. In any other state the figures are
    // read but the row is left alone.
    if (!editando() && !inserindo()) return;
    atribui(QStringLiteral("CUSTO_MEDIO"), primeiro(*Q_CustoMedio, QStringLiteral("CUSTO_MEDIO")));
    atribui(QStringLiteral("VALOR_SAIDA"), primeiro(*Q_CustoMedio, QStringLiteral("CUSTO_TOTAL")));
}
