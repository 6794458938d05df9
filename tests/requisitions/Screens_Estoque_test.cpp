// Pictures of the material search, the stock consultation and the stock
// chart for review, rendered offscreen on the demo database in each language
// (Portuguese without a suffix, "_es" Spanish, "_en" English). Written only
// when ORBEX_SCREENS_DIR names a folder (docs/screens holds the committed ones).
#include <QApplication>
#include <QDir>

#include "framework/NumEdit.h"
#include "module/ModuleFixture.h"
#include "requisitions/DemoScreensFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_Grafico_Distribuicao_Estoque.h"
#include "requisitions/U_PesquisaMaterial.h"
#include "suite/DemoData.h"
#include "suite/ServerClock.h"

namespace {

// A demo material kept in several warehouses, with a long ledger.
const double kMaterial = 402;
const std::pair<int, const char*> kLinguas[] = {{1, ""}, {2, "_es"}, {3, "_en"}};

class ScreensEstoque : public DemoScreensTest {
protected:


};

TEST_F(ScreensEstoque, MaterialSearchWithItsStockList) {
    for (const auto& [idioma, sufixo] : kLinguas) {
        ui::LanguageDispatcher::main()->setActiveLanguage(idioma);
        TF_PesquisaMaterial dlg;
        dlg.setCodigoEmpresa(1);
        modal.setDriver([&, sufixo = sufixo](QWidget* w) {
            EXPECT_TRUE(dlg.Query->locate(QStringLiteral("Material"), kMaterial));
            QApplication::processEvents();
            EXPECT_GT(dlg.Q_Estoque->recordCount(), 0);
            EXPECT_TRUE(w->grab().save(arquivo(QStringLiteral("pesquisa_material"), sufixo)));
            return int(ui::mrCancel);
        });
        dlg.Open(QStringLiteral("SELECT M.CODIGO_MATERIAL \"Material\", M.NOME \"Nome\" FROM ORBEX_MAT.MATERIAL M"
                                " WHERE M.TIPO_MATERIAL = 'M' ORDER BY M.NOME"),
                 1, 2, 1, pgWordSearch);
    }
}

TEST_F(ScreensEstoque, StockConsultationAndItsChart) {
    for (const auto& [idioma, sufixo] : kLinguas) {
        ui::LanguageDispatcher::main()->setActiveLanguage(idioma);
        auto* janela = framework::CreateForm<TF_Consulta_Estoque>();
        janela->NumEdit1->setValue(kMaterial);
        janela->NumEdit1Exit();
        janela->show();
        QApplication::processEvents();
        EXPECT_TRUE(janela->SpeedButton2->isEnabled());
        EXPECT_TRUE(janela->grab().save(arquivo(QStringLiteral("consulta_estoque"), sufixo)));

        modal.setDriver([&, sufixo = sufixo](QWidget* w) {
            QApplication::processEvents();
            EXPECT_TRUE(w->grab().save(arquivo(QStringLiteral("grafico_estoque"), sufixo)));
            return int(ui::mrCancel);
        });
        janela->SpeedButton2->click();
        janela->close();
        delete janela;
    }
}

}  // namespace
