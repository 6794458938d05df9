/*
 * Lays out and fills the printed requisition. The constructor places the labels and data texts
 * without needing data; Preenche then ties them to the two queries and sets the title and the
 * employee's name, and Imprime runs both and shows the preview. Two datasets feed one report: the
 * items drive the detail lines, while three texts of the column header read the requisition's row.
 * The column table decides the titles, fields, masks and positions of the item columns, so heading
 * and detail stay aligned.
 */
#include "requisitions/U_Imprime_Requisicao.h"

#include <cmath>
#include <memory>

#include "database/U_Rotinas.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Shape.h"
#include "platform/report/SysData.h"
#include "requisitions/U_Imprime_Requisicao_Sql.h"

// The order here is also the order of colunas, and the constructor reaches the material name as
// colunas[1]: a column put before it means changing that index. Titles and field names are decoded
// as UTF-8, masks as Latin-1, so masks should stay plain ASCII.
const QList<TColunaRequisicao> kColunasRequisicao{
    {"Código", "CODIGO_MATERIAL", Qt::AlignLeft, "", 48},
    {"Material", "Nome Material", Qt::AlignLeft, "", 170},
    {"Obj. Custo", "CODIGO_OBJETO_CUSTO", Qt::AlignRight, "", 56},
    {"Almox.", "CODIGO_ALMOXARIFADO", Qt::AlignRight, "", 40},
    {"Quantidade", "QUANTIDADE_DIGITADA", Qt::AlignRight, ",0.000", 76},
    {"Un.", "CODIGO_UNIDADE_DIGITADA", Qt::AlignLeft, "", 28},
    {"Quantidade Principal", "QUANTIDADE_REQUISITADA", Qt::AlignRight, ",0.000", 118},
    {"Un.", "CODIGO_UNIDADE_MEDIDA", Qt::AlignLeft, "", 28},
    {"Valor", "VALOR_SAIDA", Qt::AlignRight, ",0.00", 106},
};

namespace {

// Item columns sit this far apart; the last ends at the band's right edge
// on the standing page (8 gaps + the widths above = 718).
constexpr int kEspaco = 6;
// The height of one text line, shared by labels, data texts and the detail band.
constexpr int kLinha = 16;

QFont fonteDoRelatorio() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.0);
    return f;
}

// Adds a label one line high to the band, bold unless told otherwise. The band owns placement only
// through the numbers given here, so a caller that passes width 0 has to set the width itself
// afterwards.
report::Label* rotulo(report::Band* b, const QString& nome, const QString& texto, int left, int top, int largura,
                      bool negrito = true) {
    report::Label* l = b->addLabel(nome, texto, left, top, largura, kLinha);
    l->setBold(negrito);
    return l;
}

}  // namespace

