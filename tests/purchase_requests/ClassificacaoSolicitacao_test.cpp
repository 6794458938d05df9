// The accounting classification of a purchase request (commitment or
// account, cost object) on the list dataset's row, without a window.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>

#include "database/U_Rotinas.h"
#include "platform/ui/Refusal.h"
#include "purchase_requests/ClassificacaoSolicitacao.h"
#include "purchase_requests/SolicitacaoFixture.h"

namespace {

using solicitacao::ContextoClassificacao;
using solicitacao::EstadoObjetoCusto;

// Exercises the classification rules by calling the solicitacao functions directly on a row and
// its context. SetUp obtains the row and points the context at three bare widgets, so a refusal's
// focus can be compared by address. A test writes fields with set, calls one function, then reads
// the row back with get, runs a returned search through codigos, or catches the thrown refusal
// with recusa. Row and context live through a whole table loop, so a case inherits whatever an
// earlier case left unless it sets the field again.
class ClassificacaoTest : public SolicitacaoTest {
protected:
    // The base SetUp runs before linhaNova is asked for a row. The context holds plain pointers to
    // widgets that are members of the same fixture, so they stay valid for as long as the context
    // is used.
    void SetUp() override {
        SolicitacaoTest::SetUp();
        material.setObjectName(QStringLiteral("material"));
        empenho.setObjectName(QStringLiteral("empenho"));
        objetoCusto.setObjectName(QStringLiteral("objetoCusto"));
        contexto.campoMaterial = &material;
        contexto.campoEmpenho = &empenho;
        contexto.campoObjetoCusto = &objetoCusto;
        linha = &linhaNova();
    }

    void set(const char* campo, const QVariant& v) { linha->fieldByName(QString::fromLatin1(campo)).setValue(v); }
    QVariant get(const char* campo) const { return linha->fieldByName(QString::fromLatin1(campo)).value(); }

    // The first column of a search list as codes, sorted.
    static QList<int> codigos(const solicitacao::Pesquisa& p) {
        // QList equality depends on order, so sorting keeps the expected lists independent of the
        // order the search uses; that order is therefore not checked. Duplicates stay in the list,
        // so a search that returned an account twice would fail the comparison.
        auto q = AbreConsulta(p.sql, p.parametros);
        QList<int> c;
        for (q->first(); !q->eof(); q->next()) c << static_cast<int>(q->field(0).asInteger());
        std::sort(c.begin(), c.end());
        return c;
    }

    // The refusal a call throws (fails the test when none).
    template <typename F>
    ui::Refusal recusa(F&& f) {
        // Only ui::Refusal is caught; another exception type leaves the helper and fails the test
        // through GoogleTest. The refusal is returned by value because the caught object ends with
        // its handler.
        try {
            f();
        } catch (const ui::Refusal& r) {
            return r;
        }
        // ADD_FAILURE records the failure without returning, which a function with a return value
        // needs: the fatal macros only work in void functions. The blank refusal that follows lets
        // the caller go on to its own checks.
        ADD_FAILURE() << "not refused";
        return ui::Refusal(ui::MsgKind::Plain, {}, {});
    }

