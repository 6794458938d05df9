// The rules of a requisition item run on an item row and a context alone,
// without a window: the defaults of a new row, the checks of a save in their
// order (each refusing with its message and kind, nothing of the item
// stored), the warehouse and accounting rules and the lookups' statements,
// under both accounting set-ups.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <set>
#include <stdexcept>

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/Refusal.h"
#include "requisitions/ItemFixture.h"

namespace {

using Altera = std::function<void(ItemTest&)>;

// An empty altera means that the material alone is enough to be refused. plano picks the
// accounting set-up, on which both the rules applied and the wording of the messages depend.
struct Recusa {
    const char* nome;
    int plano;  // plano_contas_unificado
    double material;
    Altera altera;
    ui::MsgKind tipo;
    QString texto;
};

// Adds to the item fixture the two steps that tests repeat: saving an item that must be refused,
// and reading the codes a lookup offers.
class VerificaItem : public ItemTest {
public:
    // Saves a new item of `material` in requisition 1001 after `altera`;
    // returns the refusal (fails the test when it is saved or stopped by
    // something else).
    ui::Refusal recusada(double material, const Altera& altera) {
        // The change comes after novoItem so that it overrides the values given to the new row.
        // The context is not reset here, so what the caller set in it applies. After a refusal the
        // row and the header are left as they stand, for the caller to inspect, correct and save
        // again, or cancel.
        abre(1001);
        novoItem(material);
        if (altera) altera(*this);
        try {
            grava();
        } catch (const ui::Refusal& r) {
            return r;
        }
        // ADD_FAILURE is used because FAIL returns without a value, which this function may not
        // do. The empty refusal below merely satisfies the return type.
        ADD_FAILURE() << "saved";
        return ui::Refusal(ui::MsgKind::Information, {}, {});
    }

