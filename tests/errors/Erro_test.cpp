// The error dialog: a failure is shown in the server's words for its
// technical text, which stays available through "Copiar informações
// técnicas"; the online accounting's failures list the inconsistencies the
// server recorded instead, and always reset them.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <stdexcept>

#include "errors/ErrosFixture.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/SpeedButton.h"

namespace {

TEST_F(Erros, OrdinaryFailuresShowTheServersText) {
    // TRECHO is a fragment looked for inside the technical text, and MENSAGEM is what the user
    // then sees. The first case has the fragment in the middle of a longer text, and the whole
    // text is replaced by the message, not just the fragment.
    folder.execRaw("INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) "
                   "VALUES (9001, 'TRECHO-9001-TESTE', 'Mensagem para o usuário 9001.')");
    struct Case {
        const char* technical;
        const char* shown;
    } cases[] = {
        {"ORA-20001: falha TRECHO-9001-TESTE na gravação", "Mensagem para o usuário 9001."},
        // The accounting marker counts only in upper case.
        {"ctb_online: TRECHO-9001-TESTE", "Mensagem para o usuário 9001."},
        // Nothing known: the server gives the text back unchanged.
        {"falha sem tradução", "falha sem tradução"},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedMessages messages;
        QString shown;
        // The callback stands in for the user: it runs when a window is opened modally, reads the
        // text there and answers with OK. If another window came up, the cast would give null,
        // shown would stay empty and the comparison below would fail.
        testsupport::ScriptedModal modal([&](QWidget* w) {
            if (auto* e = qobject_cast<TF_Erro*>(w)) shown = e->Memo1->toPlainText();
            return int(ui::mrOk);
        });
        fail(QString::fromUtf8(c.technical));
        EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_Erro")}) << c.technical;
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.technical;
        // The dialog object outlives its modal run and still holds the technical text, even where
        // the user saw a translated one.
        EXPECT_EQ(F_Erro->sMensagemTecnica, QString::fromUtf8(c.technical));
        EXPECT_TRUE(messages.messages().isEmpty()) << c.technical;
    }
}

// Wherever the window of the failure stands, the dialog opens centred on it.
TEST_F(Erros, TheDialogOpensCentredOnTheWindowOfTheFailure) {
    // Within the offscreen screen of 800 x 600.
    const QRect lugares[] = {QRect(20, 10, 500, 400), QRect(300, 200, 480, 380), QRect(0, 0, 800, 600)};
    for (const QRect& lugar : lugares) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(lugar.x()).arg(lugar.y()).toStdString());
        QWidget janela;
        janela.setGeometry(lugar);
        janela.show();
        QApplication::setActiveWindow(&janela);
        // Both the placement and the check depend on this window being the active one, and
        // activation arrives through the event loop. Raising the failure before that could centre
        // the dialog on something else.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        QPoint centro;
        testsupport::ScriptedModal modal([&](QWidget* w) {
            // Taken while the dialog is up, using the frame as the check below does for the
            // window, so that both centres are measured alike.
            centro = w->frameGeometry().center();
            return int(ui::mrOk);
        });
        fail(QStringLiteral("falha qualquer"));
        // Centres are whole pixels, so halving the sizes can shift them slightly; the horizontal
        // and vertical differences together may reach 2.
        EXPECT_LE((centro - janela.frameGeometry().center()).manhattanLength(), 2)
            << centro.x() << "," << centro.y();
    }
}

TEST_F(Erros, CopyPutsFiveLinesOnTheClipboard) {
    folder.execRaw("INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) "
                   "VALUES (9002, 'TRECHO-9002', 'Texto para o usuário.')");
    testsupport::ScriptedModal modal([](QWidget*) { return int(ui::mrOk); });
    fail(QStringLiteral("ORA-00001: TRECHO-9002 violado"));
    // Cleared after the failure was handled, so whatever is found below was put there by the copy
    // action. That action runs on the closed dialog and so depends on the texts it kept.
    QApplication::clipboard()->clear();
    F_Erro->Copiarinformaestcnicas1Click();
    // The empty entry is the blank line between the two blocks. Splitting must give exactly five
    // parts, so a line break at the end would add a sixth and fail.
    EXPECT_EQ(QApplication::clipboard()->text().split(u'\n'),
              (QStringList{QStringLiteral("****** Mensagem Exibida ******"), QStringLiteral("Texto para o usuário."),
                           QString(), QStringLiteral("****** Mensagem Técnica ******"),
                           QStringLiteral("ORA-00001: TRECHO-9002 violado")}));
}

