/*
 * Fills in a new purchase request and decides whether an edited one may be saved. A save runs some
 * twenty numbered checks in a fixed order over the current row; they read the database, may write
 * derived values into the row, and stop at the first failure by throwing. Later checks rely on
 * rows and values that earlier ones obtained, so the order is part of the logic. The row's values
 * are recorded before the checks and put back if anything is thrown, while a passed save keeps
 * what the checks wrote.
 */
#include "purchase_requests/VerificaSolicitacao.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "database/U_Rotinas.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/LocalClock.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/Refusal.h"
#include "purchase_requests/ClassificacaoSolicitacao.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"

namespace solicitacao {
namespace {

using Parametros = QList<QPair<QString, QVariant>>;

// Ends the check by throwing, so code after a call can rely on the tested condition, for example
// on a row being present. The field in foco goes with the refusal; null means that no field is
// named.
[[noreturn]] void recusa(ui::MsgKind tipo, const QString& texto, QWidget* foco = nullptr) {
    throw ui::Refusal(tipo, ui::MessageDialogs::defaultCaption(tipo), texto, foco);
}

// Returns the row's own field, not a copy, so setting a value through it changes the row being
// saved.
db::Field& campo(db::Query& q, const char* nome) { return q.fieldByName(QString::fromLatin1(nome)); }
QVariant valor(db::Query& q, const char* nome) { return campo(q, nome).value(); }
// Null and blank text count as empty, but a code of 0 does not: its text is "0". Where 0 also
// means "not given", as for the requester, the caller tests it separately.
bool vazio(const db::Field& f) { return f.isNull() || f.asString().trimmed().isEmpty(); }
// A code as the user reads it (codes are whole numbers).
QString codigo(const db::Field& f) { return f.isNull() ? QString() : QString::number(f.asInteger()); }

// A pending figure as the detail window shows it: zero when it has no digit
// other than 0 ("0,00", "0.00", empty).
bool ehZero(const QString& texto) {
    // Separators and signs are passed over, so the decimal style does not matter: "0,00" ends the
    // loop and gives true, while "0,50" stops at the 5 and gives false.
    for (const QChar c : texto)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}

// Needs the row of statement B, which names both family and group. Checks 5 and 10 share it, so
// the user reads one text whichever of them finds the group inactive.
QString mensagemGrupoDesativado(const db::Query& b) {
    return QStringLiteral("Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = ") +
           codigo(b.fieldByName(QStringLiteral("codigo_familia"))) + QStringLiteral(" - ") +
           b.fieldByName(QStringLiteral("familia")).asString() + QStringLiteral("; GRUPO = ") +
           codigo(b.fieldByName(QStringLiteral("codigo_grupo"))) + QStringLiteral(" - ") +
           b.fieldByName(QStringLiteral("grupo")).asString() + QStringLiteral(")");
}

// The state of the checks of one save: the row, its context and what the
// checks read once.
class Verificacao {
public:
    // Keeps references to the row and the context, not copies; both must outlive the checks.
    Verificacao(db::Query& q, const ContextoSolicitacao& c) : q_(q), c_(c) {}