    // Widgets can only be constructed once a QApplication exists, and GoogleTest builds a new
    // fixture for each test, so the application object must be there before the first test starts.
    QWidget material, empenho, objetoCusto;
    ContextoClassificacao contexto;
    // Points at the row linhaNova returns by reference; the fixture does not delete it.
    db::Query* linha = nullptr;
};

// An account's cost-object rules applied to the row.
TEST_F(ClassificacaoTest, AccountRulesFillLockOrClearTheCostObject) {
    struct Caso {
        double conta;
        const char* aprovado;
        QVariant objeto;
        QVariant descricao;
        EstadoObjetoCusto estado;
    };
    // Each case starts from cost object 504 without a description. So 500 for account 3101 shows a
    // replacement, 504 for 3102 shows the value being left alone, and null for 3103 shows a
    // clearing.
    const Caso casos[] = {
        {3101, "", 500, QStringLiteral("Administração"), EstadoObjetoCusto::Travado},  // one linked: filled
        {3102, "", 504, QVariant(), EstadoObjetoCusto::Editavel},                     // several: the user chooses
        {3104, "", 504, QVariant(), EstadoObjetoCusto::Editavel},                     // needed, none linked
        {3102, "S", 504, QVariant(), EstadoObjetoCusto::Travado},                     // approved: read-only
        {3103, "", QVariant(), QVariant(), EstadoObjetoCusto::Travado},               // none needed: cleared
        {9999, "", QVariant(), QVariant(), EstadoObjetoCusto::Travado},               // unknown account: cleared
    };
    for (const Caso& c : casos) {
        // All three fields are written again for every account, because verificaContaContabil
        // changes the row in place and the next case would otherwise start from the previous
        // result.
        SCOPED_TRACE(c.conta);
        set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 504);
        set("DESC_OBJETO_CUSTO_ORCAMENTO", QVariant());
        set("APROVADO", QString::fromLatin1(c.aprovado));
        // The return value only tells whether the cost object may be edited; the new value goes
        // into the row. The two are independent: approved account 3102 returns Travado and still
        // keeps 504.
        EXPECT_EQ(solicitacao::verificaContaContabil(*linha, c.conta), c.estado);
        EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO"), c.objeto);
        EXPECT_EQ(get("DESC_OBJETO_CUSTO_ORCAMENTO"), c.descricao);
    }
}

TEST_F(ClassificacaoTest, AccountsOfABranchAreThoseOfItsCompany) {
    // Account 3102 is found for company 3 but not for company 2. The result also shows that the
    // commitment code asked for, 3102, and the account code returned, 1002, are different numbers.
    const auto matriz = solicitacao::contaContabil(3102, 3);
    EXPECT_TRUE(matriz.existe);
    EXPECT_EQ(matriz.possuiObjetoCusto, 2);
    EXPECT_EQ(matriz.codigoContaContabil.toInt(), 1002);
    EXPECT_FALSE(solicitacao::contaContabil(3102, 2).existe);
}

