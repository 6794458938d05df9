#pragma once
// The statements the item rules read (VerificaItem.h), with their
// parameters. Every value reaches them bound, never pasted into the text.
#include <QString>
#include <QStringList>

namespace requisicao::sql {

// ---- defaults of a new item
// Cost object of an employee (:codigo_funcionario).
extern const QStringList kObjetoCustoDoFuncionario;
// Cost object of the database user's employee record (:username).
extern const QStringList kObjetoCustoDoUsuario;

// ---- the checks before an item is posted
// The typed quantity in the material's stock unit (:codigo_material,
// :quantidade, :codigo_unidade_medida); null for a unit the material is not
// known in.
extern const QStringList kQuantidadeConvertida;
// The user's approval right on the material's group (:codigo_material,
// :usuario).
extern const QStringList kAutorizaRequisicao;
// A cost object the user may charge: linked to his employee record, or the
// record's own (:Codigo_Objeto_Custo, :username).
extern const QStringList kObjetoCustoPermitido;
// Average unit cost (:codigo_material, :data, :codigo_empresa).
extern const QStringList kCustoMedio;
// Available stock (this requisition's own reservations left out), stock on
// hand and the negative-stock flag (:material, :almoxarifado,
// :ano_requisicao, :numero_requisicao).
extern const QStringList kEstoqueDisponivel;
// Latest blocking entry of a material (:codigo_material).
extern const QStringList kBloqueio;
// A commitment that exists (:empenho).
extern const QStringList kEmpenhoExiste;
// The fixed commitment of the material's group (:material).
extern const QStringList kEmpenhoDoGrupo;
// The commitment registered for the material's family and group
// (:codigo_material, :codigo_empenho) ...
extern const QStringList kEmpenhoRegistradoNoGrupo;
// ... and for the item's cost object, when it has one (:codigo_objeto_custo).
extern const QString kEmpenhoRegistradoNoObjeto;
// An asset by id (:ID_BEM) and the assets of a cost object
// (:CODIGO_OBJETO_CUSTO), with their write-off dates.
extern const QStringList kBemPorId;
extern const QStringList kBemPorObjetoCusto;
// An active cost object listed in an account's apportionment table
// (:codigo_conta_contabil, :codigo_objeto_custo).
extern const QStringList kObjetoCustoDaConta;
// An active financial commitment whose account is an analytic account of the
// company or of the company it is a branch of (:CODIGO_EMPRESA,
// :CODIGO_EMPENHO).
extern const QStringList kContaDaEmpresa;
// A material of kind "M" (:codigo_material).
extern const QStringList kMaterial;

// ---- commitments allowed for a material
// The three-member list (:material): the active financial commitments
// registered for the family and group of a group that does not allow all
// consumption commitments, every active commitment for one that does, and
// the group's own fixed commitment when active. Result column 2 ("Código")
// is the code.
extern const QStringList kEmpenhosDoMaterial;
// Under the unified chart: only analytic accounts of the company or of the
// company it is a branch of (:codigo_empresa). Follows kEmpenhosDoMaterial.
extern const QStringList kRestricaoContaDaEmpresa;
// One code of the list (:codigo_empenho): after the restriction, or alone.
extern const QString kCodigoDaListaRestrita;
extern const QString kCodigoDaLista;

// ---- warehouse
// The material's own warehouse when it is in the company and stocked there
// (:codigo_material, :codigo_empresa).
extern const QStringList kAlmoxarifadoDoMaterial;
// The company's warehouses holding an active stock record of the material
// (:codigo_material, :codigo_empresa).
extern const QStringList kAlmoxarifadoComEstoque;
// A warehouse's name (:CODIGO_ALMOXARIFADO).
extern const QStringList kNomeAlmoxarifado;
// A warehouse the company may pick, with the material's stock record
// (:codigo_empresa, :codigo_material, :codigo_almoxarifado).
extern const QStringList kAlmoxarifadoDoItem;

// ---- accounting
// The account of a commitment code in a company (or the company it is a
// branch of): whether it takes a cost object, how many its apportionment
// table holds, the only one of them with its description, the account's key
// (:codigo_empenho, :codigo_empresa).
extern const QStringList kContaContabil;
// Whether a commitment is active (:codigo_empenho).
extern const QStringList kEmpenhoAtivo;

// ---- lookups
// Warehouses of the company holding an active stock record of the material
// (:company, :material).
extern const QStringList kPesquisaAlmoxarifados;
// Active cost objects the user may use (:user) ...
extern const QStringList kPesquisaObjetosCusto;
// ... of the account's apportionment table (:codigo_conta_contabil) ...
extern const QStringList kObjetosCustoDoRateio;
// ... or registered with the commitment for the material's family and group
// (:codigo_material, :codigo_empenho).
extern const QStringList kObjetosCustoDoEmpenho;

}  // namespace requisicao::sql
