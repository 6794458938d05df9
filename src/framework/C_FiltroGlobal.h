#pragma once
// TF_FiltroGlobal ("Filtro"), the filter dialog of the plain-grid lists: the
// user writes a selection criterion in MemoWhere, helped by buttons that
// append the selected field with an operator and a typed value, and picks
// sort fields; OK wraps the list's base statement with them and accepts only
// a statement the database runs.
//
// How a list uses it, once per filter:
//   TF_FiltroGlobal dlg;
//   dlg.SQL_MAINTABLE = <base statement>;  dlg.CONDICAO_EXTRA = <condition>;
//   dlg.MemoWhere->setPlainText(<last criterion>);
//   dlg.SetListaOrdenacao(<last sort list>);
//   const QString atual = lista.sqlText();
//   const QString novo = dlg.Filtro(lista, oculto);  // `atual` when cancelled
//   <remember dlg.MemoWhere->toPlainText() and dlg.ListaOrdenacao()>
//   if (novo.compare(atual, Qt::CaseInsensitive) != 0)
//       AplicaCriterio(lista, {novo}, dlg.ParametersValues);
// The statement carries the user's free text, so it must be opened through
// AplicaCriterio (read-only mode). As a second safeguard, Filtro already puts
// the list query in read-only mode whenever it hands back a built statement.
#include <QString>

#include "framework/C_Filter.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
namespace ui {
class LangComponent;
}

class TF_FiltroGlobal : public TFilter {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget* parent = nullptr);

    // Offers the fields of `table` and, unless `Oculto`, shows the dialog.
    // Returns the built statement (ResultCommand) when confirmed, the
    // table's current SQL text when cancelled. Hidden, it confirms at once
    // from the criterion, extra condition and sort list it was given; when
    // that statement fails it shows the filter error and aborts silently.
    QString Filtro(db::Query& table, bool Oculto);
    // The comparison of the selected field with a value asked in an input
    // box captioned `titulo` (" \"CAMPO\" op valor"), or empty.
    QString Expressao(const QString& titulo, const QString& operador);
    // The pattern match of the selected field: opcao 1 starts with, 2
    // contains, 3 ends with the value asked; empty when none was typed.
    // Without a selected field it raises "Nenhum campo foi selecionado !".
    QString ExpressaoLike(int opcao);

    // The sort list as comma-separated text (an entry with a blank, such as
    // "CODIGO desc", in double quotes), and the other way round.
    QString ListaOrdenacao() const;
    void SetListaOrdenacao(const QString& lista);

    // Builds and tests the statement; closes the dialog with OK only when
    // the database runs it, otherwise shows the error and stays open.
    void B_OKClick() override;
    void SpeedButton12Click();  // "Período"
    void B_adicionaClick();
    void B_RemoveClick();

    // Set by the caller before Filtro.
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    // Filled by Filtro and the OK step.
    db::Query* MTable = nullptr;
    QString StrWhere;
    QString ResultCommand;
    int ParametersCount = 0;
    ParametrosFiltro ParametersValues;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* ListFieldWhere = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* MemoWhere = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;  // "&Limpar"
    ui::SpeedButton* SpeedButton2 = nullptr;  // "&Restaurar"
    QLabel* Label3 = nullptr;
    QListWidget* ListFieldOrder = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* ListFieldOrderSelect = nullptr;
    QPushButton* B_adiciona = nullptr;
    QPushButton* B_Remove = nullptr;
    QCheckBox* ckDesc = nullptr;
    db::Query* Query1 = nullptr;
    ui::LangComponent* siLang_F_FiltroGlobal = nullptr;

private:
    void criaTraducoes();
    // A message or prompt, given in Portuguese, in the user's language.
    QString traduz(const QString& portugues) const;
    QString causaDeLimite(const QString& mensagem) const;
    QString causaDoErro(const QString& mensagem) const;
    void montaCriterio();
    void montaClassificacao();
    void alargaListas(const QStringList& campos);
    // The OK step without closing: true when the statement ran.
    bool confirma();
    void acrescenta(const QString& texto);
    QString campoSelecionado() const;
    // The value as a literal of the kind of the field in the list query.
    QString valorDoCampo(const QString& campo, const QString& valor) const;
};
