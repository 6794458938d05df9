/*
 * Adds reference data and stock to the base fixture, opens the requisition list, and plays the
 * user in the windows shown from it. One modal driver picks a test callback by the window's class
 * or pointer. A test passes a function to abre, and that function usually calls adiciona with
 * another, so the item callback runs nested inside the detail callback. The callbacks are fixture
 * members that abre and adiciona set just before showing a window and clear afterwards. A finished
 * test reads the stored rows through item.
 */
#include "requisitions/ItemJanelaFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "framework/C_PesquisaBase.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_Item_Requisicao_Novo2.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "suite/DayNumber.h"

namespace {

// Gives the day number as text without decimals, ready to be spliced into SQL. It counts back from
// 10 December 2026, so dia(20) is the number of 20 November 2026.
QString dia(int diasAtras) {
    return QString::number(suite::dayNumberFromDate(QDate(2026, 12, 10).addDays(-diasAtras)), 'f', 0);
}

}  // namespace

void ItemJanelaTest::SetUp() {
    EstoqueTest::SetUp();
    // Accounts have keys 1 to 4, but their CONTA equals the commitment code, so a test can type
    // 3101 with or without the unified chart. The single apportionment row ties account 3102 to
    // cost object 2, which lets that account fix the cost object.
    exec(QStringLiteral(R"SQL(
INSERT INTO ORBEX_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES
  (1, 'Administração', 1), (2, 'Manutenção', 1), (3, 'Desativado', 0);
UPDATE ORBEX_RH.FUNCIONARIO SET CODIGO_OBJETO_CUSTO = 1 WHERE USERNAME IN ('ANA', 'BRUNO', 'DIRCEU', 'EVA');
UPDATE ORBEX_RH.FUNCIONARIO SET CODIGO_OBJETO_CUSTO = 2 WHERE USERNAME = 'CARLA';
INSERT INTO ORBEX_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_OBJETO_CUSTO) VALUES (1, 2), (3, 1);
INSERT INTO ORBEX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, POSSUI_CENTRO_CUSTO) VALUES
  (1, 3101, 'Material de Consumo', 1, 1), (2, 3102, 'Manutenção Predial', 1, 1),
  (3, 3103, 'Despesas Gerais', 1, 0), (4, 3104, 'Conta Encerrada', 1, 1);
INSERT INTO ORBEX_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES (2, 2);
INSERT INTO ORBEX_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, CODIGO_CONTA_CONTABIL) VALUES
  (3101, 'Material de Consumo', 1, 1, 1), (3102, 'Manutenção Predial', 1, 1, 2),
  (3103, 'Despesas Gerais', 1, 1, 3), (3104, 'Conta Encerrada', 0, 1, 4);
INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, CODIGO_EMPENHO) VALUES (1, 2, 'Limpeza', 3101);
INSERT INTO ORBEX_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CONTROLA_COTA_CONSUMO) VALUES (2, 'EPI', 1);
INSERT INTO ORBEX_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (2, 1, 'Luvas');
INSERT INTO ORBEX_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES
  (1, 1, 3101, 1), (1, 1, 3101, 2), (1, 1, 3102, 2), (1, 1, 3103, NULL), (2, 1, 3101, 1), (2, 1, 3101, 2);
INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO,
  FORMA_COMPRA) VALUES
  (103, 'Detergente', 'UN', 1, 2, NULL), (104, 'Luva de Látex', 'UN', 2, 1, NULL),
  (105, 'Motor Elétrico', 'UN', 1, 1, 'PC'), (106, 'Tinta Spray', 'UN', 1, 1, NULL),
  (107, 'Fita Isolante', 'UN', 1, 1, NULL);
INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ATIVO) VALUES
  (103, 10, 1), (104, 10, 1), (105, 10, 1), (106, 10, 1), (107, 10, 1);
INSERT INTO ORBEX_MAT.COTA_CONSUMO (CODIGO_EMPRESA, ANO, CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, TIPO_COTA,
  QUANTIDADE_COTA) VALUES (1, 2026, 1, 104, 'M', 10);
INSERT INTO ORBEX_MAT.GRUPO_USUARIO (USUARIO, CODIGO_FAMILIA, CODIGO_GRUPO, REQUISITAR, AUTORIZA_REQUISICAO) VALUES
  ('ANA', 1, 1, 1, 0), ('ANA', 1, 2, 1, 0), ('ANA', 2, 1, 1, 0),
  ('EVA', 1, 1, 1, 0), ('EVA', 1, 2, 1, 0), ('EVA', 2, 1, 1, 0),
  ('BRUNO', 1, 1, 1, 1), ('BRUNO', 2, 1, 1, 1);
