/*
 * Holds the SQL of the item rules as lists of text lines, which the rules run with named
 * parameters or join with newlines into lookup statements. Some entries are whole statements;
 * others are fragments that fit only at the end of a particular one, such as the filters that
 * follow kEmpenhosDoMaterial and kPesquisaObjetosCusto. Whether a fragment begins with a comma,
 * WHERE or AND decides where it may go. The calling code binds parameters and reads columns by the
 * names written here, so a renamed one must change on both sides.
 */
#include "requisitions/VerificaItemSql.h"

namespace requisicao::sql {

// Builds each literal as QString data at compile time. Neighbouring literals inside one L( ) form
// a single line with nothing between them, so any blank needed there must be in the text. The
// macro is undefined at the end to keep so short a name from spreading.
#define L QStringLiteral

const QStringList kObjetoCustoDoFuncionario{
    L("SELECT /*PRG# 2055*/ codigo_objeto_custo FROM ORBEX_RH.Funcionario"),
    L(" WHERE codigo_funcionario = :codigo_funcionario "),
};

// UPPER is applied to the bound name only, so a match depends on the stored username being in
// upper case.
const QStringList kObjetoCustoDoUsuario{
    L("SELECT /*PRG# 2055*/ codigo_objeto_custo FROM ORBEX_RH.Funcionario"),
    L(" WHERE username = UPPER(:username) "),
};

// Selecting a function from dual gives one row whatever the outcome, so the caller has to test the
// value for null and not the result for emptiness.
const QStringList kQuantidadeConvertida{
    L("select /*PRG# 2055*/ orbex_mat.pkg_conta_corrente_estoque.quantidade_convertida(:codigo_material,:quantidade,"
      ":codigo_unidade_medida) quantidade_convertida "),
    L("from dual"),
};

// A group is matched by family and group code together, since the group code alone is not used as
// its key here. A user with no entry for that group gets no row, which is different from a row
// whose flag is 0.
const QStringList kAutorizaRequisicao{
    L("SELECT /*PRG# 2055*/ autoriza_requisicao"),
    L("FROM ORBEX_MAT.grupo_usuario G,"),
    L("     ORBEX_MAT.material M"),
    L("WHERE M.codigo_material = :codigo_material"),
    L("  AND G.codigo_grupo = M.codigo_grupo"),
    L("  AND G.codigo_familia = M.codigo_familia"),
    L("  AND usuario = :usuario"),
};

// The first branch finds linked cost objects, the second the one on the employee's own record.
// UNION ALL keeps duplicates, so an object that is both comes back twice; what counts is whether
// there is a row. Both sides of the username comparison are upper-cased, so case does not matter.
const QStringList kObjetoCustoPermitido{
    L("SELECT /*PRG# 2055*/ O.Codigo_Objeto_Custo"),
    L("  FROM ORBEX_GER.Objeto_Custo_Funcionario O, ORBEX_RH.Funcionario F"),
    L(" WHERE F.Codigo_Funcionario = O.Codigo_Funcionario"),
    L("   AND O.Codigo_Objeto_Custo = :Codigo_Objeto_Custo"),
    L("   AND UPPER(F.UserName) = UPPER(:username)"),
    L("UNION ALL"),
    L("SELECT U.codigo_objeto_custo FROM ORBEX_RH.Funcionario U"),
    L(" WHERE UPPER(U.username) = UPPER(:username)"),
    L("   AND U.Codigo_Objeto_Custo = :Codigo_Objeto_Custo"),
};

const QStringList kCustoMedio{
    L("select /*PRG# 2055*/ orbex_mat.custo_medio(:codigo_material, :data, :codigo_empresa) custo from dual"),
};

// One row with three figures. Each parameter that appears several times is the same named value,
// and trunc(sysdate) drops the time so that the functions receive the current day.
const QStringList kEstoqueDisponivel{
    L("SELECT /*PRG# 2055*/ orbex_mat.pkg_requisicao_reservado.saldo_disponivel(:material,:almoxarifado,"
      "trunc(sysdate),:ano_requisicao, :numero_requisicao) ESTOQUE_DISPONIVEL,"),
    L("       orbex_mat.estoque_atual_almoxarifado (:material,:almoxarifado,trunc(sysdate)) ESTOQUE_MATERIAL,"),
    L("       orbex_mat.permite_estoque_negativo(:material) PERMITE_ESTOQUE_NEGATIVO FROM Dual"),
};

// The material is tested twice on purpose: the inner query finds its latest date, and the outer
// test keeps out entries of other materials that carry the same date. Two entries of one material
// with an identical latest date would both come back.
const QStringList kBloqueio{
    L("select /*PRG# 2055*/ tipo from orbex_mat.historico_bloqueio_material"),
    L("where data = (select max(data)"),
    L("                from orbex_mat.historico_bloqueio_material"),
    L("               where codigo_material = :codigo_material)"),
    L("  and codigo_material = :codigo_material"),
};

// Selects a constant, so the presence of a row is the whole answer. The active flag is not looked
// at, and a disabled commitment still counts as existing.
const QStringList kEmpenhoExiste{
    L("select /*PRG# 2055*/ 1 from orbex_ger.empenho"),
    L(" where codigo_empenho = :empenho "),
};

const QStringList kEmpenhoDoGrupo{
    L("select /*PRG# 2055*/ g.codigo_empenho from orbex_mat.grupo g, orbex_mat.familia f, orbex_mat.material m"),
    L(" where f.codigo_familia  = m.codigo_familia"),
    L("   and g.codigo_familia  = m.codigo_familia"),
    L("   and g.codigo_grupo    = m.codigo_grupo"),
    L("   and m.codigo_material = :material"),
};

// Ends inside its WHERE conditions so that the cost object condition below can be added to it.
const QStringList kEmpenhoRegistradoNoGrupo{
    L("select /*PRG# 2055*/ 1 from orbex_mat.grupo_objeto_empenho g, orbex_mat.material m"),
    L(" where m.codigo_familia      = g.codigo_familia"),
    L("   and m.codigo_grupo        = g.codigo_grupo"),
    L("   and m.codigo_material     = :codigo_material"),
    L("   and g.codigo_empenho      = :codigo_empenho"),
};

// Begins with AND and uses the alias g, so it is valid only after kEmpenhoRegistradoNoGrupo.
const QString kEmpenhoRegistradoNoObjeto = L("   and g.codigo_objeto_custo      = :codigo_objeto_custo");

// The write-off date is returned and not filtered on, which leaves the caller able to tell a
// written-off asset from one that does not exist.
const QStringList kBemPorId{
    L("SELECT B.ID_BEM, "),
    L("       B.CODIGO_BEM, "),
    L("       B.DATA_BAIXA "),
    L("  FROM ORBEX_FIS.BEM B "),
    L(" WHERE B.ID_BEM = :ID_BEM "),
};

// Has the same columns as the lookup by id, so both results can be read alike, but here a cost
// object may give several rows, in no set order.
const QStringList kBemPorObjetoCusto{
    L("SELECT B.ID_BEM, "),
    L("       B.CODIGO_BEM, "),
    L("       B.DATA_BAIXA "),
    L("  FROM ORBEX_FIS.BEM B "),
    L(" WHERE B.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO "),
};

// EXISTS tests the apportionment table without joining it, so several entries there cannot
// multiply the cost object's row.
const QStringList kObjetoCustoDaConta{
    L("SELECT /*PRG# 2055*/ O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", O.DESCRICAO \"Descrição\" FROM "
      "ORBEX_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1"),
    L("   AND EXISTS (SELECT 1 FROM orbex_fis.conta_contabil_objeto_custo co WHERE co.codigo_objeto_custo = "
      "o.codigo_objeto_custo"),
    L("                  AND co.codigo_conta_contabil = :codigo_conta_contabil)"),
    L("   AND O.codigo_objeto_custo = :codigo_objeto_custo"),
};

// Inside the subquery E means FILIAL and hides the outer E, which is EMPENHO. If company 7 is
// recorded as a branch of company 1, accounts of both 7 and 1 are accepted. POSSUI_FILHOS = 0
// leaves out accounts that have others below them.
const QStringList kContaDaEmpresa{
    L(" SELECT /*PRG# 2055*/ E.CODIGO_EMPENHO"),
    L("   FROM ORBEX_GER.EMPENHO E, ORBEX_FIS.CONTA_CONTABIL CC"),
    L("  WHERE E.ATIVO                   = 1"),
    L("    AND E.TIPO_EMPENHO_FINANCEIRO = 1"),
    L("    AND E.CODIGO_EMPENHO = CC.CONTA"),
    L("    AND ((CC.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR"),
    L("           (       CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA"),
    L("                                        FROM ORBEX_FIS.FILIAL E"),
    L("                                       WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"),
    L("       AND ORBEX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"),
    L("    AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO"),
};

const QStringList kMaterial{
    L("select /*PRG# 1497*/ m.codigo_material from orbex_mat.material m where m.tipo_material = 'M' and "
      "m.codigo_material = :codigo_material "),
};

// The last two branches test permite_todas_contas_consumo with opposite values, so one group row
// can feed only one of them. DISTINCT works within a branch and UNION ALL does not merge branches,
// so a code that is both registered and the group's fixed one can appear twice; rely on presence,
// not on the row count. The outer SELECT over X has no WHERE, which lets the fragments below
// filter on the \"Código\" alias.
const QStringList kEmpenhosDoMaterial{
    L("  SELECT X.*"),
    L("    FROM ( SELECT /*PRG# 1707*/ DISTINCT E.Descricao \"Descrição\", Ge.CODIGO_EMPENHO \"Código\""),
    L("             FROM ORBEX_MAT.GRUPO_OBJETO_EMPENHO Ge, ORBEX_GER.EMPENHO E, orbex_mat.material m , "
      "orbex_mat.grupo G"),
    L("            WHERE (Ge.CODIGO_EMPENHO = E.CODIGO_EMPENHO)"),
    L("              AND ge.codigo_grupo = m.codigo_grupo"),
    L("              AND m.codigo_grupo  = g.codigo_grupo"),
    L("              AND m.codigo_familia = ge.codigo_familia"),
    L("              AND G.permite_todas_contas_consumo = 0"),
    L("              AND e.ativo = 1 and e.tipo_empenho_financeiro = 1"),
    L("              AND m.codigo_material = :material"),
    L("             union all"),
    L("             SELECT /*PRG# 1707*/ DISTINCT P.Descricao \"Descrição\", P.CODIGO_EMPENHO \"Código\""),
    L("               FROM orbex_mat.grupo g, orbex_mat.material m, orbex_ger.empenho p"),
    L("              WHERE g.codigo_familia = m.codigo_familia"),
    L("                AND g.permite_todas_contas_consumo = 1"),
    L("                AND g.codigo_grupo = m.codigo_grupo"),
    L("                And p.ativo = 1"),
    L("                AND m.codigo_material =  :material"),
    L("             union all"),
    L("                 SELECT /*PRG# 1707*/"),
    L("                 DISTINCT P.Descricao \"Descrição\","),
    L("                          P.CODIGO_EMPENHO \"Código\""),
    L("                   FROM orbex_mat.grupo g,"),
    L("                        orbex_mat.material m,"),
    L("                        orbex_ger.empenho p"),
    L("                  WHERE g.codigo_familia = m.codigo_familia"),
    L("                    AND g.permite_todas_contas_consumo = 0"),
    L("                    AND g.codigo_grupo = m.codigo_grupo"),
    L("                    and g.codigo_empenho = p.codigo_empenho"),
    L("                    And p.ativo = 1"),
    L("                    AND m.codigo_material = :material"),
    L("             )X"),
};

// The leading comma adds a second table to the FROM that ends in X, so this must follow
// kEmpenhosDoMaterial directly. It then opens the WHERE, and any later condition has to begin with
// AND. For a branch 7 of company 1, a code passes when its account belongs to either company and
// has no accounts below it.
const QStringList kRestricaoContaDaEmpresa{
    L(" ,orbex_fis.conta_contabil cc "),
    L("      WHERE x.\"Código\" = cc.conta"),
    L("        AND ((cc.codigo_empresa = :codigo_empresa ) or "),
    L("            (       codigo_empresa IN (SELECT e.codigo_empresa"),
    L("                                         FROM orbex_fis.filial e"),
    L("                                        WHERE e.codigo_empresa_filial = :codigo_empresa )))"),
    L("        AND orbex_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0"),
};

// The AND form continues the WHERE opened by the restriction, and the form below it opens its own.
// Exchanging the two would give invalid SQL.
const QString kCodigoDaListaRestrita = L("        AND x.\"Código\" = :codigo_empenho");
const QString kCodigoDaLista = L("      WHERE x.\"Código\" = :codigo_empenho");

// Material, stock record and warehouse must all agree. A material whose own warehouse belongs to
// another company, or whose stock record there is inactive, gives no row, and almoxarifadoPadrao
// moves on to the next source.
const QStringList kAlmoxarifadoDoMaterial{
    L(" select m.codigo_almoxarifado"),
    L("   from orbex_mat.material m, orbex_mat.estoque e, orbex_mat.almoxarifado a"),
    L("   where m.codigo_material = :codigo_material"),
    L("     and e.codigo_almoxarifado = m.codigo_almoxarifado"),
    L("     and m.codigo_almoxarifado = a.codigo_almoxarifado"),
    L("     and e.codigo_material = m.codigo_material"),
    L("     and a.codigo_empresa = :codigo_empresa"),
    L("     and e.ativo = 1"),
};

// Stocked means having an active stock record: no quantity is tested, so a warehouse that
// currently holds nothing of the material still qualifies.
const QStringList kAlmoxarifadoComEstoque{
    L(" select a.codigo_almoxarifado"),
    L("   from orbex_mat.estoque e"),
    L("       ,orbex_mat.almoxarifado a"),
    L("  where a.codigo_almoxarifado = e.codigo_almoxarifado"),
    L("    and e.codigo_material =  :codigo_material"),
    L("    and e.ativo = 1"),
    L("    and a.codigo_empresa = :codigo_empresa"),
};

// Looks up by code alone; almoxarifadoPadrao uses it after a code has been chosen for the company.
const QStringList kNomeAlmoxarifado{
    L(" SELECT /*PRG# 1707*/ NOME "),
    L("   FROM ORBEX_MAT.ALMOXARIFADO "),
    L("  WHERE CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO "),
};

// E.ativo is selected and not filtered, because validaAlmoxarifado gives a disabled record a
// different message from a missing one. Adding the filter here would turn the first case into the
// second.
const QStringList kAlmoxarifadoDoItem{
    L("SELECT /*PRG# 1707*/ A.Nome, A.Codigo_Almoxarifado, E.ativo"),
    L("  FROM ORBEX_MAT.v_Almoxarifado A, orbex_mat.estoque E"),
    L(" WHERE codigo_empresa = :codigo_empresa"),
    L("   AND A.codigo_almoxarifado = E.codigo_almoxarifado"),
    L("   AND E.codigo_material = :codigo_material"),
    L("   AND A.codigo_almoxarifado = :codigo_almoxarifado"),
};

// The inner query finds the account, and the outer one adds the cost object's description. The
// LEFT JOIN matters when codigo_objeto_custo is null, as with 0 or 3 apportionment entries: an
// inner join would drop the row, and contaContabil would report the account as not existing.
const QStringList kContaContabil{
    L("SELECT /*PRG# 1707*/ Tmp.*,"),
    L("       o.descricao"),
    L(" FROM("),
    L("SELECT e.codigo_empenho,"),
    L("       c.possui_centro_custo,"),
    L("       (SELECT COUNT(1) FROM orbex_fis.conta_contabil_objeto_custo co"),
    L("         WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo,"),
    // The only cost object of the apportionment table, read only when there
    // is exactly one (a CASE, which evaluates its branch lazily).
    L("       CASE WHEN (SELECT COUNT(1) FROM orbex_fis.conta_contabil_objeto_custo co"),
    L("                   WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) = 1"),
    L("            THEN (SELECT co.codigo_objeto_custo FROM orbex_fis.conta_contabil_objeto_custo co"),
    L("                   WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) END codigo_objeto_custo,"),
    L("       c.codigo_conta_contabil,"),
    L("       c.conta"),
    L("  FROM orbex_ger.empenho e,"),
    L("       orbex_fis.conta_contabil c"),
    L("  WHERE e.codigo_empenho = c.conta"),
    L("   and e.codigo_empenho = :codigo_empenho"),
    L("   AND ((c.codigo_empresa = :codigo_empresa) OR"),
    L("               (codigo_empresa IN (SELECT e.codigo_empresa"),
    L("                                     FROM orbex_fis.filial e"),
    L("                                    WHERE e.codigo_empresa_filial = :codigo_empresa)))"),
    L(")tmp"),
    L(" LEFT JOIN orbex_ger.objeto_custo o ON tmp.codigo_objeto_custo = o.codigo_objeto_custo"),
};

// Returns the flag itself, so an unknown code (no row) can be told from a disabled one (a row with
// 0).
const QStringList kEmpenhoAtivo{
    L(" Select /*PRG# 1707*/ ativo from orbex_ger.empenho "),
    L("  Where codigo_empenho = :codigo_empenho"),
};

// Disabled stock records are filtered out here, so the lookup does not offer a warehouse that
// validaAlmoxarifado would refuse as disabled.
const QStringList kPesquisaAlmoxarifados{
    L("SELECT /*PRG# 1707*/ A.Nome \"Nome\", A.Codigo_Almoxarifado \"Almoxarifado\""),
    L("  FROM ORBEX_MAT.v_Almoxarifado A, orbex_mat.estoque E"),
    L(" WHERE codigo_empresa = :company"),
    L("   AND A.codigo_almoxarifado = E.codigo_almoxarifado"),
    L("   AND E.ativo = 1"),
    L("   AND E.codigo_material = :material"),
};

// Linked cost objects and the employee's own are joined by UNION ALL, so one that is both is
// listed twice. The username is compared exactly as bound, so its case must match the stored one.
// The outer SELECT over T is left without a WHERE for one of the two filters below.
const QStringList kPesquisaObjetosCusto{
    L("SELECT T.* FROM( SELECT /*PRG# 1707*/ O.Descricao \"Descrição\", O.Codigo_Objeto_Custo \"Objeto de Custo\""),
    L("                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_GER.Objeto_Custo_Funcionario C, ORBEX_RH.Funcionario F"),
    L("                  WHERE C.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo"),
    L("                    AND F.Codigo_Funcionario = C.Codigo_Funcionario"),
    L("                    and o.ativo = 1"),
    L("                    AND F.UserName = :user"),
    L("                 UNION ALL"),
    L("                 SELECT /*PRG# 1707*/ O.Descricao \"Descrição\", O.Codigo_Objeto_Custo \"Objeto de Custo\""),
    L("                   FROM ORBEX_GER.Objeto_Custo O, ORBEX_RH.Funcionario F"),
    L("                  WHERE F.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo"),
    L("                    and o.ativo = 1"),
    L("                    AND F.UserName = :user"),
    L("               )T"),
};

// Opens the WHERE over T, so it cannot be combined with the filter that follows. The quoted column
// name must match the alias in kPesquisaObjetosCusto letter for letter.
const QStringList kObjetosCustoDoRateio{
    L("WHERE exists (select 1 from orbex_fis.conta_contabil_objeto_custo co "),
    L("                where co.codigo_objeto_custo = T.\"Objeto de Custo\" "),
    L("                  and co.codigo_conta_contabil = :codigo_conta_contabil ) "),
};

// The alternative filter when the chart is not unified. The material supplies the family and
// group, and a cost object stays in the list only if it is registered there with this very
// commitment. Unquoted t and T are the same alias in Oracle.
const QStringList kObjetosCustoDoEmpenho{
    L("WHERE EXISTS (SELECT 1 FROM orbex_mat.grupo_objeto_empenho g, orbex_mat.material m "),
    L("               WHERE g.codigo_objeto_custo = t.\"Objeto de Custo\" "),
    L("                 AND g.codigo_familia = m.codigo_familia "),
    L("                 AND g.codigo_grupo = m.codigo_grupo "),
    L("                 AND m.codigo_material = :codigo_material "),
    L("                 AND g.codigo_empenho = :codigo_empenho ) "),
};

#undef L

}  // namespace requisicao::sql
