// The checks of a requisition header before it is saved, run on a header row
// and a context alone, without a window: every check refuses with its
// message, kind and control to focus and leaves the row in edit state, and a
// header that passes them all is completed with what they decide.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <memory>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Refusal.h"
#include "requisitions/RequisicaoFixture.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "requisitions/VerificaCabecalho.h"

namespace {

using Altera = std::function<void(db::Query&)>;
using Contexto = requisicao::ContextoCabecalho;

// Builds a change without making it: the field is written when the returned function runs, which
// must be after the row is in edit or insert state. The name is captured as a bare pointer, so
// pass a string literal; the value is copied.
Altera define(const char* campo, QVariant v) {
    return [campo, v](db::Query& q) { q.fieldByName(QString::fromLatin1(campo)).setValue(v); };
}

// Several changes, in order.
Altera e(std::initializer_list<Altera> passos) {
    // The steps are copied into a vector because the storage behind an initializer_list ends with
    // the full expression that made it, while the returned function runs later. They run in the
    // order given, so a later step on the same field wins.
    std::vector<Altera> todos(passos);
    return [todos](db::Query& q) {
        for (const Altera& a : todos) a(q);
    };
}

// The code is passed as a double, like the other numbers these tests put in the header's fields.
Altera tipo(int t) { return define("CODIGO_TIPO_MOVIMENTACAO", double(t)); }

// The members are public rather than protected because the result checks of the accepted cases
// reach them through a VerificaCabecalho reference, which C++ does not allow for protected members
// from inside a test's derived class.
class VerificaCabecalho : public RequisicaoTest {
public:
    void SetUp() override {
        RequisicaoTest::SetUp();
        contexto.usuario = QStringLiteral("ANA");
        contexto.empresa = 1;
        cabecalho.setDatabaseName(QStringLiteral("Data_Base"));
        cabecalho.setSql(requisicao::sqlRequisicoesMateriais());
        // With cached updates a post keeps the row in the query instead of writing it to the
        // database. That is what lets a case post a header and then drop it with cancelUpdates, so
        // the next case starts from the same data.
        cabecalho.setCachedUpdates(true);
        cabecalho.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
        // The period runs from 60 days back to today. prepara looks for requisitions among the
        // rows this statement returned, so a requisition dated outside the period would not be
        // found.
        cabecalho.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(hoje().addDays(-60).startOfDay());
        cabecalho.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(hoje().startOfDay());
        cabecalho.paramByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setAsString(QStringLiteral("0"));
        cabecalho.paramByName(QStringLiteral("ATENDIDA")).setAsFloat(2);
        cabecalho.paramByName(QStringLiteral("CANCELADA")).setAsFloat(0);
        cabecalho.paramByName(QStringLiteral("EXPIRADA")).setAsFloat(0);
        // The checks run inside post(), and what they throw comes out of the post call. The hook
        // captures this and reads contexto at that moment, so a test may change the context after
        // SetUp and up to the post.
        cabecalho.beforePost = [this](db::Query& q) { requisicao::verificaCabecalho(q, contexto); };
        cabecalho.open();
    }

    // Puts requisition `numero` of 2026 in edit state, or a new header in
    // insert state when `numero` is 0.
    void prepara(int numero) {
        // A new header gets a plain movement type and no employee, requisition kind or company.
        // The last three are left out on purpose, since the accepted cases test that the checks
        // fill them in.
        if (numero == 0) {
            cabecalho.insert();
            cabecalho.fieldByName(QStringLiteral("ANO_REQUISICAO")).setValue(2026.0);
            cabecalho.fieldByName(QStringLiteral("NUMERO_REQUISICAO")).setValue(2001.0);
            cabecalho.fieldByName(QStringLiteral("DATA")).setValue(kHoje());
            cabecalho.fieldByName(QStringLiteral("SOLICITANTE")).setValue(QStringLiteral("ANA"));
            cabecalho.fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(1.0);
            return;
        }
        // ASSERT_TRUE needs a function returning void, and on failure it leaves prepara alone, not
        // the test that called it. The row must be found before edit(), which acts on the current
        // row.
        ASSERT_TRUE(cabecalho.locate(QStringLiteral("NUMERO_REQUISICAO"), double(numero))) << numero;
        cabecalho.edit();
    }

