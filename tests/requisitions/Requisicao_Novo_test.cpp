// The requisition list window: the list and its filters, the header checks
// before a save, numbering of new requisitions, alter, delete and approve
// with their rights, the button rules and the approve button's workflow
// rule.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "database/U_Datamodule_Library.h"
#include "framework/C_PesquisaGlobal.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/LocalClock.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/OfertaSolicitacaoCompra.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Login_Confirmacao.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

// The list window with the approval window replaced by a record of how it
// would have been opened.
class ListaComAprovacao : public TF_Requisicao_Novo {
public:
    // One entry per call of AbreAprovacao, in call order: true first when the window was asked for
    // to consult, false when it was asked for to approve, then the user name passed along.
    QList<QPair<bool, QString>> aprovacoes;

protected:
    // The consult and approve buttons reach this override through the base class, so a test can
    // check how the window would open without a second window to drive.
    void AbreAprovacao(bool consulta, const QString& nome) override { aprovacoes.append({consulta, nome}); }
};

// Holds the window under test and the helpers that drive it. abre() has to run before the other
// helpers, because they go through janela without a null check.
class ListaRequisicao : public RequisicaoTest {
protected:
    // The window goes first, while what the base fixture set up is still there. A test that freed
    // the window itself leaves janela null, which the check covers.
    void TearDown() override {
        if (janela) janela->Free();
        RequisicaoTest::TearDown();
    }

    // Creates and shows the window as the current user.
    ListaComAprovacao* abre() {
        // A second call replaces the window, so a test can change the user, the configuration or
        // the triggers and then look at a newly created one. Pointers taken from the earlier
        // window are invalid afterwards.
        if (janela) janela->Free();
        janela = framework::CreateForm<ListaComAprovacao>();
        janela->show();
        return janela;
    }

    // The query behind the grid. The reference belongs to the current window and must not be kept
    // across abre().
    db::Query& q() { return *janela->Q_Requisicao; }

    // Numbers of the listed requisitions, in list order.
    QList<int> numeros() {
        QList<int> n;
        for (int i = 0; i < q().recordCount(); ++i) {
            // viewRow(i) makes the field read on the next line take row i. Its result stays in a
            // variable until the end of the pass so that it covers that read.
            auto linha = q().viewRow(i);
            n << int(q().fieldByName(QStringLiteral("NUMERO_REQUISICAO")).asInteger());
        }
        return n;
    }

    // Sets the situation boxes the way a user clicks them.
    void situacao(bool nao, bool sim, bool canceladas = false, bool expiradas = false) {
        // Clicks just the boxes whose state differs, so the window's own handlers run. The last
        // two arguments default to false, so situacao(true, true) also clears the cancelled and
        // expired boxes left from an earlier step.
        const QList<QPair<QCheckBox*, bool>> caixas{{janela->CheckNAtendidas, nao},
                                                    {janela->CheckAtendidas, sim},
                                                    {janela->CheckCanceladas, canceladas},
                                                    {janela->CheckExpiradas, expiradas}};
        for (const auto& [caixa, marcada] : caixas)
            if (caixa->isChecked() != marcada) caixa->click();
    }

    // Chooses a company in the combo as a user does.
    void escolheEmpresa(int codigo) {
        ui::DBLookupComboBox* combo = janela->Combo_Empresa;
        for (int i = 0; i < combo->count(); ++i) {
            // Matches by the code inside the caption: for company 2 the text looked for is "02)".
            // The closing bracket keeps the code from matching in the middle of a longer number.
            if (!combo->itemText(i).contains(QStringLiteral("0%1)").arg(codigo))) continue;
            combo->setCurrentIndex(i);
            // In Qt, activated reports a choice made by the user and setCurrentIndex alone does
            // not send it, so it is emitted by hand to run the window's handler.
            emit combo->activated(i);
            return;
        }
        // FAIL leaves this helper but not the test that called it, so the later expectations of
        // that test still run, with the company unchanged.
        FAIL() << "company " << codigo << " not offered";
    }

    // Moves the list to the requisition, since the buttons and handlers act on the current row. A
    // failed ASSERT ends this helper alone; the test goes on at whatever row is current.
    void vaiPara(int numero) {
        ASSERT_TRUE(q().locate(QStringLiteral("NUMERO_REQUISICAO"), double(numero))) << numero;
    }

    // Value in the current row as the list holds it, including edits not yet written to the
    // database. For the stored value the tests use valor() or existe().
    QVariant campo(const char* nome) { return q().fieldByName(QString::fromLatin1(nome)).value(); }

    // Needs at least one recorded message, because last() may not be called on an empty list.
    const ui::MessageRecord& ultima() { return messages.messages().last(); }

    // A QPointer turns null when the window is destroyed, which is what makes the checks in abre()
    // and TearDown() valid after a test has freed the window.
    QPointer<ListaComAprovacao> janela;
};

// ---- the list and its filters --------------------------------------------------

TEST_F(ListaRequisicao, OpensWithTheOpenRequisitionsOfTheCurrentCompanyInTheLast60Days) {
    // Checks the state a user meets before touching anything: period, company, filters, columns,
    // buttons and captions. Many other tests start from this list of four requisitions.
    abre();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Manutenção de Requisições"));
    // The period reaches 60 days back. From 11 October there are 20 days left in October, 30 in
    // November and 10 in December, which leads to 10 December 2026.
    EXPECT_EQ(janela->DataInicialEd->value(), QDate(2026, 10, 11));
    EXPECT_EQ(janela->DataFinalEd->value(), hoje());
    EXPECT_EQ(janela->empresaEscolhida(), 1);
    EXPECT_EQ(janela->Combo_Empresa->count(), 2) << "company 3 has no materials parameters";
    // The comparison covers the order as well as the numbers, here and wherever numeros() is used.
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011}));
    // The visible query runs the statement kept in Q_Requisicoes_Materiais; choosing employee
    // requisitions swaps in the one from Q_Requisicoes_Funcionarios.
    EXPECT_EQ(janela->Q_Requisicao->sqlText(), janela->Q_Requisicoes_Materiais->sqlText());
    EXPECT_TRUE(janela->CheckNAtendidas->isChecked());
    EXPECT_FALSE(janela->CheckAtendidas->isChecked());
    EXPECT_FALSE(janela->rbReqMat->isHidden());
    EXPECT_FALSE(janela->rbReqMatFunc->isHidden());
    EXPECT_FALSE(janela->CheckCanceladas->isHidden());
    // Column 6 shows the employee's name and stays hidden for material requisitions. Columns 12
    // and 13 belong to automatic cancellation and appear because company 1 uses it.
    EXPECT_FALSE(janela->DBGrid1->isColumnVisible(6));
    EXPECT_TRUE(janela->DBGrid1->isColumnVisible(12));
    EXPECT_TRUE(janela->DBGrid1->isColumnVisible(13));
    EXPECT_EQ(janela->usuario(), QStringLiteral("ANA"));
    EXPECT_FALSE(janela->sbAprovar->isHidden());
    EXPECT_TRUE(janela->B_Print->isEnabled());
    ASSERT_EQ(janela->DBGrid1->columnCount(), 14);
    EXPECT_EQ(janela->DBGrid1->column(0).caption, QStringLiteral("Chave"));
    EXPECT_EQ(janela->DBGrid1->column(13).caption, QStringLiteral("Expira em"));
    EXPECT_EQ(janela->Q_Requisicao->fieldByName(QStringLiteral("CUSTO_TOTAL")).displayFormat(), QStringLiteral(",0.00"));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// One window goes through all the filters in turn, so each step starts from the boxes, dates and
