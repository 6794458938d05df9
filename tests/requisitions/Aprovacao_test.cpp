// Approving a requisition's items: the quota period of each quota type, the
// quantity "Aprovar" approves, approve-all with partial rights, the quota
// pre-check that stops approve-all before any change, consult mode, and the
// quota figures agreeing with the rows listed behind them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/ItemFixture.h"
#include "requisitions/RegrasAprovacao.h"
#include "requisitions/U_Aprovar_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Cota_Consumo.h"
#include "framework/C_Global_Form.h"
#include "framework/NumEdit.h"
#include "platform/ui/ModalRunner.h"

namespace {

using aprovacao::ItemAprovacao;
using aprovacao::Periodo;

// ---- quota periods --------------------------------------------------------

struct CasoPeriodo {
    const char* tipo;
    int mes;
    // Expected first month. For a known type it is the start of the block of months that holds
    // mes: "T" splits the year into 1-3, 4-6, 7-9 and 10-12, so mes 11 gives 10.
    int inicial;
};

class PeriodoDaCota : public ::testing::TestWithParam<CasoPeriodo> {};

TEST_P(PeriodoDaCota, ComecaNoPrimeiroMesDoPeriodoETerminaNoMesDaRequisicao) {
    const CasoPeriodo c = GetParam();
    // The 99 stands in for the first month already set before the call. It can be no real month,
    // so a known type passes only if the function replaces it, and the unknown type "X" must hand
    // it back unchanged.
    const Periodo p = aprovacao::periodoDaCota(QString::fromLatin1(c.tipo), c.mes, 99);
    EXPECT_EQ(p.mesInicial, c.inicial) << c.tipo << " " << c.mes;
    // The last month is the requisition's own month and not the end of the block: "T" in month 4
    // gives 4 to 4, although its quarter runs to 6. This holds for the unknown type too.
    EXPECT_EQ(p.mesFinal, c.mes);
}

// The cases sit on both edges of the blocks, where an off-by-one would show: "B" in 11 and in 12
// both start at 11, "S" in 6 starts at 1 but in 7 starts at 7, and "A" starts at 1 even in 12.
INSTANTIATE_TEST_SUITE_P(Tipos, PeriodoDaCota,
                         ::testing::Values(CasoPeriodo{"M", 1, 1}, CasoPeriodo{"M", 8, 8}, CasoPeriodo{"M", 12, 12},
                                           CasoPeriodo{"B", 1, 1}, CasoPeriodo{"B", 2, 1}, CasoPeriodo{"B", 11, 11},
                                           CasoPeriodo{"B", 12, 11}, CasoPeriodo{"T", 3, 1}, CasoPeriodo{"T", 4, 4},
                                           CasoPeriodo{"T", 9, 7}, CasoPeriodo{"T", 11, 10}, CasoPeriodo{"T", 12, 10},
                                           CasoPeriodo{"S", 6, 1}, CasoPeriodo{"S", 1, 1}, CasoPeriodo{"S", 7, 7},
                                           CasoPeriodo{"S", 12, 7}, CasoPeriodo{"A", 1, 1}, CasoPeriodo{"A", 12, 1},
                                           // an unknown type keeps the first month it had
                                           CasoPeriodo{"X", 5, 99}));

TEST(PeriodoDaCotaDatas, VaiDoPrimeiroDiaAoUltimoDoMesFinal) {
    // March quarterly: January to March; November quarterly: October to November;
    // June half-yearly: January to June (the end is the first day after).
    const struct {
        const char* tipo;
        int mes;
        // fim is exclusive: it is the first day of the month after mesFinal, so a date belongs to
        // the period when inicio <= date < fim.
        QDate inicio, fim;
    } casos[] = {{"T", 3, QDate(2024, 1, 1), QDate(2024, 4, 1)},
                 {"T", 11, QDate(2024, 10, 1), QDate(2024, 12, 1)},
                 {"S", 6, QDate(2024, 1, 1), QDate(2024, 7, 1)},
                 {"M", 12, QDate(2024, 12, 1), QDate(2025, 1, 1)}};
    for (const auto& c : casos) {
        const Periodo p = aprovacao::periodoDaCota(QString::fromLatin1(c.tipo), c.mes, 1);
        EXPECT_EQ(aprovacao::inicioDoPeriodo(2024, p), c.inicio) << c.tipo << c.mes;
        // The "M" case in month 12 checks the turn of the year: the period starts on 2024-12-01
        // and must end on 2025-01-01, not in a thirteenth month of 2024.
        EXPECT_EQ(aprovacao::fimDoPeriodo(2024, p), c.fim) << c.tipo << c.mes;
    }
}

// ---- the quantity "Aprovar" approves ---------------------------------------

ItemAprovacao item(double requisitada, double aprovada, bool cota, std::optional<double> saldo, bool temLinha = true) {
    ItemAprovacao i;
    i.material = 107;
    i.requisitada = requisitada;
    i.aprovada = aprovada;
    i.controlaCota = cota;
    // Two different absences are kept apart here. Without a row, i.cota itself is empty; with a
    // row and a saldo of nullopt there is a quota whose balance is null. Both refuse the approval,
    // but with different messages.
    if (temLinha) {
        aprovacao::Cota c;
        c.saldo = saldo;
        i.cota = c;
    }
    return i;
}

TEST(QuantidadeAAprovar, MantemOQueJaFoiAprovadoEAprovaOPedidoQuandoZero) {
    // With controlaCota off, the missing quota row is not looked at. A stored approval of 5 wins
    // over the 10 requested, and only a stored 0 falls back to the request.
    EXPECT_EQ(aprovacao::quantidadeAAprovar(item(10, 5, false, std::nullopt, false)), 5);
    EXPECT_EQ(aprovacao::quantidadeAAprovar(item(10, 0, false, std::nullopt, false)), 10);
    EXPECT_EQ(aprovacao::quantidadeAAprovar(item(10, 5, true, 5)), 5);
    // The balance already counts the 5 the item holds: approving it again
    // is not refused for a balance of 0.
    EXPECT_EQ(aprovacao::quantidadeAAprovar(item(10, 5, true, 0)), 5);
}

// A typed quantity is approved in place of the stored one, and is checked
// against the balance plus what the stored approval already holds of it.
TEST(QuantidadeAAprovar, AQuantidadeDigitadaEAQueSeAprova) {
    // The item is taken by value, so each case gets its own copy with digitada set. An item whose
    // digitada stays empty follows the rules of the test above instead.
    auto digitada = [](ItemAprovacao i, double q) {
        i.digitada = q;
        return i;
    };
    EXPECT_EQ(aprovacao::quantidadeAAprovar(digitada(item(10, 5, false, std::nullopt, false), 7)), 7);
    // A typed 0 counts as "nothing typed yet" and approves the full 10 requested; it does not fall
    // back to the stored 5.
    EXPECT_EQ(aprovacao::quantidadeAAprovar(digitada(item(10, 5, false, std::nullopt, false), 0)), 10);
    // The limit is balance plus stored approval, here 2 + 5 = 7, and it is inclusive: 7 passes,
    // while 8 in the list below is refused.
    EXPECT_EQ(aprovacao::quantidadeAAprovar(digitada(item(10, 5, true, 2), 7)), 7);
    // The three refusals have different reasons: 8 exceeds 2 + 5, 12 exceeds 10 + 0, and -1 is
    // refused for being negative even though the item is under no quota.
    for (const ItemAprovacao& recusado : {digitada(item(10, 5, true, 2), 8), digitada(item(10, 0, true, 10), 12),
                                          digitada(item(10, 0, false, std::nullopt, false), -1)})
        EXPECT_THROW(aprovacao::quantidadeAAprovar(recusado), ui::Refusal) << *recusado.digitada;
}

TEST(QuantidadeAAprovar, RecusaSemCotaOuComSaldoInsuficiente) {
    // The first item has no quota row and the other two have one. A balance of 9.99 against 10
    // shows there is no tolerance, and a null balance is treated as too small, not as unlimited.
    const struct {
        ItemAprovacao i;
        const char* trecho;
    } casos[] = {{item(10, 0, true, std::nullopt, false), "não possui cota"},
                 {item(10, 0, true, 9.99), "atingiu a cota"},
                 {item(10, 0, true, std::nullopt), "atingiu a cota"}};
    for (const auto& c : casos) {
        try {
            aprovacao::quantidadeAAprovar(c.i);
            // Reached only when the call above returns normally. The try block is used in place of
            // EXPECT_THROW because the text of the refusal is checked as well.
            ADD_FAILURE() << c.trecho;
        } catch (const ui::Refusal& r) {
            EXPECT_TRUE(r.text().contains(QString::fromUtf8(c.trecho))) << r.text().toStdString();
            EXPECT_TRUE(r.text().startsWith(QStringLiteral("Atençäo!")));
        }
    }
}

// ---- on the database ----------------------------------------------------------

// Requisition 2001 of company 1, today, by ANA: 100 Papel A4 (group 1,1)
// 10 UN, 106 Martelo (1,2) 4 UN, 107 Diesel (2,1, under quota) 3 UN for
// cost object 500 (quota 10 a month). BRUNO approves (1,1) and (2,1).
class Aprovacao : public ItemTest {
protected:
    // The base class sets up first, as the rows below are added to its data. Only BRUNO's right on
    // group (2,1) is inserted here, and nothing gives him (1,2), so 106 is the item he may not
    // approve.
    void SetUp() override {
        ItemTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, TIPO_REQUISICAO,"
            " CODIGO_FUNCIONARIO, CODIGO_EMPRESA, CODIGO_TIPO_MOVIMENTACAO) VALUES (2026, 2001, 46366, 'ANA', 'A', 1, 1, 1);"
            "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
            " CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA) VALUES"
            " (2026, 2001, 100, 10, 500, 10, 0), (2026, 2001, 106, 10, 500, 4, 0), (2026, 2001, 107, 10, 500, 3, 0);"
            "INSERT INTO ORBEX_MAT.GRUPO_USUARIO (USUARIO, CODIGO_FAMILIA, CODIGO_GRUPO, REQUISITAR, AUTORIZA_REQUISICAO)"
            " VALUES ('BRUNO', 2, 1, 0, 1);"));
        ctx.empresa = 1;
        ctx.ano = 2026;
        ctx.numero = 2001;
        // The month the quota period is worked out from: with Diesel's monthly quota it limits the
        // figures to December.
        ctx.mes = 12;
        // The user whose group rights are checked. It is not the session's user: when approve-all
        // marks the header, AUTORIZANTE receives ANA.
        ctx.nomeUsuario = QStringLiteral("BRUNO");
    }
    // Reads the stored value straight from the table, so the checks do not depend on the objects
    // under test. A NULL would read as 0 here, so this helper cannot tell the two apart.
    static double aprovada(int material) {
        return valor(QStringLiteral("SELECT QUANTIDADE_APROVADA FROM ORBEX_MAT.ITEM_REQUISICAO"
                                    " WHERE NUMERO_REQUISICAO = 2001 AND CODIGO_MATERIAL = %1")
                         .arg(material))
            .toDouble();
    }
    // Returns the raw QVariant so that a test can tell a header column never written (NULL) from
    // one holding text. The column name is pasted into the statement, since SQL cannot take it as
    // a parameter.
    static QVariant cabecalhoDe(const char* coluna) {
        return valor(QStringLiteral("SELECT %1 FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 2001")
                         .arg(QString::fromLatin1(coluna)));
    }
    // Each call reads the items again, so a test that changes a row must call this after the
    // change to get the new quantities.
    ItemAprovacao itemDoBanco(int material) {
        for (const ItemAprovacao& i : aprovacao::itensDaRequisicao(ctx))
            if (i.material == material) return i;
        // A function that returns a value cannot use ASSERT, so a missing material records a
        // failure and the test goes on with an empty item.
        ADD_FAILURE() << material;
        return {};
    }
    aprovacao::ContextoAprovacao ctx;
};

