// A save that cannot get the database's write lock within its wait (another
// workstation keeps it) is told in the user's language by the error dialog;
// the window stays open with what the user typed, nothing is stored, and
// the same values save once the lock is free.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "errors/U_Erro.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/ItemJanelaFixture.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

struct Idioma {
    int numero;
    const char* mensagem;
};
// The number is what setActiveLanguage takes, and the position is one less: kIdiomas[2] is
// language 3, which the item test relies on.
const Idioma kIdiomas[] = {
    {1, "Os dados estão em uso por outro usuário ou processo e a operação não foi concluída: nada foi gravado. "
        "Tente novamente em alguns instantes."},
    {2, "Los datos están en uso por otro usuario o proceso y la operación no se completó: no se grabó nada. "
        "Inténtelo de nuevo en unos instantes."},
    {3, "The data are in use by another user or process and the operation was not completed: nothing was saved. "
        "Please try again in a moment."},
};

// Another workstation holds the write lock; the module's session waits for
// it a short while; failures reach the module's error dialog.
class GravacaoBloqueada : public ItemJanelaTest {
protected:
    void SetUp() override {
        ItemJanelaTest::SetUp();
        // A short wait makes the blocked save fail quickly instead of holding up the test.
        host->setLockWait(300);
        // Without this hook the failure would not be written into F_Erro, where mostrada() reads
        // it.
        ui::ExceptionHook::set([](std::exception_ptr e) { F_Erro->Translate(nullptr, e); });
        outra = folder.ownerSession(QStringLiteral("CARLA"));
        // The connection works on the session held by outra, so it is created after it and
        // released before it.
        bloqueio = std::make_unique<db::Connection>(outra.get());
    }
    void TearDown() override {
        // A test that stops halfway may leave the lock taken; it is given back before the
        // connection goes.
        if (bloqueio->inEngineTransaction()) bloqueio->rollback();
        bloqueio.reset();
        outra.reset();
        // The dispatcher is shared by the whole program, so the language is put back to 1 for the
        // tests that follow.
        ui::LanguageDispatcher::main()->setActiveLanguage(1);
        ItemJanelaTest::TearDown();
    }
    QString mostrada() const { return F_Erro->Memo1->toPlainText(); }

    std::unique_ptr<suite::Session> outra;
    std::unique_ptr<db::Connection> bloqueio;
};

// The save is pressed twice on the same window: first with the lock held elsewhere, then after its
// release, with nothing typed again in between.
TEST_F(GravacaoBloqueada, TheHeaderSaveSaysSoAndKeepsTheTypedValues) {
    for (const Idioma& idioma : kIdiomas) {
        SCOPED_TRACE(idioma.numero);
        ui::LanguageDispatcher::main()->setActiveLanguage(idioma.numero);
        const QString digitada = QStringLiteral("Observação digitada %1").arg(idioma.numero);
        // Emptied on each round, so a message left from the previous language cannot satisfy the
        // check.
        F_Erro->Memo1->clear();
        // Set only inside the callback, so the check after abre also fails if the callback never
        // gets to the second save.
        bool fechou = false;
        abre(1011, [&] {
            ativa(detalhe);
            digita(detalhe->DBEdit1, digitada, detalhe->DBEdit2);
            bloqueio->begin();
            detalhe->B_Grava->click();
            EXPECT_EQ(mostrada(), QString::fromUtf8(idioma.mensagem));
            EXPECT_TRUE(detalhe->isVisible());
            EXPECT_EQ(detalhe->DBEdit1->text(), digitada);
            // The pending row of the list's query must keep the typed text too, since the second
            // save takes its values from there and not only from the screen.
            EXPECT_EQ(lista->Q_Requisicao->fieldByName(QStringLiteral("OBSERVACOES")).asString(), digitada);
            // The stored text is read with a separate statement, which tells what is in the
            // database apart from the unsaved row.
            EXPECT_NE(valor(QStringLiteral("SELECT OBSERVACOES FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1011")),
                      QVariant(digitada));
            // The other workstation is done: the same values save.
            bloqueio->rollback();
            detalhe->B_Grava->click();
            fechou = !detalhe->isVisible();
        });
        EXPECT_TRUE(fechou);
        EXPECT_EQ(valor(QStringLiteral("SELECT OBSERVACOES FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1011")),
                  QVariant(digitada));
    }
}

TEST_F(GravacaoBloqueada, TheItemSaveSaysSoAndKeepsTheTypedItem) {
    ui::LanguageDispatcher::main()->setActiveLanguage(3);
    bool fechou = false;
    abre(1001, [&] {
        adiciona([&](TF_Item_Requisicao_Novo2* j) {
            digita(j->DBEdit1, QStringLiteral("100"), j->DBEdit2);
            digita(j->DBEdit2, QStringLiteral("4"), j->DBEdit11);
            digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit3);
            // The lock is taken only after the typing, so the lookups made while filling in the
            // fields are not what gets blocked.
            bloqueio->begin();
            j->B_Grava->click();
            EXPECT_EQ(mostrada(), QString::fromUtf8(kIdiomas[2].mensagem));
            EXPECT_TRUE(j->isVisible());
            EXPECT_EQ(j->DBEdit1->text(), QStringLiteral("100"));
            EXPECT_EQ(j->DBEdit2->text(), QStringLiteral("4"));
            EXPECT_EQ(j->DBEdit5->text(), QStringLiteral("3101"));
            // A null value means the item has no stored row: requisition 1001 has no material 100
            // before the second save.
            EXPECT_TRUE(item(1001, 100, QStringLiteral("QUANTIDADE_REQUISITADA")).isNull());
            bloqueio->rollback();
            j->B_Grava->click();
            fechou = !j->isVisible();
        });
        // The successful save closes only the item window; the detail window has to be closed
        // separately.
        detalhe->close();
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(item(1001, 100, QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble(), 4);
}

}  // namespace