// company the step before left behind. Moving or removing a step changes what the following ones
// see.
TEST_F(ListaRequisicao, WalkThroughTheFiltersAsANewUserWould) {
    abre();
    // Company 2 does not cancel automatically: no cancellation filters or columns.
    escolheEmpresa(2);
    EXPECT_EQ(numeros(), QList<int>{1010});
    EXPECT_TRUE(janela->CheckCanceladas->isHidden());
    EXPECT_TRUE(janela->CheckExpiradas->isHidden());
    EXPECT_FALSE(janela->DBGrid1->isColumnVisible(12));
    EXPECT_FALSE(janela->DBGrid1->isColumnVisible(13));
    // Going back to company 1 has to restore both the boxes and the columns, not just the rows.
    escolheEmpresa(1);
    EXPECT_FALSE(janela->CheckCanceladas->isHidden());
    EXPECT_FALSE(janela->CheckExpiradas->isHidden());
    EXPECT_TRUE(janela->DBGrid1->isColumnVisible(12));
    EXPECT_TRUE(janela->DBGrid1->isColumnVisible(13));
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011}));

    // A longer period reaches the old requisition.
    janela->DataInicialEd->setValue(QDate(2026, 8, 1));
    // The new start date takes effect through the search button. 1009 then comes after 1011, which
    // shows that the list is not in order of number.
    janela->B_Pesquisa->click();
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011, 1009}));
    // No search follows here. The box clicks in the loop below reload the list with the restored
    // date; the case with the first two boxes checked proves it, because 1009 is missing from it.
    janela->DataInicialEd->setValue(QDate(2026, 10, 11));

    // The flags are in the argument order of situacao(), followed by the expected list. Checked
    // boxes add up: open plus expired gives the four open ones and then 1006. 1006 also comes with
    // the cancelled box, so an expired requisition counts as cancelled too.
    struct Caso {
        bool nao, sim, canceladas, expiradas;
        QList<int> lista;
    } casos[] = {
        {false, true, false, false, {1004}},
        {true, true, false, false, {1001, 1002, 1003, 1011, 1004}},
        {false, false, true, false, {1005, 1007, 1006}},
        {false, false, false, true, {1006}},
        {true, false, false, true, {1001, 1002, 1003, 1011, 1006}},
    };
    for (const Caso& c : casos) {
        // The boxes change one click at a time, so the list may pass through other combinations on
        // the way. The expectation looks at the result after the last click.
        situacao(c.nao, c.sim, c.canceladas, c.expiradas);
        EXPECT_EQ(numeros(), c.lista) << c.nao << c.sim << c.canceladas << c.expiradas;
    }
    // Nothing checked: an empty list on the same statement.
    const QString sql = janela->Q_Requisicao->sqlText();
    situacao(false, false);
    // Active and empty are checked separately, because a closed query would show no rows either.
    EXPECT_TRUE(janela->Q_Requisicao->isActive());
    EXPECT_TRUE(janela->Q_Requisicao->isEmpty());
    EXPECT_EQ(janela->Q_Requisicao->sqlText(), sql);

    // Employee requisitions show the employee's name.
    situacao(true, false);
    // Changing the kind reloads the list at once, without the search button, and brings in the
    // name column.
    janela->rbReqMatFunc->click();
    EXPECT_EQ(numeros(), QList<int>{1008});
    EXPECT_TRUE(janela->DBGrid1->isColumnVisible(6));
    EXPECT_EQ(campo("NOME_FUNCIONARIO").toString(), QStringLiteral("Carla Dias"));
    EXPECT_EQ(janela->Q_Requisicao->sqlText(), janela->Q_Requisicoes_Funcionarios->sqlText());
    janela->rbReqMat->click();
    EXPECT_FALSE(janela->DBGrid1->isColumnVisible(6));
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011}));

    // The movement type filter: the exit step names the type, the next
    // reload uses it; an empty edit means every type.
    janela->edtTipoMovimentacao->setText(QStringLiteral("3"));
    // Setting the text from code moves no focus, so the exit handler is called directly.
    janela->edtTipoMovimentacaoExit();
    EXPECT_EQ(janela->lbltipomov->text(), QStringLiteral("Transferência entre Almoxarifados"));
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011})) << "the exit step does not reload";
    janela->B_Pesquisa->click();
    EXPECT_EQ(numeros(), QList<int>{1011});
    janela->edtTipoMovimentacao->setText(QStringLiteral("77"));
    janela->edtTipoMovimentacaoExit();
    // An unknown type empties the label and raises no message, as the check at the end of the test
    // confirms. No search is made with 77; the edit is cleared first.
    EXPECT_EQ(janela->lbltipomov->text(), QString());
    janela->edtTipoMovimentacao->setText(QString());
    janela->edtTipoMovimentacaoExit();
    // An empty edit is turned into 0, and 0 filters nothing: the search that follows lists all
    // four requisitions again, not just the transfer 1011.
    EXPECT_EQ(janela->edtTipoMovimentacao->text(), QStringLiteral("0"));
    janela->B_Pesquisa->click();
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011}));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ListaRequisicao, MovementTypeSearchFillsTheEditAndNamesTheType) {
    abre();
    // The driver runs in place of the modal loop: it receives the window being shown, acts as the
    // user and returns the modal result. It cancels any window that is not the search dialog, so a
    // wrong dialog fails the expectations below.
    modal.setDriver([&](QWidget* w) {
        auto* dlg = qobject_cast<TF_PesquisaGlobal*>(w);
        if (!dlg) return int(ui::mrCancel);
        // Lower case "recep" has to find "Transferência com Recepção", so the search ignores case.
        // It matches that one type, number 4.
        dlg->Word_Search->setText(QStringLiteral("recep"));
        dlg->B_Pesquisa->click();
        EXPECT_EQ(dlg->Query->recordCount(), 1);
        dlg->B_OK->click();
        // Takes the result the OK button set on the dialog instead of a fixed mrOk, so the
        // button's own handler is part of the test.
        return ui::ModalRunner::result(w);
    });
    janela->b_tipo->click();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_PesquisaGlobal")});
    EXPECT_EQ(janela->edtTipoMovimentacao->text(), QStringLiteral("4"));
    EXPECT_EQ(janela->lbltipomov->text(), QStringLiteral("Transferência com Recepção"));

    // Cancelling keeps what was there; F3 in the edit opens the same search.
    modal.setDriver([](QWidget*) { return int(ui::mrCancel); });
    QTest::keyClick(janela->edtTipoMovimentacao, Qt::Key_F3);
    // shown() keeps counting over the whole test: one opening from the button and one from F3.
    EXPECT_EQ(modal.shown().size(), 2);
    EXPECT_EQ(janela->edtTipoMovimentacao->text(), QStringLiteral("4"));
}