    // The values of result column 2 of a lookup.
    std::set<double> codigos(const requisicao::Pesquisa& p) {
        // The lookup is run as a plain statement: its text is split into the lines setSql takes,
        // and each parameter is bound by its name before opening. Columns count from 0, so
        // field(1) is column 2. Being a set, the result ignores row order and repeated codes.
        db::Query q;
        q.setSql(p.sql.split(QLatin1Char('\n')));
        for (auto it = p.parametros.begin(); it != p.parametros.end(); ++it) q.paramByName(it.key()).setValue(it.value());
        q.open();
        std::set<double> r;
        for (q.first(); !q.eof(); q.next()) r.insert(q.field(1).asFloat());
        return r;
    }
};

// Works on the item row, while the header has its own changes in the cases that need them. The
// name pointer is kept, not copied, so it must be a literal.
Altera campo(const char* nome, QVariant v) {
    return [nome, v](ItemTest& t) { t.itens.fieldByName(QString::fromUtf8(nome)).setValue(v); };
}
// Copies the steps for the same reason as any stored initializer_list: its elements are gone by
// the time the returned function runs.
Altera e(std::initializer_list<Altera> passos) {
    std::vector<Altera> todos(passos);
    return [todos](ItemTest& t) {
        for (const Altera& a : todos) a(t);
    };
}
Altera empenho(double codigo) { return campo("CODIGO_EMPENHO", codigo); }
// Takes a variant so that a case can also clear the cost object with QVariant(). empenho takes a
// double, so the case without a commitment goes through campo instead.
Altera objeto(QVariant codigo) { return campo("CODIGO_OBJETO_CUSTO", codigo); }
// Changes the context and not the row, so it outlasts the item; a loop that uses it has to set
// pedeBem back.
Altera pedeBem() {
    return [](ItemTest& t) { t.contexto.pedeBem = true; };
}
// Sets the code and the id together, because a save clears an id that comes without its code.
Altera bem(double codigo, double id) { return e({campo("CODIGO_BEM", codigo), campo("ID_BEM", id)}); }

const QString kSemPermissaoObjeto =
    QStringLiteral("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !");
const QString kEmpenhoDoObjeto = QStringLiteral("Empenho inválido para o material e objeto de custo informado !");
const QString kContaInvalida = QStringLiteral(
    "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
    "configurá-la no cadastro de Plano de Contas! ");
// The tail of a message that begins with the kind and number of the account: "Empenho 706" under
// separate commitments, "Conta Contábil 702" under the unified plan.
const QString kNaoPermitido = QStringLiteral(" não cadastrado no grupo de família do material ou não permitido para o usuário!");

// Each case breaks one rule on an item that is otherwise fit to save. Besides the message, the
// loop checks that the refusal leaves no item in the table and no transaction open.
TEST_F(VerificaItem, EveryCheckRefusesWithItsMessageAndStoresNothing) {
    // The same commitment may meet different rules in the two set-ups. For material 100, 702 is
    // refused together with the cost object under plan 0 but as an account not allowed for the
    // group under plan 1; 706 is a warning about the group under plan 0 and an invalid account
    // under plan 1. In the stock case 1,500 less 2 reserved leaves 1,498, short of the 2,000
    // asked. Material 107 has a quota: cost object 503 has none of it and 501 has used its own up.
    const Recusa casos[] = {
        {"unit the material is not known in", 0, 100, campo("CODIGO_UNIDADE_DIGITADA", QStringLiteral("KG")),
         ui::MsgKind::Error, QStringLiteral("Unidade medida inválida para o material informado !")},
        {"no cost object where the movement type demands one", 0, 100,
         e({objeto(QVariant()),
            [](ItemTest& t) {
                // The demand for a cost object is read from the header row, which must be in edit
                // state to take the value. The cancel of the header at the end of the loop takes
                // it back.
                t.cabecalho.edit();
                t.cabecalho.fieldByName(QStringLiteral("REQUER_OBJETO_CUSTO")).setValue(1.0);
            }}),
         ui::MsgKind::Error,
         QStringLiteral("Atenção! Para este tipo de movimentação escolhida, é obrigatório informar o Objeto de Custo!")},
        {"cost object of nobody the user is", 0, 100, objeto(502.0), ui::MsgKind::Error, kSemPermissaoObjeto},
        {"warehouse the company may not pick", 0, 100, campo("CODIGO_ALMOXARIFADO", 12.0), ui::MsgKind::Error,
         QStringLiteral("ATENÇÃO: O almoxarifado 12 não pertence a empresa 1, ou não pertence ao material 100! Por "
                        "favor, verifique! ")},
        {"warehouse whose stock record is inactive", 0, 101, campo("CODIGO_ALMOXARIFADO", 11.0), ui::MsgKind::Error,
         QStringLiteral("Operação não permitida! Almoxarifado 11 desativado para o Material 101! Verifique o cadastro "
                        "de Materiais!")},
        {"more than the available stock", 0, 100, campo("QUANTIDADE_DIGITADA", 2000.0), ui::MsgKind::Information,
         QStringLiteral("Quantidade de estoque insuficiente! (Saldo Estoque: 1.500,000; Reservado: 2,000; "
                        "Disponível: 1.498,000)")},
        {"blocked material", 0, 105, {}, ui::MsgKind::Error,
         QStringLiteral("Não é possível realizar esta operação com um material bloqueado !")},
        {"unknown commitment", 0, 100, empenho(999), ui::MsgKind::Error, QStringLiteral("Empenho inválido !")},
        {"no commitment", 0, 100, campo("CODIGO_EMPENHO", QVariant()), ui::MsgKind::Error,
         QStringLiteral("Empenho inválido !")},
        {"commitment not registered for the group", 0, 100, empenho(702), ui::MsgKind::Error, kEmpenhoDoObjeto},
        {"commitment not registered for the cost object", 0, 100, objeto(503.0), ui::MsgKind::Error, kEmpenhoDoObjeto},
        {"asset asked and not chosen", 0, 100, pedeBem(), ui::MsgKind::Warning,
         QStringLiteral("É obrigatório a escolha de um bem.!")},
        {"asset written off", 0, 100, e({pedeBem(), bem(9003, 903)}), ui::MsgKind::Error,
         QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Bem informado já foi baixado. Por favor verifique.")},
        {"cost object of an asset written off", 0, 107, e({pedeBem(), bem(9000, 900), objeto(503.0)}),
         ui::MsgKind::Error,
         QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Objeto de Custo informado está vinculado a um Bem que já foi "
                        "baixado. Por favor verifique.")},
        {"no quota for the cost object", 0, 107, objeto(503.0), ui::MsgKind::Error,
         QStringLiteral("Atençäo! Este material não possui cota para o Objeto de Custo informado! ")},
        {"quota spent", 0, 107, objeto(501.0), ui::MsgKind::Error,
         QStringLiteral("Atençäo! Este material atingiu a cota de consumo para o Objeto de Custo informado! ")},
        {"cost object outside the account's apportionment", 1, 100, empenho(704), ui::MsgKind::Error,
         QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ")},
        {"account of another company", 1, 100, empenho(705), ui::MsgKind::Error, kContaInvalida},
        {"synthetic account", 1, 100, empenho(699), ui::MsgKind::Error, kContaInvalida},
        {"commitment that is not financial", 1, 100, empenho(706), ui::MsgKind::Error, kContaInvalida},
        {"not a material", 0, 108, {}, ui::MsgKind::Error, QStringLiteral("Código do Material inválido! ")},
        {"commitment not allowed for the group", 0, 100, empenho(706), ui::MsgKind::Warning,
         QStringLiteral("Empenho 706") + kNaoPermitido},
        {"account not allowed for the group", 1, 100, empenho(702), ui::MsgKind::Warning,
         QStringLiteral("Conta Contábil 702") + kNaoPermitido},
    };
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set for every case, since the set-up chosen by the case before would otherwise remain,
        // and likewise the request for an asset on the next line.
        planoUnificado(c.plano);
        contexto.pedeBem = false;
        const ui::Refusal r = recusada(c.material, c.altera);
        EXPECT_EQ(r.text(), c.texto);
        EXPECT_EQ(r.kind(), c.tipo);
        // An item refusal carries the standard caption of its kind, unlike the header checks,
        // which use one caption throughout.
        EXPECT_EQ(r.caption(), ui::MessageDialogs::defaultCaption(c.tipo));
        // The row is still being inserted, so the user could correct it and save again.
        EXPECT_EQ(itens.state(), db::DataSetState::Insert);
        EXPECT_FALSE(itemGravado(1001, c.material));
        EXPECT_FALSE(itens.database().inTransaction());
        // The item is closed before the header, and both are left without changes for the next
        // case to open them afresh.
        itens.cancel();
        cabecalho.cancel();
    }
}

// Runs the same item through both set-ups, to show that the stored quantities and values do not
// depend on the accounting plan.
TEST_F(VerificaItem, AnItemPassingEveryCheckIsStoredUnderBothSetUps) {
    for (int plano : {0, 1}) {
        SCOPED_TRACE(plano);
        planoUnificado(plano);
        abre(1001);
        novoItem(100);
        define("QUANTIDADE_DIGITADA", 2.0);
        // The quantity is typed in CX and stored in the material's own unit: 2 typed become 20
        // requested, so one CX of material 100 holds 10.
        define("CODIGO_UNIDADE_DIGITADA", QStringLiteral("CX"));
        define("ID_BEM", 900.0);  // without its code: cleared
        grava();
        EXPECT_TRUE(item("ID_BEM").isNull());
        EXPECT_TRUE(itemGravado(1001, 100));
        // Read back by a separate statement, so the converted quantity is checked in the table and
        // not merely in the edited row.
        EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE_REQUISITADA FROM ORBEX_MAT.ITEM_REQUISICAO WHERE "
                                       "NUMERO_REQUISICAO = 1001 AND CODIGO_MATERIAL = 100"))
                      .toDouble(),
                  20);
        // A save by ANA approves nothing; BRUNO's save in the approver test stores an approved
        // quantity.
        EXPECT_EQ(item("QUANTIDADE_APROVADA").toDouble(), 0);
        EXPECT_EQ(item("CODIGO_OBJETO_CUSTO").toDouble(), 500);
        EXPECT_EQ(item("Descricao Almoxarifado").toString(), QStringLiteral("Almoxarifado Central"));
        // The average cost is 7700 / 1540 = 5, and it applies to the converted 20 and not to the
        // typed 2, giving 100.
        EXPECT_DOUBLE_EQ(item("VALOR_SAIDA").toDouble(), 20 * 5.0);  // average cost (7500 + 200) / 1540
        // Clears the item so that the second set-up inserts material 100 into requisition 1001
        // again from the same start.
        exec(QStringLiteral("DELETE FROM ORBEX_MAT.ITEM_REQUISICAO WHERE NUMERO_REQUISICAO = 1001"));
    }
}

