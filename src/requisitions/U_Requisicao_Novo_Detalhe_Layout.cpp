// The controls of the requisition detail, top to bottom: the tool bar's
// print button, the header panel, one panel per movement-type field group,
// and the item grid with its buttons; then the window's translations.
#include <QAction>
#include <algorithm>
#include <iterator>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolTip>
#include <QVBoxLayout>

#include "framework/C_DetailGrid2.h"
#include "framework/Legendas.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

// The least width of the captions before the header fields.
const int kLarguraRotulo = 150;
// The least width of the item buttons beside the grid.
const int kLarguraBotaoItem = 76;

const QColor kNavy(0, 0, 128);

// Hands back the same pointer with its own type, so a control can be created, named and kept in
// one expression. The names matter: criaTraducoes() registers its captions by object name and
// finds the labels again with findChild(), so a name changed here has to change there too.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The caption is read as UTF-8 because many captions carry accents, while the object name goes
// through Latin-1 and should stay plain ASCII.
QLabel* rotulo(QWidget* parent, const char* name, const char* caption) {
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

// A width above zero fixes the field; zero leaves it free to stretch. The code fields pass 70,
// while DBEdit1 passes 0 so that the notes can fill the rest of their row.
ui::DBEdit* edicao(QWidget* parent, const char* name, const char* field, int width) {
    auto* e = named(new ui::DBEdit(parent), name);
    e->setDataField(QString::fromUtf8(field));
    if (width > 0) e->setFixedWidth(width);
    return e;
}

// The data field name is read as UTF-8, not Latin-1: DBText1 is bound to a field called
// "Requisição", and its accents would be garbled otherwise. The minimum of 220 is a default that a
// caller may replace, as the header does for the requisition number.
ui::DBText* texto(QWidget* parent, const char* name, const char* field) {
    auto* t = named(new ui::DBText(parent), name);
    t->setDataField(QString::fromUtf8(field));
    t->setFrameShape(QFrame::StyledPanel);
    t->setMinimumWidth(220);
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

// Without a bevel, the panels stacked in the window read as one form, with no frame lines between
// the field groups.
ui::Panel* painel(QWidget* parent, const char* name) {
    auto* p = named(new ui::Panel(parent), name);
    p->setBevelOuter(ui::Panel::Bevel::None);
    return p;
}

// One row "caption  code [search]  name" in a panel of its own.
QHBoxLayout* linha(ui::Panel* p) {
    // Giving the panel to the constructor installs the layout on it. A widget takes one top-level
    // layout, so call this once per panel; the warehouse panel, which has two rows, builds its
    // layouts by hand with the same margins and spacing.
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(6, 2, 6, 2);
    l->setSpacing(4);
    return l;
}

// The button and the name may be null, the caption and the field may not. The name takes the spare
// width when there is one; without it a stretch takes that place, so the field stays at the left
// beside its caption.
void poeLinha(QHBoxLayout* l, QLabel* caption, QWidget* edit, QWidget* button, QWidget* name) {
    // One width for the captions makes the fields start at the same x in every panel. It is a
    // starting value: the width step in criaTraducoes() widens these labels together when a
    // language needs more room.
    caption->setFixedWidth(kLarguraRotulo);
    l->addWidget(caption);
    l->addWidget(edit);
    if (button) l->addWidget(button);
    if (name) l->addWidget(name, 1);
    else l->addStretch(1);
}

// The width given here is the least one. The width step in criaTraducoes() sets the five item
// buttons again to their widest caption, while the height of 44, which holds the glyph above the
// text, stays as set here.
ui::SpeedButton* botaoItem(QWidget* parent, const char* name, const char* caption, const char* hint,
                           const char* glyph) {
    auto* b = named(new ui::SpeedButton(QString::fromUtf8(caption), parent), name);
    b->setHint(QString::fromUtf8(hint));
    b->setGlyph(QString::fromLatin1(glyph));
    b->setGlyphLayout(ui::SpeedButton::GlyphLayout::Above);
    b->setFixedSize(kLarguraBotaoItem, 44);
    return b;
}

}  // namespace

// Builds the controls in the order they appear, because clientLayout() stacks what it is given
// from top to bottom. ToolBar1 and PopupMenu2 are used without being created here, so they must
// exist before this runs. criaTraducoes() comes last, since it works on the finished labels,
// buttons and grid columns.
void TF_Requisicao_Novo_Detalhe::criaComponentes() {
    setWindowTitle(QStringLiteral("Detalhe Requisição"));
    resize(1000, 560);

    // ---- tool bar: the print button after a divider
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Print = ToolBar1->addButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                                  QStringLiteral("Imprime Documento"), QStringLiteral("imprime"), 76);

    // ---- header
    Panel1 = painel(this, "Panel1");
    // Four columns: caption, code, search button, name. Row 0 holds a nested layout across all
    // four, row 1 lets the notes span columns 1 to 3, and row 2 uses each column once for the
    // movement type.
    auto* g = new QGridLayout(Panel1);
    g->setContentsMargins(6, 4, 6, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    DBText1 = texto(Panel1, "DBText1", "Requisição");
    DBText1->setMinimumWidth(140);
    {
        // font() and palette() give read-only references, so each is copied, changed and set back.
        QFont f = DBText1->font();
        f.setBold(true);
        DBText1->setFont(f);
        QPalette pal = DBText1->palette();
        pal.setColor(QPalette::WindowText, kNavy);
        DBText1->setPalette(pal);
    }
    DBDateEdit1 = named(new ui::DBDateEdit(Panel1), "DBDateEdit1");
    DBDateEdit1->setDataField(QStringLiteral("DATA"));
    DBDateEdit1->setFixedWidth(90);
    Label3 = rotulo(Panel1, "Label3", "Funcionário:");
    Label4 = rotulo(Panel1, "Label4", "");
    // The employee's caption and value start hidden, and a hidden widget takes no room in a
    // layout, so the row looks complete without them. Showing the two labels is enough to bring
    // them in; nothing has to be laid out again.
    Label3->hide();
    Label4->hide();
    // Created without a parent on purpose: g->addLayout() below takes ownership. Its widgets are
    // already children of Panel1, so they can be added before this layout belongs to the panel.
    auto* topo = new QHBoxLayout;
    topo->setSpacing(4);
    QLabel* label1 = rotulo(Panel1, "Label1", "Requisição");
    label1->setFixedWidth(kLarguraRotulo);
    topo->addWidget(label1);
    topo->addWidget(DBText1);
    topo->addSpacing(12);
    topo->addWidget(rotulo(Panel1, "Label2", "Data"));
    topo->addWidget(DBDateEdit1);
    topo->addSpacing(12);
    topo->addWidget(Label3);
    topo->addWidget(Label4, 1);
    // The date stays beside the number whether the employee is shown or not.
    topo->addStretch(1);
    // This minimum replaces the 220 that texto() gives, which leaves more of the row to the date
    // and the employee.
    DBText1->setMinimumWidth(170);
    DBText1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    g->addLayout(topo, 0, 0, 1, 4);

    DBEdit1 = edicao(Panel1, "DBEdit1", "OBSERVACOES", 0);
    QLabel* label5 = rotulo(Panel1, "Label5", "Observações");
    label5->setFixedWidth(kLarguraRotulo);
    // The fixed width of Label5 sets the width of column 0, so the movement type field in the next
    // row lines up with the notes field, although Label6 gets no width of its own until the
    // translations run.
    g->addWidget(label5, 1, 0);
    g->addWidget(DBEdit1, 1, 1, 1, 3);

    DBEdit2 = edicao(Panel1, "DBEdit2", "CODIGO_TIPO_MOVIMENTACAO", 70);
    b_movimentacao = lupa(Panel1, "b_movimentacao");
    DBText2 = texto(Panel1, "DBText2", "DESCRICAO_TIPO_MOVIMENTACAO");
    g->addWidget(rotulo(Panel1, "Label6", "Tipo Movimentação"), 2, 0);
    g->addWidget(DBEdit2, 2, 1);
    g->addWidget(b_movimentacao, 2, 2);
    g->addWidget(DBText2, 2, 3);
    // Column 3 takes the spare width, so the name grows with the window while the code and its
    // search button keep their size.
    g->setColumnStretch(3, 1);
    clientLayout()->addWidget(Panel1);

    // ---- transfer warehouses
    PnlAlmoxaridadoDestino = painel(this, "PnlAlmoxaridadoDestino");
    {
        // The outer layout has no margins because each of the two rows brings the 6 and 2 pixel
        // margins that linha() uses. The warehouse rows therefore line up with those of the
        // one-row panels below.
        auto* v = new QVBoxLayout(PnlAlmoxaridadoDestino);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        DBEdtAlmoxOrigem = edicao(PnlAlmoxaridadoDestino, "DBEdtAlmoxOrigem", "CODIGO_ALMOXARIFADO_ORIGEM", 70);
        b_almoxarifadoOrigem = lupa(PnlAlmoxaridadoDestino, "b_almoxarifadoOrigem");
        DBTextalmoxOrigem = texto(PnlAlmoxaridadoDestino, "DBTextalmoxOrigem", "NOME_ALMOXARIFADO_ORIGEM");
        // Like the header's top row, this layout has no parent until v->addLayout() takes it over.
        auto* origem = new QHBoxLayout;
        origem->setContentsMargins(6, 2, 6, 2);
        origem->setSpacing(4);
        poeLinha(origem, rotulo(PnlAlmoxaridadoDestino, "Label7", "Almoxarifado Origem"), DBEdtAlmoxOrigem,
                 b_almoxarifadoOrigem, DBTextalmoxOrigem);
        v->addLayout(origem);
        DBEdit3 = edicao(PnlAlmoxaridadoDestino, "DBEdit3", "CODIGO_ALMOXARIFADO_DESTINO", 70);
        SpeedButton1 = lupa(PnlAlmoxaridadoDestino, "SpeedButton1");
        DBText3 = texto(PnlAlmoxaridadoDestino, "DBText3", "NOME_ALMOXARIFADO_DESTINO");
        auto* destino = new QHBoxLayout;
        destino->setContentsMargins(6, 2, 6, 2);
        destino->setSpacing(4);
        poeLinha(destino, rotulo(PnlAlmoxaridadoDestino, "Label8", "Almoxarifado Destino"), DBEdit3, SpeedButton1,
                 DBText3);
        v->addLayout(destino);
    }
    // The two warehouse rows share one panel, so they are shown or hidden together. A hidden panel
    // gives up its room in the client layout and those below it move up.
    clientLayout()->addWidget(PnlAlmoxaridadoDestino);

    // ---- fleet service order
    PnlOrdemServicoFrotas = painel(this, "PnlOrdemServicoFrotas");
    DBEdit5 = edicao(PnlOrdemServicoFrotas, "DBEdit5", "SEQUENCIAL_ORDEM_SERVICO", 70);
    b_pesquisaOrdemServicoFrotas = lupa(PnlOrdemServicoFrotas, "b_pesquisaOrdemServicoFrotas");
    DBText5 = texto(PnlOrdemServicoFrotas, "DBText5", "DESC_OS_FROTAS");
    // linha() installs the layout on the panel and poeLinha() fills it. The compiler may evaluate
    // the layout and the label in either order; that does no harm, as the label is already a child
    // of the panel.
    poeLinha(linha(PnlOrdemServicoFrotas), rotulo(PnlOrdemServicoFrotas, "Label9", "Ordem Serviço (Frotas)"),
             DBEdit5, b_pesquisaOrdemServicoFrotas, DBText5);
    clientLayout()->addWidget(PnlOrdemServicoFrotas);

    // ---- industrial maintenance service order
    PnlOrdemServicoManutencaoIndustrial = painel(this, "PnlOrdemServicoManutencaoIndustrial");
    DBEdit4 = edicao(PnlOrdemServicoManutencaoIndustrial, "DBEdit4", "NUM_OS_MANUTENCAO_INDUSTRIAL", 70);
    b_pesquisaOrdemServicoManutencaoIndustrial =
        lupa(PnlOrdemServicoManutencaoIndustrial, "b_pesquisaOrdemServicoManutencaoIndustrial");
    DBText6 = texto(PnlOrdemServicoManutencaoIndustrial, "DBText6", "DESC_OS_MANUTENCAO_INDUSTRIAL");
    poeLinha(linha(PnlOrdemServicoManutencaoIndustrial),
             rotulo(PnlOrdemServicoManutencaoIndustrial, "Label10", "Ordem Serviço (Man. Ind.)"), DBEdit4,
             b_pesquisaOrdemServicoManutencaoIndustrial, DBText6);
    clientLayout()->addWidget(PnlOrdemServicoManutencaoIndustrial);

    // ---- customer
    PainelCliente = painel(this, "PainelCliente");
    DBEdit6 = edicao(PainelCliente, "DBEdit6", "CODIGO_CLIENTE", 70);
    SpeedButton6 = lupa(PainelCliente, "SpeedButton6");
    DBText4 = texto(PainelCliente, "DBText4", "RAZAO_SOCIAL_CLIENTE");
    poeLinha(linha(PainelCliente), rotulo(PainelCliente, "Label11", "Cliente"), DBEdit6, SpeedButton6, DBText4);
    clientLayout()->addWidget(PainelCliente);

    // ---- asset
    pnlBem = painel(this, "pnlBem");
    edtBem = edicao(pnlBem, "edtBem", "CODIGO_BEM", 70);
    btnBem = lupa(pnlBem, "btnBem");
    txtBem = texto(pnlBem, "txtBem", "DESCRICAO_BEM");
    poeLinha(linha(pnlBem), rotulo(pnlBem, "Label12", "Bem"), edtBem, btnBem, txtBem);
    clientLayout()->addWidget(pnlBem);

    // ---- integration document
    pnlDocumentoIntegracao = painel(this, "pnlDocumentoIntegracao");
    edtDocumentoIntegracao = edicao(pnlDocumentoIntegracao, "edtDocumentoIntegracao", "DOCUMENTO_INTEGRACAO", 220);
    edtDocumentoIntegracao->setMaxLength(30);
    // Both optional arguments are null, as this field has neither a search nor a name to show.
    // poeLinha() then ends the row with a stretch, and the field keeps its 220 pixels at the left.
    poeLinha(linha(pnlDocumentoIntegracao), rotulo(pnlDocumentoIntegracao, "Label13", "Documento Integração"),
             edtDocumentoIntegracao, nullptr, nullptr);
    clientLayout()->addWidget(pnlDocumentoIntegracao);

    // ---- items: the grid and, at its right edge, the item buttons
    Q_Item_Requisicao = named(new db::Query(this), "Q_Item_Requisicao");
    UpdateSQL1 = named(new db::UpdateSql(this), "UpdateSQL1");
    DS_Item_Requisicao = named(new db::DataSource(this), "DS_Item_Requisicao");
    DS_Item_Requisicao->setDataSet(Q_Item_Requisicao);

    Panel2 = painel(this, "Panel2");
    auto* itens = new QHBoxLayout(Panel2);
    itens->setContentsMargins(0, 0, 0, 0);
    itens->setSpacing(0);
    DBGrid1 = named(new ui::DBGrid(Panel2), "DBGrid1");
    DBGrid1->setDataSource(DS_Item_Requisicao);
    // Cells are not typed into; adding, changing and deleting an item have their own buttons at
    // the grid's right edge.
    DBGrid1->setReadOnly(true);
    const Qt::Alignment centro = Qt::AlignCenter;
    // Builds a column from UTF-8 literals, as both the field names and the captions may hold
    // accents or spaces, such as "Nome Material". The captions given below are the Portuguese
    // ones, and the title step in criaTraducoes() writes over them in the language shown.
    auto coluna = [centro](const char* field, const char* caption, int width) {
        db::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        c.titleAlignment = centro;
        return c;
    };
    // The order counts: criaTraducoes() pairs its titles with these columns by position.
    // "QUANTIDADE_DIGITADA" is at index 2 and takes titulos[2], "Quantidade". A column added,
    // moved or removed here needs the same change in titulos, or the titles after it shift to the
    // wrong columns.
    DBGrid1->setColumns({
        coluna("CODIGO_MATERIAL", "Material", 63),
        coluna("Nome Material", "Nome", 191),
        coluna("QUANTIDADE_DIGITADA", "Quantidade", 0),
        coluna("CODIGO_UNIDADE_DIGITADA", "Und", 36),
        coluna("QUANTIDADE_RETIRADA", "Qtd Retirada", 70),
        coluna("CUSTO_MEDIO", "Unitário", 54),
        coluna("VALOR_SAIDA", "Total", 65),
        coluna("CODIGO_ALMOXARIFADO", "Almoxarifado", 70),
        coluna("ENDERECO_ALMOXARIFADO", "Endereço", 120),
        coluna("RECEBIDA", "Recebida", 0),
        coluna("RETORNO", "Retorno", 0),
        coluna("CODIGO_OBJETO_CUSTO", "Objeto Custo", 79),
        coluna("CODIGO_CONTA_CONTABIL", "Conta Contábil", 80),
        coluna("DESCRICAO", "Descrição", 250),
    });
    // The typed quantity and its unit stand out on the tooltip colour.
    DBGrid1->setDrawHook([](const ui::GridCell& cell) {
        // Returned as constructed for the cells that get no colour of their own.
        ui::GridCellColors cores;
        // A cell may come without a field, so the pointer is tested before its name is read.
        // Selected cells are left out so that the selection colour stays visible across the whole
        // row.
        if (cell.field && !cell.selected) {
            const QString nome = cell.field->fieldName();
            // Compared without regard to case, so the colour does not depend on how the result set
            // spells the column names. The tooltip palette is read at each call, which lets the
            // colour follow a change of theme.
            if (nome.compare(QLatin1String("QUANTIDADE_DIGITADA"), Qt::CaseInsensitive) == 0 ||
                nome.compare(QLatin1String("CODIGO_UNIDADE_DIGITADA"), Qt::CaseInsensitive) == 0)
                cores.background = QToolTip::palette().color(QPalette::ToolTipBase);
        }
        return cores;
    });
    PopupMenu2->attachTo(DBGrid1);
    // The grid takes the stretch, so a wider window gives its extra width to the columns and not
    // to the button panel.
    itens->addWidget(DBGrid1, 1);

    Panel3 = painel(Panel2, "Panel3");
    auto* botoes = new QVBoxLayout(Panel3);
    botoes->setContentsMargins(2, 2, 2, 2);
    botoes->setSpacing(2);
    SpeedButton3 = botaoItem(Panel3, "SpeedButton3", "A&diciona", "Adicionar Item", "adiciona");
    SpeedButton4 = botaoItem(Panel3, "SpeedButton4", "&Modifica", "Modificar Item", "modifica");
    SpeedButton5 = botaoItem(Panel3, "SpeedButton5", "&Exclui", "Excluir Item", "exclui");
    SpeedButton2 = botaoItem(Panel3, "SpeedButton2", "&Aprovar", "", "aprova");
    b_estoque = botaoItem(Panel3, "b_estoque", "Es&toque", "Consulta estoque", "estoque");
    // The casts give the braced list a single element type, which the range-based loop needs in
    // order to deduce it. The order of the list is the order of the buttons from top to bottom.
    for (QWidget* b : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(SpeedButton5), static_cast<QWidget*>(SpeedButton2),
                       static_cast<QWidget*>(b_estoque)})
        botoes->addWidget(b);
    // The stretch takes the height left over, so the buttons stay together at the top instead of
    // spreading along the grid.
    botoes->addStretch(1);
    itens->addWidget(Panel3);
    // This is the one panel added with a stretch: the field panels above keep their natural height
    // and the items get what remains, including the room of any panel that is hidden.
    clientLayout()->addWidget(Panel2, 1);

    // ---- other datasets
    Q_Familia_Grupo = named(new db::Query(this), "Q_Familia_Grupo");
    Q_CotaConsumo = named(new db::Query(this), "Q_CotaConsumo");
    Q_Requisicao_atualiza = named(new db::Query(this), "Q_Requisicao_atualiza");

    criaTraducoes();
}

