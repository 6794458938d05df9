#pragma once
// The statements of the requisition detail window (TF_Requisicao_Novo_Detalhe),
// defined beside the window and declared here, so the tests that prepare and
// run the module's statements read the very texts the window runs.
#include <QString>
#include <QStringList>

namespace requisicao::detalhe {

// Family and group of a material (:codigo_material).
extern const QStringList kFamiliaGrupo;
// Consumption quota figures (:mes, :codigo_empresa, :ano,
// :codigo_objeto_custo, :codigo_material).
extern const QStringList kCotaConsumo;
// Records the authorising user and commits (:autorizante, :ano, :numero).
extern const QStringList kRequisicaoAtualiza;
// The attributes of a movement type (:codigo).
extern const QStringList kTipoMovimentacao;
// Name and code of an employee (:CODIGO_FUNCIONARIO).
extern const QStringList kFuncionario;
// Enabled workflow triggers of the header table.
extern const QStringList kGatilhosWorkflow;
// The delete right of a user (:p_username).
extern const QStringList kExcluirRequisicao;
// An approved item of a requisition (:ANO_REQUISICAO, :NUMERO_REQUISICAO).
extern const QStringList kItemAprovado;
// A fleet service order with its equipment (:SEQUENCIAL_ORDEM_SERVICO).
extern const QStringList kOrdemServicoFrotas;
// An asset, fleet or industrial (:CODIGO_BEM).
extern const QStringList kBem;
// An industrial service order of the requisition's company (:numero, :empresa).
extern const QStringList kOrdemIndustrial;

// The current user's rights on a material group (:grupo, :familia, :usuario).
extern const QStringList kRequisitarGrupo;
extern const QStringList kAutorizaGrupo;

// The lookups (word searches).
extern const QStringList kPesquisaTipo;
extern const QString kPesquisaAlmoxarifado;
extern const QString kPesquisaOrdemFrotas;
extern const QString kPesquisaOrdemIndustrial;
extern const QString kPesquisaCliente;
extern const QStringList kPesquisaBem;

}  // namespace requisicao::detalhe
