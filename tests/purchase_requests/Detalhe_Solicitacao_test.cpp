// The purchase request detail: a request raised from a requisition item,
// the show handling by the request's state, the type and material exits,
// the material figures and the classification box under both accounting
// set-ups.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "framework/C_Global_Form.h"
#include "framework/C_PesquisaBase.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/SolicitacaoFixture.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"
#include "purchase_requests/U_SolicitacoesPendentes.h"
#include "requisitions/OfertaSolicitacaoCompra.h"

namespace {

using Detalhe = TF_Detalhe_Solicitacao_Compra_Usuario;

// A list window that serves a request raised from a requisition item, and
// its detail window; the detail shown modally runs `naDetalhe`.
class DetalheSolicitacao : public SolicitacaoTest {
protected:
    // The exception hook and the modal driver are in place before the windows are created, so
    // whatever the forms raise or show from then on already reaches this fixture.
    void SetUp() override {
        SolicitacaoTest::SetUp();
        ui::ExceptionHook::set([this](std::exception_ptr e) { erros << ui::exceptionText(e); });
        // Stands in for the user at every modal window: what it returns is the modal result. The
        // detail window runs the test's callback and then falls through the other casts to the
        // window's own result.
        modal.setDriver([this](QWidget* w) -> int {
            if (w == detalhe && naDetalhe) {
                mostrada = true;
                naDetalhe();
            }
            if (auto* j = qobject_cast<TF_SolicitacoesPendentes*>(w)) {
                // The row count is taken while the window is still shown, and the window is then
                // cancelled. The -1 it starts from keeps "not shown" apart from "shown with no
                // rows".
                linhasPendentes = j->Q_SolicitacoesPendentes->recordCount();
                return int(ui::mrCancel);
            }
            // Clearing first makes listados describe only the latest search. Answering Cancel
            // means the search chooses nothing, so the request row is not changed by looking at
            // the list.
            if (auto* p = qobject_cast<TF_PesquisaBase*>(w)) {
                listados.clear();
                for (p->Query->first(); !p->Query->eof(); p->Query->next())
                    listados << p->Query->field(0).asFloat();
                return int(ui::mrCancel);
            }
            return ui::ModalRunner::result(w);
        });
        lista = framework::CreateForm<TF_Solicitacao_Compra_Usuario>();
        // Creating the list also sets the global for the detail window, which is where the fixture
        // picks it up. The fatal assertion stops the test before a null pointer could be used.
        detalhe = F_Detalhe_Solicitacao_Compra_Usuario;
        ASSERT_NE(detalhe, nullptr);
        lista->Q_Empresa->open();
    }
    void TearDown() override {
        // The two module tests free the list themselves and set the pointer to null, so the check
        // prevents a second Free. The windows go before the base TearDown, the reverse of the
        // order in SetUp.
        if (lista) lista->Free();
        // The hook's lambda captures this fixture, which GoogleTest destroys after the test, so it
        // must not stay installed.
        ui::ExceptionHook::set({});
        SolicitacaoTest::TearDown();
    }

    // CriaSolicitacao as the requisition item calls it; `fn` runs while the
    // window is shown, then the window closes (its close handler answers
    // the save question from the scripted messages).
    void cria(double material, double quantidade, double objetoCusto, double solicitante,
              const std::function<void()>& fn) {
        // The flag is reset on each call because a table loop calls cria several times; otherwise
        // an earlier showing would count for a later one.
        mostrada = false;
        // The callback is copied into the wrapper, and close follows it even when a fatal
        // assertion inside fn returns early, since that leaves only the lambda.
        naDetalhe = [this, fn] {
            fn();
            detalhe->close();
        };
        detalhe->CriaSolicitacao(lista->MainTable, material, quantidade, objetoCusto, solicitante);
        // Emptied so that a later showing of the detail window does not run this test body again.
        naDetalhe = nullptr;
        // All the checks of a test sit in the callback, so a window that never opened would let
        // the test pass without checking anything.
        EXPECT_TRUE(mostrada);
    }
    // The stored request `numero` of 2026 shown for change from the list.
    void altera(double numero, const std::function<void()>& fn) {
        // The list is limited by date, so a stored request must fall within the 30 days up to hoje
        // to be found. gravaSolicitacao dates its rows 2026-12-09 for that reason.
        lista->edtDataInicial->setValue(hoje().addDays(-30));
        lista->edtDataFinal->setValue(hoje());
        lista->B_LocalizaClick();
        // A fatal assertion in a helper returns only from the helper. If the request is not
        // listed, altera ends here without running fn, and the calling test carries on with its
        // remaining checks.
        ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("NUMERO_SOLICITACAO"), numero)) << numero;
        mostrada = false;
        // Unlike cria, nothing is added after the callback: a test that wants the window closed
        // through its close handler has to call close itself.
        naDetalhe = fn;
        detalhe->AlteraRegistro(lista->MainTable);
        naDetalhe = nullptr;
        EXPECT_TRUE(mostrada);
    }
    // A stored request of material 100 in warehouse 10, quantity 5.
    void gravaSolicitacao(double numero, const char* aprovado, double processo = 0) {
        // DATA is stored as days counted from 1899-12-30, which the difference of the two
        // julianday values gives: 46365 for 2026-12-09. The placeholders take number, approval
        // letter and process in that order, and process is 0 unless given.
        exec(QStringLiteral("INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO,"
                            " CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, DATA, TIPO, APROVADO,"
                            " CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_FUNCIONARIO, NUMERO_PROCESSO)"
                            " VALUES (2026, %1, 1, 10, 100, 5, julianday('2026-12-09') - julianday('1899-12-30'),"
                            " 1, '%2', 3101, 500, 1, %3)")
                 .arg(numero)
                 .arg(QString::fromLatin1(aprovado))
                 .arg(processo));
    }

    db::Field& campo(const char* nome) const { return lista->MainTable->fieldByName(QString::fromUtf8(nome)); }
    void poe(const char* nome, const QVariant& v) {
        // Only a row in Browse needs edit. A raised request is already in Insert and must stay
        // there, so its state is left alone.
        if (lista->MainTable->state() == db::DataSetState::Browse) lista->MainTable->edit();
        campo(nome).setValue(v);
    }
    static int contaSolicitacoes() {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toInt();
    }
    // The refusal an exit handler throws (none: an empty text).
    static ui::Refusal* recusaDe(const std::function<void()>& fn, std::unique_ptr<ui::Refusal>& guarda) {
        // Returns a pointer into guarda, so the result is valid only while the caller keeps
        // guarda, and it is null when fn throws nothing. The caller passes an empty guarda, or an
        // earlier refusal would be returned as this one.
        try {
            fn();
        } catch (const ui::Refusal& r) {
            guarda = std::make_unique<ui::Refusal>(r);
        }
        return guarda.get();
    }
    // Nothing can be typed or chosen in the control.
    static bool travado(QWidget* w) {
        // isEnabled is also false when a parent is disabled, so controls in a disabled box count
        // as locked. Buttons and radio groups have no read-only state and are judged by this line
        // alone; line edits and memos may be enabled yet read-only.
        if (!w->isEnabled()) return true;
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->isReadOnly();
        return false;
    }

    TF_Solicitacao_Compra_Usuario* lista = nullptr;
    Detalhe* detalhe = nullptr;
    // Empty outside cria and altera; the driver runs it only when it holds something and the
    // window shown is the fixture's detail.
    std::function<void()> naDetalhe;
    bool mostrada = false;
    // Texts of the exceptions that reached the hook. An exception raised in a handler does not
    // come back to the test as a throw, so tests check that this list is empty at the end.
    QStringList erros;
    // The first column of the rows a search dialog listed last.
    QList<double> listados;
    // The rows the pending requests window listed (-1: not shown).
    int linhasPendentes = -1;
};

