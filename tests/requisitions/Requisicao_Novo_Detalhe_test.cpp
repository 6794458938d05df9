// The requisition detail: the header laid out per movement type, the header
// lookups and their exit checks, the item and tool bar buttons by the
// requisition's state, the employee of an employee requisition, and a
// requisition without items removed when its window closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "database/U_Rotinas.h"
#include "framework/C_PesquisaBase.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

using Detalhe = TF_Requisicao_Novo_Detalhe;

// The list of company 1 shown, with its detail window; every window shown
// modally goes to `naDetalhe` (the detail) or `naPesquisa` (a search dialog).
class Detalhes : public RequisicaoTest {
protected:
    // The exception hook and the modal driver are in place before the list is created, so anything
    // raised or shown while it opens is already caught.
    void SetUp() override {
        RequisicaoTest::SetUp();
        // Exceptions that reach the hook are kept as text in `erros`, which tests compare with an
        // empty list at their end.
        ui::ExceptionHook::set([this](std::exception_ptr e) { erros << ui::exceptionText(e); });
        // Answers every window the module shows modally. The detail runs the test's callback and
        // returns the result the window itself reached; a search dialog returns what naPesquisa
        // decides. Anything else, or a window whose callback is not set, is cancelled so that the
        // test cannot hang on it.
        modal.setDriver([this](QWidget* w) -> int {
            if (w == detalhe && naDetalhe) {
                // Set before the callback runs, so an ASSERT that leaves the callback early does
                // not also look like a window that was not shown.
                mostrada = true;
                naDetalhe();
                return ui::ModalRunner::result(w);
            }
            if (qobject_cast<TF_PesquisaBase*>(w) && naPesquisa) return naPesquisa(w);
            return int(ui::mrCancel);
        });
        abreLista();
    }
    // The list goes first, while the database its queries use is still there. The hook is cleared
    // because its lambda holds this fixture. `lista` may be null if the set-up stopped early.
    void TearDown() override {
        if (lista) lista->Free();
        ui::ExceptionHook::set({});
        RequisicaoTest::TearDown();
    }

    // Replaces the list and with it the detail window, so pointers taken from the old ones are
    // dead afterwards. Tests call it again after changing rows or the user, to have the list read
    // from the new state.
    void abreLista() {
        if (lista) lista->Free();
        lista = framework::CreateForm<TF_Requisicao_Novo>();
        lista->show();
        detalhe = lista->F_Requisicao_Novo_Detalhe;
        ASSERT_NE(detalhe, nullptr);
    }

    // Shows requisition `numero` of the list for change; `fn` runs while the
    // window is shown. Unless `fn` closes it, the window is left without its
    // close handler (the base then drops the unsaved edit).
    void abre(double numero, const std::function<void()>& fn) {
        // The requisition must be among the rows the list currently shows. Attended ones need
        // CheckAtendidas first and employee ones need rbReqMatFunc, otherwise this stops before
        // the window opens.
        ASSERT_TRUE(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), numero)) << numero;
        mostrada = false;
        naDetalhe = fn;
        detalhe->AlteraRegistro(lista->Q_Requisicao);
        // Cleared at once because the callback usually refers to locals of the test; a later
        // showing of the window must not run it again.
        naDetalhe = nullptr;
        EXPECT_TRUE(mostrada);
    }
    // Like abre, but the window opens on a newly inserted row, so no row has to be located first.
    void novo(const std::function<void()>& fn) {
        mostrada = false;
        naDetalhe = fn;
        detalhe->NovoRegistro(lista->Q_Requisicao);
        naDetalhe = nullptr;
        EXPECT_TRUE(mostrada);
    }

    // The header lives in the list's own dataset, which the detail window edits directly. Reading
    // or writing here therefore reaches the row behind the window's controls.
    db::Field& campo(const char* nome) const {
        return lista->Q_Requisicao->fieldByName(QString::fromUtf8(nome));
    }
    QString texto(const char* nome) const { return campo(nome).asString(); }
    // Writes the field without passing through its edit, so no exit step runs. A test that needs
    // the check or the description calls the exit method itself.
    void poe(const char* nome, const QVariant& v) { campo(nome).setValue(v); }
    // The movement type typed into the header and laid out.
    void tipo(int codigo) {
        poe("CODIGO_TIPO_MOVIMENTACAO", codigo);
        // The exit step reads the type's settings and lays the panels out; the value alone changes
        // nothing on screen.
        detalhe->DBEdit2Exit();
    }
    // Shown (as far as the window is) and usable.
    static bool ativo(QWidget* w) { return w->isVisibleTo(w->window()) && w->isEnabled(); }
    // A column missing from the grid and a hidden one both give false, so a false result does not
    // prove that the column exists.
    bool colunaVisivel(const char* campo) const {
        const int c = detalhe->DBGrid1->columnOfField(QString::fromLatin1(campo));
        return c >= 0 && detalhe->DBGrid1->isColumnVisible(c);
    }
    // Expected text for a fleet order: the equipment code, a hyphen, and the description from the
    // same database function, for example "1-" followed by the text for equipment 1.
    static QString descricaoEquipamento(int codigo) {
        return QString::number(codigo) + QStringLiteral("-") +
               valor(QStringLiteral("SELECT ORBEX_FRO.DESCRICAO_EQUIPAMENTO(%1) FROM DUAL").arg(codigo)).toString();
    }

    TF_Requisicao_Novo* lista = nullptr;
    Detalhe* detalhe = nullptr;
    // Tests set these callbacks just before the action that opens the window. While one is empty,
    // the driver cancels the window it would have handled.
    std::function<void()> naDetalhe;
    std::function<int(QWidget*)> naPesquisa;
    bool mostrada = false;
    QStringList erros;
};

// ---- movement type layout ----------------------------------------------------