// Quantity 0 is not answered with a Refusal but with an ordinary exception, which carries the text
// for the error dialog.
TEST_F(VerificaItem, TheQuantityCheckRaisesAnErrorForTheErrorDialog) {
    abre(1001);
    novoItem(100);
    define("QUANTIDADE_DIGITADA", 0.0);
    // tentaGravar hands back what the save threw, or null if it went through, so the type can be
    // examined by throwing it again.
    const std::exception_ptr erro = tentaGravar();
    ASSERT_TRUE(erro);
    // The Abort handler stands first: handlers are tried in order, and an abort must be told apart
    // from an error that has a message to show.
    try {
        std::rethrow_exception(erro);
    } catch (const db::Abort&) {
        FAIL() << "a silent abort";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Falha na conversão de unidade ! Verifique a unidade de medida informada.");
    }
    EXPECT_FALSE(itemGravado(1001, 100));
}

// The check itself knows no window; it passes on the control that the context names for the asset.
TEST_F(VerificaItem, ARefusalSendsTheUserToTheControlTheContextNames) {
    QLineEdit campoBem;
    contexto.pedeBem = true;
    contexto.campoBem = &campoBem;
    // The item is refused for want of an asset because pedeBem is set and the row has none. No
    // change of the row is needed.
    EXPECT_EQ(recusada(100, {}).focus(), &campoBem);
}

