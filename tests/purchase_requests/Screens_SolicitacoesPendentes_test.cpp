// The picture of the pending requests window on the demo database (skipped
// without ORBEX_SCREENS_DIR): the material with the most open requests.
#include <gtest/gtest.h>

#include <QApplication>

#include "framework/C_Global_Form.h"
#include "platform/db/Query.h"
#include "purchase_requests/U_SolicitacoesPendentes.h"
#include "requisitions/DemoScreensFixture.h"

namespace {

using ScreensSolicitacoesPendentes = DemoScreensTest;

TEST_F(ScreensSolicitacoesPendentes, PendingRequestsOfAMaterial) {
    db::Query maisPedido;
    maisPedido.setSql({QStringLiteral("SELECT s.codigo_material FROM orbex_mat.solicitacao_compra s"
                                      " WHERE s.aprovado IN ('S', 'P') AND s.id_item_compra IS NULL"
                                      "   AND EXISTS (SELECT 1 FROM orbex_mat.estoque e WHERE e.codigo_material = s.codigo_material)"
                                      " GROUP BY s.codigo_material ORDER BY COUNT(*) DESC, s.codigo_material")});
    maisPedido.open();
    ASSERT_FALSE(maisPedido.isEmpty());
    const double material = maisPedido.field(0).asFloat();

    auto* janela = framework::CreateForm<TF_SolicitacoesPendentes>();
    janela->atualiza_Grid(material, 0, 0, agora().date(), 0, 0);
    EXPECT_GT(janela->Q_SolicitacoesPendentes->recordCount(), 1);
    janela->show();
    QApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(arquivo(QStringLiteral("solicitacoes_pendentes"))));
    janela->Free();
}

}  // namespace