TEST_F(Erros, AccountingFailureWithoutInconsistenciesShowsNothingAndResets) {
    testsupport::ScriptedMessages messages;
    testsupport::ScriptedModal modal;
    // Tracing has to start before the failure, since the statements it causes are the only trace
    // of this path: no window and no message appears.
    traceStatements();
    fail(QStringLiteral("ORA-20100: CTB_ONLINE falhou"));
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
    // The four steps must run in this order: store what the accounting reported, read the list,
    // reset the pending entries, delete the rows. Deleting before the list is read would leave
    // nothing to show. Testing only the first index against 0 is enough, because each later one
    // must be greater.
    const int grava = statementWith(QStringLiteral("grava_inconsistencia"));
    const int list = statementWith(QStringLiteral("from orbex_fis.inconsistencia_contabilizacao i"));
    const int zera = statementWith(QStringLiteral("zera_inconsistencia"));
    const int remove = statementWith(QStringLiteral("DELETE FROM ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    ASSERT_GE(grava, 0) << statements.join(u'\n').toStdString();
    EXPECT_LT(grava, list);
    EXPECT_LT(list, zera);
    EXPECT_LT(zera, remove);
}

// The stored row and the newly reported ones have to appear in one list. K-2, of 10 March, is
// reported before K-1, of 9 March, so the expected order can only come from sorting by date and
// not from the order of recording.
TEST_F(Erros, AccountingFailureListsTheRecordedInconsistenciesThenResetsThem) {
    // One left in the table by an earlier run, two told by the accounting.
    folder.execRaw("INSERT INTO ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO "
                   "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                   "VALUES (1, 46080, 'K-ANTIGA', 'NFE', '7', 'Deixada antes')");
    record(1, QDate(2026, 3, 10), QStringLiteral("K-2"), QStringLiteral("REQ"), QStringLiteral("12"),
           QStringLiteral("Conta contábil inexistente"));
    record(1, QDate(2026, 3, 9), QStringLiteral("K-1"), QStringLiteral("REQ"), QStringLiteral("11"),
           QStringLiteral("Centro de custo bloqueado"));
    testsupport::ScriptedMessages messages;
    QStringList keys;
    QString footer, title, description;
    testsupport::ScriptedModal modal([&](QWidget* w) {
        auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        // Any other window is cancelled at once; the values read below would then stay empty and
        // the test would fail.
        if (!list) return int(ui::mrCancel);
        title = list->windowTitle();
        db::Query* q = list->Q_Inconsistencia;
        for (q->first(); !q->eof(); q->next()) keys << q->fieldByName(QStringLiteral("CHAVE")).asString();
        // The loop above leaves the query at its end, so it goes back to the first record,
        // K-ANTIGA, before the description is read.
        q->first();
        description = q->fieldByName(QStringLiteral("DESCRICAO")).asString();
        footer = list->cxGrid1->footerText(0);
        // Leaves through the window's own button, so the result returned next is the one that the
        // button set.
        list->B_Sair->click();
        return ui::ModalRunner::result(list);
    });

    fail(QStringLiteral("ORA-20100: CTB_ONLINE falhou"));

    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    EXPECT_EQ(title, QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("K-ANTIGA"), QStringLiteral("K-1"), QStringLiteral("K-2")}))
        << "by date";
    EXPECT_EQ(description, QStringLiteral("Deixada antes"));
    EXPECT_EQ(footer, QStringLiteral("Total:3"));
    EXPECT_TRUE(messages.messages().isEmpty());
    // All three rows are gone, including the one that was in the table before this failure.
    EXPECT_EQ(storedInconsistencies(), 0);
    // Nothing is left pending either: recording again stores nothing.
    db::Query grava;
    grava.setSql({QStringLiteral("BEGIN ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;")});
    // Storing writes whatever is still pending. If the reset had only deleted the table rows, K-1
    // and K-2 would come back here.
    grava.execSql();
    EXPECT_EQ(storedInconsistencies(), 0);
}

TEST_F(Erros, ListShowsTheFirst250CharactersOfALongDescription) {
    // The description has 255 characters, 250 times the letter a and then "resto", so a cut at
    // exactly 250 removes the whole ending and nothing else.
    record(1, QDate(2026, 3, 9), QStringLiteral("K-1"), QStringLiteral("REQ"), QStringLiteral("11"),
           QString(250, u'a') + QStringLiteral("resto"));
    QString description;
    testsupport::ScriptedModal modal([&](QWidget* w) {
        if (auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w))
            description = list->Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO")).asString();
        return int(ui::mrCancel);
    });
    // The bare marker is enough to choose the accounting path; no error number has to stand in
    // front of it.
    fail(QStringLiteral("CTB_ONLINE"));
    EXPECT_EQ(description, QString(250, u'a'));
}