// Registers the texts in the order Portuguese, Spanish, English, each tied to an object name and a
// property, then adds two functions for what a plain text cannot do: matching the widths and
// renaming the grid columns. Nothing is shown until apply() at the end.
void TF_Requisicao_Novo_Detalhe::criaTraducoes() {
    siLang_Requisicao_Novo_Detalhe = new ui::LangComponent(this);
    siLang_Requisicao_Novo_Detalhe->setObjectName(QStringLiteral("siLang_Requisicao_Novo_Detalhe"));
    ui::LangComponent* t = siLang_Requisicao_Novo_Detalhe;
    // Inside this function the lambda hides the file's texto() helper, which builds a DBText. It
    // sets the "text" property; tool tips are registered separately.
    auto texto = [t](const char* nome, const char* pt, const char* es, const char* en) {
        t->addCaption(QString::fromLatin1(nome), "text",
                      {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)});
    };
    t->addCaption(QString(), "windowTitle",
                  {QStringLiteral("Detalhe Requisição"), QStringLiteral("Detalle Requisición"),
                   QStringLiteral("Requisition Detail")});
    texto("Label1", "Requisição", "Requisición", "Requisition");
    texto("Label2", "Data", "Fecha", "Date");
    // Translated although it starts hidden, so it reads correctly once shown. Label4 has no entry:
    // it is created empty and has no fixed caption.
    texto("Label3", "Funcionário:", "Empleado:", "Employee:");
    texto("Label5", "Observações", "Observaciones", "Notes");
    texto("Label6", "Tipo Movimentação", "Tipo Movimiento", "Movement Type");
    texto("Label7", "Almoxarifado Origem", "Almacén Origen", "Source Warehouse");
    texto("Label8", "Almoxarifado Destino", "Almacén Destino", "Destination Warehouse");
    texto("Label9", "Ordem Serviço (Frotas)", "Orden Servicio (Flotas)", "Service Order (Fleet)");
    texto("Label10", "Ordem Serviço (Man. Ind.)", "Orden Servicio (Mant. Ind.)", "Service Order (Ind. Maint.)");
    texto("Label11", "Cliente", "Cliente", "Customer");
    texto("Label12", "Bem", "Bien", "Asset");
    texto("Label13", "Documento Integração", "Documento Integración", "Integration Document");
    texto("B_Print", "&Imprime", "&Imprime", "&Print");
    // Alt+D adds an item in every language: the letter is typed on every
    // keyboard and no other action of the window takes it.
    texto("SpeedButton3", "A&diciona", "Aña&de", "A&dd");
    texto("SpeedButton4", "&Modifica", "&Modifica", "&Modify");
    // The access letter changes with the word: E in "Exclui", B in "Borra", and L in "Delete",
    // since D already adds an item.
    texto("SpeedButton5", "&Exclui", "&Borra", "De&lete");
    texto("SpeedButton2", "&Aprovar", "&Aprobar", "&Approve");
    texto("b_estoque", "Es&toque", "Exis&tencias", "S&tock");
    t->addCaption(QStringLiteral("B_Print"), "toolTip",
                  {QStringLiteral("Imprime Documento"), QStringLiteral("Imprime el documento"),
                   QStringLiteral("Prints the document")});
    t->addTexts({
        {"SpeedButton3", "toolTip", "Adicionar Item", "Añadir Ítem", "Add Item"},
        {"SpeedButton4", "toolTip", "Modificar Item", "Modificar Ítem", "Modify Item"},
        {"SpeedButton5", "toolTip", "Excluir Item", "Borrar Ítem", "Delete Item"},
        {"b_estoque", "toolTip", "Consulta estoque", "Consulta existencias", "Stock inquiry"},
    });
    legenda::traduzPesquisas(*t, this);

    // Grid titles, by column number.
    struct Titulo {
        // The Portuguese title also serves for any language number other than 2 and 3.
        const char* pt;
        const char* es;
        const char* en;
    };
    // Static because the title function below runs again after this one has returned; it can name
    // the table without capturing it, and the table still exists then. Each row belongs to the
    // grid column at the same index.
    static const Titulo titulos[] = {
        {"Material", "Material", "Material"},
        {"Nome", "Nombre", "Name"},
        {"Quantidade", "Cantidad", "Quantity"},
        {"Und", "Und", "Unit"},
        {"Qtd Retirada", "Cant. Retirada", "Qty Withdrawn"},
        {"Unitário", "Unitario", "Unit Cost"},
        {"Total", "Total", "Total"},
        {"Almoxarifado", "Almacén", "Warehouse"},
        {"Endereço", "Ubicación", "Location"},
        {"Recebida", "Recibida", "Received"},
        {"Retorno", "Retorno", "Return"},
        {"Objeto Custo", "Objeto Costo", "Cost Object"},
        {"Conta Contábil", "Cuenta Contable", "Account"},
        {"Descrição", "Descripción", "Description"},
    };
    // The captions before the header fields share one width: the widest of
    // them in the language shown, so none is cut and the fields line up.
    t->addCustom([this](int) {
        // Label2, Label3 and Label4 are left out: they stand in the middle of the top row, where a
        // shared width would only push the date and the employee apart.
        const char* nomes[] = {"Label1", "Label5", "Label6", "Label7", "Label8", "Label9",
                               "Label10", "Label11", "Label12", "Label13"};
        QList<QLabel*> rotulos;
        // Each run starts from the constant, not from the width in use, so a change to a shorter
        // language narrows the captions again. A widest text of 171 pixels gives 177; if the next
        // language needs 140, the result is the larger of 150 and 146, so 150.
        int largura = kLarguraRotulo;
        for (const char* nome : nomes) {
            // findChild() searches through the nested panels too. A name that matches no label is
            // skipped, so it affects neither the width nor the loop below.
            if (auto* l = findChild<QLabel*>(QString::fromLatin1(nome))) {
                rotulos << l;
                // Measured from the text the label holds now and in its own font, so the captions
                // must already be in the new language when this runs. The 6 extra pixels keep the
                // last letter clear of the field.
                largura = std::max(largura, l->fontMetrics().horizontalAdvance(l->text()) + 6);
            }
        }
        // A second pass is needed, as the widest caption is known only after all of them are
        // measured.
        for (QLabel* l : rotulos) l->setFixedWidth(largura);
        // The item buttons likewise: one width, that of the widest caption.
        const QList<ui::SpeedButton*> botoes{SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton2, b_estoque};
        int botao = kLarguraBotaoItem;
        // The fixed width set below limits the button but is not part of its size hint, so
        // measuring again after a language change is not held to the previous width.
        for (ui::SpeedButton* b : botoes)
            if (b) botao = std::max(botao, b->sizeHint().width());
        // Only the width is fixed again, so the height from botaoItem() stays.
        for (ui::SpeedButton* b : botoes)
            if (b) b->setFixedWidth(botao);
    });
    t->addCustom([this](int language) {
        if (!DBGrid1) return;
        // The smaller count guards both sides: surplus columns keep the title they have, and
        // surplus titles are ignored. With the 14 columns and 14 titles given here, n is 14.
        const int n = std::min<int>(DBGrid1->columnCount(), int(std::size(titulos)));
        for (int i = 0; i < n; ++i) {
            // The column is read, given its new caption and written back whole, so its field name,
            // width and alignment go back as they were read.
            db::GridColumn c = DBGrid1->column(i);
            const Titulo& tt = titulos[i];
            c.caption = QString::fromUtf8(language == 2 ? tt.es : language == 3 ? tt.en : tt.pt);
            DBGrid1->setColumn(i, c);
        }
    });
    // Has to follow the registrations above, so that the first display already includes the texts,
    // the widths and the grid titles.
    t->apply();
}