TEST_F(ClassificacaoTest, AStoredRowIsPutIntoEditOnlyWhenSomethingChanges) {
    set("DESC_OBJETO_CUSTO_ORCAMENTO", QStringLiteral("Administração"));
    // Posting brings the row back to Browse, so an Edit state seen later can only come from
    // verificaContaContabil. The description was set first so that both values the rule for 3101
    // would fill are already in place.
    linha->post();
    ASSERT_EQ(linha->state(), db::DataSetState::Browse);
    solicitacao::verificaContaContabil(*linha, 3101);  // already 500
    EXPECT_EQ(linha->state(), db::DataSetState::Browse);
    // Account 3103 takes no cost object, so the stored 500 has to be cleared and the row must
    // enter Edit for that. The function leaves the change unposted.
    solicitacao::verificaContaContabil(*linha, 3103);
    EXPECT_EQ(linha->state(), db::DataSetState::Edit);
    EXPECT_TRUE(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").isNull());
}

// Which accounts a material's group may use: its configured ones, or every
// active financial analytic account of the company.
TEST_F(ClassificacaoTest, CommitmentSearchListsTheAccountsTheGroupMayUse) {
    // The flag must be on for this table: the group and company limits below are those of the
    // unified chart, and the last check turns it off to compare.
    contexto.planoContasUnificado = true;
    struct Caso {
        double material;
        double empresa;
        QList<int> contas;
    };
    const Caso casos[] = {
        {213, 1, {3102, 3104}},                         // configured commitments of the group
        {100, 1, {3101}},                               // the group's own commitment
        {212, 1, {1150, 1160, 3101, 3102, 3103, 3104}}, // nothing configured: every eligible account
        {212, 3, {1150, 1160, 3101, 3102, 3103, 3104}}, // a branch: its company's accounts
        {212, 2, {3201}},
    };
    for (const Caso& c : casos) {
        // Packs both keys into one number for the failure trace: material 213 with company 1 shows
        // as 2131.
        SCOPED_TRACE(c.material * 10 + c.empresa);
        set("CODIGO_MATERIAL", c.material);
        set("CODIGO_EMPRESA", c.empresa);
        EXPECT_EQ(codigos(solicitacao::pesquisaEmpenho(*linha, contexto)), c.contas);
    }
    // The row still holds the last case, material 212 and company 2, yet 3101 to 3104 now appear
    // beside 3201. Without the unified chart the company does not narrow the list, and 3100, which
    // no unified case lists, is offered too.
    contexto.planoContasUnificado = false;
    EXPECT_EQ(codigos(solicitacao::pesquisaEmpenho(*linha, contexto)),
              (QList<int>{1150, 1160, 3100, 3101, 3102, 3103, 3104, 3201}));
}

TEST_F(ClassificacaoTest, CommitmentSearchWantsAMaterial) {
    set("CODIGO_MATERIAL", QVariant());
    // The search refuses before it hands back any query, because the list depends on the
    // material's group. The focus goes to the material field, the one to fill in, and not to the
    // commitment field that asked for the search.
    const ui::Refusal r = recusa([&] { solicitacao::pesquisaEmpenho(*linha, contexto); });
    EXPECT_EQ(r.text(), QStringLiteral("Material deve ser informado antes de selecionar o empenho!"));
    EXPECT_EQ(r.kind(), ui::MsgKind::Warning);
    EXPECT_EQ(r.focus(), &material);
}

TEST_F(ClassificacaoTest, CostObjectSearchListsTheUsersOnesLimitedByTheAccount) {
    // With no account limiting the list, 503 and 504 still do not appear; 503 is the one the exit
    // test below refuses as inactive.
    EXPECT_EQ(codigos(solicitacao::pesquisaObjetoCusto(*linha, contexto)), (QList<int>{500, 501, 502}));
    contexto.planoContasUnificado = true;
    set("CODIGO_EMPENHO", 3102);  // several linked: only those
    EXPECT_EQ(codigos(solicitacao::pesquisaObjetoCusto(*linha, contexto)), (QList<int>{501, 502}));
    set("CODIGO_EMPENHO", 3104);  // none linked: all of the user's
    EXPECT_EQ(codigos(solicitacao::pesquisaObjetoCusto(*linha, contexto)), (QList<int>{500, 501, 502}));
    set("CODIGO_EMPENHO", 3101);  // one linked: filled before the list opens
    set("CODIGO_OBJETO_CUSTO_ORCAMENTO", QVariant());
    // The returned search is ignored here because the call itself is under test: with a single
    // linked cost object it writes 500 into the row before a list is shown.
    solicitacao::pesquisaObjetoCusto(*linha, contexto);
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 500);
}

TEST_F(ClassificacaoTest, CommitmentFromTheMaterialsGroup) {
    struct Caso {
        double material;
        int tipo;
        QVariant antes;
        QVariant depois;
    };
    // Commitment 3103 is in the row before each case, so 3103 afterwards means nothing was
    // defaulted. The type decides for material 213: a stock request takes 3102, a direct one keeps
    // what it had.
    const Caso casos[] = {
        {100, 1, 3103, 3101},       // stock: the first eligible account
        {213, 1, 3103, 3102},       // stock, even with configured commitments
        {100, 2, 3103, 3101},       // direct: the only eligible one
        {213, 2, 3103, 3103},       // direct with configured commitments: nothing defaulted
        {212, 2, 3103, 3103},       // direct, several eligible: nothing defaulted
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.material * 10 + c.tipo);
        set("CODIGO_MATERIAL", c.material);
        set("TIPO", c.tipo);
        set("CODIGO_EMPENHO", c.antes);
        solicitacao::empenhoDoMaterial(*linha, contexto);
        EXPECT_EQ(get("CODIGO_EMPENHO"), c.depois);
    }
    // The last two cases default nothing and leave the description alone, so the text checked
    // after the loop is still the one written when material 100 was given 3101.
    EXPECT_EQ(get("DESCRICAO_EMPENHO").toString(), QStringLiteral("Material de Escritório"));  // the exit ran for 100
}

