/*
 * Shows a request's attachments in a grid over a cached query whose post and delete events send
 * the change to the database immediately. Adding a file takes another path: the host's hook stores
 * the request, the user picks a file, its content goes in through a separate insert, and the list
 * is reopened to show the new row. The key kept by abre() serves when the host plugs in no key
 * function. Components are created before the translations, which address them by object name or
 * by column position.
 */
#include "purchase_requests/U_Anexos_Solicitacao_Compra.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <stdexcept>

#include "database/U_Rotinas.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra_Sql.h"
#include "purchase_requests/VisualizaAnexo.h"

namespace sql = solicitacaocompra::sql;

namespace {

// Returns the same pointer, so a component can be created, named and assigned in one expression.
// The names given to the buttons are the ones the table in criaTraducoes uses, so both must change
// together.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A cancelled dialog and an accepted one without a selection both give an empty string, which
// B_AdicionaAnexoClick takes as "nothing to add".
QString escolhaPadrao(QFileDialog* dialogo) {
    if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty()) return {};
    return dialogo->selectedFiles().constFirst();
}

// One runner shared by every instance of the page, built on first use, so it does not depend on
// the order in which static objects are initialised.
AnexosSolicitacaoCompra::EscolhaDeArquivo& escolha() {
    static AnexosSolicitacaoCompra::EscolhaDeArquivo e = escolhaPadrao;
    return e;
}

// Insert counts as well as Edit: in both states the row holds values not yet posted.
bool editando(const db::Query* q) {
    return q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert;
}

}  // namespace

// An empty function restores the default runner, so the stored one can be called without a check.
void AnexosSolicitacaoCompra::setEscolhaDeArquivo(EscolhaDeArquivo e) {
    escolha() = e ? std::move(e) : EscolhaDeArquivo(escolhaPadrao);
}

AnexosSolicitacaoCompra::AnexosSolicitacaoCompra(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Anexos"));
    // The order matters: criaTraducoes ends by applying the language, which rewrites the captions
    // of the grid columns created here.
    criaComponentes();
    criaTraducoes();
}

AnexosSolicitacaoCompra::~AnexosSolicitacaoCompra() = default;

