// The requisition item window driven as a user drives it: typing into its
// edits and leaving them, the stock and quota panels, the presets of the
// material, employee, asset and account, and saving.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "framework/NumEdit.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/OfertaSolicitacaoCompra.h"
#include "requisitions/ItemJanelaFixture.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_PesquisaMaterial.h"
#include "platform/ui/DBGrid.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"

namespace {

using Janela = TF_Item_Requisicao_Novo2;

class ItemJanela : public ItemJanelaTest {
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

// The material lookup brings the material and the stock row the user picked;
// a material without stock there is refused and emptied.
TEST_F(ItemJanela, TheMaterialLookupBringsMaterialAndWarehouse) {
    struct Caso {
        double material;
        int linha;  // the stock row clicked
        QVariant almoxarifado;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {100, 1, 11.0, {}},
        {101, 1, QVariant(), {QStringLiteral("Material sem saldo em Estoque, por favor, Verifique!")}},
        {102, -1, QVariant(),
         {QStringLiteral("Não existe materiais disponível para esse Almoxarifado, por favor, Verifique!")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.material);
        messages.clear();
        naPesquisa = [&](QWidget* w) {
            auto* dlg = qobject_cast<TF_PesquisaMaterial*>(w);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return int(ui::mrCancel);
            QApplication::processEvents();
            EXPECT_TRUE(dlg->Query->locate(QStringLiteral("Material"), c.material));
            if (c.linha < 0) dlg->B_OK->click();
            else dlg->EstoqueMateriaisDBTVCellClick(c.linha);
            return ui::ModalRunner::result(w);
        };
        abre(1001, [&] {
            adiciona([&](Janela* j) {
                j->b_material->click();
                EXPECT_EQ(messages.texts(), c.mensagens);
                if (c.mensagens.isEmpty()) {
                    EXPECT_EQ(doItem("CODIGO_MATERIAL").toDouble(), c.material);
                    EXPECT_EQ(doItem("Nome Material").toString(), QStringLiteral("Papel A4"));
                } else {
                    EXPECT_TRUE(doItem("CODIGO_MATERIAL").isNull());
                }
                EXPECT_EQ(doItem("CODIGO_ALMOXARIFADO"), c.almoxarifado);
                j->B_Sair->click();
            });
        });
    }
    naPesquisa = nullptr;
}

// An employee requisition naming another employee keeps that employee on
// every item, and each item starts on the employee's cost object.
TEST_F(ItemJanela, TheHeadersEmployeeIsFixed) {
    lista->rbReqMatFunc->setChecked(true);
    lista->localiza();
    abre(1008, [&] {
        adiciona([&](Janela* j) {
            EXPECT_TRUE(j->Edit1->isVisibleTo(j));
            EXPECT_FALSE(j->Edit1->isEnabled());
            EXPECT_FALSE(j->b_Funcionario->isEnabled());
            EXPECT_EQ(j->Edit1->Value(), 3);
            EXPECT_EQ(j->Label6->text(), QStringLiteral("Carla Dias"));
            EXPECT_EQ(doItem("CODIGO_OBJETO_CUSTO").toDouble(), 2);
            EXPECT_EQ(j->FirstTabField, j->DBEdit1);
        });
    });
    // A material requisition hides the employee.
    lista->rbReqMat->setChecked(true);
    lista->localiza();
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            EXPECT_FALSE(j->Edit1->isVisibleTo(j));
            EXPECT_EQ(doItem("CODIGO_OBJETO_CUSTO").toDouble(), 1);
        });
    });
}

