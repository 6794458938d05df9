// The requisition list window's components: the filter panel (company,
// period, situations, kind, movement type), the list grid, the queries and
// their sources, the extra tool bar buttons and the captions in the three
// languages. The behaviour lives in U_Requisicao_Novo.cpp.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/QueryTableModel.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SearchKey.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "requisitions/OfertaSolicitacaoCompra.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Sql.h"
#include "requisitions/U_Requisicao_Registros.h"

namespace {

// Returns the object it names, with its own type, so creation and naming fit in one expression.
// The captions at the end of the constructor find their controls by these names, so the two must
// be spelled alike.
template <class T>
T* nomeado(T* objeto, const char* nome) {
    objeto->setObjectName(QString::fromLatin1(nome));
    return objeto;
}

// Each query of the window is made here, so they share one database name. The statement is
// optional: with an empty list the query is left without one, as Q_Requisicao is, and it has to be
// given its text before it can be opened.
db::Query* consulta(QObject* dono, const char* nome, const QStringList& sql = {}) {
    auto* q = nomeado(new db::Query(dono), nome);
    q->setDatabaseName(QStringLiteral("Data_Base"));
    if (!sql.isEmpty()) q->setSql(sql);
    return q;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    return nomeado(new QLabel(texto, pai), nome);
}

// The field name is read as UTF-8 because one of them, "Requisição", has accents. The display
// format may be left out; of the columns below, the total cost is the one that passes it.
db::GridColumn coluna(const char* campo, const QString& titulo, int largura, const QString& formato = {}) {
    db::GridColumn c;
    c.fieldName = QString::fromUtf8(campo);
    c.caption = titulo;
    c.width = largura;
    c.displayFormat = formato;
    c.titleAlignment = Qt::AlignCenter;
    return c;
}

}  // namespace