void AnexosSolicitacaoCompra::criaComponentes() {
    Q_Anexos = named(new db::Query(this), "Q_Anexos");
    Q_Anexos->setSql(sql::kAnexos);
    UPD_Anexos = named(new db::UpdateSql(this), "UPD_Anexos");
    UPD_Anexos->setModifySql(sql::kAnexosModifica);
    UPD_Anexos->setInsertSql(sql::kAnexosInsere);
    UPD_Anexos->setDeleteSql(sql::kAnexosExclui);
    // With cached updates a post or a delete stays in memory until applyUpdates runs the
    // statements of UPD_Anexos. The two events below do that straight away; without them a typed
    // description would never leave the cache.
    Q_Anexos->setCachedUpdates(true);
    Q_Anexos->setUpdateObject(UPD_Anexos);
    Q_Anexos->afterPost = [this](db::Query&) { Q_AnexosAfterPost(); };
    Q_Anexos->afterDelete = [this](db::Query&) { Q_AnexosAfterDelete(); };
    DS_Anexos = named(new db::DataSource(this), "DS_Anexos");
    DS_Anexos->setDataSet(Q_Anexos);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    cxGrid5 = named(new ui::DBGrid(this), "cxGrid5");
    cxGrid5DBTableView1 = cxGrid5;
    cxGrid5->setDataSource(DS_Anexos);
    cxGrid5->setRowSelect(false);
    cxGrid5->setCellNavigation(true);
    // Titles carry accents and are read as UTF-8; field names are plain ASCII.
    auto coluna = [](const char* campo, const char* titulo, int largura) {
        db::GridColumn c;
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.width = largura;
        return c;
    };
    db::GridColumn descricao = coluna("OBSERVACAO", "Descrição", 290);
    descricao.editable = true;
    db::GridColumn envia = coluna("ENVIAR_FORNECEDOR", "Envia p/ Fornecedor", 124);
    envia.checkBox = true;
    envia.alignment = Qt::AlignCenter;
    // This order is also the order of the title lists in criaTraducoes, which replaces captions by
    // index. ENVIAR_FORNECEDOR, for example, is column 2 here and title 2 there; a column added or
    // moved must be added or moved in all three lists.
    cxGrid5->setColumns({descricao, coluna("NOME_ARQUIVO", "Nome Arquivo", 146), envia,
                         coluna("USUARIO", "Usuário", 101), coluna("DATA", "Data", 79)});
    layout->addWidget(cxGrid5, 1);

    Panel_Botoes = named(new ui::Panel(this), "Panel_Botoes");
    Panel_Botoes->setBevelOuter(ui::Panel::Bevel::None);
    auto* botoes = new QVBoxLayout(Panel_Botoes);
    botoes->setContentsMargins(2, 2, 2, 2);
    botoes->setSpacing(2);
    auto botao = [this](const char* nome, const char* dica, const char* glifo) {
        auto* b = named(new ui::SpeedButton(Panel_Botoes), nome);
        b->setGlyph(QString::fromLatin1(glifo));
        b->setHint(QString::fromUtf8(dica));
        b->setFixedSize(28, 28);
        return b;
    };
    B_AdicionaAnexo = botao("B_AdicionaAnexo", "Adiciona Anexo", "adiciona");
    B_ExcluiAnexo = botao("B_ExcluiAnexo", "Exclui Anexo", "exclui");
    B_VisualizaAnexo = botao("B_VisualizaAnexo", "Visualizar Anexo", "anexo");
    botoes->addWidget(B_AdicionaAnexo);
    botoes->addWidget(B_ExcluiAnexo);
    botoes->addWidget(B_VisualizaAnexo);
    botoes->addStretch(1);
    layout->addWidget(Panel_Botoes);

    ui::bind(B_AdicionaAnexo, &QAbstractButton::clicked, this, [this] { B_AdicionaAnexoClick(); });
    ui::bind(B_ExcluiAnexo, &QAbstractButton::clicked, this, [this] { B_ExcluiAnexoClick(); });
    ui::bind(B_VisualizaAnexo, &QAbstractButton::clicked, this, [this] { B_VisualizaAnexoClick(); });

    PopupMenu1 = new ui::PopupMenu(cxGrid5, QStringLiteral("PopupMenu1"));
    Adiciona1 = PopupMenu1->addItem(QStringLiteral("Adiciona1"), QStringLiteral("A&diciona"), {}, B_AdicionaAnexo);
    Modifica1 = PopupMenu1->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), {}, [] {});
    Modifica1->setVisible(false);
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), {}, B_ExcluiAnexo);
    VisualizaAnexo1 = PopupMenu1->addItem(QStringLiteral("VisualizaAnexo1"), QStringLiteral("Visualiza Anexo"), {},
                                          B_VisualizaAnexo);
    PopupMenu1->attachTo(cxGrid5);

    OD_Anexos = named(new QFileDialog(this), "OD_Anexos");
    OD_Anexos->setFileMode(QFileDialog::ExistingFile);
    OD_Anexos->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, whose words follow Qt's translation of the user's
    // language (a desktop's native dialog would not).
    OD_Anexos->setOption(QFileDialog::DontUseNativeDialog);
}