// Typing a material that cannot be requisitioned stops at once, before any
// quantity is typed: a blocked one is emptied with its box, one without
// available stock keeps the focus with the three figures.
TEST_F(ItemJanela, AMaterialIsRefusedWhenLeft) {
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("106"));
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Material Bloqueado"));
            EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Warning);
            EXPECT_EQ(messages.texts()[0],
                      QStringLiteral("Não é possível realizar esta operação com um Material Bloqueado"));
            EXPECT_TRUE(doItem("CODIGO_MATERIAL").isNull());
            EXPECT_TRUE(j->DBEdit1->text().isEmpty());
            QCoreApplication::processEvents();
            EXPECT_TRUE(j->DBEdit1->hasFocus());

            messages.clear();
            material(j, QStringLiteral("107"));
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Information);
            EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Quantidade de estoque insuficiente! (Saldo Estoque: 0")))
                << messages.texts()[0].toStdString();
            EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("; Reservado: 0")));
            QCoreApplication::processEvents();
            EXPECT_TRUE(j->DBEdit1->hasFocus());
            j->B_Sair->click();
        });
    });
    EXPECT_TRUE(item(1001, 106, QStringLiteral("1")).isNull());
    EXPECT_TRUE(item(1001, 107, QStringLiteral("1")).isNull());
}

// A material kept in no warehouse of the company: the user is told so once,
// no stock is looked at, and the save refuses the item for its warehouse.
TEST_F(ItemJanela, AMaterialWithoutWarehouseIsRefusedAtTheSave) {
    // No central warehouse to fall back on.
    exec(QStringLiteral("UPDATE ORBEX_MAT.ALMOXARIFADO SET CENTRAL = 0 WHERE CODIGO_EMPRESA = 1"));
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("102"));
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral("Este material não possui almoxarifado cadastrado para a empresa 1!")});
            EXPECT_TRUE(doItem("CODIGO_ALMOXARIFADO").isNull());
            EXPECT_TRUE(j->Panel1->isVisibleTo(j->GroupBox1));
            messages.clear();
            completaEGrava(j, QStringLiteral("1"), QStringLiteral("3101"));
            EXPECT_TRUE(j->isVisible());
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("ATENÇÃO: O almoxarifado")))
                << messages.texts()[0].toStdString();
            j->B_Sair->click();
        });
    });
    EXPECT_TRUE(item(1001, 102, QStringLiteral("1")).isNull());
}

// A material whose group has a fixed commitment gets it, with the field
// locked, and it stays locked when the window is activated again.
TEST_F(ItemJanela, TheGroupsFixedCommitmentIsPresetAndLocked) {
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("103"));
            EXPECT_EQ(doItem("CODIGO_EMPENHO").toDouble(), 3101);
            EXPECT_EQ(doItem("DESCRICAO_EMPENHO").toString(), QStringLiteral("Material de Consumo"));
            EXPECT_FALSE(j->DBEdit5->isEnabled());
            EXPECT_FALSE(j->SpeedButton1->isEnabled());
            j->FormActivate();
            EXPECT_FALSE(j->DBEdit5->isEnabled());
            EXPECT_FALSE(j->SpeedButton1->isEnabled());
            digita(j->DBEdit2, QStringLiteral("2"), j->DBEdit11);
            j->B_Grava->click();
        });
    });
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(item(1001, 103, QStringLiteral("CODIGO_EMPENHO")).toDouble(), 3101);
}

// Save and new stores the item and starts the next one in the same
// warehouse, which the next material keeps.
TEST_F(ItemJanela, SaveAndNewKeepsTheWarehouse) {
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("100"));
            digita(j->DBEdit4, QStringLiteral("11"), j->DBEdit2);
            EXPECT_EQ(doItem("Descricao Almoxarifado").toString(), QStringLiteral("Almoxarifado Oficina"));
            digita(j->DBEdit2, QStringLiteral("1"), j->DBEdit11);
            digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit3);
            j->B_Novo->click();
            EXPECT_EQ(messages.texts(), QStringList());
            ASSERT_EQ(itens().state(), db::DataSetState::Insert);
            EXPECT_EQ(doItem("CODIGO_ALMOXARIFADO").toDouble(), 11);
            EXPECT_EQ(doItem("Descricao Almoxarifado").toString(), QStringLiteral("Almoxarifado Oficina"));
            EXPECT_TRUE(j->DBEdit1->isEnabled());
            EXPECT_TRUE(j->DBEdit4->isEnabled());
            material(j, QStringLiteral("101"));
            EXPECT_EQ(doItem("CODIGO_ALMOXARIFADO").toDouble(), 11);
            completaEGrava(j, QStringLiteral("0.2"), QStringLiteral("3101"));
        });
    });
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(item(1001, 100, QStringLiteral("CODIGO_ALMOXARIFADO")).toDouble(), 11);
    EXPECT_EQ(item(1001, 101, QStringLiteral("CODIGO_ALMOXARIFADO")).toDouble(), 11);
}

