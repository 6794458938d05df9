#pragma once
// What the list-and-maintain bases and the detail window share: the user's
// rights in the current screen, and the quoting of a field name in a sort
// clause.
#include <QString>
#include <QStringList>

// Whether the session's user may not create, change or delete rows in the
// session's current program (the server package flags; 1 means refused).
struct PermissoesLista {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Reads the flags with a short-lived query on "Data_Base"; errors propagate.
PermissoesLista LePermissoesLista();
// The statement that reads them (columns NO_INSERT, NO_UPDATE, NO_DELETE).
inline const QStringList kSqlDireitos{
    QStringLiteral("SELECT NVL(orbex.pkg_orbex.get_NO_INSERT,0) NO_INSERT, NVL(orbex.pkg_orbex.get_NO_UPDATE,0) "
                   "NO_UPDATE, NVL(orbex.pkg_orbex.get_NO_DELETE,0) NO_DELETE from DUAL")};

// `campo` between double quotes, inner double quotes doubled.
QString NomeEntreAspas(const QString& campo);