TEST_F(Detalhes, EachMovementTypeLaysTheHeaderOut) {
    // One expected header per movement type: the two values copied from the type, then a flag for
    // each part of the window that may appear.
    struct Caso {
        int tipo;
        const char* classificacao;
        int requerObjetoCusto;
        bool transferencia, recepcao, frotas, industrial, cliente, bem, documento;
    };
    // Mirrors the type rows of the fixture. Type 4 is the one with two flags, since receiving is
    // an extra on a transfer. Types 7 and 10 open the same customer panel through different
    // settings, and type 6 asks for a cost object as well as an industrial order.
    const Caso casos[] = {
        {1, "R", 0, false, false, false, false, false, false, false},
        {2, "R", 1, false, false, false, false, false, false, false},
        {3, "T", 0, true, false, false, false, false, false, false},
        {4, "T", 0, true, true, false, false, false, false, false},
        {5, "R", 0, false, false, true, false, false, false, false},
        {6, "R", 1, false, false, false, true, false, false, false},
        {7, "R", 0, false, false, false, false, true, false, false},
        {8, "R", 0, false, false, false, false, false, true, false},
        {9, "R", 0, false, false, false, false, false, false, true},
        {10, "R", 0, false, false, false, false, true, false, false},
    };
    // Each round opens 1011 afresh. The previous round was left without saving, so the stored
    // destination 11 is back and its clearing can be seen again.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // 1011 is a transfer from 10 to 11 with two items.
        abre(1011, [&] {
            tipo(c.tipo);
            // The expected description is read from the table, so the test follows the fixture
            // text instead of repeating it.
            EXPECT_EQ(texto("DESCRICAO_TIPO_MOVIMENTACAO"),
                      valor(QStringLiteral("SELECT DESCRICAO FROM ORBEX_MAT.TIPO_MOVIMENTACAO WHERE "
                                           "CODIGO_TIPO_MOVIMENTACAO = %1")
                                .arg(c.tipo))
                          .toString());
            EXPECT_EQ(texto("CLASSIFICACAO"), QString::fromLatin1(c.classificacao));
            EXPECT_EQ(campo("REQUER_OBJETO_CUSTO").asInteger(), c.requerObjetoCusto);
            EXPECT_EQ(detalhe->PnlAlmoxaridadoDestino->isVisibleTo(detalhe), c.transferencia);
            // Leaving the transfer types must empty the destination and not merely hide its panel;
            // otherwise 11 would be saved with a plain requisition.
            EXPECT_EQ(texto("CODIGO_ALMOXARIFADO_DESTINO"), c.transferencia ? QStringLiteral("11") : QString());
            EXPECT_EQ(texto("NOME_ALMOXARIFADO_DESTINO"),
                      c.transferencia ? QStringLiteral("Almoxarifado Oficina") : QString());
            // The two receiving columns appear for type 4 alone, while the address column checked
            // next stays for every type.
            EXPECT_EQ(colunaVisivel("RECEBIDA"), c.recepcao);
            EXPECT_EQ(colunaVisivel("RETORNO"), c.recepcao);
            EXPECT_TRUE(colunaVisivel("ENDERECO_ALMOXARIFADO"));
            EXPECT_EQ(ativo(detalhe->PnlOrdemServicoFrotas), c.frotas);
            EXPECT_EQ(ativo(detalhe->PnlOrdemServicoManutencaoIndustrial), c.industrial);
            EXPECT_EQ(ativo(detalhe->PainelCliente), c.cliente);
            EXPECT_EQ(ativo(detalhe->pnlBem), c.bem);
            EXPECT_EQ(ativo(detalhe->pnlDocumentoIntegracao), c.documento);
        });
    }
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// All three layouts happen inside one edit. Warehouse 11 is dropped at type 1, and going back to
// type 3 shows the panel again without restoring it, so the user has to choose a destination anew.
TEST_F(Detalhes, BackToATransferTheDestinationStartsEmpty) {
    abre(1011, [&] {
        EXPECT_TRUE(detalhe->PnlAlmoxaridadoDestino->isVisibleTo(detalhe));
        tipo(1);
        EXPECT_FALSE(detalhe->PnlAlmoxaridadoDestino->isVisibleTo(detalhe));
        EXPECT_TRUE(campo("CODIGO_ALMOXARIFADO_DESTINO").isNull());
        EXPECT_TRUE(campo("NOME_ALMOXARIFADO_DESTINO").isNull());
        tipo(3);
        EXPECT_TRUE(detalhe->PnlAlmoxaridadoDestino->isVisibleTo(detalhe));
        EXPECT_TRUE(campo("CODIGO_ALMOXARIFADO_DESTINO").isNull());
        // The edit is checked as well as the field, because a control could still show the old
        // code after the field was emptied.
        EXPECT_EQ(detalhe->DBEdit3->text(), QString());
        EXPECT_EQ(texto("CODIGO_ALMOXARIFADO_ORIGEM"), QStringLiteral("10")) << "the origin stays";
    });
}

// A fleet order type drops the industrial order; an industrial one drops the
// fleet order; each describes the order it keeps.
TEST_F(Detalhes, ServiceOrderKindClearsTheOtherKindsOrder) {
    // Both kinds of order are put in the row first, a state the window does not offer to a user,
    // so that each type change has something to clear.
    abre(1001, [&] {
        poe("SEQUENCIAL_ORDEM_SERVICO", 7001);
        poe("NUM_OS_MANUTENCAO_INDUSTRIAL", 501);
        poe("DESC_OS_MANUTENCAO_INDUSTRIAL", QStringLiteral("Troca de rolamento"));
        tipo(5);
        EXPECT_TRUE(campo("NUM_OS_MANUTENCAO_INDUSTRIAL").isNull());
        EXPECT_TRUE(campo("DESC_OS_MANUTENCAO_INDUSTRIAL").isNull());
        EXPECT_EQ(texto("SEQUENCIAL_ORDEM_SERVICO"), QStringLiteral("7001"));
        // Order 7001 belongs to equipment 1, so its description is that equipment's text.
        EXPECT_EQ(texto("DESC_OS_FROTAS"), descricaoEquipamento(1));
        EXPECT_TRUE(ativo(detalhe->PnlOrdemServicoFrotas));
        EXPECT_FALSE(ativo(detalhe->PnlOrdemServicoManutencaoIndustrial));

        // Type 5 removed the number and its description. Only the number is put back, so the
        // description found after type 6 must have been looked up from order 501.
        poe("NUM_OS_MANUTENCAO_INDUSTRIAL", 501);
        tipo(6);
        EXPECT_TRUE(campo("SEQUENCIAL_ORDEM_SERVICO").isNull());
        EXPECT_TRUE(campo("DESC_OS_FROTAS").isNull());
        EXPECT_EQ(texto("NUM_OS_MANUTENCAO_INDUSTRIAL"), QStringLiteral("501"));
        EXPECT_EQ(texto("DESC_OS_MANUTENCAO_INDUSTRIAL"), QStringLiteral("Troca de rolamento"));
        EXPECT_FALSE(ativo(detalhe->PnlOrdemServicoFrotas));
        EXPECT_TRUE(ativo(detalhe->PnlOrdemServicoManutencaoIndustrial));

        tipo(1);
        EXPECT_FALSE(ativo(detalhe->PnlOrdemServicoFrotas));
        EXPECT_FALSE(ativo(detalhe->PnlOrdemServicoManutencaoIndustrial));
    });
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Showing a requisition saved with a service order and closing it changes
// nothing and asks nothing.
TEST_F(Detalhes, ShowingASavedServiceOrderChangesNothing) {
    // 1001 receives an item because closing an open requisition without items deletes it. 1011
    // becomes an industrial requisition and loses both warehouses, which belong to transfers.
    exec(QStringLiteral(
        "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 5, SEQUENCIAL_ORDEM_SERVICO = 7001"
        " WHERE NUMERO_REQUISICAO = 1001;"
        "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
        " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_DIGITADA,"
        " CODIGO_UNIDADE_DIGITADA) VALUES (2026, 1001, 100, 10, 1, 0, 1, 'UN');"
        "UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 6, SEQUENCIAL_ORDEM_SERVICO = 8001,"
        " CODIGO_ALMOXARIFADO_ORIGEM = NULL, CODIGO_ALMOXARIFADO_DESTINO = NULL WHERE NUMERO_REQUISICAO = 1011;"));
    // The rows were changed behind the open list, so it is created again to read them.
    abreLista();
    // An industrial order is stored by its sequential, 8001, but shown by its number, 501. A fleet
    // order has just the sequential, so its industrial number is expected empty.
    const struct {
        double numero;
        const char* sequencial;
        const char* industrial;
    } casos[] = {{1001, "7001", ""}, {1011, "8001", "501"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        messages.clear();
        abre(c.numero, [&] {
            EXPECT_EQ(texto("SEQUENCIAL_ORDEM_SERVICO"), QString::fromLatin1(c.sequencial));
            EXPECT_EQ(texto("NUM_OS_MANUTENCAO_INDUSTRIAL"), QString::fromLatin1(c.industrial));
            // Showing the order fills in descriptions and the number. Those must not count as a
            // change, or closing would ask whether to save.
            EXPECT_FALSE(RegistroFoiAlterado(lista->Q_Requisicao));
            // Closes through the real button, unlike a callback that simply returns, because the
            // question about unsaved data belongs to that path.
            detalhe->B_Sair->click();
        });
        EXPECT_FALSE(detalhe->isVisible());
        EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT SEQUENCIAL_ORDEM_SERVICO FROM ORBEX_MAT.REQUISICAO WHERE "
                                       "NUMERO_REQUISICAO = %1")
                            .arg(c.numero))
                      .toString(),
                  QString::fromLatin1(c.sequencial));
    }
}

