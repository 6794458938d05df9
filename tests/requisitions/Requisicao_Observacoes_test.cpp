// The requisition's observations hold 500 characters: typing and pasting
// stop there in the detail window, and a longer value that reaches the save
// is refused by the database naming the column, with the row unchanged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalRunner.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

// Checks the limit from two sides, on requisition 1011. The fixture opens the list window and
// takes the detail window from it, and both tests work on the current row of the list's
// Q_Requisicao. One test acts as the user inside the modal detail window, through abre; the other
// drives the query itself through edit, post and applyUpdates, then reads the table back with a
// separate SELECT.
const QString kRecusa = QStringLiteral(
    "ORA-12899: value too large for column \"ORBEX_MAT\".\"REQUISICAO\".\"OBSERVACOES\" (actual: 501, maximum: 500)");

class Observacoes : public RequisicaoTest {
protected:
    // The hook is set before the form is created, so errors that reach it while the list opens are
    // collected too. It captures this, so TearDown has to clear it.
    void SetUp() override {
        RequisicaoTest::SetUp();
        ui::ExceptionHook::set([this](std::exception_ptr e) { erros << ui::exceptionText(e); });
        lista = framework::CreateForm<TF_Requisicao_Novo>();
        lista->show();
        detalhe = lista->F_Requisicao_Novo_Detalhe;
    }
    void TearDown() override {
        if (lista) lista->Free();
        ui::ExceptionHook::set({});
        RequisicaoTest::TearDown();
    }

    // Shows requisition `numero` for change; `fn` runs while it is shown.
    void abre(double numero, const std::function<void()>& fn) {
        ASSERT_TRUE(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), numero));
        // The window is shown modally, so the steps in fn have to run from the driver. Another
        // modal window runs no steps and returns the result it already holds.
        modal.setDriver([&](QWidget* w) -> int {
            if (w == detalhe) fn();
            return ui::ModalRunner::result(w);
        });
        detalhe->AlteraRegistro(lista->Q_Requisicao);
    }

    db::Field& observacoes() const { return lista->Q_Requisicao->fieldByName(QStringLiteral("OBSERVACOES")); }
    static QVariant gravada() {
        return valor(QStringLiteral("SELECT OBSERVACOES FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1011"));
    }

    TF_Requisicao_Novo* lista = nullptr;
    TF_Requisicao_Novo_Detalhe* detalhe = nullptr;
    QStringList erros;
};

TEST_F(Observacoes, TypingAndPastingStopAt500Characters) {
    abre(1011, [&] {
        QApplication::setActiveWindow(detalhe);
        detalhe->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(detalhe));
        ui::DBEdit* edit = detalhe->DBEdit1;
        EXPECT_EQ(edit->maxLength(), 500);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString(498, u'a'));
        // The 498 letters leave two places: ç and ã become characters 499 and 500, while õ and é
        // are dropped. Each event carries its letter as text.
        for (QChar ch : QStringLiteral("çãõé")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), QString(498, u'a') + QStringLiteral("çã"));

        edit->selectAll();
        QApplication::clipboard()->setText(QString(600, u'b'));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString(500, u'b'));
        // Leaving the edit hands its text to the field, so the focus moves before the field is
        // read.
        detalhe->DBEdit2->setFocus();
        EXPECT_EQ(observacoes().asString(), QString(500, u'b'));
        lista->Q_Requisicao->cancel();
        detalhe->close();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u';').toStdString();
}

// The list's own update statement, as the detail window's save runs it.
TEST_F(Observacoes, A501CharacterSaveIsRefusedNamingTheColumn) {
    const QVariant antes = gravada();
    ASSERT_EQ(antes, QVariant(QStringLiteral("Transferência")));
    db::Query& q = *lista->Q_Requisicao;
    ASSERT_TRUE(q.locate(QStringLiteral("NUMERO_REQUISICAO"), 1011.0));
    q.edit();
    // 500 + 1 gives the 501 quoted in kRecusa: é counts as one character there, although it takes
    // two bytes in UTF-8.
    observacoes().setAsString(QString(500, u'é') + u'x');
    q.post();
    try {
        q.applyUpdates();
        ADD_FAILURE() << "the update was applied";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.message(), kRecusa);
    }
    EXPECT_EQ(gravada(), antes) << "nothing stored";
    // Drops the refused change so the next edit starts clean. No new locate follows, so the cursor
    // must still be on 1011.
    q.cancelUpdates();

    q.edit();
    observacoes().setAsString(QString(500, u'é'));
    q.post();
    EXPECT_NO_THROW(q.applyUpdates());
    q.commitUpdates();
    EXPECT_EQ(gravada(), QVariant(QString(500, u'é')));
}

}  // namespace
