#pragma once
// The word search of the dialogs that wrap a caller's statement: the user
// picks a column (ComboBox1), an operator (ComboBox2) and a case mode, types
// a value (Word_Search), and the search puts one condition on the wrapped
// statement between its "/* Clausula WHERE */" and "/* Clausula ORDER BY */"
// marker lines, replacing the condition of an earlier search. The column is
// written as a quoted identifier and the value as a quoted literal, so what
// a user types is only ever compared. A click on a column title sorts the
// list by that column.
#include <QStringList>

#include "framework/C_PesquisaBase.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;

class TF_PesquisaPorColuna : public TF_PesquisaBase {
    Q_OBJECT
public:
    // The text that follows the column in the WHERE line: "LIKE '%v%' " for
    // "Contendo", "LIKE 'v%' " for "Iniciado", "LIKE '%v' " for "Finalizado",
    // and "op 'v' " for the comparison operators, with v the trimmed value.
    static QString Predicado(const QString& operador, const QString& valor);

    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

protected:
    TF_PesquisaPorColuna(QWidget* parent, const QStringList& operadores);

    // The lines of a caller's statement.
    static QStringList Linhas(const QString& sql);
    // Replaces the condition of an earlier search in `sql` (the lines from
    // the last WHERE marker up to the last ORDER BY marker) by the WHERE
    // marker and the WHERE line of the chosen column, operator, case mode and
    // typed text; `extra` lines follow the WHERE line.
    void InsereCondicao(QStringList& sql, const QStringList& extra = {}) const;
    // The word search: the condition replaced and the query reopened, under
    // the hourglass.
    void ExecutaPesquisa();
    // Runs the dialog modally and returns column `campoResultado` (1-based)
    // of the chosen row, or Null; the query is closed however it ends.
    QVariant ResultadoModal(int campoResultado);
    // Fills ComboBox1 with the open query's field names and selects the
    // 1-based entries `campo` of ComboBox1 and `operador` of ComboBox2.
    void PreencheColunas(int campo, int operador);
    // Replaces the sort clause of the statement by the column's field, always
    // ascending, and reopens the list.
    virtual void OrdenaPorTitulo(int column);
    // Closes and opens Query under the hourglass.
    void Reabre();
    // The row of search controls inside Panel1.
    QHBoxLayout* LinhaPesquisa() const { return linha_; }

private:
    QHBoxLayout* linha_ = nullptr;
};