TEST_F(ListaRequisicao, RowsAreBlackForMaterialAndRedForEmployeeRequisitions) {
    abre();
    // The same delegate is asked before and after the kind changes, with no new window in between,
    // so the colour has to follow the kind chosen at the moment of the call.
    ui::GridDelegate* d = janela->DBGrid1->gridDelegate();
    EXPECT_EQ(d->colorsFor(1, 3, false).foreground, QColor(Qt::black));
    janela->rbReqMatFunc->click();
    EXPECT_EQ(d->colorsFor(0, 3, false).foreground, QColor(Qt::red));
}

TEST_F(ListaRequisicao, CaptionsFollowTheLanguage) {
    abre();
    // The language changes while the window is open, so the captions have to be replaced in place
    // and not just when the window is created.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(2);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Mantenimiento de Requisiciones"));
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Requisition Maintenance"));
    EXPECT_EQ(janela->CheckAtendidas->text(), QStringLiteral("Served"));
    // Going back to 1 checks the return to Portuguese and leaves the shared data module in that
    // language.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    EXPECT_EQ(janela->CheckAtendidas->text(), QStringLiteral("Atendidas"));
}

// The purchase request list opens from the tool bar and from Ctrl+M, a key
// no other action of the window answers, on top of the requisition list;
// without an opener the module offers neither.
TEST_F(ListaRequisicao, ThePurchaseRequestListOpensFromItsButtonAndCtrlM) {
    // Receives the parent widget of each opening, so both the number of openings and the window
    // they are placed on can be checked.
    QList<QWidget*> aberturas;
    const requisicao::AbreListaSolicitacoesCompra anterior = requisicao::listaSolicitacoesCompraRegistrada();
    requisicao::registraListaSolicitacoesCompra([&](QWidget* pai) { aberturas << pai; });
    // Puts the earlier opener back when the test ends, also when an ASSERT leaves it early. The
    // opener registered above refers to aberturas, a local variable, so it must not stay
    // registered. Being declared after aberturas, this object is destroyed before it.
    struct Restaura {
        requisicao::AbreListaSolicitacoesCompra a;
        ~Restaura() { requisicao::registraListaSolicitacoesCompra(a); }
    } restaura{anterior};

    abre();
    // isVisibleTo asks whether the button would show once its window does, so the result does not
    // depend on the window being on screen already.
    EXPECT_TRUE(janela->sbSolicitacoesCompra->isVisibleTo(janela));
    EXPECT_EQ(janela->sbSolicitacoesCompra->text(), QStringLiteral("Soli&citações"));
    janela->sbSolicitacoesCompra->click();
    ASSERT_EQ(aberturas.size(), 1);
    EXPECT_EQ(aberturas.first(), janela.data());

    const QKeySequence tecla(Qt::CTRL | Qt::Key_M);
    EXPECT_EQ(janela->SolicitacoesCompra1->shortcut(), tecla);
    // Qt treats a shortcut shared by two enabled actions as ambiguous and triggers neither, so the
    // key has to belong to a single action of the window.
    int comATecla = 0;
    for (QAction* a : janela->findChildren<QAction*>())
        if (a->shortcut() == tecla) ++comATecla;
    EXPECT_EQ(comATecla, 1);
    janela->activateWindow();
    // Shortcuts of a window answer while that window is active. Without this wait the key press
    // could arrive too early and the count below would stay at 1.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    // The focus is put on the grid, where a user of the list normally is, to show that the grid
    // does not swallow the key.
    janela->DBGrid1->setFocus();
    QTest::keyClick(janela->DBGrid1, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(aberturas.size(), 2);

    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(2);
    // The letter after & is the Alt key of the button. It falls on c in all three languages, so a
    // changed caption should keep that letter marked.
    EXPECT_EQ(janela->sbSolicitacoesCompra->text(), QStringLiteral("Soli&citudes"));
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
    EXPECT_EQ(janela->sbSolicitacoesCompra->text(), QStringLiteral("Pur&chases"));
    EXPECT_EQ(janela->SolicitacoesCompra1->text(), QStringLiteral("Purchase Requests"));
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);

    // An empty function means that no opener is registered. The window is created again
    // afterwards, and in that new window the button must be hidden and the action disabled.
    requisicao::registraListaSolicitacoesCompra({});
    abre();
    EXPECT_FALSE(janela->sbSolicitacoesCompra->isVisibleTo(janela));
    EXPECT_FALSE(janela->SolicitacoesCompra1->isEnabled());
}

TEST_F(ListaRequisicao, WithoutEmployeeRequisitionsTheKindOptionsAreHidden) {
    // The setting is written before the window is created. With 0 there is no choice of kind, and
    // the list has to stay on material requisitions.
    config(QStringLiteral("UTILIZA_REQUISICAO_FUNCIONARIO"), 0);
    abre();
    EXPECT_TRUE(janela->rbReqMat->isHidden());
    EXPECT_TRUE(janela->rbReqMatFunc->isHidden());
    EXPECT_FALSE(janela->listaFuncionarios());
}

TEST_F(ListaRequisicao, AfterTheFilterButtonShowingKeepsTheUsersFilters) {
    abre();
    // Cancels whatever dialog the filter button opens; the test is about the effect of the button
    // on later showing.
    modal.setDriver([](QWidget*) { return int(ui::mrCancel); });
    situacao(true, true);
    janela->B_Filtro->click();
    // With this flag off, showing the window again leaves the boxes alone. Otherwise the first
    // showing's defaults would return, with the attended box cleared and 1004 gone from the list.
    EXPECT_FALSE(janela->executa_show);
    janela->hide();
    janela->show();
    EXPECT_TRUE(janela->CheckAtendidas->isChecked());
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011, 1004}));
}

TEST_F(ListaRequisicao, ClosingClosesTheListAndDestroyingFreesTheDetail) {
    abre();
    // A QPointer is used so that the test can see the detail window being destroyed along with the
    // list window.
    QPointer<QWidget> detalhe = janela->F_Requisicao_Novo_Detalhe;
    ASSERT_FALSE(detalhe.isNull());
    janela->close();
    // Closing hides the window and closes its query but does not destroy the object, so it can be
    // shown again and reads its rows anew.
    EXPECT_FALSE(janela->Q_Requisicao->isActive());
    janela->show();
    EXPECT_EQ(numeros(), (QList<int>{1001, 1002, 1003, 1011})) << "showing again lists again";
    janela->Free();
    EXPECT_TRUE(detalhe.isNull());
}

TEST_F(ListaRequisicao, PrintListsTheGrid) {
    abre();
    QString titulo, classe;
    // Stands in for the preview and receives the finished report. The class name comes from the
    // meta object, so it names the actual report class and not the base type of the parameter.
    report::Report::previewRunner = [&](report::Report& r) {
        classe = QString::fromLatin1(r.metaObject()->className());
        titulo = r.find<report::Label>(QStringLiteral("QRLabel1"))->caption();
    };
    janela->B_Print->click();
    // Reset before the test ends, because the function refers to local variables and the hook is
    // shared by all reports.
    report::Report::previewRunner = {};
    EXPECT_EQ(classe, QStringLiteral("TF_Listagem"));
    EXPECT_EQ(titulo, QStringLiteral("Listagem Manutenção de Requisições"));
    EXPECT_EQ(janela->Grid, janela->DBGrid1);
}

