// The requisition item window driven as a user drives it: typing into its
// edits and leaving them, the stock and quota panels, the presets of the
// material, employee, asset and account, and saving.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "framework/NumEdit.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/ItemFixture.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

using Janela = TF_Item_Requisicao_Novo2;

class ItemJanela : public ItemTest {
protected:
    db::Query& itens() const { return *detalhe->Q_Item_Requisicao; }
    QVariant doItem(const char* campo) const { return itens().fieldByName(QString::fromUtf8(campo)).value(); }
    // Types a material and leaves the field for the quantity.
    static void material(Janela* j, const QString& codigo) { digita(j->DBEdit1, codigo, j->DBEdit2); }
    // Quantity and commitment typed, then "Grava".
    static void completaEGrava(Janela* j, const QString& quantidade, const QString& empenho) {
        digita(j->DBEdit2, quantidade, j->DBEdit11);
        digita(j->DBEdit5, empenho, j->DBEdit3);
        j->B_Grava->click();
    }
};

TEST_F(ItemJanela, AnOrdinaryItemIsTypedAndSaved) {
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            EXPECT_TRUE(j->Panel1->isVisibleTo(j->GroupBox1));
            material(j, QStringLiteral("100"));
            EXPECT_EQ(doItem("Nome Material").toString(), QStringLiteral("Papel A4"));
            EXPECT_EQ(doItem("CODIGO_ALMOXARIFADO").toDouble(), 10);
            EXPECT_EQ(doItem("CODIGO_UNIDADE_DIGITADA").toString(), QStringLiteral("UN"));
            EXPECT_FALSE(j->Panel1->isVisibleTo(j->GroupBox1));
            EXPECT_EQ(j->DBText8->text(), QStringLiteral("38,000"));
            EXPECT_EQ(j->DBText15->text(), QStringLiteral("Rua A - Prateleira 3"));
            completaEGrava(j, QStringLiteral("4"), QStringLiteral("3101"));
            EXPECT_FALSE(j->isVisible());
        });
        EXPECT_TRUE(itemMostrado);
    });
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(item(1001, 100, QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble(), 4);
    EXPECT_EQ(item(1001, 100, QStringLiteral("CODIGO_EMPENHO")).toDouble(), 3101);
    EXPECT_EQ(item(1001, 100, QStringLiteral("CODIGO_OBJETO_CUSTO")).toDouble(), 1);
}

}  // namespace