    // Check 4 loads the group row that check 10 needs for its message, and check 8 loads the
    // purchase row from which check 11 derives the approval. Check 16 can fill in the account of a
    // stock request, so check 19 asks for a missing one only after it. The question to the user
    // comes last, when nothing else can refuse the save.
    void executa() {
        materialNoAlmoxarifado();   // 1
        almoxarifadoDaEmpresa();    // 2
        if (materialBloqueado(valor(q_, "CODIGO_MATERIAL")))  // 3
            recusa(ui::MsgKind::Error,
                   QStringLiteral("Não é possível realizar esta operação com um material bloqueado !"), material());
        grupoPermitido();           // 4, 5
        tipoDoMaterial();           // 6
        unidadeDeCompra();          // 7
        liberacaoDeCompra();        // 8, 9
        grupoAtivo();               // 10
        aprovacao();                // 11
        objetoCustoDoUsuario();     // 12
        permissaoObjetoCusto();     // 13
        if (campo(q_, "QUANTIDADE").asFloat() <= 0)  // 14
            recusa(ui::MsgKind::Error, QStringLiteral("A quantidade deve ser maior ZERO !"), c_.campoQuantidade);
        contaContabilDoEmpenho();   // 15
        classificacaoDeEstoque();   // 16
        saidaDoEmpenho();           // 17
        previsaoDeEntrega();        // 18
        empenhoInformado();         // 19
        if (vazio(campo(q_, "CODIGO_FUNCIONARIO")) || campo(q_, "CODIGO_FUNCIONARIO").asFloat() == 0)  // 20
            recusa(ui::MsgKind::Error, QStringLiteral("Precisa digitar Solicitante !"), c_.campoSolicitante);
        estoqueNoAlmoxarifado();    // 21
        pendencias();               // 22
        // Copied at the end because checks 12, 15 and 16 may fill, clear or replace the budget
        // cost object; an earlier copy could hold an outdated code.
        campo(q_, "CODIGO_OBJETO_CUSTO").setValue(valor(q_, "CODIGO_OBJETO_CUSTO_ORCAMENTO"));
    }

private:
    QWidget* material() const { return c_.campoMaterial; }
    bool tipoEstoque() const { return campo(q_, "TIPO").asFloat() == 1; }
    // Both conditions are needed: a unified chart of accounts has no effect on checks 12 and 15
    // while the classification is hidden from the user.
    bool classificacaoUnificada() const { return c_.planoContasUnificado && c_.classificacaoVisivel; }
    QString usuario() const { return c_.usuario.isEmpty() ? UsuarioDoBanco() : c_.usuario; }

    // Applies only when write-off is in use, and the statement it runs differs between stock and
    // other requests. Check 21 looks at material and warehouse again without either condition.
    void materialNoAlmoxarifado() {
        if (!c_.utilizaBaixa) return;
        auto a = AbreConsulta(sql::checaA(tipoEstoque()),
                              {{QStringLiteral("COD_MATERIAL"), valor(q_, "CODIGO_MATERIAL")},
                               {QStringLiteral("codigo_almoxarifado"), valor(q_, "CODIGO_ALMOXARIFADO")}});
        if (a->isEmpty())
            recusa(ui::MsgKind::Information,
                   QStringLiteral("Material não pertence ao almoxarifado informado, verifique!"), material());
    }

    void almoxarifadoDaEmpresa() {
        const db::Field& almoxarifado = campo(q_, "CODIGO_ALMOXARIFADO");
        const db::Field& empresa = campo(q_, "CODIGO_EMPRESA");
        // With no warehouse or no company chosen (0 or less) there is no pair to compare, so the
        // check passes.
        if (almoxarifado.asFloat() <= 0 || empresa.asFloat() <= 0) return;
        auto w = AbreConsulta(sql::kChecaW, {{QStringLiteral("CODIGO_EMPRESA"), empresa.value()},
                                             {QStringLiteral("CODIGO_ALMOXARIFADO"), almoxarifado.value()}});
        if (w->isEmpty())
            recusa(ui::MsgKind::Error, QStringLiteral("O Almoxarifado deve pertencer a Empresa selecionada !"));
    }

    void grupoPermitido() {
        // The result stays in grupo_ because check 10 builds its message from it after this check
        // has proved that it holds a row.
        grupo_ = AbreConsulta(sql::kChecaB,
                              {{QStringLiteral("CODIGO_MATERIAL"), campo(q_, "CODIGO_MATERIAL").asInteger()}});
        if (grupo_->isEmpty())
            recusa(ui::MsgKind::Error, QStringLiteral("Material inexistente ou não permitido!"), material());
        // An unknown state (null) is not "inactive" here; check 10 asks for an
        // active group.
        const db::Field& ativo = grupo_->fieldByName(QStringLiteral("grupo_ativo"));
        if (!ativo.isNull() && ativo.asFloat() == 0)
            recusa(ui::MsgKind::Error, mensagemGrupoDesativado(*grupo_), material());
    }

