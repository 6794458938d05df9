#pragma once
// TF_FiltroGlobal2 ("Filtro", 602 x 309), the filter dialog of the
// grid-suite lists: a grid of criteria rows (connector, field, operator, one
// or two values) in Q_Criterio, an in-memory row set nothing of which
// reaches the database. On OK the dialog itself replaces the lines of the
// list query from its "/* Clausula WHERE */" marker on by the criteria,
// keeps the lines from "/* Clausula ORDER BY */" on after them, tests the
// statement and reopens the list on it.
//
// How a list uses it, once per filter:
//   auto* dlg = new TF_FiltroGlobal2(this);
//   CopiaRegistros(Q_Criterio_Filtro2, dlg->Q_Criterio);
//   dlg->Filtro(MainTable);
//   if (dlg->OK) CopiaRegistros(dlg->Q_Criterio, Q_Criterio_Filtro2);
//   dlg->Free();
// Every value reaches the statement as a literal (text quoted, numbers and
// dates checked) and the statement is tested and opened in read-only mode
// (AplicaCriterio), so there is nothing more for the list to do.
#include <QList>
#include <QString>

#include "framework/C_Filter.h"

class QLabel;
class QScrollBar;

namespace db {
class DataSource;
class UpdateSql;
}  // namespace db

namespace ui {
class DBComboBox;
class DBEdit;
class LangComponent;
}  // namespace ui

class TF_FiltroGlobal2 : public TFilter {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // Shows the dialog for `table` (which must be open). Cancel changes
    // nothing. OK rewrites and reopens `table` and sets OK when the new
    // statement runs; otherwise says "Erro no Critério de Seleção!" and
    // leaves `table` as it was. A value that is not a date or a number for
    // its field shows why and aborts silently, `table` untouched.
    void Filtro(db::Query& table);
    // Whether `sql` (the list's lines with the criteria) runs when nothing
    // can match: "AND 1 = 0" or, without criteria, "WHERE 1 = 0" added.
    bool TestaCriterio(const QStringList& sql, bool temCriterios);

    // Writes what is being typed into the current row and ends the modal
    // run with OK.
    void B_OKClick() override;
    // DBNavigator1: a new criteria row at the end; the current row deleted
    // without asking.
    void InsereCriterio();
    void ExcluiCriterio();

    QString CampoDefault;
    ParametrosFiltro ParametersValues;
    bool OK = false;

    ui::Panel* Panel2 = nullptr;
    QLabel* Label5 = nullptr;  // "Critério de Seleção"
    QLabel* Label1 = nullptr;  // "Campo"
    QLabel* Label2 = nullptr;  // "Operador"
    QLabel* Label3 = nullptr;  // "Valor"
    QWidget* DBNavigator1 = nullptr;
    ui::SpeedButton* nbInsert = nullptr;
    ui::SpeedButton* nbDelete = nullptr;
    QFrame* DBCtrlGrid1 = nullptr;
    ui::DBComboBox* DBComboBox3 = nullptr;  // CONECTOR
    ui::DBComboBox* DBComboBox1 = nullptr;  // CAMPO
    ui::DBComboBox* DBComboBox2 = nullptr;  // OPERADOR
    ui::DBEdit* DBEdit1 = nullptr;          // VALOR1
    ui::DBEdit* DBEdit2 = nullptr;          // VALOR2
    db::Query* Q_Criterio = nullptr;
    db::DataSource* DS_Criterio = nullptr;
    db::UpdateSql* Upd_Criterio = nullptr;
    db::Query* QryTeste = nullptr;
    ui::LangComponent* siLang_F_FiltroGlobal2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void criaTraducoes();
    // A message, given in Portuguese, in the user's language.
    QString traduz(const QString& portugues) const;
    void montaCabecalho();
    void montaGrade();
    // The line of one criteria row ("AND  \"CAMPO\" = 'x'"); empty when its
    // field is not one of the list's.
    QString linhaDoCriterio(const db::Query& table, bool primeira);
    // DBEdit1 and DBEdit2 take typing only where the operator has a use
    // for them (no value for NULO, a second one only for ENTRE).
    void ajustaValores();
    void operadorMudou();
    // Writes the text being typed in the value edits into the row.
    void gravaDigitacao();
    // Shows the record panels again: the current row's panel holds the
    // live controls, every other visible panel its row's values.
    void mostraPaineis();
    void clicouNoPainel(int painel, const QPoint& pos);

    struct Painel {
        QFrame* quadro = nullptr;
        QList<QLabel*> textos;  // one per column
    };
    QList<Painel> paineis_;
    QScrollBar* rolagem_ = nullptr;
    int topo_ = 0;  // row shown on the first panel
};