TF_Imprime_Requisicao::TF_Imprime_Requisicao(QObject* parent) : TF_Relatorio_Default(parent) {
    using report::BandKind;
    setObjectName(QStringLiteral("F_Imprime_Requisicao"));
    const int largura = bandWidth();

    // Page header: the employee line between the title and the line.
    QRBand2->setHeight(68);
    // The employee line takes 42 to 58 (42 + 16), the rule sits at 62 and the band ends at 68, so
    // the three do not overlap.
    QRShape1->setTop(62);
    const int esquerda = QRLabel1->left();  // beside the logo, under the title
    QRLabel17 = rotulo(QRBand2, QStringLiteral("QRLabel17"), QStringLiteral("Funcionário:"), esquerda, 42, 0);
    // The label is created with width 0 because its font is known only then. A text measured at
    // 61.3 gets 62 + 4 = 66, and the name starts 4 after its right end and takes the rest of the
    // band.
    QRLabel17->setWidth(static_cast<int>(
        std::ceil(report::TextPrintable::measure(QRLabel17->font(), QRLabel17->caption()).width()) + 4));
    QRLabel18 = rotulo(QRBand2, QStringLiteral("QRLabel18"), QString(), QRLabel17->right() + 4, 42,
                       largura - QRLabel17->right() - 4, false);
    // Off until Preenche decides: a requisition that is not an employee's prints without this
    // line.
    for (report::Label* l : {QRLabel17, QRLabel18}) {
        l->setEnabled(false);
        l->setVisible(false);
    }

    ColumnHeaderBand1 = addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"));
    // Three layers fit in the 44: the requisition's data at 2 to 18, the column titles at 22 to 38
    // and the line at 39 to 43.
    ColumnHeaderBand1->setHeight(44);
    ColumnHeaderBand1->setFont(fonteDoRelatorio());
    rotulo(ColumnHeaderBand1, QStringLiteral("QRLabel2"), QStringLiteral("Data :"), 0, 2, 40);
    QRDBTextData = ColumnHeaderBand1->addDBText(QStringLiteral("QRDBTextData"), QStringLiteral("DATA"), 42, 2, 80, kLinha);
    QRDBTextData->setMask(QStringLiteral("dd/mm/yyyy"));
    rotulo(ColumnHeaderBand1, QStringLiteral("QRLabel3"), QStringLiteral("Solicitante :"), 150, 2, 72);
    QRDBTextSolicitante = ColumnHeaderBand1->addDBText(QStringLiteral("QRDBTextSolicitante"),
                                                       QStringLiteral("SOLICITANTE"), 224, 2, 160, kLinha);
    rotulo(ColumnHeaderBand1, QStringLiteral("QRLabel7"), QStringLiteral("Atendida :"), 410, 2, 62);
    QRDBTextAtendida = ColumnHeaderBand1->addDBText(QStringLiteral("QRDBTextAtendida"), QStringLiteral("ATENDIDA"),
                                                    474, 2, 90, kLinha);

    DetailBand1 = addBand(BandKind::Detail, QStringLiteral("DetailBand1"));
    DetailBand1->setHeight(kLinha);
    DetailBand1->setFont(fonteDoRelatorio());
    int left = 0;
    // Title and detail text of a column share left, width and alignment. The left edges come out
    // as 0, 54, 230, 292, 338, 420, 454, 578 and 612, and the last column ends at 612 + 106 = 718.
    for (int i = 0; i < kColunasRequisicao.size(); ++i) {
        const TColunaRequisicao& c = kColunasRequisicao[i];
        const QString n = QString::number(i + 1);
        report::Label* titulo =
            rotulo(ColumnHeaderBand1, QStringLiteral("QRLabelColuna") + n, QString::fromUtf8(c.titulo), left, 22, c.largura);
        titulo->setAlignment(c.alinhamento);
        report::DBText* t = DetailBand1->addDBText(QStringLiteral("QRDBTextColuna") + n, QString::fromUtf8(c.campo),
                                                   left, 0, c.largura, kLinha);
        t->setAlignment(c.alinhamento);
        t->setMask(QString::fromLatin1(c.mascara));
        colunas << t;
        left += c.largura + kEspaco;
    }
    // A long material name wraps and the line grows, rather than being cut.
    colunas[1]->setWordWrap(true);
    colunas[1]->setAutoStretch(true);
    ColumnHeaderBand1->addShape(QStringLiteral("QRShape3"), report::ShapeKind::HorizontalLine, 0, 39, largura, 4);

    SummaryBand1 = addBand(BandKind::Summary, QStringLiteral("SummaryBand1"));
    SummaryBand1->setHeight(22);
    SummaryBand1->setFont(fonteDoRelatorio());
    SummaryBand1->setFrameTop(true);
    rotulo(SummaryBand1, QStringLiteral("QRLabel8"), QStringLiteral("Total de Itens :"), 0, 4, 92);
    QRSysDataTotal = SummaryBand1->addSysData(QStringLiteral("QRSysDataTotal"), report::SysData::Data::DetailNumber,
                                              94, 4, 60, kLinha);
    QRSysDataTotal->setBold(true);
}

// Must run before the preview. The queries are passed by address, so they have to stay alive for
// as long as the report uses them.
void TF_Imprime_Requisicao::Preenche(db::Query& requisicao, db::Query& itens, bool funcionarios) {
    setDataSet(&itens);
    // These three stand in the column header but belong to the requisition, so they get its query
    // explicitly instead of the report's dataset of items.
    for (report::DBText* t : {QRDBTextData, QRDBTextSolicitante, QRDBTextAtendida}) t->setDataSet(&requisicao);
    const db::Field* texto = requisicao.findField(QStringLiteral("Requisição"));
    // A list without this field still prints, with "Requisição : " alone as the title.
    QRLabel1->setCaption(QStringLiteral("Requisição : ") + (texto ? texto->asString() : QString()));

    QString nome;
    if (funcionarios) {
        const db::Field* codigo = requisicao.findField(QStringLiteral("CODIGO_FUNCIONARIO"));
        if (codigo && !codigo->isNull()) {
            // The name is looked up only for an employee requisition that carries a code. A null
            // code or a code without a row leaves the name blank.
            auto q = AbreConsulta(requisicao::impressao::kNomeFuncionario,
                                  {{QStringLiteral("CODIGO_FUNCIONARIO"), codigo->asFloat()}});
            if (!q->eof()) nome = q->field(0).asString();
        }
    }
    QRLabel18->setCaption(nome);
    for (report::Label* l : {QRLabel17, QRLabel18}) {
        // The flag decides, not the lookup: an employee whose name was not found still gets the
        // "Funcionário:" line, with nothing after it.
        l->setEnabled(funcionarios);
        l->setVisible(funcionarios);
    }
}

void TF_Imprime_Requisicao::Imprime(QObject* dono, db::Query& requisicao, db::Query& itens, bool funcionarios) {
    // The report has both a QObject parent and this unique_ptr. Deleting it here takes it off the
    // parent's list of children, so it is not deleted twice.
    const auto relatorio = std::make_unique<TF_Imprime_Requisicao>(dono);
    relatorio->Preenche(requisicao, itens, funcionarios);
    if (itens.isActive() && !itens.isEmpty()) relatorio->preview();
}
