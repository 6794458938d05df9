#pragma once
// The page "Anexos" of a purchase request: the files attached to one request,
// stored whole in the database, with a description typed in the grid and the
// mark "Envia p/ Fornecedor". Every change reaches the database at once
// (an added file on insertion, a description or mark when its row is
// posted, a removal when it is made); nothing waits for the request's save.
//
// The detail window hosts the page and plugs in two things:
// - salvaSolicitacao: stores the request when it is being inserted or edited
//   and puts it back in edit; it throws (a ui::Refusal, a db::Abort) when a
//   check refuses, and the action that called it then ends;
// - chaveSolicitacao: the request's year and number (read after the save,
//   so a new request gives its final number).
// It calls abre() when a request is shown and postaEdicao() as it closes.
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QAction;
class QFileDialog;

namespace db {
class DataSource;
class Query;
class UpdateSql;
}  // namespace db
namespace ui {
class DBGrid;
class LangComponent;
class Panel;
class PopupMenu;
class SpeedButton;
}  // namespace ui

class AnexosSolicitacaoCompra : public QWidget {
    Q_OBJECT
public:
    explicit AnexosSolicitacaoCompra(QWidget* parent = nullptr);
    ~AnexosSolicitacaoCompra() override;

    // ---- what the host window plugs in
    std::function<void()> salvaSolicitacao;
    std::function<std::pair<int, int>()> chaveSolicitacao;

    // Reopens the list of the request's files; when it has a row, its
    // current row is put into edit so a description can be typed at once.
    void abre(int ano, int numero);
    // Posts a row still being edited (its change is written at once).
    void postaEdicao();

    // ---- handlers (the pop-up menu's items run the same)
    // Saves the request first, asks for a file, inserts it as a new row,
    // then reopens the list whether a file was added or not.
    void B_AdicionaAnexoClick();
    // Asks "Deseja excluir o arquivo?" and removes the current row on Yes.
    void B_ExcluiAnexoClick();
    // Writes the current row's file into the user's private temporary
    // folder and opens it with the desktop's default application.
    void B_VisualizaAnexoClick();
    // Write the posted change / the removal to the database at once.
    void Q_AnexosAfterPost();
    void Q_AnexosAfterDelete();

    // The file the user chose in OD_Anexos, or empty when cancelled. Tests
    // replace how the dialog is run; by default it runs modally.
    using EscolhaDeArquivo = std::function<QString(QFileDialog*)>;
    static void setEscolhaDeArquivo(EscolhaDeArquivo escolha);

    // ---- components
    ui::Panel* Panel_Botoes = nullptr;
    ui::SpeedButton* B_AdicionaAnexo = nullptr;
    ui::SpeedButton* B_ExcluiAnexo = nullptr;
    ui::SpeedButton* B_VisualizaAnexo = nullptr;
    ui::DBGrid* cxGrid5 = nullptr;
    ui::DBGrid* cxGrid5DBTableView1 = nullptr;  // the grid's view: the same control
    ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;  // hidden
    QAction* Exclui1 = nullptr;
    QAction* VisualizaAnexo1 = nullptr;
    db::DataSource* DS_Anexos = nullptr;
    db::Query* Q_Anexos = nullptr;
    db::UpdateSql* UPD_Anexos = nullptr;
    QFileDialog* OD_Anexos = nullptr;
    ui::LangComponent* siLang_Anexos = nullptr;

private:
    void criaComponentes();
    void criaTraducoes();
    // Inserts one attachment row for the chosen file.
    void insereAnexo(int ano, int numero, const QString& caminho);
    int ano_ = 0;
    int numero_ = 0;
};
