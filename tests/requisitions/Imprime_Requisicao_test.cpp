// The printed requisition, read from its laid-out pages: the employee line
// of employee requisitions only, the served/cancelled state, the item lines
// with their masks and alignments, the item count against the lines printed
// (across pages), nothing at all for a requisition without items, and the
// report freed whatever happens in its preview.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QCheckBox>
#include <optional>
#include <stdexcept>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/report/TextPrintable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/SpeedButton.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Imprime_Requisicao.h"
#include "requisitions/U_Requisicao_Novo.h"
#include "requisitions/U_Requisicao_Novo_Detalhe.h"
#include "suite/DayNumber.h"

namespace {

using report::Layout;
using report::PlacedElement;

// Items beside the fixture's: requisition 1007 (attended, then cancelled)
// holds 1234.5 UN of material 100, whose average cost is 12.3456 (a receipt
// of 1000 UN for 12,345.60); the employee requisition 1008 holds 100 and
// 101; the open requisition 1001 holds one item of each of 70 materials,
// more than a page takes.
class ImprimeRequisicao : public RequisicaoTest {
protected:
    // Enough to need a second page; the item count test checks that it still does.
    static constexpr int kMuitosItens = 70;

    // The rows are stored before the list window is created, and its filters are set before the
    // search, so the list already holds each requisition the tests look for.
    void SetUp() override {
        RequisicaoTest::SetUp();
        const QString ha30dias =
            QString::number(suite::dayNumberFromDate(hoje().addDays(-30)), 'f', 0);
        // The recursion counts from 0 to 69, giving materials 2000 to 2069. The last statement
        // picks them by code alone, so a fixture material numbered 2000 or more would also land in
        // requisition 1001 and upset the count of 70.
        exec(QStringLiteral(
                 "INSERT INTO ORBEX_MAT.CONTA_CORRENTE_ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_SALDO,"
                 " ESPECIE, OPERACAO, QUANTIDADE, VALOR) VALUES (100, 10, %1, 'NFE', 'E', 1000, 12345.6);"
                 "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_DIGITADA,"
                 " CODIGO_UNIDADE_DIGITADA, QUANTIDADE_RETIRADA) VALUES"
                 " (2026, 1007, 100, 10, 1234.5, 1234.5, 1234.5, 'UN', 1234.5),"
                 " (2026, 1008, 100, 10, 1, 0, 1, 'UN', NULL), (2026, 1008, 101, 10, 2, 0, 2, 'UN', NULL);"
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %2)"
                 " INSERT INTO ORBEX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA,"
                 " CODIGO_GRUPO) SELECT 2000 + i, 'Material ' || i, 'UN', 1, 1 FROM n;"
                 "INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
                 " CODIGO_ALMOXARIFADO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA, QUANTIDADE_DIGITADA,"
                 " CODIGO_UNIDADE_DIGITADA) SELECT 2026, 1001, CODIGO_MATERIAL, 10, 1, 0, 1, 'UN'"
                 " FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL >= 2000;")
                 .arg(ha30dias)
                 .arg(kMuitosItens));
        // Collects the text of each exception that reaches the program's handler. Most tests end
        // by requiring this list to be empty, since an error raised under a button click would
        // otherwise go unnoticed.
        ui::ExceptionHook::set([this](std::exception_ptr e) { erros << ui::exceptionText(e); });
        lista = framework::CreateForm<TF_Requisicao_Novo>();
        lista->show();
        detalhe = lista->F_Requisicao_Novo_Detalhe;
        // Every situation is listed.
        lista->CheckAtendidas->setChecked(true);
        lista->CheckCanceladas->setChecked(true);
        lista->localiza();
    }
    // The preview runner and the exception hook are global and capture objects of this test, so
    // both are cleared here. The window is freed while the base fixture still stands, and is null
    // if the set-up stopped before creating it.
    void TearDown() override {
        report::Report::previewRunner = nullptr;
        if (lista) lista->Free();
        ui::ExceptionHook::set({});
        RequisicaoTest::TearDown();
    }

