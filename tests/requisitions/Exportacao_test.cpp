// The requisition list exports every requisition it lists, also those it
// has not read yet (it reads its rows in batches), with the columns,
// formats and order of the grid; remarks typed by users never run as a
// formula in the spreadsheet.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "support/WidgetTestSupport.h"

namespace {

class ExportacaoLista : public RequisicaoTest {
protected:
    void TearDown() override {
        if (janela) janela->Free();
        RequisicaoTest::TearDown();
    }
    QPointer<TF_Requisicao_Novo> janela;
};

// Day 46366 is 10/12/2026 (today in the fixture).
TEST_F(ExportacaoLista, HoldsEveryRequisitionListedAlsoThoseNotReadYet) {
    exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
        "INSERT INTO ORBEX_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, DATA, SOLICITANTE, TIPO_REQUISICAO,"
        " CODIGO_FUNCIONARIO, CODIGO_EMPRESA, CODIGO_TIPO_MOVIMENTACAO, OBSERVACOES) "
        "SELECT 2026, 2000 + i, 46366 - i % 30, 'ANA', 'A', 1, 1, 1,"
        " CASE i WHEN 7 THEN '=2+3' WHEN 8 THEN 'Caixa; \"grande\"' ELSE 'Lote ' || i END FROM n;"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("requisicoes.csv"));
    testsupport::ScriptedFileDialogs files;
    files.answer(arquivo);

    janela = framework::CreateForm<TF_Requisicao_Novo>();
    janela->show();
    db::Query& q = *janela->Q_Requisicao;
    ASSERT_FALSE(q.allRowsRead()) << "the list reads its rows in batches";
    const int lidas = janela->DBGrid1->gridModel()->rowCount();
    janela->DBGrid1->setFocus();
    QTest::keyClick(janela->DBGrid1, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);

    ASSERT_EQ(files.asked().size(), 1);
    EXPECT_EQ(QFileInfo(files.asked()[0].path).fileName(), QStringLiteral("Manutenção de Requisições.csv"));
    ASSERT_EQ(messages.messages().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString texto = QString::fromUtf8(bytes.mid(3));
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.takeLast(), QString()) << "every line ends with CR LF";
    // The 150 new ones and the four open requisitions of the fixture.
    ASSERT_EQ(q.recordCount(), 154);
    EXPECT_LT(lidas, 154);
    ASSERT_EQ(linhas.size(), 1 + 154);
    EXPECT_EQ(linhas[0],
              QStringLiteral("Chave;Requisição;Data;Solicitante;Atendida;Observações;Código Tp.Movimentação;"
                             "Descrição Tp.Movimentação;Data Criação;Usuário Criação;Custo Total;"
                             "Data Cancelamento;Expira em"))
        << "every shown column, the employee name (hidden) left out";

    // Rows in the list's order (newest first), each as the grid shows it.
    QStringList datas;
    for (int i = 1; i < linhas.size(); ++i) datas << linhas[i].section(QLatin1Char(';'), 2, 2);
    for (int i = 1; i < datas.size(); ++i)
        ASSERT_GE(QDate::fromString(datas[i - 1], QStringLiteral("dd/MM/yyyy")),
                  QDate::fromString(datas[i], QStringLiteral("dd/MM/yyyy")))
            << "line " << i;
    for (int numero = 2001; numero <= 2150; ++numero)
        ASSERT_EQ(texto.count(QStringLiteral(";2026 /  %1;").arg(numero, 9, 10, QLatin1Char('0'))), 1) << numero;
    EXPECT_TRUE(texto.contains(QStringLiteral(";03/12/2026;ANA;Não;'=2+3;1;"))) << "a remark never runs as a formula";
    EXPECT_TRUE(texto.contains(QStringLiteral(";02/12/2026;ANA;Não;\"Caixa; \"\"grande\"\"\";1;")));
}

}  // namespace