// On an attended requisition only the commitment and the cost object of an
// item may change, and only for a user allowed to change attended ones.
TEST_F(ItemJanela, AnAttendedRequisitionLocksQuantityAndUnit) {
    entraComo(QStringLiteral("EVA"));
    abreLista();
    lista->CheckAtendidas->setChecked(true);
    lista->localiza();
    abre(1004, [&] {
        naItem = [&](Janela* j) {
            EXPECT_FALSE(j->DBEdit2->isEnabled());
            EXPECT_FALSE(j->DBEdit11->isEnabled());
            EXPECT_FALSE(j->b_unidade->isEnabled());
            EXPECT_FALSE(j->DBEdit1->isEnabled());
            EXPECT_FALSE(j->DBEdit5->isReadOnly());
            EXPECT_TRUE(j->B_Grava->isEnabled());
        };
        itemMostrado = false;
        emit detalhe->SpeedButton4->clicked(false);
        EXPECT_TRUE(itemMostrado);
        naItem = nullptr;
    });
}

// Emptying the asset of an item leaves cost object 0, which the cost object
// check refuses as not active.
TEST_F(ItemJanela, EmptyingTheAssetLeavesCostObjectZero) {
    exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET CODIGO_TIPO_MOVIMENTACAO = 8 WHERE NUMERO_REQUISICAO = 1001"));
    abreLista();
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            EXPECT_TRUE(j->pnlEquipamento->isVisibleTo(j));
            material(j, QStringLiteral("100"));
            digita(j->edtBem, QStringLiteral("9000"), j->DBEdit2);
            EXPECT_EQ(doItem("ID_BEM").toDouble(), 900);
            EXPECT_EQ(doItem("CODIGO_OBJETO_CUSTO").toDouble(), 2);
            EXPECT_EQ(messages.texts(), QStringList());
            digita(j->edtBem, QString(), j->DBEdit2);
            EXPECT_TRUE(doItem("ID_BEM").isNull());
            EXPECT_EQ(doItem("CODIGO_OBJETO_CUSTO").toDouble(), 0);
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Objeto de Custo não esta Ativo!!")});
            j->B_Sair->click();
        });
    });
}

