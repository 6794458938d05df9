// Pictures of the approval window with its quota group and of the quota
// detail window, rendered offscreen on the demo database in each language
// (Portuguese without a suffix, "_es" Spanish, "_en" English). Written only
// when ORBEX_SCREENS_DIR names a folder (docs/screens holds the committed ones).
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>

#include "database/U_Rotinas.h"
#include "module/ModuleFixture.h"
#include "requisitions/DemoScreensFixture.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/ModalRunner.h"
#include "requisitions/U_Aprovar_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "suite/DemoData.h"
#include "suite/ServerClock.h"

namespace {

// Finds one requisition and material that have quota consumption to show, then photographs the
// same case once per language. A single list query, opened and positioned before the loop, feeds
// every approval window, while the window itself is created and freed in each round. The quota
// detail is modal, so its picture is taken by a driver installed before the click that opens it.
// Each pair holds the language number and the suffix passed on for the picture's name.
const std::pair<int, const char*> kLinguas[] = {{1, ""}, {2, "_es"}, {3, "_en"}};

class ScreensAprovacao : public DemoScreensTest {
protected:


};

TEST_F(ScreensAprovacao, ApprovalWindowWithQuotaAndItsDetails) {
    // The latest open requisition of company 1 with an item under quota
    // whose material was already consumed this month.
    auto escolha = AbreConsulta({QStringLiteral(
        "SELECT r.numero_requisicao, i.codigo_material FROM ORBEX_MAT.REQUISICAO r"
        "  JOIN ORBEX_MAT.ITEM_REQUISICAO i ON i.ano_requisicao = r.ano_requisicao"
        "   AND i.numero_requisicao = r.numero_requisicao"
        "  JOIN ORBEX_MAT.COTA_CONSUMO c ON c.codigo_empresa = r.codigo_empresa AND c.ano = r.ano_requisicao"
        "   AND c.codigo_objeto_custo = i.codigo_objeto_custo AND c.codigo_material = i.codigo_material"
        " WHERE r.ano_requisicao = 2026 AND r.codigo_empresa = 1 AND NVL(r.atendida, 0) = 0"
        "   AND r.data_cancelamento IS NULL AND r.tipo_requisicao = 'A'"
        "   AND ORBEX_MAT.PKG_COTA_CONSUMO.CONSUMIDO(1, i.codigo_objeto_custo, i.codigo_material, 2026, 12) > 0"
        " ORDER BY r.data DESC, r.numero_requisicao DESC")});
    ASSERT_FALSE(escolha->isEmpty());
    // Fields are read by position, in SELECT order: 0 is the requisition number, 1 the material.
    // The ORDER BY makes the first row the latest requisition.
    const double numero = escolha->field(0).asFloat();
    const double material = escolha->field(1).asFloat();

    db::Query lista;
    lista.setDatabaseName(QStringLiteral("Data_Base"));
    lista.setSql(requisicao::sqlRequisicoesMateriais());
    lista.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
    // The search above has no such date window, so a requisition older than 60 days would be
    // chosen there and then missed by the locate below.
    lista.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(agora().addDays(-60));
    lista.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(agora());
    lista.paramByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setAsString(QStringLiteral("0"));
    lista.paramByName(QStringLiteral("ATENDIDA")).setAsFloat(2);
    lista.paramByName(QStringLiteral("CANCELADA")).setAsFloat(0);
    lista.paramByName(QStringLiteral("EXPIRADA")).setAsFloat(0);
    lista.open();
    ASSERT_TRUE(lista.locate(QStringLiteral("NUMERO_REQUISICAO"), numero));

    for (const auto& [idioma, sufixo] : kLinguas) {
        // The language is switched before the form is created, so the window is built with it
        // already active.
        ui::LanguageDispatcher::main()->setActiveLanguage(idioma);
        auto* janela = framework::CreateForm<TF_Aprovar_Requisicao_Novo>();
        janela->nome_usuario = QStringLiteral("ANA");
        janela->setLista(&lista);
        janela->show();
        // Moves the items to the material found under quota; on another item the quota group might
        // have nothing to show.
        ASSERT_TRUE(janela->Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), material));
        QApplication::processEvents();
        EXPECT_TRUE(janela->GroupBox1->isVisible());
        EXPECT_FALSE(janela->Label9->text().isEmpty());
        EXPECT_TRUE(janela->grab().save(arquivo(QStringLiteral("aprovacao_requisicao"), sufixo)));

        // The suffix is copied by an init-capture because a C++17 lambda cannot capture a
        // structured binding by name. Returning mrCancel ends the modal window once its picture is
        // saved, and control comes back after Label9Click.
        modal.setDriver([&, sufixo = sufixo](QWidget* w) {
            QApplication::processEvents();
            EXPECT_TRUE(w->grab().save(arquivo(QStringLiteral("cota_consumo"), sufixo)));
            return int(ui::mrCancel);
        });
        janela->Label9Click();
        janela->close();
        janela->Free();
    }
}

}  // namespace
