// The pending requests window over a few requests of material 100 that
// differ in one thing each (approval, purchase item, dates, write-off,
// process, company, warehouse), with and without write-off in use.
#include <gtest/gtest.h>

#include "framework/C_Global_Form.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/SpeedButton.h"
#include "purchase_requests/U_SolicitacoesPendentes.h"
#include "requisitions/RequisicaoFixture.h"
#include "suite/DayNumber.h"

namespace {

// A day relative to the fixture's today, as stored (with a time of day).
QString dia(int dias, QTime hora = QTime(0, 0)) {
    return QString::number(suite::dayNumberFromDateTime(QDateTime(QDate(2026, 12, 10).addDays(dias), hora)), 'f', 6);
}

class SolicitacoesPendentesTest : public RequisicaoTest {
protected:
    void SetUp() override {
        RequisicaoTest::SetUp();
        // Two stock rows of the material: a request must still count once.
        exec(QStringLiteral("INSERT INTO ORBEX_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO) VALUES (100, 10), (100, 11), (101, 10);"
                            "INSERT INTO ORBEX_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPRESA, DATA_EMISSAO)"
                            " VALUES (2026, 77, 1, %1);").arg(dia(-1)));
        //          number company warehouse material qty date approved extra columns / values
        solicitacao(5001, 1, 10, 100, 10, dia(-5), "S");
        solicitacao(5002, 1, 10, 100, 7, dia(-4), "P", ", DATA_BAIXA", ", " + dia(-1, QTime(16, 0)));
        solicitacao(5003, 1, 11, 100, 4, dia(-3), "S");
        solicitacao(5004, 2, 20, 100, 3, dia(-6), "S");
        solicitacao(5005, 1, 10, 100, 50, dia(-2), "N");
        solicitacao(5006, 1, 10, 100, 60, dia(-2), "S", ", ID_ITEM_COMPRA", ", 9");
        solicitacao(5007, 1, 10, 100, 70, dia(1), "S");
        solicitacao(5008, 1, 10, 100, 5, dia(0, QTime(15, 30)), "S");
        solicitacao(5009, 1, 10, 100, 2, dia(-1), "S", ", ANO_PROCESSO, NUMERO_PROCESSO", ", 2026, 77");
        solicitacao(5010, 1, 10, 100, 6, dia(-1), "P", ", ANO_PROCESSO, NUMERO_PROCESSO", ", 2026, 78");
        solicitacao(5011, 1, 10, 101, 80, dia(-1), "S");
    }

    void solicitacao(int numero, int empresa, int almox, int material, double qtd, const QString& data,
                     const char* aprovado, const QString& colunas = {}, const QString& valores = {}) {
        exec(QStringLiteral("INSERT INTO ORBEX_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO,"
                            " CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, DATA, APROVADO%1)"
                            " VALUES (2026, %2, %3, %4, %5, %6, %7, '%8'%9)")
                 .arg(colunas)
                 .arg(numero)
                 .arg(empresa)
                 .arg(almox)
                 .arg(material)
                 .arg(qtd)
                 .arg(data, QString::fromLatin1(aprovado), valores));
    }
};

struct Caso {
    const char* nome;
    int baixa;         // UTILIZA_BAIXA_SOLICIT_COMPRA
    int empresa;       // 0: all
    int almoxarifado;  // 0: all
    int diaBase;       // relative to today
    int editando;      // number of the request being edited (year 2026)
    QString esperado;  // "number:quantity" in the window's order
};

QString lista(db::Query& q) {
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << QStringLiteral("%1:%2")
                      .arg(q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger())
                      .arg(q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat());
    return linhas.join(QLatin1Char(' '));
}

TEST_F(SolicitacoesPendentesTest, ListaPorCasoDeBaixaEmpresaAlmoxarifadoEData) {
    const Caso casos[] = {
        // 5008 was raised today at 15:30: the base date's time does not
        // leave it out. Write-off in use: the edited request stays; what was written off by
        // the base date is taken away (5002 written off yesterday).
        {"baixa, todas", 1, 0, 0, 0, 5001, "5001:10 5002:0 5003:4 5009:2 5010:6 5008:5 5004:3"},
        {"baixa, antes da baixa", 1, 1, 0, -2, 5001, "5001:10 5002:7 5003:4"},
        {"baixa, almoxarifado 11", 1, 1, 11, 0, 5001, "5003:4"},
        {"baixa, empresa 2", 1, 2, 0, 0, 5001, "5004:3"},
        // Without write-off: the edited request and a process that is a
        // purchase order are left out; written-off quantities do not count.
        {"sem baixa, todas", 0, 0, 0, 0, 5001, "5002:7 5003:4 5010:6 5008:5 5004:3"},
        {"sem baixa, editando outra", 0, 1, 0, 0, 5010, "5001:10 5002:7 5003:4 5008:5"},
        {"sem baixa, nova", 0, 1, 10, -3, 0, "5001:10 5002:7"},
    };
    auto* janela = framework::CreateForm<TF_SolicitacoesPendentes>();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), c.baixa);
        janela->atualiza_Grid(100, c.empresa, c.almoxarifado, hoje().addDays(c.diaBase), 2026, c.editando);
        EXPECT_EQ(lista(*janela->Q_SolicitacoesPendentes), c.esperado);
    }
    janela->Free();
}

TEST_F(SolicitacoesPendentesTest, GradeSomaAQuantidadeNoRodapeESoLe) {
    config(QStringLiteral("UTILIZA_BAIXA_SOLICIT_COMPRA"), 0);
    auto* janela = framework::CreateForm<TF_SolicitacoesPendentes>();
    janela->atualiza_Grid(100, 1, 0, hoje(), 2026, 5001);
    db::Query& q = *janela->Q_SolicitacoesPendentes;
    EXPECT_EQ(q.fieldByName(QStringLiteral("QUANTIDADE")).displayFormat(), QStringLiteral("###,##0.00"));
    ui::DBGrid* grade = janela->cxGrid1;
    const int coluna = grade->columnOfField(QStringLiteral("QUANTIDADE"));
    ASSERT_GE(coluna, 0);
    EXPECT_EQ(grade->footerText(coluna), QStringLiteral(" 22,00"));  // 7 + 4 + 6 + 5
    EXPECT_TRUE(grade->isReadOnly());
    EXPECT_TRUE(janela->B_Localiza->isHidden());
    EXPECT_TRUE(janela->b_detalhe->isHidden());
    EXPECT_TRUE(janela->b_imprime->isHidden());
    janela->Free();
}

}  // namespace
