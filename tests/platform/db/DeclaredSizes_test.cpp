// A field knows the size of the column it reads (text length, number
// precision and scale), also through an alias or a subquery; and a cached
// update that does not fit is refused by the engine naming the column, with
// nothing written and the change kept for the user to mend.
#include <gtest/gtest.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "QueryFixture.h"
#include "suite/SizeRules.h"

namespace {

// Checks that declared column sizes travel from the table definition to the query's fields, and
// that the same sizes are enforced when cached changes are written. The setup adds one table with
// sized and unsized columns to the base fixture and then creates the size rules for its schema.
// One case reads sizes through the query's fields; the other sends edits through an update object
// and compares the table before and after.
class DeclaredSizes : public querytest::QueryFixture {
protected:
    void SetUp() override {
        QueryFixture::SetUp();
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.NOTA (ID NUMBER PRIMARY KEY, OBS VARCHAR2(500), SIGLA CHAR(2),"
            " PRECO NUMBER(7,2), ANO NUMBER(4), LIVRE NUMBER);"
            "INSERT INTO ORBEX_MAT.NOTA VALUES (1, 'antes', 'SP', 10.5, 2026, 1);");
        // Comes after the CREATE TABLE, so that the table is already in the schema when its rules
        // are made.
        suite::createSizeRules(session_->db(), {QStringLiteral("ORBEX_MAT")});
    }
};

TEST_F(DeclaredSizes, FieldsKnowTheSizeOfTheirColumn) {
    db::Query q;
    q.setSql({QStringLiteral("SELECT N.ID, N.OBS, N.OBS AS \"Observação\", SIGLA, PRECO, ANO, LIVRE,"),
              QStringLiteral("       NVL(N.OBS, 'x') AS CALCULADA, S.OBS AS OBS_SUB"),
              QStringLiteral("  FROM ORBEX_MAT.NOTA N, (SELECT ID, OBS FROM ORBEX_MAT.NOTA) S WHERE S.ID = N.ID")});
    q.open();
    struct Case {
        const char* field;
        int size;
        int precision;
        int scale;
    };
    // Text columns report a length and no precision, numbers the reverse: NUMBER(7,2) gives 7 and
    // 2, NUMBER(4) gives 4 and 0. A plain NUMBER and a computed column such as NVL(...) have no
    // declared size and report zeros.
    const Case cases[] = {
        {"ID", 0, 0, 0},    {"OBS", 500, 0, 0}, {"Observação", 500, 0, 0}, {"SIGLA", 2, 0, 0},
        {"PRECO", 0, 7, 2}, {"ANO", 0, 4, 0},   {"LIVRE", 0, 0, 0},        {"CALCULADA", 0, 0, 0},
        {"OBS_SUB", 500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const db::Field& f = q.fieldByName(QString::fromUtf8(c.field));
        EXPECT_EQ(f.size(), c.size);
        EXPECT_EQ(f.precision(), c.precision);
        EXPECT_EQ(f.scale(), c.scale);
    }
    // A size set by the window wins; the column's size comes back without it.
    q.close();
    q.addField(QStringLiteral("OBS")).setSize(40);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).size(), 40);
    // Zero means "not set", so the field falls back from 40 to the column's own 500 while the
    // query stays open.
    q.fieldByName(QStringLiteral("OBS")).setSize(0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).size(), 500);
}

TEST_F(DeclaredSizes, ACachedUpdateThatDoesNotFitIsRefusedAndKept) {
    db::UpdateSql upd;
    upd.setModifySql({QStringLiteral("UPDATE ORBEX_MAT.NOTA SET OBS = :OBS, PRECO = :PRECO WHERE ID = :OLD_ID")});
    upd.setInsertSql({QStringLiteral("INSERT INTO ORBEX_MAT.NOTA (ID, OBS, PRECO) VALUES (:ID, :OBS, :PRECO)")});
    db::Query q;
    q.setCachedUpdates(true);
    // The query is given a pointer to the update object, which is declared first and so outlives
    // it.
    q.setUpdateObject(&upd);
    q.setSql({QStringLiteral("SELECT ID, OBS, PRECO FROM ORBEX_MAT.NOTA ORDER BY ID")});
    q.open();

    struct Case {
        const char* what;
        bool insert;
        QString obs;
        double preco;
        QString error;  // "" when it fits
    };
    const QString tooLong = QStringLiteral(
        "ORA-12899: value too large for column \"ORBEX_MAT\".\"NOTA\".\"OBS\" (actual: 501, maximum: 500)");
    const QString tooPrecise = QStringLiteral(
        "ORA-01438: value larger than specified precision allowed for this column \"ORBEX_MAT\".\"NOTA\".\"PRECO\"");
    // Length counts characters, not bytes: 500 times "é" takes 1000 bytes in UTF-8 and still fits,
    // and one more character makes the 501 named in the message. NUMBER(7,2) leaves 7 - 2 = 5
    // digits before the decimal point, so 99999.99 fits and 100000 does not.
    const Case cases[] = {
        {"update, 501 characters", false, QString(500, u'é') + u'x', 1, tooLong},
        {"update, 500 characters", false, QString(500, u'é'), 1, {}},
        {"update, 100000 of NUMBER(7,2)", false, QStringLiteral("ok"), 100000, tooPrecise},
        {"insert, 501 characters", true, QString(501, u'a'), 1, tooLong},
        {"insert, 99999.99 of NUMBER(7,2)", true, QStringLiteral("ok"), 99999.99, {}},
    };
    double nextId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = table(QStringLiteral("SELECT ID, OBS, PRECO FROM ORBEX_MAT.NOTA ORDER BY ID"));
        if (c.insert) {
            q.append();
            // Raised before use, so the inserts take 11 and 12 and do not clash with row 1 or with
            // each other. A key clash would hide the size error being looked for.
            q.fieldByName(QStringLiteral("ID")).setAsFloat(++nextId);
        } else {
            q.first();
            q.edit();
        }
        q.fieldByName(QStringLiteral("OBS")).setAsString(c.obs);
        q.fieldByName(QStringLiteral("PRECO")).setAsFloat(c.preco);
        // With cached updates on, this only stores the change in the query; the engine sees it,
        // and can refuse it, in applyUpdates().
        q.post();
        if (c.error.isEmpty()) {
            EXPECT_NO_THROW(q.applyUpdates());
            // Clears the applied change from the cache, so the next case starts with nothing
            // pending.
            q.commitUpdates();
            continue;
        }
        try {
            q.applyUpdates();
            // Does not throw, so the checks after the catch still run and show whether the row was
            // stored.
            ADD_FAILURE() << "applied";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.message(), c.error);
        }
        EXPECT_EQ(table(QStringLiteral("SELECT ID, OBS, PRECO FROM ORBEX_MAT.NOTA ORDER BY ID")), before)
            << "nothing stored";
        EXPECT_TRUE(q.updatesPending()) << "the change waits to be mended";
        // The refused change is still in the cache and would be sent again with the next case
        // unless it is dropped here.
        q.cancelUpdates();
    }
}

}  // namespace
