/*
 * Runs the window that edits one requisition: a header row borrowed from the list window's query
 * and an item grid opened by that row's year and number. Header values are read through
 * valorCabecalho and textoCabecalho and written through atribui, which puts the row in edit mode
 * when a value really changes. FormShow opens the items and lays out the panels by movement type,
 * FormActivate then settles which commands are enabled, and FormClose drops a requisition that has
 * no items. Lookup buttons end in preencheCampo, which stores the choice and runs the same exit
 * handler as typing does. Several exit handlers refuse a value by throwing db::Abort, so code
 * placed after such a call may not run.
 */
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SearchKey.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Imprime_Requisicao.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe_Sql.h"
#include "requisitions/U_Requisicao_Registros.h"

namespace requisicao::detalhe {

// ---- statements ------------------------------------------------------------

const QStringList kFamiliaGrupo{
    QStringLiteral("select  /*PRG# 2055*/ codigo_material, codigo_familia, codigo_grupo"),
    QStringLiteral("  from orbex_mat.material"),
    QStringLiteral(" where codigo_material = :codigo_material"),
};

// Built during static initialisation, before main runs. The function called here must therefore
// not rely on global objects of another source file, whose construction order is not fixed.
const QStringList kCotaConsumo = requisicao::sqlCotaConsumo(2055);

// The block commits by itself. Whatever else is pending in the same database session is committed
// with it, and a later rollback cannot undo the new AUTORIZANTE.
const QStringList kRequisicaoAtualiza{
    QStringLiteral("BEGIN /*PRG# 2055*/"),
    QStringLiteral("   UPDATE ORBEX_MAT.REQUISICAO"),
    QStringLiteral("   SET AUTORIZANTE=:autorizante"),
    QStringLiteral("   WHERE ANO_REQUISICAO=:ano"),
    QStringLiteral("   AND   NUMERO_REQUISICAO=:numero;"),
    QStringLiteral("   COMMIT;"),
    QStringLiteral("END;"),
};

// DBEdit2Exit copies most of these columns into the header row. Gerar_Nota_Saida and
// gerar_titulo_receber are not copied; they are read there straight from this result to decide on
// the customer panel.
const QStringList kTipoMovimentacao{
    QStringLiteral("SELECT /*PRG# 2055*/ requer_objeto_custo "),
    QStringLiteral("      ,operacao "),
    QStringLiteral("      ,descricao "),
    QStringLiteral("      ,classificacao "),
    QStringLiteral("      ,informar_ordem_servico "),
    QStringLiteral("      ,ordem_servico "),
    QStringLiteral("      ,Gerar_Nota_Saida"),
    QStringLiteral("      ,gerar_titulo_receber"),
    QStringLiteral("      ,exige_recepcao_transferencia"),
    QStringLiteral("      ,informar_equipamento "),
    QStringLiteral("      ,informar_documento_integracao"),
    QStringLiteral("  FROM Orbex_Mat.Tipo_Movimentacao T"),
    QStringLiteral(" WHERE T.Codigo_Tipo_Movimentacao = :codigo  "),
};

const QStringList kFuncionario{
    QStringLiteral("Select /*PRG# 2055*/ Nome "),
    QStringLiteral("       , Codigo_Funcionario "),
    QStringLiteral("  From Orbex_rh.Funcionario "),
    QStringLiteral(" Where Codigo_Funcionario = :CODIGO_FUNCIONARIO "),
};

// count(*) returns one row even when nothing matches, so FormShow reads the counter without
// testing for an empty result. A disabled trigger does not count, and all_triggers shows just what
// the connected database user has access to.
const QStringList kGatilhosWorkflow{
    QStringLiteral("select /*PRG# 2055*/ count(*) contador "),
    QStringLiteral("  from all_triggers "),
    QStringLiteral(" where table_owner = 'ORBEX_MAT' "),
    QStringLiteral("   and table_name = 'REQUISICAO' "),
    QStringLiteral("   and trigger_name like 'WF$%'  "),
    QStringLiteral("   and status = 'ENABLED' "),
};

const QStringList kExcluirRequisicao{
    QStringLiteral("Select EXCLUIR_REQUISICAO from orbex_rh.funcionario where username = :p_username"),
};

// Asks whether a row exists, not for its content. NVL turns an approved quantity that was never
// filled into 0, so null and 0 both mean not approved, while 0.5 is enough to count.
const QStringList kItemAprovado{
    QStringLiteral("SELECT 1 FROM ORBEX_MAT.ITEM_REQUISICAO I        "),
    QStringLiteral(" WHERE I.ANO_REQUISICAO = :ANO_REQUISICAO       "),
    QStringLiteral("   AND I.NUMERO_REQUISICAO = :NUMERO_REQUISICAO "),
    QStringLiteral("   AND NVL(I.QUANTIDADE_APROVADA,0) > 0         "),
};

// The left join keeps an order that has no equipment. With an inner join DBEdit5Exit would find no
// row for such an order and would clear it from the header.
const QStringList kOrdemServicoFrotas{
    QStringLiteral(" SELECT  /*PRG# 2055*/ OS.SEQUENCIAL_ORDEM_SERVICO"),
    QStringLiteral("        ,to_char(E.CODIGO_EQUIPAMENTO||'-'||ORBEX_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO)) "
                   "DESCRICAO_EQUIPAMENTO"),
    QStringLiteral("        ,OS.DATA_ABERTURA"),
    QStringLiteral("    FROM ORBEX_FRO.ORDEM_SERVICO OS"),
    QStringLiteral("    LEFT JOIN ORBEX_FRO.EQUIPAMENTO E ON OS.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO"),
    QStringLiteral("   WHERE OS.SEQUENCIAL_ORDEM_SERVICO = :SEQUENCIAL_ORDEM_SERVICO"),
    QStringLiteral("   ORDER BY DATA_ABERTURA DESC"),
};

// An asset may belong to the fleet or to the industrial objects. The second half has no plate or
// status of its own, so it supplies an empty plate and the constant 'A': the columns line up for
// the union, and an industrial asset passes the status check in edtBemExit.
const QStringList kBem{
    QStringLiteral(" SELECT E.DESCRICAO ,E.ID_BEM ,EF.NUMERO_PLACA ,EF.ATIVO_INATIVO"),
    QStringLiteral("   FROM ORBEX_FIS.BEM         E ,ORBEX_FRO.EQUIPAMENTO EF"),
    QStringLiteral("  WHERE E.ID_BEM = EF.ID_BEM AND E.CODIGO_BEM = :CODIGO_BEM"),
    QStringLiteral(" UNION ALL"),
    QStringLiteral(" SELECT E.DESCRICAO ,E.ID_BEM ,'' NUMERO_PLACA ,'A' ATIVO_INATIVO"),
    QStringLiteral("   FROM ORBEX_FIS.BEM              E ,ORBEX_MAN.OBJETO_INDUSTRIA OI"),
    QStringLiteral("  WHERE E.ID_BEM = OI.ID_BEM AND E.CODIGO_BEM = :CODIGO_BEM"),
};

// Lookups.
const QStringList kPesquisaTipo{
    QStringLiteral("select /*PRG# 2055*/ Descricao \"Descrição\", codigo_tipo_movimentacao \"Código\" "
                   "from orbex_mat.tipo_movimentacao"),
    QStringLiteral("    WHERE ((classificacao = 'R')or(classificacao = 'T')) and operacao = 'S' and Descricao like "
                   ":wordsearch"),
    QStringLiteral("    order by Descricao"),
};

// Shared by the origin and destination lookups. The column order matters: both pass 2 to the
// lookup window as the position of the code, so moving a column here means changing those calls
// too.
const QString kPesquisaAlmoxarifado = QStringLiteral(
    "SELECT /*PRG# 2055*/ Nome \"Nome\", Codigo_Almoxarifado \"Almoxarifado\" FROM ORBEX_MAT.v_Almoxarifado");

// Offers open orders only. The exit statement kOrdemServicoFrotas has no such filter, and it must
// not get one lightly: DBEdit2Exit runs that check again when a saved requisition is shown, and an
// order closed in the meantime would then be cleared from the header.
const QString kPesquisaOrdemFrotas = QStringLiteral(
    "SELECT /*PRG# 2055*/ OS.SEQUENCIAL_ORDEM_SERVICO \"Odem Serviço\"\n"
    "      ,cast((E.CODIGO_EQUIPAMENTO||'-'||ORBEX_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO))as varchar(50)) "
    "\"Descrição Equipamento\"\n"
    "      ,OS.DATA_ABERTURA \"Data Abertura\"\n"
    "  FROM ORBEX_FRO.ORDEM_SERVICO OS\n"
    "  LEFT JOIN ORBEX_FRO.EQUIPAMENTO E ON OS.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO\n"
    " WHERE OS.DATA_ENCERRAMENTO IS NULL\n"
    " ORDER BY DATA_ABERTURA DESC");

// Restricted to the header's company because the chosen value is the order number, which
// DBEdit4Exit looks up again together with CODIGO_EMPRESA. A number picked from another company
// would fail that check or hit a different order.
const QString kPesquisaOrdemIndustrial = QStringLiteral(
    "SELECT /*PRG# 2055*/ OS.NUMERO_ORDEM_SERVICO \"Odem Serviço\", OS.DESCRICAO_ORDEM_SERVICO \"Descrição\",\n"
    "       I.NUMERO_TAG||' - '||I.DESCRICAO \"Descrição Equipamento\", OS.DATA_ABERTURA \"Data Abertura\"\n"
    "  FROM ORBEX_MAN.ORDEM_SERVICO OS\n"
    "  LEFT JOIN ORBEX_MAN.OBJETO_INDUSTRIA I ON OS.SEQUENCIAL_OBJETO_INDUSTRIA = I.SEQUENCIAL_OBJETO_INDUSTRIA\n"
    " WHERE OS.DATA_ENCERRAMENTO IS NULL\n"
    "   AND OS.CODIGO_EMPRESA = :empresa\n"
    " ORDER BY OS.DATA_ABERTURA DESC");

// An industrial order's number is unique within its company only.
const QStringList kOrdemIndustrial{
    QStringLiteral("SELECT /*PRG# 2055*/ DESCRICAO_ORDEM_SERVICO FROM ORBEX_MAN.ORDEM_SERVICO"),
    QStringLiteral(" WHERE NUMERO_ORDEM_SERVICO = :numero AND CODIGO_EMPRESA = :empresa"),
};

// The header's "Requisição" text, as the list writes it.
const QStringList kTextoRequisicao{
    QStringLiteral("SELECT :ano || ' / ' || TO_CHAR(:numero,'000000000') FROM DUAL"),
};

// Here the code comes first and the name second, the reverse of the warehouse lookup, hence the
// different positions passed in SpeedButton6Click.
const QString kPesquisaCliente = QStringLiteral(
    "SELECT  Codigo_Cliente \"Código\", razao_social \"Razão Social\",  cgc \"CGC\"  FROM ORBEX_FIN.Cliente order by "
    "Razao_social");

// The outer select lets one filter and one ordering cover both halves of the union. The filter
// sees the shortened description, so a word that starts at character 45 is not found, since the
// text ends at 40.
const QStringList kPesquisaBem{
    QStringLiteral(" SELECT /*PRG# 5049*/ *"),
    QStringLiteral("   FROM ( SELECT substr(E.DESCRICAO,1,40) \"Descrição\", E.CODIGO_BEM \"Código\", "
                   "EF.NUMERO_PLACA \"Placa\""),
    QStringLiteral("            FROM ORBEX_FIS.BEM E ,ORBEX_FRO.EQUIPAMENTO EF"),
    QStringLiteral("           WHERE E.ID_BEM = EF.ID_BEM AND EF.ATIVO_INATIVO = 'A'"),
    QStringLiteral("          UNION ALL"),
    QStringLiteral("          SELECT substr(E.DESCRICAO,1,40) \"Descrição\", E.CODIGO_BEM \"Código\", '' \"Placa\""),
    QStringLiteral("            FROM ORBEX_FIS.BEM E ,ORBEX_MAN.OBJETO_INDUSTRIA OI"),
    QStringLiteral("           WHERE E.ID_BEM = OI.ID_BEM )WHERE \"Descrição\" like :wordsearch order by 1"),
};

}  // namespace requisicao::detalhe