TEST_F(Aprovacao, AprovarItemJaAprovadoComCincoDeDezMantemCinco) {
    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 5 WHERE NUMERO_REQUISICAO = 2001"
                        " AND CODIGO_MATERIAL = 100"));
    aprovacao::aprovaItem(ctx, itemDoBanco(100));
    EXPECT_EQ(aprovada(100), 5);
    // One approved item is enough for aprovaItem to mark the header "A", although 106 and 107 are
    // still at 0. aprovaTodos differs: it leaves the header alone while items remain.
    EXPECT_EQ(cabecalhoDe("SITUACAO").toString(), QStringLiteral("A"));
}

TEST_F(Aprovacao, SemPermissaoNaoAprovaNemRetiraNada) {
    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 4 WHERE NUMERO_REQUISICAO = 2001"
                        " AND CODIGO_MATERIAL = 106"));
    // Read after the update, so the item carries the stored 4. That gives retiraAprovacao
    // something to take away and makes an unwanted write visible.
    const ItemAprovacao martelo = itemDoBanco(106);
    EXPECT_THROW(aprovacao::aprovaItem(ctx, martelo), ui::Refusal);
    EXPECT_THROW(aprovacao::retiraAprovacao(ctx, martelo), ui::Refusal);
    EXPECT_THROW(aprovacao::gravaQuantidadeDigitada(ctx, martelo, 2), ui::Refusal);
    // The 4 must survive all three calls: approving would keep it, but withdrawing would leave 0
    // and typing would leave 2, so a write made before the rights check would show here.
    EXPECT_EQ(aprovada(106), 4);
    EXPECT_TRUE(cabecalhoDe("SITUACAO").isNull());
}