// ---- lookups -----------------------------------------------------------------------

// F3 in each code field opens its search; Cancel changes nothing, a chosen
// row fills the field and runs the field's exit step.
TEST_F(Detalhes, LookupsFillTheFieldAndRunItsExit) {
    // A type asking both the asset and the integration document.
    exec(QStringLiteral(
        "INSERT INTO ORBEX_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CLASSIFICACAO,"
        " CODIGO_ESPECIE, ESPECIE_RELACIONADA, REQUER_OBJETO_CUSTO, INFORMAR_ORDEM_SERVICO, ORDEM_SERVICO,"
        " INFORMAR_EQUIPAMENTO, INFORMAR_DOCUMENTO_INTEGRACAO, EXIGE_RECEPCAO_TRANSFERENCIA, GERAR_NOTA_SAIDA,"
        " GERAR_TITULO_RECEBER) VALUES (11, 'Bem com Documento', 'S', 'R', 'REQ', 'REQ', 0, 0, NULL, 1, 1, 0, 0, 0)"));
    // `edit` is the object name used to find the control and `coluna` the search column in which
    // `escolha` is located. `campo` receives the choice, and `esperado` is the text that `saida`
    // must hold afterwards.
    struct Caso {
        const char* nome;
        int tipo;
        const char* edit;
        bool global;  // TF_PesquisaGlobal (else TF_PesquisaGlobal2)
        int linhas;   // rows the search lists
        const char* coluna;
        double escolha;
        const char* campo;
        const char* saida;  // filled by the exit step
        QString esperado;
    };
    // The row counts come from the fixture. Of 14 movement types, 11 are listed, without 50, 60
    // and 61. Three of the four warehouses are active, across both companies. Two of the three
    // assets remain, since 9001 belongs to inactive equipment. Fleet order 7002 is closed, and
    // industrial order 502 belongs to company 2.
    const Caso casos[] = {
        {"tipo", 1, "DBEdit2", true, 11, "Código", 3, "CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO_TIPO_MOVIMENTACAO",
         QStringLiteral("Transferência entre Almoxarifados")},
        {"origem", 3, "DBEdtAlmoxOrigem", false, 3, "Almoxarifado", 11, "CODIGO_ALMOXARIFADO_ORIGEM",
         "NOME_ALMOXARIFADO_ORIGEM", QStringLiteral("Almoxarifado Oficina")},
        {"destino", 3, "DBEdit3", false, 3, "Almoxarifado", 10, "CODIGO_ALMOXARIFADO_DESTINO",
         "NOME_ALMOXARIFADO_DESTINO", QStringLiteral("Almoxarifado Central")},
        {"OS frotas", 5, "DBEdit5", false, 1, "Odem Serviço", 7001, "SEQUENCIAL_ORDEM_SERVICO", "DESC_OS_FROTAS",
         descricaoEquipamento(1)},
        {"OS industrial", 6, "DBEdit4", false, 1, "Odem Serviço", 501, "NUM_OS_MANUTENCAO_INDUSTRIAL",
         "DESC_OS_MANUTENCAO_INDUSTRIAL", QStringLiteral("Troca de rolamento")},
        {"cliente", 7, "DBEdit6", false, 1, "Código", 1, "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE",
         QStringLiteral("Cliente Alfa Ltda")},
        {"bem", 8, "edtBem", true, 2, "Código", 9002, "CODIGO_BEM", "DESCRICAO_BEM",
         QStringLiteral("Prensa Hidráulica")},
        {"documento de integração", 11, "edtDocumentoIntegracao", true, 2, "Código", 9000, "CODIGO_BEM",
         "DESCRICAO_BEM", QStringLiteral("Caminhão Basculante")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abre(1011, [&] {
            tipo(c.tipo);
            auto* edit = detalhe->findChild<ui::DBEdit*>(QString::fromLatin1(c.edit));
            ASSERT_NE(edit, nullptr);
            // The type has to open the panel first; a hidden or disabled edit could not take the
            // key.
            ASSERT_TRUE(ativo(edit));
            // Read after the type change, which may itself have emptied the field or filled its
            // description.
            const QString antes = texto(c.campo);
            const QString saidaAntes = texto(c.saida);
            messages.clear();

            int pesquisas = 0;
            // First round: the dialog is checked and cancelled. Comparing it with F_PesquisaGlobal
            // tells which of the two search forms was opened.
            naPesquisa = [&](QWidget* w) {
                ++pesquisas;
                EXPECT_EQ(w == F_PesquisaGlobal, c.global);
                EXPECT_EQ(static_cast<TF_PesquisaBase*>(w)->Query->recordCount(), c.linhas);
                return int(ui::mrCancel);
            };
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_F3);
            EXPECT_EQ(pesquisas, 1);
            EXPECT_EQ(texto(c.campo), antes);
            EXPECT_EQ(texto(c.saida), saidaAntes);

            // Second round: the row is located by its column title and confirmed with the OK
            // button, so the dialog's own result travels back to the field.
            naPesquisa = [&](QWidget* w) {
                ++pesquisas;
                auto* d = static_cast<TF_PesquisaBase*>(w);
                EXPECT_TRUE(d->Query->locate(QString::fromUtf8(c.coluna), c.escolha));
                d->B_OK->click();
                return ui::ModalRunner::result(w);
            };
            QTest::keyClick(edit, Qt::Key_F3);
            // The counter runs over both rounds, so 2 means that each key press opened exactly one
            // dialog.
            EXPECT_EQ(pesquisas, 2);
            EXPECT_EQ(campo(c.campo).asFloat(), c.escolha);
            EXPECT_EQ(texto(c.saida), c.esperado);
            // The callback refers to locals of this lambda, so it must not outlive it.
            naPesquisa = nullptr;
        });
        EXPECT_TRUE(messages.messages().isEmpty());
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// ---- exit checks -------------------------------------------------------------------

TEST_F(Detalhes, ExitChecksRefuseUnknownValuesWithTheirMessage) {
    using Saida = void (Detalhe::*)();
    // `recusa` says that the exit step must throw Abort. An empty `mensagem` means that no message
    // may appear, and `tipo` is then not compared. `depois` lists the fields to read back with
    // their expected text.
    struct Caso {
        const char* nome;
        const char* campo;
        QVariant valor;
        Saida saida;
        bool recusa;
        ui::MsgKind tipo;
        QString mensagem;
        QList<std::pair<const char*, QString>> depois;
    };
    const QString semAlmox = QStringLiteral("Almoxarifado não cadastrado ou inativo no Sistema!");
    // The refusals differ in what they leave behind. A wrong warehouse is emptied with its name,
    // while a wrong industrial number, 999, stays and loses just its description. Unknown fleet
    // orders and customers raise nothing: the order 9999 is emptied, and customer 5 merely gets an
    // empty name. Warehouse 0 passes without a check, and closed order 7002 is accepted when typed
    // although the search leaves it out.
    const Caso casos[] = {
        {"origem desconhecida", "CODIGO_ALMOXARIFADO_ORIGEM", 99, &Detalhe::DBEdtAlmoxOrigemExit, true,
         ui::MsgKind::Information, semAlmox, {{"CODIGO_ALMOXARIFADO_ORIGEM", ""}, {"NOME_ALMOXARIFADO_ORIGEM", ""}}},
        {"origem inativa", "CODIGO_ALMOXARIFADO_ORIGEM", 12, &Detalhe::DBEdtAlmoxOrigemExit, true,
         ui::MsgKind::Information, semAlmox, {{"CODIGO_ALMOXARIFADO_ORIGEM", ""}, {"NOME_ALMOXARIFADO_ORIGEM", ""}}},
        {"origem válida", "CODIGO_ALMOXARIFADO_ORIGEM", 11, &Detalhe::DBEdtAlmoxOrigemExit, false,
         ui::MsgKind::Plain, {}, {{"NOME_ALMOXARIFADO_ORIGEM", "Almoxarifado Oficina"}}},
        {"destino desconhecido", "CODIGO_ALMOXARIFADO_DESTINO", 99, &Detalhe::DBEdit3Exit, true,
         ui::MsgKind::Information, semAlmox, {{"CODIGO_ALMOXARIFADO_DESTINO", ""}, {"NOME_ALMOXARIFADO_DESTINO", ""}}},
        {"destino zero", "CODIGO_ALMOXARIFADO_DESTINO", 0, &Detalhe::DBEdit3Exit, false, ui::MsgKind::Plain, {},
         {{"CODIGO_ALMOXARIFADO_DESTINO", "0"}}},
        {"OS industrial inválida", "NUM_OS_MANUTENCAO_INDUSTRIAL", 999, &Detalhe::DBEdit4Exit, true,
         ui::MsgKind::Warning, QStringLiteral("Ordem de Serviço inválida ou não cadastrada!"),
         {{"NUM_OS_MANUTENCAO_INDUSTRIAL", "999"}, {"DESC_OS_MANUTENCAO_INDUSTRIAL", ""}}},
        {"OS industrial vazia", "NUM_OS_MANUTENCAO_INDUSTRIAL", QVariant(), &Detalhe::DBEdit4Exit, false,
         ui::MsgKind::Plain, {}, {{"DESC_OS_MANUTENCAO_INDUSTRIAL", ""}}},
        {"bem desconhecido", "CODIGO_BEM", 1234, &Detalhe::edtBemExit, true, ui::MsgKind::Error,
         QStringLiteral("ATENÇÃO: O Bem não foi localizado !"), {{"ID_BEM", ""}, {"DESCRICAO_BEM", ""}}},
        {"bem de frota inativo", "CODIGO_BEM", 9001, &Detalhe::edtBemExit, true, ui::MsgKind::Error,
         QStringLiteral("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!"),
         {{"ID_BEM", ""}, {"DESCRICAO_BEM", ""}}},
        {"bem industrial", "CODIGO_BEM", 9002, &Detalhe::edtBemExit, false, ui::MsgKind::Plain, {},
         {{"ID_BEM", "902"}, {"DESCRICAO_BEM", "Prensa Hidráulica"}}},
        {"bem de frota ativo", "CODIGO_BEM", 9000, &Detalhe::edtBemExit, false, ui::MsgKind::Plain, {},
         {{"ID_BEM", "900"}, {"DESCRICAO_BEM", "Caminhão Basculante"}}},
        {"OS frotas encerrada", "SEQUENCIAL_ORDEM_SERVICO", 7002, &Detalhe::DBEdit5Exit, false, ui::MsgKind::Plain,
         {}, {{"SEQUENCIAL_ORDEM_SERVICO", "7002"}, {"DESC_OS_FROTAS", "descricao"}}},
        {"OS frotas desconhecida", "SEQUENCIAL_ORDEM_SERVICO", 9999, &Detalhe::DBEdit5Exit, false,
         ui::MsgKind::Plain, {}, {{"SEQUENCIAL_ORDEM_SERVICO", ""}, {"DESC_OS_FROTAS", ""}}},
        {"cliente", "CODIGO_CLIENTE", 1, &Detalhe::DBEdit6Exit, false, ui::MsgKind::Plain, {},
         {{"RAZAO_SOCIAL_CLIENTE", "Cliente Alfa Ltda"}}},
        {"cliente desconhecido", "CODIGO_CLIENTE", 5, &Detalhe::DBEdit6Exit, false, ui::MsgKind::Plain, {},
         {{"RAZAO_SOCIAL_CLIENTE", ""}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abre(1011, [&] {
            messages.clear();
            // Old text is planted in the three descriptions, so an empty or new value afterwards
            // shows that the exit step wrote it and that it was not blank from the start.
            poe("DESC_OS_FROTAS", QStringLiteral("antes"));
            poe("DESC_OS_MANUTENCAO_INDUSTRIAL", QStringLiteral("antes"));
            poe("RAZAO_SOCIAL_CLIENTE", QStringLiteral("antes"));
            // The value goes straight into the field and the exit method is called directly, so
            // each check runs without focus or keyboard playing a part.
            poe(c.campo, c.valor);
            // std::invoke rather than `(detalhe->*c.saida)()`: GCC 12's vptr
            // check of that call, made on a member reached through a lambda's
            // captured `this`, inspects a stack slot instead of the fixture
            // and stops a sanitized run on a call that is sound.
            if (c.recusa) EXPECT_THROW(std::invoke(c.saida, detalhe), db::Abort);
            else EXPECT_NO_THROW(std::invoke(c.saida, detalhe));
            if (c.mensagem.isEmpty()) {
                EXPECT_TRUE(messages.messages().isEmpty());
            } else {
                ASSERT_EQ(messages.messages().size(), 1);
                EXPECT_EQ(messages.messages().front().text, c.mensagem);
                EXPECT_EQ(messages.messages().front().kind, c.tipo);
            }
            for (const auto& [nome, esperado] : c.depois) {
                // The word "descricao" in the table stands for the text of equipment 1. It is
                // computed here because it comes from a database function and the fixture is
                // already running by then; both fleet orders belong to that equipment.
                const QString e = esperado == QLatin1String("descricao") ? descricaoEquipamento(1) : esperado;
                EXPECT_EQ(texto(nome), e) << nome;
            }
        });
    }
}

// An industrial order is one of the requisition's company: the lookup lists
// only those, and a number is read within that company (another company
// may use the same number for another order).
TEST_F(Detalhes, IndustrialOrdersAreTheRequisitionsCompanys) {
    // Gives company 2 an order with number 501 as well, so the number alone no longer identifies
    // one order.
    exec(QStringLiteral("INSERT INTO ORBEX_MAN.ORDEM_SERVICO (SEQUENCIAL_ORDEM_SERVICO, NUMERO_ORDEM_SERVICO,"
                        " CODIGO_EMPRESA, DESCRICAO_ORDEM_SERVICO, SEQUENCIAL_OBJETO_INDUSTRIA, DATA_ABERTURA)"
                        " VALUES (8003, 501, 2, 'Pintura da outra empresa', 1, 46360)"));
    abre(1011, [&] {
        tipo(6);
        QList<double> listadas;
        naPesquisa = [&](QWidget* w) {
            db::Query* q = static_cast<TF_PesquisaBase*>(w)->Query;
            // The first column of the search is the order number, which is the value the user
            // picks.
            for (q->first(); !q->eof(); q->next()) listadas << q->field(0).asFloat();
            return int(ui::mrCancel);
        };
        detalhe->b_pesquisaOrdemServicoManutencaoIndustrial->click();
        // Four industrial rows would be too many to expect here: 8002 and 8003 belong to company
        // 2, so 501 must appear once.
        EXPECT_EQ(listadas, QList<double>{501}) << "company 1's open orders only";
        naPesquisa = nullptr;

        // 501 must resolve to 8001 and not to 8003. 502 exists, but in company 2, so for this
        // requisition it is refused like an unknown number.
        struct Caso {
            QVariant numero;
            bool recusa;
            const char* descricao;
        } casos[] = {
            {501, false, "Troca de rolamento"},  // not the other company's 501
            {502, true, ""},                     // company 2's order
        };
        // Both numbers are tried in the same open window, so the refusal of 502 must also clear
        // the description that 501 had just filled.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.numero.toString().toStdString());
            messages.clear();
            poe("NUM_OS_MANUTENCAO_INDUSTRIAL", c.numero);
            if (c.recusa) EXPECT_THROW(detalhe->DBEdit4Exit(), db::Abort);
            else EXPECT_NO_THROW(detalhe->DBEdit4Exit());
            EXPECT_EQ(texto("DESC_OS_MANUTENCAO_INDUSTRIAL"), QString::fromUtf8(c.descricao));
            EXPECT_EQ(messages.texts(), c.recusa ? QStringList{QStringLiteral("Ordem de Serviço inválida ou não "
                                                                              "cadastrada!")}
                                                 : QStringList{});
        }
    });
}

// An empty warehouse field of a transfer can be left, by Tab or Enter,
// without a message; its name goes with it. The save then refuses the
// missing warehouse.
TEST_F(Detalhes, AnEmptyWarehouseFieldCanBeLeft) {
    // Each edit is left with each key, four rounds in all, and every round reopens 1011 with both
    // warehouses stored.
    const char* campos[] = {"DBEdtAlmoxOrigem", "DBEdit3"};
    for (const char* nome : campos) {
        for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(nome) + (tecla == Qt::Key_Tab ? " Tab" : " Enter"));
            messages.clear();
            abre(1011, [&] {
                // Focus changes and their exit steps need an active window, so the test waits for
                // it before typing.
                QApplication::setActiveWindow(detalhe);
                ASSERT_TRUE(QTest::qWaitForWindowActive(detalhe));
                auto* edit = detalhe->findChild<ui::DBEdit*>(QString::fromLatin1(nome));
                edit->setFocus();
                edit->selectAll();
                // With the whole text selected, Delete empties the edit in one key press.
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClick(edit, tecla);
                // Lets posted events run, so that a focus that is handed back late would be
                // noticed by the next check.
                QCoreApplication::processEvents();
                EXPECT_FALSE(edit->hasFocus());
                EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u';').toStdString();
                // The same code serves both edits, so the pair of fields to inspect is chosen by
                // the edit just left.
                const bool origem = edit == detalhe->DBEdtAlmoxOrigem;
                EXPECT_TRUE(campo(origem ? "CODIGO_ALMOXARIFADO_ORIGEM" : "CODIGO_ALMOXARIFADO_DESTINO").isNull());
                EXPECT_TRUE(campo(origem ? "NOME_ALMOXARIFADO_ORIGEM" : "NOME_ALMOXARIFADO_DESTINO").isNull());
            });
        }
    }
    // Saved without its origin, the transfer is refused with the message.
    messages.clear();
    abre(1011, [&] {
        // The field is emptied directly, without leaving an edit, so the refusal that follows
        // comes from the save.
        poe("CODIGO_ALMOXARIFADO_ORIGEM", QVariant());
        detalhe->B_Grava->click();
        // The refused save must keep the window open, so that the user can still enter the
        // warehouse.
        EXPECT_TRUE(detalhe->isVisible());
    });
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().last().contains(QStringLiteral("Almoxarifado Origem")))
        << messages.texts().join(u';').toStdString();
    // The stored row still has warehouse 10: nothing of the refused save reached the table.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_ALMOXARIFADO_ORIGEM FROM ORBEX_MAT.REQUISICAO WHERE "
                                   "NUMERO_REQUISICAO = 1011")),
              QVariant(10.0));
}