// Approval is recorded in the requisition before the cost object is checked, and it is not undone
// when that check refuses the item.
TEST_F(VerificaItem, TheApproverIsRecordedAndStaysWhenALaterCheckRefuses) {
    // The user is changed in two places, the session and the context, and the two must agree.
    entraComo(QStringLiteral("BRUNO"));
    contexto.usuario = QStringLiteral("BRUNO");
    // BRUNO has no cost object of his own: the default 0 is refused after
    // the approval was recorded.
    const ui::Refusal r = recusada(100, {});
    EXPECT_EQ(r.text(), kSemPermissaoObjeto);
    // The approver is already in the table although the item was refused, and the open header row
    // shows the same name, so that screen and database do not differ.
    EXPECT_EQ(valor(QStringLiteral("SELECT AUTORIZANTE FROM ORBEX_MAT.REQUISICAO WHERE NUMERO_REQUISICAO = 1001")),
              QVariant(QStringLiteral("BRUNO")));
    EXPECT_EQ(cabecalho.fieldByName(QStringLiteral("AUTORIZANTE")).asString(), QStringLiteral("BRUNO"));
    // The header is left in edit state, ready for the next attempt.
    EXPECT_EQ(cabecalho.state(), db::DataSetState::Edit);
    EXPECT_FALSE(itemGravado(1001, 100));

    // Goes on with the row that recusada left open. The 0 BRUNO started with was refused, but no
    // cost object at all is accepted, because this movement type does not demand one. As the user
    // approves, the item is stored with 5 approved.
    define("CODIGO_OBJETO_CUSTO", QVariant());
    grava();
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE_APROVADA FROM ORBEX_MAT.ITEM_REQUISICAO WHERE "
                                   "NUMERO_REQUISICAO = 1001 AND CODIGO_MATERIAL = 100"))
                  .toDouble(),
              5);
}

// Both saves would be refused if stock were checked without regard to the requisition's situation
// or the material's own setting.
TEST_F(VerificaItem, StockIsCheckedOnlyWhereItCanRunShort) {
    // An attended requisition takes no stock.
    abre(1004);
    novoItem(104);
    // Material 104 has 10 in stock, so 50 would be refused in an open requisition.
    define("QUANTIDADE_DIGITADA", 50.0);
    grava();
    EXPECT_TRUE(itemGravado(1004, 104));

    // A material that may go negative.
    abre(1001);
    novoItem(103);
    define("CODIGO_UNIDADE_DIGITADA", QStringLiteral("KG"));
    grava();
    EXPECT_TRUE(itemGravado(1001, 103));
}

