// Pictures of the requisition item window for review, rendered offscreen on
// the demo database: an ordinary item (in each language), a
// quota-controlled item with its quota panel, and an item of an asset.
// Written only when ORBEX_SCREENS_DIR names a folder (docs/screens holds the
// committed ones).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QTest>

#include "module/ModuleFixture.h"
#include "requisitions/DemoScreensFixture.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "suite/DemoData.h"
#include "suite/ServerClock.h"

namespace {

class ScreensItem : public DemoScreensTest {
protected:


    static void digita(QWidget* edit, const QString& texto, QWidget* proximo) {
        edit->setFocus();
        QTest::keyClicks(edit, texto);
        proximo->setFocus();
        QCoreApplication::processEvents();
    }

    // A new requisition of movement type `tipo` whose first item is typed by
    // `fn`; the item window is then photographed as `nome` and left unsaved.
    void fotografa(int tipo, const QString& nome, const std::function<void(TF_Item_Requisicao_Novo2*)>& fn) {
        auto* lista = framework::CreateForm<TF_Requisicao_Novo>();
        lista->show();
        TF_Requisicao_Novo_Detalhe* detalhe = lista->F_Requisicao_Novo_Detalhe;
        modal.setDriver([&](QWidget* w) {
            if (w == detalhe) {
                lista->Q_Requisicao->fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setAsFloat(tipo);
                detalhe->DBEdit2Exit();
                detalhe->SpeedButton3->click();
                return int(ui::mrCancel);
            }
            if (auto* j = qobject_cast<TF_Item_Requisicao_Novo2*>(w)) {
                QApplication::setActiveWindow(j);
                j->activateWindow();
                QTest::qWaitForWindowActive(j);
                fn(j);
                QApplication::processEvents();
                EXPECT_TRUE(j->grab().save(arquivo(nome)));
                messages.answer(ui::MsgButton::No);  // leave it unsaved
                return int(ui::mrCancel);
            }
            return int(ui::mrCancel);
        });
        detalhe->NovoRegistro(lista->Q_Requisicao);
        lista->close();
        lista->Free();
    }

};

TEST_F(ScreensItem, ItemWindow) {
    ui::LanguageDispatcher* idiomas = ui::LanguageDispatcher::main();
    ASSERT_NE(idiomas, nullptr);
    const std::pair<int, const char*> linguas[] = {{1, ""}, {2, "_es"}, {3, "_en"}};
    for (const auto& [idioma, sufixo] : linguas) {
        idiomas->setActiveLanguage(idioma);
        fotografa(1, QStringLiteral("item_requisicao") + QString::fromLatin1(sufixo), [&](TF_Item_Requisicao_Novo2* j) {
            digita(j->DBEdit1, QStringLiteral("311"), j->DBEdit2);
            digita(j->DBEdit2, QStringLiteral("12"), j->DBEdit11);
            digita(j->DBEdit5, QStringLiteral("310102"), j->DBEdit3);
        });
    }
    idiomas->setActiveLanguage(1);
    EXPECT_EQ(messages.texts(), QStringList());
    fotografa(1, QStringLiteral("item_requisicao_cota"), [&](TF_Item_Requisicao_Novo2* j) {
        digita(j->DBEdit1, QStringLiteral("203"), j->DBEdit2);
        digita(j->DBEdit2, QStringLiteral("2"), j->DBEdit11);
        digita(j->DBEdit5, QStringLiteral("310103"), j->DBEdit3);
        EXPECT_TRUE(j->GroupBox2->isVisible());
    });
    fotografa(8, QStringLiteral("item_requisicao_bem"), [&](TF_Item_Requisicao_Novo2* j) {
        digita(j->DBEdit1, QStringLiteral("402"), j->edtBem);
        digita(j->edtBem, QStringLiteral("2003"), j->DBEdit2);
        digita(j->DBEdit2, QStringLiteral("1"), j->DBEdit11);
        digita(j->DBEdit5, QStringLiteral("310107"), j->DBEdit3);
        EXPECT_TRUE(j->pnlEquipamento->isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList());
}

}  // namespace