TEST_F(Aprovacao, RetirarEDigitarMudamSoOItem) {
    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 10 WHERE NUMERO_REQUISICAO = 2001"
                        " AND CODIGO_MATERIAL = 100"));
    aprovacao::retiraAprovacao(ctx, itemDoBanco(100));
    EXPECT_EQ(aprovada(100), 0);
    // The item is fetched again because the withdrawal has just changed its row from 10 to 0.
    aprovacao::gravaQuantidadeDigitada(ctx, itemDoBanco(100), 7);
    EXPECT_EQ(aprovada(100), 7);
    EXPECT_THROW(aprovacao::gravaQuantidadeDigitada(ctx, itemDoBanco(100), -1), ui::Refusal);
    // The refused -1 must leave the 7 of the previous step in place, so the check has to come
    // before the write.
    EXPECT_EQ(aprovada(100), 7);
    // Withdrawing and typing write to the item's row only; the header gets no authorizer from
    // either.
    EXPECT_TRUE(cabecalhoDe("AUTORIZANTE").isNull());
}

TEST_F(Aprovacao, AprovarTodosComPermissaoParcialAprovaOsPermitidosEContaOsQueRestam) {
    // The result counts the items left unapproved for lack of rights: Papel A4 and Diesel are
    // approved in full, and Martelo is the 1 that remains.
    EXPECT_EQ(aprovacao::aprovaTodos(ctx), 1);
    EXPECT_EQ(aprovada(100), 10);
    EXPECT_EQ(aprovada(107), 3);
    EXPECT_EQ(aprovada(106), 0);
    // With an item still open the header must stay untouched, as a mark would present the whole
    // requisition as approved.
    EXPECT_TRUE(cabecalhoDe("AUTORIZANTE").isNull());
    EXPECT_TRUE(cabecalhoDe("SITUACAO").isNull());
}

