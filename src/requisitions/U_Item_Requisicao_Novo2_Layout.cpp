// The controls of the requisition item: on the left the employee, material,
// warehouse and address, the asset, then quantity, unit, cost object,
// commitment and the values; on the right the stock position and the
// consumption quota, each under a cover until its two keys are known. Then
// the window's translations.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/Legendas.h"
#include "framework/NumEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/ExibicaoCota.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

// The least width of the captions before the item fields.
const int kLarguraRotulo = 110;

// Hands back the same pointer it names, so a control is created, named and stored in one
// expression. The names are not decoration: the translation table and findChild reach controls by
// them, and labels such as Label1 or Label17 have no member at all, so renaming one here means
// changing it in criaTraducoes too.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Captions go through fromUtf8 because they carry accents. The text given here is the Portuguese
// one; the translation table replaces it for the labels it lists.
QLabel* rotulo(QWidget* parent, const char* name, const char* caption) {
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

// Only the field is set; the data source comes at the end of criaComponentes, in one pass over
// Panel3. A width of zero or less leaves the size to the layout.
ui::DBEdit* edicao(QWidget* parent, const char* name, const char* field, int width) {
    auto* e = named(new ui::DBEdit(parent), name);
    e->setDataField(QString::fromUtf8(field));
    if (width > 0) e->setFixedWidth(width);
    return e;
}

// A read-only value in a frame. The field name is matched as UTF-8, since some names hold accents
// and spaces, such as "Descrição Objeto Custo". The data source is set later by whoever owns the
// panel.
ui::DBText* texto(QWidget* parent, const char* name, const char* field, int minimo = 200) {
    auto* t = named(new ui::DBText(parent), name);
    t->setDataField(QString::fromUtf8(field));
    t->setFrameShape(QFrame::StyledPanel);
    t->setMinimumWidth(minimo);
    return t;
}

// A figure of a panel: right-aligned.
ui::DBText* figura(QWidget* parent, const char* name, const char* field) {
    // A minimum of 90 instead of the default 200, so caption and figure fit side by side in a box
    // fixed at 250.
    ui::DBText* t = texto(parent, name, field, 90);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

// The fixed width of 24 is repeated as the minimum width of column 2 in the item grids; change
// both together.
ui::SpeedButton* lupa(QWidget* parent, const char* name) {
    auto* b = named(new ui::SpeedButton(parent), name);
    b->setGlyph(QStringLiteral("pesquisa"));
    b->setHint(QStringLiteral("Pesquisar (F3)"));
    b->setFixedSize(24, 22);
    return b;
}

ui::Panel* painel(QWidget* parent, const char* name) {
    auto* p = named(new ui::Panel(parent), name);
    p->setBevelOuter(ui::Panel::Bevel::None);
    return p;
}

// The constructor installs the grid on w, which then owns it, so w must not have a layout yet. The
// three item panels share these margins and spacings, which is part of what makes their columns
// line up.
QGridLayout* grade(QWidget* w) {
    auto* g = new QGridLayout(w);
    g->setContentsMargins(6, 3, 6, 3);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    return g;
}

// One row "caption  code [search]  name" of a grid.
void poeLinha(QGridLayout* g, int row, QLabel* caption, QWidget* edit, QWidget* button, QWidget* name) {
    // Columns are fixed: 0 caption, 1 code, 2 search button, 3 name. A null button or name leaves
    // its cell empty and does not shift the others.
    g->addWidget(caption, row, 0);
    g->addWidget(edit, row, 1);
    if (button) g->addWidget(button, row, 2);
    if (name) g->addWidget(name, row, 3);
}

// The cover of a panel's figures: two lines of hint over the whole box.
ui::Panel* cobertura(QGroupBox* box, QGridLayout* g, const char* name, QLabel*& linha1, const char* nome1,
                     const char* texto1, QLabel*& linha2, const char* nome2, const char* texto2) {
    // The cover is a child of the box and lies in the same grid as the figures. The caller passes
    // its label members by reference and they are filled here, so they are null before this call.
    ui::Panel* p = painel(box, name);
    // Without a filled background the figures underneath would show through the cover.
    p->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    v->addStretch(1);
    linha1 = rotulo(p, nome1, texto1);
    linha2 = rotulo(p, nome2, texto2);
    for (QLabel* l : {linha1, linha2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(pal);
        v->addWidget(l);
    }
    // This stretch and the one before the labels have equal weight, which centres the two lines
    // vertically.
    v->addStretch(1);
    // The span is read from the grid as it is now, so the figures must already be in it. Both
    // callers put one widget at 0, 0 first, which gives a span of 1 by 1, exactly over that
    // widget.
    g->addWidget(p, 0, 0, g->rowCount(), g->columnCount());
    // Widgets sharing a cell are painted in stacking order; raising the cover keeps it above the
    // figures until it is hidden.
    p->raise();
    return p;
}

}  // namespace

// Builds everything in dependency order: the item panels under Panel3, the two boxes on the right,
// then the binding pass over Panel3, the tab order and finally the translations, which need the
// named controls to exist. Each widget, query and data source gets a parent, so Qt deletes them
// with the window and no member here needs a delete.
void TF_Item_Requisicao_Novo2::criaComponentes() {
    setWindowTitle(QStringLiteral("Itens da Requisição"));
    resize(900, 320);
    // detalhe_ has to be set before this runs: the source is read once here and handed to the item
    // controls, and a detail window assigned later would not reach them.
    db::DataSource* itens = detalhe_ ? detalhe_->DS_Item_Requisicao : nullptr;

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(4);

    // ---- left: the item
    Panel3 = painel(this, "Panel3");
    auto* esquerda = new QVBoxLayout(Panel3);
    esquerda->setContentsMargins(0, 0, 0, 0);
    esquerda->setSpacing(0);

    pnlTop = painel(Panel3, "pnlTop");
    QGridLayout* g = grade(pnlTop);
    Label7 = rotulo(pnlTop, "Label7", "Funcionário");
    Edit1 = named(new TNumEdit(pnlTop), "Edit1");
    // Codes are whole numbers shown plainly: 1234 stays 1234, without decimals or a thousands
    // separator.
    Edit1->setDecimals(0);
    Edit1->setShowSeparator(false);
    Edit1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Edit1->setFixedWidth(80);
    b_Funcionario = lupa(pnlTop, "b_Funcionario");
    // The dash is a placeholder. This label has no data field and no entry in the translation
    // table, so it keeps its text until code sets another.
    Label6 = rotulo(pnlTop, "Label6", "-");
    poeLinha(g, 0, Label7, Edit1, b_Funcionario, Label6);
    DBEdit1 = edicao(pnlTop, "DBEdit1", "CODIGO_MATERIAL", 80);
    b_material = lupa(pnlTop, "b_material");
    DBText1 = texto(pnlTop, "DBText1", "Nome Material");
    poeLinha(g, 1, rotulo(pnlTop, "Label1", "Material"), DBEdit1, b_material, DBText1);
    DBEdit4 = edicao(pnlTop, "DBEdit4", "CODIGO_ALMOXARIFADO", 80);
    b_almoxarifado = lupa(pnlTop, "b_almoxarifado");
    DBText3 = texto(pnlTop, "DBText3", "Descricao Almoxarifado");
    poeLinha(g, 2, rotulo(pnlTop, "Label2", "Almoxarifado"), DBEdit4, b_almoxarifado, DBText3);
    DBText15 = texto(pnlTop, "DBText15", "ENDERECO_ALMOXARIFADO");
    g->addWidget(rotulo(pnlTop, "Label17", "Endereço"), 3, 0);
    // The address has no code or search button, so it spans columns 1 to 3.
    g->addWidget(DBText15, 3, 1, 1, 3);
    g->setColumnStretch(3, 1);
    // Column 2 keeps the width of a search button even if the buttons in it are hidden, so the
    // name column does not move.
    g->setColumnMinimumWidth(2, 24);
    esquerda->addWidget(pnlTop);

    // The asset row sits in a panel of its own, so it can be shown or hidden as one; with zero
    // spacing in the left column the panels around it close up.
    pnlEquipamento = painel(Panel3, "pnlEquipamento");
    // g now points to the asset panel's grid. The previous grid stays with pnlTop, but anything
    // added through g from here on lands in the new panel.
    g = grade(pnlEquipamento);
    edtBem = edicao(pnlEquipamento, "edtBem", "CODIGO_BEM", 80);
    b_equipamento = lupa(pnlEquipamento, "b_equipamento");
    DBText7 = texto(pnlEquipamento, "DBText7", "DESCRICAO_BEM");
    poeLinha(g, 0, rotulo(pnlEquipamento, "Label9", "Bem"), edtBem, b_equipamento, DBText7);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(2, 24);
    esquerda->addWidget(pnlEquipamento);

    Panel4 = painel(Panel3, "Panel4");
    g = grade(Panel4);
    DBEdit2 = edicao(Panel4, "DBEdit2", "QUANTIDADE_DIGITADA", 80);
    DBEdit11 = edicao(Panel4, "DBEdit11", "CODIGO_UNIDADE_DIGITADA", 50);
    // Unit codes are entered in upper case: typing kg gives KG.
    DBEdit11->setCharCase(ui::DataLineEdit::CharCase::Upper);
    b_unidade = lupa(Panel4, "b_unidade");
    // The typed quantity and unit are edited in DBEdit2 and DBEdit11; this text and the next show
    // the requested quantity and its unit of measure, which are separate fields of the row and
    // cannot be typed here.
    DBText4 = texto(Panel4, "DBText4", "QUANTIDADE_REQUISITADA", 90);
    DBText4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText5 = texto(Panel4, "DBText5", "CODIGO_UNIDADE_MEDIDA", 40);
    {
        auto* q = new QHBoxLayout;
        q->setSpacing(4);
        q->addWidget(rotulo(Panel4, "Label4", "Unid."));
        q->addWidget(DBEdit11);
        q->addWidget(b_unidade);
        q->addSpacing(10);
        q->addWidget(rotulo(Panel4, "Label5", "Quantidade Principal"));
        q->addWidget(DBText4);
        q->addWidget(DBText5);
        q->addStretch(1);
        g->addWidget(rotulo(Panel4, "Label3", "Quantidade"), 0, 0);
        g->addWidget(DBEdit2, 0, 1);
        // Beside the quantity, past the search buttons' column, so the
        // fields below line up with those above.
        g->addLayout(q, 0, 3);
    }
    DBEdit3 = edicao(Panel4, "DBEdit3", "CODIGO_OBJETO_CUSTO", 80);
    b_objeto_custo = lupa(Panel4, "b_objeto_custo");
    DBText2 = texto(Panel4, "DBText2", "Descrição Objeto Custo");
    poeLinha(g, 1, rotulo(Panel4, "Label10", "Objeto de Custo"), DBEdit3, b_objeto_custo, DBText2);
    Label8 = rotulo(Panel4, "Label8", "Empenho");
    DBEdit5 = edicao(Panel4, "DBEdit5", "CODIGO_EMPENHO", 80);
    SpeedButton1 = lupa(Panel4, "SpeedButton1");
    DBText6 = texto(Panel4, "DBText6", "DESCRICAO_EMPENHO");
    poeLinha(g, 2, Label8, DBEdit5, SpeedButton1, DBText6);
    DBText16 = texto(Panel4, "DBText16", "CUSTO_MEDIO", 80);
    DBText17 = texto(Panel4, "DBText17", "VALOR_SAIDA", 90);
    DBText18 = texto(Panel4, "DBText18", "USUARIO_CRIACAO", 90);
    for (ui::DBText* t : {DBText16, DBText17}) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        auto* v = new QHBoxLayout;
        v->setSpacing(4);
        v->addWidget(rotulo(Panel4, "Label12", "Valor Total"));
        v->addWidget(DBText17);
        v->addSpacing(10);
        v->addWidget(rotulo(Panel4, "Label13", "Usuário"));
        v->addWidget(DBText18);
        v->addStretch(1);
        g->addWidget(rotulo(Panel4, "Label11", "Valor Unitário"), 3, 0);
        g->addWidget(DBText16, 3, 1);
        g->addLayout(v, 3, 3);
    }
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(2, 24);
    esquerda->addWidget(Panel4);
    // Takes the spare height, so the panels stay at the top when the window grows.
    esquerda->addStretch(1);
    corpo->addWidget(Panel3, 1);

    // ---- right: stock position and consumption quota
    auto* direita = new QVBoxLayout;
    direita->setSpacing(4);
    Q_PosicaoEstoque = named(new db::Query(this), "Q_PosicaoEstoque");
    DS_PosicaoEstoque = named(new db::DataSource(this), "DS_PosicaoEstoque");
    DS_PosicaoEstoque->setDataSet(Q_PosicaoEstoque);
    GroupBox1 = named(new QGroupBox(QStringLiteral("Posição de Estoque"), this), "GroupBox1");
    {
        auto* gg = new QGridLayout(GroupBox1);
        auto* figuras = new QWidget(GroupBox1);
        auto* f = new QGridLayout(figuras);
        f->setContentsMargins(0, 0, 0, 0);
        DBText8 = figura(figuras, "DBText8", "ESTOQUE_MATERIAL");
        DBText9 = figura(figuras, "DBText9", "RESERVADO");
        DBText10 = figura(figuras, "DBText10", "DISPONIVEL");
        f->addWidget(rotulo(figuras, "Label14", "Estoque Físico"), 0, 0);
        f->addWidget(DBText8, 0, 1);
        f->addWidget(rotulo(figuras, "Label15", "Reservado"), 1, 0);
        f->addWidget(DBText9, 1, 1);
        f->addWidget(rotulo(figuras, "Label16", "Disponível"), 2, 0);
        f->addWidget(DBText10, 2, 1);
        // These texts lie outside Panel3, so the binding pass over the item controls does not
        // touch them and they keep the stock query as their source. Moving them under Panel3 would
        // rebind them to the item row.
        for (ui::DBText* t : {DBText8, DBText9, DBText10}) t->setDataSource(DS_PosicaoEstoque);
        gg->addWidget(figuras, 0, 0);
        // The two captions are halves of one quoted sentence: the first opens the quotation mark
        // and the second closes it. Translations must keep that split.
        Panel1 = cobertura(GroupBox1, gg, "Panel1", Label18, "Label18", "\"Digite Material e Almoxarifado ", Label19,
                           "Label19", "para exibir estas informações\"");
    }
    direita->addWidget(GroupBox1);

    Q_CotaConsumo = named(new db::Query(this), "Q_CotaConsumo");
    DS_CotaConsumo = named(new db::DataSource(this), "DS_CotaConsumo");
    DS_CotaConsumo->setDataSet(Q_CotaConsumo);
    GroupBox2 = named(new QGroupBox(QStringLiteral("Cota Consumo"), this), "GroupBox2");
    {
        auto* gg = new QGridLayout(GroupBox2);
        auto* figuras = new QWidget(GroupBox2);
        auto* f = new QGridLayout(figuras);
        f->setContentsMargins(0, 0, 0, 0);
        DBText11 = figura(figuras, "DBText11", "COTA");
        DBText12 = figura(figuras, "DBText12", "REQUISITADO");
        DBText13 = figura(figuras, "DBText13", "SALDO");
        DBText14 = figura(figuras, "DBText14", "CONSUMIDO");
        f->addWidget(rotulo(figuras, "Label22", "Cota"), 0, 0);
        f->addWidget(DBText11, 0, 1);
        f->addWidget(rotulo(figuras, "Label23", "Não Retirado"), 1, 0);
        f->addWidget(DBText12, 1, 1);
        f->addWidget(rotulo(figuras, "Label24", "Disponível"), 2, 0);
        f->addWidget(DBText13, 2, 1);
        f->addWidget(rotulo(figuras, "Label25", "Consumido"), 3, 0);
        f->addWidget(DBText14, 3, 1);
        for (ui::DBText* t : {DBText11, DBText12, DBText13, DBText14}) t->setDataSource(DS_CotaConsumo);
        gg->addWidget(figuras, 0, 0);
        Panel2 = cobertura(GroupBox2, gg, "Panel2", Label20, "Label20", "\"Digite Material e Objeto de Custo ", Label21,
                           "Label21", "para exibir estas informações\"");
    }
    // The box starts hidden, yet it is complete with its cover, so showing it later needs no
    // further building.
    GroupBox2->hide();
    direita->addWidget(GroupBox2);
    direita->addStretch(1);
    // Equal fixed widths keep the right column from changing size when the quota box appears;
    // extra width goes to the item side, which has the stretch.
    for (QGroupBox* b : {GroupBox1, GroupBox2}) b->setFixedWidth(250);
    corpo->addLayout(direita);
    clientLayout()->addLayout(corpo, 1);

    // Every item control shows the detail window's current item.
    for (ui::DataLineEdit* e : Panel3->findChildren<ui::DataLineEdit*>()) e->setDataSource(itens);
    // findChildren searches all levels, so whatever data text sits under Panel3 by now is bound to
    // the item. A control created after this point would stay without a source.
    for (ui::DBText* t : Panel3->findChildren<ui::DBText*>()) t->setDataSource(itens);

    // ---- other datasets
    Q_CustoMedio = named(new db::Query(this), "Q_CustoMedio");
    Q_Verifica = named(new db::Query(this), "Q_Verifica");
    Q_ObjCusto = named(new db::Query(this), "Q_ObjCusto");
    Q_INFORMAR_EQUIPAMENTO = named(new db::Query(this), "Q_INFORMAR_EQUIPAMENTO");
    Q_Solicitante = named(new db::Query(this), "Q_Solicitante");

    // Tab order: the item fields top to bottom.
    QWidget* ordem[] = {Edit1, DBEdit1, DBEdit4, edtBem, DBEdit2, DBEdit11, DBEdit3, DBEdit5};
    // Links run front to back because setTabOrder moves its second widget to just after the first;
    // in another order, later links would undo earlier ones. Eight controls give seven links, the
    // last from DBEdit3 to DBEdit5.
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    criaTraducoes();
}

void TF_Item_Requisicao_Novo2::criaTraducoes() {
    siLang_Item_Requisicao_Novo2 = new ui::LangComponent(this);
    siLang_Item_Requisicao_Novo2->setObjectName(QStringLiteral("siLang_Item_Requisicao_Novo2"));
    ui::LangComponent* t = siLang_Item_Requisicao_Novo2;
    // Each row holds the object name, the property and the Portuguese, Spanish and English texts;
    // an empty name stands for the window itself. Label8 and the title of GroupBox2 are absent on
    // purpose of their content: it depends on the requisition, so the callback below sets them.
    t->addTexts({
        {"", "windowTitle", "Itens da Requisição", "Ítems de la Requisición", "Requisition Items"},
        {"GroupBox1", "title", "Posição de Estoque", "Posición de Existencias", "Stock Position"},
        {"Label14", "text", "Estoque Físico", "Existencia Física", "Physical Stock"},
        {"Label15", "text", "Reservado", "Reservado", "Reserved"},
        {"Label16", "text", "Disponível", "Disponible", "Available"},
        {"Label18", "text", "\"Digite Material e Almoxarifado ", "\"Digite Material y Almacén ",
         "\"Type Material and Warehouse "},
        {"Label19", "text", "para exibir estas informações\"", "para ver estas informaciones\"",
         "to show this information\""},
        {"Label20", "text", "\"Digite Material e Objeto de Custo ", "\"Digite Material y Objeto de Costo ",
         "\"Type Material and Cost Object "},
        {"Label21", "text", "para exibir estas informações\"", "para ver estas informaciones\"",
         "to show this information\""},
        {"Label22", "text", "Cota", "Cuota", "Quota"},
        {"Label23", "text", "Não Retirado", "No Retirado", "Not Withdrawn"},
        {"Label24", "text", "Disponível", "Disponible", "Available"},
        {"Label25", "text", "Consumido", "Consumido", "Consumed"},
        {"Label7", "text", "Funcionário", "Empleado", "Employee"},
        {"Label1", "text", "Material", "Material", "Material"},
        {"Label2", "text", "Almoxarifado", "Almacén", "Warehouse"},
        {"Label17", "text", "Endereço", "Ubicación", "Location"},
        {"Label9", "text", "Bem", "Bien", "Asset"},
        {"Label3", "text", "Quantidade", "Cantidad", "Quantity"},
        {"Label4", "text", "Unid.", "Unid.", "Unit"},
        {"Label5", "text", "Quantidade Principal", "Cantidad Principal", "Main Quantity"},
        {"Label10", "text", "Objeto de Custo", "Objeto de Costo", "Cost Object"},
        {"Label11", "text", "Valor Unitário", "Valor Unitario", "Unit Value"},
        {"Label12", "text", "Valor Total", "Valor Total", "Total Value"},
        {"Label13", "text", "Usuário", "Usuario", "User"},
    });
    // While ano is 0 there is no month to name, and the quota title is left as it stands.
    // Otherwise it is rebuilt from mes and ano in the given language.
    t->addCustom([this](int language) {
        // The captions that depend on the requisition follow a change of
        // language: the quota's month and the commitment or account.
        if (ano) GroupBox2->setTitle(cota::tituloDoMes(language, mes, ano));
        // Only the value 1 selects through the true branch; the initial 0 and other values count
        // as false.
        Label8->setText(legenda::em(legenda::empenhoOuConta(plano_contas_unificado == 1), language));
        // The captions before the item fields share one width: the widest of
        // them in the language shown, so none is cut and the fields line up.
        QList<QLabel*> rotulos{Label7, Label8};
        // These labels have no members, so they are looked up by name; one that is not found is
        // skipped and simply keeps its own width.
        for (const char* nome : {"Label1", "Label2", "Label17", "Label9", "Label3", "Label10", "Label11"})
            if (auto* l = findChild<QLabel*>(QString::fromLatin1(nome))) rotulos << l;
        // 110 is the floor. If the widest text measures 95, 95 + 8 = 103 and the width stays 110;
        // at 130 it becomes 138 for all. It is measured from the texts and not from the current
        // widths, so it can shrink again after a change of language.
        int largura = kLarguraRotulo;
        for (QLabel* l : rotulos) {
            largura = std::max(largura, l->fontMetrics().horizontalAdvance(l->text()) + 8);
            // The account's caption may replace the commitment's later.
            for (const legenda::Legenda* c : {&legenda::kEmpenho, &legenda::kContaContabil})
                largura = std::max(largura, l->fontMetrics().horizontalAdvance(legenda::em(*c, language)) + 8);
        }
        // The labels sit in three separate grids, which know nothing of each other's columns; the
        // common fixed width is what makes the edits start at the same place in all three panels.
        for (QLabel* l : rotulos) l->setFixedWidth(largura);
    });
    legenda::traduzPesquisas(*t, this);
    // Comes last, once the table, the callback and the search texts have been registered.
    t->apply();
}