// The base constructor runs first and has to, since ToolBar1, PopupMenu1, B_Print, B_Novo and
// clientLayout() are used here without being created. The steps then build on each other:
// controls, queries and sources, the grid that reads them, the handlers, and at the end the
// captions, which need the controls and the grid columns in place.
TF_Requisicao_Novo::TF_Requisicao_Novo(QWidget* parent) : TF_EntryGrid2(parent) {
    setObjectName(QStringLiteral("F_Requisicao_Novo"));
    setWindowTitle(QStringLiteral("Manutenção de Requisições"));
    resize(980, 560);

    // ---- tool bar: the base buttons, then search, consult and approve
    B_Pesquisa = ToolBar1->addButton(QStringLiteral("B_Pesquisa"), QStringLiteral("&Localiza"),
                                     QStringLiteral("Localiza as requisições com os filtros informados"),
                                     QStringLiteral("localiza"));
    sbConsultar = ToolBar1->addButton(QStringLiteral("sbConsultar"), QStringLiteral("C&onsultar"),
                                      QStringLiteral("Consulta os itens da requisição"), QStringLiteral("consulta"));
    sbAprovar = ToolBar1->addButton(QStringLiteral("sbAprovar"), QStringLiteral("A&provar"),
                                    QStringLiteral("Aprova os itens da requisição"), QStringLiteral("aprova"));
    // The purchase requests raised from requisition items, in their own
    // list; offered only when the module can open it.
    sbSolicitacoesCompra = ToolBar1->addButton(QStringLiteral("sbSolicitacoesCompra"), QStringLiteral("Soli&citações"),
                                               QStringLiteral("Solicitações de compra"), QStringLiteral("detalhe"));
    // Sets the four buttons added here apart from the base class's own, which keep their look.
    for (ui::SpeedButton* b : {B_Pesquisa, sbConsultar, sbAprovar, sbSolicitacoesCompra}) {
        b->setFontColor(QColor(0, 0, 128));
        b->setBold(true);
    }
    // Switched on explicitly, so that printing from the list does not depend on the state the base
    // class leaves the button in.
    B_Print->setEnabled(true);
    // The menu entry is given the button it belongs to. Only the button gets a click handler
    // below, so the entry and its Ctrl+M shortcut rely on that link.
    SolicitacoesCompra1 = PopupMenu1->addItem(QStringLiteral("SolicitacoesCompra1"), QStringLiteral("Solicitações de Compra"),
                                              QKeySequence(Qt::CTRL | Qt::Key_M), sbSolicitacoesCompra);
    // Tells whether a function to open the purchase request list has been registered. It is read
    // once, here, so the registration must come before the window is created; a later one does not
    // make the button appear.
    const bool solicitacoes = static_cast<bool>(requisicao::listaSolicitacoesCompraRegistrada());
    // The button and its menu entry are set together, and both are disabled as well as hidden, so
    // that neither the toolbar nor the shortcut offers a list that cannot be opened.
    sbSolicitacoesCompra->setVisible(solicitacoes);
    sbSolicitacoesCompra->setEnabled(solicitacoes);
    SolicitacoesCompra1->setVisible(solicitacoes);
    SolicitacoesCompra1->setEnabled(solicitacoes);

    // ---- filter panel
    auto* filtros = nomeado(new ui::Panel(this), "Panel1");
    filtros->setBevelOuter(ui::Panel::Bevel::None);
    // Four columns and three rows: company and period side by side, then the two group boxes with
    // two columns each, then the movement type, whose field, button and description share one
    // nested layout across the last three columns.
    auto* grade = new QGridLayout(filtros);
    grade->setContentsMargins(8, 6, 8, 6);
    grade->setHorizontalSpacing(10);

    auto* lblEmpresa = rotulo(filtros, "Label1", QStringLiteral("E&mpresa"));
    Combo_Empresa = nomeado(new ui::DBLookupComboBox(filtros), "Combo_Empresa");
    Combo_Empresa->setMinimumWidth(280);
    // A letter marked in a label works only through a buddy: with this line Alt+M moves the focus
    // to the company list, and without it the underlined letter would do nothing.
    lblEmpresa->setBuddy(Combo_Empresa);

    auto* lblPeriodo = rotulo(filtros, "Label2", QStringLiteral("Período"));
    DataInicialEd = nomeado(new ui::DateEdit(filtros), "DataInicialEd");
    auto* lblA = rotulo(filtros, "Label3", QStringLiteral("a"));
    DataFinalEd = nomeado(new ui::DateEdit(filtros), "DataFinalEd");
    // Holds the two dates and the word between them as one cell of the grid. It has no parent
    // until grade->addLayout() takes ownership; the stretch at its end keeps the dates together at
    // the left.
    auto* periodo = new QHBoxLayout;
    periodo->setSpacing(6);
    periodo->addWidget(DataInicialEd);
    periodo->addWidget(lblA);
    periodo->addWidget(DataFinalEd);
    periodo->addStretch(1);

    auto* situacao = nomeado(new QGroupBox(QStringLiteral("Situação"), filtros), "GroupBox1");
    CheckNAtendidas = nomeado(new QCheckBox(QStringLiteral("Não Atendidas"), situacao), "CheckNAtendidas");
    CheckAtendidas = nomeado(new QCheckBox(QStringLiteral("Atendidas"), situacao), "CheckAtendidas");
    CheckCanceladas = nomeado(new QCheckBox(QStringLiteral("Canceladas"), situacao), "CheckCanceladas");
    CheckExpiradas = nomeado(new QCheckBox(QStringLiteral("Expiradas"), situacao), "CheckExpiradas");
    // The window starts with the unserved requisitions alone selected. The four boxes are
    // independent, so any mix is possible, including none ticked.
    CheckNAtendidas->setChecked(true);
    auto* linhaSituacao = new QHBoxLayout(situacao);
    for (QCheckBox* c : {CheckNAtendidas, CheckAtendidas, CheckCanceladas, CheckExpiradas}) linhaSituacao->addWidget(c);

    auto* tipo = nomeado(new QGroupBox(QStringLiteral("Tipo"), filtros), "GroupBox2");
    // Both radio buttons have the group box as parent, which makes them exclusive: checking one
    // unchecks the other without further code. Moving one to another parent would break that.
    rbReqMat = nomeado(new QRadioButton(QStringLiteral("Materiais"), tipo), "rbReqMat");
    rbReqMatFunc = nomeado(new QRadioButton(QStringLiteral("Funcionários"), tipo), "rbReqMatFunc");
    rbReqMat->setChecked(true);
    rbReqMatFunc->setStyleSheet(QStringLiteral("color: red;"));
    auto* linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->addWidget(rbReqMat);
    linhaTipo->addSpacing(16);
    linhaTipo->addWidget(rbReqMatFunc);
    linhaTipo->addStretch(1);

    auto* lblTipoMov = rotulo(filtros, "Label4", QStringLiteral("Tipo Movimentação"));
    edtTipoMovimentacao = nomeado(new QLineEdit(QStringLiteral("0"), filtros), "edtTipoMovimentacao");
    edtTipoMovimentacao->setMaximumWidth(70);
    lblTipoMov->setBuddy(edtTipoMovimentacao);
    b_tipo = nomeado(new ui::SpeedButton(filtros), "b_tipo");
    b_tipo->setGlyph(QStringLiteral("pesquisa"));
    b_tipo->setHint(QStringLiteral("Pesquisa os tipos de movimentação (F3)"));
    // Mind the case: lbltipomov is the member that shows the chosen type's description, while
    // lblTipoMov above is a local variable for the caption before the field.
    lbltipomov = rotulo(filtros, "lbltipomov", QStringLiteral("<Todos>"));
    auto* tipoMov = new QHBoxLayout;
    tipoMov->addWidget(edtTipoMovimentacao);
    tipoMov->addWidget(b_tipo);
    tipoMov->addWidget(lbltipomov, 1);

    grade->addWidget(lblEmpresa, 0, 0);
    grade->addWidget(Combo_Empresa, 0, 1);
    grade->addWidget(lblPeriodo, 0, 2);
    grade->addLayout(periodo, 0, 3);
    grade->addWidget(situacao, 1, 0, 1, 2);
    grade->addWidget(tipo, 1, 2, 1, 2);
    grade->addWidget(lblTipoMov, 2, 0);
    grade->addLayout(tipoMov, 2, 1, 1, 3);
    clientLayout()->addWidget(filtros);

    // ---- data
    Q_Requisicao = consulta(this, "Q_Requisicao");
    // With cached updates, a posted row is held in memory until the updates are applied. The
    // statements that then write it come from the update object attached below.
    Q_Requisicao->setCachedUpdates(true);
    // A long list shows its first screen at once; the rest follows while the
    // user already reads.
    Q_Requisicao->setPacketRecords(60);
    UpdateSQL1 = nomeado(new db::UpdateSql(this), "UpdateSQL1");
    // The update object is filled before the query receives it, so Q_Requisicao does not hold one
    // without statements.
    requisicao::configuraAtualizacaoCabecalho(*UpdateSQL1);
    Q_Requisicao->setUpdateObject(UpdateSQL1);
    DSQ_Requisicao = nomeado(new db::DataSource(this), "DSQ_Requisicao");
    DSQ_Requisicao->setDataSet(Q_Requisicao);

    // These two queries hold the list's statement for each kind of requisition, materials and
    // employees, matching the two radio buttons. The grid is not linked to either of them: it
    // reads Q_Requisicao.
    Q_Requisicoes_Materiais = consulta(this, "Q_Requisicoes_Materiais", requisicao::sqlRequisicoesMateriais());
    Q_Requisicoes_Funcionarios =
        consulta(this, "Q_Requisicoes_Funcionarios", requisicao::sqlRequisicoesFuncionarios());

    Q_Empresa = consulta(this, "Q_Empresa", requisicao::lista::kEmpresas);
    DS_Empresa = nomeado(new db::DataSource(this), "DS_Empresa");
    DS_Empresa->setDataSet(Q_Empresa);
    // The list shows the company name from RAZAO_SOCIAL, while the value chosen is the key,
    // CODIGO_EMPRESA. Both columns must therefore be in the result of kEmpresas.
    Combo_Empresa->setListSource(DS_Empresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));

    // The rights of the session's user; exact name match (no pattern).
    Q_Funcionario = consulta(this, "Q_Funcionario", requisicao::lista::kDireitosDoUsuario);

    // The user's own name and those of his direct subordinates.
    Q_Username = consulta(this, "Q_Username", requisicao::lista::kUsuarioESubordinados);

    // ---- the list
    DBGrid1 = nomeado(new ui::DBGrid(this), "DBGrid1");
    // Rows are not edited in place; a double click is passed to DBGrid1DblClick() below.
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(DSQ_Requisicao);
    // The order can change without touching the translations, which find these columns by field
    // name. It does matter to kColunaFuncionario, which names a column by position, and to
    // DBGrid1TitleClick(), which receives a column number.
    DBGrid1->setColumns({
        coluna("ID_REQUISICAO", QStringLiteral("Chave"), 60),
        coluna("Requisição", QStringLiteral("Requisição"), 140),
        coluna("DATA", QStringLiteral("Data"), 80),
        coluna("SOLICITANTE", QStringLiteral("Solicitante"), 90),
        coluna("ATENDIDA", QStringLiteral("Atendida"), 70),
        coluna("OBSERVACOES", QStringLiteral("Observações"), 200),
        coluna("NOME_FUNCIONARIO", QStringLiteral("Nome Funcionário"), 180),
        coluna("CODIGO_TIPO_MOVIMENTACAO", QStringLiteral("Código Tp.Movimentação"), 165),
        coluna("DESCRICAO_TIPO_MOVIMENTACAO", QStringLiteral("Descrição Tp.Movimentação"), 200),
        coluna("DATA_CRIACAO", QStringLiteral("Data Criação"), 110),
        coluna("USUARIO_CRIACAO", QStringLiteral("Usuário Criação"), 100),
        coluna("CUSTO_TOTAL", QStringLiteral("Custo Total"), 90, QStringLiteral(",0.00")),
        coluna("DATA_CANCELAMENTO", QStringLiteral("Data Cancelamento"), 110),
        coluna("DATA_EXPIRACAO", QStringLiteral("Expira em"), 90),
    });
    // Starts hidden in step with rbReqMat, the kind checked at first. The constant has to point at
    // NOME_FUNCIONARIO, which is index 6 counting from zero; a column inserted before it moves it
    // to 7, and the constant must follow.
    DBGrid1->setColumnVisible(kColunaFuncionario, false);
    // The grid takes the stretch and so all the height that the filter panel does not need.
    clientLayout()->addWidget(DBGrid1, 1);

    // ---- handlers
    ui::bind(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(); });
    ui::bind(B_Pesquisa, &QAbstractButton::clicked, this, [this] { localiza(); });
    ui::bind(sbConsultar, &QAbstractButton::clicked, this, [this] { sbConsultarClick(); });
    ui::bind(sbAprovar, &QAbstractButton::clicked, this, [this] { sbAprovarClick(); });
    ui::bind(sbSolicitacoesCompra, &QAbstractButton::clicked, this, [this] { sbSolicitacoesCompraClick(); });
    // mostraCancelamento() runs first, so whatever it changes for the new company is in place when
    // the list is searched again.
    ui::bind(Combo_Empresa, &QComboBox::activated, this, [this] {
        mostraCancelamento();
        localiza();
    });
    // clicked comes with every click, also on the button already checked, so clicking the current
    // kind repeats the search.
    ui::bind(rbReqMat, &QAbstractButton::clicked, this, [this] { localiza(); });
    ui::bind(rbReqMatFunc, &QAbstractButton::clicked, this, [this] { localiza(); });
    // The four boxes share one handler, which is not told which of them was clicked; it has to
    // read their states itself.
    for (QCheckBox* c : {CheckNAtendidas, CheckAtendidas, CheckCanceladas, CheckExpiradas})
        ui::bind(c, &QAbstractButton::clicked, this, [this] { CheckNAtendidasClick(); });
    ui::bind(b_tipo, &QAbstractButton::clicked, this, [this] { b_tipoClick(); });
    // editingFinished comes on Enter and again when the focus leaves the field, so
    // edtTipoMovimentacaoExit() may run more than once for the same text and has to give the same
    // result each time.
    ui::bind(edtTipoMovimentacao, &QLineEdit::editingFinished, this, [this] { edtTipoMovimentacaoExit(); });
    ui::bindSearchKey(edtTipoMovimentacao, b_tipo);
    ui::bind(DBGrid1, &ui::DBGrid::dblClick, this, [this] { DBGrid1DblClick(); });
    // The title text is dropped and the column number passed on, so sorting or any other use of
    // the click does not depend on the language shown.
    ui::bind(DBGrid1, &ui::DBGrid::titleClick, this, [this](int column, const QString&) { DBGrid1TitleClick(column); });
    // This runs while the grid is painting, so corDaLinha() must stay quick and must not move the
    // query to another row or reopen it.
    DBGrid1->setDrawHook([this](const ui::GridCell& c) { return corDaLinha(c); });

    // The events are set before the query is first opened, so the first afterOpen and afterScroll
    // already reach the window. Each passes on to a method without the query argument, because the
    // functions are attached to this one query.
    Q_Requisicao->afterInsert = [this](db::Query&) { Q_RequisicaoAfterInsert(); };
    Q_Requisicao->beforePost = [this](db::Query&) { Q_RequisicaoBeforePost(); };
    Q_Requisicao->beforeDelete = [this](db::Query&) { Q_RequisicaoBeforeDelete(); };
    Q_Requisicao->afterScroll = [this](db::Query&) { Q_RequisicaoAfterScroll(); };
    Q_Requisicao->afterEdit = [this](db::Query&) { Q_RequisicaoAfterEdit(); };
    Q_Requisicao->afterOpen = [this](db::Query&) { Q_RequisicaoAfterOpen(); };

    // ---- captions: Portuguese, Spanish, English
    siLang_Requisicao_Novo = new ui::LangComponent(this);
    siLang_Requisicao_Novo->setObjectName(QStringLiteral("siLang_Requisicao_Novo"));
    auto* lang = siLang_Requisicao_Novo;
    lang->addCaption(QString(), "windowTitle",
                     {QStringLiteral("Manutenção de Requisições"), QStringLiteral("Mantenimiento de Requisiciones"),
                      QStringLiteral("Requisition Maintenance")});
    // The company keeps M in all three languages. With the toolbar buttons added above it makes a
    // set of letters that must stay distinct: L, O, P, C and M in Portuguese and Spanish, I, O, A,
    // C and M in English.
    lang->addCaption(QStringLiteral("Label1"), "text",
                     {QStringLiteral("E&mpresa"), QStringLiteral("E&mpresa"), QStringLiteral("Co&mpany")});
    lang->addCaption(QStringLiteral("Label2"), "text",
                     {QStringLiteral("Período"), QStringLiteral("Período"), QStringLiteral("Period")});
    lang->addCaption(QStringLiteral("Label4"), "text",
                     {QStringLiteral("Tipo Movimentação"), QStringLiteral("Tipo Movimiento"),
                      QStringLiteral("Movement Type")});
    lang->addCaption(QStringLiteral("GroupBox1"), "title",
                     {QStringLiteral("Situação"), QStringLiteral("Situación"), QStringLiteral("Status")});
    lang->addCaption(QStringLiteral("GroupBox2"), "title",
                     {QStringLiteral("Tipo"), QStringLiteral("Tipo"), QStringLiteral("Kind")});
    lang->addCaption(QStringLiteral("CheckNAtendidas"), "text",
                     {QStringLiteral("Não Atendidas"), QStringLiteral("No Atendidas"), QStringLiteral("Not Served")});
    lang->addCaption(QStringLiteral("CheckAtendidas"), "text",
                     {QStringLiteral("Atendidas"), QStringLiteral("Atendidas"), QStringLiteral("Served")});
    lang->addCaption(QStringLiteral("CheckCanceladas"), "text",
                     {QStringLiteral("Canceladas"), QStringLiteral("Canceladas"), QStringLiteral("Cancelled")});
    lang->addCaption(QStringLiteral("CheckExpiradas"), "text",
                     {QStringLiteral("Expiradas"), QStringLiteral("Expiradas"), QStringLiteral("Expired")});
    lang->addCaption(QStringLiteral("rbReqMat"), "text",
                     {QStringLiteral("Materiais"), QStringLiteral("Materiales"), QStringLiteral("Materials")});
    lang->addCaption(QStringLiteral("rbReqMatFunc"), "text",
                     {QStringLiteral("Funcionários"), QStringLiteral("Empleados"), QStringLiteral("Employees")});
    // English keeps F for the filter and P for print: find and approve take
    // other letters there.
    lang->addCaption(QStringLiteral("B_Pesquisa"), "text",
                     {QStringLiteral("&Localiza"), QStringLiteral("&Localiza"), QStringLiteral("F&ind")});
    lang->addCaption(QStringLiteral("sbConsultar"), "text",
                     {QStringLiteral("C&onsultar"), QStringLiteral("C&onsultar"), QStringLiteral("C&onsult")});
    lang->addCaption(QStringLiteral("sbAprovar"), "text",
                     {QStringLiteral("A&provar"), QStringLiteral("A&probar"), QStringLiteral("&Approve")});
    lang->addTexts({
        {"B_Pesquisa", "toolTip", "Localiza as requisições com os filtros informados",
         "Localiza las requisiciones con los filtros informados", "Finds the requisitions that match the filters"},
        {"sbConsultar", "toolTip", "Consulta os itens da requisição", "Consulta los ítems de la requisición",
         "Shows the requisition's items"},
        {"sbAprovar", "toolTip", "Aprova os itens da requisição", "Aprueba los ítems de la requisición",
         "Approves the requisition's items"},
        {"b_tipo", "toolTip", "Pesquisa os tipos de movimentação (F3)", "Busca los tipos de movimiento (F3)",
         "Searches the movement types (F3)"},
        {"Label3", "text", "a", "a", "to"},
        {nullptr, nullptr, "<Todos>", "<Todos>", "<All>"},
    });
    // "<Todos>" while no movement type is chosen, in the language shown.
    lang->addCustom([this](int) {
        const QString codigo = edtTipoMovimentacao->text().trimmed();
        if (codigo.isEmpty() || codigo == QLatin1String("0"))
            lbltipomov->setText(siLang_Requisicao_Novo->string(QStringLiteral("<Todos>")));
    });
    // Titles are matched by field name, so the names must be spelled as in setColumns() above,
    // accents included. The employee column is listed as well although it starts hidden, so its
    // title is right when it appears.
    lang->addColumnTitles(DBGrid1, {
        {"ID_REQUISICAO", "Chave", "Clave", "Key"},
        {"Requisição", "Requisição", "Requisición", "Requisition"},
        {"DATA", "Data", "Fecha", "Date"},
        {"SOLICITANTE", "Solicitante", "Solicitante", "Requester"},
        {"ATENDIDA", "Atendida", "Atendida", "Served"},
        {"OBSERVACOES", "Observações", "Observaciones", "Notes"},
        {"NOME_FUNCIONARIO", "Nome Funcionário", "Nombre Empleado", "Employee Name"},
        {"CODIGO_TIPO_MOVIMENTACAO", "Código Tp.Movimentação", "Código Tp.Movimiento", "Movement Type Code"},
        {"DESCRICAO_TIPO_MOVIMENTACAO", "Descrição Tp.Movimentação", "Descripción Tp.Movimiento",
         "Movement Type Description"},
        {"DATA_CRIACAO", "Data Criação", "Fecha Creación", "Created On"},
        {"USUARIO_CRIACAO", "Usuário Criação", "Usuario Creación", "Created By"},
        {"CUSTO_TOTAL", "Custo Total", "Costo Total", "Total Cost"},
        {"DATA_CANCELAMENTO", "Data Cancelamento", "Fecha Cancelación", "Cancelled On"},
        {"DATA_EXPIRACAO", "Expira em", "Expira el", "Expires On"},
    });
    lang->addCaption(QStringLiteral("sbSolicitacoesCompra"), "text",
                     {QStringLiteral("Soli&citações"), QStringLiteral("Soli&citudes"), QStringLiteral("Pur&chases")});
    lang->addCaption(QStringLiteral("sbSolicitacoesCompra"), "toolTip",
                     {QStringLiteral("Solicitações de compra"), QStringLiteral("Solicitudes de compra"),
                      QStringLiteral("Purchase requests")});
    // The menu entry is a separate object from the toolbar button and needs its own caption, under
    // the name given to addItem(). It has no marked letter, as it is reached with Ctrl+M.
    lang->addCaption(QStringLiteral("SolicitacoesCompra1"), "text",
                     {QStringLiteral("Solicitações de Compra"), QStringLiteral("Solicitudes de Compra"),
                      QStringLiteral("Purchase Requests")});
    // Comes after the registrations, so that one call puts the window, the filters, the menu entry
    // and the column titles in the current language.
    lang->apply();
}
