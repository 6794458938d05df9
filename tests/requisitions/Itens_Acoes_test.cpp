// The requisition detail's item actions: who may change, delete and approve
// an item of which group, the refusals of disabled actions, the stock
// consultation and the item sort.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "framework/NumEdit.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/ItemJanelaFixture.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

const QString kSemCota = QStringLiteral("Atençäo! Este material não possui cota para o Objeto de Custo informado! ");

class ItensAcoes : public ItemJanelaTest {
protected:
    void SetUp() override {
        ItemJanelaTest::SetUp();
        // 1003 (BRUNO's, open) holds paper approved by BRUNO and gloves not
        // yet approved.
        exec(QStringLiteral(
            "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
            " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_DIGITADA,"
            " CODIGO_UNIDADE_DIGITADA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES"
            " (2026, 1003, 100, 10, 2, 2, 2, 'UN', 3101, 1), (2026, 1003, 104, 10, 2, 0, 2, 'UN', 3101, 2);"
            "UPDATE ORBEX_MAT.REQUISICAO SET AUTORIZANTE = 'BRUNO' WHERE NUMERO_REQUISICAO = 1003;"));
    }

    void como(const char* usuario) {
        entraComo(QString::fromLatin1(usuario));
        abreLista();
    }
    // The current item of the detail becomes material `material`.
    void noItem(double material) {
        ASSERT_TRUE(detalhe->Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), material)) << material;
    }
    static void clica(ui::SpeedButton* b) { emit b->clicked(false); }
};

// The approver of a requisition may still change and delete its approved
// items (given the group right).
TEST_F(ItensAcoes, TheApproverChangesAndDeletesAnApprovedItem) {
    exec(QStringLiteral("UPDATE ORBEX_RH.FUNCIONARIO SET PERMITE_ALTERAR_REQUISICAO = 1, EXCLUIR_REQUISICAO = 1"
                        " WHERE USERNAME = 'BRUNO'"));
    como("BRUNO");
    abre(1003, [&] {
        noItem(100);
        itemMostrado = false;
        clica(detalhe->SpeedButton4);
        EXPECT_TRUE(itemMostrado);
        messages.clear();
        noItem(100);
        clica(detalhe->SpeedButton5);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Deseja realmente excluir o registro ?")});
    });
    EXPECT_TRUE(item(1003, 100, QStringLiteral("1")).isNull());
}

// Another user deletes an approved item only with the delete right of his
// record, and then without being asked; without it he is told who may.
TEST_F(ItensAcoes, AnotherUserDeletesAnApprovedItemOnlyWithTheDeleteRight) {
    struct Caso {
        const char* usuario;
        bool excluido;
        QStringList mensagens;
    };
    // In this order: the refused deletion leaves the item for the next.
    const Caso casos[] = {
        {"ANA", false,
         {QStringLiteral("Este material já foi aprovado, e só poderá ser excluído pelo seu autorizante !")}},
        {"DIRCEU", true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        como(c.usuario);
        abre(1003, [&] {
            noItem(100);
            messages.clear();
            // The rule holds whatever the button's state says.
            detalhe->SpeedButton5->setEnabled(true);
            clica(detalhe->SpeedButton5);
            EXPECT_EQ(messages.texts(), c.mensagens);
        });
        EXPECT_EQ(item(1003, 100, QStringLiteral("1")).isNull(), c.excluido);
    }
}

// A user without a right on the item's group can neither change, delete nor
// approve it.
TEST_F(ItensAcoes, WithoutAGroupRowNothingIsAllowed) {
    como("DIRCEU");
    abre(1003, [&] {
        noItem(104);
        messages.clear();
        clica(detalhe->SpeedButton4);
        clica(detalhe->SpeedButton5);
        clica(detalhe->SpeedButton2);
        EXPECT_FALSE(itemMostrado);
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{
                  QStringLiteral("Operação não permitida. O usuário atual não possui permissão de modificar este produto !"),
                  QStringLiteral("Deseja realmente excluir o registro ?"),
                  QStringLiteral("Operação não permitida. O usuário atual não possui permissão de excluir este produto !"),
                  QStringLiteral("Operação não permitida. O usuário atual não possui permissão de aprovar este produto !"),
              }));
    EXPECT_FALSE(item(1003, 104, QStringLiteral("1")).isNull());
}

// Approving a quota-controlled item needs a quota row for its cost object:
// without one nothing is stored; with one the item is approved in full and
// the requisition shows its approver.
TEST_F(ItensAcoes, AQuotaControlledApprovalNeedsAQuotaRow) {
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET AUTORIZANTE = NULL WHERE NUMERO_REQUISICAO = 1003"));
    como("BRUNO");
    abre(1003, [&] {
        noItem(104);
        messages.clear();
        clica(detalhe->SpeedButton2);
        EXPECT_EQ(messages.texts(), QStringList{kSemCota});
        EXPECT_EQ(detalhe->Q_Item_Requisicao->state(), db::DataSetState::Browse);
        EXPECT_EQ(detalhe->Q_Item_Requisicao->fieldByName(QStringLiteral("QUANTIDADE_APROVADA")).asFloat(), 0);
    });
    EXPECT_EQ(item(1003, 104, QStringLiteral("QUANTIDADE_APROVADA")).toDouble(), 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT AUTORIZANTE FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1003"))
                    .isNull());

    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET CODIGO_OBJETO_CUSTO = 1 WHERE NUMERO_REQUISICAO = 1003"
                        " AND CODIGO_MATERIAL = 104"));
    messages.clear();
    abreLista();
    abre(1003, [&] {
        noItem(104);
        clica(detalhe->SpeedButton2);
    });
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Item Aprovado!")});
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(item(1003, 104, QStringLiteral("QUANTIDADE_APROVADA")).toDouble(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT AUTORIZANTE FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1003"))
                  .toString(),
              QStringLiteral("BRUNO"));
}

