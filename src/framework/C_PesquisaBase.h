#pragma once
// The frame every search dialog shares: the white tool bar strip with B_OK
// ("&OK") and B_Cancela ("&Cancela"), the search panel Panel1 under it, the
// result grid DBGrid1 over Query (through DataSource1) filling the rest, and
// the context menu PopupMenu1 (Pesquisar1 F3, OK1 Enter, Cancela1 Esc).
//
// Query only ever reads: it runs in read-only mode for everything it opens,
// because the statements these dialogs compose carry text a user typed.
// B_OK ends the modal run with OK; B_Cancela, Esc and the close box end it
// without.
#include <QDialog>
#include <QString>

class QAbstractButton;
class QAction;
class QVBoxLayout;

namespace db {
class DataSource;
class Query;
}  // namespace db

namespace ui {
class DBGrid;
class LangComponent;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
}  // namespace ui

// A name as an SQL quoted identifier: between double quotes, each inner
// double quote doubled, so no name can end the identifier early.
QString IdentificadorSql(const QString& nome);
// A text as an SQL literal: between apostrophes, each inner apostrophe
// doubled, so the text is only ever compared, never read as SQL.
QString LiteralSql(const QString& texto);

class TF_PesquisaBase : public QDialog {
    Q_OBJECT
public:
    ~TF_PesquisaBase() override;

    // Confirms the dialog: the modal run ends with OK.
    virtual void B_OKClick();
    // Cancels the dialog: the modal run ends with Cancel.
    virtual void B_CancelaClick();
    // A double-click on a row of the grid confirms the dialog with that row.
    virtual void DBGrid1DblClick();

    ui::ToolBar* ToolBar1 = nullptr;
    ui::SpeedButton* B_OK = nullptr;
    ui::SpeedButton* B_Cancela = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::DBGrid* DBGrid1 = nullptr;
    db::DataSource* DataSource1 = nullptr;
    db::Query* Query = nullptr;
    ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    ui::LangComponent* siLang_Pesquisa = nullptr;

protected:
    // Where PopupMenu1 answers: on the grid only, or on the whole window.
    enum class MenuPrincipal { NaGrade, NaJanela };
    TF_PesquisaBase(QWidget* parent, MenuPrincipal menu);

    // Runs the dialog modally and returns its modal result. FormShow runs
    // first, while the dialog is not yet on screen; when it confirms the
    // dialog (a search that found a single row), the dialog never appears
    // and the result is OK at once.
    int Executa();
    // Sizes the dialog to show its list's columns and its search controls.
    void AjustaTamanho();
    // Prepares the list as the dialog appears.
    virtual void FormShow() {}
    // The control that receives the focus when the dialog appears.
    virtual QWidget* FocoInicial();
    // The button that Pesquisar1 (F3) clicks; none by default.
    virtual QAbstractButton* BotaoPesquisa() const { return nullptr; }
    QVBoxLayout* Corpo() const { return corpo_; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void criaTraducoes();

    QVBoxLayout* corpo_ = nullptr;
    bool confirmado_ = false;
};