    // Lists employee requisitions (true) or material requisitions.
    void listaFuncionarios(bool sim) {
        (sim ? lista->rbReqMatFunc : lista->rbReqMat)->setChecked(true);
        // The search runs again so that the rows match the option just chosen.
        lista->localiza();
    }

    // Presses the print button of requisition `numero` shown in its detail
    // window; the layout of the report previewed, if one was.
    std::optional<Layout> imprime(double numero) {
        // Only rows in the current list can be found, so an employee requisition needs
        // listaFuncionarios(true) first. The check is an EXPECT because an ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), numero)) << numero;
        std::optional<Layout> impresso;
        // Stands in for the preview window. The layout is copied out because the report is gone
        // once the click returns; if the report never gets as far as a preview, the result stays
        // empty.
        report::Report::previewRunner = [&](report::Report& r) {
            EXPECT_TRUE(qobject_cast<TF_Imprime_Requisicao*>(&r));
            EXPECT_EQ(r.parent(), detalhe) << "the detail window owns the report";
            impresso = r.layout();
        };
        // Runs when a window is shown modally. Printing is pressed only in the detail window; any
        // other modal window is just cancelled, and cancelling the detail window lets
        // AlteraRegistro return.
        modal.setDriver([&](QWidget* w) {
            if (w == detalhe) {
                EXPECT_TRUE(detalhe->B_Print->isEnabled());
                detalhe->B_Print->click();
                EXPECT_TRUE(detalhe->findChildren<TF_Imprime_Requisicao*>().isEmpty()) << "the report is freed";
            }
            return int(ui::mrCancel);
        });
        // Shows the detail window modally, so the driver and the preview runner have both finished
        // when the layout is returned below.
        detalhe->AlteraRegistro(lista->Q_Requisicao);
        return impresso;
    }

    // The reference points into the layout passed in, so the caller must keep that layout alive. A
    // missing element throws, which fails the test with its name instead of following a null
    // pointer.
    static const PlacedElement& elemento(const Layout& l, const char* nome, int pagina = 0) {
        const PlacedElement* e = l.pages.at(pagina).find(QString::fromLatin1(nome));
        if (!e) throw std::runtime_error(std::string("no element ") + nome);
        return *e;
    }
    // The item lines printed on every page, with the texts of their columns.
    static QList<QStringList> linhas(const Layout& l) {
        // Elements are matched to their line by position: one belongs to a band when its top lies
        // from the band's top up to, but not including, its bottom. With bands at 100 and 120,
        // each 20 high, an element at 120 counts only for the second.
        QList<QStringList> out;
        for (const report::LayoutPage& p : l.pages)
            for (const report::PlacedBand* b : p.bandsNamed(QStringLiteral("DetailBand1"))) {
                QStringList linha;
                // Columns are numbered from 1 in the element names. A column without an element
                // adds nothing, so the line comes out shorter and a comparison with the full list
                // fails.
                for (int i = 1; i <= kColunasRequisicao.size(); ++i)
                    for (const PlacedElement* e : p.findAll(QStringLiteral("QRDBTextColuna%1").arg(i)))
                        if (e->y >= b->y && e->y < b->y + b->height) linha << e->text;
                out << linha;
            }
        return out;
    }

    // Created in SetUp and freed in TearDown. The detail window is reached through it and is not
    // freed separately.
    TF_Requisicao_Novo* lista = nullptr;
    TF_Requisicao_Novo_Detalhe* detalhe = nullptr;
    QStringList erros;
};

