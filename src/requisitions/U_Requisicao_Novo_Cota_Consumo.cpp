/*
 * Builds a read-only window that lists the requisitions behind a consumption quota and fills it
 * from one of two queries. The constructor prepares both queries without opening them and leaves
 * the grid's data source without a dataset. Each call to abre then picks a query, binds the filter
 * to it, attaches it to the grid and opens it. Both results share the same six columns, so both
 * statements have to return those field names.
 */
#include "requisitions/U_Requisicao_Novo_Cota_Consumo.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/LanguageDispatcher.h"
#include "requisitions/RegrasAprovacao.h"
#include "requisitions/U_Aprovar_Requisicao_Novo_Sql.h"

namespace {

db::GridColumn coluna(const QString& campo, const QString& titulo, int largura, const QString& formato = {}) {
    db::GridColumn c;
    c.fieldName = campo;
    c.caption = titulo;
    c.width = largura;
    c.displayFormat = formato;
    return c;
}

// Both queries go through here so that their two date columns get the same DateTime type before
// either is opened. dono is passed as the parent.
db::Query* consulta(QObject* dono, const char* nome, const QStringList& sql) {
    auto* q = new db::Query(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    q->setFieldType(QStringLiteral("data_saldo"), db::FieldType::DateTime);
    q->setFieldType(QStringLiteral("data_requisicao"), db::FieldType::DateTime);
    return q;
}

}  // namespace

TF_Requisicao_Novo_Cota_Consumo::TF_Requisicao_Novo_Cota_Consumo(QWidget* parent) : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_Requisicao_Novo_Cota_Consumo"));
    setWindowTitle(QStringLiteral("Detalhes Cota Consumo"));
    resize(640, 360);
    Q_Consumido = consulta(this, "Q_Consumido", aprovacao::sql::kConsumido);
    Q_NaoRetirado = consulta(this, "Q_NaoRetirado", aprovacao::sql::kNaoRetirado);
    DS_Detalhes = new db::DataSource(this);
    DS_Detalhes->setObjectName(QStringLiteral("DS_Detalhes"));
    DS_Detalhes->setAutoEdit(false);
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({
        coluna(QStringLiteral("numero_requisicao"), QStringLiteral("Requisição"), 80),
        coluna(QStringLiteral("ano_requisicao"), QStringLiteral("Ano"), 50),
        coluna(QStringLiteral("data_saldo"), QStringLiteral("Data Consumo"), 90),
        coluna(QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 90, QStringLiteral(",0.00")),
        coluna(QStringLiteral("solicitante"), QStringLiteral("Solicitante"), 140),
        coluna(QStringLiteral("data_requisicao"), QStringLiteral("Data Requisição"), 100),
    });
    DBGrid1->setDataSource(DS_Detalhes);
    clientLayout()->addWidget(DBGrid1, 1);

    auto* lang = new ui::LangComponent(this);
    lang->setObjectName(QStringLiteral("siLang_Requisicao_Novo_Cota_Consumo"));
    lang->addTexts({
        {"", "windowTitle", "Detalhes Cota Consumo", "Detalles Cuota Consumo", "Consumption Quota Details"},
        {"B_Sair", "text", "&Sair", "&Salir", "E&xit"},
    });
    // Column captions are rewritten by this callback, separately from the texts above. Rows of
    // kTitulos are matched to grid columns by position, so a column added, removed or moved in
    // setColumns needs the same change here and in the loop's limit of 6.
    lang->addCustom([this](int idioma) {
        static const char* const kTitulos[][3] = {
            {"Requisição", "Requisición", "Requisition"},
            {"Ano", "Año", "Year"},
            {"Data Consumo", "Fecha Consumo", "Consumption Date"},
            {"Quantidade", "Cantidad", "Quantity"},
            {"Solicitante", "Solicitante", "Requester"},
            {"Data Requisição", "Fecha Requisición", "Requisition Date"},
        };
        // Languages 1 to 3 become indexes 0 to 2, so 2 gives "Año"; any other value, such as 0 or
        // 4, falls back to the Portuguese captions.
        const int i = idioma >= 1 && idioma <= 3 ? idioma - 1 : 0;
        for (int c = 0; c < 6; ++c) {
            // The whole column is read, changed and written back so that its field, width and
            // number format survive the new caption.
            db::GridColumn col = DBGrid1->column(c);
            col.caption = QString::fromUtf8(kTitulos[c][i]);
            DBGrid1->setColumn(c, col);
        }
    });
    lang->apply();
}

// The chosen query is closed first, so a repeated call runs it again with the new filter values.
void TF_Requisicao_Novo_Cota_Consumo::abre(bool consumido, const Filtro& f) {
    db::Query* q = consumido ? Q_Consumido : Q_NaoRetirado;
    const aprovacao::Periodo periodo{f.mes_inicial, f.mes_final};
    q->close();
    q->paramByName(QStringLiteral("codigo_empresa")).setValue(f.codigo_empresa);
    q->paramByName(QStringLiteral("codigo_objeto_custo")).setValue(f.codigo_objeto_custo);
    q->paramByName(QStringLiteral("codigo_material")).setValue(f.codigo_material);
    q->paramByName(QStringLiteral("data_inicial")).setValue(aprovacao::inicioDoPeriodo(f.ano, periodo));
    q->paramByName(QStringLiteral("data_final")).setValue(aprovacao::fimDoPeriodo(f.ano, periodo));
    // Only Q_Consumido takes the year as a separate parameter; for Q_NaoRetirado it counts only
    // through the two dates.
    if (consumido) q->paramByName(QStringLiteral("ano")).setValue(f.ano);
    DS_Detalhes->setDataSet(q);
    q->open();
}