using namespace requisicao::detalhe;

namespace {

// ---- helpers ---------------------------------------------------------------

bool editando(const db::Query* q) {
    // A null query counts as not being edited, so callers need no test of their own.
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// A number read from the database is 1 (flags are numbers or texts).
bool ehUm(const QVariant& v) { return !v.isNull() && v.toString().trimmed() == QLatin1String("1"); }

// The panel is disabled as well as hidden. Qt passes the disabled state on to the child widgets,
// so the fields inside fail the isEnabled tests made before setFocus.
void mostra(QWidget* w, bool on) {
    w->setVisible(on);
    w->setEnabled(on);
}

void poeValor(db::Param& p, const QVariant& v) {
    if (v.isNull()) p.clear();
    else p.setAsFloat(v.toDouble());
}

}  // namespace

// ---- life ------------------------------------------------------------------

TF_Requisicao_Novo_Detalhe::TF_Requisicao_Novo_Detalhe(TF_Requisicao_Novo* lista)
    : TF_DetailGrid2(lista), lista_(lista) {
    setObjectName(QStringLiteral("F_Requisicao_Novo_Detalhe"));
    // Has to come before the wiring below, which uses the queries, buttons and fields as existing
    // objects.
    criaComponentes();

    Q_Item_Requisicao->setSql(requisicao::sqlItensRequisicao());
    // A server function's result: declared, so it shows as the number it is.
    Q_Item_Requisicao->setFieldType(QStringLiteral("CUSTO_MEDIO"), db::FieldType::Float);
    requisicao::configuraAtualizacaoItens(*UpdateSQL1);
    // With cached updates a posted item stays in the client until the updates are applied, and the
    // statements then come from UpdateSQL1. The statement is only assigned here; abreItens fills
    // its parameters and opens it.
    Q_Item_Requisicao->setCachedUpdates(true);
    Q_Item_Requisicao->setUpdateObject(UpdateSQL1);
    Q_Item_Requisicao->afterOpen = [this](db::Query&) { Q_Item_RequisicaoAfterOpen(); };
    Q_Item_Requisicao->afterInsert = [this](db::Query&) { Q_Item_RequisicaoAfterInsert(); };
    Q_Item_Requisicao->beforePost = [this](db::Query&) { Q_Item_RequisicaoBeforePost(); };
    Q_Familia_Grupo->setSql(kFamiliaGrupo);
    Q_CotaConsumo->setSql(kCotaConsumo);
    Q_Requisicao_atualiza->setSql(kRequisicaoAtualiza);

    // Header exits and lookups. The integration document answers F3 and its
    // exit as the asset field does.
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    DBEdtAlmoxOrigem->onExit = [this] { DBEdtAlmoxOrigemExit(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    DBEdit5->onExit = [this] { DBEdit5Exit(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    DBEdit6->onExit = [this] { DBEdit6Exit(); };
    edtBem->onExit = [this] { edtBemExit(); };
    edtDocumentoIntegracao->onExit = [this] { edtBemExit(); };
    ui::bindSearchKey(DBEdit2, b_movimentacao);
    ui::bindSearchKey(DBEdtAlmoxOrigem, b_almoxarifadoOrigem);
    ui::bindSearchKey(DBEdit3, SpeedButton1);
    ui::bindSearchKey(DBEdit5, b_pesquisaOrdemServicoFrotas);
    ui::bindSearchKey(DBEdit4, b_pesquisaOrdemServicoManutencaoIndustrial);
    ui::bindSearchKey(DBEdit6, SpeedButton6);
    ui::bindSearchKey(edtBem, btnBem);
    // The lookup started from the document field works on the asset too: btnBemClick moves the
    // focus to edtBem and stores its result in CODIGO_BEM.
    ui::bindSearchKey(edtDocumentoIntegracao, btnBem);
    ui::bind(b_movimentacao, &QAbstractButton::clicked, this, [this] { b_movimentacaoClick(); });
    ui::bind(b_almoxarifadoOrigem, &QAbstractButton::clicked, this, [this] { b_almoxarifadoOrigemClick(); });
    ui::bind(SpeedButton1, &QAbstractButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::bind(b_pesquisaOrdemServicoFrotas, &QAbstractButton::clicked, this,
             [this] { b_pesquisaOrdemServicoFrotasClick(); });
    ui::bind(b_pesquisaOrdemServicoManutencaoIndustrial, &QAbstractButton::clicked, this,
             [this] { b_pesquisaOrdemServicoManutencaoIndustrialClick(); });
    ui::bind(SpeedButton6, &QAbstractButton::clicked, this, [this] { SpeedButton6Click(); });
    ui::bind(btnBem, &QAbstractButton::clicked, this, [this] { btnBemClick(); });
    ui::bind(B_Print, &QAbstractButton::clicked, this, [this] { B_PrintClick(); });

    // Item actions.
    ui::bind(SpeedButton3, &QAbstractButton::clicked, this, [this] { SpeedButton3Click(); });
    ui::bind(SpeedButton4, &QAbstractButton::clicked, this, [this] { SpeedButton4Click(); });
    ui::bind(SpeedButton5, &QAbstractButton::clicked, this, [this] { SpeedButton5Click(); });
    ui::bind(SpeedButton2, &QAbstractButton::clicked, this, [this] { SpeedButton2Click(); });
    ui::bind(b_estoque, &QAbstractButton::clicked, this, [this] { b_estoqueClick(); });
    ui::bind(DBGrid1, &ui::DBGrid::dblClick, this, [this] { DBGrid1DblClick(); });
    ui::bind(DBGrid1, &ui::DBGrid::titleClick, this, [this](int column, const QString&) { DBGrid1TitleClick(column); });

    // The grid menu's items run what the item buttons run, whatever the
    // buttons' own state: each item has its own enabled state.
    auto repassa = [this](QAction* item, ui::SpeedButton* botao) {
        // The signal is emitted directly because QAbstractButton::click() does nothing on a
        // disabled button. Naming the button as context ends the connection when the button is
        // destroyed.
        connect(item, &QAction::triggered, botao, [botao] { emit botao->clicked(false); });
    };
    repassa(Adiciona1, SpeedButton3);
    repassa(Modifica1, SpeedButton4);
    repassa(Exclui1, SpeedButton5);
}

TF_Requisicao_Novo_Detalhe::~TF_Requisicao_Novo_Detalhe() = default;

void TF_Requisicao_Novo_Detalhe::FormCreate() {
    TF_DetailGrid2::FormCreate();
    FirstTabField = DBDateEdit1;
    adiciona = false;
    // Binds the fields if the list already has its data source. If not, the call does nothing and
    // FormShow tries again; once it has succeeded, later calls return at once.
    ligaCabecalho();
}

// The order of steps matters: the fields are bound before the base class shows the window, the
// items are opened for the current header row, DBEdit2Exit refreshes the header's copy of the
// movement type, and only then are the buttons and panels derived from those header values.
void TF_Requisicao_Novo_Detalhe::FormShow() {
    ligaCabecalho();
    // Allows the "already attended" message once per showing, however often FormActivate runs
    // while the window stays open.
    avisouAtendida_ = false;
    TF_DetailGrid2::FormShow();
    MostraFuncionario();

    db::Query* h = cabecalho();
    const bool temCabecalho = h && h->isActive() && h->recordCount() > 0;
    if (temCabecalho) {
        // A new row reads as the list writes a stored one (year, " / ", the
        // number in nine digits); an existing row keeps the list's text,
        // since rewriting it would count as an unsaved change.
        db::Field* campo = h->findField(QStringLiteral("Requisição"));
        if (campo && (h->state() == db::DataSetState::Insert || campo->isNull())) {
            // The server does the formatting. For number 57 TO_CHAR gives a blank, kept for the
            // sign, followed by 000000057, so two blanks follow the slash. Building the text
            // locally would have to reproduce that blank to match the stored rows.
            db::Query texto;
            texto.setSql(kTextoRequisicao);
            poeValor(texto.paramByName(QStringLiteral("ano")), valorCabecalho(QStringLiteral("ANO_REQUISICAO")));
            poeValor(texto.paramByName(QStringLiteral("numero")), valorCabecalho(QStringLiteral("NUMERO_REQUISICAO")));
            texto.open();
            atribui(QStringLiteral("Requisição"), texto.field(0).value());
        }
    }
    abreItens();
    // Replays the exit of the movement type, so that descriptions, flags and panels match the
    // type's current settings. A header row that already agrees is left untouched, since atribui
    // skips equal values.
    DBEdit2Exit();

    // Item buttons by the requisition's state.
    if (requisicaoFechada()) {
        // A closed requisition takes no new items. Changing and deleting depend on two separate
        // permissions asked of the list window, and without a list window both are denied.
        SpeedButton3->setEnabled(false);
        SpeedButton4->setEnabled(lista_ && lista_->permiteAlterarRequisicao());
        const bool exclui = lista_ && lista_->excluir_requisicao() == 1;
        SpeedButton5->setEnabled(exclui);
        // The menu entry does not follow its button, so its state is set along with it. Otherwise
        // the menu could still start a deletion that the button refuses.
        Exclui1->setEnabled(exclui);
    } else if (h && h->state() == db::DataSetState::Insert) {
        // On a header still being inserted there are no items to change or delete, so adding is
        // the one item action offered. In the remaining states the buttons stay as the base class
        // left them.
        SpeedButton3->setEnabled(true);
        SpeedButton4->setEnabled(false);
        SpeedButton5->setEnabled(false);
        b_estoque->setEnabled(false);
    }

    // Reads the flags DBEdit2Exit has just refreshed. With the flag at 1, "F" shows the fleet
    // panel and "I" the industrial one; with another kind, or without the flag, both stay hidden.
    const bool frotas = ehUm(valorCabecalho(QStringLiteral("INFORMAR_ORDEM_SERVICO")));
    const QString ordem = textoCabecalho(QStringLiteral("ORDEM_SERVICO"));
    mostra(PnlOrdemServicoFrotas, frotas && ordem == QLatin1String("F"));
    mostra(PnlOrdemServicoManutencaoIndustrial, frotas && ordem == QLatin1String("I"));

    // With a workflow on the server approving requisitions, nobody approves
    // here.
    db::Query gatilhos;
    gatilhos.setSql(kGatilhosWorkflow);
    gatilhos.open();
    // A count of 0 shows the button and a count of 1 or more hides it. The button is hidden rather
    // than disabled, so code that enables buttons later cannot bring it back.
    SpeedButton2->setVisible(gatilhos.fieldByName(QStringLiteral("contador")).asFloat() < 1);

    mostra(pnlBem, ehUm(valorCabecalho(QStringLiteral("INFORMAR_EQUIPAMENTO"))));
    mostra(pnlDocumentoIntegracao, ehUm(valorCabecalho(QStringLiteral("INFORMAR_DOCUMENTO_INTEGRACAO"))));
}

// Sets the commands in layers: the base class first, then the closed or open state of the
// requisition, and last the limits that approved items impose. A later layer overrides an earlier
// one, so the order must be kept.
void TF_Requisicao_Novo_Detalhe::FormActivate() {
    TF_DetailGrid2::FormActivate();
    // A user without the right to change rows sees the requisition in the
    // read-only view: nothing here may enable a command again.
    if (!hasShowHandler()) return;
    db::Query* h = cabecalho();
    if (!h || !h->isActive() || h->recordCount() == 0) return;

    if (requisicaoFechada()) {
        SpeedButton3->setEnabled(false);
        // Without the permission the data fields are locked as well. ativaControlesDeDados keeps
        // the state of the command buttons, so the settings made before this call survive it.
        if (lista_ && lista_->permiteAlterarRequisicao()) SpeedButton4->setEnabled(true);
        else ativaControlesDeDados(false);
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        B_Grava->setEnabled(false);
        Grava1->setEnabled(false);
    } else {
        // Adding needs both conditions: SITUACAO other than "A" and a blank AUTORIZANTE. The trim
        // makes an AUTORIZANTE of blanks count as nobody.
        SpeedButton3->setEnabled(textoCabecalho(QStringLiteral("SITUACAO")) != QLatin1String("A") &&
                                 textoCabecalho(QStringLiteral("AUTORIZANTE")).trimmed().isEmpty());
        SpeedButton4->setEnabled(true);
        B_Novo->setEnabled(true);
        Novo1->setEnabled(true);
        B_Grava->setEnabled(true);
        Grava1->setEnabled(true);
        // For a row in edit state the add button is set a second time below, and that result
        // replaces the one just computed.
        if (h->state() == db::DataSetState::Edit) {
            db::Query direito;
            direito.setSql(kExcluirRequisicao);
            // The statement compares the name exactly, so it is passed in capitals.
            direito.paramByName(QStringLiteral("p_username")).setAsString(UsuarioDoBanco().toUpper());
            direito.open();
            // A database user without an employee row has no right to delete. Here a value other
            // than 0 grants the right.
            const double excluir = direito.isEmpty() ? 0 : direito.field(0).asFloat();
            // An attended requisition is locked when the right is 0 and free when it is 1; one not
            // attended is free whatever the right says.
            const bool libera = textoCabecalho(QStringLiteral("ATENDIDA")) != QLatin1String(requisicao::kSim) ||
                                excluir != 0;
            // The date of an existing requisition stays as the list left it
            // (locked): only an attended one locks it here as well.
            if (!libera) DBDateEdit1->setEnabled(false);
            SpeedButton3->setEnabled(libera);
            SpeedButton5->setEnabled(libera);
            Adiciona1->setEnabled(libera);
            Exclui1->setEnabled(libera);
            if (!libera && !avisouAtendida_) {
                // Set before the message is shown. Closing a dialog can activate this window
                // again, and with the flag still false the message would come up a second time.
                avisouAtendida_ = true;
                ui::MessageDialogs::error(QStringLiteral("Esta requisição já foi atendida"));
            }
        }
    }

    // Comes after both branches, so it also restricts what they have granted. The block switches
    // commands off and enables none, so an approved item can only narrow what the user may do. A
    // null year or number becomes 0 in the conversion.
    if (ExisteItemAprovado(int(valorCabecalho(QStringLiteral("ANO_REQUISICAO")).toDouble()),
                           int(valorCabecalho(QStringLiteral("NUMERO_REQUISICAO")).toDouble()))) {
        SpeedButton3->setEnabled(false);
        if (!(lista_ && lista_->permiteAlterarRequisicaoContabil())) SpeedButton4->setEnabled(false);
        if (!(lista_ && lista_->excluir_requisicao() == 1)) SpeedButton5->setEnabled(false);
        b_estoque->setEnabled(false);
    }
}

// Reopens the items before testing them, so that the decision to delete rests on the rows the
// query returns now and not on what the grid held while the user was editing.
void TF_Requisicao_Novo_Detalhe::FormClose(bool& CanClose) {
    db::Query* h = cabecalho();
    if (h && h->isActive() && h->recordCount() > 0) {
        abreItens();
        if (Q_Item_Requisicao->isEmpty()) excluiRequisicaoSemItens();
    }
    // Attended and cancelled requisitions close without asking; a new
    // requisition (nothing stored yet) counts as not attended.
    const QString atendida = textoCabecalho(QStringLiteral("ATENDIDA"));
    // When the base handler is skipped, CanClose keeps the value the caller gave it.
    if (atendida != QLatin1String(requisicao::kSim) && atendida != QLatin1String(requisicao::kCancelada))
        TF_DetailGrid2::FormClose(CanClose);
}

void TF_Requisicao_Novo_Detalhe::FormDestroy() {
    TF_DetailGrid2::FormDestroy();
    if (Q_Item_Requisicao) Q_Item_Requisicao->close();
}

// A requisition left without items disappears when its window closes: the
// header is deleted and committed in one transaction. A header never stored
// is only dropped. Requisitions already attended are kept, and so is every
// requisition of a user without the right to delete. A deletion the rules or
// the database refuse leaves the requisition as it was and is not reported.
void TF_Requisicao_Novo_Detalhe::excluiRequisicaoSemItens() {
    // The header is the list window's own query, so cancelling, deleting and reopening below act
    // directly on the rows the list shows.
    db::Query* h = cabecalho();
    const QString atendida = textoCabecalho(QStringLiteral("ATENDIDA"));
    if (atendida == QLatin1String(requisicao::kSim) || atendida == QLatin1String(requisicao::kCancelada)) return;
    if (NO_Delete) return;
    // The key is copied before the cancel below. Cancelling an inserted row drops it along with
    // its values, and the search further down would have nothing to look for.
    const QVariant ano = valorCabecalho(QStringLiteral("ANO_REQUISICAO"));
    const QVariant numero = valorCabecalho(QStringLiteral("NUMERO_REQUISICAO"));
    try {
        if (editando(h)) h->cancel();
        // Discards header changes still waiting in the cache. Without this, applyUpdates would
        // write them to the database together with the deletion.
        if (h->updatesPending()) h->cancelUpdates();
        // Only a stored header is deleted; the search finds it by its key,
        // never the row that happens to be current.
        if (!ano.isNull() && !numero.isNull() &&
            h->locate({QStringLiteral("ANO_REQUISICAO"), QStringLiteral("NUMERO_REQUISICAO")}, {ano, numero})) {
            // The first function marks the row as deleted and sends the deletion. The second
            // throws the cached deletion away, so that the row is not left marked as deleted when
            // the database has kept it.
            h->database().runInTransaction(
                [h] {
                    h->remove();
                    h->applyUpdates();
                },
                [h] {
                    if (h->updatesPending()) h->cancelUpdates();
                });
            // Reached only if the transaction raised no exception. It clears the cache of changes
            // that are now stored, so they are not sent again by a later save of the list.
            h->commitUpdates();
        }
        // Runs even if no stored row was found, so the list is read afresh after an unsaved row
        // was dropped as well.
        h->close();
        h->open();
    } catch (const db::Abort&) {
        // The list's before-delete rule kept the requisition: the window
        // closes all the same.
    } catch (const db::DatabaseError&) {
        // The database kept it: the window closes all the same.
    }
}

// ---- handlers ----------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::B_NovoClick() {
    TF_DetailGrid2::B_NovoClick();
    // FormActivate may have locked the fields for a closed requisition, and the new row needs them
    // open again. The order, asset and document panels are hidden next because no movement type is
    // chosen yet; DBEdit2Exit shows the ones the chosen type asks for.
    ativaControlesDeDados(true);
    PnlOrdemServicoFrotas->hide();
    PnlOrdemServicoManutencaoIndustrial->hide();
    mostra(pnlBem, false);
    mostra(pnlDocumentoIntegracao, false);
}

void TF_Requisicao_Novo_Detalhe::B_PrintClick() { ImprimeRequisicao(); }

void TF_Requisicao_Novo_Detalhe::ImprimeRequisicao() {
    // The live queries are handed over, not just the key, so the report starts from the rows as
    // this window holds them.
    if (db::Query* h = cabecalho())
        TF_Imprime_Requisicao::Imprime(this, *h, *Q_Item_Requisicao, lista_ && lista_->listaFuncionarios());
}

// Adapts the header to its movement type: copies the type's settings into the row, shows the
// panels that type needs and clears values that no longer apply. It runs on leaving the field,
// after a lookup and from FormShow, so running it again with an unchanged type must not alter a
// saved requisition.
void TF_Requisicao_Novo_Detalhe::DBEdit2Exit() {
    db::Query* h = cabecalho();
    if (!h || !h->isActive() || h->recordCount() == 0) return;

    db::Query t;
    t.setSql(kTipoMovimentacao);
    t.paramByName(QStringLiteral("codigo")).setValue(valorCabecalho(QStringLiteral("codigo_tipo_movimentacao")));
    t.open();
    auto tipo = [&t](const char* coluna) { return t.fieldByName(QString::fromLatin1(coluna)).value(); };
    // The order kind the header asked for before this layout: the other
    // kind's order is dropped only when the kind changes, so a requisition
    // merely shown again keeps the order it was saved with.
    const QString ordemAnterior = ehUm(valorCabecalho(QStringLiteral("INFORMAR_ORDEM_SERVICO")))
                                      ? textoCabecalho(QStringLiteral("ORDEM_SERVICO"))
                                      : QString();

    // These assignments overwrite the two fields from which ordemAnterior was taken, so that value
    // has to be read before them. Reading it later would make old and new kind equal, and no order
    // would be dropped on a change.
    atribui(QStringLiteral("DESCRICAO_TIPO_MOVIMENTACAO"), tipo("descricao"));
    atribui(QStringLiteral("REQUER_OBJETO_CUSTO"),
            double(t.fieldByName(QStringLiteral("requer_objeto_custo")).asInteger()));
    atribui(QStringLiteral("CLASSIFICACAO"), tipo("classificacao"));
    atribui(QStringLiteral("INFORMAR_ORDEM_SERVICO"), tipo("informar_ordem_servico"));
    atribui(QStringLiteral("ORDEM_SERVICO"), tipo("ordem_servico"));
    atribui(QStringLiteral("INFORMAR_EQUIPAMENTO"), tipo("informar_equipamento"));
    atribui(QStringLiteral("INFORMAR_DOCUMENTO_INTEGRACAO"), tipo("informar_documento_integracao"));

    // One of the two flags is enough to show the panel, since either the receivable or the
    // outgoing invoice calls for a customer.
    mostra(PainelCliente, ehUm(tipo("gerar_titulo_receber")) || ehUm(tipo("Gerar_Nota_Saida")));

    if (tipo("classificacao").toString() != QLatin1String("T")) {
        // Only classification "T" has a destination warehouse. For the others the code and name
        // are cleared as well as hidden, or a destination chosen under an earlier type would stay
        // in the row unseen.
        mostraColunasRecepcao(false);
        PnlAlmoxaridadoDestino->hide();
        atribui(QStringLiteral("CODIGO_ALMOXARIFADO_DESTINO"), QVariant());
        atribui(QStringLiteral("NOME_ALMOXARIFADO_DESTINO"), QVariant());
    } else {
        mostraColunasRecepcao(ehUm(tipo("exige_recepcao_transferencia")));
        PnlAlmoxaridadoDestino->show();
    }

    const bool informaOrdem = ehUm(valorCabecalho(QStringLiteral("INFORMAR_ORDEM_SERVICO")));
    const QString ordem = textoCabecalho(QStringLiteral("ORDEM_SERVICO"));
    if (informaOrdem && ordem == QLatin1String("F")) {
        mostra(PnlOrdemServicoFrotas, true);
        // Changing from "I" to "F" drops the industrial number and its description. Showing a
        // saved "F" requisition gives "F" before and after, so nothing is cleared and the row is
        // not put in edit mode for it.
        if (ordemAnterior != QLatin1String("F")) {
            atribui(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL"), QVariant());
            atribui(QStringLiteral("DESC_OS_MANUTENCAO_INDUSTRIAL"), QVariant());
        }
        if (!valorCabecalho(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).isNull()) {
            // Fetches the equipment description again. If the order is no longer found, this call
            // also clears the order itself.
            DBEdit5Exit();
            if (DBEdit5->isVisible() && DBEdit5->isEnabled()) DBEdit5->setFocus();
        }
    } else {
        mostra(PnlOrdemServicoFrotas, false);
        atribui(QStringLiteral("DESC_OS_FROTAS"), QVariant());
    }

    if (!informaOrdem || ordem != QLatin1String("I")) {
        mostra(PnlOrdemServicoManutencaoIndustrial, false);
    } else {
        mostra(PnlOrdemServicoManutencaoIndustrial, true);
        // The saved sequential of an industrial order is the list's
        // conversion of its number (done again at each save).
        if (ordemAnterior != QLatin1String("I")) atribui(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"), QVariant());
        atribui(QStringLiteral("DESC_OS_FROTAS"), QVariant());
        if (!valorCabecalho(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL")).isNull()) DBEdit4Exit();
    }

    mostra(pnlBem, ehUm(valorCabecalho(QStringLiteral("INFORMAR_EQUIPAMENTO"))));
    mostra(pnlDocumentoIntegracao, ehUm(valorCabecalho(QStringLiteral("INFORMAR_DOCUMENTO_INTEGRACAO"))));
}

void TF_Requisicao_Novo_Detalhe::DBEdtAlmoxOrigemExit() {
    confereAlmoxarifado(QStringLiteral("CODIGO_ALMOXARIFADO_ORIGEM"), QStringLiteral("NOME_ALMOXARIFADO_ORIGEM"));
}

void TF_Requisicao_Novo_Detalhe::DBEdit3Exit() {
    const QVariant destino = valorCabecalho(QStringLiteral("codigo_almoxarifado_destino"));
    // An empty text also converts to 0, so the two cases are separated first. A typed 0 ends the
    // check with the fields unchanged, while an empty field goes on to confereAlmoxarifado, which
    // clears the name.
    const bool zero = !destino.toString().trimmed().isEmpty() && destino.toDouble() == 0;
    if (zero) return;  // no destination chosen: nothing to check
    confereAlmoxarifado(QStringLiteral("CODIGO_ALMOXARIFADO_DESTINO"), QStringLiteral("NOME_ALMOXARIFADO_DESTINO"));
}

// The header's warehouse in `campoCodigo` must be one the user may pick: its
// name goes into `campoNome`; otherwise the message, both fields cleared and
// the exit refused. An empty field is left empty (its name cleared): the
// save refuses a transfer without its warehouse, with its own message, so
// the user may move on and fill it later.
void TF_Requisicao_Novo_Detalhe::confereAlmoxarifado(const QString& campoCodigo, const QString& campoNome) {
    const QVariant codigo = valorCabecalho(campoCodigo);
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) {
        atribui(campoNome, QVariant());
        return;
    }
    // A null name is the sign that the code was not found in the view, so a warehouse listed there
    // without a name is refused in the same way.
    const QVariant nome = BuscaCampo(QStringLiteral("ORBEX_MAT.v_Almoxarifado"), QStringLiteral("Nome"),
                                     QStringLiteral("Codigo_Almoxarifado"), QString(), valorCabecalho(campoCodigo));
    if (nome.isNull()) {
        ui::MessageDialogs::information(QStringLiteral("Almoxarifado não cadastrado ou inativo no Sistema!"));
        atribui(campoNome, QVariant());
        atribui(campoCodigo, QVariant());
        throw db::Abort();
    }
    atribui(campoNome, nome);
}

// Unlike the industrial order, an unknown fleet order is cleared without a message and the exit is
// not refused. An empty field takes the same path: its null parameter matches no row, and both
// header fields end up empty.
void TF_Requisicao_Novo_Detalhe::DBEdit5Exit() {
    db::Query os;
    os.setSql(kOrdemServicoFrotas);
    poeValor(os.paramByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")),
             valorCabecalho(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")));
    os.open();
    if (!os.isEmpty()) {
        atribui(QStringLiteral("DESC_OS_FROTAS"), os.fieldByName(QStringLiteral("DESCRICAO_EQUIPAMENTO")).value());
    } else {
        atribui(QStringLiteral("DESC_OS_FROTAS"), QVariant());
        atribui(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"), QVariant());
    }
}

// Checks the industrial order within the header's company. On a refusal the typed number stays in
// the field for correction and only the description is cleared.
void TF_Requisicao_Novo_Detalhe::DBEdit4Exit() {
    const QVariant numero = valorCabecalho(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL"));
    if (numero.toString().trimmed().isEmpty()) {
        atribui(QStringLiteral("DESC_OS_MANUTENCAO_INDUSTRIAL"), QVariant());
        return;
    }
    db::Query ordem;
    ordem.setSql(kOrdemIndustrial);
    // The number is bound as trimmed text, so blanks typed around it do not make the search fail.
    ordem.paramByName(QStringLiteral("numero")).setAsString(numero.toString().trimmed());
    poeValor(ordem.paramByName(QStringLiteral("empresa")), valorCabecalho(QStringLiteral("CODIGO_EMPRESA")));
    ordem.open();
    const QVariant descricao = ordem.isEmpty() ? QVariant() : ordem.field(0).value();
    // Covers two cases: no such order in this company, and an order whose description is null.
    // Both are refused.
    if (descricao.isNull()) {
        ui::MessageDialogs::warning(QStringLiteral("Ordem de Serviço inválida ou não cadastrada!"));
        atribui(QStringLiteral("DESC_OS_MANUTENCAO_INDUSTRIAL"), QVariant());
        // This handler is also called from DBEdit2Exit while the window is being prepared, when
        // the field may not be visible yet, hence the test before moving the focus.
        if (DBEdit4->isVisible() && DBEdit4->isEnabled()) DBEdit4->setFocus();
        throw db::Abort();
    }
    atribui(QStringLiteral("DESC_OS_MANUTENCAO_INDUSTRIAL"), descricao);
}

void TF_Requisicao_Novo_Detalhe::DBEdit6Exit() {
    const QVariant cliente = valorCabecalho(QStringLiteral("CODIGO_CLIENTE"));
    if (cliente.isNull()) {
        atribui(QStringLiteral("RAZAO_SOCIAL_CLIENTE"), QVariant());
        return;
    }
    // The code is not refused here. Whatever the search returns becomes the name, so a null result
    // leaves the code in place with an empty name beside it.
    atribui(QStringLiteral("Razao_Social_Cliente"),
            BuscaCampo(QStringLiteral("ORBEX_FIN.Cliente"), QStringLiteral("Razao_Social"),
                       QStringLiteral("CODIGO_CLIENTE"), QString(), cliente));
}

// Turns the typed CODIGO_BEM into ID_BEM and a description. An empty code and a code of 0 both
// mean no asset: the two derived fields are cleared and the exit is accepted.
void TF_Requisicao_Novo_Detalhe::edtBemExit() {
    const QVariant codigo = valorCabecalho(QStringLiteral("CODIGO_BEM"));
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty() || codigo.toDouble() == 0) {
        atribui(QStringLiteral("ID_BEM"), QVariant());
        atribui(QStringLiteral("DESCRICAO_BEM"), QVariant());
        return;
    }
    db::Query bem;
    bem.setSql(kBem);
    bem.paramByName(QStringLiteral("CODIGO_BEM")).setValue(codigo);
    bem.open();
    QString recusa;
    // Emptiness is tested first because the status can only be read from a row that was found. The
    // two failures share one refusal below and differ in the message alone.
    if (bem.isEmpty()) recusa = QStringLiteral("ATENÇÃO: O Bem não foi localizado !");
    else if (bem.fieldByName(QStringLiteral("ATIVO_INATIVO")).asString() != QLatin1String("A"))
        recusa = QStringLiteral("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!");
    if (!recusa.isEmpty()) {
        ui::MessageDialogs::error(recusa);
        // Drops the id of a previously accepted asset. Otherwise the row could combine the newly
        // typed code with the old ID_BEM.
        atribui(QStringLiteral("ID_BEM"), QVariant());
        atribui(QStringLiteral("DESCRICAO_BEM"), QVariant());
        throw db::Abort();
    }
    atribui(QStringLiteral("ID_BEM"), bem.fieldByName(QStringLiteral("ID_BEM")).value());
    atribui(QStringLiteral("DESCRICAO_BEM"), bem.fieldByName(QStringLiteral("DESCRICAO")).value());
}

// ---- lookups -------------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::b_movimentacaoClick() {
    DBEdit2->setFocus();
    // The lookup window is a shared object, so statement, result column and search mode are all
    // set before opening it. A setting left out would keep the value of whoever used the window
    // before.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaTipo);
    // Position of the code in kPesquisaTipo, whose first column is the description.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    preencheCampo(DBEdit2, QStringLiteral("codigo_tipo_movimentacao"), F_PesquisaGlobal->Open(),
                  &TF_Requisicao_Novo_Detalhe::DBEdit2Exit);
}

void TF_Requisicao_Novo_Detalhe::b_almoxarifadoOrigemClick() {
    DBEdtAlmoxOrigem->setFocus();
    preencheCampo(DBEdtAlmoxOrigem, QStringLiteral("CODIGO_ALMOXARIFADO_ORIGEM"),
                  F_PesquisaGlobal2->Open(kPesquisaAlmoxarifado, 2, 1, 1, pgWordSearch),
                  &TF_Requisicao_Novo_Detalhe::DBEdtAlmoxOrigemExit);
}

void TF_Requisicao_Novo_Detalhe::SpeedButton1Click() {
    DBEdit3->setFocus();
    preencheCampo(DBEdit3, QStringLiteral("CODIGO_ALMOXARIFADO_DESTINO"),
                  F_PesquisaGlobal2->Open(kPesquisaAlmoxarifado, 2, 1, 1, pgWordSearch),
                  &TF_Requisicao_Novo_Detalhe::DBEdit3Exit);
}

void TF_Requisicao_Novo_Detalhe::b_pesquisaOrdemServicoFrotasClick() {
    DBEdit5->setFocus();
    preencheCampo(DBEdit5, QStringLiteral("sequencial_ordem_servico"),
                  F_PesquisaGlobal2->Open(kPesquisaOrdemFrotas, 1, 1, 1, pgWordSearch),
                  &TF_Requisicao_Novo_Detalhe::DBEdit5Exit);
}

void TF_Requisicao_Novo_Detalhe::b_pesquisaOrdemServicoManutencaoIndustrialClick() {
    DBEdit4->setFocus();
    preencheCampo(DBEdit4, QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL"),
                  F_PesquisaGlobal2->Open(kPesquisaOrdemIndustrial,
                                          {{QStringLiteral("empresa"), valorCabecalho(QStringLiteral("CODIGO_EMPRESA"))}},
                                          1, 1, 1, pgWordSearch),
                  &TF_Requisicao_Novo_Detalhe::DBEdit4Exit);
}

void TF_Requisicao_Novo_Detalhe::SpeedButton6Click() {
    DBEdit6->setFocus();
    preencheCampo(DBEdit6, QStringLiteral("Codigo_Cliente"),
                  F_PesquisaGlobal2->Open(kPesquisaCliente, 1, 2, 1, pgWordSearch),
                  &TF_Requisicao_Novo_Detalhe::DBEdit6Exit);
}

void TF_Requisicao_Novo_Detalhe::btnBemClick() {
    edtBem->setFocus();
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaBem);
    // The code is the second of the three columns in kPesquisaBem, after the description and
    // before the plate.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    preencheCampo(edtBem, QStringLiteral("CODIGO_BEM"), F_PesquisaGlobal->Open(),
                  &TF_Requisicao_Novo_Detalhe::edtBemExit);
}

// Common end of the lookups. The last argument is the field's exit handler, called directly
// because a value set by the program does not make the focus leave the field. A picked value thus
// gets the same check as a typed one, and a refusal is thrown on to the caller.
void TF_Requisicao_Novo_Detalhe::preencheCampo(ui::DBEdit* edit, const QString& campo, const QVariant& valor,
                                               void (TF_Requisicao_Novo_Detalhe::*saida)()) {
    if (valor.isNull()) return;  // cancelled: nothing changes
    // Text typed before the lookup gives way to the chosen value.
    edit->reset();
    // Has to precede the handler call: the handler takes no argument and reads the value back from
    // the header.
    atribui(campo, valor);
    (this->*saida)();
}

// ---- items ---------------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::Q_Item_RequisicaoAfterOpen() {
    // A column missing from the result is skipped instead of raising an error. Quantities show
    // five decimals, and cost and value two; this affects the display, not the stored number.
    auto formato = [this](const char* campo, const char* f) {
        if (db::Field* c = Q_Item_Requisicao->findField(QString::fromUtf8(campo)))
            c->setDisplayFormat(QString::fromLatin1(f));
    };
    formato("quantidade_requisitada", ",0.00000");
    formato("custo_medio", ",0.00");
    formato("valor_saida", ",0.00");
}

// Ties the item grid to the header row that is current at the time of the call. The parameters do
// not follow the header by themselves, so it must be called again after the header has moved to
// another requisition.
void TF_Requisicao_Novo_Detalhe::abreItens() {
    Q_Item_Requisicao->close();
    if (Q_Item_Requisicao->sql().isEmpty()) return;
    poeValor(Q_Item_Requisicao->paramByName(QStringLiteral("ANO_REQUISICAO")),
             valorCabecalho(QStringLiteral("ANO_REQUISICAO")));
    poeValor(Q_Item_Requisicao->paramByName(QStringLiteral("NUMERO_REQUISICAO")),
             valorCabecalho(QStringLiteral("NUMERO_REQUISICAO")));
    Q_Item_Requisicao->open();
}

void TF_Requisicao_Novo_Detalhe::mostraColunasRecepcao(bool mostrar) {
    for (const char* campo : {"RECEBIDA", "RETORNO"}) {
        // A negative position means the grid has no column for that field, and there is then
        // nothing to show or hide.
        const int c = DBGrid1->columnOfField(QString::fromUtf8(campo));
        if (c >= 0) DBGrid1->setColumnVisible(c, mostrar);
    }
}

// ---- offered to the other requisition windows --------------------------------------

void TF_Requisicao_Novo_Detalhe::MostraFuncionario() {
    // Hidden first, so that each early return below leaves both labels hidden, including when the
    // window is shown again for another requisition.
    Label3->hide();
    Label4->hide();
    if (!lista_ || !lista_->rbReqMat || !lista_->rbReqMatFunc) return;
    // isVisibleTo asks whether the button would be visible if the list window were shown, so the
    // answer holds even while the list itself is hidden. isVisible would be false in that case.
    if (!lista_->rbReqMat->isVisibleTo(lista_) || !lista_->rbReqMatFunc->isChecked()) return;
    db::Query f;
    f.setSql(kFuncionario);
    poeValor(f.paramByName(QStringLiteral("CODIGO_FUNCIONARIO")), valorCabecalho(QStringLiteral("CODIGO_FUNCIONARIO")));
    f.open();
    // Code and name are joined by a hyphen: code 120 gives "120-" followed by the name.
    Label4->setText(textoCabecalho(QStringLiteral("CODIGO_FUNCIONARIO")) + QStringLiteral("-") +
                    f.fieldByName(QStringLiteral("Nome")).asString());
    Label3->show();
    Label4->show();
}

// Leaves Q_Familia_Grupo open on the given material, and the caller reads the family and group
// from it. The query is closed first so that the new parameter takes effect on opening.
void TF_Requisicao_Novo_Detalhe::AtivaFamilia_Grupo(double codigo_material) {
    Q_Familia_Grupo->close();
    Q_Familia_Grupo->paramByName(QStringLiteral("codigo_material")).setAsFloat(codigo_material);
    Q_Familia_Grupo->open();
}

// Queries the database separately from the item grid, so item changes still held in the grid's
// cache do not influence the answer.
bool TF_Requisicao_Novo_Detalhe::ExisteItemAprovado(int ano, int numero) {
    db::Query q;
    q.setSql(kItemAprovado);
    q.paramByName(QStringLiteral("ANO_REQUISICAO")).setAsInteger(ano);
    q.paramByName(QStringLiteral("NUMERO_REQUISICAO")).setAsInteger(numero);
    q.open();
    return !q.isEmpty();
}

// Closed means attended and also approved, where approval shows either as SITUACAO "A" or as a
// filled AUTORIZANTE. An attended requisition with neither is not closed and follows the open
// branch of FormActivate.
bool TF_Requisicao_Novo_Detalhe::requisicaoFechada() const {
    return textoCabecalho(QStringLiteral("ATENDIDA")) == QLatin1String(requisicao::kSim) &&
           (textoCabecalho(QStringLiteral("SITUACAO")) == QLatin1String("A") ||
            !textoCabecalho(QStringLiteral("AUTORIZANTE")).trimmed().isEmpty());
}

// ---- header access ------------------------------------------------------------------

void TF_Requisicao_Novo_Detalhe::ligaCabecalho() {
    // The flag is set only after a successful binding, so a call made before the list has its data
    // source can be repeated later.
    if (cabecalhoLigado_ || !lista_ || !lista_->DSQ_Requisicao) return;
    db::DataSource* ds = lista_->DSQ_Requisicao;
    // findChildren searches all nested panels, so the fields need no list of their own here.
    // Binding happens once: a field created after this point would have to be given its data
    // source separately.
    for (ui::DataLineEdit* e : findChildren<ui::DataLineEdit*>()) e->setDataSource(ds);
    for (ui::DBText* t : findChildren<ui::DBText*>()) t->setDataSource(ds);
    cabecalhoLigado_ = true;
}

// Prefers the list window's query, so both windows work on the same current row, and falls back on
// MainTable when there is no list or its query is not there. The result can be null, and callers
// test for it.
db::Query* TF_Requisicao_Novo_Detalhe::cabecalho() const {
    if (lista_ && lista_->Q_Requisicao) return lista_->Q_Requisicao;
    return MainTable;
}

// A closed query, an unknown field and a null field all give a null value. Callers cannot tell
// them apart, and a misspelt field name goes unnoticed here.
QVariant TF_Requisicao_Novo_Detalhe::valorCabecalho(const QString& campo) const {
    db::Query* h = cabecalho();
    if (!h || !h->isActive()) return {};
    db::Field* f = h->findField(campo);
    return f ? f->value() : QVariant();
}

// Gives an empty text when the header is closed or lacks the field. Tests for equality with a code
// then fail, and tests for inequality succeed, which is how FormClose comes to treat a missing
// header as not attended.
QString TF_Requisicao_Novo_Detalhe::textoCabecalho(const QString& campo) const {
    db::Query* h = cabecalho();
    if (!h || !h->isActive()) return {};
    db::Field* f = h->findField(campo);
    return f ? f->asString() : QString();
}

// The single way this window's code writes to the header. It does nothing without an open header
// row, and it leaves the row's state alone when the new value equals the old one, which lets the
// exit handlers run on mere display.
void TF_Requisicao_Novo_Detalhe::atribui(const QString& campo, const QVariant& valor) {
    db::Query* h = cabecalho();
    if (!h || !h->isActive() || h->recordCount() == 0) return;
    db::Field& f = h->fieldByName(campo);
    // Null and empty text count as the same, so clearing a field that is already null does not
    // start an edit.
    const bool vazio = valor.isNull() || valor.toString().isEmpty();
    if (f.isNull() && vazio) return;
    // Compares by value and then by text, because the same content may arrive in another type: a
    // field holding the number 1 and a new value "1" differ as variants but agree as text, and no
    // edit is started.
    if (!f.isNull() && !vazio && (f.value() == valor || f.asString() == valor.toString())) return;
    // A row already in edit or insert state stays in it, so several assignments in a row belong to
    // one pending change.
    if (!editando(h)) h->edit();
    f.setValue(valor);
}

// Enables or disables the whole form and then gives the ten listed controls back the state they
// had. A new command button that must keep its own state has to be added to this list.
void TF_Requisicao_Novo_Detalhe::ativaControlesDeDados(bool ativo) {
    const QList<QWidget*> mantidos{B_Novo,       B_Grava,      B_Sair,       B_Print,   SpeedButton2,
                                   SpeedButton3, SpeedButton4, SpeedButton5, b_estoque, DBGrid1};
    QList<bool> estados;
    // Recorded before AtivaControles changes anything. Both lists share the same order, and the
    // loop at the end pairs them by index.
    for (QWidget* w : mantidos) estados << w->isEnabled();
    AtivaControles(this, ativo);
    for (int i = 0; i < mantidos.size(); ++i) mantidos[i]->setEnabled(estados[i]);
}