// The stock of material 104 is 10. The first requisition reserves 6, which leaves 4 for the
// second, so its 6 are refused even though the balance alone would cover them.
TEST_F(VerificaItem, TwoRequisitionsReserveStockAgainstEachOther) {
    abre(1001);
    novoItem(104);
    define("QUANTIDADE_DIGITADA", 6.0);
    grava();

    abre(1002);
    novoItem(104);
    define("QUANTIDADE_DIGITADA", 6.0);
    try {
        grava();
        FAIL() << "saved";
    } catch (const ui::Refusal& r) {
        EXPECT_EQ(r.text(), QStringLiteral("Quantidade de estoque insuficiente! (Saldo Estoque: 10,000; Reservado: "
                                           "6,000; Disponível: 4,000)"));
    }
    // Gives up the refused row before the other requisition is opened.
    itens.cancel();

    // The requisition's own reservation is not counted against it.
    abre(1001);
    // Raises the item from 6 to 9. Without its own reservation 10 are available and 9 fit; had the
    // 6 been counted, only 4 would be left and the save would be refused.
    itens.edit();
    define("QUANTIDADE_DIGITADA", 9.0);
    grava();
}

// Quota use is worked out again at every save from the cost object then in the row, leaving out
// what the row itself already holds.
TEST_F(VerificaItem, TheQuotaIsReadForTheRowBeingPosted) {
    // An approved item of another open requisition holds 10 of the 10 of
    // cost object 500 in December.
    exec(QStringLiteral("INSERT INTO ORBEX_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_MATERIAL,"
                        " CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, QUANTIDADE_REQUISITADA, QUANTIDADE_APROVADA,"
                        " QUANTIDADE_DIGITADA, CODIGO_UNIDADE_DIGITADA, CODIGO_EMPENHO) VALUES"
                        " (2026, 1003, 107, 10, 500, 10, 10, 10, 'UN', 700)"));
    // All 10 are taken by requisition 1003, so even a quantity of 1 is too much.
    const ui::Refusal r = recusada(107, campo("QUANTIDADE_DIGITADA", 1.0));
    EXPECT_EQ(r.text(), QStringLiteral("Atençäo! Este material atingiu a cota de consumo para o Objeto de Custo informado! "));
    itens.cancel();

    // The approved item itself may still be changed within what it holds.
    abre(1003);
    // This row holds the whole quota itself. If its own 10 were counted as used by others, no
    // change to it could be saved.
    itens.edit();
    define("CODIGO_EMPENHO", 700.0);
    // The row was inserted by a statement and not through novoItem, so the quota control is
    // switched on by hand for the check to apply.
    define("CONTROLA_COTA_CONSUMO", 1.0);
    grava();

    // Another cost object with a quota left, after cost object 501 (spent)
    // was tried on the same row.
    exec(QStringLiteral("DELETE FROM ORBEX_MAT.ITEM_REQUISICAO WHERE NUMERO_REQUISICAO = 1003"));
    // With the item of 1003 deleted, the quota of cost object 500 is free again.
    abre(1001);
    novoItem(107);
    define("CODIGO_OBJETO_CUSTO", 501.0);
    // tentaGravar returns the exception, which must not be null here. The row stays in insert
    // state, so the next line can change the cost object and save the same row again; a quota
    // remembered from 501 would make that second save fail.
    EXPECT_TRUE(tentaGravar());
    define("CODIGO_OBJETO_CUSTO", 500.0);
    grava();
    EXPECT_TRUE(itemGravado(1001, 107));
}