// A new item of a material bought through the purchase process, beyond the
// stock on hand, is never saved: declined, or accepted, when the purchase
// request opens for the missing quantity with the item's material and cost
// object.
TEST_F(ItemJanela, APurchaseProcessMaterialBeyondStockIsNeverSaved) {
    std::vector<requisicao::PedidoCompraDoItem> pedidos;
    const requisicao::AbreSolicitacaoCompra anterior = requisicao::solicitacaoCompraRegistrada();
    requisicao::registraSolicitacaoCompra(
        [&](QWidget*, const requisicao::PedidoCompraDoItem& p) { pedidos.push_back(p); });
    struct Restaura {
        requisicao::AbreSolicitacaoCompra a;
        ~Restaura() { requisicao::registraSolicitacaoCompra(a); }
    } restaura{anterior};
    QVariant objetoDoItem;
    std::size_t pedidosDaGravacao = 0;
    for (const ui::MsgButton resposta : {ui::MsgButton::No, ui::MsgButton::Yes}) {
        SCOPED_TRACE(resposta == ui::MsgButton::No ? "No" : "Yes");
        messages.clear();
        abre(1001, [&] {
            adiciona([&](Janela* j) {
                material(j, QStringLiteral("105"));
                messages.answer(resposta);
                completaEGrava(j, QStringLiteral("5"), QStringLiteral("3101"));
                EXPECT_TRUE(j->isVisible());
                ASSERT_GE(messages.messages().size(), 1);
                EXPECT_EQ(messages.messages()[0].kind, ui::MsgKind::Confirmation);
                EXPECT_EQ(messages.texts()[0], QStringLiteral("A quantidade disponível em estoque é 3. Deseja "
                                                              "solicitar a compra de 2 UN deste material ?"));
                EXPECT_EQ(messages.messages().size(), 1);
                objetoDoItem = doItem("CODIGO_OBJETO_CUSTO");
                pedidosDaGravacao = pedidos.size();
                j->B_Sair->click();
            });
        });
        EXPECT_TRUE(item(1001, 105, QStringLiteral("1")).isNull());
        if (resposta == ui::MsgButton::No) {
            EXPECT_EQ(pedidosDaGravacao, 0u);
        } else {
            ASSERT_EQ(pedidosDaGravacao, 1u);
            EXPECT_EQ(pedidos[0].material.toDouble(), 105);
            EXPECT_EQ(pedidos[0].quantidade, 2);
            EXPECT_EQ(pedidos[0].objetoCusto, objetoDoItem);
        }
        pedidos.clear();
    }
    // Nor through the close prompt: its "Sim" runs the same steps.
    messages.clear();
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("105"));
            digita(j->DBEdit2, QStringLiteral("5"), j->DBEdit11);
            digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit3);
            messages.answer(ui::MsgButton::Yes);  // "Dados alterados. Deseja gravar o registro?"
            messages.answer(ui::MsgButton::No);   // no purchase request
            j->B_Sair->click();
            EXPECT_TRUE(j->isVisible());
            EXPECT_EQ(messages.texts().size(), 2);
            messages.answer(ui::MsgButton::No);  // leave without saving
            j->B_Sair->click();
        });
    });
    EXPECT_TRUE(item(1001, 105, QStringLiteral("1")).isNull());

    // Within the stock it is saved as any other.
    messages.clear();
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("105"));
            completaEGrava(j, QStringLiteral("3"), QStringLiteral("3101"));
        });
    });
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(item(1001, 105, QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble(), 3);
}

// Under the unified chart of accounts the account decides the cost object:
// exactly one apportionment cost object fixes it and locks the field; an
// account without cost objects clears it and locks the field.
TEST_F(ItemJanela, TheAccountDecidesTheCostObject) {
    planoUnificado();
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            EXPECT_EQ(j->Label8->text(), QStringLiteral("Conta Contábil"));
            material(j, QStringLiteral("100"));
            digita(j->DBEdit2, QStringLiteral("1"), j->DBEdit11);
            digita(j->DBEdit5, QStringLiteral("3102"), j->DBEdit2);
            EXPECT_EQ(messages.texts(), QStringList());
            EXPECT_EQ(doItem("CODIGO_OBJETO_CUSTO").toDouble(), 2);
            EXPECT_EQ(doItem("Descrição Objeto Custo").toString(), QStringLiteral("Manutenção"));
            EXPECT_TRUE(j->DBEdit3->isReadOnly());
            EXPECT_FALSE(j->b_objeto_custo->isEnabled());
            j->FormActivate();  // activated again after a lookup
            EXPECT_TRUE(j->DBEdit3->isReadOnly());
            EXPECT_FALSE(j->b_objeto_custo->isEnabled());

            digita(j->DBEdit5, QStringLiteral("3103"), j->DBEdit2);
            EXPECT_EQ(messages.texts(), QStringList());
            EXPECT_TRUE(doItem("CODIGO_OBJETO_CUSTO").isNull());
            EXPECT_TRUE(j->DBEdit3->isReadOnly());
            EXPECT_FALSE(j->b_objeto_custo->isEnabled());

            digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit2);
            EXPECT_FALSE(j->DBEdit3->isReadOnly());
            EXPECT_TRUE(j->b_objeto_custo->isEnabled());
            j->B_Sair->click();
        });
    });

    // An item stored on the account with one cost object shows that cost
    // object locked when it is changed.
    exec(QStringLiteral(
        "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
        " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_DIGITADA,"
        " CODIGO_UNIDADE_DIGITADA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES (2026, 1002, 100, 10, 1, 0, 1, 'UN', 3102, 2)"));
    abre(1002, [&] {
        naItem = [&](Janela* j) {
            EXPECT_FALSE(j->DBEdit1->isEnabled());
            EXPECT_EQ(doItem("CODIGO_OBJETO_CUSTO").toDouble(), 2);
            EXPECT_TRUE(j->DBEdit3->isReadOnly());
            EXPECT_FALSE(j->b_objeto_custo->isEnabled());
            j->B_Sair->click();
        };
        itemMostrado = false;
        emit detalhe->SpeedButton4->clicked(false);
        EXPECT_TRUE(itemMostrado);
        naItem = nullptr;
    });
}

