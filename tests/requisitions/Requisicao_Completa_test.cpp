// A requisition from start to end, as a user makes it: created in the list,
// its header typed, an item typed in the item window and saved, the
// requisition saved, and reopened in a new list with its item.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/ItemJanelaFixture.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

using RequisicaoCompleta = ItemJanelaTest;

TEST_F(RequisicaoCompleta, CreatedItemisedSavedAndReopened) {
    bool itemGravado = false;
    naDetalhe = [&] {
        ativa(detalhe);
        digita(detalhe->DBEdit1, QStringLiteral("Reposição da oficina"), detalhe->DBEdit2);
        naItem = [&](TF_Item_Requisicao_Novo2* j) {
            digita(j->DBEdit1, QStringLiteral("100"), j->DBEdit4);
            EXPECT_EQ(j->DBText1->text(), QStringLiteral("Papel A4"));
            digita(j->DBEdit2, QStringLiteral("3"), j->DBEdit11);
            digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit3);
            j->B_Grava->click();
            itemGravado = !j->isVisible();
        };
        detalhe->SpeedButton3->click();
        naItem = nullptr;
        ativa(detalhe);
        EXPECT_TRUE(detalhe->DBGrid1->hasFocus()) << "back on the items";
        EXPECT_EQ(detalhe->Q_Item_Requisicao->recordCount(), 1);
        detalhe->B_Grava->click();
    };
    lista->B_Novo->click();
    naDetalhe = nullptr;
    EXPECT_TRUE(itemGravado);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(erros, QStringList());

    const QVariant gravada = valor(QStringLiteral(
        "SELECT NUMERO_REQUISICAO FROM ORBEX_MAT.REQUISICAO WHERE OBSERVACOES = 'Reposição da oficina'"));
    ASSERT_FALSE(gravada.isNull());
    const double numero = gravada.toDouble();
    EXPECT_EQ(item(numero, 100, QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble(), 3);
    EXPECT_EQ(item(numero, 100, QStringLiteral("CODIGO_EMPENHO")).toDouble(), 3101);
    EXPECT_EQ(item(numero, 100, QStringLiteral("CODIGO_ALMOXARIFADO")).toDouble(), 10);

    // A new list shows it, and its detail shows the item.
    abreLista();
    abre(numero, [&] {
        EXPECT_EQ(lista->Q_Requisicao->fieldByName(QStringLiteral("OBSERVACOES")).asString(),
                  QStringLiteral("Reposição da oficina"));
        ASSERT_EQ(detalhe->Q_Item_Requisicao->recordCount(), 1);
        EXPECT_EQ(detalhe->Q_Item_Requisicao->fieldByName(QStringLiteral("Nome Material")).asString(),
                  QStringLiteral("Papel A4"));
        EXPECT_EQ(detalhe->Q_Item_Requisicao->fieldByName(QStringLiteral("QUANTIDADE_DIGITADA")).asFloat(), 3);
    });
}

}  // namespace
