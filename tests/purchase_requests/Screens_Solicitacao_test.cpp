// Pictures of the purchase request list with every situation checked (each
// situation's colour visible) and of its colour legend, rendered offscreen
// on the demo database. Written only when ORBEX_SCREENS_DIR names a folder
// (docs/screens holds the committed ones).
#include <QApplication>
#include <QCheckBox>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/ModalRunner.h"
#include "purchase_requests/U_Solicitacao_Compra_Usuario.h"
#include "requisitions/DemoScreensFixture.h"

namespace {

class ScreensSolicitacao : public DemoScreensTest {};

TEST_F(ScreensSolicitacao, ListWithEverySituationAndTheLegend) {
    auto* janela = framework::CreateForm<TF_Solicitacao_Compra_Usuario>();
    struct Libera {
        TF_Solicitacao_Compra_Usuario* w;
        ~Libera() { w->Free(); }
    } libera{janela};
    janela->resize(1180, 560);
    janela->show();
    ASSERT_TRUE(janela->ckbBaixadas->isVisible());  // the demo writes requests off
    for (QCheckBox* c : {janela->ckbAguardandoAprovacao, janela->ckbAprovadas, janela->ckbNaoAprovado,
                         janela->ckbEmCompra, janela->ckbCompradas, janela->ckbBaixadas})
        c->setChecked(true);
    janela->DBComboBoxEmpresa->setFocus();
    janela->B_LocalizaClick();

    // Every situation is on the list.
    QSet<solicitacao::CorSituacao> vistas;
    db::Query& q = *janela->MainTable;
    for (int i = 0; i < q.recordCount(); ++i) {
        auto linha = q.viewRow(i);
        solicitacao::LinhaSituacao l;
        l.baixada = !q.fieldByName(QStringLiteral("DATA_BAIXA")).isNull();
        l.aprovado = q.fieldByName(QStringLiteral("APROVADO")).asString();
        l.numeroProcesso = q.fieldByName(QStringLiteral("NUMERO_PROCESSO")).value();
        l.ordemCompra = q.fieldByName(QStringLiteral("ORDEM_COMPRA")).asFloat();
        vistas.insert(solicitacao::corDaSituacao(l, true));
    }
    EXPECT_EQ(vistas.size(), 6);
    EXPECT_FALSE(vistas.contains(solicitacao::CorSituacao::Normal));
    QApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(arquivo(QStringLiteral("solicitacao_compra_lista"))));

    modal.setDriver([&](QWidget* w) {
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(arquivo(QStringLiteral("solicitacao_compra_legenda"))));
        return int(ui::mrCancel);
    });
    janela->b_legendaClick();
}

}  // namespace
