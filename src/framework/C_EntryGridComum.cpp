/*
 * Reads the three refusal flags of the current screen from one DUAL row, and quotes field names
 * for use in a sort clause.
 */
#include "framework/C_EntryGridComum.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

PermissoesLista LePermissoesLista() {
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(kSqlDireitos);
    q.open();
    PermissoesLista p;
    // The statement turns a null flag into 0, so only an explicit 1 refuses.
    p.NO_Insert = q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    p.NO_Update = q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    p.NO_Delete = q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    return p;
}

QString NomeEntreAspas(const QString& campo) {
    QString nome = campo;
    nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + nome + QLatin1Char('"');
}