TEST_F(ClassificacaoTest, CommitmentOfARequestRaisedFromAnItem) {
    struct Caso {
        double material;
        QVariant antes;
        QVariant depois;
        QVariant descricao;
    };
    // The fallback differs from empenhoDoMaterial: for material 213 that function defaults a stock
    // request to 3102, while this one replaces 3103 with 3104. A group without a commitment of its
    // own clears code and description together.
    const Caso casos[] = {
        {213, 3102, 3102, QStringLiteral("Manutenção Predial")},      // configured for the group: kept
        {213, 3103, 3104, QStringLiteral("Limpeza e Conservação")},   // else the group's own
        {212, 3103, QVariant(), QVariant()},                          // the group has none: cleared
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.material);
        set("CODIGO_MATERIAL", c.material);
        set("CODIGO_EMPENHO", c.antes);
        solicitacao::empenhoDaSolicitacaoCriada(*linha);
        EXPECT_EQ(get("CODIGO_EMPENHO"), c.depois);
        EXPECT_EQ(get("DESCRICAO_EMPENHO"), c.descricao);
    }
}

// Every message of the commitment field's exit.
TEST_F(ClassificacaoTest, CommitmentExitRefusals) {
    // Company 4 has no accounts at all, which is a different refusal from company 2, which has
    // 3201 but not 3101. The last two cases of the table tell the two apart.
    exec(QStringLiteral("INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'Sem Contas Ltda')"));
    struct Caso {
        bool unificado;
        QVariant material;
        double empresa;
        const char* texto;
        QString mensagem;
        ui::MsgKind tipo;
        QWidget* foco;
    };
    // The comparison is exact, including the carriage return, and the material and group names
    // inside the text must match the MATERIAL and GRUPO values the loop writes into the row.
    const QString configuradas = QStringLiteral(
        "Conta contábil inválida para o material informado (Material: Detergente).\rSó serão permitidas o uso das "
        "contas contábeis configuradas na aba \"Consumo\" do cadastro do grupo deste material(Grupo: Limpeza).");
    const Caso casos[] = {
        {false, QVariant(), 1, "3101", QStringLiteral("Material deve ser informado antes de selecionar o empenho !"),
         ui::MsgKind::Warning, &material},
        {true, QVariant(), 1, "3101",
         QStringLiteral("Material deve ser informado antes de selecionar  a Conta contábil !"), ui::MsgKind::Warning,
         &material},
        {false, 100, 1, "9999", QStringLiteral("Empenho Inexistente !"), ui::MsgKind::Error, &empenho},
        {true, 100, 1, "9999", QStringLiteral("Conta contábil inexistente !"), ui::MsgKind::Error, &empenho},
        {false, 100, 1, "abc", QStringLiteral("Empenho Inexistente !"), ui::MsgKind::Error, &empenho},
        {false, 100, 1, "3105", QStringLiteral("Empenho Desativado!!"), ui::MsgKind::Warning, &empenho},
        {true, 213, 1, "3103", configuradas, ui::MsgKind::Warning, &empenho},
        {true, 212, 2, "3101", QStringLiteral("Conta contábil inválida para esta empresa"), ui::MsgKind::Warning, &empenho},
        {true, 212, 4, "3101", QStringLiteral("Código conta contábil informado não existe"), ui::MsgKind::Warning, &empenho},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The flag selects the wording for the same situation: unknown code 9999 is an Empenho
        // without the unified chart and a Conta contábil with it. The type is then set to 2, since
        // a stock request is not checked on exit.
        contexto.planoContasUnificado = c.unificado;
        set("TIPO", 2);
        set("CODIGO_MATERIAL", c.material);
        set("MATERIAL", QStringLiteral("Detergente"));
        set("GRUPO", QStringLiteral("Limpeza"));
        set("CODIGO_EMPRESA", c.empresa);
        set("CODIGO_EMPENHO", QString::fromLatin1(c.texto).toDouble());
        set("DESCRICAO_EMPENHO", QStringLiteral("antiga"));
        const ui::Refusal r = recusa([&] { solicitacao::saidaEmpenho(*linha, QString::fromLatin1(c.texto), contexto); });
        EXPECT_EQ(r.text(), c.mensagem);
        EXPECT_EQ(r.kind(), c.tipo);
        EXPECT_EQ(r.focus(), c.foco);
    }
}

