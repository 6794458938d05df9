// Controls and translations of the approval window.
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "framework/NumEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "requisitions/U_Aprovar_Requisicao_Novo.h"
#include "requisitions/U_Aprovar_Requisicao_Novo_Sql.h"

namespace {

const QColor kNavy(0, 0, 128);

// Returns the pointer with its own type, so a control can be created, named and assigned in one
// expression. The names reappear in the first column of the table in criaTraducoes, so a rename
// has to be made in both places.
template <class W>
W* nomeado(W* w, const char* nome) {
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Works on copies of the widget's own font and palette, so that only the weight and the text
// colour change.
void negrito(QWidget* w, const QColor& cor = kNavy) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, cor);
    w->setPalette(pal);
}

// An empty formato sets no format on the column; the quantity columns rely on the display format
// given to the query's fields instead.
db::GridColumn coluna(const QString& campo, const QString& titulo, int largura, const QString& formato = {}) {
    db::GridColumn c;
    c.fieldName = campo;
    c.caption = titulo;
    c.width = largura;
    c.displayFormat = formato;
    return c;
}

// A clickable figure: pointing hand, underlined, with the hint.
class Clicavel : public QObject {
public:
    // The label becomes the parent and deletes this object with itself, which is why the callers
    // create it without keeping the pointer.
    Clicavel(QLabel* label, std::function<void()> fn) : QObject(label), fn_(std::move(fn)) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("Clique aqui para Visualizar Detalhes"));
        QFont f = label->font();
        f.setUnderline(true);
        label->setFont(f);
    }
    // The release of a mouse button runs the action and is consumed, so the label does not handle
    // it further; other events pass through. The action goes through ui::guarded because an
    // exception must not travel back into Qt's event delivery.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            ui::guarded(fn_);
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fn_;
};

}  // namespace

