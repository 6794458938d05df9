/*
 * Builds a list window's tool bar, context menu and translated captions, then takes one main query
 * through showing, filtering, sorting, printing and the reread of a single row. Showing comes
 * first: it keeps the starting statement, reads the user's rights and opens the query, and both
 * the filter and the reread build on that kept statement. A filter run hands it to a dialog
 * object, remembers the criterion and sort list for the next run and opens the result. Sorting
 * rewrites the current statement around a marker comment, so the sort direction is read back from
 * the SQL text itself.
 */
#include "framework/C_EntryGrid2.h"

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <memory>
#include <stdexcept>

#include "framework/C_EntryGridComum.h"
#include "framework/C_Filter.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/Legendas.h"
#include "framework/U_Listagem.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

namespace {

// The search for this marker is exact and case-sensitive: a statement with a differently spelled
// one counts as having none and is wrapped once more.
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

// Captions and hints pass through fromUtf8 because some hold accented letters. The value of nome
// must match the key that the language table in the constructor uses for the button.
ui::SpeedButton* botao(ui::ToolBar* bar, const char* nome, const char* caption, const char* hint, const char* glyph) {
    ui::SpeedButton* b = bar->addButton(QString::fromLatin1(nome), QString::fromUtf8(caption), QString::fromUtf8(hint),
                                        QString::fromLatin1(glyph));
    b->setFontColor(QColor(0, 0, 128));
    b->setBold(true);
    return b;
}

// The list window whose MainTableFiltro is `q`, remembers `nomeEntreAspas`
// as its sort list, so its filter dialog opens with that column.
void lembraOrdem(db::Query* q, const QString& nomeEntreAspas) {
    // The walk ends at the first list window above the query, even if that window filters another
    // query, so a window further out is not touched.
    for (QObject* o = q->parent(); o; o = o->parent()) {
        if (auto* lista = qobject_cast<TF_EntryGrid2*>(o)) {
            if (lista->MainTableFiltro == q) lista->ULTIMO_ORDER_BY_Filtro = nomeEntreAspas;
            return;
        }
    }
}

// Sorts the query behind column `column` with "ORDER BY <name><sufixo>",
// where sufixo(S, nome) picks the direction from the current text.
template <class Sufixo>
void ordena(ui::DBGrid* grid, int column, Sufixo sufixo) {
    ui::HourGlass wait;
    // A null grid or a column with no field behind it ends here, before the query is changed.
    db::Field* campo = grid ? grid->fieldAt(column) : nullptr;
    if (!campo) return;
    db::Query* q = &campo->dataSet();
    // Name and old text are both taken before setSql, because sufixo has to judge the order the
    // query had until now.
    const QString nome = NomeEntreAspas(campo->fieldName());
    const QString sql = q->sqlText();
    q->setSql(OrdenaSqlEntryGrid(sql, QStringLiteral("ORDER BY ") + nome + sufixo(sql, nome)));
    q->open();
    // Reached only when open() succeeded; after a failing statement the window still remembers the
    // previous sort list.
    lembraOrdem(q, nome);
}

}  // namespace

// Example: "SELECT * FROM T" becomes the lines "SELECT * FROM (SELECT * FROM T) X", the marker and
// the ORDER BY line. Sorting that result again finds the marker, keeps the first line and replaces
// only the sort line, so repeated clicks do not nest the statement deeper.
QStringList OrdenaSqlEntryGrid(const QString& sql, const QString& linhaOrderBy) {
    QStringList linhas;
    const int marcador = sql.indexOf(kOrderMarker);
    if (marcador >= 0) {
        linhas = sql.left(marcador).split(QLatin1Char('\n'));
        // When the marker stood on its own line, the split leaves a blank last piece; without
        // removing it each new sort would add an empty line. The size test keeps at least one
        // entry in the list.
        if (linhas.size() > 1 && linhas.last().trimmed().isEmpty()) linhas.removeLast();
    } else {
        // The outer SELECT gives the new ORDER BY a place of its own, whatever clauses sql already
        // ends with.
        linhas = QStringList{QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") X")};
    }
    linhas << kOrderMarker << linhaOrderBy;
    return linhas;
}

void OrdenaPorColuna(ui::DBGrid* grid, int column) {
    // An empty suffix leaves the direction to SQL, which sorts ascending by default. It also
    // writes no ASC tag, so a later OnCliqueTitulo on the same column begins with ascending.
    ordena(grid, column, [](const QString&, const QString&) { return QString(); });
}

