#pragma once
// The catalogue of the suite's server objects: functions, package functions
// and procedures that statements call by their dotted names. Each is a C++
// function registered on every session under its lower-case dotted name
// ("orbex.pkg_orbex.get_empresa"), so SQL reaches it as
// "orbex.pkg_orbex.get_empresa"(...).
#include <QStringView>
#include <vector>

struct sqlite3_context;
struct sqlite3_value;

namespace suite {

using ServerFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

struct ServerObject {
    const char* name;  // lower case, dotted as written in SQL
    bool procedure;    // called only as a statement of a block
    bool writes;       // changes data or session state: refused in read-only statements
    int minArgs;
    int maxArgs;
    ServerFunction fn;
};

// The engine flags of an object's function: one that writes or is a
// procedure runs only where a statement calls it directly, never from a view,
// trigger or default of a file (the sequence draw excepted: the defaults
// that number new rows call it); the others are marked harmless, which lets
// the suite's own views call them on connections that do not trust the schema.
int serverObjectFlags(const ServerObject& o);

// Every server object, built once.
const std::vector<ServerObject>& serverObjects();
// The object of a (case-insensitive) dotted name, or null.
const ServerObject* findServerObject(QStringView name);

}  // namespace suite