// ---- a request raised from a requisition item ---------------------------------

TEST_F(DetalheSolicitacao, RaisedRequestOpensPrefilled) {
    messages.answer(ui::MsgButton::No);  // "Dados alterados..." on closing
    // The arguments are material, quantity, cost object and requester. Everything else checked
    // below, such as names, unit, commitment, type, date and number, must have been filled in by
    // the opening itself.
    cria(100, 7, 500, 1, [&] {
        EXPECT_EQ(lista->MainTable->state(), db::DataSetState::Insert);
        EXPECT_EQ(campo("CODIGO_MATERIAL").asFloat(), 100);
        EXPECT_EQ(campo("MATERIAL").asString(), QStringLiteral("Papel A4"));
        EXPECT_FALSE(campo("GRUPO").asString().isEmpty());
        EXPECT_FALSE(campo("UNIDADE_MEDIDA").asString().isEmpty());
        EXPECT_EQ(campo("QUANTIDADE").asFloat(), 7);
        EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO").asFloat(), 500);
        EXPECT_EQ(campo("DESC_OBJETO_CUSTO_ORCAMENTO").asString(), QStringLiteral("Administração"));
        EXPECT_EQ(campo("CODIGO_FUNCIONARIO").asFloat(), 1);
        EXPECT_FALSE(campo("NOME_FUNCIONARIO").asString().isEmpty());
        // The group's own commitment, with its description.
        EXPECT_EQ(campo("CODIGO_EMPENHO").asFloat(), 3101);
        EXPECT_FALSE(campo("DESCRICAO_EMPENHO").asString().isEmpty());
        EXPECT_EQ(campo("TIPO").asFloat(), 1);
        EXPECT_EQ(campo("DATA").asDateTime().date(), hoje());
        EXPECT_EQ(campo("ANO_SOLICITACAO").asFloat(), 2026);
        // The request has its number already while it is only an unposted insert.
        EXPECT_GT(campo("NUMERO_SOLICITACAO").asFloat(), 0);
        EXPECT_EQ(detalhe->PageControl1->currentIndex(), 0);
        EXPECT_EQ(detalhe->DBEdit2->text(), QStringLiteral("100"));
        // The queued answer belongs to the question on closing, so an empty message list here
        // shows that opening asked and reported nothing.
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    });
}

TEST_F(DetalheSolicitacao, CancellingWritesNothingButUsesTheNumber) {
    double numero = 0;
    messages.answer(ui::MsgButton::No);
    // The number is read while the window is open, because the inserted row is gone once the user
    // declines to save.
    cria(100, 7, 500, 1, [&] { numero = campo("NUMERO_SOLICITACAO").asFloat(); });
    EXPECT_EQ(contaSolicitacoes(), 0);
    // The next sequence value is already past the number shown, so a cancelled request leaves a
    // gap and its number is not handed out again.
    EXPECT_GT(valor(QStringLiteral("SELECT ORBEX_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL FROM DUAL")).toDouble(), numero);
}

TEST_F(DetalheSolicitacao, SavingWritesOneRow) {
    double numero = 0;
    // A warehouse and a forecast date are supplied before the save; without the date a save is
    // refused with a message, as the stock request test further down shows.
    cria(100, 7, 500, 1, [&] {
        numero = campo("NUMERO_SOLICITACAO").asFloat();
        poe("CODIGO_ALMOXARIFADO", 10);
        poe("PREVISAO_ENTREGA", QDateTime(hoje().addDays(10), QTime(0, 0)));
        detalhe->B_Grava->click();
    });
    // Errors are checked before the row count, so a failed save is reported with its cause. The
    // stored number must equal the one the window showed, which means saving does not draw
    // another.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(contaSolicitacoes(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT NUMERO_SOLICITACAO FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toDouble(), numero);
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toDouble(), 7);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_MATERIAL FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toDouble(), 100);
}

