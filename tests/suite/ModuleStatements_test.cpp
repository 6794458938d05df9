// The module's SQL as its windows run it, prepared on a fresh suite database
// through the driver and its Oracle dialect layer: a statement prepares only
// when every table, column, view, sequence and server function it names
// exists. Oracle's (+) outer joins appear as LEFT JOIN ... ON and "DELETE t"
// as "DELETE FROM t", as the module writes them; statements the module builds
// at run time (search dialogs, filters, lookups by key, markers) appear with
// representative values in their variable parts.
//
// The statements of the windows and routines that exist are read from where
// the code takes them (so a changed statement is the one tested); the others
// are the statements of the windows still to come.
//
// Statements that call business functions of the suite's server packages, or
// read the purchase request session view, name what they wait for. Until it
// exists they are prepared with stand-ins in its place (proving every table
// and column they read) and reported as skipped.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <memory>
#include <string>
#include <vector>

#include "database/SessaoSql.h"
#include "database/U_Rotinas.h"
#include "errors/ErroSql.h"
#include "framework/C_EntryGridComum.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/UpdateSql.h"
#include "purchase_requests/U_Anexos_Solicitacao_Compra_Sql.h"
#include "purchase_requests/U_Detalhe_Solicitacao_Compra_Usuario_Sql.h"
#include "requisitions/U_Aprovar_Requisicao_Novo_Sql.h"
#include "requisitions/U_Consulta_Estoque.h"
#include "requisitions/U_Imprime_Requisicao_Sql.h"
#include "requisitions/U_Item_Requisicao_Novo2_Sql.h"
#include "requisitions/U_Login_Confirmacao.h"
#include "requisitions/U_PesquisaMaterial.h"
#include "requisitions/U_Requisicao_Novo_Detalhe_Sql.h"
#include "requisitions/U_Requisicao_Novo_Sql.h"
#include "requisitions/U_Requisicao_Registros.h"
#include "requisitions/VerificaCabecalho.h"
#include "requisitions/VerificaItemSql.h"
#include "purchase_requests/U_Solicitacao_Compra_Sql.h"
#include "suite/SchemaScripts.h"
#include "suite/ServerObjects.h"
#include "suite/DemoData.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// One row of the statement tables. The parameterized tests below run once for each row of both
// tables, and the demo test walks the rows of the ready table. Rows are written as aggregates in
// field order, so the middle braces hold the needs and an empty pair means the statement waits for
// nothing.
struct ModuleStatement {
    // Doubles as the test's name through statementName, so GoogleTest's rules for parameter names
    // apply: letters, digits and underscores only, not empty, and no two alike in the same table.
    // A space, a dot or a duplicate aborts the run while tests are being registered, before a
    // single statement is prepared.
    const char* name;                // window or routine, then the statement's role
    std::vector<const char*> needs;  // server functions (dotted, lower case) or session views it waits for
    // Some column aliases carry accents, such as "Código", so the encoding matters: fonte writes
    // UTF-8 through toStdString, the raw literals rely on the source being stored as UTF-8, and
    // the tests read the text back with fromStdString, which expects UTF-8 too.
    std::string sql;                 // UTF-8
};

// A statement as the code holds it, one line per entry.
std::string fonte(const QStringList& linhas) { return linhas.join(QLatin1Char('\n')).toStdString(); }

// The approval items statement with one of its fixed filters in place.
QStringList aprovacaoComFiltro(const QString& filtro) {
    // Works on its own copy. QStringList shares its data until one side changes, so the
    // replacement below detaches this list and leaves kItens with its marker intact for the next
    // call; the ready table calls this three times, once for each filter.
    QStringList linhas = aprovacao::sql::kItens;
    // Swaps the marker for the filter in whichever line holds it. The match is case sensitive and
    // plain text, so the marker in kItens has to stay exactly :FILTRO; otherwise it would survive
    // as a bind parameter. An empty filter, as Aprovacao_ItensTodos passes, just removes the
    // marker and leaves the statement without that restriction.
    linhas.replaceInStrings(QStringLiteral(":FILTRO"), filtro);
    return linhas;
}

// Gives the table the insert, modify and delete statements of the requisition header exactly as
// the configuring routine sets them. The object is filled once and shared by the three entries
// that call insertSql, modifySql and deleteSql on it, so a change in the routine reaches all three
// without touching this file.
const db::UpdateSql& atualizacaoCabecalho() {
    // Has to be declared before the flag below, whose initializer passes this object to the
    // configuring routine. Being static, it outlives the call, which is what makes returning a
    // reference to it valid.
    static db::UpdateSql u;
    // The comma operator runs the configuring call and then yields true for the flag. Since a
    // local static is initialized only on the first pass, the object is configured once however
    // often this function is called; a plain call here would configure it again on each use.
    static const bool configurada = (requisicao::configuraAtualizacaoCabecalho(u), true);
    (void)configurada;
    // Returned as const so that callers can read the statements but not alter the configuration
    // the other entries share.
    return u;
}

// Same arrangement as atualizacaoCabecalho, for the requisition items. It keeps its own object, so
// configuring the items cannot disturb the header's statements; the entries
// DetalheRequisicao_InsereItem, AlteraItem and ExcluiItem read from it.
const db::UpdateSql& atualizacaoItens() {
    // Declared ahead of the flag for the same reason as in the header version: the flag's
    // initializer already uses it.
    static db::UpdateSql u;
    // Runs the items' configuration on the first call only, with the flag serving merely to give
    // that call a place in a static initializer.
    static const bool configurada = (requisicao::configuraAtualizacaoItens(u), true);
    (void)configurada;
    // The reference stays valid for the rest of the run because the object is static.
    return u;
}