// Builds the controls from top to bottom: toolbar buttons, header with filter, grid, quantity
// field, quota group. The component pointers are null until this has run, so no handler that uses
// them may fire earlier; the steps below are ordered with that in mind.
void TF_Aprovar_Requisicao_Novo::criaLayout() {
    b_aprovar = ToolBar1->addButton(QStringLiteral("b_aprovar"), QStringLiteral("&Aprovar"),
                                    QStringLiteral("Aprova o item selecionado"), QStringLiteral("aprova"));
    b_nao_aprovar = ToolBar1->addButton(QStringLiteral("b_nao_aprovar"), QStringLiteral("&Não Aprovar"),
                                        QStringLiteral("Retira a aprovação do item selecionado"),
                                        QStringLiteral("cancela"));
    b_aprovar_todas = ToolBar1->addButton(QStringLiteral("b_aprovar_todas"), QStringLiteral("Ap&rovar Todos"),
                                          QStringLiteral("Aprova todos os itens"), QStringLiteral("aprova"));
    for (ui::SpeedButton* b : {b_aprovar, b_nao_aprovar, b_aprovar_todas}) {
        b->setFontColor(kNavy);
        b->setBold(true);
    }

    // ---- header and filter
    auto* topo = nomeado(new ui::Panel(this), "Panel1");
    auto* g = new QGridLayout(topo);
    g->setContentsMargins(8, 6, 8, 6);
    const char* rotulos[] = {"Requisição", "Data", "Solicitante"};
    // Addresses of the member pointers, so that the loop can fill the members themselves. The four
    // arrays run in parallel: i = 1 puts the title "Data" in grid column 2 and lblData in column
    // 3.
    QLabel** valores[] = {&lblRequisicao, &lblData, &lblSolicitante};
    const char* nomes[] = {"lblRequisicao", "lblData", "lblSolicitante"};
    const char* nomesRotulo[] = {"Label1", "Label2", "Label3"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(nomeado(new QLabel(QString::fromUtf8(rotulos[i]), topo), nomesRotulo[i]), 0, i * 2);
        *valores[i] = nomeado(new QLabel(topo), nomes[i]);
        negrito(*valores[i]);
        g->addWidget(*valores[i], 0, i * 2 + 1);
    }
    // Column 5 holds lblSolicitante (i = 2), which takes the spare width.
    g->setColumnStretch(5, 1);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(nomeado(new QLabel(QStringLiteral("Exibir:"), topo), "Label4"));
    RadioButton1 = nomeado(new QRadioButton(QStringLiteral("Aguardando aprovação / Não aprovadas"), topo), "RadioButton1");
    RadioButton2 = nomeado(new QRadioButton(QStringLiteral("Aprovadas"), topo), "RadioButton2");
    RadioButton3 = nomeado(new QRadioButton(QStringLiteral("Todas"), topo), "RadioButton3");
    // Checked before the toggled signals are bound: AtivaQuery would otherwise run now, while
    // Q_Item_Requisicao is still null.
    RadioButton3->setChecked(true);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        filtro->addWidget(r);
        ui::bind(r, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice toggles two buttons, one off and one on; reacting only to the
            // one switched on reloads the items once.
            if (on) AtivaQuery();
        });
    }
    filtro->addStretch(1);
    // Spans six columns, the three title and value pairs of the row above.
    g->addLayout(filtro, 1, 0, 1, 6);
    clientLayout()->addWidget(topo);

    // ---- items
    Q_Item_Requisicao = nomeado(new db::Query(this), "Q_Item_Requisicao");
    Q_Item_Requisicao->setDatabaseName(QStringLiteral("Data_Base"));
    // These fields are declared ahead of the first open to carry a format with five decimals, the
    // same precision as edtQtdAprovada.
    for (const char* c : {"QUANTIDADE_REQUISITADA", "QUANTIDADE_APROVADA", "QUANTIDADE_RETIRADA"})
        Q_Item_Requisicao->addField(QString::fromLatin1(c), db::FieldType::Float)
            .setDisplayFormat(QStringLiteral(",0.00000"));
    // Each move to another row refreshes the quantity field and the quota group.
    Q_Item_Requisicao->afterScroll = [this](db::Query&) { Q_Item_RequisicaoAfterScroll(); };
    DS_Item_Requisicao = nomeado(new db::DataSource(this), "DS_Item_Requisicao");
    // Rows are not edited through the grid, which is read-only as well; quantities change through
    // the functions in aprovacao, followed by a reload.
    DS_Item_Requisicao->setAutoEdit(false);
    DS_Item_Requisicao->setDataSet(Q_Item_Requisicao);
    DBGrid1 = nomeado(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setReadOnly(true);
    // The order of these seven columns is tied to kTitulos in criaTraducoes, which sets the
    // captions by position.
    DBGrid1->setColumns({
        coluna(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Material"), 70),
        coluna(QStringLiteral("Nome Material"), QStringLiteral("Nome"), 220),
        coluna(QStringLiteral("QUANTIDADE_REQUISITADA"), QStringLiteral("Qtd. Requisitada"), 110),
        coluna(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Unid."), 45),
        coluna(QStringLiteral("QUANTIDADE_APROVADA"), QStringLiteral("Qtd. Aprovada"), 110),
        coluna(QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Obj. Custo"), 70),
        coluna(QStringLiteral("Descrição Objeto Custo"), QStringLiteral("Descrição Objeto Custo"), 200),
    });
    DBGrid1->setDataSource(DS_Item_Requisicao);
    DBGrid1->setDrawHook([this](const ui::GridCell& c) { return corDaLinha(c); });
    clientLayout()->addWidget(DBGrid1, 1);

    // The approved quantity of the current item: saved on leaving, or taken
    // by "&Aprovar" as the quantity it approves.
    auto* digita = nomeado(new ui::Panel(this), "Panel2");
    auto* linha = new QHBoxLayout(digita);
    linha->setContentsMargins(8, 2, 8, 2);
    lblQtdAprovada = nomeado(new QLabel(QStringLiteral("Qtd. Aprovada"), digita), "lblQtdAprovada");
    edtQtdAprovada = nomeado(new TNumEdit(digita), "edtQtdAprovada");
    // With five decimals a stored 0.123456 reads back as 0.12346, which is why mostraQtdAprovada
    // remembers the field's value and not the stored one.
    edtQtdAprovada->setDecimals(5);
    edtQtdAprovada->setFixedWidth(120);
    lblQtdAprovada->setBuddy(edtQtdAprovada);
    edtQtdAprovada->OnExit = [this](TNumEdit&) { edtQtdAprovadaExit(); };
    linha->addWidget(lblQtdAprovada);
    linha->addWidget(edtQtdAprovada);
    linha->addStretch(1);
    clientLayout()->addWidget(digita);

    // ---- quota group
    GroupBox1 = nomeado(new QGroupBox(QStringLiteral("Cota Consumo "), this), "GroupBox1");
    auto* q = new QGridLayout(GroupBox1);
    q->setContentsMargins(10, 8, 10, 8);
    lblObjetoCusto = nomeado(new QLabel(GroupBox1), "lblObjetoCusto");
    negrito(lblObjetoCusto);
    q->addWidget(lblObjetoCusto, 0, 0, 1, 4);
    const char* figuras[] = {"Cota", "Não Retirado", "Consumido", "Saldo"};
    // Parallel to the title and name arrays, as in the header: i = 1 is Label8 under "Não
    // Retirado", i = 2 is Label9 under "Consumido".
    QLabel** campos[] = {&lblCota, &Label8, &Label9, &lblSaldo};
    const char* nomesFigura[] = {"lblCota", "Label8", "Label9", "lblSaldo"};
    const char* nomesTitulo[] = {"Label5", "Label6", "Label7", "Label10"};
    for (int i = 0; i < 4; ++i) {
        q->addWidget(nomeado(new QLabel(QString::fromUtf8(figuras[i]), GroupBox1), nomesTitulo[i]), 1, i,
                     Qt::AlignHCenter);
        *campos[i] = nomeado(new QLabel(GroupBox1), nomesFigura[i]);
        // The balance gets the same green that corDaLinha uses for approved items.
        negrito(*campos[i], i == 3 ? QColor(0, 128, 0) : kNavy);
        q->addWidget(*campos[i], 2, i, Qt::AlignHCenter);
    }
    // Created after negrito, whose bold font it copies, so the two figures end up bold and
    // underlined.
    new Clicavel(Label8, [this] { Label8Click(); });
    new Clicavel(Label9, [this] { Label9Click(); });
    // Stays hidden until Q_Item_RequisicaoAfterScroll meets an item under quota control.
    GroupBox1->setVisible(false);
    clientLayout()->addWidget(GroupBox1);

    ui::bind(b_aprovar, &QAbstractButton::clicked, this, [this] { b_aprovarClick(); });
    ui::bind(b_nao_aprovar, &QAbstractButton::clicked, this, [this] { b_nao_aprovarClick(); });
    ui::bind(b_aprovar_todas, &QAbstractButton::clicked, this, [this] { b_aprovar_todasClick(); });
}

// Has to run after criaLayout, because the callback below works on the columns of DBGrid1. Each
// entry gives an object name, a property and its text in Portuguese, Spanish and English; the
// entry with the empty name carries the window title.
void TF_Aprovar_Requisicao_Novo::criaTraducoes() {
    siLang_Aprovar_Requisicao_Novo = nomeado(new ui::LangComponent(this), "siLang_Aprovar_Requisicao_Novo");
    siLang_Aprovar_Requisicao_Novo->addTexts({
        {"", "windowTitle", "Aprovar Requisição", "Aprobar Requisición", "Approve Requisition"},
        {"B_Sair", "text", "&Sair", "&Salir", "E&xit"},
        {"b_aprovar", "text", "&Aprovar", "&Aprobar", "&Approve"},
        {"b_nao_aprovar", "text", "&Não Aprovar", "&No Aprobar", "&Withdraw"},
        {"b_aprovar_todas", "text", "Ap&rovar Todos", "Ap&robar Todos", "App&rove All"},
        {"Label1", "text", "Requisição", "Requisición", "Requisition"},
        {"Label2", "text", "Data", "Fecha", "Date"},
        {"Label3", "text", "Solicitante", "Solicitante", "Requester"},
        {"Label4", "text", "Exibir:", "Mostrar:", "Show:"},
        {"RadioButton1", "text", "Aguardando aprovação / Não aprovadas", "Esperando aprobación / No aprobadas",
         "Awaiting approval / Not approved"},
        {"RadioButton2", "text", "Aprovadas", "Aprobadas", "Approved"},
        {"RadioButton3", "text", "Todas", "Todas", "All"},
        {"lblQtdAprovada", "text", "Qtd. Aprovada", "Cant. Aprobada", "Approved Qty."},
        {"Label5", "text", "Cota", "Cuota", "Quota"},
        {"Label6", "text", "Não Retirado", "No Retirado", "Not Withdrawn"},
        {"Label7", "text", "Consumido", "Consumido", "Consumed"},
        {"Label10", "text", "Saldo", "Saldo", "Balance"},
    });
    // Column captions belong to the grid and not to named controls, so the table above cannot
    // reach them and a callback sets them.
    siLang_Aprovar_Requisicao_Novo->addCustom([this](int idioma) {
        static const char* const kTitulos[][3] = {
            {"Material", "Material", "Material"},
            {"Nome", "Nombre", "Name"},
            {"Qtd. Requisitada", "Cant. Solicitada", "Requested Qty."},
            {"Unid.", "Unid.", "Unit"},
            {"Qtd. Aprovada", "Cant. Aprobada", "Approved Qty."},
            {"Obj. Custo", "Obj. Costo", "Cost Obj."},
            {"Descrição Objeto Custo", "Descripción Objeto Costo", "Cost Object Description"},
        };
        // Languages 1 to 3 become indexes 0 to 2, so 3 selects the English captions; any other
        // number falls back to Portuguese.
        const int i = idioma >= 1 && idioma <= 3 ? idioma - 1 : 0;
        // The count must match both the rows of kTitulos and the columns set in criaLayout; a new
        // column needs a change in all three.
        for (int c = 0; c < 7; ++c) {
            // The column is copied, given its new caption and stored back, which keeps its field
            // name, width and format.
            db::GridColumn col = DBGrid1->column(c);
            col.caption = QString::fromUtf8(kTitulos[c][i]);
            DBGrid1->setColumn(c, col);
        }
    });
    // Comes last, once both the texts and the callback are registered.
    siLang_Aprovar_Requisicao_Novo->apply();
}