// Saving straight from the commitment field, without leaving it, saves what
// was typed there.
TEST_F(ItemJanela, SavingFromTheCommitmentFieldSavesWhatWasTyped) {
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("100"));
            digita(j->DBEdit2, QStringLiteral("2"), j->DBEdit11);
            j->DBEdit5->setFocus();
            QTest::keyClicks(j->DBEdit5, QStringLiteral("3101"));
            QTest::keyClick(j->DBEdit5, Qt::Key_S, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_FALSE(j->isVisible());
        });
    });
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(item(1001, 100, QStringLiteral("CODIGO_EMPENHO")).toDouble(), 3101);
}

// Letters in the quantity are refused where they were typed: the user stays
// in the field, and the quantity typed next is converted and saved.
TEST_F(ItemJanela, LettersInTheQuantityKeepTheUserThere) {
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("100"));
            digita(j->DBEdit2, QStringLiteral("ab5"), j->DBEdit11);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), j->DBEdit2);
            digita(j->DBEdit2, QStringLiteral("4"), j->DBEdit11);
            EXPECT_EQ(doItem("QUANTIDADE_REQUISITADA").toDouble(), 4);
            digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit3);
            j->B_Grava->click();
            EXPECT_FALSE(j->isVisible());
        });
    });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.front().contains(QStringLiteral("não é um valor numérico válido")));
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(item(1001, 100, QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble(), 4);
}

// After save-and-new the panels belong to the new, empty item: the stock
// hint covers the figures again and the quota group of the quota-controlled
// material before is gone, with none of its figures left behind.
TEST_F(ItemJanela, SaveAndNewShowsThePanelsOfTheNewItem) {
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("104"));
            EXPECT_FALSE(j->Panel1->isVisibleTo(j->GroupBox1));
            EXPECT_TRUE(j->GroupBox2->isVisibleTo(j));
            EXPECT_FALSE(j->Panel2->isVisibleTo(j->GroupBox2));
            digita(j->DBEdit2, QStringLiteral("1"), j->DBEdit11);
            digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit3);
            j->B_Novo->click();
            ASSERT_EQ(itens().state(), db::DataSetState::Insert);
            EXPECT_TRUE(j->Panel1->isVisibleTo(j->GroupBox1));
            EXPECT_FALSE(j->GroupBox2->isVisibleTo(j));
            EXPECT_FALSE(j->Q_PosicaoEstoque->isActive());
            EXPECT_FALSE(j->Q_CotaConsumo->isActive());
            EXPECT_EQ(j->DBText8->text(), QString());
            j->B_Sair->click();
        });
    });
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(item(1001, 104, QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble(), 1);
}

