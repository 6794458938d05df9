// The picture of the pending requests window on the demo database (skipped
// without ORBEX_SCREENS_DIR). The demo holds one open request per material,
// so the test raises three more of the material of one of them (one of them
// written off) before it takes the picture.
#include <gtest/gtest.h>

#include <QApplication>

#include "framework/C_Global_Form.h"
#include "platform/db/Query.h"
#include "purchase_requests/U_SolicitacoesPendentes.h"
#include "requisitions/DemoScreensFixture.h"

namespace {

using ScreensSolicitacoesPendentes = DemoScreensTest;

// Picks an open request from the demo database, inserts three variations of it and photographs the
// pending requests window for its material. The base query supplies the row to copy, the material
// and the highest request number; the insert runs once for each entry of a small table. The copies
// have to be in the database before atualiza_Grid loads the window.
TEST_F(ScreensSolicitacoesPendentes, PendingRequestsOfAMaterial) {
    db::Query base;
    // The first row is the oldest matching request, and only materials with a stock row qualify.
    // MAIOR is the highest number in the whole table, whatever the year or situation.
    base.setSql({QStringLiteral("SELECT s.ano_solicitacao, s.numero_solicitacao, s.codigo_material,"
                                "       (SELECT MAX(numero_solicitacao) FROM orbex_mat.solicitacao_compra) maior"
                                "  FROM orbex_mat.solicitacao_compra s"
                                " WHERE s.aprovado IN ('S', 'P') AND s.id_item_compra IS NULL AND s.data <= :hoje"
                                "   AND EXISTS (SELECT 1 FROM orbex_mat.estoque e WHERE e.codigo_material = s.codigo_material)"
                                " ORDER BY s.data, s.numero_solicitacao")});
    base.paramByName(QStringLiteral("hoje")).setValue(agora());
    base.open();
    // The copies and the material come from this row, so the test cannot go on without one.
    ASSERT_FALSE(base.isEmpty());
    const double material = base.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat();

    // Copies of that request, some days later, with other quantities.
    db::Query copia;
    // Columns without a parameter are taken from the original row; the date is shifted by a number
    // of days from the original's date, not from today.
    copia.setSql({QStringLiteral("INSERT INTO orbex_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                                 " codigo_empresa, codigo_almoxarifado, codigo_material, quantidade, codigo_unidade_medida,"
                                 " data, tipo, aprovado, data_baixa)"
                                 " SELECT ano_solicitacao, :numero, codigo_empresa, codigo_almoxarifado, codigo_material,"
                                 "        :quantidade, codigo_unidade_medida, data + :dias, tipo, aprovado, :baixa"
                                 "   FROM orbex_mat.solicitacao_compra"
                                 "  WHERE ano_solicitacao = :ano AND numero_solicitacao = :original")});
    const struct {
        int dias;
        double quantidade;
        bool baixada;
    } copias[] = {{3, 12.5, false}, {9, 40, true}, {15, 1250, false}};
    int n = 0;
    for (const auto& c : copias) {
        // MAIOR keeps the value read when base was opened, so n supplies the step: a highest
        // number of 50 gives 51, 52 and 53.
        copia.paramByName(QStringLiteral("numero")).setValue(base.fieldByName(QStringLiteral("MAIOR")).asFloat() + ++n);
        copia.paramByName(QStringLiteral("quantidade")).setValue(c.quantidade);
        copia.paramByName(QStringLiteral("dias")).setValue(c.dias);
        // The empty QVariant leaves the write-off date null; only the second copy gets one, a day
        // before now.
        copia.paramByName(QStringLiteral("baixa")).setValue(c.baixada ? QVariant(agora().addDays(-1)) : QVariant());
        copia.paramByName(QStringLiteral("ano")).setValue(base.fieldByName(QStringLiteral("ANO_SOLICITACAO")).value());
        copia.paramByName(QStringLiteral("original")).setValue(base.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value());
        copia.execSql();
    }

    auto* janela = framework::CreateForm<TF_SolicitacoesPendentes>();
    // The date passed lies 30 days ahead. The original is dated no later than now and the last
    // copy 15 days after it, so all the copies fall before that date.
    janela->atualiza_Grid(material, 0, 0, agora().date().addDays(30), 0, 0);
    // The original plus three copies makes 4, so the written-off copy is expected in the grid too.
    // More rows are accepted, as the material may have other requests.
    EXPECT_GE(janela->Q_SolicitacoesPendentes->recordCount(), 4);
    janela->show();
    QApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(arquivo(QStringLiteral("solicitacoes_pendentes"))));
    janela->Free();
}

}  // namespace
