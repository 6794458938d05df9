#pragma once
// The statements of the requisition item window (TF_Item_Requisicao_Novo2),
// defined beside the window and declared here, so the tests that prepare and
// run the module's statements read the very texts the window runs.
#include <QString>
#include <QStringList>

namespace requisicao::item {

// Stock, reserved and available stock of a material in a warehouse today
// (:material, :almoxarifado).
extern const QStringList kPosicaoEstoque;
// The month's consumption quota of a material for a cost object (:mes,
// :codigo_empresa, :ano, :codigo_objeto_custo, :codigo_material).
extern const QStringList kCotaConsumo;
// Today's average cost of a material and its value for a quantity
// (:QUANTIDADE, :CODIGO_MATERIAL, :CODIGO_EMPRESA).
extern const QStringList kCustoMedio;
// The latest blocking entry of a material (:codigo_material).
extern const QStringList kVerifica;
// The cost object of an asset (:ID_BEM).
extern const QStringList kObjCusto;
// Whether a movement type asks for an asset (:CODIGO_TIPO_MOVIMENTACAO).
extern const QStringList kInformarEquipamento;
// The employee code of a database user (:usuario).
extern const QStringList kSolicitante;
// The employee code of the current user (:USUARIO).
extern const QStringList kFuncionarioDoUsuario;
// Name, entity and cost object of an employee (:codigo_funcionario).
extern const QStringList kFuncionario;
// The data of a material of type 'M' with its family's quota flag
// (:codigo_material).
extern const QStringList kMaterial;
// The available stock of a material in a warehouse today, before any item is
// stored (:material, :almoxarifado).
extern const QStringList kEstoqueDisponivel;
// The units a material is known in, lowest factor first (:codigo_material).
extern const QStringList kUnidades;
// The current user's right to requisition a material's group
// (:codigo_material, :usuario).
extern const QStringList kRequisitar;
// The fixed commitment of a material's group (:codigo_material).
extern const QStringList kEmpenhoDoGrupo;
// A quantity in a unit, in the material's stock unit (:codigo_material,
// :quantidade, :codigo_unidade_medida).
extern const QStringList kConversao;
// Whether a cost object is active (:codigo_objeto_custo, text).
extern const QStringList kObjetoCustoAtivo;
// The storage address of a material in a warehouse (:MATERIAL,
// :CODIGO_ALMOXARIFADO).
extern const QStringList kEndereco;
// The stock on hand of a material in a warehouse today (:material,
// :almoxarifado).
extern const QStringList kEstoqueAtual;

// The lookups.
extern const QString kPesquisaFuncionario;
extern const QString kPesquisaMaterial;
// Units of a material (:codigo_material).
extern const QStringList kPesquisaUnidade;

}  // namespace requisicao::item