    // Reads the current row, so after a post it shows what the checks wrote as well as what the
    // case set.
    QVariant campo(const char* nome) { return cabecalho.fieldByName(QString::fromLatin1(nome)).value(); }

    Contexto contexto;
    db::Query cabecalho;
};

// One refused header. noContexto is applied to the context before the row is prepared, and altera
// to the row afterwards; the cases that leave out noContexto run with the context as the loop
// resets it.
struct Recusa {
    const char* nome;
    int numero;  // 0: a new header
    Altera altera;
    ui::MsgKind tipo;
    QString texto;
    std::function<void(Contexto&)> noContexto = {};
};

// Each case starts from a header that would otherwise be accepted and spoils it in one respect, so
// the text that comes back identifies the check that refused.
TEST_F(VerificaCabecalho, EveryCheckRefusesWithItsMessageKindAndFocus) {
    // The %1 is the missing side of the transfer; the two cases below fill it with the source or
    // the destination warehouse.
    const QString transferencia = QStringLiteral(
        "Para Requisições com o Tipo de Movimentação Configurado como Transferência é Obrigatório Informar o "
        "%1.\r Por favor verifique!");
    const QString semOs = QStringLiteral(
        "Atenção!\rOrdem de Serviço não Informada!\rInforme a Ordem de Serviço, ou escolha uma Movimentação que não "
        "exija esta informação!");
    const QString destinoComItens = QStringLiteral(
        "O Almoxarifado destino não pode ser modificado, pois existem itens nesta Requisição.\rPara alterar o "
        "Almoxarifado Destino é necessário excluir os Itens");
    const QString tipoInexistente = QStringLiteral("Tipo Movimentação não cadastrada ! ");
    const QString classificacao = QStringLiteral(
        "ATENÇÃO: Deve ser informada um tipo de movimentação com classificação = \"Requisição\" ou \"Transferência\" ! ");
    // Stands for the edit of the detail window. It is declared before the cases so that it
    // outlives the posts in which the context points to it.
    QLineEdit campoOrdem;
    auto pedeOrdem = [&campoOrdem](Contexto& c) {
        c.pedeOrdemIndustrial = true;
        c.campoOrdemIndustrial = &campoOrdem;
    };
    // Requisition 1011 has items and 1001 has none, which decides whether the destination may
    // change. Clearing the destination of 1011 could break two rules, and the expected text fixes
    // that the one about items is judged first. Under movement type 6, order 502 of another
    // company gets the same text as no order at all. The last two cases ask for the order through
    // the context instead of the type, and 0 counts there as not informed.
    const Recusa casos[] = {
        {"destination changed with items", 1011, define("CODIGO_ALMOXARIFADO_DESTINO", 12.0), ui::MsgKind::Warning,
         destinoComItens},
        {"destination cleared with items comes before the transfer check", 1011,
         define("CODIGO_ALMOXARIFADO_DESTINO", QVariant()), ui::MsgKind::Warning, destinoComItens},
        {"transfer without source", 1001, e({tipo(3), define("CODIGO_ALMOXARIFADO_DESTINO", 11.0)}),
         ui::MsgKind::Warning, transferencia.arg(QStringLiteral("Almoxarifado Origem"))},
        {"transfer without destination", 1001, e({tipo(3), define("CODIGO_ALMOXARIFADO_ORIGEM", 10.0)}),
         ui::MsgKind::Warning, transferencia.arg(QStringLiteral("Almoxarifado Destino"))},
        {"transfer to the same warehouse", 1001,
         e({tipo(3), define("CODIGO_ALMOXARIFADO_ORIGEM", 10.0), define("CODIGO_ALMOXARIFADO_DESTINO", 10.0)}),
         ui::MsgKind::Warning,
         QStringLiteral("O Almoxarifado origem não pode ser o mesmo do Almoxaridado destino.\r Por favor verifique!")},
        {"unknown movement type", 1001, tipo(99), ui::MsgKind::Error, tipoInexistente},
        {"no movement type", 1001, define("CODIGO_TIPO_MOVIMENTACAO", QVariant()), ui::MsgKind::Error, tipoInexistente},
        {"an entry", 1001, tipo(50), ui::MsgKind::Error,
         QStringLiteral("ATENÇÃO: Deve ser informada um tipo de movimentação de operação = \"Saída\" ! ")},
        {"an output classified P", 1001, tipo(60), ui::MsgKind::Error, classificacao},
        {"an output without classification", 0, tipo(61), ui::MsgKind::Error, classificacao},
        {"integration document blank", 1001, e({tipo(9), define("DOCUMENTO_INTEGRACAO", QStringLiteral("   "))}),
         ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Deve ser informado o Documento Integração! ")},
        {"fleet order missing", 1001, tipo(5), ui::MsgKind::Warning, semOs},
        {"industrial order missing", 1001, tipo(6), ui::MsgKind::Warning, semOs},
        {"industrial order of another company", 1001, e({tipo(6), define("NUM_OS_MANUTENCAO_INDUSTRIAL", 502.0)}),
         ui::MsgKind::Warning, semOs},
        {"industrial order asked by the detail window", 1001, define("NUM_OS_MANUTENCAO_INDUSTRIAL", QVariant()),
         ui::MsgKind::Warning, QStringLiteral("É necessário informar a Ordem de Serviço de Manutenção Industrial!"),
         pedeOrdem},
        {"industrial order 0 asked by the detail window", 0, define("NUM_OS_MANUTENCAO_INDUSTRIAL", 0.0),
         ui::MsgKind::Warning, QStringLiteral("É necessário informar a Ordem de Serviço de Manutenção Industrial!"),
         pedeOrdem},
    };
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        // The context outlives a case, so both settings are cleared first. Without this, an order
        // asked for by one case would still be demanded in those after it.
        contexto.pedeOrdemIndustrial = false;
        contexto.campoOrdemIndustrial = nullptr;
        if (c.noContexto) c.noContexto(contexto);
        prepara(c.numero);
        c.altera(cabecalho);
        // Only a Refusal is caught; another exception would leave the loop and fail the test.
        try {
            cabecalho.post();
            ADD_FAILURE() << "accepted";
        } catch (const ui::Refusal& r) {
            EXPECT_EQ(r.kind(), c.tipo);
            EXPECT_EQ(r.caption(), QStringLiteral("Atenção"));
            EXPECT_EQ(r.text(), c.texto);
            // The pointer is null except in the cases that set it through noContexto, so this also
            // checks that the other refusals name no control.
            EXPECT_EQ(r.focus(), contexto.campoOrdemIndustrial.data());
        }
        // A refused row stays open for correction: 1011 is still in Edit, a new header (0) still
        // in Insert.
        EXPECT_EQ(cabecalho.state(), c.numero ? db::DataSetState::Edit : db::DataSetState::Insert);
        // Closes the row that the refusal left open, so that the next prepara can move to another
        // one. No pending update may remain, since the post never completed.
        cabecalho.cancel();
        EXPECT_FALSE(cabecalho.updatesPending());
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << "a check shows nothing itself";
}

TEST_F(VerificaCabecalho, AHeaderPassingEveryCheckIsCompletedByThem) {
    // confere looks at the row after the post. It is left empty where being accepted is all the
    // case has to show.
    struct Aceita {
        const char* nome;
        int numero;
        Altera altera;
        std::function<void(VerificaCabecalho&)> confere;
    };
    // Several cases put in a value that the checks must replace or clear. Under type 6, industrial
    // order 501 yields sequential 8001 and document "D" is cleared; under type 9 document "NF 123"
    // survives; the plain type of requisition 1002 loses service order 7001.
    const Aceita casos[] = {
        {"same destination on a requisition with items", 1011, define("CODIGO_ALMOXARIFADO_DESTINO", 11.0),
         [](VerificaCabecalho& t) { EXPECT_EQ(t.campo("CODIGO_ALMOXARIFADO_DESTINO").toDouble(), 11); }},
        {"new destination on a requisition without items", 1001, define("CODIGO_ALMOXARIFADO_DESTINO", 11.0), {}},
        {"transfer between two warehouses", 1001,
         e({tipo(3), define("CODIGO_ALMOXARIFADO_ORIGEM", 10.0), define("CODIGO_ALMOXARIFADO_DESTINO", 11.0)}), {}},
        {"industrial order of the company becomes its sequential", 1001,
         e({tipo(6), define("NUM_OS_MANUTENCAO_INDUSTRIAL", 501.0), define("DOCUMENTO_INTEGRACAO", QStringLiteral("D"))}),
         [](VerificaCabecalho& t) {
             EXPECT_EQ(t.campo("SEQUENCIAL_ORDEM_SERVICO").toDouble(), 8001);
             EXPECT_TRUE(t.campo("DOCUMENTO_INTEGRACAO").isNull()) << "the type does not ask for it";
         }},
        {"a plain type drops the service order", 1002, define("SEQUENCIAL_ORDEM_SERVICO", 7001.0),
         [](VerificaCabecalho& t) { EXPECT_TRUE(t.campo("SEQUENCIAL_ORDEM_SERVICO").isNull()); }},
        {"integration document kept when asked for", 1001,
         e({tipo(9), define("DOCUMENTO_INTEGRACAO", QStringLiteral("NF 123"))}),
         [](VerificaCabecalho& t) { EXPECT_EQ(t.campo("DOCUMENTO_INTEGRACAO").toString(), QStringLiteral("NF 123")); }},
        {"a new header is the window user's, of the list's kind and company", 0, {},
         [](VerificaCabecalho& t) {
             // The employee comes from contexto.usuario, which is ANA, because the row names none.
             // The next case sets employee 3 and keeps it.
             EXPECT_EQ(t.campo("CODIGO_FUNCIONARIO").toDouble(), 1) << "ANA's employee";
             EXPECT_EQ(t.campo("TIPO_REQUISICAO").toString(), QStringLiteral("F"));
             EXPECT_EQ(t.campo("CODIGO_EMPRESA").toDouble(), 2);
         }},
        {"a new header keeps the employee it names", 0, define("CODIGO_FUNCIONARIO", 3.0),
         [](VerificaCabecalho& t) { EXPECT_EQ(t.campo("CODIGO_FUNCIONARIO").toDouble(), 3); }},
    };
    for (const Aceita& c : casos) {
        SCOPED_TRACE(c.nome);
        const bool novo = c.numero == 0;
        // New headers are posted as from a list of employee requisitions, which gives them kind F.
        // Their company is 2 although the query was opened for company 1, so finding 2 in the row
        // proves that it was taken from the context.
        contexto.listaFuncionarios = novo;
        contexto.empresa = novo ? 2 : 1;
        prepara(c.numero);
        // The plain new header has no change of its own, and calling an empty std::function would
        // throw.
        if (c.altera) c.altera(cabecalho);
        EXPECT_NO_THROW(cabecalho.post());
        EXPECT_EQ(cabecalho.state(), db::DataSetState::Browse);
        if (!novo) EXPECT_EQ(campo("TIPO_REQUISICAO").toString(), QStringLiteral("A"));
        if (c.confere) c.confere(*this);
        // The post succeeded, so the row is now a cached update and cancel() would have nothing to
        // undo; cancelUpdates() drops it before the next case reuses the same requisition.
        cabecalho.cancelUpdates();
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Here the window asks for the order, not the movement type. Order 501 is found in the company and
// gives sequential 8001. Order 502 belongs to another company: the header is still accepted, but
// without a sequential, whereas movement type 6 refuses the same number.
TEST_F(VerificaCabecalho, TheIndustrialOrderOfTheDetailWindowIsLookedUpInTheHeadersCompany) {
    QLineEdit campoOrdem;
    contexto.pedeOrdemIndustrial = true;
    contexto.campoOrdemIndustrial = &campoOrdem;
    const struct {
        double numero;
        QVariant sequencial;
    } casos[] = {{501, 8001.0}, {502, QVariant()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        prepara(1001);
        cabecalho.fieldByName(QStringLiteral("NUM_OS_MANUTENCAO_INDUSTRIAL")).setValue(c.numero);
        cabecalho.post();
        EXPECT_EQ(campo("SEQUENCIAL_ORDEM_SERVICO").isNull(), c.sequencial.isNull());
        // Compared only when a sequential is expected, because a null variant converts to 0 and
        // would hide the difference between none and zero.
        if (!c.sequencial.isNull()) EXPECT_EQ(campo("SEQUENCIAL_ORDEM_SERVICO").toDouble(), c.sequencial.toDouble());
        cabecalho.cancelUpdates();
    }
}

}  // namespace
