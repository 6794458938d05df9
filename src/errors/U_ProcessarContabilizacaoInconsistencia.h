#pragma once
// "Inconsistências Contábeis": the accounting inconsistencies that the
// server recorded for a failed online accounting, in a read-only grid with
// a row count, and their report for the printer.
#include <functional>

#include "framework/C_Global_Form5.h"

namespace db {
class DataSource;
class Query;
}  // namespace db

namespace report {
class Label;
class Report;
}  // namespace report

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    // Reads the current company's name and the server date into the report's
    // header texts.
    void FormCreate() override;
    // Prints Relatorio on the printer, without preview.
    virtual void B_ImprimeClick();

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    db::Query* Q_Inconsistencia = nullptr;
    db::DataSource* DS_Inconsistencia = nullptr;
    ui::DBGrid* cxGrid1 = nullptr;
    ui::SpeedButton* B_Imprime = nullptr;
    report::Report* Relatorio = nullptr;
    // The report's two header texts, "-" until the report is laid out.
    report::Label* L_Empresa = nullptr;
    report::Label* L_Periodo = nullptr;

    // How B_ImprimeClick sends the report to the printer: the system's
    // default printer unless replaced (tests lay the report out instead).
    static std::function<void(report::Report&)> printRunner;

private:
    void buildGrid();
    void buildReport();
    void translate();
};
