#pragma once
// The statements of the error dialog and of the accounting inconsistency
// list, one source for the windows and for the tests that prepare and run the
// module's statements.
#include <QStringList>

namespace erro::sql {

// The user's text of an engine message (:1).
inline const QStringList kMensagemErro{QStringLiteral("select orbex.pkg_erro.mensagem_erro(:1) mensagem from dual")};
inline const QStringList kGravaInconsistencia{
    QStringLiteral("BEGIN  ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;")};
inline const QStringList kZeraInconsistencia{
    QStringLiteral("BEGIN  ORBEX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                   "  DELETE FROM ORBEX_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")};
inline const QStringList kInconsistencias{
    QStringLiteral("select i.*,"),
    QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
    QStringLiteral("  from orbex_fis.inconsistencia_contabilizacao i"),
    QStringLiteral("order by i.data,"),
    QStringLiteral("         especie"),
};

}  // namespace erro::sql
