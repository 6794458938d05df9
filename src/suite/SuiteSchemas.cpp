/*
 * Keeps one shared list of schema names and turns names into file names.
 */
#include "suite/SuiteSchemas.h"

namespace suite {

const QStringList& schemaNames() {
    static const QStringList names = {"ORBEX",     "ORBEX_MAT", "ORBEX_FIS", "ORBEX_GER", "ORBEX_RH",
                                      "ORBEX_FRO", "ORBEX_MAN", "ORBEX_FIN", "ORBEX_VEN"};
    return names;
}

// Lower-casing gives ORBEX_MAT and orbex_mat the same file.
QString schemaFileName(const QString& schema) { return schema.toLower() + QStringLiteral(".db"); }

}  // namespace suite
