#pragma once
// The records every requisition window shares: the statements that list
// requisition headers and their items, the statements that write them, and
// the small rules of the header's derived values.
//
// Header rows come from one of the two list statements (material or
// employee requisitions). Besides the stored columns of
// ORBEX_MAT.REQUISICAO, every row carries the display values the windows
// show and edit but never store:
//   "Requisição"                   year, " / " and the nine-digit number
//                                  (with the sign position TO_CHAR leaves)
//   ATENDIDA                       "Sim", "Não" or, for a material
//                                  requisition attended and cancelled,
//                                  "Cancelada"
//   NOME_FUNCIONARIO               the employee of an employee requisition
//   DESCRICAO_TIPO_MOVIMENTACAO, REQUER_OBJETO_CUSTO, CLASSIFICACAO,
//   INFORMAR_ORDEM_SERVICO, ORDEM_SERVICO, INFORMAR_EQUIPAMENTO,
//   INFORMAR_DOCUMENTO_INTEGRACAO  the movement type's attributes
//   NOME_ALMOXARIFADO_ORIGEM, NOME_ALMOXARIFADO_DESTINO
//   DESC_OS_FROTAS                 equipment of a fleet service order
//   NUM_OS_MANUTENCAO_INDUSTRIAL, DESC_OS_MANUTENCAO_INDUSTRIAL
//                                  number and description of an industrial
//                                  maintenance order
//   RAZAO_SOCIAL_CLIENTE, CODIGO_BEM, DESCRICAO_BEM
//   CUSTO_TOTAL                    requested quantity times average cost,
//                                  summed over the items
//   DATA_EXPIRACAO                 DATA + DIAS_REQUISICAO when the company
//                                  cancels automatically (material list only)
// The header update object writes only the 21 columns a window may change;
// ID_REQUISICAO, ATENDIDA, SITUACAO, DATA_CANCELAMENTO, DATA_CRIACAO and
// USUARIO_CRIACAO are never written by this module.
#include <QString>
#include <QStringList>

namespace db {
class UpdateSql;
}

namespace requisicao {

// Parameters of both list statements: CODIGO_EMPRESA, DATA_INICIAL,
// DATA_FINAL (dates), CODIGO_TIPO_MOVIMENTACAO (text, "0" = every type),
// ATENDIDA (0 not attended, 1 attended, 2 both, 3 or -1 neither),
// CANCELADA and EXPIRADA (1 = list them). Ordered by date (newest first),
// number and year; the order line follows the "/* Clausula ORDER BY */"
// marker, so a title sort replaces it.
QStringList sqlRequisicoesMateriais();
QStringList sqlRequisicoesFuncionarios();

// The header's insert, modify and delete statements (keyed by the old year
// and number).
void configuraAtualizacaoCabecalho(db::UpdateSql& u);

// The items of one requisition (parameters ANO_REQUISICAO and
// NUMERO_REQUISICAO, numbers), with the material, warehouse, cost object,
// commitment, account, asset, average cost and transfer receipt figures.
QStringList sqlItensRequisicao();
// The item statements of the detail window, keyed by the old material,
// year and number.
void configuraAtualizacaoItens(db::UpdateSql& u);

// The consumption quota of a cost object and material for a company, year
// and month (:mes, :codigo_empresa, :ano, :codigo_objeto_custo,
// :codigo_material): quota, requisitioned, consumed and balance, tagged
// with the number of the window that reads it.
QStringList sqlCotaConsumo(int programa);

// The ATENDIDA parameter of the list from its two situation boxes: only
// not attended 0, only attended 1, both 2, neither 3.
int parametroAtendida(bool naoAtendidas, bool atendidas);

// Sequences a new requisition draws its numbers from.
inline constexpr const char* kSequenciaId = "orbex_mat.sq_id_requisicao";
inline constexpr const char* kSequenciaNumero = "ORBEX_MAT.SQ_NUMERO_REQUISICAO";

// Code values.
inline constexpr const char* kTipoMateriais = "A";
inline constexpr const char* kTipoFuncionarios = "F";
inline constexpr const char* kSim = "Sim";
inline constexpr const char* kNao = "Não";
inline constexpr const char* kCancelada = "Cancelada";

}  // namespace requisicao