    void tipoDoMaterial() {
        auto t = AbreConsulta(sql::kChecaT, {{QStringLiteral("material"), valor(q_, "CODIGO_MATERIAL")}});
        // Only one combination is refused: a direct application material on a stock request. A
        // stock material passes with either type, and a material for which the statement gives no
        // row counts as not direct.
        const bool aplicacaoDireta = !t->isEmpty() && t->fieldByName(QStringLiteral("aplicacao_direta")).asFloat() == 1;
        if (aplicacaoDireta && tipoEstoque())
            recusa(ui::MsgKind::Error,
                   QStringLiteral("Material imcompatível com o tipo de solicitação\rPara o tipo de soliticação:\r1) "
                                  "ESTOQUE: somente serão aceitos materiais de estoque\r2) APLICAÇÃO DIRETA: Aceita "
                                  "materiais de estoque e materiais de aplicação direta"),
                   material());
    }

    void unidadeDeCompra() {
        auto u = AbreConsulta(sql::kChecaU, {{QStringLiteral("material"), valor(q_, "CODIGO_MATERIAL")}});
        if (u->isEmpty())
            recusa(ui::MsgKind::Error, QStringLiteral("ATENÇÃO: Este material não possui uma unidade conversão default !"),
                   material());
        // Replaces whatever unit the row held by the material's default one, so the quantity is
        // saved in that unit.
        campo(q_, "CODIGO_UNIDADE_MEDIDA").setValue(u->field(0).value());
    }

    void liberacaoDeCompra() {
        compra_ = AbreConsulta(sql::kChecaC, {{QStringLiteral("material"), valor(q_, "CODIGO_MATERIAL")}});
        // A missing row and a row without a Data_visto are refused alike. After this line compra_
        // holds a row, which the next test and check 11 read without asking again.
        if (compra_->isEmpty() || compra_->fieldByName(QStringLiteral("Data_visto")).isNull())
            recusa(ui::MsgKind::Error,
                   QStringLiteral("ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato "
                                  "com o Departamento de Compras."),
                   material());
        if (compra_->fieldByName(QStringLiteral("EFETUA_COMPRA")).asFloat() == 0)
            recusa(ui::MsgKind::Error,
                   QStringLiteral("ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para "
                                  "compra ! "),
                   material());
    }

    void grupoAtivo() {
        auto k = AbreConsulta(sql::kChecaK, {{QStringLiteral("CODIGO_MATERIAL"), valor(q_, "CODIGO_MATERIAL")}});
        // Unlike check 5, which lets an unknown state through, this one needs the statement to
        // return a row. It reads grupo_, so it must not move ahead of grupoPermitido.
        if (k->isEmpty()) recusa(ui::MsgKind::Error, mensagemGrupoDesativado(*grupo_), material());
    }

    void aprovacao() {
        db::Field& aprovado = campo(q_, "APROVADO");
        if (q_.state() == db::DataSetState::Edit) {
            // Somebody may have approved or rejected it meanwhile.
            auto r = AbreConsulta(sql::kChecaR,
                                  {{QStringLiteral("ano_solicitacao"), campo(q_, "ANO_SOLICITACAO").oldValue()},
                                   {QStringLiteral("numero_solicitacao"), campo(q_, "NUMERO_SOLICITACAO").oldValue()}});
            if (!r->isEmpty()) aprovado.setValue(r->field(0).value());
        }
        // A decision already made is kept; the material's rule below is used only while the
        // approval is empty, as on a new request.
        if (!vazio(aprovado)) return;
        const double confirma = compra_->fieldByName(QStringLiteral("CONFIRMA_COMPRA")).asFloat();
        // CONFIRMA_COMPRA 0 means that no confirmation is needed: the request is approved at once
        // ("S") and dated. With 1 it waits as "P" and gets no approval date; another value leaves
        // the approval empty.
        if (confirma == 0) {
            aprovado.setAsString(QStringLiteral("S"));
            const QDateTime servidor = compra_->fieldByName(QStringLiteral("Data_Aprovacao")).asDateTime();
            // The day comes from statement C rather than from this computer's clock, and the time
            // is cut off: an approval at 14:37 is stored as 00:00 of that day.
            campo(q_, "DATA_APROVACAO").setValue(QDateTime(servidor.date(), QTime(0, 0)));
        } else if (confirma == 1) {
            aprovado.setAsString(QStringLiteral("P"));
        }
    }

