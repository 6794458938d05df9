/*
 * Holds the Oracle statements for an item's stock, cost, units, accounting and employee data, plus
 * the texts of its search dialogs. Most are lists with one SQL line per entry, and these need a
 * line break or space between entries: glued together, kRequisitar would read "requisitarFROM".
 * Values enter through named parameters such as :material, and results leave under the column
 * names or aliases, so both form the contract with whoever runs a statement. Queries on Dual give
 * one row, whereas the table lookups can give none.
 */
#include "requisitions/U_Item_Requisicao_Novo2_Sql.h"

#include "requisitions/U_Requisicao_Registros.h"

namespace requisicao::item {

// trunc(sysdate) drops the time, so the balances are asked for today's date. SUM over no
// reservations is null, and NVL turns that into 0.
const QStringList kPosicaoEstoque{
    QStringLiteral("SELECT /*PRG# 1707*/ orbex_mat.pkg_requisicao_reservado.saldo_disponivel(:material,:almoxarifado,"
                   "trunc(sysdate)) disponivel,"),
    QStringLiteral("       orbex_mat.estoque_atual_almoxarifado (:material,:almoxarifado,trunc(sysdate)) "
                   "ESTOQUE_MATERIAL,"),
    QStringLiteral("       orbex_mat.permite_estoque_negativo(:material) PERMITE_ESTOQUE_NEGATIVO,"),
    QStringLiteral("       (SELECT NVL(SUM(quantidade),0)"),
    QStringLiteral("          FROM orbex_mat.requisicao_reservado"),
    QStringLiteral("         WHERE codigo_material     = :material"),
    QStringLiteral("           AND codigo_almoxarifado = :almoxarifado) reservado"),
    QStringLiteral("  FROM Dual"),
};

// This list is built by a function call during program start-up, so sqlCotaConsumo must not rely
// on globals of another source file that may not be initialized yet.
const QStringList kCotaConsumo = requisicao::sqlCotaConsumo(1707);

// The average is rounded before it is multiplied. An average of 10.333 becomes 10.33, and for a
// quantity of 3 the total is 30.99, not 31.00. The inner select exists so that the outer one can
// reuse the rounded CUSTO_MEDIO.
const QStringList kCustoMedio{
    QStringLiteral("SELECT TMP.* ,"),
    QStringLiteral("       ROUND(TMP.CUSTO_MEDIO * :QUANTIDADE,2) CUSTO_TOTAL"),
    QStringLiteral("  FROM ("),
    QStringLiteral("SELECT ROUND(ORBEX_MAT.CUSTO_MEDIO(:CODIGO_MATERIAL , TRUNC(SYSDATE) , :CODIGO_EMPRESA) , 2) "
                   "CUSTO_MEDIO  ,"),
    QStringLiteral("       M.CODIGO_UNIDADE_MEDIDA"),
    QStringLiteral("  FROM ORBEX_MAT.MATERIAL M"),
    QStringLiteral("  WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"),
    QStringLiteral("      ) TMP"),
};

// Picks the latest history entry of the material. The material is tested again outside the
// subquery because another material may have an entry with the same date. A material with no
// history gives no row.
const QStringList kVerifica{
    QStringLiteral("select /*PRG #1497*/ tipo from orbex_mat.historico_bloqueio_material"),
    QStringLiteral(" where data = (select max(data) from orbex_mat.historico_bloqueio_material"),
    QStringLiteral("                where codigo_material = :codigo_material)"),
    QStringLiteral("   and codigo_material = :codigo_material"),
};

const QStringList kObjCusto{
    QStringLiteral("SELECT /*PRG# 1707*/ E.CODIGO_OBJETO_CUSTO"),
    QStringLiteral("  FROM ORBEX_FIS.BEM E"),
    QStringLiteral(" WHERE E.ID_BEM = :ID_BEM"),
};

// NVL covers a null flag on an existing movement type; an unknown type gives no row at all, not a
// 0.
const QStringList kInformarEquipamento{
    QStringLiteral("SELECT /*PRG# 1707*/ NVL(TM.INFORMAR_EQUIPAMENTO,0) INFORMAR_EQUIPAMENTO"),
    QStringLiteral("  FROM ORBEX_MAT.TIPO_MOVIMENTACAO TM"),
    QStringLiteral(" WHERE TM.CODIGO_TIPO_MOVIMENTACAO = :CODIGO_TIPO_MOVIMENTACAO"),
};

// Both sides are upper-cased, so 'abc' finds a username stored as 'ABC'.
const QStringList kSolicitante{
    QStringLiteral("Select /*PRG# 1707*/ codigo_funcionario CODIGO"),
    QStringLiteral("  from orbex_rh.funcionario"),
    QStringLiteral(" where UPPER(username) = UPPER(:usuario)"),
};

// Compares the username exactly as stored, so here 'abc' does not find 'ABC'.
const QStringList kFuncionarioDoUsuario{
    QStringLiteral(" SELECT /*PRG# 1707*/ CODIGO_FUNCIONARIO "),
    QStringLiteral("   FROM ORBEX_RH.FUNCIONARIO "),
    QStringLiteral("  WHERE USERNAME = :USUARIO "),
};

const QStringList kFuncionario{
    QStringLiteral(" SELECT /*PRG# 1707*/ NOME, ID_ENTIDADE, CODIGO_OBJETO_CUSTO FROM ORBEX_RH.FUNCIONARIO "),
    QStringLiteral("  WHERE CODIGO_FUNCIONARIO = :codigo_funcionario "),
};

// No row can mean an unknown code, a tipo_material other than 'M', or a family code without a
// match, since the join drops such materials.
const QStringList kMaterial{
    QStringLiteral("select /*PRG# 1707*/ m.nome, "),
    QStringLiteral("       m.codigo_unidade_medida,"),
    QStringLiteral("       m.forma_compra,"),
    QStringLiteral("       m.codigo_familia, m.codigo_grupo, f.controla_cota_consumo "),
    QStringLiteral(" from orbex_mat.material m, orbex_mat.familia f "),
    QStringLiteral("where m.codigo_material = :codigo_material and m.codigo_familia = f.codigo_familia and "
                   "m.tipo_material = 'M'"),
};

// Reads the same three stock figures as kPosicaoEstoque, without the reserved sum; a change to how
// one is computed probably belongs in both.
const QStringList kEstoqueDisponivel{
    QStringLiteral("SELECT /*PRG# 2055*/ orbex_mat.pkg_requisicao_reservado.saldo_disponivel(:material,:almoxarifado,"
                   "trunc(sysdate)) ESTOQUE_DISPONIVEL,"),
    QStringLiteral("       orbex_mat.estoque_atual_almoxarifado (:material,:almoxarifado,trunc(sysdate)) "
                   "ESTOQUE_MATERIAL,"),
    QStringLiteral("       orbex_mat.permite_estoque_negativo(:material) PERMITE_ESTOQUE_NEGATIVO FROM Dual"),
};

// Gathers the material's own unit with factor 1, the product's unit with its box quantity and the
// equivalent units with their conversion factors. distinct merges only rows equal in all three
// columns, so a unit found with factors 1 and 12 appears twice. Oracle wants v.fator in the select
// list because distinct and order by are used together.
const QStringList kUnidades{
    QStringLiteral("select /*PRG# 1707*/ distinct u.descricao,"),
    QStringLiteral("       v.codigo_unidade_medida Codigo,"),
    QStringLiteral("       v.fator"),
    QStringLiteral("from ("),
    QStringLiteral("      select codigo_unidade_medida, 1 fator from orbex_mat.material"),
    QStringLiteral("       where codigo_material = :codigo_material"),
    QStringLiteral("      union all"),
    QStringLiteral("      select codigo_unidade_medida, quantidade_caixa fator from orbex_ven.produto"),
    QStringLiteral("       where codigo_material = :codigo_material"),
    QStringLiteral("      union all"),
    QStringLiteral("      select codigo_unidade_medida, fator_conversao fator from orbex_mat.unidade_equivalente"),
    QStringLiteral("       where codigo_material = :codigo_material"),
    QStringLiteral("      ) v, orbex_mat.unidade_medida u"),
    QStringLiteral("where u.codigo_unidade_medida = v.codigo_unidade_medida"),
    QStringLiteral("order by v.fator"),
};

// The group is matched by family as well as by group code. A null permission reads as 0, but a
// user with no entry for the group gets no row, so the two cases look different to the caller.
const QStringList kRequisitar{
    QStringLiteral("SELECT /*PRG# 1707*/ nvl(requisitar,0) requisitar"),
    QStringLiteral("FROM ORBEX_MAT.grupo_usuario G,"),
    QStringLiteral("     ORBEX_MAT.material M"),
    QStringLiteral("WHERE M.codigo_material = :codigo_material"),
    QStringLiteral("  AND G.codigo_grupo = M.codigo_grupo"),
    QStringLiteral("  AND G.codigo_familia = M.codigo_familia"),
    QStringLiteral("  AND usuario = :usuario"),
};

// quantidade counts the joined rows behind each result and is not a stock quantity. A group
// without a matching CODIGO_EMPENHO gives no row.
const QStringList kEmpenhoDoGrupo{
    QStringLiteral(" SELECT /*PRG# 1707*/ G.CODIGO_EMPENHO, E.DESCRICAO, COUNT(1) quantidade"),
    QStringLiteral("  FROM ORBEX_MAT.GRUPO G, ORBEX_MAT.FAMILIA F, ORBEX_MAT.MATERIAL M, ORBEX_GER.EMPENHO E"),
    QStringLiteral(" WHERE F.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
    QStringLiteral("   AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"),
    QStringLiteral("   AND M.CODIGO_FAMILIA = F.CODIGO_FAMILIA"),
    QStringLiteral("   AND E.CODIGO_EMPENHO = G.CODIGO_EMPENHO"),
    QStringLiteral("   AND M.CODIGO_MATERIAL = :codigo_material"),
    QStringLiteral(" GROUP BY G.CODIGO_EMPENHO, E.DESCRICAO"),
};

const QStringList kConversao{
    QStringLiteral("select /*PRG# 1707*/ orbex_mat.pkg_conta_corrente_estoque.quantidade_convertida(:codigo_material,"
                   ":quantidade,:codigo_unidade_medida) quantidade_convertida "),
    QStringLiteral("from dual"),
};

// An unknown code gives no row, which is distinct from a row whose ativo is null.
const QStringList kObjetoCustoAtivo{
    QStringLiteral("SELECT /*PRG# 1707*/ ativo from ORBEX_ger.objeto_custo"),
    QStringLiteral("where codigo_objeto_custo = :codigo_objeto_custo "),
};

// The inner join means a stock record without an address gives no row, the same as having no stock
// record for this material and warehouse.
const QStringList kEndereco{
    QStringLiteral(" SELECT EA.DESCRICAO "),
    QStringLiteral("   FROM ORBEX_MAT.ESTOQUE E, ORBEX_MAT.ENDERECO_ALMOXARIFADO EA "),
    QStringLiteral("  WHERE EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO "),
    QStringLiteral("    AND E.CODIGO_MATERIAL = :MATERIAL "),
    QStringLiteral("    AND E.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO "),
};

const QStringList kEstoqueAtual{
    QStringLiteral("SELECT /*PRG# 1707*/ orbex_mat.estoque_atual_almoxarifado(:material,:almoxarifado,trunc(sysdate)) "
                   "ESTOQUE FROM Dual"),
};

const QString kPesquisaFuncionario = QStringLiteral(
    " SELECT /*PRG# 1707*/ NOME \"Nome\"         , CODIGO_FUNCIONARIO \"Funcionário\"    FROM ORBEX_RH.FUNCIONARIO ");

// Leaves out materials whose latest history entry has tipo 'B'. The NVL default 'D' keeps those
// with no history: without it the comparison with null would be unknown and they would vanish from
// the search.
const QString kPesquisaMaterial = QStringLiteral(
    "SELECT /*PRG# 1707*/M.Codigo_Material \"Material\", M.Nome \"Nome\"  FROM ORBEX_MAT.Material M WHERE "
    "M.TIPO_MATERIAL = 'M'\n"
    "   AND 'B' <>  NVL(( select h1.tipo from orbex_mat.historico_bloqueio_material h1\n"
    "                      where h1.data = (select max(h2.data)\n"
    "                                         from orbex_mat.historico_bloqueio_material h2\n"
    "                                        where h2.codigo_material = M.codigo_material)\n"
    "                        and h1.codigo_material = M.codigo_material ),'D')");

// Uses the same three sources as kUnidades but without the factor, so a unit found with factors 1
// and 12 appears once here. No order is requested, so the rows may come in any sequence.
const QStringList kPesquisaUnidade{
    QStringLiteral("select /*PRG# 1707*/ distinct u.descricao \"Descrição\", "),
    QStringLiteral("       v.codigo_unidade_medida \"Código\" "),
    QStringLiteral("from ("),
    QStringLiteral("      select codigo_unidade_medida from orbex_mat.material"),
    QStringLiteral("       where codigo_material = :codigo_material"),
    QStringLiteral("      union all"),
    QStringLiteral("      select codigo_unidade_medida from orbex_ven.produto"),
    QStringLiteral("       where codigo_material = :codigo_material"),
    QStringLiteral("      union all"),
    QStringLiteral("      select codigo_unidade_medida from orbex_mat.unidade_equivalente"),
    QStringLiteral("       where codigo_material = :codigo_material"),
    QStringLiteral("      ) v, orbex_mat.unidade_medida u"),
    QStringLiteral("where u.codigo_unidade_medida = v.codigo_unidade_medida"),
};

}  // namespace requisicao::item