TF_EntryGrid2::TF_EntryGrid2(QWidget* parent) : TF_Global_Form(parent) {
    setObjectName(QStringLiteral("F_EntryGrid2"));
    setBorderStyle(BorderStyle::Sizeable);
    // FormKeyPress depends on this: with the preview on, the form gets Enter before the focused
    // control does.
    setKeyPreview(true);
    ToolBar1->setButtonSize(QSize(67, 26));

    B_Novo = botao(ToolBar1, "B_Novo", "&Novo", "Cria um novo registro", "novo");
    B_Altera = botao(ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente", "altera");
    B_Exclui = botao(ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente", "exclui");
    ToolButton5 = ToolBar1->addDivider(QStringLiteral("ToolButton5"));
    B_Filtro = botao(ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados", "filtro");
    B_Print = botao(ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência", "imprime");
    // Stays disabled until a derived window has set one of the grids that B_PrintClick can print.
    B_Print->setEnabled(false);
    ToolButton6 = ToolBar1->addDivider(QStringLiteral("ToolButton6"));
    B_Sair = botao(ToolBar1, "B_Sair", "&Sair", "Fechar a tela", "sair");

    // The lambdas call virtual methods, so a derived window's override runs without being bound
    // again. B_Novo gets no handler here and does nothing until the derived window binds one.
    ui::bind(B_Altera, &QAbstractButton::clicked, this, [this] { B_AlteraClick(); });
    ui::bind(B_Exclui, &QAbstractButton::clicked, this, [this] { B_ExcluiClick(); });
    ui::bind(B_Filtro, &QAbstractButton::clicked, this, [this] { B_FiltroClick(); });
    ui::bind(B_Print, &QAbstractButton::clicked, this, [this] { B_PrintClick(); });
    ui::bind(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                                [this] { Novo1Click(); });
    Altera1 = PopupMenu1->addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                                  QKeySequence(Qt::ALT | Qt::Key_Return), [this] { Altera1Click(); });
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Exclui1Click(); });
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F),
                                  [this] { Filtro1Click(); });
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Imprime1Click(); });
    N2 = PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4),
                                [this] { Sair1Click(); });
    N3 = PopupMenu1->addSeparatorItem(QStringLiteral("N3"));
    Permisses1 = PopupMenu1->addItem(QStringLiteral("Permisses1"), QStringLiteral("Permissões"), QKeySequence(),
                                     std::function<void()>([] {}));

    siLang_F_EntryGrid2 = new ui::LangComponent(this);
    siLang_F_EntryGrid2->setObjectName(QStringLiteral("siLang_F_EntryGrid2"));
    // Texts run Portuguese, Spanish, English. B_Altera has only its hint in this table, because
    // its caption depends on the user's rights as well as on the language. The entry without a
    // component is looked up by its Portuguese text, trailing space included, so that text is also
    // a key for B_PrintClick.
    siLang_F_EntryGrid2->addTexts({
        legenda::texto("B_Novo", legenda::kNovo),
        legenda::texto("Novo1", legenda::kNovo),
        {"B_Novo", "toolTip", "Cria um novo registro", "Crea un nuevo registro", "Creates a new record"},
        legenda::texto("Altera1", legenda::kAltera),
        {"B_Altera", "toolTip", "Altera o registro corrente", "Edita el registro actual", "Edits the current record"},
        legenda::texto("B_Exclui", legenda::kExclui),
        legenda::texto("Exclui1", legenda::kExclui),
        {"B_Exclui", "toolTip", "Exclui o registro corrente", "Borra el registro actual", "Deletes the current record"},
        legenda::texto("B_Filtro", legenda::kFiltro),
        legenda::texto("Filtro1", legenda::kFiltro),
        {"B_Filtro", "toolTip", "Filtra os dados", "Filtra los datos", "Filters the data"},
        legenda::texto("B_Print", legenda::kImprime),
        legenda::texto("Imprime1", legenda::kImprime),
        {"B_Print", "toolTip", "Imprime relatório de conferência", "Imprime un listado de conferencia",
         "Prints a checking report"},
        legenda::texto("B_Sair", legenda::kSair),
        legenda::texto("Sair1", legenda::kSair),
        {"B_Sair", "toolTip", "Fechar a tela", "Cierra la pantalla", "Closes the window"},
        {"Permisses1", "text", "Permissões", "Permisos", "Permissions"},
        // The title of the printed listing, before the window's caption.
        {nullptr, nullptr, "Listagem ", "Listado", "Report "},
    });
    // Registered before apply() so that the caption missing from the table takes part in the
    // language change too.
    siLang_F_EntryGrid2->addCustom([this](int) { legendaDoBotaoAltera(); });
    siLang_F_EntryGrid2->apply();
}

