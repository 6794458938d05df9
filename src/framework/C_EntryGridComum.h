#pragma once
// What the two list-and-maintain bases share: the user's rights in the
// current screen, and the quoting of a field name in a sort clause.
#include <QString>

// Whether the session's user may not create, change or delete rows in the
// session's current program (the server package flags; 1 means refused).
struct PermissoesLista {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Reads the flags with a short-lived query on "Data_Base"; errors propagate.
PermissoesLista LePermissoesLista();

// `campo` between double quotes, inner double quotes doubled.
QString NomeEntreAspas(const QString& campo);