TEST_F(ImprimeRequisicao, EmployeeRequisitionNamesTheEmployee) {
    listaFuncionarios(true);
    const auto l = imprime(1008);
    ASSERT_TRUE(l);
    const PlacedElement& rotulo = elemento(*l, "QRLabel17");
    const PlacedElement& nome = elemento(*l, "QRLabel18");
    EXPECT_TRUE(rotulo.visible);
    EXPECT_EQ(rotulo.text, QStringLiteral("Funcionário:"));
    EXPECT_TRUE(nome.visible);
    EXPECT_EQ(nome.text, QStringLiteral("Carla Dias"));
    EXPECT_EQ(nome.bandKind, report::BandKind::PageHeader);
    // The width given to the label must hold its text as measured in its own font; the next check
    // keeps it from running into the name.
    EXPECT_GE(rotulo.width, report::TextPrintable::measure(rotulo.font, rotulo.text).width()) << "not cut";
    EXPECT_LE(rotulo.right(), nome.x);
    EXPECT_EQ(elemento(*l, "QRLabel1").text, QStringLiteral("Requisição : ") +
                                                  lista->Q_Requisicao->fieldByName(QStringLiteral("Requisição")).asString());
    // Materials 100 and 101, which the set-up adds to requisition 1008.
    EXPECT_EQ(linhas(*l).size(), 2);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A material requisition prints no employee line, whether the list offers
// the choice of employee requisitions or not.
TEST_F(ImprimeRequisicao, MaterialRequisitionHasNoEmployeeLine) {
    // The same requisition is printed with the option buttons shown and hidden, so a report that
    // judged the type by their visibility would fail one of the rounds.
    for (const bool escolhaVisivel : {true, false}) {
        SCOPED_TRACE(escolhaVisivel);
        listaFuncionarios(false);
        // Without employee requisitions in use the list hides its choice.
        lista->rbReqMat->setHidden(!escolhaVisivel);
        lista->rbReqMatFunc->setHidden(!escolhaVisivel);
        const auto l = imprime(1011);
        ASSERT_TRUE(l);
        for (const char* nome : {"QRLabel17", "QRLabel18"}) {
            // The elements stay in the layout and are only marked invisible; if they were left out
            // altogether, elemento would throw.
            const PlacedElement& e = elemento(*l, nome);
            EXPECT_FALSE(e.visible) << nome;
        }
        EXPECT_EQ(linhas(*l).size(), 2);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ImprimeRequisicao, HeaderSaysWhetherServedOrCancelled) {
    // Requisition 1007 was attended before it was cancelled, so it also proves that the cancelled
    // state wins over the served one.
    const struct {
        double numero;
        const char* atendida;
    } casos[] = {{1011, "Não"}, {1004, "Sim"}, {1007, "Cancelada"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const auto l = imprime(c.numero);
        ASSERT_TRUE(l);
        EXPECT_EQ(elemento(*l, "QRDBTextAtendida").text, QString::fromUtf8(c.atendida));
        EXPECT_EQ(elemento(*l, "QRDBTextSolicitante").text, QStringLiteral("ANA"));
        // The list is still on the requisition that imprime located, so its date can be compared
        // with the printed one.
        const QDate data = lista->Q_Requisicao->fieldByName(QStringLiteral("DATA")).asDateTime().date();
        EXPECT_EQ(elemento(*l, "QRDBTextData").text, data.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(elemento(*l, "QRDBTextAtendida").bandKind, report::BandKind::ColumnHeader);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Quantities in thousands with three decimals, the value with two, each
// column under its title with the title's alignment.
TEST_F(ImprimeRequisicao, ItemLineMasksAndAlignments) {
    const auto l = imprime(1007);
    ASSERT_TRUE(l);
    const QList<QStringList> itens = linhas(*l);
    ASSERT_EQ(itens.size(), 1);
    // The value is the quantity times the average cost: 12,345.60 / 1000 = 12.3456, and 1234.5 x
    // 12.3456 = 15,240.6432, printed as 15.240,64. Rounding the cost to 12.35 first would give
    // 15.246,08.
    EXPECT_EQ(itens[0], (QStringList{"100", "Papel A4", "", "10", "1.234,500", "UN", "1.234,500", "UN",
                                     "15.240,64"}));
    const report::LayoutPage& p = l->pages.at(0);
    // The column table counts from 0 and the element names from 1, hence the i + 1.
    for (int i = 0; i < kColunasRequisicao.size(); ++i) {
        SCOPED_TRACE(kColunasRequisicao[i].titulo);
        const PlacedElement* titulo = p.find(QStringLiteral("QRLabelColuna%1").arg(i + 1));
        const PlacedElement* texto = p.find(QStringLiteral("QRDBTextColuna%1").arg(i + 1));
        ASSERT_TRUE(titulo && texto);
        EXPECT_EQ(titulo->text, QString::fromUtf8(kColunasRequisicao[i].titulo));
        EXPECT_EQ(titulo->x, texto->x);
        EXPECT_EQ(titulo->width, texto->width);
        EXPECT_EQ(titulo->alignment, texto->alignment);
        EXPECT_LE(texto->right(), l->pages.at(0).bands.at(0).x + p.bands.at(0).width) << "inside the page";
    }
    EXPECT_EQ(p.find(QStringLiteral("QRDBTextColuna1"))->alignment, Qt::AlignLeft);
    // These are the numbers in the element names, counted from 1. Column 3 is right-aligned
    // although it is empty on this line.
    for (int i : {3, 4, 5, 7, 9}) EXPECT_EQ(p.find(QStringLiteral("QRDBTextColuna%1").arg(i))->alignment, Qt::AlignRight);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The summary counts the lines printed, on one page and across pages.
TEST_F(ImprimeRequisicao, ItemCountEqualsLinesPrinted) {
    // One requisition that fits on a page and one that does not, so a count that restarted on each
    // page would show in the second.
    const struct {
        double numero;
        int itens;
    } casos[] = {{1011, 2}, {1001, kMuitosItens}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const auto l = imprime(c.numero);
        ASSERT_TRUE(l);
        EXPECT_EQ(linhas(*l).size(), c.itens);
        const report::LayoutPage& ultima = l->pages.last();
        ASSERT_TRUE(ultima.hasBand(QStringLiteral("SummaryBand1")));
        EXPECT_EQ(ultima.find(QStringLiteral("QRSysDataTotal"))->text, QString::number(c.itens));
        EXPECT_EQ(ultima.find(QStringLiteral("QRLabel8"))->text, QStringLiteral("Total de Itens :"));
        // Stops before the last page, so with a single page there is nothing to check here.
        for (int pagina = 0; pagina + 1 < l->pageCount(); ++pagina)
            EXPECT_FALSE(l->pages.at(pagina).hasBand(QStringLiteral("SummaryBand1"))) << pagina;
    }
    EXPECT_GT(imprime(1001)->pageCount(), 1) << "the long requisition spans pages";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(ImprimeRequisicao, RequisitionWithoutItemsShowsNothing) {
    // Messages from opening the list are dropped, so that the check below sees only those caused
    // by printing.
    messages.clear();
    // An empty result means the preview was never reached, not that an empty page was laid out.
    EXPECT_FALSE(imprime(1003));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Drives the windows itself, because imprime would install its own preview runner in place of the
// failing one.
TEST_F(ImprimeRequisicao, FailingPreviewReachesErrorDialogAndFreesReport) {
    ASSERT_TRUE(lista->Q_Requisicao->locate(QStringLiteral("NUMERO_REQUISICAO"), 1011.0));
    report::Report::previewRunner = [](report::Report&) { throw std::runtime_error("impressora indisponível"); };
    modal.setDriver([&](QWidget* w) {
        if (w == detalhe) {
            detalhe->B_Print->click();
            // The click must return normally here: the exception goes to the hook and does not
            // pass through the driver.
            EXPECT_TRUE(detalhe->findChildren<TF_Imprime_Requisicao*>().isEmpty()) << "the report is freed";
        }
        return int(ui::mrCancel);
    });
    detalhe->AlteraRegistro(lista->Q_Requisicao);
    // Exactly one entry: the failure is reported, and not a second time on the way out of the
    // windows.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("impressora indisponível"))) << erros[0].toStdString();
}

}  // namespace