// Statements whose every table, view, sequence and server object exists.
const std::vector<ModuleStatement>& readyStatements() {
    // Built on the first call rather than as a global. GoogleTest evaluates the instantiations
    // inside InitGoogleTest, after main has started, so the statement lists defined in other
    // source files are already constructed when they are read here; a global table could be
    // initialized before them and copy empty lists. Where the code adds fragments to a base
    // statement, the entry adds the same lists in the same order. fonte puts a line break between
    // entries, so fragments need no leading space.
    static const std::vector<ModuleStatement> statements = {
        // Session hand-off and shared routines
        {"Sessao_SetNlsParameters", {}, fonte(sessao::sql::kSetNlsParameters)},
        {"Sessao_SetEmpresa", {}, fonte(sessao::sql::kSetEmpresa)},
        {"Sessao_LeParametros", {}, fonte(sessao::sql::kLeParametros)},
        {"Sessao_ApagaParametros", {}, fonte(sessao::sql::kApagaParametros)},
        {"Sessao_DataHoraDoServidor", {}, fonte(sessao::sql::kDataHoraDoServidor)},
        {"Sessao_UsuarioDoBanco", {}, fonte(sessao::sql::kUsuarioDoBanco)},
        {"Sessao_EmpresaCorrente", {}, fonte(sessao::sql::kEmpresaCorrente)},
        {"Sessao_NomeDaEmpresa", {}, fonte(sessao::sql::kNomeDaEmpresa)},
        {"Sessao_LogotipoDaEmpresa", {}, fonte(sessao::sql::kLogotipoDaEmpresa)},
        {"Sessao_ParametroConfig_UTILIZA_REQUISICAO", {}, fonte(SqlParametroConfig(QStringLiteral("UTILIZA_REQUISICAO")))},
        {"Sessao_ParametroConfig_UTILIZA_REQUISICAO_FUNCIONARIO", {}, fonte(SqlParametroConfig(QStringLiteral("UTILIZA_REQUISICAO_FUNCIONARIO")))},
        {"Sessao_ParametroConfig_plano_contas_unificado", {}, fonte(SqlParametroConfig(QStringLiteral("plano_contas_unificado")))},
        {"Sessao_ParametroConfig_Utiliza_Baixa_Solicit_Compra", {}, fonte(SqlParametroConfig(QStringLiteral("Utiliza_Baixa_Solicit_Compra")))},
        {"Sessao_ParametroConfig_utiliza_replicacao_dados", {}, fonte(SqlParametroConfig(QStringLiteral("utiliza_replicacao_dados")))},
        {"Sessao_ParametroConfig_DATA_SOLICITACAO_COMPRA", {}, fonte(SqlParametroConfig(QStringLiteral("DATA_SOLICITACAO_COMPRA")))},
        {"Sessao_BuscaCampoAlmoxarifadoCentral", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_MAT.ALMOXARIFADO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("CENTRAL = 1")))},
        {"Sessao_ProximoSequencialIdRequisicao", {}, fonte(SqlProximoSequencial(QString::fromLatin1(requisicao::kSequenciaId)))},
        {"Sessao_ProximoSequencialNumeroRequisicao", {}, fonte(SqlProximoSequencial(QString::fromLatin1(requisicao::kSequenciaNumero)))},
        {"Sessao_ProximoSequencialAnexo", {}, R"sql(SELECT ORBEX_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS.NEXTVAL SEQUENCIAL FROM DUAL)sql"},

        // Error dialog and accounting inconsistencies
        {"Erro_Inconsistencias", {}, fonte(erro::sql::kInconsistencias)},

        {"Erro_MensagemErro", {}, fonte(erro::sql::kMensagemErro)},
        {"Erro_GravaInconsistencia", {}, fonte(erro::sql::kGravaInconsistencia)},
        {"Erro_ZeraInconsistencia", {}, fonte(erro::sql::kZeraInconsistencia)},
        // Base windows, search and filter dialogs
        {"Framework_CriterioFiltro", {}, R"sql(SELECT '  ' conector, '                              ' campo, '               ' operador,
       '                                        ' valor1, '                                        ' valor2
  FROM DUAL
 WHERE 1 = 0)sql"},
        {"Framework_RegistroNaoAlterado", {}, R"sql(UPDATE DUAL SET DUMMY = DUMMY)sql"},
        {"Framework_ConfirmaConexao", {}, fonte(confirmacao::sql::kConfirmaConexao)},
        {"Framework_PesquisaGlobal2", {}, R"sql(SELECT * FROM (
SELECT CODIGO_MATERIAL "Código", NOME "Material" FROM ORBEX_MAT.MATERIAL
)
/* Clausula WHERE */
WHERE UPPER("Material") LIKE '%PARAFUSO%'
/* Clausula ORDER BY */
ORDER BY "Material")sql"},
        {"Framework_PesquisaGlobal5Report", {}, R"sql(SELECT T.*  FROM (
SELECT 0 SEL, CODIGO_ALMOXARIFADO "Código", NOME "Almoxarifado", ATIVO FROM ORBEX_MAT.ALMOXARIFADO
) T 
/* Clausula WHERE */
WHERE "Almoxarifado" LIKE '%CENTRAL%' AND ATIVO = 1
/* Clausula ORDER BY */)sql"},

        {"Framework_Direitos", {}, fonte(kSqlDireitos)},
        // Requisition header statements and defaults
        {"Requisicao_Insere", {}, fonte(atualizacaoCabecalho().insertSql())},
        {"Requisicao_Altera", {}, fonte(atualizacaoCabecalho().modifySql())},
        {"Requisicao_Exclui", {}, fonte(atualizacaoCabecalho().deleteSql())},
        {"Requisicao_TipoMovimentacaoPreferido", {}, fonte(requisicao::lista::kTipoMovimentacaoPreferido)},
        {"Requisicao_TipoMovimentacaoDaEmpresa", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_MAT.PARAMETRO_MATERIAIS"), QStringLiteral("requisicao_saida"), QStringLiteral("CODIGO_EMPRESA"), QString()))},
        {"Requisicao_DescricaoTipoMovimentacao", {}, fonte(requisicao::lista::kDadosTipoMovimentacao)},

        // Requisition list window
        {"ListaRequisicoes_DireitoDeExcluir", {}, fonte(requisicao::lista::kDireitosDoUsuario)},
        {"ListaRequisicoes_UsuarioESubordinados", {}, fonte(requisicao::lista::kUsuarioESubordinados)},
        {"ListaRequisicoes_UsuarioDaJanela", {}, fonte(requisicao::lista::kUsuarioDaJanela)},
        {"ListaRequisicoes_PesquisaTipoMovimentacao", {}, fonte(requisicao::lista::kPesquisaTipoMovimentacao)},
        {"ListaRequisicoes_AtendidaGravada", {}, fonte(requisicao::lista::kAtendidaAntesDeAlterar)},
        {"ListaRequisicoes_SituacaoGravada", {}, fonte(requisicao::lista::kAtendidaGravada)},
        {"ListaRequisicoes_CabecalhoGravado", {}, fonte(requisicao::lista::kCabecalhoGravado)},
        {"ListaRequisicoes_DescricaoTipoMovimentacao", {}, fonte(SqlBuscaCampo(QStringLiteral("orbex_mat.tipo_movimentacao"), QStringLiteral("descricao"), QStringLiteral("codigo_tipo_movimentacao"), QString()))},
        {"ListaRequisicoes_ItensAntesDeMudarDestino", {}, fonte(requisicao::sql::kItensDaRequisicao)},
        {"ListaRequisicoes_FuncionarioDoUsuario", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_RH.FUNCIONARIO"), QStringLiteral("CODIGO_FUNCIONARIO"), QStringLiteral("USERNAME"), QString()))},
        {"ListaRequisicoes_TipoMovimentacaoAntesDeGravar", {}, fonte(requisicao::sql::kTipoMovimentacaoDoCabecalho)},
        {"ListaRequisicoes_OrdemServicoIndustrial", {}, fonte(requisicao::sql::kOrdemIndustrialDaEmpresa)},
        {"ListaRequisicoes_ItensAntesDeExcluir", {}, fonte(requisicao::lista::kItensAntesDeExcluir)},
        {"ListaRequisicoes_GatilhoDeWorkflow", {}, fonte(requisicao::lista::kGatilhoDeWorkflow)},
        {"ListaRequisicoes_Filtro", {}, R"sql(SELECT * FROM ( SELECT R.ID_REQUISICAO, R.ANO_REQUISICAO, R.NUMERO_REQUISICAO, R.DATA FROM ORBEX_MAT.REQUISICAO R) X where NUMERO_REQUISICAO > 10/* Clausula ORDER BY */ order by DATA desc, NUMERO_REQUISICAO)sql"},
        {"ListaRequisicoes_OrdenaPorColuna", {}, R"sql(SELECT * FROM (SELECT R.ID_REQUISICAO, R.ANO_REQUISICAO, R.NUMERO_REQUISICAO, R.DATA FROM ORBEX_MAT.REQUISICAO R) X
/* Clausula ORDER BY */
ORDER BY "DATA" ASC /* ORDER ASC */)sql"},
        {"ListaRequisicoes_AtualizaValueFields", {}, R"sql(SELECT * FROM ( SELECT R.ID_REQUISICAO, R.ANO_REQUISICAO, R.NUMERO_REQUISICAO, R.DATA FROM ORBEX_MAT.REQUISICAO R WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA )
 WHERE ID_REQUISICAO = :pChaveUnica)sql"},

        {"ListaRequisicoes_Materiais", {}, fonte(requisicao::sqlRequisicoesMateriais())},
        {"ListaRequisicoes_Funcionarios", {}, fonte(requisicao::sqlRequisicoesFuncionarios())},
        {"ListaRequisicoes_Empresas", {}, fonte(requisicao::lista::kEmpresas)},
        // Requisition detail window
        {"DetalheRequisicao_InsereItem", {}, fonte(atualizacaoItens().insertSql())},
        {"DetalheRequisicao_AlteraItem", {}, fonte(atualizacaoItens().modifySql())},
        {"DetalheRequisicao_ExcluiItem", {}, fonte(atualizacaoItens().deleteSql())},
        {"DetalheRequisicao_FamiliaGrupo", {}, fonte(requisicao::detalhe::kFamiliaGrupo)},
        {"DetalheRequisicao_Funcionario", {}, fonte(requisicao::detalhe::kFuncionario)},
        {"ImprimeRequisicao_NomeFuncionario", {}, fonte(requisicao::impressao::kNomeFuncionario)},
        {"DetalheRequisicao_GatilhoDeWorkflow", {}, fonte(requisicao::detalhe::kGatilhosWorkflow)},
        {"DetalheRequisicao_DireitoDeExcluir", {}, fonte(requisicao::detalhe::kExcluirRequisicao)},
        {"DetalheRequisicao_ExisteItemAprovado", {}, fonte(requisicao::detalhe::kItemAprovado)},
        {"DetalheRequisicao_TipoMovimentacao", {}, fonte(requisicao::detalhe::kTipoMovimentacao)},
        {"DetalheRequisicao_PesquisaTipoMovimentacao", {}, fonte(requisicao::detalhe::kPesquisaTipo)},
        {"DetalheRequisicao_PesquisaAlmoxarifado", {}, fonte({requisicao::detalhe::kPesquisaAlmoxarifado})},
        {"DetalheRequisicao_PesquisaOrdemServicoIndustrial", {}, fonte({requisicao::detalhe::kPesquisaOrdemIndustrial})},
        {"DetalheRequisicao_PesquisaCliente", {}, fonte({requisicao::detalhe::kPesquisaCliente})},
        {"DetalheRequisicao_PesquisaBem", {}, fonte(requisicao::detalhe::kPesquisaBem)},
        {"DetalheRequisicao_NomeAlmoxarifado", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_MAT.v_Almoxarifado"), QStringLiteral("Nome"), QStringLiteral("Codigo_Almoxarifado"), QString()))},
        {"DetalheRequisicao_DescricaoOrdemServicoIndustrial", {}, fonte(requisicao::detalhe::kOrdemIndustrial)},
        {"DetalheRequisicao_RazaoSocialCliente", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_FIN.Cliente"), QStringLiteral("Razao_Social"), QStringLiteral("CODIGO_CLIENTE"), QString()))},
        {"DetalheRequisicao_Bem", {}, fonte(requisicao::detalhe::kBem)},
        {"DetalheRequisicao_Imprime", {}, R"sql(SELECT /*PRG# 2055*/ NOME
  FROM ORBEX_RH.FUNCIONARIO
 WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)sql"},

        {"DetalheRequisicao_Itens", {}, fonte(requisicao::sqlItensRequisicao())},
        {"DetalheRequisicao_CotaConsumo", {}, fonte(requisicao::detalhe::kCotaConsumo)},
        {"DetalheRequisicao_PesquisaOrdemServicoFrotas", {}, fonte({requisicao::detalhe::kPesquisaOrdemFrotas})},
        {"DetalheRequisicao_OrdemServicoFrotas", {}, fonte(requisicao::detalhe::kOrdemServicoFrotas)},
        // Item rules (defaults, checks, warehouse and accounting)
        {"VerificaItem_ObjetoCustoDoFuncionario", {}, fonte(requisicao::sql::kObjetoCustoDoFuncionario)},
        {"VerificaItem_ObjetoCustoDoUsuario", {}, fonte(requisicao::sql::kObjetoCustoDoUsuario)},
        {"VerificaItem_QuantidadeConvertida", {}, fonte(requisicao::sql::kQuantidadeConvertida)},
        {"VerificaItem_AutorizaRequisicao", {}, fonte(requisicao::sql::kAutorizaRequisicao)},
        {"VerificaItem_RegistraAutorizante", {}, fonte(requisicao::detalhe::kRequisicaoAtualiza)},
        {"VerificaItem_ObjetoCustoPermitido", {}, fonte(requisicao::sql::kObjetoCustoPermitido)},
        {"VerificaItem_CustoMedio", {}, fonte(requisicao::sql::kCustoMedio)},
        {"VerificaItem_EstoqueDisponivel", {}, fonte(requisicao::sql::kEstoqueDisponivel)},
        {"VerificaItem_Bloqueio", {}, fonte(requisicao::sql::kBloqueio)},
        {"VerificaItem_EmpenhoExiste", {}, fonte(requisicao::sql::kEmpenhoExiste)},
        {"VerificaItem_EmpenhoDoGrupo", {}, fonte(requisicao::sql::kEmpenhoDoGrupo)},
        {"VerificaItem_EmpenhoRegistradoNoGrupo", {}, fonte(requisicao::sql::kEmpenhoRegistradoNoGrupo)},
        {"VerificaItem_EmpenhoRegistradoNoObjeto", {},
         fonte(requisicao::sql::kEmpenhoRegistradoNoGrupo + QStringList{requisicao::sql::kEmpenhoRegistradoNoObjeto})},
        {"VerificaItem_BemPorId", {}, fonte(requisicao::sql::kBemPorId)},
        {"VerificaItem_BemPorObjetoCusto", {}, fonte(requisicao::sql::kBemPorObjetoCusto)},
        {"VerificaItem_CotaConsumo", {}, fonte(requisicao::detalhe::kCotaConsumo)},
        {"VerificaItem_ObjetoCustoDaConta", {}, fonte(requisicao::sql::kObjetoCustoDaConta)},
        {"VerificaItem_ContaDaEmpresa", {}, fonte(requisicao::sql::kContaDaEmpresa)},
        {"VerificaItem_Material", {}, fonte(requisicao::sql::kMaterial)},
        {"VerificaItem_EmpenhosDoMaterial", {}, fonte(requisicao::sql::kEmpenhosDoMaterial)},
        {"VerificaItem_ContasDoMaterial", {},
         fonte(requisicao::sql::kEmpenhosDoMaterial + requisicao::sql::kRestricaoContaDaEmpresa)},
        {"VerificaItem_EmpenhoPermitido", {},
         fonte(requisicao::sql::kEmpenhosDoMaterial + QStringList{requisicao::sql::kCodigoDaLista})},
        {"VerificaItem_ContaPermitida", {},
         fonte(requisicao::sql::kEmpenhosDoMaterial + requisicao::sql::kRestricaoContaDaEmpresa +
               QStringList{requisicao::sql::kCodigoDaListaRestrita})},
        {"VerificaItem_AlmoxarifadoDoMaterial", {}, fonte(requisicao::sql::kAlmoxarifadoDoMaterial)},
        {"VerificaItem_AlmoxarifadoComEstoque", {}, fonte(requisicao::sql::kAlmoxarifadoComEstoque)},
        {"VerificaItem_AlmoxarifadoCentral", {},
         fonte(SqlBuscaCampo(QStringLiteral("ORBEX_MAT.ALMOXARIFADO"), QStringLiteral("CODIGO_ALMOXARIFADO"),
                             QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CENTRAL = 1")))},
        {"VerificaItem_NomeAlmoxarifado", {}, fonte(requisicao::sql::kNomeAlmoxarifado)},
        {"VerificaItem_AlmoxarifadoDoItem", {}, fonte(requisicao::sql::kAlmoxarifadoDoItem)},
        {"VerificaItem_ContaContabil", {}, fonte(requisicao::sql::kContaContabil)},
        {"VerificaItem_EmpenhoAtivo", {}, fonte(requisicao::sql::kEmpenhoAtivo)},
        {"VerificaItem_DescricaoEmpenho", {},
         fonte(SqlBuscaCampo(QStringLiteral("orbex_ger.empenho"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_empenho"), QString()))},
        {"VerificaItem_PesquisaAlmoxarifados", {}, fonte(requisicao::sql::kPesquisaAlmoxarifados)},
        {"VerificaItem_PesquisaObjetosCusto", {}, fonte(requisicao::sql::kPesquisaObjetosCusto)},
        {"VerificaItem_PesquisaObjetosCustoDoRateio", {},
         fonte(requisicao::sql::kPesquisaObjetosCusto + requisicao::sql::kObjetosCustoDoRateio)},
        {"VerificaItem_PesquisaObjetosCustoDoEmpenho", {},
         fonte(requisicao::sql::kPesquisaObjetosCusto + requisicao::sql::kObjetosCustoDoEmpenho)},
        // Requisition item window
        {"ItemRequisicao_Bloqueio", {}, fonte(requisicao::item::kVerifica)},
        {"ItemRequisicao_ObjetoCustoDoBem", {}, fonte(requisicao::item::kObjCusto)},
        {"ItemRequisicao_InformarEquipamento", {}, fonte(requisicao::item::kInformarEquipamento)},
        {"ItemRequisicao_Solicitante", {}, fonte(requisicao::item::kSolicitante)},
        {"ItemRequisicao_Endereco", {}, fonte(requisicao::item::kEndereco)},
        {"ItemRequisicao_FuncionarioDoUsuario", {}, fonte(requisicao::item::kFuncionarioDoUsuario)},
        {"ItemRequisicao_Funcionario", {}, fonte(requisicao::item::kFuncionario)},
        {"ItemRequisicao_PesquisaFuncionario", {}, fonte({requisicao::item::kPesquisaFuncionario})},
        {"ItemRequisicao_Material", {}, fonte(requisicao::item::kMaterial)},
        {"ItemRequisicao_UnidadePadrao", {}, fonte(requisicao::item::kUnidades)},
        {"ItemRequisicao_DireitoDeRequisitar", {}, fonte(requisicao::item::kRequisitar)},
        {"ItemRequisicao_EmpenhoDoGrupo", {}, fonte(requisicao::item::kEmpenhoDoGrupo)},
        {"ItemRequisicao_PesquisaMaterial", {}, fonte({requisicao::item::kPesquisaMaterial})},
        {"ItemRequisicao_PesquisaUnidade", {}, fonte(requisicao::item::kPesquisaUnidade)},
        {"ItemRequisicao_DescricaoObjetoCusto", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_OBJETO_CUSTO"), QString()))},
        {"ItemRequisicao_ObjetoCustoAtivo", {}, fonte(requisicao::item::kObjetoCustoAtivo)},
        {"ItemRequisicao_NomeAlmoxarifado", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_MAT.ALMOXARIFADO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_ALMOXARIFADO"), QString()))},
        {"ItemRequisicao_PosicaoEstoque", {}, fonte(requisicao::item::kPosicaoEstoque)},
        {"ItemRequisicao_CotaConsumo", {}, fonte(requisicao::item::kCotaConsumo)},
        {"ItemRequisicao_CustoMedio", {}, fonte(requisicao::item::kCustoMedio)},
        {"ItemRequisicao_EstoqueDisponivel", {}, fonte(requisicao::item::kEstoqueDisponivel)},
        {"ItemRequisicao_Conversao", {}, fonte(requisicao::item::kConversao)},
        {"ItemRequisicao_EstoqueAtual", {}, fonte(requisicao::item::kEstoqueAtual)},
        {"DetalheRequisicao_DireitoDeRequisitar", {}, fonte(requisicao::detalhe::kRequisitarGrupo)},
        {"DetalheRequisicao_DireitoDeAutorizar", {}, fonte(requisicao::detalhe::kAutorizaGrupo)},
        // Material search and stock consultation
        {"Estoque_Material", {}, fonte(consultaestoque::sql::kMaterial)},
        {"Estoque_NomeMaterial", {}, fonte(SqlBuscaCampo(QStringLiteral("ORBEX_MAT.Material"), QStringLiteral("Nome"), QStringLiteral("Codigo_Material"), QString()))},
        {"Estoque_PesquisaMaterial", {}, fonte({consultaestoque::sql::kPesquisaMaterial})},
        {"Estoque_DisponivelPorAlmoxarifado", {}, fonte(pesquisamaterial::sql::kEstoque)},
        {"Estoque_Almoxarifados", {}, fonte(consultaestoque::sql::kAlmoxarifado)},
        {"Estoque_Informacoes", {}, fonte(consultaestoque::sql::kInformacoes)},
        // Requisition approval and quota details
        {"Aprovacao_ItensTodos", {}, fonte(aprovacaoComFiltro(QString()))},
        {"Aprovacao_ItensNaoAprovados", {}, fonte(aprovacaoComFiltro(aprovacao::sql::kFiltroNaoAprovadas))},
        {"Aprovacao_ItensAprovados", {}, fonte(aprovacaoComFiltro(aprovacao::sql::kFiltroAprovadas))},
        {"Aprovacao_GravaAprovada", {}, fonte(aprovacao::sql::kGravaAprovada)},
        {"Aprovacao_Permissao", {}, fonte(aprovacao::sql::kPermissao)},
        {"Aprovacao_ItensAAprovar", {}, fonte(aprovacao::sql::kAprovarItens)},
        {"Aprovacao_AprovaItem", {}, fonte(aprovacao::sql::kAprovaItemTodo)},
        {"Aprovacao_ItensNaoAprovadosRestantes", {}, fonte(aprovacao::sql::kRestamNaoAprovados)},
        {"Aprovacao_RegistraAutorizante", {}, fonte(aprovacao::sql::kRegistraAutorizante)},
        {"Aprovacao_Consumido", {}, fonte(aprovacao::sql::kConsumido)},
        {"Aprovacao_NaoRetirado", {}, fonte(aprovacao::sql::kNaoRetirado)},
        {"Aprovacao_CotaConsumo", {}, fonte(aprovacao::sql::kCotaConsumo)},
        // User confirmation dialog
        {"ConfirmacaoUsuario_PermiteClienteDevRomaneio", {}, fonte(confirmacao::sql::kPermiteClienteDevRomaneio)},

        // Item defaults and save validation
        {"ValidacaoItem_ObjetoCustoDoFuncionario", {}, R"sql(SELECT /*PRG# 2055*/ codigo_objeto_custo FROM ORBEX_RH.Funcionario
 WHERE codigo_funcionario = :codigo_funcionario )sql"},
        {"ValidacaoItem_ObjetoCustoDoUsuario", {}, R"sql(SELECT /*PRG# 2055*/ codigo_objeto_custo FROM ORBEX_RH.Funcionario
 WHERE username = UPPER(:username) )sql"},
        {"ValidacaoItem_DireitoDeAprovar", {}, R"sql(SELECT /*PRG# 2055*/ autoriza_requisicao
FROM ORBEX_MAT.grupo_usuario G,
     ORBEX_MAT.material M
WHERE M.codigo_material = :codigo_material
  AND G.codigo_grupo = M.codigo_grupo
  AND G.codigo_familia = M.codigo_familia
  AND usuario = :usuario)sql"},
        {"ValidacaoItem_RegistraAutorizante", {}, R"sql(BEGIN /*PRG# 2055*/
   UPDATE ORBEX_MAT.REQUISICAO
   SET AUTORIZANTE=:autorizante
   WHERE ANO_REQUISICAO=:ano
   AND   NUMERO_REQUISICAO=:numero;
   COMMIT;
END;)sql"},
        {"ValidacaoItem_ObjetoCustoPermitido", {}, R"sql(SELECT /*PRG# 2055*/ O.Codigo_Objeto_Custo
  FROM ORBEX_GER.Objeto_Custo_Funcionario O, ORBEX_RH.Funcionario F
 WHERE F.Codigo_Funcionario = O.Codigo_Funcionario
   AND O.Codigo_Objeto_Custo = :Codigo_Objeto_Custo
   AND UPPER(F.UserName) = UPPER(:username)
UNION ALL
SELECT U.codigo_objeto_custo FROM ORBEX_RH.Funcionario U
 WHERE UPPER(U.username) = UPPER(:username)
   AND U.Codigo_Objeto_Custo = :Codigo_Objeto_Custo)sql"},
        {"ValidacaoItem_Bloqueio", {}, R"sql(select /*PRG# 2055*/ tipo from orbex_mat.historico_bloqueio_material
where data = (select max(data)
                from orbex_mat.historico_bloqueio_material
               where codigo_material = :codigo_material)
  and codigo_material = :codigo_material)sql"},
        {"ValidacaoItem_Empenho", {}, R"sql(select /*PRG# 2055*/ 1 from orbex_ger.empenho
 where codigo_empenho = :empenho )sql"},
        {"ValidacaoItem_EmpenhoDoGrupo", {}, R"sql(select /*PRG# 2055*/ g.codigo_empenho from orbex_mat.grupo g, orbex_mat.familia f, orbex_mat.material m
 where f.codigo_familia  = m.codigo_familia
   and g.codigo_familia  = m.codigo_familia
   and g.codigo_grupo    = m.codigo_grupo
   and m.codigo_material = :material)sql"},
        {"ValidacaoItem_EmpenhoDoGrupoEObjeto", {}, R"sql(select /*PRG# 2055*/ 1 from orbex_mat.grupo_objeto_empenho g, orbex_mat.material m
 where m.codigo_familia      = g.codigo_familia
   and m.codigo_grupo        = g.codigo_grupo
   and m.codigo_material     = :codigo_material
   and g.codigo_empenho      = :codigo_empenho
   and g.codigo_objeto_custo      = :codigo_objeto_custo)sql"},
        {"ValidacaoItem_EmpenhoDoGrupoSemObjeto", {}, R"sql(select /*PRG# 2055*/ 1 from orbex_mat.grupo_objeto_empenho g, orbex_mat.material m
 where m.codigo_familia      = g.codigo_familia
   and m.codigo_grupo        = g.codigo_grupo
   and m.codigo_material     = :codigo_material
   and g.codigo_empenho      = :codigo_empenho)sql"},
        {"ValidacaoItem_BemBaixado", {}, R"sql(SELECT B.ID_BEM, 
       B.CODIGO_BEM, 
       B.DATA_BAIXA 
  FROM ORBEX_FIS.BEM B 
 WHERE B.ID_BEM = :ID_BEM )sql"},
        {"ValidacaoItem_BemDoObjetoCustoBaixado", {}, R"sql(SELECT B.ID_BEM, 
       B.CODIGO_BEM, 
       B.DATA_BAIXA 
  FROM ORBEX_FIS.BEM B 
 WHERE B.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO )sql"},
        {"ValidacaoItem_Rateio", {}, R"sql(SELECT /*PRG# 2055*/ O.CODIGO_OBJETO_CUSTO "Objeto Custo", O.DESCRICAO "Descrição" FROM ORBEX_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1
   AND EXISTS (SELECT 1 FROM orbex_fis.conta_contabil_objeto_custo co WHERE co.codigo_objeto_custo = o.codigo_objeto_custo
                  AND co.codigo_conta_contabil = :codigo_conta_contabil)
   AND O.codigo_objeto_custo = :codigo_objeto_custo)sql"},
        {"ValidacaoItem_Material", {}, R"sql(select /*PRG# 1497*/ m.codigo_material from orbex_mat.material m where m.tipo_material = 'M' and m.codigo_material = :codigo_material )sql"},
        {"ValidacaoItem_EmpenhosDoMaterial", {}, R"sql(  SELECT X.*
    FROM ( SELECT /*PRG# 1707*/ DISTINCT E.Descricao "Descrição", Ge.CODIGO_EMPENHO "Código"
             FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO Ge, ORBEX_GER.EMPENHO E, orbex_mat.material m , orbex_mat.grupo G
            WHERE (Ge.CODIGO_EMPENHO = E.CODIGO_EMPENHO)
              AND ge.codigo_grupo = m.codigo_grupo
              AND m.codigo_grupo  = g.codigo_grupo
              AND m.codigo_familia = ge.codigo_familia
              AND G.permite_todas_contas_consumo = 0
              AND e.ativo = 1 and e.tipo_empenho_financeiro = 1
              AND m.codigo_material = :material
             union all
             SELECT /*PRG# 1707*/ DISTINCT P.Descricao "Descrição", P.CODIGO_EMPENHO "Código"
               FROM orbex_mat.grupo g, orbex_mat.material m, orbex_ger.empenho p
              WHERE g.codigo_familia = m.codigo_familia
                AND g.permite_todas_contas_consumo = 1
                AND g.codigo_grupo = m.codigo_grupo
                And p.ativo = 1
                AND m.codigo_material =  :material
             union all
                 SELECT /*PRG# 1707*/
                 DISTINCT P.Descricao "Descrição",
                          P.CODIGO_EMPENHO "Código"
                   FROM orbex_mat.grupo g,
                        orbex_mat.material m,
                        orbex_ger.empenho p
                  WHERE g.codigo_familia = m.codigo_familia
                    AND g.permite_todas_contas_consumo = 0
                    AND g.codigo_grupo = m.codigo_grupo
                    and g.codigo_empenho = p.codigo_empenho
                    And p.ativo = 1
                    AND m.codigo_material = :material
             )X)sql"},

        {"ValidacaoItem_Conversao", {}, R"sql(select /*PRG# 2055*/ orbex_mat.pkg_conta_corrente_estoque.quantidade_convertida(:codigo_material,:quantidade,:codigo_unidade_medida) quantidade_convertida 
from dual)sql"},
        {"ValidacaoItem_Custo", {}, R"sql(select /*PRG# 2055*/ orbex_mat.custo_medio(:codigo_material, :data, :codigo_empresa) custo from dual)sql"},
        {"ValidacaoItem_Estoque", {}, R"sql(SELECT /*PRG# 2055*/ orbex_mat.pkg_requisicao_reservado.saldo_disponivel(:material,:almoxarifado,trunc(sysdate),:ano_requisicao, :numero_requisicao) ESTOQUE_DISPONIVEL,
       orbex_mat.estoque_atual_almoxarifado (:material,:almoxarifado,trunc(sysdate)) ESTOQUE_MATERIAL,
       orbex_mat.permite_estoque_negativo(:material) PERMITE_ESTOQUE_NEGATIVO FROM Dual)sql"},
        {"ValidacaoItem_ContaContabil", {}, R"sql( SELECT /*PRG# 2055*/ E.CODIGO_EMPENHO
   FROM ORBEX_GER.EMPENHO E, ORBEX_FIS.CONTA_CONTABIL CC
  WHERE E.ATIVO                   = 1
    AND E.TIPO_EMPENHO_FINANCEIRO = 1
    AND E.CODIGO_EMPENHO = CC.CONTA
    AND ((CC.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR
           (       CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA
                                        FROM ORBEX_FIS.FILIAL E
                                       WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))
       AND ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
    AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO)sql"},
        {"ValidacaoItem_ContasDoMaterial", {}, R"sql(  SELECT X.*
    FROM ( SELECT /*PRG# 1707*/ DISTINCT E.Descricao "Descrição", Ge.CODIGO_EMPENHO "Código"
             FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO Ge, ORBEX_GER.EMPENHO E, orbex_mat.material m , orbex_mat.grupo G
            WHERE (Ge.CODIGO_EMPENHO = E.CODIGO_EMPENHO)
              AND ge.codigo_grupo = m.codigo_grupo
              AND m.codigo_grupo  = g.codigo_grupo
              AND m.codigo_familia = ge.codigo_familia
              AND G.permite_todas_contas_consumo = 0
              AND e.ativo = 1 and e.tipo_empenho_financeiro = 1
              AND m.codigo_material = :material
             union all
             SELECT /*PRG# 1707*/ DISTINCT P.Descricao "Descrição", P.CODIGO_EMPENHO "Código"
               FROM orbex_mat.grupo g, orbex_mat.material m, orbex_ger.empenho p
              WHERE g.codigo_familia = m.codigo_familia
                AND g.permite_todas_contas_consumo = 1
                AND g.codigo_grupo = m.codigo_grupo
                And p.ativo = 1
                AND m.codigo_material =  :material
             union all
                 SELECT /*PRG# 1707*/
                 DISTINCT P.Descricao "Descrição",
                          P.CODIGO_EMPENHO "Código"
                   FROM orbex_mat.grupo g,
                        orbex_mat.material m,
                        orbex_ger.empenho p
                  WHERE g.codigo_familia = m.codigo_familia
                    AND g.permite_todas_contas_consumo = 0
                    AND g.codigo_grupo = m.codigo_grupo
                    and g.codigo_empenho = p.codigo_empenho
                    And p.ativo = 1
                    AND m.codigo_material = :material
             )X
 ,orbex_fis.conta_contabil cc
      WHERE x."Código" = cc.conta
        AND ((cc.codigo_empresa = :codigo_empresa ) or
            (       codigo_empresa IN (SELECT e.codigo_empresa
                                         FROM orbex_fis.filial e
                                        WHERE e.codigo_empresa_filial = :codigo_empresa )))
        AND orbex_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0)sql"},
        // Item warehouse and accounting rules
        {"RegrasItem_ContaContabil", {}, R"sql(SELECT /*PRG# 1707*/ Tmp.*,
       o.descricao
 FROM(
SELECT e.codigo_empenho,
       c.possui_centro_custo,
       (SELECT COUNT(1) FROM orbex_fis.conta_contabil_objeto_custo co
         WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo,
       decode((SELECT COUNT(1) FROM orbex_fis.conta_contabil_objeto_custo co
                WHERE co.codigo_conta_contabil = c.codigo_conta_contabil),1,
              (SELECT co.codigo_objeto_custo FROM orbex_fis.conta_contabil_objeto_custo co
                WHERE co.codigo_conta_contabil = c.codigo_conta_contabil),NULL) codigo_objeto_custo,
       c.codigo_conta_contabil,
       c.conta
  FROM orbex_ger.empenho e,
       orbex_fis.conta_contabil c
  WHERE e.codigo_empenho = c.conta
   and e.codigo_empenho = :codigo_empenho
   AND ((c.codigo_empresa = :codigo_empresa) OR
               (codigo_empresa IN (SELECT e.codigo_empresa
                                     FROM orbex_fis.filial e
                                    WHERE e.codigo_empresa_filial = :codigo_empresa)))
)tmp
 LEFT JOIN orbex_ger.objeto_custo o ON tmp.codigo_objeto_custo = o.codigo_objeto_custo)sql"},
        {"RegrasItem_AlmoxarifadoDoMaterial", {}, R"sql( select m.codigo_almoxarifado
   from orbex_mat.material m, orbex_mat.estoque e, orbex_mat.almoxarifado a
   where m.codigo_material = :codigo_material
     and e.codigo_almoxarifado = m.codigo_almoxarifado
     and m.codigo_almoxarifado = a.codigo_almoxarifado
     and e.codigo_material = m.codigo_material
     and a.codigo_empresa = :codigo_empresa
     and e.ativo = 1)sql"},
        {"RegrasItem_AlmoxarifadoComEstoque", {}, R"sql( select a.codigo_almoxarifado
   from orbex_mat.estoque e
       ,orbex_mat.almoxarifado a
  where a.codigo_almoxarifado = e.codigo_almoxarifado
    and e.codigo_material =  :codigo_material
    and e.ativo = 1
    and a.codigo_empresa = :codigo_empresa)sql"},
        {"RegrasItem_EmpresaDoAlmoxarifado", {}, R"sql(SELECT CODIGO_EMPRESA FROM ORBEX_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :1)sql"},
        {"RegrasItem_AlmoxarifadoCentral", {}, R"sql(SELECT CODIGO_ALMOXARIFADO FROM ORBEX_MAT.ALMOXARIFADO WHERE CODIGO_EMPRESA = :1
AND (CENTRAL = 1))sql"},
        {"RegrasItem_NomeAlmoxarifado", {}, R"sql( SELECT /*PRG# 1707*/ NOME 
   FROM ORBEX_MAT.ALMOXARIFADO 
  WHERE CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO )sql"},
        {"RegrasItem_ValidaAlmoxarifado", {}, R"sql(SELECT /*PRG# 1707*/ A.Nome, A.Codigo_Almoxarifado, E.ativo
  FROM ORBEX_MAT.v_Almoxarifado A, orbex_mat.estoque E
 WHERE codigo_empresa = :codigo_empresa
   AND A.codigo_almoxarifado = E.codigo_almoxarifado
   AND E.codigo_material = :codigo_material
   AND A.codigo_almoxarifado = :codigo_almoxarifado)sql"},
        {"RegrasItem_PesquisaAlmoxarifado", {}, R"sql(SELECT /*PRG# 1707*/ A.Nome "Nome", A.Codigo_Almoxarifado "Almoxarifado"
  FROM ORBEX_MAT.v_Almoxarifado A, orbex_mat.estoque E
 WHERE codigo_empresa = :company
   AND A.codigo_almoxarifado = E.codigo_almoxarifado
   AND E.ativo = 1
   AND E.codigo_material = :material)sql"},
        {"RegrasItem_DescricaoEmpenho", {}, R"sql(SELECT descricao FROM orbex_ger.empenho WHERE codigo_empenho = :1)sql"},
        {"RegrasItem_EmpenhoAtivo", {}, R"sql( Select /*PRG# 1707*/ ativo from orbex_ger.empenho 
  Where codigo_empenho = :codigo_empenho)sql"},
        {"RegrasItem_EmpenhosDoMaterial", {}, R"sql(  SELECT X.* FROM(
SELECT /*PRG# 1707*/ DISTINCT E.Descricao "Descrição", Ge.CODIGO_EMPENHO "Código"
  FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO Ge, ORBEX_GER.EMPENHO E, orbex_mat.material m , orbex_mat.grupo G
 WHERE (Ge.CODIGO_EMPENHO = E.CODIGO_EMPENHO)
   AND ge.codigo_grupo = m.codigo_grupo
   AND m.codigo_grupo  = g.codigo_grupo
   AND m.codigo_familia = ge.codigo_familia
   AND G.permite_todas_contas_consumo = 0
  AND e.ativo = 1 and e.tipo_empenho_financeiro = 1
  AND m.codigo_material = :material
 union all
 SELECT /*PRG# 1707*/ DISTINCT P.Descricao "Descrição", P.CODIGO_EMPENHO "Código"
   FROM orbex_mat.grupo g, orbex_mat.material m, orbex_ger.empenho p
  WHERE g.codigo_familia = m.codigo_familia
     AND g.permite_todas_contas_consumo = 1
    AND g.codigo_grupo = m.codigo_grupo
    And p.ativo = 1
    AND m.codigo_material =  :material
     )X)sql"},
        {"RegrasItem_PesquisaObjetoCusto", {}, R"sql(SELECT T.* FROM( SELECT /*PRG# 1707*/ O.Descricao "Descrição", O.Codigo_Objeto_Custo "Objeto de Custo"
                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_GER.Objeto_Custo_Funcionario C, ORBEX_RH.Funcionario F
                  WHERE C.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
                    AND F.Codigo_Funcionario = C.Codigo_Funcionario
                    and o.ativo = 1
                    AND F.UserName = :user
                 UNION ALL
                 SELECT /*PRG# 1707*/ O.Descricao "Descrição", O.Codigo_Objeto_Custo "Objeto de Custo"
                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_RH.Funcionario F
                  WHERE F.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
                    and o.ativo = 1
                    AND F.UserName = :user
               )T)sql"},
        {"RegrasItem_PesquisaObjetoCustoDaConta", {}, R"sql(SELECT T.* FROM( SELECT /*PRG# 1707*/ O.Descricao "Descrição", O.Codigo_Objeto_Custo "Objeto de Custo"
                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_GER.Objeto_Custo_Funcionario C, ORBEX_RH.Funcionario F
                  WHERE C.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
                    AND F.Codigo_Funcionario = C.Codigo_Funcionario
                    and o.ativo = 1
                    AND F.UserName = :user
                 UNION ALL
                 SELECT /*PRG# 1707*/ O.Descricao "Descrição", O.Codigo_Objeto_Custo "Objeto de Custo"
                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_RH.Funcionario F
                  WHERE F.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
                    and o.ativo = 1
                    AND F.UserName = :user
               )T
WHERE exists (select 1 from orbex_fis.conta_contabil_objeto_custo co 
                where co.codigo_objeto_custo = T."Objeto de Custo" 
                  and co.codigo_conta_contabil = 15 ) )sql"},
        {"RegrasItem_PesquisaObjetoCustoDoEmpenho", {}, R"sql(SELECT T.* FROM( SELECT /*PRG# 1707*/ O.Descricao "Descrição", O.Codigo_Objeto_Custo "Objeto de Custo"
                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_GER.Objeto_Custo_Funcionario C, ORBEX_RH.Funcionario F
                  WHERE C.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
                    AND F.Codigo_Funcionario = C.Codigo_Funcionario
                    and o.ativo = 1
                    AND F.UserName = :user
                 UNION ALL
                 SELECT /*PRG# 1707*/ O.Descricao "Descrição", O.Codigo_Objeto_Custo "Objeto de Custo"
                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_RH.Funcionario F
                  WHERE F.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
                    and o.ativo = 1
                    AND F.UserName = :user
               )T
WHERE EXISTS (SELECT 1 FROM orbex_mat.grupo_objeto_empenho g, orbex_mat.material m 
               WHERE g.codigo_objeto_custo = t."Objeto de Custo"
                 AND g.codigo_familia = m.codigo_familia
                 AND g.codigo_grupo = m.codigo_grupo
                 AND m.codigo_material = :codigo_material
                 AND g.codigo_empenho = :codigo_empenho))sql"},

        {"RegrasItem_ContasDoMaterial", {}, R"sql(  SELECT X.* FROM(
SELECT /*PRG# 1707*/ DISTINCT E.Descricao "Descrição", Ge.CODIGO_EMPENHO "Código"
  FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO Ge, ORBEX_GER.EMPENHO E, orbex_mat.material m , orbex_mat.grupo G
 WHERE (Ge.CODIGO_EMPENHO = E.CODIGO_EMPENHO)
   AND ge.codigo_grupo = m.codigo_grupo
   AND m.codigo_grupo  = g.codigo_grupo
   AND m.codigo_familia = ge.codigo_familia
   AND G.permite_todas_contas_consumo = 0
  AND e.ativo = 1 and e.tipo_empenho_financeiro = 1
  AND m.codigo_material = :material
 union all
 SELECT /*PRG# 1707*/ DISTINCT P.Descricao "Descrição", P.CODIGO_EMPENHO "Código"
   FROM orbex_mat.grupo g, orbex_mat.material m, orbex_ger.empenho p
  WHERE g.codigo_familia = m.codigo_familia
     AND g.permite_todas_contas_consumo = 1
    AND g.codigo_grupo = m.codigo_grupo
    And p.ativo = 1
    AND m.codigo_material =  :material
     )X
 ,orbex_fis.conta_contabil cc 
      WHERE x."Código" = cc.conta
        AND ((cc.codigo_empresa = :codigo_empresa ) or 
            (       codigo_empresa IN (SELECT e.codigo_empresa
                                         FROM orbex_fis.filial e
                                        WHERE e.codigo_empresa_filial = :codigo_empresa )))
        AND orbex_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0)sql"},
        // Detail window item actions
        {"AcoesItem_DireitoDeRequisitar", {}, R"sql(SELECT /*PRG# 2055*/ requisitar FROM ORBEX_MAT.Grupo_Usuario
WHERE (codigo_grupo = :grupo AND codigo_familia = :familia AND usuario = :usuario ))sql"},
        {"AcoesItem_DireitoDeAprovar", {}, R"sql(SELECT /*PRG# 2055*/ autoriza_requisicao FROM ORBEX_MAT.Grupo_Usuario
WHERE (codigo_grupo = :grupo AND codigo_familia = :familia AND usuario = :usuario ))sql"},

        // Purchase request list and save checks
        {"ListaSolicitacoes_Funcionario", {}, fonte(solicitacao::sql::kFuncionario)},
        {"ListaSolicitacoes_Insere", {}, fonte(solicitacao::sql::kInsere)},
        {"ListaSolicitacoes_Altera", {}, fonte(solicitacao::sql::kAltera)},
        {"ListaSolicitacoes_Exclui", {}, fonte(solicitacao::sql::kExclui)},
        {"ListaSolicitacoes_ExcluiAnexos", {}, fonte(solicitacao::sql::kExcluiAnexos)},
        {"ListaSolicitacoes_MaterialBloqueado", {}, fonte(solicitacao::sql::kMaterialBloqueado)},
        {"ListaSolicitacoes_ChecaA_Estoque", {}, fonte(solicitacao::sql::checaA(true))},
        {"ListaSolicitacoes_ChecaA_AplicacaoDireta", {}, fonte(solicitacao::sql::checaA(false))},
        {"ListaSolicitacoes_ChecaW", {}, fonte(solicitacao::sql::kChecaW)},
        {"ListaSolicitacoes_ChecaB", {}, fonte(solicitacao::sql::kChecaB)},
        {"ListaSolicitacoes_ChecaT", {}, fonte(solicitacao::sql::kChecaT)},
        {"ListaSolicitacoes_ChecaU", {}, fonte(solicitacao::sql::kChecaU)},
        {"ListaSolicitacoes_ChecaC", {}, fonte(solicitacao::sql::kChecaC)},
        {"ListaSolicitacoes_ChecaK", {}, fonte(solicitacao::sql::kChecaK)},
        {"ListaSolicitacoes_ChecaR", {}, fonte(solicitacao::sql::kChecaR)},
        {"ListaSolicitacoes_ChecaE", {}, fonte(solicitacao::sql::kChecaE)},
        {"ListaSolicitacoes_ChecaF", {}, fonte(solicitacao::sql::kChecaF)},
        {"ListaSolicitacoes_ChecaH", {}, fonte(solicitacao::sql::kChecaH)},
        {"ListaSolicitacoes_ChecaO", {}, fonte(solicitacao::sql::kChecaO)},
        {"ListaSolicitacoes_ChecaS", {}, fonte(solicitacao::sql::kChecaS)},

        {"ListaSolicitacoes_Empresas", {}, fonte(solicitacao::sql::kEmpresas)},
        {"ListaSolicitacoes_ChecaD", {}, fonte(solicitacao::sql::kChecaD)},
        {"ListaSolicitacoes_ChecaG", {}, fonte(solicitacao::sql::kChecaG)},
        // Purchase request detail window
        {"DetalheSolicitacao_PesquisaMaterial", {}, fonte(solicitacao::detalhe::kPesquisaMaterial)},
        {"DetalheSolicitacao_Validacao", {}, fonte(solicitacao::detalhe::kValidacao)},
        {"DetalheSolicitacao_LeadTime", {}, fonte(solicitacao::detalhe::kLeadTime)},
        {"DetalheSolicitacao_NumeroSolicitacao", {}, fonte(solicitacao::sql::kNumeroSolicitacao)},
        {"DetalheSolicitacao_Checagem2", {}, fonte(solicitacao::sql::kChecagem2)},
        {"DetalheSolicitacao_Checagem3", {}, fonte(solicitacao::sql::kChecagem3)},
        {"DetalheSolicitacao_DescricaoObjetoCusto", {}, R"sql(SELECT descricao FROM ORBEX_GER.Objeto_Custo WHERE codigo_objeto_custo = :1)sql"},
        {"DetalheSolicitacao_NomeFuncionario", {}, R"sql(SELECT nome FROM ORBEX_RH.FUNCIONARIO WHERE codigo_funcionario = :1)sql"},
        {"DetalheSolicitacao_DescricaoEmpenho", {}, R"sql(SELECT descricao FROM ORBEX_GER.Empenho WHERE codigo_empenho = :1)sql"},
        {"DetalheSolicitacao_RazaoSocial", {}, R"sql(SELECT Razao_social FROM ORBEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1)sql"},
        {"DetalheSolicitacao_Almoxarifado", {}, fonte(solicitacao::detalhe::kAlmoxarifado)},
        {"DetalheSolicitacao_PesquisaAlmoxarifado", {}, solicitacao::detalhe::kPesquisaAlmoxarifado.toStdString()},
        {"DetalheSolicitacao_ChecaP_Estoque", {}, fonte(solicitacao::detalhe::sqlMaterialEstocado(true, true))},
        {"DetalheSolicitacao_ChecaP_SemAlmoxarifado", {}, fonte(solicitacao::detalhe::sqlMaterialEstocado(false, false))},
        {"DetalheSolicitacao_PesquisaMaterialPermitido", {}, solicitacao::detalhe::sqlPesquisaMaterial(true, false).toStdString()},
        {"DetalheSolicitacao_PesquisaMaterialDoAlmoxarifado", {}, solicitacao::detalhe::sqlPesquisaMaterial(false, true).toStdString()},
        {"DetalheSolicitacao_Solicitante", {}, fonte(solicitacao::detalhe::kFuncionario)},
        {"DetalheSolicitacao_PesquisaSolicitante", {}, solicitacao::detalhe::kPesquisaFuncionario.toStdString()},
        {"DetalheSolicitacao_OrdemServico", {}, fonte(solicitacao::detalhe::kOrdemServico)},
        {"DetalheSolicitacao_PesquisaOrdemServico", {}, solicitacao::detalhe::kPesquisaOrdemServico.toStdString()},
        {"DetalheSolicitacao_UtilizaLeadTime", {}, fonte(solicitacao::detalhe::kUtilizaLeadTime)},
        {"DetalheSolicitacao_TipoAplicacao", {}, fonte(solicitacao::detalhe::kTipoAplicacao)},

        {"DetalheSolicitacao_EmpresaPermitida", {}, fonte(solicitacao::detalhe::kEmpresaPermitida)},
        {"DetalheSolicitacao_PesquisaEmpresa", {}, solicitacao::detalhe::kPesquisaEmpresa.toStdString()},
        {"DetalheSolicitacao_Indicadores", {}, fonte(solicitacao::detalhe::kIndicadores)},
        // Attachments and pending requests
        {"Anexos_Anexos", {}, fonte(solicitacaocompra::sql::kAnexos)},
        {"Anexos_Adiciona", {}, fonte(solicitacaocompra::sql::kInsereAnexo)},
        {"Anexos_Insere", {}, fonte(solicitacaocompra::sql::kAnexosInsere)},
        {"Anexos_Altera", {}, fonte(solicitacaocompra::sql::kAnexosModifica)},
        {"Anexos_Exclui", {}, fonte(solicitacaocompra::sql::kAnexosExclui)},
        {"Anexos_SolicitacoesPendentes", {}, fonte(solicitacaocompra::sql::kSolicitacoesPendentes)},

        // Purchase request accounting classification
        {"Classificacao_Checagem", {}, fonte(solicitacao::sql::kChecagem)},
        {"Classificacao_ContaContabil", {}, fonte(solicitacao::sql::kContaContabil)},
        {"Classificacao_PermissaoEmpenho", {}, fonte(solicitacao::sql::kPermissaoEmpenho)},
        {"Classificacao_Empenho", {}, fonte(solicitacao::sql::kEmpenho)},
        {"Classificacao_PesquisaEmpenho", {}, fonte(solicitacao::sql::kPesquisaEmpenho)},
        {"Classificacao_ObjetoCusto", {}, fonte(solicitacao::sql::kObjetoCusto)},
        {"Classificacao_GrupoDoMaterial", {}, fonte(solicitacao::sql::kGrupoDoMaterial)},
        {"Classificacao_PesquisaObjetoCusto", {}, fonte(solicitacao::sql::kPesquisaObjetoCusto)},
        {"Classificacao_PesquisaObjetoCustoDaConta", {}, fonte(solicitacao::sql::pesquisaObjetoCustoDaConta())},
        {"Classificacao_ContasDoGrupo", {}, fonte(solicitacao::sql::verificaContaContabil())},
        {"Classificacao_ContasDoGrupoSemCodigo", {}, fonte(solicitacao::sql::kContasDoGrupo)},
        {"Classificacao_PesquisaConta", {}, fonte(solicitacao::sql::pesquisaConta())},
    };
    // Hands out the one shared table. ValuesIn makes its own copy of the rows for the
    // parameterized tests, while the demo test iterates over this vector directly. Where a builder
    // takes flags, as checaA and sqlMaterialEstocado do, one call yields only one variant of the
    // text, so each variant that is to be tested needs a row of its own.
    return statements;
}

// Statements that wait for business functions of the server packages or for
// a session view the dialect layer resolves by its schema-qualified name.
const std::vector<ModuleStatement>& awaitingStatements() {
    // Both rows read the same session view: one as the code holds it, the other as a literal with
    // a sample filter and ordering. In that literal, company 0 means no restriction, since DECODE
    // then returns the row's own company and compares it with itself, whereas 3 keeps only company
    // 3. The end date is widened by 0.99999 of a day, 86399.136 seconds, so rows up to 23:59:59 of
    // the last day fall within the range.
    static const std::vector<ModuleStatement> statements = {
        // Purchase request list and save checks
        {"ListaSolicitacoes_Solicitacoes",
         {"ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO"},
         fonte(solicitacao::sql::kMainTable)},
        {"ListaSolicitacoes_SolicitacoesFiltradas",
         {"ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO"},
         R"sql(SELECT T.* FROM (
SELECT /*PRG# 2076*/ S.*, EMP.RAZAO_SOCIAL, OC.descricao DESC_OBJETO_CUSTO_ORCAMENTO,
       E.DESCRICAO DESCRICAO_EMPENHO, FUNC.NOME NOME_FUNCIONARIO, ALM.NOME NOME_ALMOXARIFADO
  FROM ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO S
       LEFT JOIN ORBEX_FIS.EMPRESA EMP ON S.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
       LEFT JOIN ORBEX_GER.OBJETO_CUSTO OC ON S.CODIGO_OBJETO_CUSTO_ORCAMENTO = OC.codigo_objeto_custo
       LEFT JOIN ORBEX_GER.EMPENHO E ON S.codigo_empenho = E.codigo_empenho
       LEFT JOIN ORBEX_RH.FUNCIONARIO FUNC ON S.CODIGO_FUNCIONARIO = FUNC.CODIGO_FUNCIONARIO
       LEFT JOIN ORBEX_MAT.ALMOXARIFADO ALM ON S.CODIGO_ALMOXARIFADO = ALM.CODIGO_ALMOXARIFADO
 WHERE S.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA,0,S.CODIGO_EMPRESA,:CODIGO_EMPRESA)
   /* filtro situacao */
   AND (
         ((:AGUARDANDO = 'S')   AND (S.APROVADO = 'P')AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR
         ((:APROVADA = 'S')     AND (S.APROVADO = 'S') AND (S.NUMERO_PROCESSO IS NULL OR S.NUMERO_PROCESSO = 0) AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR
         ((:NAO_APROVADA = 'S') AND (S.APROVADO = 'N') AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR
         ((:EM_COMPRA = 'S')    AND (S.NUMERO_PROCESSO IS NOT NULL AND S.NUMERO_PROCESSO <> 0) AND (S.ORDEM_COMPRA = 0) and (S.APROVADO <> 'N') AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR
         ((:COMPRADA = 'S')     AND (S.ORDEM_COMPRA > 0)  AND ((:UTILIZA_BAIXA = 1 AND S.DATA_BAIXA IS NULL) OR (:UTILIZA_BAIXA = 0))) OR
         ((:UTILIZA_BAIXA = 1) AND (:BAIXADA = 'S') AND (S.DATA_BAIXA IS NOT NULL))
        )
   AND  S.DATA BETWEEN trunc(:DATA_INICIAL) AND trunc(:DATA_FINAL) + 0.99999
)T
/* Clausula WHERE */
WHERE T.APROVADO = 'S' AND T.QUANTIDADE > 10
/* Clausula ORDER BY */
ORDER BY "DATA" DESC)sql"},
    };
    // Rows of this table are only prepared, as the demo test walks the ready table alone. Once
    // what a statement waits for exists, moving its row to the ready table also gets it executed
    // against the demo data.
    return statements;
}

// Failures name the statement, not its bytes.
void PrintTo(const ModuleStatement& st, std::ostream* os) { *os << st.name; }

bool isSessionView(const QString& need) {
    // Walks the suite's own list of views, so a view added there is recognised here without a
    // change. The comparison ignores case because the tables may write a need in either case, as
    // Oracle does for names without quotes.
    for (const suite::SessionView& v : suite::sessionViews())
        if (need.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0) return true;
    // Reached with an unknown name and also when the list of views is empty; either way the need
    // goes down the server function path.
    return false;
}

// Nothing is written: every statement is only prepared, so one fresh folder
// and one session serve the whole corpus.
class ModuleStatements : public ::testing::TestWithParam<ModuleStatement> {
protected:
    static void SetUpTestSuite() {
        // Comes first because the session opened next is asked of this folder, and it must last as
        // long as that session does.
        folder_ = std::make_unique<testsupport::TempSuiteFolder>();
        // The fixture keeps ownership of the session, for two users: the connection prepares
        // statements through it, and withStandIns reaches its raw SQLite handle to register
        // functions.
        session_ = folder_->ownerSession(QStringLiteral("ANA"));
        // Receives a plain pointer and does not own the session, so session_ must stay alive and
        // must not be replaced while this connection exists.
        connection_ = std::make_unique<db::Connection>(session_.get());
    }
    // Takes things down in the reverse of the order in which they were built. The explicit resets
    // matter because the members are static: without them the second instantiation's setup would
    // assign a new folder first, destroying the old one while its session was still open.
    static void TearDownTestSuite() {
        // Goes before the session, to which it was given only a raw pointer.
        connection_.reset();
        // The session goes before the folder so that the database in it is no longer in use when
        // the folder is removed.
        session_.reset();
        // Last, once nothing made from the folder is left.
        folder_.reset();
    }

    // The message of the failure preparing `sql`, or an empty text.
    static QString prepareError(const QString& sql) {
        // Only database errors are turned into a text. Another exception type leaves this function
        // and fails the calling test, so a fault in the test support does not pass for a statement
        // that cannot be prepared.
        try {
            // The prepared statement is dropped at once and never stepped, so not even an INSERT
            // or a DELETE in the corpus changes a row here. Preparing is enough to make SQLite
            // resolve the tables, columns and functions that the text names.
            connection_->prepare(sql);
            // An empty text means success, and callers test it with isEmpty. That is why the
            // handler below must never return an empty text.
            return {};
        } catch (const db::DatabaseError& e) {
            // Substitutes a fixed text when the error carries none. Without it, a failure with an
            // empty message would read as success, and the statement would pass in Prepares.
            return e.message().isEmpty() ? QStringLiteral("(no message)") : e.message();
        }
    }

    static bool available(const QString& need) {
        // A view is probed by preparing a query on it through the same connection the statements
        // use, so the answer reflects how its schema-qualified name is resolved there. For the
        // view in the awaiting table the probe reads SELECT 1 FROM
        // ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO WHERE 1 = 0. Any failure to prepare it counts as
        // not available, whatever the cause.
        if (isSessionView(need)) return prepareError(QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(need)).isEmpty();
        // Functions need no probe statement, since the registry returns a null pointer for a name
        // it does not hold.
        return suite::findServerObject(need) != nullptr;
    }

    // The statement with each missing function replaced by a registered stub
    // called by its quoted name, and each unresolved session view read as
    // the session's temporary view.
    static QString withStandIns(QString sql, const QStringList& missing) {
        // Handles one need at a time, each pass working on the text the previous one left. The
        // text is a by-value copy, so the caller still has the original for its messages. With an
        // empty list the statement comes back unchanged.
        for (const QString& need : missing) {
            // The name matches only as a whole. The lookbehind refuses a preceding word character,
            // dot or quote, so a longer identifier, a name with a further qualifier and one
            // already quoted by an earlier pass are left alone. The lookahead refuses a following
            // word character, so orbex_mat.custo_medio is not found inside
            // orbex_mat.custo_medio_anual. Escaping makes the dot in the name match only a dot.
            const QString pattern = QStringLiteral("(?<![\\w.\"])%1(?![\\w])").arg(QRegularExpression::escape(need));
            // Ignores case because the statements mix spellings of the same schema, such as
            // ORBEX_MAT and orbex_mat, sometimes within a single query.
            const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
            // A view is read and not called, so a change of name is enough and no function has to
            // be registered for it.
            if (isSessionView(need)) {
                // The quotes turn the whole dotted name into a single identifier, so SQLite does
                // not read ORBEX_MAT as a schema; the schema becomes temp instead. FROM
                // ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO S turns into FROM
                // temp."ORBEX_MAT.V_SOLICITACAO_COMPRA_USUARIO" S, with the alias kept, so the
                // references to S elsewhere in the query still resolve. The columns are checked
                // against the temporary view.
                sql.replace(re, QStringLiteral("temp.\"%1\"").arg(need));
                // Skips the function handling below, which would otherwise register a function
                // under the view's name.
                continue;
            }
            // Held in a variable of its own because constData points into this buffer, which must
            // still exist while SQLite reads the name.
            const QByteArray name = need.toUtf8();
            sqlite3_create_function_v2(session_->db(), name.constData(), -1, SQLITE_UTF8, nullptr,
                                       [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); },
                                       nullptr, nullptr, nullptr);
            // The new text is assembled separately, because inserting quotes and parentheses into
            // sql itself would shift the positions the remaining matches report.
            QString out;
            // Marks the end of the part of sql already dealt with; everything before it has been
            // copied or replaced in out.
            qsizetype from = 0;
            // Goes through the matches from left to right. For SELECT orbex_mat.custo_medio(:a)
            // FROM DUAL with the need orbex_mat.custo_medio, there is one match, from position 7
            // to 28. SELECT and its space are copied, the name is added in quotes, and the rest
            // from position 28, starting at the parenthesis, is appended after the loop.
            for (auto it = re.globalMatch(sql); it.hasNext();) {
                // The iterator works on its own reference to the text, so the positions of this
                // match refer to sql as it was when the search began, which still holds because
                // sql is not changed before the loop ends.
                const auto m = it.next();
                // Copies the text between the previous match and this one, then writes the name in
                // quotes. Without them SQLite would parse the dot as a qualifier and could not
                // find the registered function. The spelling used is that of the need, whatever
                // case the statement had.
                out += sql.mid(from, m.capturedStart() - from) + QLatin1Char('"') + need + QLatin1Char('"');
                // Moves on past the matched name, so that the next copy starts right after it and
                // the original spelling is not copied as well.
                from = m.capturedEnd();
                // Looks ahead without moving from, so the blanks it passes over are still copied
                // with the text that follows.
                qsizetype next = from;
                while (next < sql.size() && sql[next].isSpace()) ++next;
                // Oracle allows a function without arguments to be called without parentheses,
                // while SQLite would take the quoted name alone for a column. An empty pair is
                // added unless the next character after any blanks already opens one. The length
                // test comes first, so a name at the very end of the statement also gets its pair
                // and sql is not read past its end.
                if (next >= sql.size() || sql[next] != QLatin1Char('(')) out += QStringLiteral("()");
            }
            // Adds what follows the last match. When the name does not occur, from is still 0 and
            // out is empty, so the statement stays as it was.
            sql = out + sql.mid(from);
        }
        // The result is meant to be prepared and no more: its functions return NULL, so running it
        // would say nothing about the real values.
        return sql;
    }

    // Shared by the tests of one instantiation and not created anew for each, since hundreds of
    // statements are prepared and setting up a database every time would be repeated work. A test
    // must therefore leave no data behind.
    static std::unique_ptr<testsupport::TempSuiteFolder> folder_;
    // Owns the database session. Functions registered on it by one test remain available to the
    // later tests of the same instantiation, which does no harm to the checks because available
    // does not consult them.
    static std::unique_ptr<suite::Session> session_;
    // Refers to session_, so it is created after it and released before it.
    static std::unique_ptr<db::Connection> connection_;
};

// Static data members that are not inline need a definition outside the class. The pointers start
// out null and are filled by SetUpTestSuite, so nothing may use them before it has run.
std::unique_ptr<testsupport::TempSuiteFolder> ModuleStatements::folder_;
// Not opened here, because at static initialization time neither the folder nor the test framework
// would be ready.
std::unique_ptr<suite::Session> ModuleStatements::session_;
// Set last during setup, so it is the member that tells whether the fixture is complete.
std::unique_ptr<db::Connection> ModuleStatements::connection_;

TEST_P(ModuleStatements, Prepares) {
    // A reference into the copy of the row that GoogleTest keeps for the whole run, so nothing has
    // to be copied here.
    const ModuleStatement& st = GetParam();
    const QString sql = QString::fromStdString(st.sql);
    // Collects each unmet need and does not stop at the first, because withStandIns must replace
    // them all for the statement to prepare, and the skip message lists them.
    QStringList missing;
    // The loop body never runs for a row with no needs, which is why the rows of the ready table
    // always take the direct path and can never be skipped.
    for (const char* need : st.needs)
        if (!available(QString::fromLatin1(need))) missing << QString::fromLatin1(need);
    // Also covers a waiting statement whose needs have since been met: it is then tested in its
    // real form, with no edit to the table.
    if (missing.isEmpty()) {
        // Keeps the message in a variable because it is both the condition and the main part of
        // the failure report.
        const QString error = prepareError(sql);
        // Prints the statement as well as the error, since many texts are put together from
        // several lists and cannot be read in one place in the source.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << st.sql;
        // Ends the direct path. Without it, the code below would go on to report the test as
        // skipped with an empty list of needs.
        return;
    }
    // A block calls its procedures by name, which a stand-in cannot take.
    if (!sql.trimmed().startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) {
        // Kept in a variable so that a failure can show the text that was actually prepared,
        // quoted names included, and not the original one.
        const QString standIn = withStandIns(sql, missing);
        // Prepared on the same connection as the original, so the other names in it still pass
        // through the same resolution and only the missing ones are replaced.
        const QString error = prepareError(standIn);
        // Leaves the test at once on failure, so the result carries the error and not a note about
        // waiting as well.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << standIn.toStdString();
    }
    // Reported as skipped and not as passed, because the real function or view has not been
    // exercised yet. The joined names show what is missing; a BEGIN block arrives here without
    // having been prepared at all.
    GTEST_SKIP() << "waits for " << missing.join(QStringLiteral(", ")).toStdString();
}

// A list whose user filtered it reads in read-only mode, which allows a named
// list of functions: every query of the module that neither draws a number
// nor calls a server object that writes prepares there too, so the list
// never fails on a function of its own statement.
TEST_P(ModuleStatements, QueriesThatOnlyReadPrepareInReadOnlyMode) {
    // Statements outside this test's scope return early and count as passed, not skipped, so a
    // pass here means that the statement either prepares in read-only mode or was not a candidate
    // for it.
    const ModuleStatement& st = GetParam();
    const QString sql = QString::fromStdString(st.sql);
    const QString lead = sql.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
    // WITH is accepted because a query may open with a common table expression. Preparing in the
    // normal mode first leaves out the statements that fail anyway, whose errors are the business
    // of Prepares, and those still waiting for a need. What fails further down therefore fails
    // because of the read-only mode.
    if ((lead != QLatin1String("SELECT") && lead != QLatin1String("WITH")) || !prepareError(sql).isEmpty()) return;
    // Recognises writers by parts of their names, searched anywhere in the text: NEXTVAL advances
    // a sequence even inside a SELECT, and the other parts belong to server routines that change
    // something. The match is broad, so a column or alias containing one of them also takes its
    // query out of this check. A new writing routine named differently needs its part added here.
    // Static, so the pattern is built once for all parameters.
    static const QRegularExpression writer(QStringLiteral("NEXTVAL|SET_EMPRESA|GRAVA_|ZERA_|REGISTRA_"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Left out because refusing these is what the read-only mode is for; requiring them to prepare
    // there would turn correct behaviour into a failure.
    if (writer.match(sql).hasMatch()) return;
    // Calls the connection directly and not through prepareError, which always prepares in the
    // default mode.
    try {
        // Nothing is stepped, so this checks the mode's acceptance of every function the query
        // names, without depending on rows being present.
        connection_->prepare(sql, db::ExecMode::ReadOnly);
    } catch (const db::DatabaseError& e) {
        // The message tells which function or access was refused, and the statement follows so
        // that the offending call can be found in it.
        ADD_FAILURE() << e.message().toStdString() << "\n" << st.sql;
    }
}

// Passed to both instantiations in place of the default running index. A test is then called, for
// example, Ready/ModuleStatements.Prepares/Sessao_SetEmpresa, and can be picked by that name in a
// test filter; its name also stays the same when rows are added above it.
std::string statementName(const ::testing::TestParamInfo<ModuleStatement>& info) { return info.param.name; }

// Runs both parameterized tests for every ready row. Duplicate names are checked within one
// instantiation, so a name has to be unique in its own table only.
INSTANTIATE_TEST_SUITE_P(Ready, ModuleStatements, ::testing::ValuesIn(readyStatements()), statementName);
// The prefix keeps these tests apart from the ready ones in reports and filters. For a row whose
// need is still missing, Prepares ends as skipped, while the read-only test returns early and
// passes.
INSTANTIATE_TEST_SUITE_P(Awaiting, ModuleStatements, ::testing::ValuesIn(awaitingStatements()), statementName);

}  // namespace

namespace {

// The same statements run on the demo company: queries are read to their
// end and every other statement runs inside a transaction that is rolled
// back, with each parameter bound to 1 (a code, a year, a flag or a day
// number). A statement may be stopped by the data (a key or check constraint
// refusing the value 1), never by its own text or a failing function. One
// test walks the whole table, so the demo is generated once.
TEST(ModuleStatementsOnDemo, EveryStatementRuns) {
    // Local to the test, so this database is separate from the one the fixture uses. Folder,
    // session and connection are declared in the order they depend on each other and are destroyed
    // in the reverse order when the test ends.
    testsupport::TempSuiteFolder folder;
    // Must come before the session is opened, so that the session starts on a database that
    // already holds the demo company.
    suite::DemoData::generate(folder.path());
    // Opens the session for the same user as the fixture, so the statements that use the current
    // user run under the same name in both places.
    auto session = folder.ownerSession(QStringLiteral("ANA"));
    // Built on a raw pointer; the session is declared earlier and so is destroyed later, which
    // keeps that pointer valid for the life of the connection.
    db::Connection connection(session.get());
    for (const ModuleStatement& st : readyStatements()) {
        // Adds the statement's name to every failure reported in this pass. It is needed because
        // the whole table runs as one test, whose own name does not tell the statements apart.
        SCOPED_TRACE(st.name);
        // Each statement gets a transaction of its own, so what one inserts or deletes is undone
        // before the next runs and the results do not depend on the order of the table. It stands
        // outside the try block: a failure to begin ends the walk and is not blamed on the
        // statement.
        connection.begin();
        // Covers preparing, binding and running alike. The statement object lives inside this
        // block, so it is released before the rollback below, on success as well as when an
        // exception leaves the block.
        try {
            // Unlike the parameterized tests, this keeps the prepared statement and runs it, which
            // also brings out errors that appear only during execution, such as a server function
            // failing on real rows.
            auto s = connection.prepare(QString::fromStdString(st.sql));
            // Binds by name, taking the names from the statement itself, so the table needs no
            // list of parameters. The value is a double, which serves as a number and as a day
            // number alike. For a text parameter such as a user name the comparison may simply
            // find no row, and that is accepted here, as results are not checked.
            for (const QString& p : s->parameterNames()) s->bind(p, 1.0);
            // A query has rows to fetch, while the other statements and the blocks are executed
            // once, so the statement is asked which of the two it is.
            if (s->isQuery()) {
                // The empty body is intended: fetching is the work. SQLite computes rows as they
                // are asked for, so stopping at the first would leave functions and conversions on
                // later rows untried. A query with no rows ends the loop at once and passes.
                while (s->next()) {
                }
            } else {
                // The row count is not examined. An update or delete whose key 1 matches nothing
                // still counts as having run.
                s->execute();
            }
        } catch (const db::DatabaseError& e) {
            // SQLite words its key and check violations alike: UNIQUE, CHECK, FOREIGN KEY and NOT
            // NULL are each followed by "constraint failed". Matching that common part accepts all
            // four and nothing like a missing column or a wrong function argument. The comparison
            // is case sensitive and relies on the driver passing SQLite's message through.
            const bool refusedByData = e.message().contains(QLatin1String("constraint failed"));
            // Does not stop the test, so one run reports every statement that fails and not just
            // the first.
            EXPECT_TRUE(refusedByData) << e.message().toStdString() << "\n" << st.sql;
        }
        // Asks the engine before rolling back, because the transaction may already be over: a
        // block in the table can contain its own COMMIT, and SQLite ends a transaction by itself
        // on some errors. Rolling back with none open would be an error in itself. It runs after
        // the handler, so failed statements are undone as well.
        if (connection.inEngineTransaction()) connection.rollback();
    }
}

}  // namespace