    void objetoCustoDoUsuario() {
        if (!classificacaoUnificada()) return;
        auto d = AbreConsulta(sql::kChecaD, {{QStringLiteral("codigo_empenho"), valor(q_, "CODIGO_EMPENHO")},
                                             {QStringLiteral("codigo_empresa"), valor(q_, "CODIGO_EMPRESA")}});
        db::Field& objeto = campo(q_, "CODIGO_OBJETO_CUSTO_ORCAMENTO");
        // Fills a gap and never replaces a choice: it goes on only when statement D answers 1 for
        // the account and company and the cost object is still empty.
        if (d->isEmpty() || d->field(0).asFloat() != 1 || !vazio(objeto)) return;
        auto f = AbreConsulta(sql::kFuncionario, {{QStringLiteral("username"), usuario()}});
        // A user without an employee row is not refused here and the cost object stays empty; an
        // employee row without a cost object is refused just below.
        if (f->isEmpty()) return;
        const db::Field& doFuncionario = f->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
        if (doFuncionario.isNull())
            recusa(ui::MsgKind::Error,
                   QStringLiteral("ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!"),
                   c_.campoObjetoCusto);
        objeto.setValue(doFuncionario.value());
    }

    void permissaoObjetoCusto() {
        const db::Field& objeto = campo(q_, "CODIGO_OBJETO_CUSTO_ORCAMENTO");
        if (vazio(objeto) || !c_.classificacaoVisivel) return;
        // A stock request is charged to its warehouse's cost object (check
        // 16), whatever the field holds: the user chose nothing to check.
        // That is also the value an earlier save of the request stored.
        if (tipoEstoque() && !objetoDoAlmoxarifado().isNull()) return;
        // Asked for the user of the context or, when that is empty, the database user, so the
        // permission is tested for the same person from whom check 12 takes the default.
        auto e = AbreConsulta(sql::kChecaE, {{QStringLiteral("Codigo_Objeto_Custo"), objeto.value()},
                                             {QStringLiteral("username"), usuario()}});
        if (e->isEmpty())
            recusa(ui::MsgKind::Error,
                   QStringLiteral("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !"),
                   c_.campoObjetoCusto);
    }

