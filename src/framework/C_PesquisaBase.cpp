#include "framework/C_PesquisaBase.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QScreen>
#include <algorithm>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarStrip.h"

namespace {
const int kLarguraMinima = 620;
const int kAlturaMinima = 420;
// The widest a column grows to show its texts, in average characters.
const int kCaracteresPorColuna = 60;
}  // namespace

QString IdentificadorSql(const QString& nome) {
    QString inner = nome;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString LiteralSql(const QString& texto) {
    QString inner = texto;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

TF_PesquisaBase::TF_PesquisaBase(QWidget* parent, MenuPrincipal menu) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    resize(kLarguraMinima, kAlturaMinima);

    const ui::ToolBarStrip strip = ui::makeToolBarStrip(this);
    ToolBar1 = strip.toolBar;
    B_OK = ToolBar1->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, QStringLiteral("ok"));
    B_Cancela = ToolBar1->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {},
                                    QStringLiteral("cancela"));

    Panel1 = new ui::Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    Query = new db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->setAutoCalcFields(false);
    Query->setExecMode(db::ExecMode::ReadOnly);
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    // Columns as wide as their texts (within reason), and a text still too
    // wide loses its middle, not its end: rows whose names differ only at
    // the end never read the same.
    DBGrid1->setFitColumnsToContents(DBGrid1->fontMetrics().averageCharWidth() * kCaracteresPorColuna);
    DBGrid1->setTextElideMode(Qt::ElideMiddle);
    DBGrid1->setDataSource(DataSource1);

    PopupMenu1 = new ui::PopupMenu(DBGrid1, QStringLiteral("PopupMenu1"));
    if (menu == MenuPrincipal::NaJanela) PopupMenu1->attachTo(this);
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), Qt::Key_F3, [this] {
        if (QAbstractButton* b = BotaoPesquisa(); b && b->isEnabled()) b->click();
    });
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return, B_OK);
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape, B_Cancela);

    ui::bind(B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
    ui::bind(B_Cancela, &QAbstractButton::clicked, this, [this] { B_CancelaClick(); });
    ui::bind(DBGrid1, &ui::DBGrid::dblClick, this, [this] { DBGrid1DblClick(); });

    criaTraducoes();

    corpo_ = new QVBoxLayout(this);
    corpo_->setContentsMargins(0, 0, 0, 0);
    corpo_->setSpacing(0);
    corpo_->addWidget(strip.panel);
    corpo_->addWidget(Panel1);
    corpo_->addWidget(DBGrid1, 1);
}

// The grid lets go of the data source before the query it observes goes.
TF_PesquisaBase::~TF_PesquisaBase() { DBGrid1->setDataSource(nullptr); }

// The captions of every search dialog in the module's three languages
// (Portuguese, Spanish, English); a name a dialog lacks is skipped. The
// operators of the column search stay as they are: they are the search's
// own vocabulary.
void TF_PesquisaBase::criaTraducoes() {
    siLang_Pesquisa = new ui::LangComponent(this);
    siLang_Pesquisa->setObjectName(QStringLiteral("siLang_Pesquisa"));
    siLang_Pesquisa->addTexts({
        {"", "windowTitle", "Pesquisa ", "Búsqueda ", "Search "},
        {"B_Cancela", "text", "&Cancela", "&Cancelar", "&Cancel"},
        {"Label1", "text", "Modo de Pesquisa:", "Modo de búsqueda:", "Search mode:"},
        {"RadioButton1", "text", "Conteúdo", "Contenido", "Contains"},
        {"RadioButton2", "text", "Iniciado por", "Iniciado por", "Starts with"},
        {"RadioButton3", "text", "Finalizado por", "Terminado en", "Ends with"},
        {"B_Pesquisa", "text", "&Pesquisar", "&Buscar", "&Search"},
        {"B_Localiza", "text", "&Localizar", "&Localizar", "&Find"},
        {"RadioMaiuscula", "text", "&Maiúsculas", "&Mayúsculas", "&Upper case"},
        {"RadioMinuscula", "text", "Mi&núsculas", "Mi&núsculas", "&Lower case"},
        {"RadioIdentico", "text", "&Idêntico", "&Idéntico", "&Exact"},
        {"Pesquisar1", "text", "&Pesquisar", "&Buscar", "&Search"},
        {"Cancela1", "text", "Cancela", "Cancelar", "Cancel"},
        {"Pesquisar2", "text", "&Localizar", "&Localizar", "&Find"},
    });
}

int TF_PesquisaBase::Executa() {
    // The derived dialog's controls exist by now: every caption follows the
    // language in force.
    siLang_Pesquisa->apply();
    confirmado_ = false;
    FormShow();
    if (confirmado_) return ui::mrOk;
    AjustaTamanho();
    return ui::ModalRunner::exec(this);
}

// Wide enough for every column of the list and for the search controls,
// tall enough for a screenful of rows, never beyond nine tenths of the
// screen; centred where it was, or on the screen the first time.
void TF_PesquisaBase::AjustaTamanho() {
    const QScreen* tela = screen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1280, 800);
    const int largura = std::max({kLarguraMinima, DBGrid1->contentsWidth(), Panel1->isVisibleTo(this)
                                                                                 ? Panel1->sizeHint().width()
                                                                                 : 0,
                                  ToolBar1->sizeHint().width()});
    const int altura = std::max(height(), kAlturaMinima);
    resize(std::min(largura, area.width() * 9 / 10), std::min(altura, area.height() * 9 / 10));
    if (!isVisible()) move(area.center() - rect().center());
}

void TF_PesquisaBase::B_OKClick() {
    confirmado_ = true;
    ui::ModalRunner::finish(this, ui::mrOk);
}

void TF_PesquisaBase::DBGrid1DblClick() { B_OK->click(); }

void TF_PesquisaBase::B_CancelaClick() { ui::ModalRunner::finish(this, ui::mrCancel); }

QWidget* TF_PesquisaBase::FocoInicial() { return DBGrid1; }

void TF_PesquisaBase::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QWidget* w = FocoInicial();
    if (!w || !w->isVisibleTo(this) || !w->isEnabled()) w = DBGrid1;
    w->setFocus();
}

// The close box hides the dialog without a result, which a modal run reads
// as Cancel; the dialog's own reject is not involved.
void TF_PesquisaBase::closeEvent(QCloseEvent* e) { e->accept(); }

// Esc that no control took cancels, as B_Cancela does.
void TF_PesquisaBase::reject() { B_Cancela->click(); }
