/*
 * Runs a search that returns a list of texts, from the row under the cursor or from several ticked
 * rows, with an optional filter on an active flag. The caller fills parametrosPesquisa and calls
 * Open, which clears it again afterwards, so it must be filled before each run. abre opens the
 * unfiltered statement to learn its columns and binds them to the grid; Executa then calls
 * FormShow, which makes the first filtered search. Ticks are values of the SEL column in Query's
 * rows, and valoresEscolhidos collects them after OK.
 */
#include "framework/C_PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

const QString kSel = QStringLiteral("SEL");

// Column names are compared without regard to case, so "Sel" is the selection column as well.
bool mesmoNome(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

ui::SpeedButton* botaoSelecao(QWidget* parent, const char* name, const QString& texto) {
    auto* b = new ui::SpeedButton(texto, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setHint(texto);
    return b;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : TF_PesquisaGlobal5(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // A second name for the inherited grid, not a second grid: code that uses DBGrid1 acts on the
    // same widget.
    cxGrid1 = DBGrid1;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(false);  // the check box column toggles SEL; text cells never edit
    UPD_Query = new db::UpdateSql(this);
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    Query->setCachedUpdates(true);  // ticks stay in the listed rows, never reach the database
    Query->setUpdateObject(UPD_Query);

    pnlAtivo = new ui::Panel(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    pnlAtivo->setBevelOuter(ui::Panel::Bevel::None);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(4, 0, 0, 0);
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    LinhaPesquisa()->addWidget(pnlAtivo);

    pnlMultiplasSelecao = new ui::Panel(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = botaoSelecao(pnlMultiplasSelecao, "b_SelecionarTodos", QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botaoSelecao(pnlMultiplasSelecao, "b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botaoSelecao(pnlMultiplasSelecao, "b_InverterSelecao", QStringLiteral("Inverter Seleção"));
    auto* selecao = new QHBoxLayout(pnlMultiplasSelecao);
    selecao->setContentsMargins(4, 2, 4, 2);
    selecao->addWidget(b_SelecionarTodos);
    selecao->addWidget(b_DesmarcarTodos);
    selecao->addWidget(b_InverterSelecao);
    selecao->addStretch(1);
    Corpo()->addWidget(pnlMultiplasSelecao);

    // Qt emits clicked only for the user's own action, so the setChecked calls in FormShow do not
    // start a search each.
    ui::bind(chkAtivos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    ui::bind(chkInativos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    ui::bind(b_SelecionarTodos, &QAbstractButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    ui::bind(b_DesmarcarTodos, &QAbstractButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    ui::bind(b_InverterSelecao, &QAbstractButton::clicked, this, [this] { b_InverterSelecaoClick(); });

    // The selected row in white on dark blue; otherwise, while the situation
    // filter is in use, rows whose flag is not 1 in red.
    cxGrid1->setDrawHook([this](const ui::GridCell& cell) {
        ui::GridCellColors c;
        if (cell.selected) {
            c.background = QColor(10, 36, 106);
            c.foreground = Qt::white;
            return c;
        }
        // Looked up at each drawing, since every search reopens the query. With no filter, or no
        // such column, the text stays black.
        const db::Field* flag = filtraAtivo_ ? Query->findField(campoAtivo_) : nullptr;
        c.foreground = flag && flag->asInteger() != 1 ? QColor(Qt::red) : QColor(Qt::black);
        return c;
    });
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
    // Destroying some other instance must not clear the shared pointer.
    if (F_PesquisaGlobal5Report == this) F_PesquisaGlobal5Report = nullptr;
}

// No value means cancelled, too many columns or a database error. An empty list means the dialog
// was confirmed with no rows, or with several rows and none ticked.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> escolhidos;
    try {
        escolhidos = abre();
    } catch (const db::DatabaseError&) {
        escolhidos.reset();  // a statement that fails ends the search without a choice
    } catch (...) {
        // Anything unexpected goes on to whoever opened the search, with the
        // dialog ready for the next one.
        Query->close();
        parametrosPesquisa = TParametrosPesquisa();
        throw;
    }
    // Done only after abre has copied the chosen texts out of the rows and its reference to
    // parametrosPesquisa is gone.
    Query->close();
    parametrosPesquisa = TParametrosPesquisa();
    return escolhidos;
}

std::optional<QStringList> TF_PesquisaGlobal5Report::abre() {
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multipla = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multipla);
    // This looks at the statement's text, not at its columns; a caller whose flag has another name
    // sets nomeCampoAtivo.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    campoAtivo_ = p.nomeCampoAtivo;
    filtraAtivo_ = !campoAtivo_.isEmpty();
    pnlAtivo->setVisible(filtraAtivo_);

    Query->close();
    Query->setSql(instrucaoBase());
    Query->open();
    // Grid column 0 is kept for the check box, so without multiple selection one field fewer fits.
    // With a limit of 10, that is ten fields with it and nine without.
    const int maximo = multipla ? kColunasVinculaveis : kColunasVinculaveis - 1;
    if (Query->fieldCount() > maximo) {
        const QString texto =
            multipla ? QStringLiteral("A pesquisa tem %1 colunas, contando a coluna de seleção SEL, mas esta janela "
                                      "mostra no máximo %2.")
                     : QStringLiteral("A pesquisa tem %1 colunas, mas esta janela mostra no máximo %2.");
        ui::MessageDialogs::error(texto.arg(Query->fieldCount()).arg(maximo));
        return std::nullopt;
    }

    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);
    ComboBox1->clear();
    // DefaultField counts only the names left in this list. With SEL, CODIGO, ATIVO, NOME,
    // multiple selection and ATIVO as the flag, entry 2 is NOME.
    for (const QString& nome : Query->fieldNames())
        if (!mesmoNome(nome, campoAtivo_) && !(multipla && mesmoNome(nome, kSel))) ComboBox1->addItem(nome);
    // Must follow the filling of ComboBox1, whose count decides how the columns are sized.
    vinculaColunas(multipla);
    ComboBox1->setCurrentIndex(p.DefaultField - 1);
    ComboBox2->setCurrentIndex(p.DefaultOperator - 1);
    modoPesquisa_ = true;

    // FormShow's search runs inside this call and may confirm at once, so OK can come back without
    // the dialog having been shown.
    if (Executa() != ui::mrOk) return std::nullopt;
    return valoresEscolhidos(multipla);
}

// Both abre and each search start from this text, so the columns bound once in vinculaColunas
// still fit after a search.
QStringList TF_PesquisaGlobal5Report::instrucaoBase() const {
    return QStringList{QStringLiteral("SELECT T.*  FROM (")} + Linhas(parametrosPesquisa.Sql) +
           QStringList{QStringLiteral(") T "), QStringLiteral("/* Clausula WHERE */"),
                       QStringLiteral("/* Clausula ORDER BY */")};
}

// Field i goes to grid column i with multiple selection (SEL to the check
// box column), to column i + 1 without; columns without a field are hidden.
// The last column holds the active flag for the row colours, never shown.
void TF_PesquisaGlobal5Report::vinculaColunas(bool multipla) {
    QList<db::GridColumn> colunas;
    for (int c = 0; c < kColunasVinculaveis; ++c) {
        db::GridColumn coluna;
        // Without multiple selection, grid column 0 gets -1 and is hidden, and field 0 goes to
        // column 1.
        const int campo = multipla ? c : c - 1;
        if (campo >= 0 && campo < Query->fieldCount()) {
            coluna.fieldName = Query->field(campo).fieldName();
        } else {
            coluna.visible = false;
        }
        if (c == 0) {
            coluna.checkBox = true;
            coluna.width = 41;
            coluna.caption = QStringLiteral(" ");
        }
        colunas << coluna;
    }
    db::GridColumn grdAtivo;
    grdAtivo.fieldName = campoAtivo_;
    grdAtivo.visible = false;
    colunas << grdAtivo;
    cxGrid1->setColumns(colunas);

    // Up to three search columns share the width; more keep their own.
    ajustaColunas_ = ComboBox1->count() > 3;
    cxGrid1->horizontalHeader()->setSectionResizeMode(ajustaColunas_ ? QHeaderView::Interactive
                                                                     : QHeaderView::Stretch);
    // Set after the mode for all columns, which would overwrite it. The check box column keeps its
    // width while the others stretch.
    if (!ajustaColunas_) cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
}

QStringList TF_PesquisaGlobal5Report::valoresEscolhidos(bool multipla) const {
    int alvo = -1;
    for (int i = 0, n = 0; i < Query->fieldCount() && alvo < 0; ++i)
        if (!mesmoNome(Query->field(i).fieldName(), kSel) && ++n == parametrosPesquisa.ResultField) alvo = i;
    if (alvo < 0)
        throw db::DatabaseError(QStringLiteral("coluna de resultado %1 fora da pesquisa").arg(parametrosPesquisa.ResultField));
    Query->checkBrowseMode();
    const db::Field& campo = Query->field(alvo);
    QStringList valores;
    if (Query->isEmpty()) return valores;
    if (!multipla) return {campo.asString()};  // the row under the cursor
    if (Query->recordCount() == 1) {            // the only row, ticked or not
        const auto linha = Query->viewRow(0);
        return {campo.asString()};
    }
    const db::Field* sel = Query->findField(kSel);
    // sel and campo stay the same objects throughout; viewRow(r) makes them give the values of row
    // r. The texts come in list order, and without a SEL column the list stays empty.
    for (int r = 0; sel && r < Query->recordCount(); ++r) {
        const auto linha = Query->viewRow(r);
        if (sel->asString() == QLatin1String("1")) valores << campo.asString();
    }
    return valores;
}

void TF_PesquisaGlobal5Report::FormShow() {
    // Each run starts with the active rows only, whatever was ticked in the run before.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // Returns before the query is touched, so the list stays as it was and AposPesquisa cannot
    // confirm with an old row.
    if (filtraAtivo_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::MessageDialogs::information(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    {
        ui::HourGlass hourGlass;
        // Built afresh each time, so conditions from earlier searches never pile up.
        QStringList sql = instrucaoBase();
        QStringList situacao;
        // Both boxes ticked means no condition at all. Only chkAtivos gives " AND ATIVO = 1 ",
        // only chkInativos " AND ATIVO = 0 ", when the flag is ATIVO.
        if (filtraAtivo_ && chkAtivos->isChecked() != chkInativos->isChecked())
            situacao << QStringLiteral(" AND ") + campoAtivo_ + (chkAtivos->isChecked() ? QStringLiteral(" = 1 ")
                                                                                        : QStringLiteral(" = 0 "));
        InsereCondicao(sql, situacao);
        Query->close();
        Query->setSql(sql);
        Query->open();
        if (ajustaColunas_) cxGrid1->resizeColumnsToContents();
    }
    // Outside the block, so hourGlass has already ended when a single row confirms the dialog.
    AposPesquisa();
}

// Writes to SEL in every listed row whatever novoValor returns for that row's current value.
// Without rows or a SEL column it does nothing.
template <typename Fn>
void TF_PesquisaGlobal5Report::marcaTodos(Fn novoValor) {
    db::Field* sel = Query->findField(kSel);
    if (Query->isEmpty() || !sel) return;
    const db::Bookmark atual = Query->bookmark();
    Query->disableControls();
    // Its destructor enables the controls again even when edit or post throws, which would
    // otherwise leave them disabled. On the normal path it runs after gotoBookmark, once the
    // cursor is back.
    struct Reativa {
        db::Query* q;
        ~Reativa() { q->enableControls(); }
    } reativa{Query};
    for (Query->first(); !Query->eof(); Query->next()) {
        Query->edit();
        sel->setAsInteger(novoValor(*sel));
        // Each row is posted before next() moves on.
        Query->post();
    }
    Query->gotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    marcaTodos([](const db::Field&) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    marcaTodos([](const db::Field&) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    // Any value other than "1" counts as not ticked, the same test valoresEscolhidos makes.
    marcaTodos([](const db::Field& sel) { return sel.asString() == QLatin1String("1") ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick() {
    // With no row to choose, a double-click does not confirm.
    if (Query->isEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        if (db::Field* sel = Query->findField(kSel)) {
            Query->edit();
            // Ticks the row and never unticks it, so it is returned along with those ticked
            // before: with rows 1 and 3 ticked, a double-click on row 5 returns three texts.
            sel->setAsInteger(1);
            Query->post();
        }
    }
    B_OK->click();
}