TEST_F(ListaRequisicao, TitleClickSortsByThatColumn) {
    abre();
    // Column 3 is SOLICITANTE. The first click sorts ascending and puts ANA on top; a second click
    // on the same column turns the order round and puts CARLA there.
    janela->DBGrid1TitleClick(3);
    EXPECT_TRUE(janela->Q_Requisicao->sqlText().contains(QStringLiteral("ORDER BY \"SOLICITANTE\" ASC")));
    EXPECT_EQ(campo("SOLICITANTE").toString(), QStringLiteral("ANA"));
    janela->DBGrid1TitleClick(3);
    EXPECT_EQ(campo("SOLICITANTE").toString(), QStringLiteral("CARLA"));
}

// ---- the approve button and the workflow trigger ----------------------------------

TEST_F(ListaRequisicao, AnEnabledWorkflowTriggerHidesTheApproveButton) {
    // The trigger body does nothing, because the rule looks at the trigger's name and not at its
    // work. This one lacks the WF$ prefix, so it must leave the button visible.
    exec(QStringLiteral("CREATE TRIGGER ORBEX_MAT.TG_OUTRO AFTER UPDATE ON REQUISICAO BEGIN SELECT 1; END;"));
    abre();
    EXPECT_FALSE(janela->sbAprovar->isHidden()) << "only WF$ triggers count";
    exec(QStringLiteral("CREATE TRIGGER ORBEX_MAT.\"WF$APROVACAO\" AFTER UPDATE ON REQUISICAO BEGIN SELECT 1; END;"));
    // The window is created again so that it looks at the triggers anew. Approving is then left to
    // the workflow, while consulting stays available.
    abre();
    EXPECT_TRUE(janela->sbAprovar->isHidden());
    EXPECT_FALSE(janela->sbConsultar->isHidden());
}

// ---- button rules ---------------------------------------------------------------------

TEST_F(ListaRequisicao, DeleteAndAlterButtonsFollowTheRowAndTheUser) {
    // Delete is enabled for the creator while the requisition is not attended, and for a user with
    // the delete right on any row here. Alter is enabled for rows not attended, for the creator
    // and for users with either right. CARLA on 1004 meets none of these, so both are off.
    struct Caso {
        const char* usuario;
        int numero;
        bool exclui, altera;
    } casos[] = {
        {"ANA", 1001, true, true},     // creator
        {"ANA", 1003, false, true},    // not the creator, not attended
        {"ANA", 1004, false, true},    // creator of an attended one
        {"CARLA", 1004, false, false}, // attended, no rights
        {"DIRCEU", 1004, true, true},  // delete right
        {"DIRCEU", 1003, true, true},
        {"EVA", 1004, false, true},    // may open attended ones
        {"EVA", 1001, false, true},
    };
    // The rows are grouped by user, and the window is created again just when the user changes.
    // The attended box has to be checked then, or vaiPara(1004) would find nothing.
    QString atual;
    for (const Caso& c : casos) {
        if (atual != QLatin1String(c.usuario)) {
            atual = QString::fromLatin1(c.usuario);
            entraComo(atual);
            abre();
            situacao(true, true);
        }
        vaiPara(c.numero);
        EXPECT_EQ(janela->B_Exclui->isEnabled(), c.exclui) << c.usuario << " " << c.numero;
        // The menu action has to agree with the button, since it leads to the same deletion.
        EXPECT_EQ(janela->Exclui1->isEnabled(), c.exclui) << c.usuario << " " << c.numero;
        EXPECT_EQ(janela->B_Altera->isEnabled(), c.altera) << c.usuario << " " << c.numero;
    }
}

TEST_F(ListaRequisicao, AlterRightsHelpers) {
    entraComo(QStringLiteral("EVA"));
    abre();
    situacao(true, true);
    // Asked before any row is chosen: this right belongs to the user. permiteAlterarRequisicao
    // also depends on the row, and for EVA it is false on the open 1001 and true on the attended
    // 1004.
    EXPECT_TRUE(janela->permiteAlterarRequisicaoContabil());
    vaiPara(1001);
    EXPECT_FALSE(janela->permiteAlterarRequisicao());
    vaiPara(1004);
    EXPECT_TRUE(janela->permiteAlterarRequisicao());
    EXPECT_EQ(janela->excluir_requisicao(), 0);
    entraComo(QStringLiteral("DIRCEU"));
    abre();
    // The delete right is returned as 1 or 0. DIRCEU has it without the other right, so it is what
    // opens attended requisitions for him.
    EXPECT_EQ(janela->excluir_requisicao(), 1);
    EXPECT_FALSE(janela->permiteAlterarRequisicaoContabil());
}

// ---- delete ---------------------------------------------------------------------------

TEST_F(ListaRequisicao, DeleteRefusesAttendedAndRequisitionsWithItems) {
    // DIRCEU is used because his right enables the delete button even on an attended row. The
    // refusals therefore come from the click handler, which checks attendance and items before it
    // asks the question.
    entraComo(QStringLiteral("DIRCEU"));
    abre();
    situacao(true, true);
    vaiPara(1004);
    janela->B_Exclui->click();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(ultima().kind, ui::MsgKind::Error);
    EXPECT_EQ(ultima().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(ultima().text, QStringLiteral("ATENÇÃO: Não é permitido excluir uma Requisição que já foi Atendida! "));
    EXPECT_TRUE(existe(1004));

    messages.clear();
    vaiPara(1011);
    janela->B_Exclui->click();
    ASSERT_EQ(messages.messages().size(), 1) << "refused before the question";
    EXPECT_EQ(ultima().kind, ui::MsgKind::Error);
    EXPECT_EQ(ultima().text,
              QStringLiteral("Operação não Permitida! Para Prosseguir Exclua os itens lançados nesta Requisição."));
    EXPECT_TRUE(existe(1011));

    // Attended by the warehouse after the list was read.
    messages.clear();
    vaiPara(1002);
    // The row is changed behind the window's back, so the list still holds it as not attended. The
    // refusal can come only from reading the database again at the time of the delete.
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET ATENDIDA = 1 WHERE NUMERO_REQUISICAO = 1002"));
    janela->B_Exclui->click();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("ATENÇÃO: Não é permitido excluir uma Requisição que já foi Atendida! ")});
    EXPECT_TRUE(existe(1002));

    // The delete right reaches requisitions of anybody.
    messages.clear();
    vaiPara(1003);
    janela->B_Exclui->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Deseja excluir o registro?")});
    EXPECT_FALSE(existe(1003));
}