TEST_F(DetalheSolicitacao, RequesterZeroIsReportedAndMustBeChosen) {
    // The answers are used in order: Ok for the error reported on opening, then No for the save
    // question on closing.
    messages.answer(ui::MsgButton::Ok);
    messages.answer(ui::MsgButton::No);
    cria(100, 7, 500, 0, [&] {
        // The rest of the show handling ran: the window is laid out.
        EXPECT_TRUE(detalhe->GroupBox1->isVisibleTo(detalhe));
        EXPECT_TRUE(campo("NOME_FUNCIONARIO").isNull());
    });
    // The report must come first, and as an error. The layout checks inside the callback show that
    // it does not cut the opening short.
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages().first().text, QStringLiteral("Funcionário Inexistente !"));
    EXPECT_EQ(messages.messages().first().kind, ui::MsgKind::Error);
    EXPECT_EQ(contaSolicitacoes(), 0);
}

// ---- the show handling by the request's state ---------------------------------------

TEST_F(DetalheSolicitacao, ApprovedRequestOpensReadOnlyAndCannotBeSaved) {
    gravaSolicitacao(900, "S");
    altera(900, [&] {
        // Edits, buttons, memos and the radio group lock in different ways, some disabled and some
        // read-only, so the list is checked through travado and not through one property.
        const QList<QWidget*> controles{
            detalhe->AdrockDBRadioGroup1, detalhe->DBEdit1,  detalhe->b_Empresa,       detalhe->AdrockDBDateTimeEdit1,
            detalhe->DBEdit13,           detalhe->B_Almoxarifado, detalhe->DBEdit2,     detalhe->SpeedButton6,
            detalhe->DBMemo1,            detalhe->DBEdit5,   detalhe->DBEdit3,          detalhe->AdrockDBDateTimeEdit2,
            detalhe->DBEdit11,           detalhe->b_usuario, detalhe->edtOrdemServico,  detalhe->btnOrdemServico,
            detalhe->DBMemo2,            detalhe->DBCheckBox1, detalhe->DBEdit14,       detalhe->SpeedButton5,
            detalhe->DBEdit12,           detalhe->SpeedButton4, detalhe->B_Grava,       detalhe->B_Novo,
        };
        for (QWidget* w : controles) EXPECT_TRUE(travado(w)) << w->objectName().toStdString();
        EXPECT_FALSE(detalhe->Grava1->isEnabled());
        // QAction::trigger does nothing on a disabled action, so this covers the menu route to
        // saving in addition to the locked button.
        detalhe->Grava1->trigger();
        detalhe->close();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT APROVADO FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toString(), QStringLiteral("S"));
}

TEST_F(DetalheSolicitacao, RequestInProcessLocksMaterialAndQuantityOnly) {
    // The request is not approved but carries process number 77, which is what separates this case
    // from the plain "P" requests elsewhere.
    gravaSolicitacao(901, "P", 77);
    altera(901, [&] {
        // The casts give the braced list a single element type; without them the loop could not
        // deduce one from the different control classes.
        for (QWidget* w : {static_cast<QWidget*>(detalhe->DBEdit2), static_cast<QWidget*>(detalhe->DBEdit3),
                           static_cast<QWidget*>(detalhe->SpeedButton6), static_cast<QWidget*>(detalhe->AdrockDBRadioGroup1),
                           static_cast<QWidget*>(detalhe->DBEdit8), static_cast<QWidget*>(detalhe->DBEdit7)})
            EXPECT_TRUE(travado(w)) << w->objectName().toStdString();
        for (QWidget* w : {static_cast<QWidget*>(detalhe->DBEdit13), static_cast<QWidget*>(detalhe->DBEdit11),
                           static_cast<QWidget*>(detalhe->DBMemo1), static_cast<QWidget*>(detalhe->B_Grava)})
            EXPECT_FALSE(travado(w)) << w->objectName().toStdString();
        // The type group is locked, so tabbing starts at the request date.
        EXPECT_EQ(detalhe->FirstTabField, detalhe->AdrockDBDateTimeEdit1);
    });
}

TEST_F(DetalheSolicitacao, RequestDateIsEditableOnlyByConfiguration) {
    // Both rounds use the same detail window. The first leaves the date read-only, so the second
    // passes only if each showing sets the state anew instead of just locking it.
    for (int flag : {0, 1}) {
        config(QStringLiteral("DATA_SOLICITACAO_COMPRA"), flag);
        messages.answer(ui::MsgButton::No);
        cria(100, 1, 500, 1, [&] { EXPECT_EQ(detalhe->AdrockDBDateTimeEdit1->isReadOnly(), flag == 0) << flag; });
    }
}

TEST_F(DetalheSolicitacao, ClosingPostsTheAttachmentBeingDescribed) {
    gravaSolicitacao(902, "P");
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO,"
                        " NUMERO_SOLICITACAO, NOME_ARQUIVO, ANEXO, ENVIAR_FORNECEDOR, USUARIO, DATA)"
                        " VALUES (1, 2026, 902, 'a.txt', X'41', 1, 'ANA', 46000)"));
    altera(902, [&] {
        // The attachment rows belong to a query of their own, separate from the request row, so
        // closing has to take care of them as well.
        db::Query* anexos = detalhe->Anexos->Q_Anexos;
        ASSERT_EQ(anexos->recordCount(), 1);
        if (anexos->state() == db::DataSetState::Browse) anexos->edit();
        // The note is left unposted and no save button is pressed, so the value found in the table
        // afterwards can only have been posted by closing.
        anexos->fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("Orçamento do fornecedor"));
        detalhe->close();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT OBSERVACAO FROM ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS")).toString(),
              QStringLiteral("Orçamento do fornecedor"));
}

