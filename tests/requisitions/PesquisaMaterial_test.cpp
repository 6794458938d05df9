// The material search: the stock list under the search list follows the
// material under the cursor, confirming hands back the material, the chosen
// warehouse and its available quantity rounded half to even, one click on a
// stock row confirms with that row, and company 0 means the current company.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/EstoqueFixture.h"
#include "requisitions/U_PesquisaMaterial.h"

namespace {

const QString kMateriais =
    QStringLiteral("SELECT CODIGO_MATERIAL \"Material\", NOME \"Nome\" FROM ORBEX_MAT.MATERIAL ORDER BY 1");

// The stock list as (warehouse, available) pairs, in its order.
QList<QPair<QString, double>> estoque(db::Query& q) {
    QList<QPair<QString, double>> linhas;
    if (!q.isActive()) return linhas;
    for (int i = 0; i < q.recordCount(); ++i) {
        auto linha = q.viewRow(i);
        linhas.append({q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asString(),
                       q.fieldByName(QStringLiteral("ESTOQUE_DISPONIVEL")).asFloat()});
    }
    return linhas;
}

using Estoque = QList<QPair<QString, double>>;

class PesquisaMaterial : public EstoqueTest {
protected:
    // Opens the dialog on the materials; `conduz` drives it while it is shown.
    QVariant abre(std::function<int(QWidget*)> conduz) {
        modal.setDriver([conduz](QWidget* w) {
            QApplication::processEvents();
            return conduz(w);
        });
        return dlg.Open(kMateriais, 1, 2, 1, pgWordSearch);
    }
    // Puts the search list on a material.
    void vaiPara(double material) {
        ASSERT_TRUE(dlg.Query->locate(QStringLiteral("Material"), material)) << material;
    }

    TF_PesquisaMaterial dlg;
};

TEST_F(PesquisaMaterial, StockListFollowsTheMaterialUnderTheCursor) {
    dlg.setCodigoEmpresa(1);
    QList<Estoque> vistos;
    const QVariant r = abre([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Pesquisa Material"));
        EXPECT_EQ(dlg.GBX_Estoque->title(), QStringLiteral("Estoque Disponível"));
        vistos << estoque(*dlg.Q_Estoque);  // the first row, 100, as the list opens
        dlg.Query->next();
        vistos << estoque(*dlg.Q_Estoque);
        dlg.Query->next();
        vistos << estoque(*dlg.Q_Estoque);
        // A word search reopens the list: the stock follows its first row.
        dlg.Word_Search->setText(QStringLiteral("Papel"));
        dlg.B_Pesquisa->click();
        vistos << estoque(*dlg.Q_Estoque);
        dlg.DBGrid1->selectRow(0);
        dlg.B_Cancela->click();
        return ui::ModalRunner::result(w);
    });
    EXPECT_TRUE(r.isNull()) << "cancelled";
    const QList<Estoque> esperados = {
        {{"10", 36}, {"11", 7}},    // 100: the inactive record of 12 and company 2's 20 left out
        {{"10", 2.5}, {"11", 0.4}},  // 101: less 3 reserved by requisition 1011 in 10
        {},                          // 102: no stock record
        {{"10", 36}, {"11", 7}},
    };
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(dlg.CodigoAlmoxarifado(), QString()) << "cancel stores nothing";
    EXPECT_EQ(dlg.CodigoMaterial(), QString());
    EXPECT_EQ(dlg.QuantidadeMaterial(), 0);
    EXPECT_FALSE(dlg.Query->isActive());
    EXPECT_EQ(estoque(*dlg.Q_Estoque), (Estoque{{"10", 36}, {"11", 7}})) << "stays open for the last material shown";
}

TEST_F(PesquisaMaterial, ConfirmingHandsBackMaterialWarehouseAndRoundedQuantity) {
    struct Caso {
        double material;
        int linhaClicada;  // -1: confirmed with B_OK, the stock list untouched
        QString almoxarifado;
        int quantidade;
    };
    const Caso casos[] = {
        {100, -1, "10", 36},  // the warehouse with the most available stock
        {100, 1, "11", 7},    // one click on the second row picks it and confirms
        {101, -1, "10", 2},   // 2.5 available: half to even
        {101, 1, "11", 0},    // 0.4 available
        {102, -1, "", 0},     // no stock: no warehouse, nothing available
    };
    dlg.setCodigoEmpresa(1);
    for (const Caso& c : casos) {
        const QVariant r = abre([&](QWidget* w) {
            vaiPara(c.material);
            if (c.linhaClicada < 0) {
                dlg.B_OK->click();
            } else {
                ui::DBGrid* grade = dlg.GridEstoqueMateriais;
                const QRect celula = grade->visualRect(grade->model()->index(c.linhaClicada, 1));
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
            }
            return ui::ModalRunner::result(w);
        });
        EXPECT_EQ(r, QVariant(c.material)) << c.material;
        EXPECT_EQ(dlg.CodigoMaterial(), QString::number(c.material)) << c.material;
        EXPECT_EQ(dlg.CodigoAlmoxarifado(), c.almoxarifado) << c.material << " row " << c.linhaClicada;
        EXPECT_EQ(dlg.QuantidadeMaterial(), c.quantidade) << c.material << " row " << c.linhaClicada;
    }
}

TEST_F(PesquisaMaterial, CompanyZeroListsTheCurrentCompanysWarehouses) {
    struct Caso {
        int corrente;
        int codigoEmpresa;
        Estoque esperado;
    };
    const Caso casos[] = {
        {2, 0, {{"20", 15}}},
        {1, 0, {{"10", 36}, {"11", 7}}},
        {2, 1, {{"10", 36}, {"11", 7}}},  // a company set by the caller wins
    };
    for (const Caso& c : casos) {
        empresaCorrente(c.corrente);
        dlg.setCodigoEmpresa(c.codigoEmpresa);
        abre([&](QWidget* w) {
            vaiPara(100);
            EXPECT_EQ(estoque(*dlg.Q_Estoque), c.esperado) << c.corrente << "/" << c.codigoEmpresa;
            dlg.B_OK->click();
            return ui::ModalRunner::result(w);
        });
        EXPECT_EQ(dlg.CodigoAlmoxarifado(), c.esperado.first().first);
    }
}

TEST(PesquisaMaterialArredonda, HalvesGoToTheEvenNeighbour) {
    const QPair<double, int> casos[] = {{0.4, 0}, {0.5, 0}, {0.6, 1}, {1.5, 2}, {2.5, 2}, {3.5, 4},
                                        {2.49, 2}, {36, 36}, {-0.5, 0}, {-1.5, -2}, {-2.6, -3}};
    for (const auto& [quantidade, esperado] : casos)
        EXPECT_EQ(TF_PesquisaMaterial::ArredondaQuantidade(quantidade), esperado) << quantidade;
}

}  // namespace