// The listing window itself fails here. Its exception must neither skip the reset nor escape, but
// end up in the ordinary error dialog.
TEST_F(Erros, FailureWhileListingStillResetsAndIsShownAfterwards) {
    record(1, QDate(2026, 3, 9), QStringLiteral("K-1"), QStringLiteral("REQ"), QStringLiteral("11"),
           QStringLiteral("Conta inexistente"));
    testsupport::ScriptedMessages messages;
    // Starts at -1 so that a count that was never taken cannot pass for the expected 0.
    int storedWhenReported = -1;
    QString shown;
    testsupport::ScriptedModal modal([&](QWidget* w) -> int {
        if (qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w))
            throw std::runtime_error("janela indisponível");
        // Reached only for the second window, so it counts the rows at the moment the error dialog
        // opens, which proves the order and not just the final state.
        storedWhenReported = storedInconsistencies();
        if (auto* e = qobject_cast<TF_Erro*>(w)) shown = e->Memo1->toPlainText();
        return int(ui::mrOk);
    });
    fail(QStringLiteral("ORA-20100: CTB_ONLINE falhou"));
    EXPECT_EQ(modal.shown(), (QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia"),
                                          QStringLiteral("F_Erro")}));
    EXPECT_EQ(storedWhenReported, 0) << "the reset runs before the failure is shown";
    EXPECT_EQ(shown, QStringLiteral("janela indisponível"));
    // The later failure takes the place of the first: the technical text is that of the window,
    // and the ORA-20100 text is not kept here.
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("janela indisponível"));
    EXPECT_TRUE(messages.messages().isEmpty());
}

}  // namespace

namespace {

// A message of one line, short or long, is shown whole in the dialog without
// a scroll bar: the dialog takes the width and height the text needs.
TEST_F(Erros, TheDialogFitsItsMessageWithoutCutOrScroll) {
    // Repeated twice to get well past one line, while the other text stays short, so the size has
    // to follow the message in both directions.
    const QString longa = QStringLiteral("Não foi possível gravar o item da requisição porque o saldo disponível "
                                         "do material no almoxarifado informado mudou enquanto a tela estava "
                                         "aberta; consulte o estoque novamente, ajuste a quantidade ou escolha "
                                         "outro almoxarifado e grave outra vez. Se o problema continuar, avise "
                                         "o responsável pelo almoxarifado e informe o número da requisição.")
                              .repeated(2);
    for (const QString& texto : {QStringLiteral("Registro gravado."), longa}) {
        SCOPED_TRACE(texto.left(20).toStdString());
        // Stays false if the error dialog never appears, so a missing dialog fails the check as
        // well.
        bool inteira = false;
        testsupport::ScriptedModal modal([&](QWidget* w) {
            auto* e = qobject_cast<TF_Erro*>(w);
            if (!e) return int(ui::mrOk);
            // The scroll ranges are settled only once the dialog has been laid out, so it is shown
            // and its events are processed before they are read.
            e->show();
            QApplication::processEvents();
            // A maximum of 0 means that the bar has nowhere to go, so the whole text fits in that
            // direction.
            inteira = e->Memo1->verticalScrollBar()->maximum() == 0 &&
                      e->Memo1->horizontalScrollBar()->maximum() == 0;
            e->hide();
            return int(ui::mrOk);
        });
        fail(texto);
        EXPECT_TRUE(inteira) << "the message needs a scroll bar in a dialog of " << F_Erro->width() << " x "
                             << F_Erro->height();
    }
}

}  // namespace