void TF_EntryGrid2::FormCreate() { TF_Global_Form::FormCreate(); }

// "&Altera", or "&Visualiza" for a user who may not change rows, in the
// user's language.
void TF_EntryGrid2::legendaDoBotaoAltera() {
    // The missing right changes the wording, not the enabled state: the user can still open the
    // row to look at it. FormShow calls this again once NO_Update is known, since the constructor
    // ran with it false.
    const legenda::Legenda altera = NO_Update ? legenda::Legenda{"&Visualiza", "&Visualiza", "&View"} : legenda::kAltera;
    B_Altera->setCaption(legenda::em(altera, siLang_F_EntryGrid2->language()));
}

void TF_EntryGrid2::FormShow() {
    TF_Global_Form::FormShow();
    // A derived window that filters another query has named it by now; otherwise the filter works
    // on the main query itself.
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    // Lets waiting events, such as painting, run before the rights are read and the list is
    // opened.
    QCoreApplication::processEvents();

    const PermissoesLista p = LePermissoesLista();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    B_Novo->setEnabled(!NO_Insert);
    legendaDoBotaoAltera();
    B_Exclui->setEnabled(!NO_Delete);
    // The menu copies the buttons' state, so this has to follow the lines that set the buttons.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());

    // Opened last, so the rights and buttons are already settled when the rows arrive or when the
    // opening fails.
    if (MainTable) MainTable->open();
}

void TF_EntryGrid2::FormDestroy() {
    TF_Global_Form::FormDestroy();
    if (MainTable) MainTable->close();
}

void TF_EntryGrid2::FormKeyPress(QChar& Key) {
    TF_Global_Form::FormKeyPress(Key);
    if (Key == QChar(13)) {
        // Clearing the character marks the key as used, so the focused control does not handle the
        // same Enter again.
        Key = QChar();
        focusNextChild();
    }
}

// Passing the stored condition keeps a restriction set through AplicaFiltro in force when the user
// filters by hand.
void TF_EntryGrid2::B_FiltroClick() { filtra(ULTIMA_CONDICAO_EXTRA, false); }

void TF_EntryGrid2::AplicaFiltro(const QString& Condicao) { filtra(Condicao, true); }

// Shared by the visible and the hidden filter; oculto tells them apart. Without a MainTableFiltro,
// as before the first show of a window that set none, it does nothing.
void TF_EntryGrid2::filtra(const QString& condicao, bool oculto) {
    if (!MainTableFiltro) return;
    const QString atual = MainTableFiltro->sqlText();
    QString novo, criterio, ordem;
    ParametrosFiltro parametros;
    {
        // Owned by the application, freed however the dialog ends.
        auto dlg = std::make_unique<TF_FiltroGlobal>(nullptr);
        // The dialog starts from the kept statement and not from the current one, and gets the
        // last criterion and sort list back, so the user continues from the previous filter.
        dlg->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        dlg->CONDICAO_EXTRA = condicao;
        dlg->MemoWhere->setPlainText(ULTIMO_CRITERIO_Filtro);
        dlg->SetListaOrdenacao(ULTIMO_ORDER_BY_Filtro);
        // The statement, criterion, sort list and parameters are copied out here because the
        // dialog is destroyed at the end of this block and they are needed after it.
        novo = dlg->Filtro(*MainTableFiltro, oculto);
        criterio = dlg->MemoWhere->toPlainText();
        ordem = dlg->ListaOrdenacao();
        parametros = dlg->ParametersValues;
    }
    // Leaving here keeps the remembered criterion, order and condition untouched and spares a
    // reopening of the list.
    if (novo.compare(atual, Qt::CaseInsensitive) == 0) return;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    // A visible run was given the stored condition itself, so only a hidden run can bring a new
    // one.
    if (oculto) ULTIMA_CONDICAO_EXTRA = condicao;
    AplicaCriterio(*MainTableFiltro, {novo}, parametros);
}

void TF_EntryGrid2::B_PrintClick() {
    const QString titulo = siLang_F_EntryGrid2->string(QStringLiteral("Listagem ")) + windowTitle();
    // The first grid that is set wins, and its kind selects the matching listing type.
    if (Grid) ImprimeListagem(Grid, titulo, TipoListagem::Grade);
    else if (cxGridTV) ImprimeListagem(cxGridTV, titulo, TipoListagem::TabelaSuite);
    else if (cxGridBandTV) ImprimeListagem(cxGridBandTV, titulo, TipoListagem::BandasSuite);
}