// Covers what a row receives on append alone, before a material is chosen and without saving. The
// four parts differ in the context, the header or the user.
TEST_F(VerificaItem, NewItemDefaults) {
    abre(1001);
    itens.append();
    EXPECT_EQ(item("CODIGO_OBJETO_CUSTO").toDouble(), 500);  // ANA's own
    EXPECT_EQ(item("ANO_REQUISICAO").toDouble(), 2026);
    EXPECT_EQ(item("NUMERO_REQUISICAO").toDouble(), 1001);
    EXPECT_EQ(item("QUANTIDADE_APROVADA").toDouble(), 0);
    // Outside a transfer the warehouse stays empty, because it depends on the material, which is
    // not known yet.
    EXPECT_TRUE(item("CODIGO_ALMOXARIFADO").isNull());
    // The creating user is copied from the header and not taken from the current user.
    EXPECT_EQ(item("USUARIO_CRIACAO"), cabecalho.fieldByName(QStringLiteral("USUARIO_CRIACAO")).value());
    itens.cancel();

    // An employee requisition takes the employee's cost object.
    contexto.funcionario = 3;
    // The kind F is set in the open header row without posting it, which is enough because the
    // defaults read the row as it stands. Employee 3 leads to cost object 501 in place of ANA's
    // own 500.
    cabecalho.edit();
    cabecalho.fieldByName(QStringLiteral("TIPO_REQUISICAO")).setValue(QStringLiteral("F"));
    itens.append();
    EXPECT_EQ(item("CODIGO_OBJETO_CUSTO").toDouble(), 501);
    itens.cancel();
    // The header and the employee are put back so that the parts below start from an ordinary
    // requisition again.
    cabecalho.cancel();
    contexto.funcionario = 0;

    // A transfer takes the origin warehouse; the header's asset is carried.
    contexto.transferencia = true;
    // Requisition 1011 has origin warehouse 10. In a transfer the goods leave from there whatever
    // the material, so the warehouse can be filled in at once.
    abre(1011);
    cabecalho.edit();
    cabecalho.fieldByName(QStringLiteral("CODIGO_BEM")).setValue(9000.0);
    cabecalho.fieldByName(QStringLiteral("DESCRICAO_BEM")).setValue(QStringLiteral("Caminhão Basculante"));
    itens.append();
    EXPECT_EQ(item("CODIGO_ALMOXARIFADO").toDouble(), 10);
    EXPECT_EQ(item("Descricao Almoxarifado").toString(), QStringLiteral("Almoxarifado Central"));
    EXPECT_EQ(item("CODIGO_BEM").toDouble(), 9000);
    EXPECT_EQ(item("DESCRICAO_BEM").toString(), QStringLiteral("Caminhão Basculante"));
    itens.cancel();

    // A user without a cost object starts with 0.
    entraComo(QStringLiteral("BRUNO"));
    contexto.usuario = QStringLiteral("BRUNO");
    contexto.transferencia = false;
    abre(1001);
    itens.append();
    // The default is 0 and not null. Left as it is, it is refused on saving for lack of
    // permission.
    EXPECT_EQ(item("CODIGO_OBJETO_CUSTO").toDouble(), 0);
}

