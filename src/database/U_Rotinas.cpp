#include "database/U_Rotinas.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

QDateTime DataHoraDoServidor() {
    db::Query q;
    q.setSql({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}