    void contaContabilDoEmpenho() {
        if (!classificacaoUnificada()) return;
        const QVariant empenho = valor(q_, "CODIGO_EMPENHO");
        // The caller's own handling of the account rules takes precedence over the shared
        // function. Either way the rules run before the cost object is tested, so the tests below
        // see the field as the rules left it.
        if (c_.verificaContaContabil)
            c_.verificaContaContabil(empenho);
        else
            verificaContaContabil(q_, empenho);
        const ContaContabil conta = contaContabil(empenho, valor(q_, "CODIGO_EMPRESA"));
        db::Field& objeto = campo(q_, "CODIGO_OBJETO_CUSTO_ORCAMENTO");
        // The split table limits the cost object of an account that needs
        // one; an account that needs none has its cost object cleared below
        // (and already by the account's rules), so no linked one can pass.
        if (conta.possuiObjetoCusto >= 1 && conta.possuiCentroCusto != 0) {
            // Account and cost object must appear together in the split table; an empty result
            // means that this pair is not allowed.
            auto f = AbreConsulta(sql::kChecaF, {{QStringLiteral("codigo_conta_contabil"), conta.codigoContaContabil},
                                                 {QStringLiteral("codigo_objeto_custo"), objeto.value()}});
            if (f->isEmpty())
                recusa(ui::MsgKind::Error,
                       QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
                       c_.campoObjetoCusto);
        }
        // The test of existe keeps an account that was not found from being taken for one that
        // needs no cost centre, which would erase the user's cost object.
        if (conta.existe && conta.possuiCentroCusto == 0 && !objeto.isNull()) objeto.clear();
        // An empty account is not refused yet: for a stock request check 16 may still supply it,
        // and check 19 refuses it if it is missing after that.
        if (vazio(campo(q_, "CODIGO_EMPENHO"))) return;
        auto g = AbreConsulta(sql::kChecaG, {{QStringLiteral("CODIGO_EMPRESA"), valor(q_, "CODIGO_EMPRESA")},
                                             {QStringLiteral("CODIGO_EMPENHO"), empenho}});
        if (g->isEmpty())
            recusa(ui::MsgKind::Error,
                   QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
                                  "configurá-la no cadastro de Plano de Contas! "),
                   c_.campoEmpenho);
    }

    void classificacaoDeEstoque() {
        // For stock requests the material decides the account and the warehouse the cost object,
        // over what the user typed. The two are independent: when one has no source, the row keeps
        // its value and the other is still set.
        if (!tipoEstoque()) return;
        auto h = AbreConsulta(sql::kChecaH, {{QStringLiteral("codigo_material"), valor(q_, "CODIGO_MATERIAL")},
                                             {QStringLiteral("codigo_empresa"), valor(q_, "CODIGO_EMPRESA")}});
        // The names beside the codes follow them, so the request shows what
        // it is charged to.
        if (!h->isEmpty()) {
            campo(q_, "CODIGO_EMPENHO").setValue(h->field(0).value());
            descreve("DESCRICAO_EMPENHO", QStringLiteral("ORBEX_GER.EMPENHO"), QStringLiteral("codigo_empenho"),
                     h->field(0).value());
        }
        const QVariant objeto = objetoDoAlmoxarifado();
        if (!objeto.isNull()) {
            campo(q_, "CODIGO_OBJETO_CUSTO_ORCAMENTO").setValue(objeto);
            descreve("DESC_OBJETO_CUSTO_ORCAMENTO", QStringLiteral("ORBEX_GER.OBJETO_CUSTO"),
                     QStringLiteral("codigo_objeto_custo"), objeto);
        }
    }

    // The cost object of the row's warehouse (statement O; null when it
    // has none), read once per save.
    const QVariant& objetoDoAlmoxarifado() {
        // The optional tells "not read yet" from "read, and there is none": a null result is
        // stored too, so a warehouse without a cost object is not queried again when check 16
        // follows check 13.
        if (!objetoAlmoxarifado_) {
            auto o = AbreConsulta(sql::kChecaO,
                                  {{QStringLiteral("codigo_almoxarifado"), valor(q_, "CODIGO_ALMOXARIFADO")}});
            objetoAlmoxarifado_ = o->isEmpty() ? QVariant() : o->field(0).value();
        }
        return *objetoAlmoxarifado_;
    }

    // A description column of the row (when the row has it) from its table.
    void descreve(const char* coluna, const QString& tabela, const QString& chave, const QVariant& codigo) {
        // Looked up with findField because the column may be absent from the row; then nothing is
        // read from the table and the code alone is kept.
        db::Field* f = q_.findField(QString::fromLatin1(coluna));
        if (f) f->setValue(BuscaCampo(tabela, QStringLiteral("descricao"), chave, QString(), codigo));
    }

