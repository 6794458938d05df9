#pragma once
// Statements of the approval window and of the quota detail window.
#include <QString>
#include <QStringList>

namespace aprovacao::sql {

// The items of one requisition (:ANO_REQUISICAO, :NUMERO_REQUISICAO). The
// line ":FILTRO" is replaced by one of the fixed filters below before the
// statement is opened; nothing a user types ever reaches it. The header is
// joined by year and number: numbers repeat from one year to the next.
inline const QStringList kItens{
    QStringLiteral("SELECT /*PRG# 1482*/ * FROM("),
    QStringLiteral("SELECT I.CODIGO_MATERIAL, M.NOME \"Nome Material\", R.ATENDIDA ATENDIDAS,"),
    QStringLiteral("       I.ANO_REQUISICAO, I.NUMERO_REQUISICAO, I.CODIGO_CTE, I.ANO_ORDEM_SERVICO,"),
    QStringLiteral("       I.NUMERO_ORDEM_SERVICO, I.SEQUENCIAL_MATERIAL, I.CODIGO_OBJETO_CUSTO,"),
    QStringLiteral("       O.DESCRICAO \"Descrição Objeto Custo\", I.CODIGO_ALMOXARIFADO,"),
    QStringLiteral("       A.NOME \"Descricao Almoxarifado\", I.QUANTIDADE_REQUISITADA,"),
    QStringLiteral("       M.CODIGO_UNIDADE_MEDIDA, I.QUANTIDADE_RETIRADA, I.DATA_ATENDIMENTO, I.ORIGEM,"),
    QStringLiteral("       I.QUANTIDADE_APROVADA, I.CODIGO_LOCAL, I.CODIGO_EQUIPAMENTO, I.VALOR_UNITARIO,"),
    QStringLiteral("       I.REQUISICAO_VALOR, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, F.CONTROLA_COTA_CONSUMO"),
    QStringLiteral("  FROM ORBEX_MAT.ITEM_REQUISICAO I"),
    QStringLiteral("  JOIN ORBEX_MAT.REQUISICAO R ON R.ANO_REQUISICAO = I.ANO_REQUISICAO"),
    QStringLiteral("                             AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"),
    QStringLiteral("  JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
    QStringLiteral("  JOIN ORBEX_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO"),
    QStringLiteral("  LEFT JOIN ORBEX_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO"),
    QStringLiteral("  JOIN ORBEX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"),
    QStringLiteral(" WHERE I.ANO_REQUISICAO = :ANO_REQUISICAO AND I.NUMERO_REQUISICAO = :NUMERO_REQUISICAO"),
    QStringLiteral(":FILTRO"),
    QStringLiteral(") ORDER BY CODIGO_MATERIAL"),
};
inline const QString kFiltroNaoAprovadas = QStringLiteral("AND I.QUANTIDADE_APROVADA <= 0");
inline const QString kFiltroAprovadas = QStringLiteral("AND I.QUANTIDADE_APROVADA > 0");

// The approved quantity of one item (:QUANTIDADE_APROVADA, :ano, :numero, :material).
inline const QStringList kGravaAprovada{
    QStringLiteral("UPDATE /*PRG# 1482*/ ORBEX_MAT.ITEM_REQUISICAO"),
    QStringLiteral("   SET QUANTIDADE_APROVADA = :QUANTIDADE_APROVADA"),
    QStringLiteral(" WHERE ANO_REQUISICAO = :ano AND NUMERO_REQUISICAO = :numero AND CODIGO_MATERIAL = :material"),
};

// The user's right on a family and group (:grupo, :familia, :usuario).
inline const QStringList kPermissao{
    QStringLiteral("SELECT /*PRG# 1482*/ autoriza_requisicao FROM ORBEX_MAT.Grupo_Usuario"),
    QStringLiteral("WHERE (codigo_grupo = :grupo AND codigo_familia = :familia AND usuario = :usuario )"),
};

// The quota row of an item and its figures for the month :mes.
inline const QStringList kCotaConsumo{
    QStringLiteral("SELECT /*PRG# 1482*/ codigo_material,"),
    QStringLiteral("  ORBEX_MAT.PKG_COTA_CONSUMO.COTA(codigo_empresa, codigo_objeto_custo, codigo_material, ano, :mes) cota,"),
    QStringLiteral("  ORBEX_MAT.PKG_COTA_CONSUMO.REQUISITADO(codigo_empresa, codigo_objeto_custo, codigo_material, ano, :mes) requisitado,"),
    QStringLiteral("  ORBEX_MAT.PKG_COTA_CONSUMO.CONSUMIDO(codigo_empresa, codigo_objeto_custo, codigo_material, ano, :mes) consumido,"),
    QStringLiteral("  ORBEX_MAT.PKG_COTA_CONSUMO.SALDO_DISPONIVEL(codigo_empresa, codigo_objeto_custo, codigo_material, ano, :mes) saldo,"),
    QStringLiteral("  tipo_cota"),
    QStringLiteral("  FROM ORBEX_MAT.COTA_CONSUMO"),
    QStringLiteral(" WHERE codigo_empresa = :codigo_empresa AND ano = :ano"),
    QStringLiteral("   AND codigo_objeto_custo = :codigo_objeto_custo AND codigo_material = :codigo_material"),
};

// The items the user may approve that are not approved yet
// (:numero_requisicao, :ano_requisicao, :usuario).
inline const QStringList kAprovarItens{
    QStringLiteral("SELECT /*PRG# 1482*/ I.CODIGO_MATERIAL"),
    QStringLiteral("  FROM ORBEX_MAT.ITEM_REQUISICAO I"),
    QStringLiteral("  JOIN ORBEX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
    QStringLiteral(" WHERE I.numero_requisicao = :numero_requisicao AND I.ano_requisicao = :ano_requisicao"),
    QStringLiteral("   AND I.QUANTIDADE_APROVADA = 0"),
    QStringLiteral("   AND EXISTS (SELECT 1 FROM ORBEX_MAT.GRUPO_USUARIO G"),
    QStringLiteral("                WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"),
    QStringLiteral("                  AND G.AUTORIZA_REQUISICAO = 1 AND G.USUARIO = :usuario)"),
};

// Approves one item with all it asked for.
inline const QStringList kAprovaItemTodo{
    QStringLiteral("update /*PRG# 1482*/ ORBEX_MAT.ITEM_REQUISICAO "),
    QStringLiteral("  set ITEM_REQUISICAO.quantidade_aprovada = ITEM_REQUISICAO.quantidade_requisitada "),
    QStringLiteral(" where ITEM_REQUISICAO.ano_requisicao = :ano_requisicao "),
    QStringLiteral("   and ITEM_REQUISICAO.numero_requisicao = :numero_requisicao "),
    QStringLiteral("   and ITEM_REQUISICAO.codigo_material = :codigo_material "),
};

// Items of the requisition still unapproved (:ano, :numero).
inline const QStringList kRestamNaoAprovados{
    QStringLiteral("SELECT /*PRG# 1482*/ COUNT(*) FROM ORBEX_MAT.ITEM_REQUISICAO"),
    QStringLiteral(" WHERE ano_requisicao = :ano AND numero_requisicao = :numero AND quantidade_aprovada = 0"),
};

// Marks the header approved by :usuario.
inline const QStringList kRegistraAutorizante{
    QStringLiteral("update /*PRG# 1482*/ orbex_mat.requisicao "),
    QStringLiteral("   set requisicao.autorizante = :usuario "),
    QStringLiteral("      ,requisicao.situacao = 'A' "),
    QStringLiteral(" WHERE requisicao.numero_requisicao = :numero "),
    QStringLiteral("   AND requisicao.ano_requisicao = :ano "),
};

// The rows behind "Consumido": the requisition exits of the company's
// warehouses for the cost object and material in [:data_inicial,
// :data_final), the same rows the figure adds up (an exit whose document is
// not a stored requisition is listed without requester).
inline const QStringList kConsumido{
    QStringLiteral("SELECT /*PRG# 1482*/ c.documento numero_requisicao, c.ano_documento ano_requisicao,"),
    QStringLiteral("       c.data_saldo, c.quantidade, r.solicitante, r.data data_requisicao"),
    QStringLiteral("  FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE c"),
    QStringLiteral("  JOIN ORBEX_MAT.ALMOXARIFADO a ON a.codigo_almoxarifado = c.codigo_almoxarifado"),
    QStringLiteral("  LEFT JOIN ORBEX_MAT.REQUISICAO r ON r.numero_requisicao = c.documento"),
    QStringLiteral("                                  AND r.ano_requisicao = c.ano_documento"),
    QStringLiteral(" WHERE c.especie = 'REQ' AND c.operacao = 'S' AND a.codigo_empresa = :codigo_empresa"),
    QStringLiteral("   AND c.codigo_objeto_custo = :codigo_objeto_custo AND c.codigo_material = :codigo_material"),
    QStringLiteral("   AND c.data_saldo >= :data_inicial AND c.data_saldo < :data_final"),
    QStringLiteral("   AND EXISTS (SELECT 1 FROM ORBEX_MAT.COTA_CONSUMO q"),
    QStringLiteral("                WHERE q.codigo_material = c.codigo_material AND q.codigo_objeto_custo = c.codigo_objeto_custo"),
    QStringLiteral("                  AND q.codigo_empresa = :codigo_empresa AND q.ano = :ano)"),
    QStringLiteral(" ORDER BY c.data_saldo, c.documento"),
};

// The rows behind "Não Retirado": approved items of the company's open
// requisitions dated in [:data_inicial, :data_final) for the cost object and
// material, with what they still have to take (approved less withdrawn),
// the same rows and quantities the figure adds up.
inline const QStringList kNaoRetirado{
    QStringLiteral("SELECT /*PRG# 1482*/ r.numero_requisicao, r.ano_requisicao, NULL data_saldo,"),
    QStringLiteral("       i.quantidade_aprovada - NVL(i.quantidade_retirada, 0) quantidade,"),
    QStringLiteral("       r.solicitante, r.data data_requisicao"),
    QStringLiteral("  FROM ORBEX_MAT.ITEM_REQUISICAO i"),
    QStringLiteral("  JOIN ORBEX_MAT.REQUISICAO r ON r.ano_requisicao = i.ano_requisicao"),
    QStringLiteral("                             AND r.numero_requisicao = i.numero_requisicao"),
    QStringLiteral(" WHERE i.codigo_objeto_custo = :codigo_objeto_custo AND i.codigo_material = :codigo_material"),
    QStringLiteral("   AND i.quantidade_aprovada - NVL(i.quantidade_retirada, 0) > 0"),
    QStringLiteral("   AND NVL(r.atendida, 0) <> 1 AND r.data_cancelamento IS NULL"),
    QStringLiteral("   AND r.codigo_empresa = :codigo_empresa"),
    QStringLiteral("   AND r.data >= :data_inicial AND r.data < :data_final"),
    QStringLiteral(" ORDER BY r.data, r.numero_requisicao"),
};

}  // namespace aprovacao::sql
