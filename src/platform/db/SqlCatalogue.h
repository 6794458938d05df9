#pragma once
// The declared column types of the suite's tables and views, in column
// order, as the server declares them. The schema is fixed by the suite's
// scripts, so the catalogue is built once per process, from those scripts
// run on an empty in-memory database.
#include <string>
#include <utility>
#include <vector>

#include "platform/db/SqlTree.h"

namespace db::sql {

struct TableColumns {
    std::vector<std::pair<std::string, SqlType>> columns;  // upper-case name, type
};

// The columns of a table or view by its upper-case name, qualified
// ("ORBEX_MAT.REQUISICAO") or not ("DUAL", or a table name that only one
// schema holds); null when unknown.
const TableColumns* findTable(const std::string& upperName);

// The type of a declared column type text (VARCHAR2(40), NUMBER(1), DATE ...).
SqlType typeOfDeclaration(const std::string& declared);

}  // namespace db::sql