// ---- material --------------------------------------------------------------------------

TEST_F(DetalheSolicitacao, ChangingTheMaterialClearsATypedForecastUnlessLeadTimeIsUsed) {
    exec(QStringLiteral("UPDATE ORBEX_MAT.MATERIAL SET LEAD_TIME = 7 WHERE CODIGO_MATERIAL IN (100, 101)"));
    // Three days ahead, against a lead time of 7 days, so the typed date and the calculated one
    // can never be confused in the checks.
    const QDate digitada = hoje().addDays(3);
    struct Caso {
        int leadTime;
        double material;  // left in the field (the request was raised for 100)
        QVariant previsao;  // after the exit
        bool editorAtivo;
    };
    // The request opens with material 100, so 100 means leaving the field unchanged and 101 means
    // a real change. Without lead time only the change clears the date; with it both materials end
    // at hoje plus 7, whatever was typed.
    const Caso casos[] = {
        {0, 100, digitada, true},  // the field left unchanged keeps the date typed
        {0, 101, QVariant(), true},
        {1, 100, hoje().addDays(7), false},
        {1, 101, hoje().addDays(7), false},
    };
    for (const Caso& c : casos) {
        config(QStringLiteral("UTILIZA_LEAD_TIME"), c.leadTime);
        messages.answer(ui::MsgButton::No);
        cria(100, 1, 500, 1, [&] {
            poe("PREVISAO_ENTREGA", QDateTime(digitada, QTime(0, 0)));
            poe("CODIGO_MATERIAL", c.material);
            // This first exit is the one the table describes. It also makes the material now in
            // the field the one that the second exit is compared with.
            ui::guarded([&] { detalhe->DBEdit2Exit(); });
            if (c.previsao.isNull()) {
                EXPECT_TRUE(campo("PREVISAO_ENTREGA").isNull()) << c.leadTime << " " << c.material;
            } else {
                EXPECT_EQ(campo("PREVISAO_ENTREGA").asDateTime().date(), c.previsao.toDate()) << c.leadTime << " " << c.material;
            }
            // With lead time in use the date is calculated, so its editor is disabled; otherwise
            // the user types it.
            EXPECT_EQ(detalhe->AdrockDBDateTimeEdit2->isEnabled(), c.editorAtivo) << c.leadTime;
            // Leaving the field again without a change keeps what is there.
            poe("PREVISAO_ENTREGA", QDateTime(digitada.addDays(1), QTime(0, 0)));
            // The material has not changed since the last exit, so the date typed in between, hoje
            // plus 4, must survive even for 101. With lead time on this is not checked, as the
            // date is not the user's then.
            ui::guarded([&] { detalhe->DBEdit2Exit(); });
            if (c.leadTime == 0) {
                EXPECT_EQ(campo("PREVISAO_ENTREGA").asDateTime().date(), digitada.addDays(1));
            }
        });
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

TEST_F(DetalheSolicitacao, DirectApplicationMaterialTurnsStockTypeBack) {
    messages.answer(ui::MsgButton::Ok);
    messages.answer(ui::MsgButton::No);
    // The type is set to 2 first, so that clicking the stock button is a real change. Messages
    // gathered up to that point are dropped, so the first one left is the answer to the click.
    cria(206, 1, 500, 1, [&] {
        poe("TIPO", 2);
        messages.clear();
        detalhe->AdrockDBRadioGroup1->button(0)->click();  // "Estoque"
        EXPECT_EQ(campo("TIPO").asFloat(), 2);
        ASSERT_FALSE(messages.messages().isEmpty());
        EXPECT_EQ(messages.messages().first().kind, ui::MsgKind::Warning);
        EXPECT_EQ(messages.messages().first().text,
                  QStringLiteral("Para o material informado, o tipo de Aplicação deve ser Direta."));
    });
}

TEST_F(DetalheSolicitacao, MaterialExitRefusals) {
    // Shared by the cases in which the warehouse takes part in the check. The texts are UTF-8
    // here, so they are read with fromUtf8 when compared.
    const char* const kNoAlmoxarifado = "Material não cadastrado para o almoxarifado informado ou não Existente !";
    struct Caso {
        double material;
        int baixa;               // Utiliza_Baixa_Solicit_Compra
        QVariant almoxarifado;   // typed in the warehouse field
        const char* mensagem;
        bool focoNoAlmoxarifado;  // the warehouse is what to correct
    };
    // Material 999 exists nowhere: the write-off setting changes its message, but the focus stays
    // on the material. Material 214 does exist and is stocked in another warehouse, so there the
    // focus goes to the warehouse field.
    const Caso casos[] = {
        {209, 0, QVariant(), "Não é possível realizar esta operação com um material bloqueado !", false},
        {999, 0, QVariant(), "Material não Existente !", false},
        {999, 0, 10, "Material não Existente !", false},
        {999, 1, 10, kNoAlmoxarifado, false},
        {208, 0, QVariant(), "Material não Existente !", false},  // a group the user may not request
        {206, 0, QVariant(), "Material não Existente !", false},  // direct application on a stock request
        {214, 0, 10, kNoAlmoxarifado, true},                      // stocked, but not in the warehouse typed
        {214, 1, 10, kNoAlmoxarifado, true},
        {203, 0, QVariant(), "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! ",
         false},
    };
    for (const Caso& c : casos) {
        // The setting is written before the window opens and again for each case, since cases with
        // and without write-off alternate in the table.
        config(QStringLiteral("Utiliza_Baixa_Solicit_Compra"), c.baixa);
        messages.answer(ui::MsgButton::No);
        cria(100, 1, 500, 1, [&] {
            poe("CODIGO_ALMOXARIFADO", c.almoxarifado);
            poe("CODIGO_MATERIAL", c.material);
            std::unique_ptr<ui::Refusal> guarda;
            // The exit handler is called directly, so the refusal reaches the test as an exception
            // and its text, kind and focus can be read, instead of being shown as a message.
            ui::Refusal* r = recusaDe([&] { detalhe->DBEdit2Exit(); }, guarda);
            // Inside the callback a fatal assertion leaves only the lambda: cria still closes the
            // window and the loop goes on to the next material.
            ASSERT_NE(r, nullptr) << c.material;
            EXPECT_EQ(r->text(), QString::fromUtf8(c.mensagem)) << c.material;
            EXPECT_EQ(r->kind(), ui::MsgKind::Error) << c.material;
            EXPECT_EQ(r->focus(), c.focoNoAlmoxarifado ? static_cast<QWidget*>(detalhe->DBEdit13)
                                                      : static_cast<QWidget*>(detalhe->DBEdit2))
                << c.material << " " << c.almoxarifado.toInt();
        });
    }
}

// Typed as a user does: a material the warehouse does not stock sends the
// user to the warehouse, which he can then change.
TEST_F(DetalheSolicitacao, AMaterialRefusedForItsWarehouseLetsTheUserReachTheWarehouse) {
    messages.answer(ui::MsgButton::Ok);
    messages.answer(ui::MsgButton::No);
    cria(100, 1, 500, 1, [&] {
        poe("CODIGO_ALMOXARIFADO", 10);
        // Focus changes take effect only in an active window; without this step the setFocus calls
        // below would not run the exit handlers that the test is about.
        QApplication::setActiveWindow(detalhe);
        detalhe->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(detalhe));
        detalhe->DBEdit2->setFocus();
        detalhe->DBEdit2->selectAll();
        // The existing text was selected first, so the typed digits replace 100 instead of being
        // added to it.
        QTest::keyClicks(detalhe->DBEdit2, QStringLiteral("214"));
        // Moving the focus makes the material field run its exit. The short wait that follows lets
        // pending events finish before focus and messages are checked.
        detalhe->DBEdit13->setFocus();
        QTest::qWait(20);
        ASSERT_FALSE(messages.messages().isEmpty());
        EXPECT_EQ(messages.messages().first().text,
                  QStringLiteral("Material não cadastrado para o almoxarifado informado ou não Existente !"));
        // The focus must rest on the warehouse: if the refusal sent the user back to the material,
        // the warehouse that caused it could never be changed.
        EXPECT_EQ(QApplication::focusWidget(), detalhe->DBEdit13);
        // The warehouse that stocks it is accepted and the user moves on.
        detalhe->DBEdit13->selectAll();
        QTest::keyClicks(detalhe->DBEdit13, QStringLiteral("11"));
        detalhe->DBEdit5->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(QApplication::focusWidget(), detalhe->DBEdit5);
        EXPECT_EQ(campo("CODIGO_ALMOXARIFADO").asFloat(), 11);
        // Still the single refusal from before: accepting warehouse 11 adds no message, and
        // material 214 is not refused a second time.
        EXPECT_EQ(messages.messages().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

TEST_F(DetalheSolicitacao, AcceptedMaterialFillsNamesAndFigures) {
    // A pending request for 12 units of material 101 is stored before the window opens; it is the
    // source of both the figure and the one row expected below.
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA,"
                        " CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, DATA, TIPO, APROVADO) VALUES"
                        " (2026, 950, 1, 10, 101, 12, julianday('2026-12-01') - julianday('1899-12-30'), 1, 'P')"));
    messages.answer(ui::MsgButton::No);
    cria(100, 1, 500, 1, [&] {
        // The request opens with material 100, which has nothing pending here, so the button is
        // hidden at first and its later appearance is due to material 101.
        EXPECT_TRUE(detalhe->B_SolicitacoesPendentes->isHidden());
        poe("CODIGO_ALMOXARIFADO", 10);
        poe("CODIGO_MATERIAL", 101);
        detalhe->DBEdit2Exit();
        EXPECT_EQ(campo("MATERIAL").asString(), QStringLiteral("Caneta Azul"));
        const QString pendentes = detalhe->stSolicitacoesPendentes->text();
        // The decimal separator follows the locale, so both forms are accepted; the amount itself
        // is fixed at 12 with two decimals.
        EXPECT_TRUE(pendentes == QLatin1String("12.00") || pendentes == QLatin1String("12,00")) << pendentes.toStdString();
        EXPECT_FALSE(detalhe->B_SolicitacoesPendentes->isHidden());
        // The click opens the pending requests window, and the modal driver records its row count
        // before cancelling it.
        detalhe->B_SolicitacoesPendentes->click();
        EXPECT_EQ(linhasPendentes, 1);
        // No material: zero in the figures' own format.
        detalhe->MostraIndicadores(0);
        // The separator is taken from the figure read earlier, the third character from the end:
        // in "12.00" that is the point, so "0.00" is expected, and with a comma "0,00".
        EXPECT_EQ(detalhe->stEstoqueInicial->text(), QStringLiteral("0") + pendentes.at(pendentes.size() - 3) +
                                                         QStringLiteral("00"));
        EXPECT_TRUE(detalhe->B_SolicitacoesPendentes->isHidden());
    });
}

TEST_F(DetalheSolicitacao, MaterialSearchFollowsWriteOffWarehouseAndType) {
    struct Caso {
        int baixa;
        QVariant almoxarifado;
        int tipo;
        // Both lists are samples, not the full result: a material named in neither is not checked.
        // An empty presentes is the exception and demands an empty search.
        QList<double> presentes;
        QList<double> ausentes;
    };
    const Caso casos[] = {
        // Without write-off: every material the user may request, blocked
        // ones and (for a stock request) direct-application ones left out.
        {0, QVariant(), 1, {100, 101, 213, 214}, {206, 208, 209, 207}},
        {0, QVariant(), 2, {100, 206}, {208, 209}},
        // With write-off: only what the warehouse typed stocks (the value is
        // bound, never pasted), and nothing without a warehouse.
        {1, 11, 1, {214}, {100, 101}},
        {1, 10, 1, {100, 101}, {214}},
        {1, QVariant(), 1, {}, {100, 214}},
    };
    for (const Caso& c : casos) {
        config(QStringLiteral("Utiliza_Baixa_Solicit_Compra"), c.baixa);
        messages.answer(ui::MsgButton::No);
        cria(100, 1, 500, 1, [&] {
            poe("CODIGO_ALMOXARIFADO", c.almoxarifado);
            poe("TIPO", c.tipo);
            // A marker no search can produce. The driver clears the list whenever a search dialog
            // appears, so finding -1 afterwards means that none was shown, which an empty list
            // could not tell.
            listados = {-1};
            detalhe->SpeedButton6->click();
            EXPECT_NE(listados, QList<double>{-1}) << "no search shown";
            for (double m : c.presentes) EXPECT_TRUE(listados.contains(m)) << c.baixa << " " << c.tipo << " " << m;
            for (double m : c.ausentes) EXPECT_FALSE(listados.contains(m)) << c.baixa << " " << c.tipo << " " << m;
            // Covers write-off without a warehouse: checking a few absent materials would not
            // prove that nothing at all is listed.
            if (c.presentes.isEmpty()) EXPECT_TRUE(listados.isEmpty());
        });
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

TEST_F(DetalheSolicitacao, TextThatIsNoNumberStaysInTheFieldWithAClearMessage) {
    messages.answer(ui::MsgButton::No);
    cria(100, 1, 500, 1, [&] {
        QApplication::setActiveWindow(detalhe);
        detalhe->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(detalhe));
        detalhe->DBEdit11->setFocus();
        detalhe->DBEdit11->selectAll();
        QTest::keyClicks(detalhe->DBEdit11, QStringLiteral("abc"));
        // Leaving the field is what makes the control try to convert its text into the number the
        // field needs.
        detalhe->DBEdit5->setFocus();
        // The text stays for the user to correct; the field keeps its value.
        EXPECT_EQ(detalhe->DBEdit11->text(), QStringLiteral("abc"));
        // The requester is still 1, the value from the opening, so a failed conversion neither
        // clears the field nor writes 0 into it.
        EXPECT_EQ(campo("CODIGO_FUNCIONARIO").asFloat(), 1);
    });
    // The complaint may arrive through the exception hook or as a message, so both lists are
    // joined and searched for the wording.
    const QStringList todas = erros + messages.texts();
    EXPECT_TRUE(todas.join(QLatin1Char('|')).contains(QStringLiteral("não é um valor numérico válido")))
        << todas.join(QLatin1Char('|')).toStdString();
}

// ---- the classification box ---------------------------------------------------------------

TEST_F(DetalheSolicitacao, BoxAndLabelFollowTheChartAndTheType) {
    struct Caso {
        int unificado;
        int tipo;
        bool caixa;
        const char* rotulo;
    };
    // The box disappears in only one combination, a stock request under the unified chart. The
    // label depends on the chart alone and is checked even while the box is hidden.
    const Caso casos[] = {
        {0, 1, true, "Empenho"},
        {0, 2, true, "Empenho"},
        {1, 1, false, "Conta Contábil"},
        {1, 2, true, "Conta Contábil"},
    };
    for (const Caso& c : casos) {
        config(QStringLiteral("plano_contas_unificado"), c.unificado);
        messages.answer(ui::MsgButton::No);
        cria(100, 1, 500, 1, [&] {
            // A raised request opens as type 1, so only type 2 needs a click, and going through
            // the button also runs the handler that lays out the window.
            if (c.tipo == 2) detalhe->AdrockDBRadioGroup1->button(1)->click();
            // isVisibleTo asks whether the box would be visible if the window were, so the check
            // does not depend on the window really being on screen.
            EXPECT_EQ(detalhe->GroupBox1->isVisibleTo(detalhe), c.caixa) << c.unificado << c.tipo;
            EXPECT_EQ(detalhe->Label15->text(), QString::fromUtf8(c.rotulo));
            // The window shrinks by exactly the height of the box when the box is hidden. Since
            // the same window serves all four cases, its height must also return to kAltura
            // afterwards.
            EXPECT_EQ(detalhe->height(), c.caixa ? Detalhe::kAltura : Detalhe::kAltura - detalhe->GroupBox1->height())
                << c.unificado << c.tipo;
        });
    }
}

TEST_F(DetalheSolicitacao, AccountRulesLockOrFreeTheCostObject) {
    config(QStringLiteral("plano_contas_unificado"), 1);
    struct Caso {
        double conta;
        QVariant objeto;  // the cost object afterwards
        bool travado;
    };
    const Caso casos[] = {
        {3101, 500, true},         // one linked cost object: filled and locked
        {3102, 502, false},        // several: the one typed stays, editable
        {3103, QVariant(), true},  // none needed: cleared and locked
    };
    for (const Caso& c : casos) {
        messages.answer(ui::MsgButton::No);
        cria(100, 1, 502, 1, [&] {
            detalhe->AdrockDBRadioGroup1->button(1)->click();
            // Written after the type change and right before the call, so whatever the field holds
            // afterwards is the work of verifica_conta_contabil: 500 replaces it, 502 is the value
            // left alone, null is a clearing.
            poe("CODIGO_OBJETO_CUSTO_ORCAMENTO", 502);
            detalhe->verifica_conta_contabil(c.conta);
            if (c.objeto.isNull()) EXPECT_TRUE(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO").isNull()) << c.conta;
            else EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO").asFloat(), c.objeto.toDouble()) << c.conta;
            // The edit and its search button must change together, or a locked cost object could
            // still be replaced through the search.
            EXPECT_EQ(detalhe->DBEdit12->isReadOnly(), c.travado) << c.conta;
            EXPECT_EQ(detalhe->SpeedButton4->isEnabled(), !c.travado) << c.conta;
        });
    }
}

TEST_F(DetalheSolicitacao, TypedAccountWithOneCostObjectFillsAndLocksThroughTheExit) {
    config(QStringLiteral("plano_contas_unificado"), 1);
    messages.answer(ui::MsgButton::No);
    cria(100, 1, 502, 1, [&] {
        detalhe->AdrockDBRadioGroup1->button(1)->click();
        poe("CODIGO_EMPENHO", 3101);
        // Runs the same rule as the test above, but from the account field's exit, so it also
        // covers passing the resulting state on to the controls. The opening value 502 must give
        // way to 500.
        ui::guarded([&] { detalhe->DBEdit14Exit(); });
        EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO").asFloat(), 500);
        EXPECT_EQ(campo("DESC_OBJETO_CUSTO_ORCAMENTO").asString(), QStringLiteral("Administração"));
        EXPECT_TRUE(detalhe->DBEdit12->isReadOnly());
        EXPECT_FALSE(detalhe->SpeedButton4->isEnabled());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

// ---- a refused save -------------------------------------------------------------------------

// A stock request is charged to its warehouse's cost object, which the user
// may not use himself: a save refused for another reason leaves the cost
// object he chose, named, and the request saves once corrected, and again
// after a change (material 201 waits for approval, so it stays editable).
TEST_F(DetalheSolicitacao, AStockRequestRefusedOnceSavesWhenCorrectedAndAgainAfterAChange) {
    // Makes the warehouse's cost object, 504, differ from the 500 the request is raised with, so
    // the row shows at each point which of the two is in place.
    exec(QStringLiteral("UPDATE ORBEX_MAT.ALMOXARIFADO SET CODIGO_OBJETO_CUSTO = 504 WHERE CODIGO_ALMOXARIFADO = 10"));
    double numero = 0;
    messages.answer(ui::MsgButton::Ok);
    cria(201, 7, 500, 1, [&] {
        numero = campo("NUMERO_SOLICITACAO").asFloat();
        poe("CODIGO_ALMOXARIFADO", 10);
        detalhe->B_Grava->click();  // no forecast date
        ASSERT_EQ(messages.messages().size(), 1);
        // Only the beginning of the message is compared, enough to know that the date caused the
        // refusal and not the cost object.
        EXPECT_TRUE(messages.messages().first().text.startsWith(QStringLiteral("A data de solicitação")));
        EXPECT_EQ(detalhe->DBEdit12->text(), QStringLiteral("500"));
        EXPECT_EQ(campo("DESC_OBJETO_CUSTO_ORCAMENTO").asString(), QStringLiteral("Administração"));
        EXPECT_EQ(detalhe->DBText4->text(), QStringLiteral("Administração"));
        // A refused save must leave no trace of an approval on the row, or the window would treat
        // the request as approved and lock it before it could be corrected.
        EXPECT_TRUE(campo("APROVADO").isNull());
        poe("PREVISAO_ENTREGA", QDateTime(hoje().addDays(10), QTime(0, 0)));
        detalhe->B_Grava->click();
    });
    // The count is still the one message of the first attempt, so the second save went through
    // without a complaint about the cost object.
    EXPECT_EQ(messages.messages().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString gravado = QStringLiteral("SELECT CODIGO_OBJETO_CUSTO_ORCAMENTO FROM ORBEX_MAT.SOLICITACAO_COMPRA "
                                           "WHERE NUMERO_SOLICITACAO = %1").arg(numero);
    // The change from 500 to the warehouse's 504 shows up only in the stored row; after the
    // refused attempt the window still had the user's choice.
    ASSERT_EQ(valor(gravado).toInt(), 504);

    messages.clear();
    altera(numero, [&] {
        EXPECT_EQ(detalhe->DBEdit12->text(), QStringLiteral("504"));
        EXPECT_EQ(detalhe->DBText4->text(), QStringLiteral("Diretoria"));
        // Changing the quantity makes this a real second save of a row that already holds 504, a
        // cost object the user could not have chosen himself.
        poe("QUANTIDADE", 9);
        detalhe->B_Grava->click();
    });
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE NUMERO_SOLICITACAO = %1")
                        .arg(numero)).toDouble(), 9);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

// Under the unified chart, the save approves the request at once and then
// applies the account's rules: a refusal after that leaves the cost-object
// field editable, with its search, so the user can correct it.
TEST_F(DetalheSolicitacao, ACostObjectRefusedForTheAccountCanBeCorrected) {
    config(QStringLiteral("plano_contas_unificado"), 1);
    // The request starts with cost object 500, which is not linked to account 3102, so the refusal
    // is prepared from the outset.
    cria(213, 1, 500, 1, [&] {  // group 2 may use account 3102
        detalhe->AdrockDBRadioGroup1->button(1)->click();  // "Aplicação Direta"
        // Drops what the opening and the type change may have reported, so the counts below
        // concern the saves only.
        messages.clear();
        poe("CODIGO_ALMOXARIFADO", 10);
        poe("CODIGO_EMPENHO", 3102);  // two linked cost objects: 501 and 502
        poe("CODIGO_OBJETO_CUSTO_ORCAMENTO", 500);
        poe("PREVISAO_ENTREGA", QDateTime(hoje().addDays(10), QTime(0, 0)));
        detalhe->verifica_conta_contabil(3102);
        // A precondition: with several linked cost objects the field must be open before the save,
        // otherwise the check after the refusal would prove nothing.
        ASSERT_FALSE(detalhe->DBEdit12->isReadOnly());
        detalhe->B_Grava->click();
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().text,
                  QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "));
        EXPECT_FALSE(detalhe->DBEdit12->isReadOnly());
        EXPECT_TRUE(detalhe->SpeedButton4->isEnabled());
        // The approval made during the save has to be undone with the refusal; an approved row
        // would make the account's rules answer with a locked cost object.
        EXPECT_TRUE(campo("APROVADO").isNull());
        // 502 is one of the two linked cost objects, so the same save now succeeds and adds no
        // second message.
        poe("CODIGO_OBJETO_CUSTO_ORCAMENTO", 502);
        detalhe->B_Grava->click();
    });
    EXPECT_EQ(messages.messages().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_OBJETO_CUSTO_ORCAMENTO FROM ORBEX_MAT.SOLICITACAO_COMPRA")).toInt(), 502);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

}  // namespace

// ---- the requisition item's purchase offer, as the module wires it ---------------------

// The opener the module registers for requisition items opens the request
// filled from the item in a list and detail window of its own, and a save
// there writes the request; nothing of those windows is left afterwards.
TEST_F(DetalheSolicitacao, TheModuleOpensTheRequestARequisitionItemRaises) {
    // The openers are kept by the requisition side and filled in by this module, so an empty one
    // means the registration did not take place and calling it would throw.
    const requisicao::AbreSolicitacaoCompra& abre = requisicao::solicitacaoCompraRegistrada();
    ASSERT_TRUE(abre) << "the module registers the purchase request opener when it loads";
    // Freed first so that the global checked at the end can only concern the windows the opener
    // makes. The pointer is set to null because TearDown would otherwise free the list again.
    lista->Free();  // the item's offer makes its own list and detail windows
    lista = nullptr;
    bool aberta = false;
    // Replaces the driver from SetUp, which knows only the fixture's own detail window, while the
    // window here is created by the opener and has to be recognised by its type.
    modal.setDriver([&](QWidget* w) -> int {
        auto* d = qobject_cast<Detalhe*>(w);
        if (!d) return ui::ModalRunner::result(w);
        aberta = true;
        // The row is reached through the list that belongs to this detail window, as the fixture's
        // helpers work on the list that was just freed.
        db::Query& r = *d->lista()->MainTable;
        EXPECT_EQ(r.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), 100);
        EXPECT_EQ(r.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), 3);
        EXPECT_EQ(r.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).asFloat(), 500);
        r.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(10);
        r.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).setValue(QDateTime(hoje().addDays(10), QTime(0, 0)));
        d->B_Grava->click();
        d->close();
        return ui::ModalRunner::result(w);
    });
    // The braces carry material 100, quantity 3 and cost object 500, the same values the driver
    // reads back from the row.
    abre(nullptr, {100, 3, 500});
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contaSolicitacoes(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The opener must destroy its windows before returning and leave the global null, so that no
    // later user of it meets a window that is gone.
    EXPECT_EQ(F_Detalhe_Solicitacao_Compra_Usuario, nullptr);
}

// The opener the module registers for the requisition maintenance shows the
// purchase request list on its own: the requests of the current company are
// listed there and one is changed through the detail window; nothing of
// those windows is left afterwards.
TEST_F(DetalheSolicitacao, TheModuleOpensThePurchaseRequestListForTheRequisitionMaintenance) {
    const requisicao::AbreListaSolicitacoesCompra& abre = requisicao::listaSolicitacoesCompraRegistrada();
    ASSERT_TRUE(abre) << "the module registers the purchase request list opener when it loads";
    lista->Free();  // the maintenance's button makes its own list and detail windows
    lista = nullptr;
    // Stored before the opener runs, so the list has the request as soon as it is shown; this test
    // presses no search button.
    gravaSolicitacao(903, "P");
    QList<double> listadas;
    bool alterada = false;
    // The driver is entered twice, one call inside the other: the click on the change button in
    // the list shows the detail modally, and that call finishes before the list is closed.
    modal.setDriver([&](QWidget* w) -> int {
        if (auto* l = qobject_cast<TF_Solicitacao_Compra_Usuario*>(w)) {
            db::Query& q = *l->MainTable;
            for (q.first(); !q.eof(); q.next()) listadas << q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asFloat();
            // The loop above has left the cursor at the end, so the request is located again; the
            // change button works on the current row.
            if (q.locate(QStringLiteral("NUMERO_SOLICITACAO"), 903.0)) l->B_Altera->click();
            l->close();
        } else if (auto* d = qobject_cast<Detalhe*>(w)) {
            alterada = true;
            db::Query& r = *d->lista()->MainTable;
            // Edit shows that the stored request is being changed; a raised one would be in
            // Insert.
            EXPECT_EQ(r.state(), db::DataSetState::Edit);
            r.fieldByName(QStringLiteral("QUANTIDADE")).setValue(8);
            r.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).setValue(QDateTime(hoje().addDays(10), QTime(0, 0)));
            d->B_Grava->click();
        }
        return ui::ModalRunner::result(w);
    });
    abre(nullptr);
    EXPECT_TRUE(listadas.contains(903)) << listadas.size();
    // Without this check a request that could not be located would only show up as an unchanged
    // quantity.
    EXPECT_TRUE(alterada);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
    // gravaSolicitacao stores quantity 5, so 8 can only come from the save in the detail window.
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM ORBEX_MAT.SOLICITACAO_COMPRA WHERE NUMERO_SOLICITACAO = 903"))
                  .toDouble(),
              8)
        << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(F_Detalhe_Solicitacao_Compra_Usuario, nullptr);
}