    void saidaDoEmpenho() {
        if (c_.textoEmpenho.trimmed().isEmpty()) return;
        // A handler given by the caller replaces the shared routine completely. Without one, the
        // context is passed on field by field below, so a new member of ContextoClassificacao has
        // to be copied there as well.
        if (c_.saidaEmpenho) return c_.saidaEmpenho();
        ContextoClassificacao cc;
        cc.planoContasUnificado = c_.planoContasUnificado;
        cc.classificacaoVisivel = c_.classificacaoVisivel;
        cc.usuario = c_.usuario;
        cc.verificaContaContabil = c_.verificaContaContabil;
        cc.campoMaterial = c_.campoMaterial;
        cc.campoEmpenho = c_.campoEmpenho;
        cc.campoObjetoCusto = c_.campoObjetoCusto;
        saidaEmpenho(q_, c_.textoEmpenho, cc);
    }

    void previsaoDeEntrega() {
        const QDateTime data = campo(q_, "DATA").asDateTime();
        const QDateTime previsao = campo(q_, "PREVISAO_ENTREGA").asDateTime();
        // Compares days, not times: a request made at 16:20 may ask for delivery on the same day
        // even if that date carries 00:00. A missing delivery date fails the test and appears as
        // an empty text in the message.
        if (previsao.isValid() && previsao.date() >= data.date()) return;
        const QString texto = QStringLiteral("A data de solicitação (%1)\rnão pode ser maior do que a\rdata prevista "
                                             "para entrega (%2).")
                                  .arg(data.isValid() ? data.toString(c_.formatoData) : QString(),
                                       previsao.isValid() ? previsao.toString(c_.formatoData) : QString());
        recusa(ui::MsgKind::Warning, texto, c_.campoPrevisao);
    }

    void empenhoInformado() {
        // With the classification hidden the user could not fill the field in, so its absence is
        // accepted. The plan in use decides only the wording.
        if (!c_.classificacaoVisivel || !vazio(campo(q_, "CODIGO_EMPENHO"))) return;
        recusa(ui::MsgKind::Error, c_.planoContasUnificado ? QStringLiteral("É necessário informar a Conta contábil!")
                                                           : QStringLiteral("É necessário informar o Empenho !"),
               c_.campoEmpenho);
    }

    void estoqueNoAlmoxarifado() {
        auto s = AbreConsulta(sql::kChecaS, {{QStringLiteral("CODIGO_ALMOXARIFADO"), valor(q_, "CODIGO_ALMOXARIFADO")},
                                             {QStringLiteral("CODIGO_MATERIAL"), valor(q_, "CODIGO_MATERIAL")}});
        if (s->isEmpty())
            recusa(ui::MsgKind::Error,
                   QStringLiteral("ATENÇÃO: Almoxarifado não Cadastrado para este Material, Verifique o cadastro de "
                                  "Materiais!"),
                   c_.campoAlmoxarifado);
    }

    void pendencias() {
        // Asked once in the life of a request, when it is inserted; later edits are not held up by
        // it. Figures of "0,00" and "12,50" lead to the question, "0,00" and an empty text do not.
        if (q_.state() != db::DataSetState::Insert) return;
        if (ehZero(c_.solicitacoesPendentes) && ehZero(c_.ordensPendentes)) return;
        if (!ui::MessageDialogs::confirm(QStringLiteral("Já existem Solicitações de Compra/Ordens de Compra pendentes "
                                                        "deste material. Realmente deseja continuar? ")))
            throw db::Abort();
    }

    db::Query& q_;
    const ContextoSolicitacao& c_;
    std::unique_ptr<db::Query> grupo_;   // statement B
    std::unique_ptr<db::Query> compra_;  // statement C
    std::optional<QVariant> objetoAlmoxarifado_;  // statement O
};

// The values of a row's columns, to give the row back as it was.
class ValoresDaLinha {
public:
    explicit ValoresDaLinha(db::Query& q) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            // Keeps a pointer to each field with a copy of its value, so the query has to keep
            // these fields until restaura has run. Calculated fields are left out, as their values
            // follow from the others.
            db::Field& f = q.field(i);
            if (!f.isCalculated()) valores_.push_back({&f, f.value()});
        }
    }
    void restaura() const {
        // Writes back only what differs, so a field that the checks did not change is not set
        // again.
        for (const auto& [f, v] : valores_)
            if (!db::sameValue(f->value(), v)) f->setValue(v);
    }