// A user who may change an approved item of an approved requisition keeps
// its quantity, and so its unit, which would change the quantity as much.
TEST_F(ItensAcoes, AnApprovedRequisitionLocksTheUnitWithTheQuantity) {
    for (const bool aprovada : {true, false}) {
        SCOPED_TRACE(aprovada);
        exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET SITUACAO = %1 WHERE NUMERO_REQUISICAO = 1003")
                 .arg(aprovada ? QStringLiteral("'A'") : QStringLiteral("NULL")));
        como("ANA");
        abre(1003, [&] {
            noItem(100);
            naItem = [&](TF_Item_Requisicao_Novo2* j) {
                EXPECT_EQ(j->DBEdit2->isEnabled(), !aprovada);
                EXPECT_EQ(j->DBEdit11->isEnabled(), !aprovada);
                EXPECT_EQ(j->b_unidade->isEnabled(), !aprovada);
                j->B_Sair->click();
            };
            itemMostrado = false;
            clica(detalhe->SpeedButton4);
            EXPECT_TRUE(itemMostrado);
            naItem = nullptr;
        });
    }
}

// The grid's double click opens the stock consultation only while the stock
// button does: not while an approved item has it disabled.
TEST_F(ItensAcoes, ADoubleClickDoesNotOpenADisabledConsultation) {
    int consultas = 0;
    naConsulta = [&](QWidget*) { ++consultas; };
    abre(1011, [&] {
        ativa(detalhe);
        ASSERT_TRUE(detalhe->b_estoque->isEnabled());
        emit detalhe->DBGrid1->dblClick();
    });
    EXPECT_EQ(consultas, 1);
    abre(1003, [&] {
        ativa(detalhe);
        ASSERT_FALSE(detalhe->b_estoque->isEnabled());
        noItem(100);
        emit detalhe->DBGrid1->dblClick();
    });
    EXPECT_EQ(consultas, 1);
}

// The grid's menu items reach the actions whatever the buttons' state: a
// disabled action says why it is refused.
TEST_F(ItensAcoes, AMenuItemOfADisabledActionShowsItsRefusal) {
    lista->CheckAtendidas->setChecked(true);
    lista->localiza();
    abre(1004, [&] {
        ASSERT_FALSE(detalhe->SpeedButton4->isEnabled());
        messages.clear();
        detalhe->Modifica1->trigger();
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral(
                      "Não é possível modificar o item pois essa requisição pode estar aprovada ou atendida!")});
        EXPECT_FALSE(itemMostrado);
    });
}

// The stock button and the grid's double click consult the current item's
// material.
TEST_F(ItensAcoes, TheStockConsultationShowsTheItemsMaterial) {
    QList<double> consultados;
    naConsulta = [&](QWidget* w) {
        auto* c = qobject_cast<TF_Consulta_Estoque*>(w);
        consultados << c->NumEdit1->Value();
        EXPECT_FALSE(c->Q_Almoxarifado->isEmpty());
        EXPECT_TRUE(c->SpeedButton2->isEnabled());
    };
    abre(1011, [&] {
        noItem(101);
        clica(detalhe->b_estoque);
        noItem(100);
        emit detalhe->DBGrid1->dblClick();
    });
    EXPECT_EQ(consultados, (QList<double>{101, 100}));
    EXPECT_EQ(erros, QStringList());
}

// A title click sorts the items by that column, a second click the other way.
TEST_F(ItensAcoes, ATitleClickSortsTheItems) {
    abre(1011, [&] {
        db::Query& q = *detalhe->Q_Item_Requisicao;
        const int coluna = detalhe->DBGrid1->columnOfField(QStringLiteral("QUANTIDADE_DIGITADA"));
        emit detalhe->DBGrid1->titleClick(coluna, QStringLiteral("QUANTIDADE_DIGITADA"));
        q.first();
        EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), 100);
        emit detalhe->DBGrid1->titleClick(coluna, QStringLiteral("QUANTIDADE_DIGITADA"));
        q.first();
        EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), 101);
        EXPECT_EQ(q.recordCount(), 2);
    });
    EXPECT_EQ(erros, QStringList());
}

}  // namespace