// Enter in the movement type leads into the first field of the panel the
// typed type opens.
TEST_F(Detalhes, EnterLeadsIntoThePanelTheMovementTypeOpens) {
    // The typed code and the object name of the edit that must receive the focus. The panel opens
    // during the exit step of the type, so the next edit cannot be known before that step has run.
    const std::pair<const char*, const char*> casos[] = {
        {"3", "DBEdtAlmoxOrigem"}, {"5", "DBEdit5"}, {"6", "DBEdit4"},
        {"7", "DBEdit6"},          {"8", "edtBem"},  {"9", "edtDocumentoIntegracao"},
    };
    for (const auto& [codigo, primeiro] : casos) {
        SCOPED_TRACE(codigo);
        abre(1001, [&] {
            QApplication::setActiveWindow(detalhe);
            ASSERT_TRUE(QTest::qWaitForWindowActive(detalhe));
            detalhe->DBEdit2->setFocus();
            detalhe->DBEdit2->selectAll();
            // The code is typed over the selected text, and Enter then both runs the exit step and
            // moves on.
            QTest::keyClicks(detalhe->DBEdit2, QString::fromLatin1(codigo));
            QTest::keyClick(detalhe->DBEdit2, Qt::Key_Return);
            QCoreApplication::processEvents();
            // No focus at all gives a null widget; it is turned into an empty name so that the
            // comparison fails instead of crashing.
            QWidget* foco = QApplication::focusWidget();
            EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromLatin1(primeiro));
        });
    }
}