void AnexosSolicitacaoCompra::criaTraducoes() {
    siLang_Anexos = new ui::LangComponent(this);
    siLang_Anexos->setObjectName(QStringLiteral("siLang_Anexos"));
    siLang_Anexos->addTexts({
        {"B_AdicionaAnexo", "toolTip", "Adiciona Anexo", "Agrega Adjunto", "Add Attachment"},
        {"B_ExcluiAnexo", "toolTip", "Exclui Anexo", "Elimina Adjunto", "Delete Attachment"},
        {"B_VisualizaAnexo", "toolTip", "Visualizar Anexo", "Visualizar Adjunto", "View Attachment"},
        {"Adiciona1", "text", "A&diciona", "A&grega", "&Add"},
        {"Exclui1", "text", "&Exclui", "&Elimina", "&Delete"},
        {"VisualizaAnexo1", "text", "Visualiza Anexo", "Visualiza Adjunto", "View Attachment"},
        {nullptr, nullptr, "Deseja excluir o arquivo?", "¿Desea eliminar el archivo?", "Delete the file?"},
    });
    // Grid columns are not named objects, so their captions cannot go in the table above and are
    // set by this callback instead.
    siLang_Anexos->addCustom([this](int idioma) {
        static const QStringList titulos[] = {
            {QStringLiteral("Descrição"), QStringLiteral("Nome Arquivo"), QStringLiteral("Envia p/ Fornecedor"),
             QStringLiteral("Usuário"), QStringLiteral("Data")},
            {QStringLiteral("Descripción"), QStringLiteral("Nombre Archivo"), QStringLiteral("Envía al Proveedor"),
             QStringLiteral("Usuario"), QStringLiteral("Fecha")},
            {QStringLiteral("Description"), QStringLiteral("File Name"), QStringLiteral("Send to Supplier"),
             QStringLiteral("User"), QStringLiteral("Date")},
        };
        // Languages are numbered from 1, so 2 picks titulos[1], the Spanish list. A number outside
        // 1 to 3 falls back to the Portuguese one.
        const QStringList& t = titulos[(idioma >= 1 && idioma <= 3) ? idioma - 1 : 0];
        for (int i = 0; i < t.size(); ++i) {
            // The column is copied, changed and put back, so its width, check box and alignment
            // survive a change of language.
            db::GridColumn c = cxGrid5->column(i);
            c.caption = t.at(i);
            cxGrid5->setColumn(i, c);
        }
    });
    // Comes last, once both the texts and the callback are registered.
    siLang_Anexos->apply();
}

// Also used to refresh the list after an addition. The key is remembered for B_AdicionaAnexoClick,
// and the query is closed first so that the open reads the rows of the new key.
void AnexosSolicitacaoCompra::abre(int ano, int numero) {
    ano_ = ano;
    numero_ = numero;
    Q_Anexos->close();
    Q_Anexos->paramByName(QStringLiteral("ano_solicitacao")).setValue(ano);
    Q_Anexos->paramByName(QStringLiteral("numero_solicitacao")).setValue(numero);
    Q_Anexos->open();
    // An empty list is left browsing, so no blank attachment row is started.
    if (!Q_Anexos->isEmpty()) Q_Anexos->edit();
}

void AnexosSolicitacaoCompra::postaEdicao() {
    // Posting fires the after-post handler, so a failure to write the description comes out of
    // this call. A query that is closed or only browsing is left alone.
    if (Q_Anexos->isActive() && editando(Q_Anexos)) Q_Anexos->checkBrowseMode();
}

void AnexosSolicitacaoCompra::B_AdicionaAnexoClick() {
    // A description still being typed is posted first, because abre() closes the query at the end
    // of this action.
    postaEdicao();
    // A failed check of the request ends the action here, before the dialog.
    if (salvaSolicitacao) salvaSolicitacao();
    // Taken once, after the save, and used for both the insert and the reopening, so the two
    // cannot refer to different requests.
    const std::pair<int, int> chave = chaveSolicitacao ? chaveSolicitacao() : std::pair<int, int>(ano_, numero_);
    try {
        const QString arquivo = escolha()(OD_Anexos);
        // A blank path, a folder or a file that does not exist adds nothing and raises no error;
        // the list is simply reopened.
        if (!arquivo.trimmed().isEmpty() && QFileInfo(arquivo).isFile())
            insereAnexo(chave.first, chave.second, arquivo);
    } catch (...) {
        // The list was left out of edit by postaEdicao, so it is reopened on failure too, before
        // the error goes on to the caller.
        abre(chave.first, chave.second);
        throw;
    }
    abre(chave.first, chave.second);
}