TEST_F(ListaRequisicao, WithoutTheDeleteRightACancelledRequisitionOfOthersStays) {
    entraComo(QStringLiteral("CARLA"));
    abre();
    // Lists just the cancelled requisitions. A cancelled one is not attended, so the attended
    // refusal does not stop the delete and the check of the creator decides.
    situacao(false, false, true);
    vaiPara(1007);
    ASSERT_EQ(campo("ATENDIDA").toString(), QStringLiteral("Cancelada"));
    janela->B_ExcluiClick();
    EXPECT_EQ(ultima().text, QStringLiteral("Requisição não pertence a este funcionário ou a seu(s) subordinado(s) !"));
    EXPECT_TRUE(existe(1007));
    // Its creator may.
    entraComo(QStringLiteral("ANA"));
    abre();
    situacao(false, false, true);
    vaiPara(1007);
    janela->B_Exclui->click();
    EXPECT_FALSE(existe(1007));
}

TEST_F(ListaRequisicao, DeleteKeepsToOwnAndSubordinatesRequisitions) {
    abre();
    // Somebody else's, not a subordinate's.
    vaiPara(1003);
    // The handler is called directly because the button is disabled for ANA on this row, and
    // click() on a disabled button does nothing.
    janela->B_ExcluiClick();
    // Two messages show the order: first the question, then, after a yes, the refusal. Ownership
    // is checked once the user has confirmed.
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Confirmation);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Deseja excluir o registro?"));
    EXPECT_EQ(ultima().kind, ui::MsgKind::Information);
    EXPECT_EQ(ultima().text, QStringLiteral("Requisição não pertence a este funcionário ou a seu(s) subordinado(s) !"));
    EXPECT_TRUE(existe(1003));

    // "No" keeps it.
    messages.clear();
    vaiPara(1001);
    messages.answer(ui::MsgButton::No);
    janela->B_Exclui->click();
    EXPECT_TRUE(existe(1001));

    // Own.
    messages.clear();
    // No answer is set this time and the delete goes through, so the earlier "No" does not carry
    // over.
    janela->B_Exclui->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Deseja excluir o registro?")});
    EXPECT_FALSE(existe(1001));
    EXPECT_EQ(numeros(), (QList<int>{1002, 1003, 1011}));
    // The delete goes through the query's cached updates. Nothing pending means it was applied and
    // then cleared from the cache, so a later save does not send it again.
    EXPECT_FALSE(janela->Q_Requisicao->updatesPending());

    // A subordinate's (CARLA works for ANA).
    vaiPara(1002);
    janela->B_ExcluiClick();
    EXPECT_FALSE(existe(1002));
    EXPECT_EQ(numeros(), (QList<int>{1003, 1011}));
    EXPECT_TRUE(janela->sbConsultar->isEnabled());
}

TEST_F(ListaRequisicao, DeleteOfTheLastRowDisablesConsultAndApprove) {
    abre();
    escolheEmpresa(2);
    ASSERT_EQ(numeros(), QList<int>{1010});
    janela->B_Exclui->click();
    // 1010 is the sole requisition listed for company 2. Once it is gone there is no current row,
    // so the buttons that need one have to be disabled.
    EXPECT_FALSE(existe(1010));
    EXPECT_TRUE(janela->Q_Requisicao->isEmpty());
    EXPECT_FALSE(janela->sbConsultar->isEnabled());
    EXPECT_FALSE(janela->sbAprovar->isEnabled());
}

TEST_F(ListaRequisicao, AFailedDeleteLeavesTheRequisitionAndTheList) {
    abre();
    vaiPara(1001);
    // RAISE(ABORT) makes the DELETE statement itself fail, after the list has already taken the
    // row out in its cache.
    exec(QStringLiteral("CREATE TRIGGER ORBEX_MAT.TG_BLOQUEIA BEFORE DELETE ON REQUISICAO "
                        "BEGIN SELECT RAISE(ABORT, 'exclusao bloqueada'); END;"));
    modal.setDriver([](QWidget*) { return int(ui::mrOk); });
    janela->B_Exclui->click();
    EXPECT_TRUE(existe(1001));
    // The cached delete has to be undone after the failure. If it stayed pending, 1001 would be
    // missing from the list although it is stored, and the next apply would try to delete it
    // again.
    EXPECT_FALSE(janela->Q_Requisicao->updatesPending());
    EXPECT_TRUE(numeros().contains(1001));
}

TEST_F(ListaRequisicao, DeleteAsksForTheUserWhenConfigured) {
    // With this setting the user has to confirm name and password before the delete, after
    // answering the question.
    config(QStringLiteral("UTILIZA_REQUISICAO"), 1);
    defineSenha(QStringLiteral("ANA"), QStringLiteral("segredo"));
    abre();
    vaiPara(1001);

    // Cancelled: nothing more happens.
    QPointer<QWidget> dialogo;
    // Keeps the dialog in a QPointer, so that after the click the test can tell that the handler
    // freed it even though it was cancelled.
    modal.setDriver([&](QWidget* w) {
        dialogo = w;
        return int(ui::mrCancel);
    });
    janela->B_Exclui->click();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_Login_Confirmacao")});
    EXPECT_TRUE(dialogo.isNull()) << "the dialog is freed";
    EXPECT_TRUE(existe(1001));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Deseja excluir o registro?")});

    // A wrong password keeps the dialog open; the right one confirms.
    messages.clear();
    QStringList vistas;
    // Both attempts happen inside one driver call, hence on the same dialog: the wrong password
    // must leave conectou false and the dialog usable, and the right one must then set it.
    modal.setDriver([&](QWidget* w) {
        auto* d = qobject_cast<TF_Login_Confirmacao*>(w);
        if (!d) return int(ui::mrCancel);
        d->Usuario->setText(QStringLiteral("ANA"));
        d->Senha->setText(QStringLiteral("errada"));
        d->B_OKClick();
        // Copied between the two attempts, so the refusal is known to come from the wrong
        // password. The list also holds the delete question, which is why the check below uses
        // contains.
        vistas = messages.texts();
        EXPECT_FALSE(d->conectou);
        d->Senha->setText(QStringLiteral("segredo"));
        d->B_OKClick();
        EXPECT_TRUE(d->conectou);
        return ui::ModalRunner::result(w);
    });
    janela->B_Exclui->click();
    EXPECT_TRUE(vistas.contains(QStringLiteral("Senha e usuário não combinam !")));
    EXPECT_FALSE(existe(1001));
}

// ---- approve and consult -----------------------------------------------------------

