// The purchase request list window's components: the parameter panel
// (company, period, situations), the list grid, the legend button, the
// queries and their sources and the captions in the three languages. The
// behaviour lives in U_Solicitacao_Compra_Usuario.cpp.
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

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
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"

namespace {

// Returns the same pointer with its concrete type, so an object can be created, named and assigned
// to its member in one expression. The names given here are repeated as keys in criaTraducoes, so
// renaming one means changing it there too.
template <class T>
T* nomeado(T* objeto, const char* nome) {
    objeto->setObjectName(QString::fromLatin1(nome));
    return objeto;
}

// Only prepares the query; it stays closed until someone opens it, as FormShow does with
// Q_Empresa. The owner passed in releases it.
db::Query* consulta(QObject* dono, const char* nome, const QStringList& sql) {
    auto* q = nomeado(new db::Query(dono), nome);
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSql(sql);
    return q;
}

// The field name is read as Latin-1 and the title as UTF-8, because the titles carry accents and
// the field names do not. An empty format sets no display format.
db::GridColumn coluna(const char* campo, const char* titulo, int largura, bool visivel = true,
                      const QString& formato = {}) {
    db::GridColumn c;
    c.fieldName = QString::fromLatin1(campo);
    c.caption = QString::fromUtf8(titulo);
    c.width = largura;
    c.visible = visivel;
    c.displayFormat = formato;
    c.titleAlignment = Qt::AlignCenter;
    return c;
}

// Builds one situation box. An invalid colour means no style sheet at all, so the box keeps the
// ordinary text colour.
QCheckBox* situacao(QWidget* pai, const char* nome, const char* texto, const QColor& cor, bool marcada) {
    auto* c = nomeado(new QCheckBox(QString::fromUtf8(texto), pai), nome);
    c->setChecked(marcada);
    // QColor::name() gives "#rrggbb": for Aguardando, QColor(0x80, 0x00, 0x80) becomes "QCheckBox
    // { color: #800080; }".
    if (cor.isValid()) c->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(cor.name()));
    return c;
}

}  // namespace