void AnexosSolicitacaoCompra::insereAnexo(int ano, int numero, const QString& caminho) {
    // The whole file is read into memory before the database is touched, so a file that cannot be
    // read leaves no row behind and uses no sequence number.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    const QByteArray conteudo = arquivo.readAll();
    // readAll has no failure result: on an error midway it returns the bytes read so far. Without
    // this test a truncated file would be stored as if it were complete.
    if (arquivo.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    db::Query q;
    q.setSql(sql::kInsereAnexo);
    q.paramByName(QStringLiteral("id_solicitacao_compra_anexos")).setValue(ProximoSequencial(sql::kSequenciaAnexos));
    q.paramByName(QStringLiteral("ano_solicitacao")).setValue(ano);
    q.paramByName(QStringLiteral("numero_solicitacao")).setValue(numero);
    // Only the name is kept, without the folder: "/home/docs/cotacao.pdf" is stored as
    // "cotacao.pdf".
    q.paramByName(QStringLiteral("nome_arquivo")).setValue(QFileInfo(caminho).fileName());
    q.paramByName(QStringLiteral("anexo")).setValue(conteudo);
    // A new file starts marked for the supplier; the user clears the mark in the grid.
    q.paramByName(QStringLiteral("enviar_fornecedor")).setValue(1);
    q.paramByName(QStringLiteral("usuario")).setValue(UsuarioDoBanco());
    // The day comes from the server, not from the workstation's clock, and is stored without the
    // time.
    q.paramByName(QStringLiteral("data")).setValue(DataHoraDoServidor().date());
    q.execSql();
}

void AnexosSolicitacaoCompra::B_ExcluiAnexoClick() {
    // A row without an identifier could not be found by the delete statement, which selects by it
    // alone, so there is nothing to ask the user about.
    if (!Q_Anexos->isActive() || Q_Anexos->isEmpty() ||
        Q_Anexos->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS")).isNull())
        return;
    if (!ui::MessageDialogs::confirm(siLang_Anexos->string(QStringLiteral("Deseja excluir o arquivo?")))) return;
    // A description typed into the row being removed is dropped with it.
    if (editando(Q_Anexos)) Q_Anexos->cancel();
    // Fires Q_AnexosAfterDelete, which runs the delete in the database before this call returns.
    Q_Anexos->remove();
}

void AnexosSolicitacaoCompra::B_VisualizaAnexoClick() {
    if (!Q_Anexos->isActive() || Q_Anexos->isEmpty()) return;
    // The content was already fetched with the row by Q_Anexos, so what opens is the file as it
    // was when the list was last read.
    anexos::visualiza(Q_Anexos->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
                      Q_Anexos->fieldByName(QStringLiteral("ANEXO")).asBytes());
}

namespace {

// Writes the cached change at once; a failure puts the rows back as the
// database holds them and propagates.
void gravaAgora(db::Query& q) {
    // Called from the after-post and after-delete events, so an exception raised here reaches
    // whoever posted or removed the row.
    try {
        q.applyUpdates();
    } catch (...) {
        // Without this the refused change would stay in the cache and be sent again with the next
        // one.
        q.cancelUpdates();
        throw;
    }
    // Empties the cache of what was just applied, so the next change goes out alone.
    q.commitUpdates();
}

}  // namespace

void AnexosSolicitacaoCompra::Q_AnexosAfterPost() { gravaAgora(*Q_Anexos); }

void AnexosSolicitacaoCompra::Q_AnexosAfterDelete() { gravaAgora(*Q_Anexos); }