// Going through click() keeps menu and tool bar in step: Qt ignores click() on a disabled button,
// so an item whose button is disabled has no effect even if the item itself is enabled.
void TF_EntryGrid2::Novo1Click() { B_Novo->click(); }
void TF_EntryGrid2::Altera1Click() { B_Altera->click(); }
void TF_EntryGrid2::Exclui1Click() { B_Exclui->click(); }
void TF_EntryGrid2::Filtro1Click() { B_Filtro->click(); }
void TF_EntryGrid2::Imprime1Click() { B_Print->click(); }
void TF_EntryGrid2::Sair1Click() { B_Sair->click(); }

void TF_EntryGrid2::OnCliqueTitulo(ui::DBGrid* grid, int column) {
    ordena(grid, column, [](const QString& sql, const QString& nome) {
        // The tag is searched together with the column name. First click on a column: no tag, so
        // ASC; second: the ASC tag is found, so DESC; third: only a DESC tag is there, so ASC
        // again. Another column has another name and starts at ASC.
        const bool ascendente = sql.contains(QStringLiteral("ORDER BY ") + nome + QStringLiteral(" ASC /* ORDER ASC */"));
        return ascendente ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */");
    });
}

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica) {
    if (!MainTable || !MainTable->isActive() || MainTable->isEmpty()) return;
    // The reread commits the row's cache; other pending changes would be
    // committed with it and never reach the database.
    if (MainTable->updatesPending())
        throw std::runtime_error("A lista tem alterações não gravadas; grave-as ou cancele-as antes de reler o registro.");

    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    if (MainTableFiltro) q.setExecMode(MainTableFiltro->execMode());
    // The kept statement is used without the user's criterion, so the row is found even if its new
    // values no longer match the filter. pChaveUnica goes into the text and must be a column name;
    // the key value itself travels as a parameter.
    q.setSql({QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )"),
              QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica")});
    // The kept statement's own parameters come first and the key parameter last, so index i means
    // the same parameter in q and in MainTable. With two parameters in the statement, 0 and 1 are
    // copied and 2 takes the key.
    for (int i = 0; i < q.params().count(); ++i) {
        db::Param& p = q.params().at(i);
        if (p.name().compare(QStringLiteral("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            const db::Field& chave = MainTable->fieldByName(pChaveUnica);
            p.setDataType(chave.dataType());
            p.setValue(chave.value());
        } else if (i < MainTable->params().count()) {
            const db::Param& origem = MainTable->params().at(i);
            p.setDataType(origem.dataType());
            p.setValue(origem.value());
        }
    }
    q.open();
    // The row is gone from the database; the list keeps showing its old values.
    if (q.isEmpty()) return;

    // The row takes the values locally; the server sees only a statement
    // that changes nothing.
    std::unique_ptr<db::UpdateSql> provisorio;
    db::UpdateSql* upd = MainTable->updateObject();
    if (!upd) {
        provisorio = std::make_unique<db::UpdateSql>();
        upd = provisorio.get();
        MainTable->setUpdateObject(upd);
    }
    // The real statement is saved before the harmless one replaces it; losing it would leave later
    // edits of the list unsaved.
    const QStringList modify = upd->modifySql();
    upd->setModifySql({QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")});
    // Both ways out have to call this. It also detaches the temporary update object before
    // provisorio frees it, so MainTable is not left pointing at a deleted object.
    auto restaura = [&] {
        upd->setModifySql(modify);
        if (provisorio) MainTable->setUpdateObject(nullptr);
    };
    try {
        MainTable->edit();
        // Columns are paired by position, not by name, and only as far as both sides reach: 8
        // fields in the list and 6 in q copy the first 6.
        const int n = std::min(q.fieldCount(), MainTable->fieldCount());
        for (int i = 0; i < n; ++i) {
            db::Field& destino = MainTable->field(i);
            if (!destino.isCalculated()) destino.setValue(q.field(i).value());
        }
        MainTable->post();
        // With cached updates the posted row is still pending; applying and committing clears that
        // mark, so a later save does not send the row again.
        if (MainTable->cachedUpdates()) {
            MainTable->applyUpdates();
            MainTable->commitUpdates();
        }
    } catch (...) {
        // The row keeps the values it had: no half-copied row is left.
        if (MainTable->state() == db::DataSetState::Edit) MainTable->cancel();
        else if (MainTable->updatesPending()) MainTable->revertRecord();
        restaura();
        throw;
    }
    restaura();
}