TEST_F(ListaRequisicao, ApproveOnlyOwnOrSubordinatesConsultAny) {
    // 1003 is neither ANA's nor a subordinate's, so approving stops with a message while
    // consulting the same row opens. 1002 is CARLA's, who works for ANA, so approving it opens
    // too.
    abre();
    vaiPara(1003);
    janela->sbAprovar->click();
    EXPECT_TRUE(janela->aprovacoes.isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Requisição não pertence a este funcionário ou a seu(s) subordinado(s) !")});
    janela->sbConsultar->click();
    vaiPara(1002);
    janela->sbAprovar->click();
    // The name passed is that of the current user in both cases, also for 1002, which CARLA
    // requested.
    EXPECT_EQ(janela->aprovacoes,
              (QList<QPair<bool, QString>>{{true, QStringLiteral("ANA")}, {false, QStringLiteral("ANA")}}));
}

TEST_F(ListaRequisicao, ApproveStopsSilentlyWhenTheUserIsNotConfirmed) {
    config(QStringLiteral("UTILIZA_REQUISICAO"), 1);
    abre();
    vaiPara(1001);
    // No driver is set, so the confirmation dialog ends without a confirmation. Unlike a refusal
    // over ownership, this shows no message.
    janela->sbAprovar->click();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_Login_Confirmacao")});
    EXPECT_TRUE(janela->aprovacoes.isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
}

// ---- header checks before a save ----------------------------------------------------

struct CasoGravacao {
    // Shown with a failed expectation to tell which case it was.
    const char* nome;
    // 1011 has items and 1001 has none, which decides whether its destination warehouse may
    // change.
    int numero;
    // Sets the fields between edit() and post(), so each case holds just what differs from the
    // stored row.
    std::function<void(db::Query&)> altera;
    // Has no effect when the message is empty; the accepted cases carry a value there just to fill
    // the place.
    ui::MsgKind tipo;
    QString mensagem;  // empty: accepted
};

TEST_F(ListaRequisicao, HeaderChecksRefuseWithTheirMessageAndKeepTheRowInEdit) {
    abre();
    // Builds a change of one field. The values are captured by copy, because the function runs
    // later, in the loop.
    auto define = [](const char* campo, QVariant v) {
        return [campo, v](db::Query& q) { q.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    };
    // Sets the movement type and then, if given, a further change. tipo(3, define(...)) makes a
    // transfer with one warehouse filled, so the other one is what is missing.
    auto tipo = [](int t, std::function<void(db::Query&)> mais = {}) {
        return [t, mais](db::Query& q) {
            q.fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(double(t));
            if (mais) mais(q);
        };
    };
    const QString transferencia = QStringLiteral(
        "Para Requisições com o Tipo de Movimentação Configurado como Transferência é Obrigatório Informar o "
        "%1.\r Por favor verifique!");
    const QString semOs = QStringLiteral(
        "Atenção!\rOrdem de Serviço não Informada!\rInforme a Ordem de Serviço, ou escolha uma Movimentação que não "
        "exija esta informação!");
    const QString destinoComItens = QStringLiteral(
        "O Almoxarifado destino não pode ser modificado, pois existem itens nesta Requisição.\rPara alterar o "
        "Almoxarifado Destino é necessário excluir os Itens");
    // Each refused case breaks one rule for its type: 3 needs two different warehouses, 5 and 6 a
    // service order, 9 an integration document, where blanks count as missing. Order 502 exists
    // for another company and is refused like a missing one. Types 50, 60 and 61 fail on operation
    // or classification, 99 is unknown.
    const CasoGravacao casos[] = {
        {"destination changed with items", 1011, define("CODIGO_ALMOXARIFADO_DESTINO", 12.0), ui::MsgKind::Warning,
         destinoComItens},
        {"destination cleared with items comes first", 1011, define("CODIGO_ALMOXARIFADO_DESTINO", QVariant()),
         ui::MsgKind::Warning, destinoComItens},
        {"same destination", 1011, define("CODIGO_ALMOXARIFADO_DESTINO", 11.0), ui::MsgKind::Warning, QString()},
        {"destination of a requisition without items", 1001, define("CODIGO_ALMOXARIFADO_DESTINO", 11.0),
         ui::MsgKind::Warning, QString()},
        {"transfer without source", 1001, tipo(3, define("CODIGO_ALMOXARIFADO_DESTINO", 11.0)), ui::MsgKind::Warning,
         transferencia.arg(QStringLiteral("Almoxarifado Origem"))},
        {"transfer without destination", 1001, tipo(3, define("CODIGO_ALMOXARIFADO_ORIGEM", 10.0)),
         ui::MsgKind::Warning, transferencia.arg(QStringLiteral("Almoxarifado Destino"))},
        {"transfer to the same warehouse", 1001,
         tipo(3,
              [](db::Query& q) {
                  q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO_ORIGEM")).setValue(10.0);
                  q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO_DESTINO")).setValue(10.0);
              }),
         ui::MsgKind::Warning,
         QStringLiteral("O Almoxarifado origem não pode ser o mesmo do Almoxaridado destino.\r Por favor verifique!")},
        {"unknown movement type", 1001, tipo(99), ui::MsgKind::Error, QStringLiteral("Tipo Movimentação não cadastrada ! ")},
        {"no movement type", 1001, define("CODIGO_TIPO_MOVIMENTACAO", QVariant()), ui::MsgKind::Error,
         QStringLiteral("Tipo Movimentação não cadastrada ! ")},
        {"an entry", 1001, tipo(50), ui::MsgKind::Error,
         QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação de operação = \"Saída\" ! ")},
        {"classified P", 1001, tipo(60), ui::MsgKind::Error,
         QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação com classificação = \"Requisição\" ou "
                        "\"Transferência\" ! ")},
        {"without classification", 1001, tipo(61), ui::MsgKind::Error,
         QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação com classificação = \"Requisição\" ou "
                        "\"Transferência\" ! ")},
        {"integration document missing", 1001, tipo(9, define("DOCUMENTO_INTEGRACAO", QStringLiteral("   "))),
         ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Deve ser informado o Documento Integração! ")},
        {"fleet order missing", 1001, tipo(5), ui::MsgKind::Warning, semOs},
        {"industrial order of another company", 1001, tipo(6, define("NUM_OS_MANUTENCAO_INDUSTRIAL", 502.0)),
         ui::MsgKind::Warning, semOs},
        {"industrial order missing", 1001, tipo(6), ui::MsgKind::Warning, semOs},
    };
    for (const CasoGravacao& c : casos) {
        messages.clear();
        vaiPara(c.numero);
        q().edit();
        c.altera(q());
        if (c.mensagem.isEmpty()) {
            EXPECT_NO_THROW(q().post()) << c.nome;
            EXPECT_TRUE(messages.messages().isEmpty()) << c.nome;
        } else {
            // The refusal is shown once, where the operation ends.
            ui::guarded([this] { q().post(); });
            ASSERT_EQ(messages.messages().size(), 1) << c.nome;
            EXPECT_EQ(ultima().kind, c.tipo) << c.nome;
            EXPECT_EQ(ultima().caption, QStringLiteral("Atenção")) << c.nome;
            EXPECT_EQ(ultima().text, c.mensagem) << c.nome;
            // A refused row stays in edit, so the user can correct it without losing what was
            // typed. The cancel below then ends the edit, since the next case moves to another
            // row.
            EXPECT_EQ(q().state(), db::DataSetState::Edit) << c.nome;
            q().cancel();
        }
        // Drops accepted changes too, so each case starts from the stored row. Otherwise
        // destination 11, accepted for 1001 in the fourth case, would still be there in "transfer
        // without destination" and nothing would be refused.
        q().cancelUpdates();
    }
}

TEST_F(ListaRequisicao, HeaderSaveFillsAndClearsWhatTheMovementTypeDecides) {
    abre();
    // Industrial order number 501 of the company becomes its sequential.
    vaiPara(1001);
    // The user types the order's number, 501, and the save looks up its sequential, 8001. The
    // document is filled in on purpose, to see that the save clears it for a type that does not
    // require it.
    q().edit();
    q().fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(6.0);
    q().fieldByName(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL")).setValue(501.0);
    q().fieldByName(QStringLiteral("DOCUMENTO_INTEGRACAO")).setValue(QStringLiteral("DOC-1"));
    q().post();
    EXPECT_EQ(campo("SEQUENCIAL_ORDEM_SERVICO").toDouble(), 8001);
    EXPECT_TRUE(campo("DOCUMENTO_INTEGRACAO").isNull()) << "the type does not ask for it";
    EXPECT_EQ(campo("TIPO_REQUISICAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(campo("CODIGO_EMPRESA").toDouble(), 1);
    // applyUpdates writes the cached row to the database and commitUpdates then clears the cache.
    // The query below reads the table directly, so it proves the sequential was stored and not
    // just shown.
    q().applyUpdates();
    q().commitUpdates();
    EXPECT_EQ(valor(QStringLiteral("SELECT SEQUENCIAL_ORDEM_SERVICO FROM ORBEX_MAT.REQUISICAO WHERE "
                                   "NUMERO_REQUISICAO = 1001"))
                  .toDouble(),
              8001);

    // A plain type drops a service order and keeps a required document.
    vaiPara(1002);
    // The movement type is left as it is stored for 1002, and the save alone has to remove the
    // order 7001.
    q().edit();
    q().fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).setValue(7001.0);
    q().post();
    EXPECT_TRUE(campo("SEQUENCIAL_ORDEM_SERVICO").isNull());
    q().edit();
    q().fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(9.0);
    q().fieldByName(QStringLiteral("DOCUMENTO_INTEGRACAO")).setValue(QStringLiteral("NF 123"));
    q().post();
    EXPECT_EQ(campo("DOCUMENTO_INTEGRACAO").toString(), QStringLiteral("NF 123"));
    // The changes to 1002 are discarded, so this second half checks the filled row in the list and
    // writes nothing.
    q().cancelUpdates();
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ListaRequisicao, TheDetailsIndustrialOrderPanelAsksForTheOrder) {
    abre();
    TF_Requisicao_Novo_Detalhe* d = janela->F_Requisicao_Novo_Detalhe;
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->PnlOrdemServicoManutencaoIndustrial, nullptr);
    vaiPara(1001);
    q().edit();
    q().fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(6.0);
    q().fieldByName(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL")).setValue(501.0);
    // The detail's panel is made visible by hand, without opening the detail, because the save
    // check looks at that panel. With order 501 given, the check passes and the sequential is
    // filled as usual.
    d->PnlOrdemServicoManutencaoIndustrial->setVisible(true);
    q().post();
    EXPECT_EQ(campo("SEQUENCIAL_ORDEM_SERVICO").toDouble(), 8001);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();

    q().edit();
    q().fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(1.0);
    q().fieldByName(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL")).clear();
    // Set after the fields, so that the panel is visible when post() runs. Type 1 was no reason
    // for a service order elsewhere; here the visible panel alone makes it mandatory, with a
    // message of its own.
    d->PnlOrdemServicoManutencaoIndustrial->setVisible(true);
    EXPECT_THROW(q().post(), db::Abort);
    EXPECT_TRUE(messages.messages().isEmpty()) << "shown where the operation ends, not by the check";
    // The first refusal left the row in edit, so the same save can be tried again, this time
    // through guarded(), which shows the message once.
    ui::guarded([this] { q().post(); });
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(ultima().kind, ui::MsgKind::Warning);
    EXPECT_EQ(ultima().text, QStringLiteral("É necessário informar a Ordem de Serviço de Manutenção Industrial!"));
    EXPECT_EQ(q().state(), db::DataSetState::Edit);
    q().cancel();
    q().cancelUpdates();
}

// ---- new requisition ----------------------------------------------------------------

TEST_F(ListaRequisicao, NewRequisitionIsNumberedAndFilledAndTheListShowsTheStoredOne) {
    abre();
    QVariantMap visto;
    // Plays the detail window: it records the fields the list filled in before the user types
    // anything, then saves the row the way the detail would, through post, apply and commit.
    modal.setDriver([&](QWidget* w) {
        EXPECT_EQ(w, janela->F_Requisicao_Novo_Detalhe);
        EXPECT_EQ(q().state(), db::DataSetState::Insert);
        for (const char* c : {"ID_REQUISICAO", "NUMERO_REQUISICAO", "ANO_REQUISICAO", "DATA", "SOLICITANTE",
                              "TIPO_REQUISICAO", "ATENDIDA", "CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO_TIPO_MOVIMENTACAO",
                              "CODIGO_EMPRESA"})
            visto[QString::fromLatin1(c)] = campo(c);
        q().post();
        q().applyUpdates();
        q().commitUpdates();
        return int(ui::mrOk);
    });
    janela->B_Novo->click();
    // An empty map means the detail never opened. Stopping here keeps the lookups below from
    // comparing default values.
    ASSERT_FALSE(visto.isEmpty());
    EXPECT_FALSE(visto[QStringLiteral("ID_REQUISICAO")].isNull());
    EXPECT_EQ(visto[QStringLiteral("ANO_REQUISICAO")].toDouble(), 2026);
    // The date is stored without a time of day, so it is compared with midnight.
    EXPECT_EQ(visto[QStringLiteral("DATA")].toDateTime(), QDateTime(hoje(), QTime(0, 0)));
    EXPECT_EQ(visto[QStringLiteral("SOLICITANTE")].toString(), QStringLiteral("ANA"));
    EXPECT_EQ(visto[QStringLiteral("TIPO_REQUISICAO")].toString(), QStringLiteral("A"));
    EXPECT_EQ(visto[QStringLiteral("ATENDIDA")].toString(), QStringLiteral("Não"));
    EXPECT_EQ(visto[QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")].toDouble(), 1) << "company 1's default";
    EXPECT_EQ(visto[QStringLiteral("DESCRICAO_TIPO_MOVIMENTACAO")].toString(), QStringLiteral("Requisição de Material"));
    EXPECT_EQ(visto[QStringLiteral("CODIGO_EMPRESA")].toDouble(), 1);

    const double numero = visto[QStringLiteral("NUMERO_REQUISICAO")].toDouble();
    ASSERT_TRUE(existe(numero));
    // The number is looked up together with its year, the pair under which the requisition is
    // stored.
    const QString onde = QStringLiteral(" FROM ORBEX_MAT.REQUISICAO WHERE ANO_REQUISICAO = 2026 AND NUMERO_REQUISICAO = %1")
                             .arg(numero);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_FUNCIONARIO") + onde).toDouble(), 1) << "the creator's employee";
    // The list is back on the stored row, with the id the database gave it.
    EXPECT_EQ(campo("NUMERO_REQUISICAO").toDouble(), numero);
    // The row in the list is compared with the table, which shows that the list was read again and
    // did not keep the inserted row as it was.
    EXPECT_EQ(campo("ID_REQUISICAO").toDouble(), valor(QStringLiteral("SELECT ID_REQUISICAO") + onde).toDouble());
    EXPECT_FALSE(q().updatesPending());

    // The next one takes the next numbers of the sequences.
    janela->B_Novo->click();
    EXPECT_EQ(visto[QStringLiteral("NUMERO_REQUISICAO")].toDouble(), numero + 1);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ListaRequisicao, AbandonedNewRequisitionLeavesNothing) {
    abre();
    const QList<int> antes = numeros();
    double numero = 0;
    // Cancels without post(), as a user who leaves the detail. The number was already assigned
    // when the detail opened, yet no row may carry it.
    modal.setDriver([&](QWidget*) {
        numero = campo("NUMERO_REQUISICAO").toDouble();
        return int(ui::mrCancel);
    });
    janela->B_Novo->click();
    EXPECT_GT(numero, 0);
    EXPECT_FALSE(existe(numero));
    // The comparison with the earlier list shows that the inserted row was removed from the cache
    // as well as never stored.
    EXPECT_EQ(numeros(), antes);
    EXPECT_FALSE(q().updatesPending());
}

TEST_F(ListaRequisicao, NewRequisitionDefaultMovementTypeAndKind) {
    // The user's own preference comes first, then the default of the chosen company. EVA's 0
    // counts as no preference, so she gets company 1's type 1, while ANA gets 1 or 2 depending on
    // the company.
    struct Caso {
        const char* usuario;
        int empresa;
        bool funcionarios;
        double tipo;
        const char* descricao;
    } casos[] = {
        {"DIRCEU", 1, false, 2, "Requisição por Objeto de Custo"},  // his preference
        {"EVA", 1, false, 1, "Requisição de Material"},             // preference 0: the company's
        {"ANA", 2, false, 2, "Requisição por Objeto de Custo"},     // no preference: company 2's
        {"ANA", 1, true, 1, "Requisição de Material"},
    };
    for (const Caso& c : casos) {
        entraComo(QString::fromLatin1(c.usuario));
        abre();
        // The window opens on company 1, so the company is chosen after abre(). The kind comes
        // next and decides between F and A in TIPO_REQUISICAO.
        escolheEmpresa(c.empresa);
        if (c.funcionarios) janela->rbReqMatFunc->click();
        QVariantMap visto;
        modal.setDriver([&](QWidget*) {
            for (const char* f : {"CODIGO_TIPO_MOVIMENTACAO", "DESCRICAO_TIPO_MOVIMENTACAO", "TIPO_REQUISICAO",
                                  "SOLICITANTE", "CODIGO_EMPRESA"})
                visto[QString::fromLatin1(f)] = campo(f);
            return int(ui::mrCancel);
        });
        janela->B_Novo->click();
        EXPECT_EQ(visto[QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")].toDouble(), c.tipo) << c.usuario;
        EXPECT_EQ(visto[QStringLiteral("DESCRICAO_TIPO_MOVIMENTACAO")].toString(), QString::fromUtf8(c.descricao))
            << c.usuario;
        EXPECT_EQ(visto[QStringLiteral("TIPO_REQUISICAO")].toString(),
                  c.funcionarios ? QStringLiteral("F") : QStringLiteral("A"))
            << c.usuario;
        EXPECT_EQ(visto[QStringLiteral("SOLICITANTE")].toString(), QString::fromLatin1(c.usuario));
        EXPECT_EQ(visto[QStringLiteral("CODIGO_EMPRESA")].toDouble(), c.empresa) << c.usuario;
    }
}

TEST_F(ListaRequisicao, NewRequisitionKeepsTheYearOfItsCreation) {
    // The clock stands one minute before the new year when the requisition is created.
    testsupport::FixedLocalClock relogio(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    abre();
    double numero = 0;
    modal.setDriver([&](QWidget*) {
        numero = campo("NUMERO_REQUISICAO").toDouble();
        // Moves the clock into 2027 while the detail is open, before the save. Number and year are
        // assigned together at creation, so a year taken at saving time would give 2027 and break
        // the pair.
        ui::LocalClock::setFixed(QDateTime(QDate(2027, 1, 1), QTime(0, 1)));
        q().post();
        q().applyUpdates();
        q().commitUpdates();
        return int(ui::mrOk);
    });
    janela->B_Novo->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT ANO_REQUISICAO FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = %1")
                        .arg(numero))
                  .toDouble(),
              2026);
}

// ---- alter ----------------------------------------------------------------------------

TEST_F(ListaRequisicao, AlterOpensTheDetailWithTheDateLocked) {
    abre();
    vaiPara(1001);
    // Both start with the opposite of the expected value, so the test fails if the detail never
    // opens.
    bool editando = false, dataLiberada = true;
    modal.setDriver([&](QWidget* w) {
        editando = q().state() == db::DataSetState::Edit;
        auto* d = qobject_cast<TF_Requisicao_Novo_Detalhe*>(w);
        if (d && d->DBDateEdit1) dataLiberada = d->DBDateEdit1->isEnabled();
        return int(ui::mrCancel);
    });
    janela->B_Altera->click();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_Requisicao_Novo_Detalhe")});
    EXPECT_TRUE(editando);
    EXPECT_FALSE(dataLiberada);
}

TEST_F(ListaRequisicao, AttendedRequisitionOpensReadOnlyOnlyWithARight) {
    entraComo(QStringLiteral("CARLA"));
    abre();
    situacao(true, true);
    vaiPara(1004);
    // The signal is emitted directly. Alter is disabled for CARLA on this row, so the double click
    // must do nothing at all, not even show the refusal.
    emit janela->DBGrid1->dblClick();
    EXPECT_TRUE(messages.messages().isEmpty()) << "double click only while alter is enabled";
    // Calling the handler directly passes by the disabled button and shows that the handler
    // refuses on its own, with a message and without opening the detail.
    janela->B_AlteraClick();
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Requisição já foi atendida!")});
    EXPECT_EQ(ultima().kind, ui::MsgKind::Information);

    entraComo(QStringLiteral("DIRCEU"));
    abre();
    situacao(true, true);
    vaiPara(1004);
    // Start values opposite to the expected ones, so a detail that never opens is noticed.
    bool gravaLiberado = true, sairLiberado = false;
    modal.setDriver([&](QWidget* w) {
        auto* d = qobject_cast<TF_Requisicao_Novo_Detalhe*>(w);
        if (d) {
            // For an attended requisition the detail serves for reading: saving is disabled, while
            // the exit button has to stay enabled so the user can leave.
            gravaLiberado = d->B_Grava->isEnabled();
            sairLiberado = d->B_Sair->isEnabled();
        }
        return int(ui::mrCancel);
    });
    janela->B_Altera->click();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_Requisicao_Novo_Detalhe")});
    EXPECT_FALSE(gravaLiberado);
    EXPECT_TRUE(sairLiberado);
    EXPECT_TRUE(numeros().contains(1004)) << "the list is reloaded";
}

}  // namespace