// Fixes the order of choice: the material's own warehouse if it belongs to the company, then the
// first one stocking the material there, then the central one. The own warehouse of material 101
// is 20, in company 2, so company 1 gets 10 while company 2 gets 20.
TEST_F(VerificaItem, DefaultWarehouse) {
    const struct {
        const char* nome;
        double material, empresa;
        QVariant codigo;
        QString nomeAlmoxarifado, mensagem;
    } casos[] = {
        {"own warehouse", 100, 1, 11.0, QStringLiteral("Almoxarifado Oficina"), {}},
        {"own warehouse in another company: the first stocked", 101, 1, 10.0, QStringLiteral("Almoxarifado Central"), {}},
        {"own warehouse of that company", 101, 2, 20.0, QStringLiteral("Almoxarifado Beta"), {}},
        {"stocked nowhere: the central", 102, 1, 10.0, QStringLiteral("Almoxarifado Central"), {}},
        {"none", 102, 4, {}, {},
         QStringLiteral("Este material não possui almoxarifado cadastrado para a empresa 4!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const requisicao::AlmoxarifadoPadrao r = requisicao::almoxarifadoPadrao(c.material, c.empresa);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.nome, c.nomeAlmoxarifado);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // Having no warehouse for the company yields a message but does not ask the caller to
        // stop.
        EXPECT_FALSE(r.interrompe);
    }
}

// An accepted warehouse returns its name and no message, a refused one a message and no name.
TEST_F(VerificaItem, WarehouseCheck) {
    const QString naoPertence = QStringLiteral(
        "ATENÇÃO: O almoxarifado %1 não pertence a empresa 1, ou não pertence ao material %2! Por favor, verifique! ");
    // Warehouse 12 is closed to company 1, 20 belongs to another company, and 10 does not stock
    // material 102; these share one text. Warehouse 11 does have a record for material 101 but an
    // inactive one, which gets a text of its own.
    const struct {
        double almoxarifado, material;
        QString nome, mensagem;
    } casos[] = {
        {10, 100, QStringLiteral("Almoxarifado Central"), {}},
        {12, 100, {}, naoPertence.arg(12).arg(100)},
        {20, 101, {}, naoPertence.arg(20).arg(101)},
        {10, 102, {}, naoPertence.arg(10).arg(102)},
        {11, 101, {},
         QStringLiteral("Operação não permitida! Almoxarifado 11 desativado para o Material 101! Verifique o cadastro "
                        "de Materiais!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.almoxarifado);
        // The order of the arguments is warehouse, company, material. They are plain numbers, so
        // the compiler would not notice a swap.
        const requisicao::ResultadoAlmoxarifado r = requisicao::validaAlmoxarifado(c.almoxarifado, 1, c.material);
        EXPECT_EQ(r.nome, c.nome);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
}

// Under the unified plan the account may set, clear or leave the cost object of the open row. The
// loop calls the rule directly, and the last part shows that a save applies it too.
TEST_F(VerificaItem, TheAccountDecidesTheCostObjectOfTheRow) {
    planoUnificado(1);
    const struct {
        double empenho;
        bool existe;
        QVariant objeto;
        QString descricao;
    } casos[] = {
        {702, true, 501.0, QStringLiteral("Manutenção")},  // one apportionment cost object fixes it
        {703, true, QVariant(), QString()},                // takes no cost object
        {700, true, 500.0, QString()},                     // no apportionment: kept
        {704, true, 500.0, QString()},                     // two: kept for the save to judge
        {705, false, 500.0, QString()},                    // account of another company: nothing decided
    };
    abre(1001);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empenho);
        itens.first();
        itens.append();
        // Makes sure that each account starts from ANA's 500, so a 500 found afterwards means that
        // the value was left alone.
        EXPECT_EQ(item("CODIGO_OBJETO_CUSTO").toDouble(), 500);
        const requisicao::ContaContabil conta = requisicao::verificaContaContabil(itens, contexto, c.empenho);
        EXPECT_EQ(conta.existe, c.existe);
        // Compared as variants, so that a cleared cost object is told apart from a 0.
        EXPECT_EQ(item("CODIGO_OBJETO_CUSTO"), c.objeto);
        EXPECT_EQ(item("Descrição Objeto Custo").toString(), c.descricao);
        itens.cancel();
    }
    // Saved under the account that takes no cost object, the item has none;
    // under the one with a single apportionment cost object, that one.
    novoItem(100);
    // The new item comes with a cost object, and the save under account 703 removes it.
    define("CODIGO_EMPENHO", 703.0);
    grava();
    EXPECT_TRUE(item("CODIGO_OBJETO_CUSTO").isNull());
    novoItem(106);
    // Account 702 is the one allowed for the group of material 106 and is refused for material
    // 100, hence the other material.
    define("CODIGO_EMPENHO", 702.0);
    grava();
    EXPECT_EQ(item("CODIGO_OBJETO_CUSTO").toDouble(), 501);
}

// This check runs when the user leaves the field in the window, on the typed text, so it also has
// to deal with blank input. The wording follows the accounting set-up, and a refusal leads back to
// the commitment field.
TEST_F(VerificaItem, CommitmentCheckOfTheItemWindow) {
    QLineEdit campoEmpenho;
    contexto.campoEmpenho = &campoEmpenho;
    const QString naoCadastrado = QStringLiteral(
        " não cadastrado no grupo de família do material, não visível no módulo financeiro ou não permitido para o "
        "usuário!");
    // Text made of spaces counts as blank. 701 exists but is inactive and has its own message,
    // while an unknown number such as 999 and one outside the group share another. 702 is refused
    // for material 100 and accepted for 106, whose group has it as its fixed commitment.
    const struct {
        int plano;
        QString empenho;
        double material;
        QString mensagem;  // empty: accepted
    } casos[] = {
        {0, QString(), 100, QStringLiteral("Informar Empenho!")},
        {1, QStringLiteral(" "), 100, QStringLiteral("Informar Conta Contábil!")},
        {0, QStringLiteral("701"), 100, QStringLiteral("Empenho Desativado!!")},
        {0, QStringLiteral("999"), 100, QStringLiteral("Empenho") + naoCadastrado},
        {0, QStringLiteral("702"), 100, QStringLiteral("Empenho") + naoCadastrado},
        {0, QStringLiteral("700"), 100, {}},
        // The group's fixed commitment alone, as the lookup offers it.
        {0, QStringLiteral("702"), 106, {}},
        {1, QStringLiteral("702"), 106, {}},
        {1, QStringLiteral("705"), 100, QStringLiteral("Conta Contábil") + naoCadastrado},
        {1, QStringLiteral("700"), 100, {}},
    };
    abre(1001);
    for (const auto& c : casos) {
        SCOPED_TRACE((c.empenho + QStringLiteral(" / ") + QString::number(c.material)).toStdString());
        planoUnificado(c.plano);
        novoItem(c.material);
        // Keeps the row in step with the typed text, as it would be in the window: blank text
        // becomes null and not 0.
        define("CODIGO_EMPENHO", c.empenho.trimmed().isEmpty() ? QVariant() : QVariant(c.empenho.toDouble()));
        try {
            requisicao::validaContaContabil(itens, contexto, c.empenho, QString::number(c.material));
            EXPECT_TRUE(c.mensagem.isEmpty()) << "accepted";
        } catch (const ui::Refusal& r) {
            EXPECT_EQ(r.text(), c.mensagem);
            // These refusals are all warnings, including the unknown commitment that a save
            // reports as an error.
            EXPECT_EQ(r.kind(), ui::MsgKind::Warning);
            EXPECT_EQ(r.focus(), &campoEmpenho);
        }
        itens.cancel();
    }
    novoItem(106);
    define("CODIGO_EMPENHO", 702.0);
    // Accepting the commitment also writes its description to the row, for the window to show.
    requisicao::validaContaContabil(itens, contexto, QStringLiteral("702"), QStringLiteral("106"));
    EXPECT_EQ(item("DESCRICAO_EMPENHO").toString(), QStringLiteral("Ferramentas"));
}

// Ties the lookups to the checks: a code the user can pick should not be refused afterwards for
// the same reason. A rule changed on one side has to be changed on the other.
TEST_F(VerificaItem, LookupsOfferWhatTheChecksAccept) {
    using S = std::set<double>;
    // The expected sets stand in parentheses because the preprocessor does not treat braces as
    // grouping and would split the macro's arguments at their commas.
    EXPECT_EQ(codigos(requisicao::pesquisaEmpenhos(100, 1, 0)), (S{700, 703, 704, 705}));
    EXPECT_EQ(codigos(requisicao::pesquisaEmpenhos(106, 1, 0)), (S{702}));
    // Analytic accounts of the company, or of the company it is a branch of.
    EXPECT_EQ(codigos(requisicao::pesquisaEmpenhos(100, 1, 1)), (S{700, 703, 704}));
    // Company 2 is offered the accounts of company 1, and company 3 only its own 705.
    EXPECT_EQ(codigos(requisicao::pesquisaEmpenhos(100, 2, 1)), (S{700, 703, 704}));
    EXPECT_EQ(codigos(requisicao::pesquisaEmpenhos(100, 3, 1)), (S{705}));

    contexto.planoContasUnificado = 0;
    // Under plan 0 the cost objects are those registered for the commitment. 503 is missing here,
    // just as the save refuses it with commitment 700.
    EXPECT_EQ(codigos(requisicao::pesquisaObjetosCusto(contexto, 100, 700, {})), (S{500, 501}));
    // Without a commitment there is nothing to register against, so the lookup is empty rather
    // than unrestricted.
    EXPECT_EQ(codigos(requisicao::pesquisaObjetosCusto(contexto, 100, QVariant(), {})), S{});
    contexto.planoContasUnificado = 1;
    // Account 704 has an apportionment of 501 and 503, so ANA's own 500 is not offered; that is
    // why saving 704 with the default cost object is refused.
    EXPECT_EQ(codigos(requisicao::pesquisaObjetosCusto(contexto, 100, 704, requisicao::contaContabil(704, 1))),
              (S{501, 503}));
    // Account 700 has no apportionment and leaves the choice to the user's permissions. 502 is
    // absent, being the one ANA is refused.
    EXPECT_EQ(codigos(requisicao::pesquisaObjetosCusto(contexto, 100, 700, requisicao::contaContabil(700, 1))),
              (S{500, 501, 503}));

    // Warehouse 11 is left out for material 101, where its stock record is inactive, and offered
    // for material 100; 12 is not offered to company 1.
    EXPECT_EQ(codigos(requisicao::pesquisaAlmoxarifados(101, 1)), (S{10}));
    EXPECT_EQ(codigos(requisicao::pesquisaAlmoxarifados(100, 1)), (S{10, 11}));
}

}  // namespace