// The order of the sections matters: atribuiParametros reads the combo, the dates and the boxes,
// so the panel is built before the data section, and criaTraducoes needs the grid with its
// columns, so it runs last. No dataset is opened here; the first search is made by FormShow.
TF_Solicitacao_Compra_Usuario::TF_Solicitacao_Compra_Usuario(QWidget* parent) : TF_EntryGrid5(parent) {
    using solicitacao::CorSituacao;
    setObjectName(QStringLiteral("F_Solicitacao_Compra_Usuario"));
    setWindowTitle(QStringLiteral("Solicitação de Compra Usuário"));
    resize(1000, 580);

    // ---- tool bar: the base's buttons and the legend; no main search
    B_Pesquisa_Principal->setEnabled(false);
    b_legenda = ToolBar1->addButton(QStringLiteral("b_legenda"), QStringLiteral("Le&genda"),
                                    QStringLiteral("Legenda das cores"), QStringLiteral("legenda"), 65);
    b_legenda->setGlyphLayout(ui::SpeedButton::GlyphLayout::Above);
    b_legenda->setIconSize(B_Novo->iconSize());
    // The menu item and Ctrl+L press the button instead of calling the handler, so both do nothing
    // while the button is disabled.
    Legenda1 = PopupMenu1->addItem(QStringLiteral("Legenda1"), QStringLiteral("Legenda"),
                                   QKeySequence(Qt::CTRL | Qt::Key_L), [this] { b_legenda->click(); });

    // ---- parameter panel
    PnlParametros = nomeado(new ui::Panel(this), "PnlParametros");
    PnlParametros->setBevelOuter(ui::Panel::Bevel::None);
    auto* grade = new QGridLayout(PnlParametros);
    grade->setContentsMargins(8, 6, 8, 6);
    grade->setHorizontalSpacing(10);

    auto* lblEmpresa = nomeado(new QLabel(QStringLiteral("Empresa"), PnlParametros), "lblEmpresa");
    DBComboBoxEmpresa = nomeado(new ui::DBLookupComboBox(PnlParametros), "DBComboBoxEmpresa");
    DBComboBoxEmpresa->setMinimumWidth(300);
    lblEmpresa->setBuddy(DBComboBoxEmpresa);

    auto* lblPeriodo = nomeado(new QLabel(QStringLiteral("Período"), PnlParametros), "lblPeriodo");
    edtDataInicial = nomeado(new ui::DateEdit(PnlParametros), "edtDataInicial");
    auto* lblA = nomeado(new QLabel(QStringLiteral("à"), PnlParametros), "lblA");
    edtDataFinal = nomeado(new ui::DateEdit(PnlParametros), "edtDataFinal");
    // Created without a parent; it gets its owner when addLayout puts it into the grid below.
    auto* periodo = new QHBoxLayout;
    periodo->setSpacing(6);
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(lblA);
    periodo->addWidget(edtDataFinal);
    periodo->addStretch(1);

    auto* grupo = nomeado(new QGroupBox(QStringLiteral("Situação"), PnlParametros), "gbSituacao");
    // The starting ticks list requests awaiting approval, approved or in purchase; those not
    // approved, bought or written off appear once the user ticks their boxes. The colours come
    // from corDe, which also colours the rows, so box and row agree.
    ckbAguardandoAprovacao = situacao(grupo, "ckbAguardandoAprovacao", "Aguardando Aprovação",
                                      corDe(CorSituacao::Aguardando), true);
    ckbAprovadas = situacao(grupo, "ckbAprovadas", "Aprovadas", corDe(CorSituacao::Aprovada), true);
    ckbNaoAprovado = situacao(grupo, "ckbNaoAprovado", "Não Aprovadas", corDe(CorSituacao::NaoAprovada), false);
    ckbEmCompra = situacao(grupo, "ckbEmCompra", "Em Compra", corDe(CorSituacao::EmCompra), true);
    // corDe would return the palette's text colour for this situation. Passing an invalid colour
    // leaves the box unstyled, so it follows the palette by itself.
    ckbCompradas = situacao(grupo, "ckbCompradas", "Compradas", QColor(), false);
    ckbBaixadas = situacao(grupo, "ckbBaixadas", "Baixadas", corDe(CorSituacao::Baixada), false);
    // Hidden until FormShow has read the configuration flag. The hidden state also counts as data:
    // atribuiParametros then sends "N" for BAIXADA, and corDaLinha does not use the written-off
    // colour.
    ckbBaixadas->setVisible(false);
    auto* linha = new QHBoxLayout(grupo);
    for (QCheckBox* c : {ckbAguardandoAprovacao, ckbAprovadas, ckbNaoAprovado, ckbEmCompra, ckbCompradas, ckbBaixadas})
        linha->addWidget(c);
    linha->addStretch(1);

    grade->addWidget(lblEmpresa, 0, 0);
    grade->addWidget(DBComboBoxEmpresa, 0, 1);
    grade->addWidget(lblPeriodo, 0, 2);
    grade->addLayout(periodo, 0, 3);
    // Spans the four columns of the row above, so the situations run under both the company and
    // the period.
    grade->addWidget(grupo, 1, 0, 1, 4);
    // The spare width goes to the period's column, where the stretch after the final date keeps
    // the two dates together on the left.
    grade->setColumnStretch(3, 1);
    clientLayout()->addWidget(PnlParametros);

    // ---- data
    MainTable->setSql(solicitacao::sql::kMainTable);
    for (const char* f : {"DATA", "PREVISAO_ENTREGA", "DATA_APROVACAO", "DATA_BAIXA"})
        MainTable->setFieldType(QString::fromLatin1(f), db::FieldType::DateTime);
    // Rows are written with these three statements, not with the list's select, so a new field
    // that users may edit has to be added to the insert and the modify as well.
    UPD_MainTable->setInsertSql(solicitacao::sql::kInsere);
    UPD_MainTable->setModifySql(solicitacao::sql::kAltera);
    UPD_MainTable->setDeleteSql(solicitacao::sql::kExclui);
    // Needs the SQL set above, since the parameters are looked up by name in it. At this point it
    // binds company 0, "S" for AGUARDANDO, APROVADA and EM_COMPRA, "N" for the other situations,
    // UTILIZA_BAIXA 0 and two null dates, so MainTable has its parameters even if it is opened
    // before the window is shown.
    atribuiParametros();

    Q_Empresa = consulta(this, "Q_Empresa", solicitacao::sql::kEmpresas);
    DS_Empresa = nomeado(new db::DataSource(this), "DS_Empresa");
    DS_Empresa->setDataSet(Q_Empresa);
    DBComboBoxEmpresa->setListSource(DS_Empresa);
    // The key is what empresaEscolhida reads and what FormShow looks up with locate, so all of
    // them must use the same field. A null key counts as 0, which stands for all companies.
    DBComboBoxEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBComboBoxEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));

    Q_Funcionario = consulta(this, "Q_Funcionario", solicitacao::sql::kFuncionario);

    // ---- the list
    cxGridPrincipalDBTV = nomeado(new ui::DBGrid(this), "cxGridPrincipalDBTV");
    // Rows are changed through the detail window, not typed into the grid.
    cxGridPrincipalDBTV->setReadOnly(true);
    cxGridPrincipalDBTV->setDataSource(DS_MainTable);
    // The position of CODIGO_EMPENHO is fixed by kColunaEmpenho: counting from 0 it is column 14,
    // and FormShow changes the caption at that index. A column inserted or removed before it
    // requires the constant to change, or another column gets the caption. The last four columns
    // are hidden, yet their fields decide the row's colour; corDaLinha reads them from MainTable,
    // not from the grid.
    cxGridPrincipalDBTV->setColumns({
        coluna("CODIGO_EMPRESA", "Empresa", 60),
        coluna("DESCRICAO_ORIGIEM", "Origem", 90),
        coluna("TIPO", "Tipo", 40),
        coluna("DATA", "Data", 150),
        coluna("ID_SOLICITACAO_COMPRA", "Chave", 60),
        coluna("ANO_SOLICITACAO", "Ano", 50),
        coluna("NUMERO_SOLICITACAO", "Nº Solicitação", 95),
        coluna("CODIGO_MATERIAL", "Código", 60),
        coluna("MATERIAL", "Material", 220),
        coluna("QUANTIDADE", "Quantidade", 85, true, QStringLiteral(",0.00")),
        coluna("FAMILIA", "Família", 120),
        coluna("GRUPO", "Grupo", 120),
        coluna("UNIDADE_MEDIDA", "Und.", 60),
        coluna("CODIGO_OBJETO_CUSTO_ORCAMENTO", "Obj. de Custo", 90),
        coluna("CODIGO_EMPENHO", "Conta Contábil", 100),
        coluna("DATA_APROVACAO", "Data Aprovação", 100),
        coluna("AUTORIZANTE", "Usuário Aprovação", 120),
        coluna("DATA_BAIXA", "Data Baixa", 90, false),
        coluna("APROVADO", "Aprovado", 60, false),
        coluna("ORDEM_COMPRA", "Ordem Compra", 80, false),
        coluna("NUMERO_PROCESSO", "Processo", 80, false),
    });
    // The hook takes the values from MainTable's current record, so it relies on the dataset
    // standing on the row being drawn. For example, APROVADO "S" with NUMERO_PROCESSO 0 is drawn
    // green; with process 12 and ORDEM_COMPRA 0 it is blue, and with ORDEM_COMPRA 7 it has the
    // normal text colour. Selected cells get no colour from it.
    cxGridPrincipalDBTV->setDrawHook([this](const ui::GridCell& c) { return corDaLinha(c); });
    clientLayout()->addWidget(cxGridPrincipalDBTV, 1);

    // ---- handlers
    ui::bind(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(); });
    ui::bind(b_legenda, &QAbstractButton::clicked, this, [this] { b_legendaClick(); });
    // activated is emitted for a choice made by the user, not for a value set by code, so
    // setKeyValue in FormShow does not reopen the list before the period is filled in.
    ui::bind(DBComboBoxEmpresa, &QComboBox::activated, this, [this] { DBComboBoxEmpresaCloseUp(); });
    // Ends in the same handler as the alter button, but only while that button is enabled.
    ui::bind(cxGridPrincipalDBTV, &ui::DBGrid::dblClick, this, [this] { cxGridPrincipalDBTVDblClick(); });
    PopupMenu1->attachTo(cxGridPrincipalDBTV);

    // The handlers work on the MainTable member, so the query passed in is ignored. They capture
    // this window and must not be called after it is gone.
    MainTable->afterInsert = [this](db::Query&) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](db::Query&) { MainTableBeforePost(); };
    MainTable->beforeDelete = [this](db::Query&) { MainTableBeforeDelete(); };

    criaTraducoes();
}

