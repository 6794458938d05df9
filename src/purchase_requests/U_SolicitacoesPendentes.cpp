/*
 * Builds a read-only grid over one parameterised query and refills it for the material the caller
 * names. The constructor wires query, data source and grid but opens nothing; rows appear once
 * atualiza_Grid has bound its six parameters and opened the query, which in turn runs the
 * after-open handler that formats the quantity. Column titles are set again by position when a
 * language is applied, so the column order in the constructor and the title lists in criaTraducoes
 * have to match.
 */
#include "purchase_requests/U_SolicitacoesPendentes.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra_Sql.h"

// Sets up the window in dependency order: the query has its SQL, field type and handler before it
// is given to the data source, and the columns exist before criaTraducoes, whose callback
// addresses them by index.
TF_SolicitacoesPendentes::TF_SolicitacoesPendentes(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_SolicitacoesPendentes"));
    setWindowTitle(QStringLiteral("Solicitações Pendentes"));
    resize(560, 320);
    B_Localiza->hide();
    b_detalhe->hide();
    b_imprime->hide();

    Q_SolicitacoesPendentes = new db::Query(this);
    Q_SolicitacoesPendentes->setObjectName(QStringLiteral("Q_SolicitacoesPendentes"));
    Q_SolicitacoesPendentes->setSql(solicitacaocompra::sql::kSolicitacoesPendentes);
    Q_SolicitacoesPendentes->setFieldType(QStringLiteral("DATA"), db::FieldType::DateTime);
    Q_SolicitacoesPendentes->afterOpen = [this](db::Query&) { Q_SolicitacoesPendentesAfterOpen(); };
    DS_SolicitacoesPendentes = new db::DataSource(this);
    DS_SolicitacoesPendentes->setObjectName(QStringLiteral("DS_SolicitacoesPendentes"));
    DS_SolicitacoesPendentes->setDataSet(Q_SolicitacoesPendentes);

    cxGrid1 = new ui::DBGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1;
    cxGrid1->setDataSource(DS_SolicitacoesPendentes);
    cxGrid1->setReadOnly(true);
    // Field names are plain ASCII, so Latin-1 reads them correctly; titles such as "Número" hold
    // accents and have to be read as UTF-8.
    auto coluna = [](const char* campo, const char* titulo, int largura) {
        db::GridColumn c;
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.width = largura;
        return c;
    };
    db::GridColumn quantidade = coluna("QUANTIDADE", "Quantidade", 110);
    quantidade.footer = db::FooterKind::Sum;
    quantidade.footerFormat = QStringLiteral(" ,0.00;- ,0.00");
    cxGrid1->setColumns({coluna("CODIGO_EMPRESA", "Empresa", 70), coluna("DATA", "Data", 135),
                         coluna("ANO_SOLICITACAO", "Ano", 60), coluna("NUMERO_SOLICITACAO", "Número", 90),
                         quantidade});
    // Captures the window, so the handler can pass its own grid along with the clicked column to
    // the inherited CliqueTitulo.
    ui::bind(cxGrid1, &ui::DBGrid::titleClick, this, [this](int c, const QString&) { CliqueTitulo(cxGrid1, c); });
    clientLayout()->addWidget(cxGrid1, 1);
    criaTraducoes();
}

// Query, data source, grid and language component were created with the window as parent, so
// nothing is deleted by hand here.
TF_SolicitacoesPendentes::~TF_SolicitacoesPendentes() = default;

void TF_SolicitacoesPendentes::criaTraducoes() {
    siLang_SolicitacoesPendentes = new ui::LangComponent(this);
    siLang_SolicitacoesPendentes->setObjectName(QStringLiteral("siLang_SolicitacoesPendentes"));
    siLang_SolicitacoesPendentes->addTexts({
        {"", "windowTitle", "Solicitações Pendentes", "Solicitudes Pendientes", "Pending Requests"},
    });
    siLang_SolicitacoesPendentes->addCustom([this](int idioma) {
        static const QStringList titulos[] = {
            {QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Ano"), QStringLiteral("Número"),
             QStringLiteral("Quantidade")},
            {QStringLiteral("Empresa"), QStringLiteral("Fecha"), QStringLiteral("Año"), QStringLiteral("Número"),
             QStringLiteral("Cantidad")},
            {QStringLiteral("Company"), QStringLiteral("Date"), QStringLiteral("Year"), QStringLiteral("Number"),
             QStringLiteral("Quantity")},
        };
        // Languages 1 to 3 pick lists 0 to 2; another number, such as 0 or 7, falls back to the
        // Portuguese titles.
        const QStringList& t = titulos[(idioma >= 1 && idioma <= 3) ? idioma - 1 : 0];
        for (int i = 0; i < t.size(); ++i) {
            // Changes the caption on a copy of the column and puts it back, so field name, width
            // and the footer sum survive a change of language.
            db::GridColumn c = cxGrid1->column(i);
            c.caption = t.at(i);
            cxGrid1->setColumn(i, c);
        }
    });
    siLang_SolicitacoesPendentes->apply();
}

void TF_SolicitacoesPendentes::atualiza_Grid(double p_codigo_material, double p_codigo_empresa,
                                             double p_codigo_almoxarifado, const QDate& p_data_base,
                                             double p_ano_solicitacao, double p_numero_solicitacao) {
    db::Query& q = *Q_SolicitacoesPendentes;
    // Closed first so that the new values take effect on a fresh run; the window can therefore be
    // refilled for another material.
    q.close();
    q.paramByName(QStringLiteral("p_codigo_material")).setValue(p_codigo_material);
    q.paramByName(QStringLiteral("p_codigo_empresa")).setValue(p_codigo_empresa);
    q.paramByName(QStringLiteral("p_codigo_almoxarifado")).setValue(p_codigo_almoxarifado);
    q.paramByName(QStringLiteral("p_data_base")).setValue(p_data_base);
    q.paramByName(QStringLiteral("p_ano_solicitacao")).setValue(p_ano_solicitacao);
    q.paramByName(QStringLiteral("p_numero_solicitacao")).setValue(p_numero_solicitacao);
    q.open();
}

void TF_SolicitacoesPendentes::Q_SolicitacoesPendentesAfterOpen() {
    // Done after each open, when the field is there to be formatted. The footer total has its own
    // pattern in the constructor, so a change in decimals concerns both places.
    Q_SolicitacoesPendentes->fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(QStringLiteral("###,##0.00"));
}