// A new requisition's number reads as a stored one's: year, " / ", nine
// digits.
TEST_F(Detalhes, TheNumberReadsTheSameForANewAndAnExistingRequisition) {
    QString existente, nova;
    abre(1011, [&] { existente = detalhe->DBText1->text(); });
    novo([&] { nova = detalhe->DBText1->text(); });
    // The pattern allows one or two spaces after the slash, as in "2026 /  000001011". Comparing
    // the lengths afterwards makes sure that both numbers use the same spacing.
    const QRegularExpression forma(QStringLiteral("^2026 /  ?\\d{9}$"));
    EXPECT_TRUE(forma.match(existente).hasMatch()) << existente.toStdString();
    EXPECT_TRUE(forma.match(nova).hasMatch()) << nova.toStdString();
    EXPECT_EQ(existente.size(), nova.size());
}

// Leaving an edit runs its exit step: a typed movement type lays the header
// out, a refused warehouse keeps the focus in its field.
TEST_F(Detalhes, LeavingAnEditRunsItsExit) {
    abre(1011, [&] {
        QApplication::setActiveWindow(detalhe);
        detalhe->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(detalhe));
        detalhe->DBEdit2->setFocus();
        detalhe->DBEdit2->selectAll();
        // Replaces type 3 with type 4. Nothing is looked up while typing; the description and the
        // receiving columns follow when the focus moves on.
        QTest::keyClicks(detalhe->DBEdit2, QStringLiteral("4"));
        detalhe->DBEdit1->setFocus();
        EXPECT_EQ(texto("DESCRICAO_TIPO_MOVIMENTACAO"), QStringLiteral("Transferência com Recepção"));
        EXPECT_TRUE(colunaVisivel("RECEBIDA"));

        detalhe->DBEdtAlmoxOrigem->setFocus();
        detalhe->DBEdtAlmoxOrigem->selectAll();
        // Warehouse 12 exists but is inactive, so it is refused in the same way as an unknown one.
        QTest::keyClicks(detalhe->DBEdtAlmoxOrigem, QStringLiteral("12"));
        detalhe->DBEdit3->setFocus();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Almoxarifado não cadastrado ou inativo no Sistema!")});
        EXPECT_TRUE(campo("CODIGO_ALMOXARIFADO_ORIGEM").isNull());
        QCoreApplication::processEvents();  // the edit takes the focus back once the change is over
        EXPECT_TRUE(detalhe->DBEdtAlmoxOrigem->hasFocus());
    });
}

// ---- buttons by the requisition's state --------------------------------------------

