#pragma once
// The printed requisition, TF_Imprime_Requisicao: the frame of
// TF_Relatorio_Default over the items of one requisition.
//
//   page header    logo, "Requisição : " + the requisition's text as the
//                  title, and for an employee requisition "Funcionário:"
//                  with the employee's name (QRLabel17, QRLabel18)
//   column header  "Data :", "Solicitante :" and "Atendida :" ("Sim",
//                  "Não" or "Cancelada") of the requisition, then the item
//                  column titles and a line
//   detail         one line per item, in the item dataset's order
//   summary        "Total de Itens :" with the number of item lines printed
//   page footer    the frame's issue date and page number
//
// Quantities print with thousands separators and three decimals, the value
// with two. The report reads the header row and the items in place: the
// windows' current rows do not move while it prints.
#include <QList>
#include <QString>

#include "framework/U_Relatorio_Default.h"

namespace db {
class Query;
}
namespace report {
class DBText;
class SysData;
}  // namespace report

// One item column of the print.
struct TColunaRequisicao {
    const char* titulo;
    const char* campo;  // of the item dataset
    Qt::Alignment alinhamento;
    const char* mascara;  // empty: the field's own text
    int largura;
};

// The item columns, left to right.
extern const QList<TColunaRequisicao> kColunasRequisicao;

class TF_Imprime_Requisicao : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Imprime_Requisicao(QObject* parent = nullptr);

    // Fills the report for the current row of `requisicao` (a row of the
    // requisition list) over `itens`; `funcionarios`: the list shows
    // employee requisitions, so the employee line prints with the name read
    // from the database.
    void Preenche(db::Query& requisicao, db::Query& itens, bool funcionarios);

    // Prints a requisition from its window: a report owned by `dono` is
    // filled and its preview shown, from which the user prints or saves a
    // PDF; the report is freed afterwards, also when the preview fails.
    // A requisition without items shows nothing and says nothing.
    static void Imprime(QObject* dono, db::Query& requisicao, db::Query& itens, bool funcionarios);

    report::Label* QRLabel17;  // "Funcionário:"
    report::Label* QRLabel18;  // the employee's name

    report::Band* ColumnHeaderBand1;
    report::DBText* QRDBTextData;
    report::DBText* QRDBTextSolicitante;
    report::DBText* QRDBTextAtendida;
    report::Band* DetailBand1;
    // The item texts, in the order of kColunasRequisicao.
    QList<report::DBText*> colunas;
    report::Band* SummaryBand1;
    report::SysData* QRSysDataTotal;  // the item lines printed
};