private:
    std::vector<std::pair<db::Field*, QVariant>> valores_;
};

}  // namespace

bool materialBloqueado(const QVariant& codigoMaterial) {
    auto q = AbreConsulta(sql::kMaterialBloqueado, {{QStringLiteral("CODIGO_MATERIAL"), codigoMaterial}});
    // Blocked means exactly "B" in the first column of the first row; an unknown material gives no
    // row and counts as not blocked.
    return !q->isEmpty() && q->field(0).asString() == QLatin1String("B");
}

void preencheSolicitacaoNova(db::Query& linha, const ContextoNova& contexto) {
    const QString usuario = contexto.usuario.isEmpty() ? UsuarioDoBanco() : contexto.usuario;
    auto funcionario = AbreConsulta(sql::kFuncionario, {{QStringLiteral("username"), usuario}});
    // A user without an employee record still gets a new request, with cost object and requester
    // left as they were; check 20 then asks for the requester on saving.
    if (!funcionario->isEmpty()) {
        const QVariant objeto = funcionario->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value();
        campo(linha, "CODIGO_OBJETO_CUSTO_ORCAMENTO").setValue(objeto);
        // Shown beside the code as soon as the request opens.
        if (db::Field* descricao = linha.findField(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO")))
            descricao->setValue(BuscaCampo(QStringLiteral("ORBEX_GER.OBJETO_CUSTO"), QStringLiteral("descricao"),
                                           QStringLiteral("codigo_objeto_custo"), QString(), objeto));
        campo(linha, "CODIGO_FUNCIONARIO").setValue(funcionario->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).value());
    }
    campo(linha, "PRIORIDADE").setAsFloat(0);
    // A list showing every company passes 0, which is no company a request can belong to, so the
    // current one is used instead.
    campo(linha, "CODIGO_EMPRESA").setAsFloat(contexto.empresaDaLista != 0 ? contexto.empresaDaLista : EmpresaCorrente());
    // Type 1 is a stock request to the checks, so a new request falls under the stock rules unless
    // its type is changed.
    campo(linha, "TIPO").setAsFloat(1);
    auto numero = AbreConsulta(sql::kNumeroSolicitacao);
    campo(linha, "NUMERO_SOLICITACAO").setAsFloat(static_cast<double>(numero->fieldByName(QStringLiteral("NUMERO")).asInteger()));
    // The clock is read once, so year and date cannot fall on different sides of midnight at the
    // turn of the year.
    const QDateTime agora = ui::LocalClock::now();
    campo(linha, "ANO_SOLICITACAO").setAsFloat(agora.date().year());
    campo(linha, "FORMA").setAsFloat(1);
    const QTime hora = agora.time();
    // Drops the milliseconds: 14:05:09.731 is kept as 14:05:09.
    campo(linha, "DATA").setValue(QDateTime(agora.date(), QTime(hora.hour(), hora.minute(), hora.second())));
}

void verificaSolicitacao(db::Query& linha, const ContextoSolicitacao& contexto) {
    // What the checks fill in (unit, approval state, account, cost object)
    // belongs to the row that is written: a refused save gives the row back
    // as the user left it, so the next save starts from the user's values.
    const ValoresDaLinha antes(linha);
    try {
        Verificacao(linha, contexto).executa();
    } catch (...) {
        // Catches every exception, the user's "no" (Abort) and database errors as well as
        // refusals, and rethrows the same one, so the caller can still tell them apart.
        antes.restaura();
        throw;
    }
}

}  // namespace solicitacao