TEST_F(Detalhes, ButtonsFollowTheRequisitionsState) {
    // 1003 attended, not approved, without an approver.
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET ATENDIDA = 1 WHERE NUMERO_REQUISICAO = 1003"));
    // 1011's first item approved.
    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 2 WHERE NUMERO_REQUISICAO = 1011"
                        " AND CODIGO_MATERIAL = 100"));
    // The flags are the expected state of the item buttons for adding, changing and removing, the
    // stock button, the new and save actions together, and the locked header.
    struct Caso {
        const char* nome;
        const char* usuario;
        double numero;  // 0: a new requisition
        bool adiciona, modifica, exclui, estoque, novoGrava, bloqueada;
        QString mensagem;
    };
    const QString atendida = QStringLiteral("Esta requisição já foi atendida");
    // What the cases show together: once 1004 is attended and approved, DIRCEU keeps just the
    // removal of items and EVA just their change, with her header left unlocked. For 1011 one
    // approved item out of two is enough to stop adding and changing, though the header can still
    // be saved. 1003, attended without approval, is restricted and reported for ANA, but fully
    // open to DIRCEU.
    const Caso casos[] = {
        {"nova", "ANA", 0, true, true, false, false, true, false, {}},
        {"aberta", "ANA", 1001, true, true, true, true, true, false, {}},
        {"atendida e aprovada, sem direitos", "ANA", 1004, false, false, false, false, false, true, {}},
        {"atendida e aprovada, quem exclui", "DIRCEU", 1004, false, false, true, false, false, true, {}},
        {"atendida e aprovada, quem altera", "EVA", 1004, false, true, false, false, false, false, {}},
        {"atendida sem aprovação, sem direito de excluir", "ANA", 1003, false, true, false, true, true, false,
         atendida},
        {"atendida sem aprovação, quem exclui", "DIRCEU", 1003, true, true, true, true, true, false, {}},
        {"com item aprovado", "ANA", 1011, false, false, false, false, true, false, {}},
        {"com item aprovado, quem exclui", "DIRCEU", 1011, false, false, true, false, true, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The user changes before the list is created, so that list and detail both work under the
        // new user's rights.
        entraComo(QString::fromLatin1(c.usuario));
        abreLista();
        // Setting the box from code does not emit a click, so the handler is called by hand to
        // bring attended requisitions into the list.
        lista->CheckAtendidas->setChecked(true);
        lista->CheckNAtendidasClick();
        messages.clear();
        // One check for both ways of opening the window, an existing requisition and a new one.
        auto confere = [&] {
            detalhe->FormActivate();
            detalhe->FormActivate();  // activated again after a dialog: said once
            EXPECT_EQ(detalhe->SpeedButton3->isEnabled(), c.adiciona);
            EXPECT_EQ(detalhe->SpeedButton4->isEnabled(), c.modifica);
            EXPECT_EQ(detalhe->SpeedButton5->isEnabled(), c.exclui);
            EXPECT_EQ(detalhe->b_estoque->isEnabled(), c.estoque);
            EXPECT_EQ(detalhe->B_Novo->isEnabled(), c.novoGrava);
            EXPECT_EQ(detalhe->B_Grava->isEnabled(), c.novoGrava);
            // The menu actions must agree with the buttons, or a user could save through the menu
            // what the button refuses.
            EXPECT_EQ(detalhe->Novo1->isEnabled(), c.novoGrava);
            EXPECT_EQ(detalhe->Grava1->isEnabled(), c.novoGrava);
            EXPECT_EQ(detalhe->DBEdit1->isReadOnly(), c.bloqueada);
            // The movement type lookup is closed exactly when the header is read-only.
            EXPECT_EQ(detalhe->b_movimentacao->isEnabled(), !c.bloqueada);
            EXPECT_TRUE(detalhe->B_Sair->isEnabled()) << "leaving is always possible";
            EXPECT_TRUE(detalhe->DBGrid1->isEnabled()) << "the items can always be looked at";
            if (c.mensagem.isEmpty()) {
                EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QStringLiteral("; ")).toStdString();
            } else {
                // A list with a single entry, although the window was activated more than once.
                EXPECT_EQ(messages.texts(), QStringList{c.mensagem});
                EXPECT_EQ(messages.messages().front().kind, ui::MsgKind::Error);
                EXPECT_FALSE(detalhe->DBDateEdit1->isEnabled());
            }
        };
        // Zero is no fixture number and marks the case that inserts a new row.
        if (c.numero == 0) novo(confere);
        else abre(c.numero, confere);
    }
}

// Through the list: the date of an existing requisition stays locked while
// the rest of the header can be changed; a new one takes a date.
TEST_F(Detalhes, TheDateOfAnExistingRequisitionCannotChange) {
    // This test goes through the list's own actions and not through abre, because the date lock
    // depends on how the list opens the window.
    ASSERT_TRUE(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), 1001.0));
    naDetalhe = [&] {
        mostrada = true;
        detalhe->FormActivate();
        EXPECT_FALSE(detalhe->DBDateEdit1->isEnabled());
        EXPECT_FALSE(detalhe->DBEdit1->isReadOnly());
        EXPECT_TRUE(detalhe->SpeedButton3->isEnabled());
    };
    lista->B_AlteraClick();
    EXPECT_TRUE(mostrada);
    // Reset so that the second check proves the new window was shown and does not pass on the
    // first one's flag.
    mostrada = false;
    naDetalhe = [&] {
        mostrada = true;
        detalhe->FormActivate();
        EXPECT_TRUE(detalhe->DBDateEdit1->isEnabled());
    };
    lista->B_Novo->click();
    EXPECT_TRUE(mostrada);
    naDetalhe = nullptr;
}

