#include "requisitions/U_PesquisaMaterial.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QVBoxLayout>
#include <cmath>

#include "database/U_Rotinas.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/SpeedButton.h"

namespace {

// A grid column of a field with its caption, width and display format.
db::GridColumn coluna(const QString& campo, const QString& titulo, int largura, const QString& formato = {}) {
    db::GridColumn c;
    c.fieldName = campo;
    c.caption = titulo;
    c.width = largura;
    c.displayFormat = formato;
    return c;
}

// Tall enough for a screenful of materials above the stock list.
const int kAltura = 600;
const int kAlturaEstoque = 170;
}  // namespace

TF_PesquisaMaterial::TF_PesquisaMaterial(QWidget* parent) : TF_PesquisaGlobal2(parent) {
    setObjectName(QStringLiteral("F_PesquisaMaterial"));
    setWindowTitle(QStringLiteral("Pesquisa Material"));
    resize(width(), kAltura);

    Q_Estoque = new db::Query(this);
    Q_Estoque->setObjectName(QStringLiteral("Q_Estoque"));
    Q_Estoque->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Estoque->setSql(pesquisamaterial::sql::kEstoque);
    DS_Estoque = new db::DataSource(this);
    DS_Estoque->setObjectName(QStringLiteral("DS_Estoque"));
    DS_Estoque->setDataSet(Q_Estoque);
    DS_Estoque->setAutoEdit(false);

    GBX_Estoque = new QGroupBox(QStringLiteral("Estoque Disponível"), this);
    GBX_Estoque->setObjectName(QStringLiteral("GBX_Estoque"));
    GBX_Estoque->setMinimumHeight(kAlturaEstoque);
    GridEstoqueMateriais = new ui::DBGrid(GBX_Estoque);
    GridEstoqueMateriais->setObjectName(QStringLiteral("GridEstoqueMateriais"));
    GridEstoqueMateriais->setReadOnly(true);
    GridEstoqueMateriais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEstoqueMateriais->setColumns({
        coluna(QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("Código"), 85),
        coluna(QStringLiteral("NOME"), QStringLiteral("Almoxarifado"), 322),
        coluna(QStringLiteral("ESTOQUE_DISPONIVEL"), QStringLiteral("Disponível"), 119),
    });
    GridEstoqueMateriais->setDataSource(DS_Estoque);
    auto* caixa = new QVBoxLayout(GBX_Estoque);
    caixa->setContentsMargins(4, 4, 4, 4);
    caixa->addWidget(GridEstoqueMateriais);
    Corpo()->addWidget(GBX_Estoque);

    // The stock list follows the search list's current row: on every move
    // and every time the list is opened again (a word search, a sort).
    for (auto sinal : {&db::DataSource::scrolled, &db::DataSource::dataSetChanged})
        ui::bind(DataSource1, sinal, this, [this] { DataSource1DataChange(); });
    ui::bind(GridEstoqueMateriais, &ui::DBGrid::cellClick, this,
             [this](int row, int) { EstoqueMateriaisDBTVCellClick(row); });

    siLang_PesquisaMaterial = new ui::LangComponent(this);
    siLang_PesquisaMaterial->setObjectName(QStringLiteral("siLang_PesquisaMaterial"));
    siLang_PesquisaMaterial->addTexts({
        {"", "windowTitle", "Pesquisa Material", "Búsqueda de Material", "Material Search"},
        {"GBX_Estoque", "title", "Estoque Disponível", "Existencia Disponible", "Available Stock"},
    });
    siLang_PesquisaMaterial->addCustom([this](int idioma) {
        static const QStringList titulos[] = {
            {QStringLiteral("Código"), QStringLiteral("Almoxarifado"), QStringLiteral("Disponível")},
            {QStringLiteral("Código"), QStringLiteral("Almacén"), QStringLiteral("Disponible")},
            {QStringLiteral("Code"), QStringLiteral("Warehouse"), QStringLiteral("Available")},
        };
        const QStringList& t = titulos[(idioma >= 1 && idioma <= 3) ? idioma - 1 : 0];
        for (int i = 0; i < t.size(); ++i) {
            db::GridColumn c = GridEstoqueMateriais->column(i);
            c.caption = t.at(i);
            GridEstoqueMateriais->setColumn(i, c);
        }
    });
    siLang_PesquisaMaterial->apply();
}

// The stock grid lets go of its source before the query goes.
// The search list's handlers let go before the base deletes its query: the
// query's end announces a change, and this dialog is no longer whole then.
TF_PesquisaMaterial::~TF_PesquisaMaterial() {
    DataSource1->disconnect(this);
    GridEstoqueMateriais->setDataSource(nullptr);
}

void TF_PesquisaMaterial::FormShow() {
    TF_PesquisaGlobal2::FormShow();
    // The shared search captions were applied just before: this dialog's own
    // title and captions go over them.
    siLang_PesquisaMaterial->apply();
}

void TF_PesquisaMaterial::DataSource1DataChange() {
    // A closed list (the dialog has returned) leaves the stock list as the
    // caller last saw it.
    if (!Query->isActive()) return;
    Q_Estoque->close();
    Q_Estoque->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(FCodigoEmpresa != 0 ? FCodigoEmpresa : EmpresaCorrente());
    db::Param& material = Q_Estoque->paramByName(QStringLiteral("MATERIAL"));
    const db::Field* campo = Query->isEmpty() ? nullptr : Query->findField(QStringLiteral("Material"));
    if (campo && !campo->isNull()) material.setValue(campo->value());
    else material.clear();
    Q_Estoque->open();
}

void TF_PesquisaMaterial::B_OKClick() {
    TF_PesquisaGlobal2::B_OKClick();
    const bool comEstoque = Q_Estoque->isActive() && !Q_Estoque->isEmpty();
    FCodigoAlmoxarifado =
        comEstoque ? Q_Estoque->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asString() : QString();
    const db::Field* material =
        Query->isActive() && !Query->isEmpty() ? Query->findField(QStringLiteral("Material")) : nullptr;
    FCodigoMaterial = material ? material->asString() : QString();
    FQuantidadeMaterial =
        comEstoque ? ArredondaQuantidade(Q_Estoque->fieldByName(QStringLiteral("ESTOQUE_DISPONIVEL")).asFloat()) : 0;
}

void TF_PesquisaMaterial::EstoqueMateriaisDBTVCellClick(int row) {
    if (row < 0 || row >= Q_Estoque->recordCount()) return;
    Q_Estoque->setRecNo(row + 1);
    B_OK->click();
}

int TF_PesquisaMaterial::ArredondaQuantidade(double quantidade) {
    // Round half to even, whatever rounding mode the process is in.
    const double baixo = std::floor(quantidade);
    const double resto = quantidade - baixo;
    double inteiro = baixo;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(baixo, 2.0) != 0)) inteiro = baixo + 1;
    return static_cast<int>(inteiro);
}
