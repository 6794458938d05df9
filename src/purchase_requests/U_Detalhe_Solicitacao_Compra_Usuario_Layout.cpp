// The controls of the purchase request detail, top to bottom: the header
// panel (type, company, year and number, date), the page "Geral" with the
// request's fields, the classification box and the material figures, the
// page "Anexos"; then the window's translations.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/Legendas.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"

namespace {

// The least width of the captions before the fields.
const int kLarguraRotulo = 96;
// The width of a code field.
const int kLarguraCodigo = 80;
// The width of one material figure.
const int kLarguraIndicador = 84;

// Gives the widget its object name and hands the same pointer back with its concrete type, so
// creation, naming and assignment to a member fit in one expression. The names matter: the rows in
// criaTraducoes address controls by these very strings, so a name changed here has to change there
// too.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Captions come as plain char text, so they are decoded as UTF-8, or "Família" would lose its
// accent. Except for Label15, the labels made here are kept in no member: the parent owns them and
// the translations refer to them by name.
QLabel* rotulo(QWidget* parent, const char* name, const char* caption) {
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

ui::DBEdit* edicao(QWidget* parent, const char* name, const char* field, int width) {
    auto* e = named(new ui::DBEdit(parent), name);
    e->setDataField(QString::fromUtf8(field));
    // Zero means no fixed width: the brand field passes 0 and then sets a minimum of 160, so it
    // can grow with its row, while a code field stays at 80.
    if (width > 0) e->setFixedWidth(width);
    return e;
}

// Sets a least width instead of a fixed one, so the text can take the spare space of its row. The
// default of 220 suits a row with one description; crowded rows pass less, such as 200 for the
// family and 90 for the unit.
ui::DBText* texto(QWidget* parent, const char* name, const char* field, int minimo = 220) {
    auto* t = named(new ui::DBText(parent), name);
    t->setDataField(QString::fromUtf8(field));
    t->setFrameShape(QFrame::StyledPanel);
    t->setMinimumWidth(minimo);
    return t;
}

// The search button beside a code field.
ui::SpeedButton* lupa(QWidget* parent, const char* name) {
    auto* b = named(new ui::SpeedButton(parent), name);
    b->setGlyph(QStringLiteral("pesquisa"));
    b->setHint(QStringLiteral("Pesquisar (F3)"));
    b->setFixedSize(24, 22);
    return b;
}

// One row "caption  code [search]  name" of a grid.
void poeLinha(QGridLayout* g, int linha, QLabel* caption, QWidget* edit, QWidget* button, QWidget* name) {
    // With one least width the caption column comes out alike in grids that know nothing of each
    // other, as long as no caption needs more than 96.
    caption->setMinimumWidth(kLarguraRotulo);
    g->addWidget(caption, linha, 0);
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    h->addWidget(edit);
    if (button) h->addWidget(button);
    // The name takes the spare width with stretch 1; without a name the empty stretch takes it
    // instead. With neither, the fixed-width code and button would be spread apart as the window
    // widens.
    if (name) h->addWidget(name, 1);
    else h->addStretch(1);
    g->addLayout(h, linha, 1);
}

// A read-only figure: right aligned in a sunken frame.
QLabel* indicador(QWidget* parent, const char* name) {
    // Shows 0.00 until a figure is set. The text is more than display: contextoVerificacao passes
    // the text of the two pending figures to the save checks, so changing their format changes
    // what those checks receive.
    auto* l = named(new QLabel(QStringLiteral("0.00"), parent), name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFixedWidth(kLarguraIndicador);
    return l;
}

// A box of figures, each under its caption.
QGroupBox* caixaIndicadores(QWidget* parent, const char* name, const char* titulo) {
    auto* box = named(new QGroupBox(QString::fromUtf8(titulo), parent), name);
    // Passing the box to the constructor installs the grid as the box's layout, which is where
    // poeIndicador finds it again.
    auto* g = new QGridLayout(box);
    g->setContentsMargins(6, 4, 6, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    return box;
}

void poeIndicador(QGroupBox* box, int coluna, QLabel* caption, QWidget* valor) {
    // The cast is unchecked, so the box has to come from caixaIndicadores or hold another grid
    // layout. Column 2 puts the caption in cell (0,2) and its figure right below in (1,2).
    auto* g = static_cast<QGridLayout*>(box->layout());
    g->addWidget(caption, 0, coluna);
    g->addWidget(valor, 1, coluna);
}

}  // namespace

// Builds the controls, and has to run before any method that uses the members set here. The order
// of creation also matters for the keyboard, since Qt's default tab order follows it. The
// translations come last because their callback uses Label15, PageControl1 and
// AdrockDBRadioGroup1.
void TF_Detalhe_Solicitacao_Compra_Usuario::criaComponentes() {
    setWindowTitle(QStringLiteral("Detalhe Solicitação de Compra"));
    resize(940, 660);

    // ---- header
    Panel1 = named(new ui::Panel(this), "Panel1");
    Panel1->setBevelOuter(ui::Panel::Bevel::None);
    auto* cab = new QGridLayout(Panel1);
    cab->setContentsMargins(6, 4, 6, 2);
    cab->setHorizontalSpacing(6);
    cab->setVerticalSpacing(3);
    AdrockDBRadioGroup1 = named(new ui::DBRadioGroup(Panel1), "AdrockDBRadioGroup1");
    AdrockDBRadioGroup1->setTitle(QStringLiteral("Tipo Solicitação"));
    AdrockDBRadioGroup1->setColumns(2);
    AdrockDBRadioGroup1->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    // Captions and stored values pair up by position: the first, "Estoque", stands for 1 in TIPO
    // and the second for 2. criaTraducoes replaces the captions and leaves the values alone, so
    // each language has to keep this order.
    AdrockDBRadioGroup1->setValues({QStringLiteral("1"), QStringLiteral("2")});
    AdrockDBRadioGroup1->setDataField(QStringLiteral("TIPO"));
    AdrockDBRadioGroup1->setMinimumWidth(300);
    cab->addWidget(AdrockDBRadioGroup1, 0, 0, 1, 2);
    {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addStretch(1);
        h->addWidget(rotulo(Panel1, "Label2", "Solicitação"));
        // The year is created before the number, so tabbing goes in the order shown; the names
        // DBEdit8 and DBEdit7 run the other way.
        DBEdit8 = edicao(Panel1, "DBEdit8", "ANO_SOLICITACAO", 50);
        DBEdit7 = edicao(Panel1, "DBEdit7", "NUMERO_SOLICITACAO", 90);
        h->addWidget(DBEdit8);
        h->addWidget(DBEdit7);
        h->addSpacing(12);
        h->addWidget(rotulo(Panel1, "Label3", "Data"));
        AdrockDBDateTimeEdit1 = named(new ui::DBDateEdit(Panel1), "AdrockDBDateTimeEdit1");
        AdrockDBDateTimeEdit1->setDataField(QStringLiteral("DATA"));
        AdrockDBDateTimeEdit1->setFixedWidth(96);
        h->addWidget(AdrockDBDateTimeEdit1);
        cab->addLayout(h, 0, 2, Qt::AlignBottom);
    }
    DBEdit1 = edicao(Panel1, "DBEdit1", "CODIGO_EMPRESA", kLarguraCodigo);
    b_Empresa = lupa(Panel1, "b_Empresa");
    DBTxtEmpresa = texto(Panel1, "DBTxtEmpresa", "RAZAO_SOCIAL");
    {
        // Does by hand what poeLinha does, since the fields have to span columns 1 and 2: the
        // header grid has a third column for the number and date above.
        QLabel* l = rotulo(Panel1, "Label1", "Empresa");
        l->setMinimumWidth(kLarguraRotulo);
        cab->addWidget(l, 1, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(DBEdit1);
        h->addWidget(b_Empresa);
        h->addWidget(DBTxtEmpresa, 1);
        cab->addLayout(h, 1, 1, 1, 2);
    }
    cab->setColumnStretch(1, 1);
    // The header goes in without stretch and the pages below with stretch 1, so a taller window
    // gives its extra height to the pages.
    clientLayout()->addWidget(Panel1);

    // ---- pages
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // Both pages are made without a parent; addTab takes them over. Their order is fixed too,
    // since criaTraducoes sets the tab texts by index, 0 for "Geral" and 1 for "Anexos".
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    PageControl1->addTab(TabSheet1, QStringLiteral("Geral"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Anexos"));
    clientLayout()->addWidget(PageControl1, 1);

    auto* geral = new QVBoxLayout(TabSheet1);
    geral->setContentsMargins(6, 6, 6, 6);
    geral->setSpacing(4);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    geral->addLayout(g);
    // Counts the grid rows from 0 for the warehouse to 8 for the priority box, and moves on with
    // the last placement in each row. Inside this method it hides the member function linha(),
    // which other methods of the class call for the query.
    int linha = 0;

    DBEdit13 = edicao(TabSheet1, "DBEdit13", "CODIGO_ALMOXARIFADO", kLarguraCodigo);
    B_Almoxarifado = lupa(TabSheet1, "B_Almoxarifado");
    DBTxtAlmoxarifado = texto(TabSheet1, "DBTxtAlmoxarifado", "NOME_ALMOXARIFADO");
    poeLinha(g, linha++, rotulo(TabSheet1, "Label4", "Almoxarifado"), DBEdit13, B_Almoxarifado, DBTxtAlmoxarifado);

    DBEdit2 = edicao(TabSheet1, "DBEdit2", "CODIGO_MATERIAL", kLarguraCodigo);
    SpeedButton6 = lupa(TabSheet1, "SpeedButton6");
    DBTxtMaterial = texto(TabSheet1, "DBTxtMaterial", "MATERIAL");
    poeLinha(g, linha++, rotulo(TabSheet1, "Label5", "Material"), DBEdit2, SpeedButton6, DBTxtMaterial);

    {
        QLabel* l = rotulo(TabSheet1, "Label6", "Família");
        l->setMinimumWidth(kLarguraRotulo);
        g->addWidget(l, linha, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        DBText2 = texto(TabSheet1, "DBText2", "FAMILIA", 200);
        DBText3 = texto(TabSheet1, "DBText3", "GRUPO", 200);
        h->addWidget(DBText2, 1);
        h->addSpacing(8);
        h->addWidget(rotulo(TabSheet1, "Label7", "Grupo"));
        h->addWidget(DBText3, 1);
        // The caption above used the same row, so the increment waits for this second placement.
        // Done at the caption, it would put the fields one row too low.
        g->addLayout(h, linha++, 1);
    }

    DBMemo1 = named(new ui::DBMemo(TabSheet1), "DBMemo1");
    DBMemo1->setDataField(QStringLiteral("OBSERVACAO"));
    DBMemo1->setMaxLength(1024);
    DBMemo1->setFixedHeight(46);
    g->addWidget(rotulo(TabSheet1, "Label8", "Observação"), linha, 0, Qt::AlignTop);
    g->addWidget(DBMemo1, linha++, 1);

    {
        QLabel* l = rotulo(TabSheet1, "Label9", "Marca");
        // Needs no least width of its own: a grid column is as wide as its widest cell, and the
        // captions of the other rows already hold it at 96 or more.
        g->addWidget(l, linha, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        DBEdit5 = edicao(TabSheet1, "DBEdit5", "MARCA", 0);
        DBEdit5->setMinimumWidth(160);
        h->addWidget(DBEdit5, 1);
        h->addSpacing(8);
        h->addWidget(rotulo(TabSheet1, "Label10", "Qtde"));
        DBEdit3 = edicao(TabSheet1, "DBEdit3", "QUANTIDADE", 90);
        h->addWidget(DBEdit3);
        // Shows the unit of measure beside the quantity, whatever its name suggests.
        DBTxtQuantidade = texto(TabSheet1, "DBTxtQuantidade", "UNIDADE_MEDIDA", 90);
        h->addWidget(DBTxtQuantidade);
        h->addSpacing(8);
        h->addWidget(rotulo(TabSheet1, "Label11", "Prev. Entrega"));
        AdrockDBDateTimeEdit2 = named(new ui::DBDateEdit(TabSheet1), "AdrockDBDateTimeEdit2");
        AdrockDBDateTimeEdit2->setDataField(QStringLiteral("PREVISAO_ENTREGA"));
        AdrockDBDateTimeEdit2->setFixedWidth(96);
        h->addWidget(AdrockDBDateTimeEdit2);
        g->addLayout(h, linha++, 1);
    }

    DBEdit11 = edicao(TabSheet1, "DBEdit11", "CODIGO_FUNCIONARIO", kLarguraCodigo);
    b_usuario = lupa(TabSheet1, "b_usuario");
    DBTxtSolicitante = texto(TabSheet1, "DBTxtSolicitante", "NOME_FUNCIONARIO");
    poeLinha(g, linha++, rotulo(TabSheet1, "Label12", "Solicitante"), DBEdit11, b_usuario, DBTxtSolicitante);

    edtOrdemServico = edicao(TabSheet1, "edtOrdemServico", "SEQUENCIAL_ORDEM_SERVICO", kLarguraCodigo);
    btnOrdemServico = lupa(TabSheet1, "btnOrdemServico");
    // A plain label, since this description is not bound to a field of the row: its text has to be
    // set by code. The frame and the least width of 220 copy those of texto, so that it looks like
    // the bound descriptions above it.
    txtOrdemServico = named(new QLabel(TabSheet1), "txtOrdemServico");
    txtOrdemServico->setFrameShape(QFrame::StyledPanel);
    txtOrdemServico->setMinimumWidth(220);
    poeLinha(g, linha++, rotulo(TabSheet1, "Label13", "Ordem Serviço"), edtOrdemServico, btnOrdemServico,
             txtOrdemServico);

    DBMemo2 = named(new ui::DBMemo(TabSheet1), "DBMemo2");
    DBMemo2->setDataField(QStringLiteral("USO_INTERNO"));
    DBMemo2->setMaxLength(250);
    DBMemo2->setFixedHeight(34);
    g->addWidget(rotulo(TabSheet1, "Label14", "Uso Interno"), linha, 0, Qt::AlignTop);
    g->addWidget(DBMemo2, linha++, 1);

    DBCheckBox1 = named(new ui::DBCheckBox(TabSheet1), "DBCheckBox1");
    DBCheckBox1->setText(QStringLiteral("Prioridade Compra?"));
    DBCheckBox1->setDataField(QStringLiteral("PRIORIDADE"));
    DBCheckBox1->setValueChecked(QStringLiteral("1"));
    DBCheckBox1->setValueUnchecked(QStringLiteral("0"));
    g->addWidget(DBCheckBox1, linha++, 1);
    g->setColumnStretch(1, 1);

    // ---- classification box
    GroupBox1 = named(new QGroupBox(QStringLiteral("Classificação Consumo"), TabSheet1), "GroupBox1");
    {
        auto* c = new QGridLayout(GroupBox1);
        c->setContentsMargins(6, 4, 6, 6);
        c->setHorizontalSpacing(6);
        c->setVerticalSpacing(3);
        // Kept in a member, unlike the other captions, because VerificaPermissaoEmpenho enables it
        // and the translation callback sets its text. "Empenho" is just the starting caption.
        Label15 = rotulo(GroupBox1, "Label15", "Empenho");
        DBEdit14 = edicao(GroupBox1, "DBEdit14", "CODIGO_EMPENHO", kLarguraCodigo);
        SpeedButton5 = lupa(GroupBox1, "SpeedButton5");
        DBText1 = texto(GroupBox1, "DBText1", "DESCRICAO_EMPENHO");
        poeLinha(c, 0, Label15, DBEdit14, SpeedButton5, DBText1);
        DBEdit12 = edicao(GroupBox1, "DBEdit12", "CODIGO_OBJETO_CUSTO_ORCAMENTO", kLarguraCodigo);
        SpeedButton4 = lupa(GroupBox1, "SpeedButton4");
        DBText4 = texto(GroupBox1, "DBText4", "DESC_OBJETO_CUSTO_ORCAMENTO");
        poeLinha(c, 1, rotulo(GroupBox1, "Label16", "Objeto Custo"), DBEdit12, SpeedButton4, DBText4);
        c->setColumnStretch(1, 1);
    }
    // The size hint is taken once both rows are in place and fixes the box at that height, so
    // spare height goes elsewhere on the page. A row added to the box has to go in before this
    // line, or it would be squeezed into the old height.
    GroupBox1->setFixedHeight(GroupBox1->sizeHint().height());
    geral->addWidget(GroupBox1);

    // ---- material figures
    auto* figuras = new QHBoxLayout;
    figuras->setSpacing(6);
    GrupoEstoque = caixaIndicadores(TabSheet1, "GrupoEstoque", "Estoque");
    stEstoqueInicial = indicador(GrupoEstoque, "stEstoqueInicial");
    stEstoqueMinimo = indicador(GrupoEstoque, "stEstoqueMinimo");
    stEstoqueMaximo = indicador(GrupoEstoque, "stEstoqueMaximo");
    poeIndicador(GrupoEstoque, 0, rotulo(GrupoEstoque, "Label17", "Atual"), stEstoqueInicial);
    poeIndicador(GrupoEstoque, 1, rotulo(GrupoEstoque, "Label18", "Mínimo"), stEstoqueMinimo);
    poeIndicador(GrupoEstoque, 2, rotulo(GrupoEstoque, "Label19", "Máximo"), stEstoqueMaximo);
    figuras->addWidget(GrupoEstoque);

    GrupoConsumo = caixaIndicadores(TabSheet1, "GrupoConsumo", "Consumo");
    stConsumoAtual = indicador(GrupoConsumo, "stConsumoAtual");
    stConsumoAnterior = indicador(GrupoConsumo, "stConsumoAnterior");
    stConsumoTrimestral = indicador(GrupoConsumo, "stConsumoTrimestral");
    poeIndicador(GrupoConsumo, 0, rotulo(GrupoConsumo, "Label20", "Mês atual"), stConsumoAtual);
    poeIndicador(GrupoConsumo, 1, rotulo(GrupoConsumo, "Label21", "Mês anterior"), stConsumoAnterior);
    poeIndicador(GrupoConsumo, 2, rotulo(GrupoConsumo, "Label22", "Consumo Médio"), stConsumoTrimestral);
    figuras->addWidget(GrupoConsumo);

    // Laid out by hand rather than through caixaIndicadores, because one of its figures has a
    // button beside it.
    GrupoPendentes = named(new QGroupBox(TabSheet1), "GrupoPendentes");
    {
        auto* p = new QGridLayout(GrupoPendentes);
        p->setContentsMargins(6, 4, 6, 6);
        p->setHorizontalSpacing(6);
        p->setVerticalSpacing(2);
        stSolicitacoesPendentes = indicador(GrupoPendentes, "stSolicitacoesPendentes");
        B_SolicitacoesPendentes = named(new ui::SpeedButton(GrupoPendentes), "B_SolicitacoesPendentes");
        B_SolicitacoesPendentes->setGlyph(QStringLiteral("pesquisa"));
        B_SolicitacoesPendentes->setHint(QStringLiteral("Solicitações Pendentes"));
        B_SolicitacoesPendentes->setFixedSize(24, 22);
        stOrdensPendentes = indicador(GrupoPendentes, "stOrdensPendentes");
        stPrecoUltimaCompra = indicador(GrupoPendentes, "stPrecoUltimaCompra");
        // The caption spans the figure and its button, columns 0 and 1, so the next two captions
        // go to columns 2 and 3.
        p->addWidget(rotulo(GrupoPendentes, "Label23", "Solicitações Pendentes"), 0, 0, 1, 2);
        // The button hides when nothing is pending: its place stays.
        QSizePolicy politica = B_SolicitacoesPendentes->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        B_SolicitacoesPendentes->setSizePolicy(politica);
        p->addWidget(stSolicitacoesPendentes, 1, 0);
        p->addWidget(B_SolicitacoesPendentes, 1, 1);
        p->addWidget(rotulo(GrupoPendentes, "Label24", "Ordens Pendentes"), 0, 2);
        p->addWidget(stOrdensPendentes, 1, 2);
        p->addWidget(rotulo(GrupoPendentes, "Label25", "Preço da última compra"), 0, 3);
        p->addWidget(stPrecoUltimaCompra, 1, 3);
        // Column 4 holds nothing and takes the spare width; without it the figures would drift
        // apart as the box grows with its stretch of 1.
        p->setColumnStretch(4, 1);
    }
    // This box has no title and so needs less height; bottom alignment keeps its figures near the
    // level of those in the titled boxes.
    figuras->addWidget(GrupoPendentes, 1, Qt::AlignBottom);
    geral->addLayout(figuras);
    geral->addStretch(1);

    // ---- attachments
    auto* anexos = new QVBoxLayout(TabSheet2);
    anexos->setContentsMargins(0, 0, 0, 0);
    Anexos = named(new AnexosSolicitacaoCompra(TabSheet2), "Anexos");
    anexos->addWidget(Anexos);

    Q_Pesquisa_Material = named(new db::Query(this), "Q_Pesquisa_Material");

    criaTraducoes();
}

QString TF_Detalhe_Solicitacao_Compra_Usuario::rotuloEmpenho(int language) const {
    // Zero asks for the language in use, so a caller outside the translation callback need not
    // know it. In that case the language component has to exist already, which holds once
    // criaTraducoes has created it.
    if (language == 0) language = siLang_Detalhe_Solicitacao_Compra_Usuario->language();
    return legenda::em(legenda::empenhoOuConta(plano_contas_unificado == 1), language);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::criaTraducoes() {
    siLang_Detalhe_Solicitacao_Compra_Usuario = new ui::LangComponent(this);
    siLang_Detalhe_Solicitacao_Compra_Usuario->setObjectName(QStringLiteral("siLang_Detalhe_Solicitacao_Compra_Usuario"));
    ui::LangComponent* t = siLang_Detalhe_Solicitacao_Compra_Usuario;
    // A row gives the object, the property and the texts in Portuguese, Spanish and English; the
    // callback below knows the last two as languages 2 and 3. Label15 has no row because its text
    // also depends on plano_contas_unificado, which a fixed row could not follow.
    t->addTexts({
        {"", "windowTitle", "Detalhe Solicitação de Compra", "Detalle Solicitud de Compra", "Purchase Request Detail"},
        {"AdrockDBRadioGroup1", "title", "Tipo Solicitação", "Tipo Solicitud", "Request Type"},
        {"Label1", "text", "Empresa", "Empresa", "Company"},
        {"Label2", "text", "Solicitação", "Solicitud", "Request"},
        {"Label3", "text", "Data", "Fecha", "Date"},
        {"Label4", "text", "Almoxarifado", "Almacén", "Warehouse"},
        {"Label5", "text", "Material", "Material", "Material"},
        {"Label6", "text", "Família", "Familia", "Family"},
        {"Label7", "text", "Grupo", "Grupo", "Group"},
        {"Label8", "text", "Observação", "Observación", "Notes"},
        {"Label9", "text", "Marca", "Marca", "Brand"},
        {"Label10", "text", "Qtde", "Cant.", "Qty"},
        {"Label11", "text", "Prev. Entrega", "Prev. Entrega", "Exp. Delivery"},
        {"Label12", "text", "Solicitante", "Solicitante", "Requester"},
        {"Label13", "text", "Ordem Serviço", "Orden Servicio", "Work Order"},
        {"Label14", "text", "Uso Interno", "Uso Interno", "Internal Use"},
        {"DBCheckBox1", "text", "Prioridade Compra?", "¿Prioridad Compra?", "Purchase Priority?"},
        {"GroupBox1", "title", "Classificação Consumo", "Clasificación Consumo", "Consumption Classification"},
        {"Label16", "text", "Objeto Custo", "Objeto Costo", "Cost Object"},
        {"GrupoEstoque", "title", "Estoque", "Existencias", "Stock"},
        {"Label17", "text", "Atual", "Actual", "Current"},
        {"Label18", "text", "Mínimo", "Mínimo", "Minimum"},
        {"Label19", "text", "Máximo", "Máximo", "Maximum"},
        {"GrupoConsumo", "title", "Consumo", "Consumo", "Consumption"},
        {"Label20", "text", "Mês atual", "Mes actual", "This month"},
        {"Label21", "text", "Mês anterior", "Mes anterior", "Last month"},
        {"Label22", "text", "Consumo Médio", "Consumo Medio", "Average"},
        {"Label23", "text", "Solicitações Pendentes", "Solicitudes Pendientes", "Pending Requests"},
        {"Label24", "text", "Ordens Pendentes", "Órdenes Pendientes", "Pending Orders"},
        {"Label25", "text", "Preço da última compra", "Precio de la última compra", "Last purchase price"},
    });
    // The commitment label follows the accounting set-up too; the page
    // captions are tab texts.
    t->addCustom([this](int language) {
        Label15->setText(rotuloEmpenho(language));
        // Any language other than 2 and 3 falls back to Portuguese, here and in the two calls that
        // follow.
        PageControl1->setTabText(0, language == 2 ? QStringLiteral("General")
                                    : language == 3 ? QStringLiteral("General")
                                                    : QStringLiteral("Geral"));
        PageControl1->setTabText(1, language == 2 ? QStringLiteral("Adjuntos")
                                    : language == 3 ? QStringLiteral("Attachments")
                                                    : QStringLiteral("Anexos"));
        AdrockDBRadioGroup1->setItems(language == 2   ? QStringList{QStringLiteral("Existencias"),
                                                                     QStringLiteral("Aplicación Directa")}
                                      : language == 3 ? QStringList{QStringLiteral("Stock"),
                                                                     QStringLiteral("Direct Application")}
                                                      : QStringList{QStringLiteral("Estoque"),
                                                                     QStringLiteral("Aplicação Direta")});
    });
    legenda::traduzPesquisas(*t, this);
    // Comes after the rows and the callback are registered, so that they are in place when the
    // texts are applied.
    t->apply();
}