// A user without the right to change rows gets the read-only view, however
// often the window is activated.
TEST_F(Detalhes, TheReadOnlyViewStaysReadOnly) {
    // Only changing is forbidden in this row, since NO_INSERT and NO_DELETE are 0; even so, all
    // five buttons tested below must be off.
    exec(QStringLiteral("INSERT INTO ORBEX.DIREITO_PROGRAMA (USUARIO, PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE)"
                        " VALUES ('ANA', '2055', 0, 1, 0)"));
    // The rights are stored per program, so the session must name program 2055 before the row for
    // ANA applies.
    db::Query programa;
    programa.setSql({QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_PROGRAMA('2055'); END;")});
    programa.execSql();
    abre(1001, [&] {
        detalhe->FormActivate();
        // The second activation is the point of the test: working out the buttons again must not
        // bring any of them back.
        detalhe->FormActivate();
        // The casts give the differently typed buttons one common type, which the braced list
        // needs.
        for (QWidget* b : {static_cast<QWidget*>(detalhe->B_Novo), static_cast<QWidget*>(detalhe->B_Grava),
                           static_cast<QWidget*>(detalhe->SpeedButton3), static_cast<QWidget*>(detalhe->SpeedButton4),
                           static_cast<QWidget*>(detalhe->SpeedButton5)})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(detalhe->Grava1->isEnabled());
        EXPECT_TRUE(detalhe->B_Sair->isEnabled());
    });
}

// The datasets the item actions use: a material's family and group, the
// quota query and the block that records the approver at once.
TEST_F(Detalhes, TheItemActionsDatasetsRun) {
    // Material 101 belongs to family 1 and group 1 in the fixture, which is what the opened query
    // must return.
    detalhe->AtivaFamilia_Grupo(101);
    ASSERT_TRUE(detalhe->Q_Familia_Grupo->isActive());
    EXPECT_EQ(detalhe->Q_Familia_Grupo->fieldByName(QStringLiteral("codigo_familia")).asFloat(), 1);
    EXPECT_EQ(detalhe->Q_Familia_Grupo->fieldByName(QStringLiteral("codigo_grupo")).asFloat(), 1);

    // The parameters are arbitrary numbers. The test asks that the query runs and offers a `saldo`
    // column, not that it finds a row.
    db::Query* cota = detalhe->Q_CotaConsumo;
    for (const char* p : {"mes", "codigo_empresa", "ano", "codigo_objeto_custo", "codigo_material"})
        cota->paramByName(QString::fromLatin1(p)).setAsFloat(1);
    EXPECT_NO_THROW(cota->open());
    EXPECT_NE(cota->findField(QStringLiteral("saldo")), nullptr);

    db::Query* atualiza = detalhe->Q_Requisicao_atualiza;
    atualiza->paramByName(QStringLiteral("autorizante")).setAsString(QStringLiteral("ANA"));
    atualiza->paramByName(QStringLiteral("ano")).setAsFloat(2026);
    atualiza->paramByName(QStringLiteral("numero")).setAsFloat(1011);
    // Runs as a direct statement, so the approver is in the table at once, without saving the
    // header.
    atualiza->execSql();
    EXPECT_EQ(valor(QStringLiteral("SELECT AUTORIZANTE FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1011")),
              QVariant(QStringLiteral("ANA")));
    // Requisition 1001 of the same year stays without an approver, which shows that the number
    // limits the update.
    EXPECT_TRUE(valor(QStringLiteral("SELECT AUTORIZANTE FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1001"))
                    .isNull());
}

// ---- employee --------------------------------------------------------------------------

TEST_F(Detalhes, AnEmployeeRequisitionShowsItsEmployee) {
    abre(1001, [&] {
        EXPECT_FALSE(detalhe->Label3->isVisibleTo(detalhe));
        EXPECT_FALSE(detalhe->Label4->isVisibleTo(detalhe));
    });
    // Employee requisitions are not in the list opened by default, so the kind is switched and the
    // list read again before 1008 can be located.
    lista->rbReqMatFunc->setChecked(true);
    lista->localiza();
    abre(1008, [&] {
        EXPECT_TRUE(detalhe->Label3->isVisibleTo(detalhe));
        EXPECT_TRUE(detalhe->Label4->isVisibleTo(detalhe));
        // The label joins the employee's code and name. It names Carla, for whom the requisition
        // was made, and not ANA, who made it.
        EXPECT_EQ(detalhe->Label4->text(), QStringLiteral("3-Carla Dias"));
    });
}

// Nothing is written to the fields here, so the controls must show the stored row and the names
// looked up for it as soon as the window opens. The number 1011 is padded to nine digits.
TEST_F(Detalhes, TheHeaderControlsShowTheListsRow) {
    abre(1011, [&] {
        EXPECT_EQ(detalhe->DBText1->text(), QStringLiteral("2026 /  000001011"));
        EXPECT_EQ(detalhe->DBEdit1->text(), QStringLiteral("Transferência"));
        EXPECT_EQ(detalhe->DBEdit2->text(), QStringLiteral("3"));
        EXPECT_EQ(detalhe->DBText2->text(), QStringLiteral("Transferência entre Almoxarifados"));
        EXPECT_EQ(detalhe->DBTextalmoxOrigem->text(), QStringLiteral("Almoxarifado Central"));
        EXPECT_EQ(detalhe->DBText3->text(), QStringLiteral("Almoxarifado Oficina"));
    });
}

// ---- closing ---------------------------------------------------------------------------

TEST_F(Detalhes, ClosingARequisitionWithoutItemsDeletesIt) {
    // 1002 attended, without items.
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET ATENDIDA = 1 WHERE NUMERO_REQUISICAO = 1002"));
    // 1002 is attended by now, so the filter must include such rows or abre would not find it.
    lista->CheckAtendidas->setChecked(true);
    lista->CheckNAtendidasClick();
    struct Caso {
        const char* nome;
        double numero;
        bool fica;
    };
    // The order of the cases matters little to the data, but all four use the same open list, so a
    // deletion that left the dataset in a bad state would disturb the next case.
    const Caso casos[] = {
        {"sem itens", 1001, false},
        {"com itens", 1011, true},
        // Bruno's, ANA's superior, and ANA may not delete: the deletion is
        // refused, quietly.
        {"do superior", 1003, true},
        // An attended requisition is never deleted by looking at it.
        {"atendida", 1002, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The window is left with its own button, since the removal of an empty requisition is
        // part of closing it.
        abre(c.numero, [&] { detalhe->B_Sair->click(); });
        EXPECT_FALSE(detalhe->isVisible());
        EXPECT_EQ(existe(c.numero), c.fica);
        // Table and list must agree: a deleted row disappears from both, and a kept one can still
        // be located.
        EXPECT_EQ(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), c.numero), c.fica);
        // A refused deletion must be rolled back in the dataset too; a pending one would be sent
        // with the next save.
        EXPECT_FALSE(lista->Q_Requisicao->updatesPending());
        EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
    }
}

// Typing a remark changes the new row, yet without items it is dropped with no question. The row
// count is compared because the number of an abandoned requisition is not known to the test.
TEST_F(Detalhes, ANewRequisitionClosedWithoutItemsLeavesNothing) {
    const QVariant antes = valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO"));
    novo([&] {
        poe("OBSERVACOES", QStringLiteral("Rascunho"));
        detalhe->B_Sair->click();
    });
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO")), antes);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QStringLiteral("; ")).toStdString();
}

// A new requisition whose save was refused is abandoned with one refusal:
// leaving it neither repeats the save's warning nor stores anything.
TEST_F(Detalhes, ANewRequisitionThatCannotBeSavedIsAbandonedWithoutASecondWarning) {
    const QVariant antes = valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO"));
    // The text is compared whole, including the carriage return before the last sentence.
    const QString falta = QStringLiteral(
        "Para Requisições com o Tipo de Movimentação Configurado como Transferência é Obrigatório Informar o "
        "Almoxarifado Origem.\r Por favor verifique!");
    // The button and the Escape key are separate ways out and have to behave alike.
    for (const char* saida : {"B_Sair", "Esc"}) {
        SCOPED_TRACE(saida);
        messages.clear();
        novo([&] {
            // A transfer without an origin warehouse is a simple way to make the save refuse the
            // row.
            tipo(3);
            detalhe->B_Grava->click();
            EXPECT_EQ(messages.texts(), QStringList{falta});
            EXPECT_TRUE(detalhe->isVisible());
            if (QString::fromLatin1(saida) == QLatin1String("Esc")) {
                // The key has to reach a focused control of an active window, as it would for a
                // user.
                QApplication::setActiveWindow(detalhe);
                detalhe->DBEdit1->setFocus();
                QTest::keyClick(detalhe->DBEdit1, Qt::Key_Escape);
            } else {
                detalhe->B_Sair->click();
            }
        });
        EXPECT_FALSE(detalhe->isVisible());
        // The list still holds the single refusal from the save, so closing added neither a second
        // one nor a question.
        EXPECT_EQ(messages.texts(), QStringList{falta}) << "the refusal once, no question";
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.REQUISICAO")), antes);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
    }
}

// An open requisition asks before dropping changes; an attended one closes
// without asking.
TEST_F(Detalhes, OnlyANotAttendedRequisitionAsksToSave) {
    // The answer is prepared before the question appears, because the message is raised inside the
    // click on B_Sair.
    messages.answer(ui::MsgButton::No);
    abre(1011, [&] {
        poe("OBSERVACOES", QStringLiteral("Mudou"));
        detalhe->B_Sair->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
    // Answering No drops the edit: the stored remark is still the one from the fixture.
    EXPECT_EQ(valor(QStringLiteral("SELECT OBSERVACOES FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1011")),
              QVariant(QStringLiteral("Transferência")));

    // EVA is used because an attended and approved requisition leaves its header open to her,
    // while it is read-only for ANA.
    entraComo(QStringLiteral("EVA"));
    abreLista();
    lista->CheckAtendidas->setChecked(true);
    lista->CheckNAtendidasClick();
    // Removes the question from the first half, so the later check sees what closing 1004
    // produced.
    messages.clear();
    abre(1004, [&] {
        poe("OBSERVACOES", QStringLiteral("Mudou"));
        detalhe->B_Sair->click();
    });
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(existe(1004));
}

// ---- new requisition ---------------------------------------------------------------------

TEST_F(Detalhes, NovoStartsTheNextRequisitionWithTheTypePanelsHidden) {
    // Type 8 opens the asset panel first, so that there is something for the next requisition to
    // hide.
    abre(1001, [&] {
        tipo(8);
        ASSERT_TRUE(ativo(detalhe->pnlBem));
        // Pressed inside the open window: the current row is saved, then the same window continues
        // on an inserted one.
        detalhe->B_Novo->click();
        EXPECT_EQ(lista->Q_Requisicao->state(), db::DataSetState::Insert);
        EXPECT_FALSE(detalhe->pnlBem->isVisibleTo(detalhe));
        // Hidden is not enough: the panel must also be disabled, as ativo treats the two
        // separately.
        EXPECT_FALSE(detalhe->pnlBem->isEnabled());
        EXPECT_FALSE(detalhe->pnlDocumentoIntegracao->isVisibleTo(detalhe));
        EXPECT_FALSE(detalhe->PnlOrdemServicoFrotas->isVisibleTo(detalhe));
        EXPECT_FALSE(detalhe->PnlOrdemServicoManutencaoIndustrial->isVisibleTo(detalhe));
        EXPECT_FALSE(detalhe->DBEdit1->isReadOnly());
    });
    // The type was changed in the window and not saved by the test, so finding 8 in the table
    // proves that B_Novo stored it before inserting.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_TIPO_MOVIMENTACAO FROM ORBEX_MAT.REQUISICAO WHERE "
                                   "NUMERO_REQUISICAO = 1001")),
              QVariant(8.0))
        << "the previous requisition was saved first";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// ---- items and captions -------------------------------------------------------------

TEST_F(Detalhes, TheGridListsTheHeadersItems) {
    abre(1011, [&] {
        db::Query* itens = detalhe->Q_Item_Requisicao;
        ASSERT_TRUE(itens->isActive());
        EXPECT_EQ(itens->recordCount(), 2);
        // Cached updates keep item changes in the dataset until they are applied, so they are not
        // written row by row.
        EXPECT_TRUE(itens->cachedUpdates());
        // Values are shown with two decimals and quantities with five.
        EXPECT_EQ(itens->fieldByName(QStringLiteral("CUSTO_MEDIO")).displayFormat(), QStringLiteral(",0.00"));
        EXPECT_EQ(itens->fieldByName(QStringLiteral("VALOR_SAIDA")).displayFormat(), QStringLiteral(",0.00"));
        EXPECT_EQ(itens->fieldByName(QStringLiteral("QUANTIDADE_REQUISITADA")).displayFormat(),
                  QStringLiteral(",0.00000"));
        // The order of the entries is the order of the grid, as they are compared by index. A
        // width of 0 is an expected value like the others, not a sign to skip the check.
        const struct {
            const char* campo;
            const char* titulo;
            int largura;
        } colunas[] = {
            {"CODIGO_MATERIAL", "Material", 63},      {"Nome Material", "Nome", 191},
            {"QUANTIDADE_DIGITADA", "Quantidade", 0}, {"CODIGO_UNIDADE_DIGITADA", "Und", 36},
            {"QUANTIDADE_RETIRADA", "Qtd Retirada", 70}, {"CUSTO_MEDIO", "Unitário", 54},
            {"VALOR_SAIDA", "Total", 65},             {"CODIGO_ALMOXARIFADO", "Almoxarifado", 70},
            {"ENDERECO_ALMOXARIFADO", "Endereço", 120}, {"RECEBIDA", "Recebida", 0},
            {"RETORNO", "Retorno", 0},                {"CODIGO_OBJETO_CUSTO", "Objeto Custo", 79},
            {"CODIGO_CONTA_CONTABIL", "Conta Contábil", 80}, {"DESCRICAO", "Descrição", 250},
        };
        // Stops the test when the count differs, so the loop does not read beyond the columns or
        // the table.
        ASSERT_EQ(detalhe->DBGrid1->columnCount(), 14);
        for (int i = 0; i < 14; ++i) {
            const db::GridColumn c = detalhe->DBGrid1->column(i);
            EXPECT_EQ(c.fieldName, QString::fromUtf8(colunas[i].campo)) << i;
            EXPECT_EQ(c.caption, QString::fromUtf8(colunas[i].titulo)) << i;
            EXPECT_EQ(c.width, colunas[i].largura) << i;
            EXPECT_EQ(c.titleAlignment, Qt::AlignCenter) << i;
            // A column whose field name is not in the query has no field behind it and would stay
            // empty on screen.
            EXPECT_NE(detalhe->DBGrid1->fieldAt(i), nullptr) << colunas[i].campo;
        }
    });
    // Another requisition shows its own items.
    abre(1001, [&] { EXPECT_EQ(detalhe->Q_Item_Requisicao->recordCount(), 0); });
}

// With a workflow trigger on the requisitions the server approves: the
// approve button is hidden.
TEST_F(Detalhes, AWorkflowTriggerHidesTheApproveButton) {
    // Checked first without the trigger, so the hidden button afterwards can be put down to the
    // trigger.
    abre(1001, [&] { EXPECT_TRUE(detalhe->SpeedButton2->isVisibleTo(detalhe)); });
    // The trigger does nothing useful; its presence on the table under a WF$ name is what counts.
    // The list is not created again, so the window has to look for it each time it opens.
    exec(QStringLiteral("CREATE TRIGGER ORBEX_MAT.\"WF$APROVACAO\" AFTER UPDATE ON REQUISICAO BEGIN SELECT 1; END;"));
    abre(1001, [&] { EXPECT_FALSE(detalhe->SpeedButton2->isVisibleTo(detalhe)); });
}

TEST_F(Detalhes, CaptionsFollowTheLanguage) {
    // The language is switched while the window exists but is not shown, so captions must change
    // in place. The codes used are 3 for English, 2 for Spanish and 1 for Portuguese.
    ui::LanguageDispatcher* idioma = ui::LanguageDispatcher::main();
    ASSERT_NE(idioma, nullptr);
    EXPECT_EQ(detalhe->windowTitle(), QStringLiteral("Detalhe Requisição"));
    idioma->setActiveLanguage(3);
    EXPECT_EQ(detalhe->windowTitle(), QStringLiteral("Requisition Detail"));
    EXPECT_EQ(detalhe->findChild<QLabel*>(QStringLiteral("Label6"))->text(), QStringLiteral("Movement Type"));
    // Index 12 is the thirteenth grid column, CODIGO_CONTA_CONTABIL, so the grid's titles are
    // covered as well as the labels.
    EXPECT_EQ(detalhe->DBGrid1->column(12).caption, QStringLiteral("Account"));
    idioma->setActiveLanguage(2);
    EXPECT_EQ(detalhe->Label3->text(), QStringLiteral("Empleado:"));
    // Going back to Portuguese shows that the original captions were kept, and leaves the
    // dispatcher in the language in which the test found it.
    idioma->setActiveLanguage(1);
    EXPECT_EQ(detalhe->Label3->text(), QStringLiteral("Funcionário:"));
    EXPECT_EQ(detalhe->DBGrid1->column(12).caption, QStringLiteral("Conta Contábil"));
}

}  // namespace
