/*
 * Builds the lists of versioned scripts, session views and sequences, and answers questions from
 * them. Each list is a static local filled by a lambda on the first call, so later callers share
 * one constant vector. The schema version and the set of view names are derived from these lists,
 * so a new entry counts without a second place to update.
 */
#include "suite/SchemaScripts.h"

#include <QSet>
#include <algorithm>
#include <cstring>

#include "suite/SizeRules.h"
#include "suite/SuiteDdl.h"
#include "suite/SuiteDdlServer.h"
#include "suite/SuiteSchemas.h"

namespace suite {

const std::vector<SchemaScript>& schemaScripts() {
    static const std::vector<SchemaScript> scripts = [] {
        // The row goes into DUAL before its insert trigger exists; with the trigger created first,
        // the script would abort on its own INSERT.
        std::vector<SchemaScript> v = {
        {1, "MAIN", "CREATE TABLE DUAL (DUMMY VARCHAR2(1) NOT NULL);"
                    "INSERT INTO DUAL (DUMMY) VALUES ('X');"
                    "CREATE TRIGGER DUAL_ONE_ROW_INSERT BEFORE INSERT ON DUAL"
                    " BEGIN SELECT RAISE(ABORT, 'DUAL holds exactly one row'); END;"
                    "CREATE TRIGGER DUAL_ONE_ROW_DELETE BEFORE DELETE ON DUAL"
                    " BEGIN SELECT RAISE(ABORT, 'DUAL holds exactly one row'); END;"},
        };
        appendSuiteTables(v);
        // Declared sizes hold. The size rules are built from the catalogue
        // after the scripts of every upgrade (suite/SizeRules.h).
        v.push_back({kSizeRulesVersion, "MAIN", "-- size rules of every table"});
        appendKeptFigureTables(v);
        appendQuotaFigureTables(v);
        appendCoveringIndexes(v);
        appendQuotaMonths(v);
        return v;
    }();
    return scripts;
}

const std::vector<SessionView>& sessionViews() {
    // SessionView keeps bare char pointers, so the built text is static to outlive this lambda.
    // c_str() is taken only after the loop, since appending can move the buffer.
    static const std::vector<SessionView> views = [] {
        // ALL_TRIGGERS: the triggers of every schema file, as a server's
        // dictionary view shows them (every stored trigger is enabled); the
        // size rules are the engine's own and no triggers of the suite.
        static std::string allTriggers;
        for (const QString& s : schemaNames()) {
            if (!allTriggers.empty()) allTriggers += " UNION ALL ";
            const std::string n = s.toStdString();
            allTriggers += "SELECT '" + n + "' AS OWNER, UPPER(name) AS TRIGGER_NAME, '" + n +
                           "' AS TABLE_OWNER, UPPER(tbl_name) AS TABLE_NAME, 'ENABLED' AS STATUS FROM " +
                           n + ".sqlite_master WHERE type = 'trigger' AND substr(name, 1, " +
                           std::to_string(std::strlen(kSizeRulePrefix)) + ") <> '" + kSizeRulePrefix + "'";
        }
        std::vector<SessionView> v{{"ALL_TRIGGERS", allTriggers.c_str()}};
        appendSuiteSessionViews(v);
        return v;
    }();
    return views;
}

const std::vector<SequenceDefinition>& sequenceDefinitions() {
    static const std::vector<SequenceDefinition> seqs = [] {
        std::vector<SequenceDefinition> v;
        appendSuiteSequences(v);
        return v;
    }();
    return seqs;
}

// Both the stored names and the argument are upper-cased, which makes the lookup ignore case.
bool isSessionView(const QString& qualifiedName) {
    static const QSet<QString> names = [] {
        QSet<QString> n;
        for (const SessionView& v : sessionViews()) n.insert(QString::fromLatin1(v.name).toUpper());
        return n;
    }();
    return names.contains(qualifiedName.toUpper());
}

// The highest version among scripts and sequences, in whatever order they are listed. The size
// rules entry alone makes it at least 4.
int currentSchemaVersion() {
    int v = 0;
    for (const auto& s : schemaScripts()) v = std::max(v, s.version);
    for (const auto& s : sequenceDefinitions()) v = std::max(v, s.version);
    return v;
}

}  // namespace suite
