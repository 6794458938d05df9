/*
 * Builds a list window complete with its own main query, update object, tool bar, context menu and
 * translations. Showing the window opens an in-memory criteria query, reads the user's rights and
 * then opens the main query, whose open, post and delete hooks recompute which buttons and menu
 * items are enabled. Filtering copies the saved criteria rows into a dialog and copies them back
 * only if the dialog was confirmed, so they last from one filter to the next until the window
 * closes. Sorting rewrites the query's statement and reopens it, which passes through the same
 * hooks.
 */
#include "framework/C_EntryGrid5.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/C_Consult_Form5.h"
#include "framework/C_EntryGridComum.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/U_Listagem.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarStrip.h"

namespace {

// The name given here is also the key under which traducoes() registers the button's captions, so
// the two have to match.
ui::SpeedButton* botao(ui::ToolBar* bar, const char* nome, const char* caption, const char* hint, const char* glyph) {
    ui::SpeedButton* b = bar->addButton(QString::fromLatin1(nome), QString::fromUtf8(caption), QString::fromUtf8(hint),
                                        QString::fromLatin1(glyph), 65);
    b->setGlyphLayout(ui::SpeedButton::GlyphLayout::Above);
    // Glyph and caption share the bar's height, as in TF_Global_Form5.
    b->setIconSize(QSize(10, 10));
    return b;
}

// The list's query sorted by "ORDER BY <F> <sufixo>" under the hourglass.
void ordenaConsulta(db::Query* q, const QString& campo, const QString& sufixo) {
    ui::HourGlass wait;
    // A missing query or a column without a field name leaves the current order as it is.
    if (!q || campo.isEmpty()) return;
    QStringList sql = OrdenaSqlPorCampo(q->sql(), campo);
    // The direction is added to the last line, which therefore has to be the ORDER BY line: "ORDER
    // BY X" with "DESC" becomes "ORDER BY X DESC". An empty suffix leaves the default, ascending.
    if (!sufixo.isEmpty()) sql.last() += QLatin1Char(' ') + sufixo;
    q->setSql(sql);
    q->open();
}

}  // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent) : framework::Form(parent) {
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setBorderStyle(BorderStyle::Sizeable);

    Template_Panel1 = new ui::Panel(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setBevelOuter(ui::Panel::Bevel::None);
    Template_Panel1->setFixedHeight(41);
    const ui::ToolBarStrip strip = ui::makeToolBarStrip(Template_Panel1);
    Panel_ToolBar = strip.panel;
    Bevel_Panel = strip.bevel;
    Panel_TopToolBar = strip.spacer;
    ToolBar1 = strip.toolBar;
    // The stretch below the bar takes up any spare height, so the bar stays at the top of the
    // panel.
    auto* topo = new QVBoxLayout(Template_Panel1);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->addWidget(Panel_ToolBar);
    topo->addStretch(1);
    clientLayout()->addWidget(Template_Panel1);

    Template_Separator1 = ToolBar1->addSeparator(QStringLiteral("Template_Separator1"));
    B_Novo = botao(ToolBar1, "B_Novo", "&Novo", "Cria um novo registro", "novo");
    B_Altera = botao(ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente", "altera");
    B_Exclui = botao(ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente", "exclui");
    Template_Separator2 = ToolBar1->addDivider(QStringLiteral("Template_Separator2"));
    B_Localiza = botao(ToolBar1, "B_Localiza", "&Localiza", "Localiza um registro", "localiza");
    B_Pesquisa_Principal = botao(ToolBar1, "B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro", "pesquisa");
    // Hidden from the start, and unlike most of its neighbours it gets no click handler below.
    B_Pesquisa_Principal->hide();
    B_Filtro = botao(ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados", "filtro");
    B_Print = botao(ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência", "imprime");
    Template_Separator3 = ToolBar1->addDivider(QStringLiteral("Template_Separator3"));
    B_Sair = botao(ToolBar1, "B_Sair", "&Sair", "Fechar a janela", "sair");
    // Captions under their glyphs need more than the bar's usual height:
    // the strip and its panel grow to hold them whole.
    ui::fitToolBarStrip(strip);
    // The panel never gets lower than 41: a bar of 30 gives 34 and stays at 41, while a bar of 50
    // gives 54. It has to follow fitToolBarStrip, which settles the height read here.
    Template_Panel1->setFixedHeight(std::max(41, Panel_ToolBar->maximumHeight() + 4));

    // B_Novo is not bound here, so neither the button nor the menu's Novo1 does anything until a
    // handler is attached to it.
    ui::bind(B_Altera, &QAbstractButton::clicked, this, [this] { B_AlteraClick(); });
    ui::bind(B_Exclui, &QAbstractButton::clicked, this, [this] { B_ExcluiClick(); });
    ui::bind(B_Localiza, &QAbstractButton::clicked, this, [this] { B_LocalizaClick(); });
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

    // The queries, update objects and data source have the window as parent, so Qt frees them with
    // it and no delete is needed.
    MainTable = new db::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    UPD_MainTable = new db::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    // Edits stay in memory until they are applied through UPD_MainTable, whose statements are not
    // filled in here.
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(UPD_MainTable);
    // These three events can change whether the list has rows, which the state of the buttons
    // depends on.
    MainTable->afterOpen = [this](db::Query&) { Ativa_Desativa_Botoes(); };
    MainTable->afterPost = [this](db::Query&) { Ativa_Desativa_Botoes(); };
    MainTable->afterDelete = [this](db::Query&) { Ativa_Desativa_Botoes(); };
    DS_MainTable = new db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(MainTable);

    // Criteria kept only in memory: the update statements are comments.
    Q_Criterio_Filtro2 = new db::Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setDatabaseName(QStringLiteral("Data_Base"));
    // The blanks set the column widths: 2 for conector, 30 for campo, 15 for operador and 40 for
    // each of the two values, which share %4. The condition 1 = 0 returns no row, so each opening
    // starts with an empty set of criteria.
    Q_Criterio_Filtro2->setSql(
        {QStringLiteral("SELECT '%1' conector, '%2' campo, '%3' operador, '%4' valor1, '%4' valor2")
             .arg(QString(2, u' '), QString(30, u' '), QString(15, u' '), QString(40, u' ')),
         QStringLiteral("  FROM DUAL WHERE 1 = 0")});
    // The fields are added in the order of the SELECT; CopiaRegistros pairs them with the dialog's
    // by position, so a new column has to keep both orders equal.
    for (const char* c : {"conector", "campo", "operador", "valor1", "valor2"})
        Q_Criterio_Filtro2->addField(QString::fromLatin1(c), db::FieldType::String);
    Upd_Criterio = new db::UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    Upd_Criterio->setModifySql({QStringLiteral("/* inserido para permitir alterar */")});
    Upd_Criterio->setInsertSql({QStringLiteral("/* inserido para permitir inserir */")});
    Upd_Criterio->setDeleteSql({QStringLiteral("/* inserido para permitir excluir */")});
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);

    // Runs last because the texts are tied to components by name, and the buttons and menu items
    // have to exist when they are applied.
    traducoes();
}

void TF_EntryGrid5::traducoes() {
    siLang_F_EntryGrid5 = new ui::LangComponent(this);
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    // One row serves a button and, where there is one, the menu item with the same caption; a null
    // name means there is no second component. The texts run Portuguese, Spanish, English.
    struct Linha {
        const char* componentes[2];
        const char* textos[3];
    };
    const Linha linhas[] = {
        {{"B_Novo", "Novo1"}, {"&Novo", "&Nuevo", "&New"}},
        {{"B_Altera", "Altera1"}, {"&Altera", "&Edita", "&Edit"}},
        {{"B_Exclui", "Exclui1"}, {"&Exclui", "&Borra", "&Delete"}},
        // English keeps F for the filter.
        {{"B_Localiza", nullptr}, {"&Localiza", "En&contra", "F&ind"}},
        {{"B_Pesquisa_Principal", nullptr}, {"&Pesquisa", "B&usca", "&Search"}},
        {{"B_Filtro", "Filtro1"}, {"&Filtro", "&Filtro", "&Filter"}},
        {{"B_Print", "Imprime1"}, {"&Imprime", "&Imprime", "&Print"}},
        {{"B_Sair", "Sair1"}, {"&Sair", "&Salir", "E&xit"}},
    };
    for (const Linha& l : linhas) {
        const QStringList textos{QString::fromUtf8(l.textos[0]), QString::fromUtf8(l.textos[1]),
                                 QString::fromUtf8(l.textos[2])};
        for (const char* c : l.componentes)
            if (c) siLang_F_EntryGrid5->addCaption(QString::fromLatin1(c), "text", textos);
    }
    // Strings added this way belong to no component and are fetched by key; B_PrintClick asks for
    // IDS_0.
    siLang_F_EntryGrid5->addString(QStringLiteral("IDS_0"),
                                   {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
    siLang_F_EntryGrid5->addString(QStringLiteral("Yes"), {QStringLiteral("&Sim"), QStringLiteral("&Si"), QStringLiteral("&Yes")});
    siLang_F_EntryGrid5->addString(QStringLiteral("No"), {QStringLiteral("&Não"), QStringLiteral("&No"), QStringLiteral("&No")});
    siLang_F_EntryGrid5->addString(QStringLiteral("Cancel"),
                                   {QStringLiteral("Cancela"), QStringLiteral("Cancela"), QStringLiteral("Cancel")});
    siLang_F_EntryGrid5->addString(QStringLiteral("Error"), {QStringLiteral("Erro"), QStringLiteral("Error"), QStringLiteral("Error")});
    siLang_F_EntryGrid5->addString(QStringLiteral("Information"), {QStringLiteral("Informação"), QStringLiteral("Informacíon"),
                                                                   QStringLiteral("Information")});
    siLang_F_EntryGrid5->apply();
}

void TF_EntryGrid5::FormShow() {
    framework::Form::FormShow();
    // Has to be open before the first filter, because B_FiltroClick reads its rows even when there
    // are none yet.
    Q_Criterio_Filtro2->open();
    QCoreApplication::processEvents();
    // The rights are stored before MainTable opens, since its afterOpen hook already uses them to
    // set the buttons.
    const PermissoesLista p = LePermissoesLista();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

// The criteria exist only in this open query, so closing it drops them; the next show opens it
// empty.
void TF_EntryGrid5::FormClose() { Q_Criterio_Filtro2->close(); }

void TF_EntryGrid5::FormDestroy() {
    framework::Form::FormDestroy();
    MainTable->close();
}

// The base decides first. If it refuses the close, the window stays in use and its criteria have
// to stay open too.
void TF_EntryGrid5::closeEvent(QCloseEvent* e) {
    framework::Form::closeEvent(e);
    if (e->isAccepted()) ui::guarded([this] { FormClose(); });
}

void TF_EntryGrid5::FormKeyPress(QChar& Key) {
    framework::Form::FormKeyPress(Key);
    // The key is passed by reference, so enterKey can clear it; keyPressEvent reads a cleared key
    // as handled.
    if (Key == QChar(13)) enterKey(Key, false);
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent* e) {
    // Key preview is off: only keys no control took arrive here.
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Shift and the keypad flag are not in the mask, so Shift+Enter and the keypad's Enter count
    // as plain Enter. Ctrl, Alt and Meta are excluded, which leaves Alt+Enter to the Altera1
    // shortcut.
    if (enter) {
        QChar c(13);
        ui::guarded([&] { FormKeyPress(c); });
        // A key that was not cleared goes on to the base class as an ordinary key press.
        if (c.isNull()) return e->accept();
    }
    framework::Form::keyPressEvent(e);
}

// Creating needs only the right, the other actions also need a row. An empty list with full rights
// thus leaves Novo enabled and turns Altera, Exclui and Imprime off.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    // A closed query counts as having no rows, and isEmpty() is not asked of it.
    const bool temLinhas = MainTable->isActive() && !MainTable->isEmpty();
    // isHidden() is true only for a button hidden on purpose, whereas isVisible() would also be
    // false while the window itself is not yet on screen. A hidden button keeps its enabled state,
    // and its menu item copies that state below.
    if (!B_Altera->isHidden()) B_Altera->setEnabled(temLinhas);
    if (!B_Print->isHidden()) B_Print->setEnabled(temLinhas);
    if (!B_Exclui->isHidden()) B_Exclui->setEnabled(temLinhas && !NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::B_LocalizaClick() {
    // focusWidget() is null when no child of the window has taken the focus.
    if (QWidget* ativo = focusWidget()) ativo->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick() {
    // Released however the filter ends.
    struct Libera {
        // Declared before the dialog is created, so its destructor runs on a normal return and on
        // an exception alike. The null test covers a creation that failed, and resetting the
        // pointer keeps a freed dialog from being used again.
        TF_EntryGrid5* w;
        ~Libera() {
            if (w->F_FiltroGlobal2) w->F_FiltroGlobal2->Free();
            w->F_FiltroGlobal2 = nullptr;
        }
    } libera{this};
    F_FiltroGlobal2 = framework::CreateForm<TF_FiltroGlobal2>(this);
    // Brings back the criteria of the last confirmed filter; on the first use there are no rows to
    // copy.
    CopiaRegistros(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(*MainTable);
    // A cancelled dialog leaves the saved criteria as they were. The copy has to happen here,
    // while the dialog and its query still exist.
    if (F_FiltroGlobal2->OK) CopiaRegistros(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
}

// The destination comes first in the argument list. Closing and reopening it discards the rows
// held in memory: for Q_Criterio_Filtro2 the statement returns none, so the copy replaces the old
// criteria and does not add to them. The source has to be open already.
void TF_EntryGrid5::CopiaRegistros(db::Query& destino, db::Query& origem) {
    destino.close();
    destino.open();
    const int n = std::min(destino.fieldCount(), origem.fieldCount());
    // Walks the source's own cursor and leaves it at the end. An empty source skips the loop and
    // leaves the destination as it was reopened.
    for (origem.first(); !origem.eof(); origem.next()) {
        destino.append();
        try {
            for (int i = 0; i < n; ++i) destino.field(i).setValue(origem.field(i).value());
            destino.post();
        } catch (...) {
            destino.cancel();  // no half-copied row stays behind
            // Only the failing row is cancelled; rows posted before it remain in the destination
            // while the error goes on to the caller.
            throw;
        }
    }
}

void TF_EntryGrid5::B_PrintClick() {
    const QString titulo = siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")) + windowTitle();
    // The first grid that is set is printed, and without one nothing happens. The plain grid has a
    // listing type of its own here, Grade5.
    if (Grid) ImprimeListagem(Grid, titulo, TipoListagem::Grade5);
    else if (cxGridTV) ImprimeListagem(cxGridTV, titulo, TipoListagem::TabelaSuite);
    else if (cxGridBandTV) ImprimeListagem(cxGridBandTV, titulo, TipoListagem::BandasSuite);
}

// Each item clicks its button, so the action lives in one place. Qt ignores click() on a disabled
// button but not on a hidden one.
void TF_EntryGrid5::Novo1Click() { B_Novo->click(); }
void TF_EntryGrid5::Altera1Click() { B_Altera->click(); }
void TF_EntryGrid5::Exclui1Click() { B_Exclui->click(); }
void TF_EntryGrid5::Filtro1Click() { B_Filtro->click(); }
void TF_EntryGrid5::Imprime1Click() { B_Print->click(); }
void TF_EntryGrid5::Sair1Click() { B_Sair->click(); }

void TF_EntryGrid5::CliqueTitulo(ui::DBGrid* grid, int column) {
    if (!grid) return;
    // No direction is passed, so each click sorts ascending and clicking the same title again does
    // not reverse it.
    ordenaConsulta(grid->query(), grid->fieldNameAt(column), {});
}

// The direction is remembered in the header's arrow, not in the SQL. Column 3 without an arrow
// sorts ASC and gets the ascending arrow; the next click finds that arrow and sorts DESC; moving
// to column 5 starts at ASC again.
void TF_EntryGrid5::CliqueTituloCxGrid(ui::DBGrid* view) {
    if (!view) return;
    // The column is the grid's selected one, so the clicked title's column has to be selected
    // before this is called.
    const int coluna = view->selectedIndex();
    QHeaderView* titulos = view->horizontalHeader();
    const bool ascendente = titulos->isSortIndicatorShown() && titulos->sortIndicatorSection() == coluna &&
                            titulos->sortIndicatorOrder() == Qt::AscendingOrder;
    ordenaConsulta(view->query(), view->fieldNameAt(coluna),
                   ascendente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The arrow moves only after the query has reopened; if that throws, it still shows the
    // earlier order.
    titulos->setSortIndicatorShown(true);
    titulos->setSortIndicator(coluna, ascendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}