// Each row gives the object's name, the property and the text in Portuguese, Spanish and English;
// the empty name on the first row goes with the window's own title. The Portuguese texts repeat
// those set in the constructor, so a changed caption has to be changed in both places.
void TF_Solicitacao_Compra_Usuario::criaTraducoes() {
    siLang_Solicitacao_Compra_Usuario = new ui::LangComponent(this);
    siLang_Solicitacao_Compra_Usuario->setObjectName(QStringLiteral("siLang_Solicitacao_Compra_Usuario"));
    siLang_Solicitacao_Compra_Usuario->addTexts({
        {"", "windowTitle", "Solicitação de Compra Usuário", "Solicitud de Compra Usuario", "User Purchase Request"},
        {"lblEmpresa", "text", "Empresa", "Empresa", "Company"},
        {"lblPeriodo", "text", "Período", "Período", "Period"},
        {"lblA", "text", "à", "a", "to"},
        {"gbSituacao", "title", "Situação", "Situación", "Status"},
        {"ckbAguardandoAprovacao", "text", "Aguardando Aprovação", "Esperando Aprobación", "Awaiting Approval"},
        {"ckbAprovadas", "text", "Aprovadas", "Aprobadas", "Approved"},
        {"ckbNaoAprovado", "text", "Não Aprovadas", "No Aprobadas", "Not Approved"},
        {"ckbEmCompra", "text", "Em Compra", "En Compra", "Being Purchased"},
        {"ckbCompradas", "text", "Compradas", "Compradas", "Purchased"},
        {"ckbBaixadas", "text", "Baixadas", "Dadas de Baja", "Written Off"},
        // L is the find button's.
        {"b_legenda", "text", "Le&genda", "Le&yenda", "Le&gend"},
        {"Legenda1", "text", "Legenda", "Leyenda", "Legend"},
        {"b_legenda", "toolTip", "Legenda das cores", "Leyenda de los colores", "Colour legend"},
    });
    // The account column's title is the window's to choose when it shows
    // (commitment or account, in the language then shown).
    siLang_Solicitacao_Compra_Usuario->addColumnTitles(cxGridPrincipalDBTV, {
        {"CODIGO_EMPRESA", "Empresa", "Empresa", "Company"},
        {"DESCRICAO_ORIGIEM", "Origem", "Origen", "Origin"},
        {"TIPO", "Tipo", "Tipo", "Kind"},
        {"DATA", "Data", "Fecha", "Date"},
        {"ID_SOLICITACAO_COMPRA", "Chave", "Clave", "Key"},
        {"ANO_SOLICITACAO", "Ano", "Año", "Year"},
        {"NUMERO_SOLICITACAO", "Nº Solicitação", "Nº Solicitud", "Request No."},
        {"CODIGO_MATERIAL", "Código", "Código", "Code"},
        {"MATERIAL", "Material", "Material", "Material"},
        {"QUANTIDADE", "Quantidade", "Cantidad", "Quantity"},
        {"FAMILIA", "Família", "Familia", "Family"},
        {"GRUPO", "Grupo", "Grupo", "Group"},
        {"UNIDADE_MEDIDA", "Und.", "Unid.", "Unit"},
        {"CODIGO_OBJETO_CUSTO_ORCAMENTO", "Obj. de Custo", "Obj. de Costo", "Cost Obj."},
        {"DATA_APROVACAO", "Data Aprovação", "Fecha Aprobación", "Approval Date"},
        {"AUTORIZANTE", "Usuário Aprovação", "Usuario Aprobación", "Approved By"},
        {"DATA_BAIXA", "Data Baixa", "Fecha Baja", "Write-off Date"},
        {"APROVADO", "Aprovado", "Aprobado", "Approved"},
        {"ORDEM_COMPRA", "Ordem Compra", "Orden Compra", "Purchase Order"},
        {"NUMERO_PROCESSO", "Processo", "Proceso", "Process"},
    });
    // Comes after both registrations, so that the texts and the column titles are all known when
    // the language is applied.
    siLang_Solicitacao_Compra_Usuario->apply();
}