TEST_F(ClassificacaoTest, CommitmentExitAcceptsAndTakesTheGroupsCostObject) {
    set("TIPO", 2);
    set("CODIGO_MATERIAL", 213);
    set("CODIGO_EMPENHO", 3102);
    // Account 3102 has two linked cost objects, 501 and 502, so the account alone could not settle
    // on 501; without the unified chart it comes from the material's group.
    solicitacao::saidaEmpenho(*linha, QStringLiteral("3102"), contexto);
    EXPECT_EQ(get("DESCRICAO_EMPENHO").toString(), QStringLiteral("Manutenção Predial"));
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 501);
    EXPECT_EQ(get("DESC_OBJETO_CUSTO_ORCAMENTO").toString(), QStringLiteral("Manutenção"));

    // Under the unified chart the account's rules decide the cost object.
    contexto.planoContasUnificado = true;
    set("CODIGO_MATERIAL", 100);
    set("CODIGO_EMPENHO", 3101);
    set("CODIGO_OBJETO_CUSTO_ORCAMENTO", 502);
    // The 502 just written is replaced by 500, the only cost object linked to 3101, so a value
    // already present does not protect the field from the account's rule.
    solicitacao::saidaEmpenho(*linha, QStringLiteral("3101"), contexto);
    EXPECT_EQ(get("CODIGO_OBJETO_CUSTO_ORCAMENTO").toInt(), 500);
}

TEST_F(ClassificacaoTest, CommitmentOfAStockRequestIsNotCheckedOnExit) {
    set("TIPO", 1);
    set("CODIGO_MATERIAL", QVariant());
    // No material and code 9999 would each be refused for a direct request. Here the call must
    // simply return, since a thrown refusal would fail the test, and the row keeps 3101 because
    // the typed text is not copied into it.
    solicitacao::saidaEmpenho(*linha, QStringLiteral("9999"), contexto);
    EXPECT_EQ(get("CODIGO_EMPENHO").toInt(), 3101);
}

TEST_F(ClassificacaoTest, CostObjectExit) {
    struct Caso {
        const char* texto;
        QString mensagem;
        ui::MsgKind tipo;
    };
    const Caso casos[] = {
        {"9999", QStringLiteral("Objeto de Custo Inexistente !"), ui::MsgKind::Error},
        {"x1", QStringLiteral("Objeto de Custo Inexistente !"), ui::MsgKind::Error},
        {"503", QStringLiteral("Objeto de Custo não esta Ativo!!"), ui::MsgKind::Warning},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Text that is not a number, such as "x1", gets the same answer as an unknown code, while
        // an existing but inactive cost object gets a warning instead of an error.
        const ui::Refusal r = recusa([&] { solicitacao::saidaObjetoCusto(*linha, QString::fromLatin1(c.texto), contexto); });
        EXPECT_EQ(r.text(), c.mensagem);
        EXPECT_EQ(r.kind(), c.tipo);
        EXPECT_EQ(r.focus(), &objetoCusto);
    }
    solicitacao::saidaObjetoCusto(*linha, QStringLiteral("502"), contexto);
    EXPECT_EQ(get("DESC_OBJETO_CUSTO_ORCAMENTO").toString(), QStringLiteral("Produção"));
    contexto.classificacaoVisivel = false;
    solicitacao::saidaObjetoCusto(*linha, QStringLiteral("9999"), contexto);  // hidden box: not checked
}

TEST_F(ClassificacaoTest, MayTheUserChangeTheCommitment) {
    // The user name is stored in lower case and asked for in upper case, so the check for EVA
    // passes only if case is ignored. The second update grants the permission itself.
    exec(QStringLiteral("UPDATE ORBEX_RH.FUNCIONARIO SET USERNAME = 'eva' WHERE CODIGO_FUNCIONARIO = 5"));
    exec(QStringLiteral("UPDATE ORBEX_RH.FUNCIONARIO SET ALTERAR_EMPENHO_SOLICIT_COMPRA = 1 WHERE CODIGO_FUNCIONARIO = 5"));
    EXPECT_TRUE(solicitacao::podeAlterarEmpenho(QStringLiteral("ANA")));
    EXPECT_TRUE(solicitacao::podeAlterarEmpenho(QStringLiteral("EVA")));  // names compared without case
    EXPECT_FALSE(solicitacao::podeAlterarEmpenho(QStringLiteral("BRUNO")));
    EXPECT_FALSE(solicitacao::podeAlterarEmpenho(QStringLiteral("ZECA")));  // no employee
}

}  // namespace