TEST_F(Aprovacao, AprovarTodosComTudoAprovadoMarcaOCabecalho) {
    exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 1 WHERE NUMERO_REQUISICAO = 2001"));
    // The update gives every item 1, Martelo included, so nothing is left to approve, BRUNO's
    // missing right does not count, and the result is 0.
    EXPECT_EQ(aprovacao::aprovaTodos(ctx), 0);
    EXPECT_EQ(aprovada(100), 1);  // approved items are left as they are
    EXPECT_EQ(cabecalhoDe("SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(cabecalhoDe("AUTORIZANTE").toString(), QStringLiteral("ANA"));  // the session's user
}

TEST_F(Aprovacao, ItemSemCotaOuSemSaldoBloqueiaAprovarTodosAntesDeQualquerMudanca) {
    // Both cases change the same Diesel row, one after the other. The second therefore puts cost
    // object 500 back before asking for 11 against the quota of 10; otherwise it would meet the
    // "no quota" refusal again.
    const struct {
        const char* ajuste;
        const char* trecho;
    } casos[] = {
        {"UPDATE ORBEX_MAT.ITEM_REQUISICAO SET CODIGO_OBJETO_CUSTO = 503 WHERE NUMERO_REQUISICAO = 2001"
         " AND CODIGO_MATERIAL = 107",
         "Atenção! O material (107) não possui cota"},
        {"UPDATE ORBEX_MAT.ITEM_REQUISICAO SET CODIGO_OBJETO_CUSTO = 500, QUANTIDADE_REQUISITADA = 11"
         " WHERE NUMERO_REQUISICAO = 2001 AND CODIGO_MATERIAL = 107",
         "Atenção! O material (107) atingiu a cota"},
    };
    for (const auto& c : casos) {
        exec(QString::fromUtf8(c.ajuste));
        try {
            aprovacao::aprovaTodos(ctx);
            ADD_FAILURE() << c.trecho;
        } catch (const ui::Refusal& r) {
            EXPECT_TRUE(r.text().startsWith(QString::fromUtf8(c.trecho))) << r.text().toStdString();
        }
        // BRUNO may approve Papel A4 and its own quantity raises no objection, so a 0 here shows
        // that the quota of 107 was checked before the first item was written.
        EXPECT_EQ(aprovada(100), 0);
        EXPECT_EQ(aprovada(107), 0);
        EXPECT_TRUE(cabecalhoDe("SITUACAO").isNull());
    }
}

// The figure "Não Retirado" and "Consumido" equal the sum of the rows the
// detail window lists for them. Diesel for 500 in December: approved 5 of
// which 2 withdrawn on requisition 2002 (3 still to take), 3 approved on
// 2001; an unapproved item of 4 (2003) holds nothing; exits of 2 (2002) and
// 1 (a document that is no requisition).
TEST_F(Aprovacao, FigurasDaCotaSomamAsLinhasListadas) {
    exec(QStringLiteral(
        "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, TIPO_REQUISICAO,"
        " CODIGO_FUNCIONARIO, CODIGO_EMPRESA, CODIGO_TIPO_MOVIMENTACAO) VALUES"
        " (2026, 2002, 46362, 'CARLA', 'A', 3, 1, 1), (2026, 2003, 46363, 'ANA', 'A', 1, 1, 1);"
        "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
        " CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_RETIRADA)"
        " VALUES (2026, 2002, 107, 10, 500, 5, 5, 2), (2026, 2003, 107, 10, 500, 4, 0, NULL);"
        "UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 3 WHERE NUMERO_REQUISICAO = 2001"
        " AND CODIGO_MATERIAL = 107;"
        "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO, ESPECIE,"
        " OPERACAO, QUANTIDADE, VALOR, DOCUMENTO, ANO_DOCUMENTO, CODIGO_OBJETO_CUSTO) VALUES"
        " (107, 10, 46364, 'REQ', 'S', 2, 0, 2002, 2026, 500), (107, 10, 46365, 'REQ', 'S', 1, 0, 9999, 2026, 500),"
        " (107, 10, 46300, 'REQ', 'S', 7, 0, 2002, 2026, 500);"));
    const auto cota = aprovacao::carregaCota(ctx, 500, 107);
    // ASSERT, because the optional is dereferenced below.
    ASSERT_TRUE(cota);
    // Still to withdraw is approved less withdrawn: (5 - 2) on 2002 plus (3 - 0) on 2001 makes 6.
    // The -1 turns an empty figure into a plain mismatch.
    EXPECT_EQ(cota->requisitado.value_or(-1), 6);
    // 2 + 1 = 3. The exit of 7 dated 46300 falls outside the period and must not count, and the
    // exit on document 9999 counts although it belongs to no requisition.
    EXPECT_EQ(cota->consumido.value_or(-1), 3);

    auto* janela = framework::CreateForm<TF_Requisicao_Novo_Cota_Consumo>();
    TF_Requisicao_Novo_Cota_Consumo::Filtro f;
    f.codigo_empresa = 1;
    f.ano = 2026;
    f.codigo_objeto_custo = 500;
    f.codigo_material = 107;
    // The window takes the period as months, so the first and last must be those of the quota,
    // here December alone, for its rows to match the figures from carregaCota.
    f.mes_inicial = 12;
    f.mes_final = 12;
    // The same window is opened twice, and the flag decides which of its two queries holds the
    // rows.
    for (bool consumido : {false, true}) {
        janela->abre(consumido, f);
        db::Query* q = consumido ? janela->Q_Consumido : janela->Q_NaoRetirado;
        double soma = 0;
        int linhas = 0;
        for (q->first(); !q->eof(); q->next(), ++linhas) soma += q->fieldByName(QStringLiteral("quantidade")).asFloat();
        EXPECT_EQ(soma, consumido ? *cota->consumido : *cota->requisitado) << consumido;
        // Not withdrawn lists 3 and 3, consumed lists 2 and 1. The row count catches an unapproved
        // item listed with quantity 0, which the sum alone would miss.
        EXPECT_EQ(linhas, 2) << consumido;
    }
    janela->Free();
}

// ---- the window ----------------------------------------------------------------

class JanelaAprovacao : public Aprovacao {
protected:
    // abre(2001) comes first because the window works on the fixture's cabecalho through its
    // address, so cabecalho must outlive it. Mode and user are set before show(). The caller has
    // to Free the window.
    TF_Aprovar_Requisicao_Novo* abreJanela(bool consulta) {
        abre(2001);
        auto* w = framework::CreateForm<TF_Aprovar_Requisicao_Novo>();
        w->consulta = consulta;
        w->nome_usuario = QStringLiteral("BRUNO");
        w->setLista(&cabecalho);
        w->show();
        return w;
    }
};

TEST_F(JanelaAprovacao, ConsultaNaoMudaNada) {
    auto* w = abreJanela(true);
    EXPECT_FALSE(w->b_aprovar->isEnabled());
    EXPECT_FALSE(w->b_nao_aprovar->isEnabled());
    EXPECT_FALSE(w->b_aprovar_todas->isEnabled());
    EXPECT_TRUE(w->edtQtdAprovada->isReadOnly());
    EXPECT_EQ(w->Q_Item_Requisicao->recordCount(), 3);
    // The handlers are called directly because a disabled button ignores clicks. This shows that
    // they respect consult mode themselves and do not rely on the button's state.
    w->b_aprovarClick();
    w->b_aprovar_todasClick();
    w->edtQtdAprovada->setValue(3);
    // Leaving the field normally stores the typed quantity, so the exit has to respect consult
    // mode as well.
    w->edtQtdAprovadaExit();
    EXPECT_EQ(aprovada(100), 0);
    EXPECT_EQ(aprovada(106), 0);
    EXPECT_TRUE(cabecalhoDe("SITUACAO").isNull());
    EXPECT_TRUE(messages.messages().isEmpty());
    w->Free();
}

// A quantity typed in "Qtd. Aprovada" and not left (the buttons take no
// focus) is the one the button checks against the quota and approves, by a
// click or by Alt+A; a refused one is stored neither by the button nor by
// the field's exit afterwards. Diesel (107) is under a quota of 10.
TEST_F(JanelaAprovacao, AprovarTomaAQuantidadeDigitadaSemSairDoCampo) {
    // gravada is the quantity expected in the table afterwards, 0 for a refused one. Diesel was
    // requested at 3, yet a typed 5 is approved: the quota of 10 is the limit, not the request,
    // and 12 goes beyond it.
    const struct {
        double material;
        const char* digitada;
        bool atalho;
        double gravada;
        const char* mensagem;
    } casos[] = {
        {100, "4", false, 4, "Item Aprovado!"},
        {100, "4", true, 4, "Item Aprovado!"},
        {107, "5", false, 5, "Item Aprovado!"},
        {107, "12", false, 0, "Atençäo! Este material atingiu a cota de consumo para o Objeto de Custo informado! "},
        {107, "12", true, 0, "Atençäo! Este material atingiu a cota de consumo para o Objeto de Custo informado! "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.material).arg(QString::fromLatin1(c.digitada)).arg(c.atalho).toStdString());
        // Clears what the previous case approved, so that a stored quantity neither widens the
        // quota check nor hides a missing write.
        exec(QStringLiteral("UPDATE ORBEX_MAT.ITEM_REQUISICAO SET QUANTIDADE_APROVADA = 0 WHERE NUMERO_REQUISICAO = 2001"));
        auto* w = abreJanela(false);
        QApplication::setActiveWindow(w);
        // Keys and focus changes reach the field only in an active window, so the case cannot go
        // on without it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(w->Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), c.material));
        // What is stored while the box is up, as a box takes the focus.
        QStringList textos;
        // Stays at -1 if no message appears, which no expected value matches.
        double gravadaNaMensagem = -1;
        ui::MessageDialogs::setResponder([&](const ui::MessageRecord& r) {
            textos << r.text;
            gravadaNaMensagem = aprovada(int(c.material));
            // Takes the focus from the field as a real message box would, so the field's exit runs
            // in the middle of the approval. A refused 12 must not be stored by that route.
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            return ui::MsgButton::Ok;
        });
        w->edtQtdAprovada->setFocus();
        // Selecting the old text makes the typed digits replace it; otherwise they would be added
        // to it.
        w->edtQtdAprovada->selectAll();
        QTest::keyClicks(w->edtQtdAprovada, QString::fromLatin1(c.digitada));
        if (c.atalho) QTest::keyClick(w->edtQtdAprovada, Qt::Key_A, Qt::AltModifier);
        else QTest::mouseClick(w->b_aprovar, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Moves the focus to the grid so that the field's exit runs once more after the button is
        // done, the second moment at which a refused quantity could be stored.
        w->DBGrid1->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(textos, QStringList{QString::fromUtf8(c.mensagem)});
        // The approval is already in the table when "Item Aprovado!" is shown, and a refused
        // quantity is not there at that moment either.
        EXPECT_EQ(gravadaNaMensagem, c.gravada);
        EXPECT_EQ(aprovada(int(c.material)), c.gravada);
        // After a refusal the field goes back to the stored 0 and does not keep showing the typed
        // 12.
        EXPECT_EQ(w->edtQtdAprovada->Value(), c.gravada);
        EXPECT_EQ(cabecalhoDe("SITUACAO").toString(), c.gravada > 0 ? QStringLiteral("A") : QString());
        // The responder holds references to this round's locals, so it has to be removed before
        // they go out of scope.
        ui::MessageDialogs::setResponder({});
        w->Free();
        // The refused cases expect an empty SITUACAO, so the mark left by an approved case is
        // cleared here. The item quantities are reset at the top of the loop.
        exec(QStringLiteral("UPDATE ORBEX_MAT.REQUISICAO SET SITUACAO = NULL, AUTORIZANTE = NULL WHERE NUMERO_REQUISICAO = 2001"));
    }
}

TEST_F(JanelaAprovacao, MostraACotaDoItemEFiltraPorAprovacao) {
    auto* w = abreJanela(false);
    EXPECT_TRUE(w->b_aprovar_todas->isEnabled());
    EXPECT_EQ(w->GroupBox1->title(), QStringLiteral("Cota Consumo 12/2026"));
    // The quota box belongs to the current item, so the list must stand on Diesel, the item under
    // quota, before the box is read.
    ASSERT_TRUE(w->Q_Item_Requisicao->locate(QStringLiteral("CODIGO_MATERIAL"), 107.0));
    EXPECT_TRUE(w->GroupBox1->isVisibleTo(w));
    EXPECT_EQ(w->lblCota->text(), QStringLiteral("10,00"));
    EXPECT_EQ(w->lblObjetoCusto->text(), QStringLiteral("Objeto de Custo: 500 - Administração"));
    w->b_aprovar_todasClick();
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages().last().text,
              QStringLiteral("Não foram aprovados 1 iten(s). Pois o usuário especificado não possui permissão !"));
    // After approve-all, RadioButton2 lists the two approved items and RadioButton1 the one left
    // open, Martelo; together they make the three of the requisition.
    w->RadioButton2->setChecked(true);
    EXPECT_EQ(w->Q_Item_Requisicao->recordCount(), 2);
    w->RadioButton1->setChecked(true);
    EXPECT_EQ(w->Q_Item_Requisicao->recordCount(), 1);
    w->Free();
}

TEST_F(JanelaAprovacao, ConsultarDaListaAbreAJanelaSoParaConsulta) {
    auto* lista = framework::CreateForm<TF_Requisicao_Novo>();
    lista->show();
    ASSERT_TRUE(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), 1011.0));
    int aberturas = 0;
    // The driver acts in place of the user while the window is open modally. It returns an int, so
    // ASSERT cannot be used and the pointer is tested again before use.
    modal.setDriver([&](QWidget* w) {
        auto* aprovacao = qobject_cast<TF_Aprovar_Requisicao_Novo*>(w);
        EXPECT_TRUE(aprovacao);
        if (aprovacao) {
            ++aberturas;
            EXPECT_TRUE(aprovacao->consulta);
            EXPECT_FALSE(aprovacao->b_aprovar_todas->isEnabled());
            EXPECT_EQ(aprovacao->Q_Item_Requisicao->recordCount(), 2);
        }
        return int(ui::mrCancel);
    });
    lista->sbConsultarClick();
    // Without this count the test would also pass if the window never opened, as the checks in the
    // driver would simply not run.
    EXPECT_EQ(aberturas, 1);
    lista->Free();
}

}  // namespace