UPDATE ORBEX_FIS.BEM SET CODIGO_OBJETO_CUSTO = 2 WHERE CODIGO_BEM = 9000;
)SQL"));
    // A single arg call fills every %1, so the block and the receipts share one date. Material 107
    // gets no movement here, which leaves its balance at zero despite its stock record.
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL,"
                        " CODIGO_MATERIAL, TIPO, DATA) VALUES (1, 106, 'B', %1);"
                        "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                        " DATA_SALDO, ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES"
                        " (103, 10, %1, 'NFE', 'E', 20, 60), (104, 10, %1, 'NFE', 'E', 100, 150),"
                        " (105, 10, %1, 'NFE', 'E', 3, 3000), (106, 10, %1, 'NFE', 'E', 10, 200);")
             .arg(dia(20)));

    // Collects errors as text so that a test can compare them with what it expects, often an empty
    // list.
    ui::ExceptionHook::set([this](std::exception_ptr e) { erros << ui::exceptionText(e); });
    // The lambda reads the callbacks and detalhe through this at each call, so it stays valid when
    // abreLista replaces the windows. A search dialog without a callback, or a window of another
    // kind, is answered with cancel.
    modal.setDriver([this](QWidget* w) -> int {
        if (auto* janela = qobject_cast<TF_Item_Requisicao_Novo2*>(w)) {
            itemMostrado = true;
            if (naItem) {
                // Focus moves only take effect in the active window, and the callback relies on
                // them to leave edits.
                ativa(janela);
                naItem(janela);
            }
            return ui::ModalRunner::result(w);
        }
        if (w == detalhe) {
            if (naDetalhe) naDetalhe();
            return ui::ModalRunner::result(w);
        }
        if (qobject_cast<TF_PesquisaBase*>(w) && naPesquisa) return naPesquisa(w);
        if (qobject_cast<TF_Consulta_Estoque*>(w) && naConsulta) naConsulta(w);
        return int(ui::mrCancel);
    });
    abreLista();
}

void ItemJanelaTest::TearDown() {
    if (lista) lista->Free();
    lista = nullptr;
    // The hook holds this, so it must be cleared before the fixture goes away.
    ui::ExceptionHook::set({});
    EstoqueTest::TearDown();
}

void ItemJanelaTest::abreLista() {
    if (lista) lista->Free();
    lista = framework::CreateForm<TF_Requisicao_Novo>();
    lista->show();
    // The detail belongs to the list just created; the pointer taken from the previous list must
    // not be used again.
    detalhe = lista->F_Requisicao_Novo_Detalhe;
}

void ItemJanelaTest::abre(double numero, const std::function<void()>& fn) {
    // A failed assertion returns from abre only: fn never runs, and the calling test carries on.
    ASSERT_TRUE(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), numero)) << numero;
    naDetalhe = fn;
    detalhe->AlteraRegistro(lista->Q_Requisicao);
    naDetalhe = nullptr;
}

void ItemJanelaTest::adiciona(const std::function<void(TF_Item_Requisicao_Novo2*)>& fn) {
    itemMostrado = false;
    naItem = fn;
    // Emitting the signal runs the connected handlers directly, without a mouse click and
    // regardless of whether the button is enabled.
    emit detalhe->SpeedButton3->clicked(false);
    naItem = nullptr;
}

void ItemJanelaTest::ativa(QWidget* janela) {
    QApplication::setActiveWindow(janela);
    janela->activateWindow();
    QTest::qWaitForWindowActive(janela);
}

// Selecting the old text first makes the first key replace it. Moving the focus to proximo is what
// triggers the handling of a left field, and processEvents then runs whatever that queued.
void ItemJanelaTest::digita(QWidget* edit, const QString& texto, QWidget* proximo) {
    edit->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(edit)) l->selectAll();
    // QTest types ASCII only; other letters arrive as the keyboard sends
    // them, as text.
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
    // With no text to type, Delete removes the selection, so an empty texto empties the edit.
    if (texto.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    proximo->setFocus();
    QCoreApplication::processEvents();
}

// coluna is spliced in as an SQL expression, so passing "1" tests for existence: it yields 1 for a
// stored item and Null otherwise.
QVariant ItemJanelaTest::item(double numero, double material, const QString& coluna) {
    return valor(QStringLiteral("SELECT %1 FROM ORBEX_MAT.ITEM_REQUISICAO WHERE ANO_REQUISICAO = 2026 AND "
                                "NUMERO_REQUISICAO = %2 AND CODIGO_MATERIAL = %3")
                     .arg(coluna)
                     .arg(numero)
                     .arg(material));
}