// A new item's unit follows its material: another material brings its own
// default unit, leaving the same material again keeps the unit chosen.
TEST_F(ItemJanela, TheUnitFollowsTheMaterial) {
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'Quilo');"
                        "UPDATE ORBEX_MAT.MATERIAL SET CODIGO_UNIDADE_MEDIDA = 'KG' WHERE CODIGO_MATERIAL = 103;"
                        "INSERT INTO ORBEX_MAT.UNIDADE_EQUIVALENTE (CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA,"
                        " FATOR_CONVERSAO) VALUES (100, 'KG', 2);"));
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            material(j, QStringLiteral("103"));
            EXPECT_EQ(doItem("CODIGO_UNIDADE_DIGITADA").toString(), QStringLiteral("KG"));
            material(j, QStringLiteral("100"));
            EXPECT_EQ(doItem("CODIGO_UNIDADE_DIGITADA").toString(), QStringLiteral("UN"));
            digita(j->DBEdit11, QStringLiteral("KG"), j->DBEdit3);
            material(j, QStringLiteral("100"));
            EXPECT_EQ(doItem("CODIGO_UNIDADE_DIGITADA").toString(), QStringLiteral("KG"));
            digita(j->DBEdit11, QStringLiteral("UN"), j->DBEdit3);
            completaEGrava(j, QStringLiteral("3"), QStringLiteral("3101"));
            EXPECT_FALSE(j->isVisible());
        });
    });
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(item(1001, 100, QStringLiteral("CODIGO_UNIDADE_DIGITADA")).toString(), QStringLiteral("UN"));
    EXPECT_EQ(item(1001, 100, QStringLiteral("QUANTIDADE_REQUISITADA")).toDouble(), 3);
}

// Esc asks whether to save only when the user entered something: a new item
// as the window presented it (also the next one after save-and-new, with the
// warehouse carried over) closes at once.
TEST_F(ItemJanela, EscOnAnUntouchedNewItemClosesWithoutAsking) {
    const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    const struct {
        const char* nome;
        std::function<void(Janela*)> antes;
        bool pergunta;
    } casos[] = {
        {"untouched", [](Janela*) {}, false},
        {"after save-and-new",
         [](Janela* j) {
             digita(j->DBEdit1, QStringLiteral("100"), j->DBEdit2);
             digita(j->DBEdit2, QStringLiteral("1"), j->DBEdit11);
             digita(j->DBEdit5, QStringLiteral("3101"), j->DBEdit3);
             j->B_Novo->click();
             j->DBEdit1->setFocus();
         },
         false},
        {"material left", [](Janela* j) { digita(j->DBEdit1, QStringLiteral("101"), j->DBEdit2); }, true},
        {"material typed, not left",
         [](Janela* j) {
             j->DBEdit1->setFocus();
             QTest::keyClicks(j->DBEdit1, QStringLiteral("101"));
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        messages.clear();
        messages.answer(ui::MsgButton::No);
        abre(1001, [&] {
            adiciona([&](Janela* j) {
                c.antes(j);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : j, Qt::Key_Escape);
                QApplication::processEvents();
                EXPECT_FALSE(j->isVisible());
            });
        });
        EXPECT_EQ(messages.texts().contains(pergunta), c.pergunta) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(item(1001, 101, QStringLiteral("1")).isNull());
    }
}

// Enter on a material that is refused keeps the user in the material field.
TEST_F(ItemJanela, EnterOnARefusedMaterialStaysInTheField) {
    const struct {
        const char* codigo;
        const char* mensagem;
    } casos[] = {
        {"999", "Código do Material inválido! "},
        {"106", "Não é possível realizar esta operação com um Material Bloqueado"},
    };
    abre(1001, [&] {
        adiciona([&](Janela* j) {
            for (const auto& c : casos) {
                SCOPED_TRACE(c.codigo);
                messages.clear();
                j->DBEdit1->setFocus();
                j->DBEdit1->selectAll();
                QTest::keyClicks(j->DBEdit1, QString::fromLatin1(c.codigo));
                QTest::keyClick(j->DBEdit1, Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.mensagem)});
                EXPECT_EQ(QApplication::focusWidget(), j->DBEdit1);
            }
            messages.answer(ui::MsgButton::No);
            j->B_Sair->click();
        });
    });
}

}  // namespace
