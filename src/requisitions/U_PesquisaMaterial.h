#pragma once
// The material search ("Pesquisa Material"): the word search over a
// caller's list of materials with, under it, the stock available of the
// material under the cursor in each warehouse of a company ("Estoque
// Disponível", Q_Estoque), the warehouse with the most available stock
// first. Confirming hands back the material (the result of Open), the
// warehouse of the chosen stock row and its available quantity; one click on
// a stock row picks that warehouse and confirms.
//
// The caller creates the dialog, sets CodigoEmpresa, calls Open, reads
// CodigoAlmoxarifado and QuantidadeMaterial (and may look at Q_Estoque,
// which stays open for the last material shown), then frees it. The dialog
// only reads.
#include <QString>
#include <QStringList>

#include "framework/C_PesquisaGlobal2.h"

class QGroupBox;

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace ui {
class DBGrid;
class LangComponent;
}  // namespace ui

class TF_PesquisaMaterial : public TF_PesquisaGlobal2 {
    Q_OBJECT
public:
    explicit TF_PesquisaMaterial(QWidget* parent = nullptr);
    ~TF_PesquisaMaterial() override;

    // Company whose warehouses are listed; 0 (the default) means the
    // connection's current company (EmpresaCorrente).
    int CodigoEmpresa() const { return FCodigoEmpresa; }
    void setCodigoEmpresa(int value) { FCodigoEmpresa = value; }
    // Warehouse of the stock row current when the user confirmed; empty
    // when the stock list was empty.
    QString CodigoAlmoxarifado() const { return FCodigoAlmoxarifado; }
    void setCodigoAlmoxarifado(const QString& value) { FCodigoAlmoxarifado = value; }
    // Material current in the search list when the user confirmed.
    QString CodigoMaterial() const { return FCodigoMaterial; }
    void setCodigoMaterial(const QString& value) { FCodigoMaterial = value; }
    // Available quantity of that stock row rounded to a whole number (halves
    // to the even neighbour); 0 when the stock list was empty.
    int QuantidadeMaterial() const { return FQuantidadeMaterial; }
    void setQuantidadeMaterial(int value) { FQuantidadeMaterial = value; }

    // The stock list follows the material under the cursor of the search
    // list: reopened for it on every move.
    void DataSource1DataChange();
    // Confirms, then stores the material, the warehouse and the quantity of
    // the current rows.
    void B_OKClick() override;
    // A click on a stock row makes it current and confirms.
    void EstoqueMateriaisDBTVCellClick(int row);

    // The available quantity as QuantidadeMaterial holds it: rounded to the
    // nearest whole number, halves to the even neighbour (0.5 -> 0,
    // 2.5 -> 2, 3.5 -> 4).
    static int ArredondaQuantidade(double quantidade);
    QGroupBox* GBX_Estoque = nullptr;
    ui::DBGrid* GridEstoqueMateriais = nullptr;  // the table view EstoqueMateriaisDBTV
    db::DataSource* DS_Estoque = nullptr;
    db::Query* Q_Estoque = nullptr;
    ui::LangComponent* siLang_PesquisaMaterial = nullptr;

protected:
    // Shows this dialog's own captions over the shared search captions.
    void FormShow() override;

private:
    int FCodigoEmpresa = 0;
    QString FCodigoAlmoxarifado;
    QString FCodigoMaterial;
    int FQuantidadeMaterial = 0;
};

// The dialog's statement.
namespace pesquisamaterial::sql {
// Stock available per active stock record of a material (:MATERIAL) in the
// warehouses of a company (:CODIGO_EMPRESA), the most available first.
inline const QStringList kEstoque{
    QStringLiteral("SELECT A.NOME, A.CODIGO_ALMOXARIFADO, A.CODIGO_EMPRESA,"),
    QStringLiteral("       EA.DESCRICAO ENDERECAMENTO,"),
    QStringLiteral("       U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,"),
    QStringLiteral("       I.DESCRICAO DESCRICAO_IDENTIFICACAO,"),
    QStringLiteral("       (ORBEX.PERMISSAO_EMPRESA(A.CODIGO_EMPRESA)) PERMISSAO,"),
    QStringLiteral("       ORBEX_MAT.PKG_REQUISICAO_RESERVADO.SALDO_DISPONIVEL(:MATERIAL, A.CODIGO_ALMOXARIFADO, "
                   "TRUNC(SYSDATE)) ESTOQUE_DISPONIVEL"),
    QStringLiteral("  FROM ORBEX_MAT.ESTOQUE E"),
    QStringLiteral("       LEFT JOIN ORBEX_MAT.ENDERECO_ALMOXARIFADO EA ON E.ID_ENDERECO_ALMOXARIFADO = "
                   "EA.ID_ENDERECO_ALMOXARIFADO"),
    QStringLiteral("       LEFT JOIN ORBEX_MAT.IDENTIFICACAO I ON E.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO,"),
    QStringLiteral("       ORBEX_MAT.ALMOXARIFADO A, ORBEX_MAT.UNIDADE_MEDIDA U"),
    QStringLiteral(" WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
    QStringLiteral("   AND U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA"),
    QStringLiteral("   AND E.CODIGO_MATERIAL = :MATERIAL"),
    QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    QStringLiteral("   AND E.ATIVO = 1"),
    QStringLiteral("ORDER BY ESTOQUE_DISPONIVEL DESC"),
};
}  // namespace pesquisamaterial::sql
