// Cached updates: post and remove only record changes; applyUpdates writes
// them through the update object inside a savepoint; commitUpdates forgets
// them; cancelUpdates and revertRecord undo them.
#include <gtest/gtest.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "QueryFixture.h"

namespace {

using db::DataSetState;
using db::UpdateStatus;

// Fixture whose tests start with the query open on three rows, caching on and the update object
// attached. Tests compare two views: table() for what the database holds and cached() for what the
// query shows.
class CachedUpdates : public querytest::QueryFixture {
protected:
    void SetUp() override {
        QueryFixture::SetUp();
        upd.setObjectName("UPD_T");
        // The key appears twice on purpose: :OLD_ID finds the row as the database knows it and :ID
        // writes the new key. For Bruno this is SET ID = 20 WHERE ID = 2; searching by :ID would
        // look for a row 20 that does not exist yet.
        upd.setModifySql({"UPDATE ORBEX_MAT.T SET ID = :ID, NOME = :NOME, VALOR = :VALOR",
                          " WHERE ID = :OLD_ID"});
        upd.setInsertSql({"INSERT INTO ORBEX_MAT.T (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)"});
        upd.setDeleteSql({"DELETE FROM ORBEX_MAT.T WHERE ID = :OLD_ID"});
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        openTable(q);
    }

    // One change of each kind: Bruno's key 2 -> 20, a new row 4, Carla deleted.
    void recordThreeChanges(const QString& newName = QStringLiteral("Dora")) {
        q.setRecNo(2);
        q.edit();
        q.fieldByName("ID").setAsInteger(20);
        q.fieldByName("NOME").setAsString("Bruno Filho");
        q.post();
        // The new row goes to the end, after Carla, so she is still record 3 when she is removed
        // below.
        q.append();
        q.fieldByName("ID").setAsInteger(4);
        q.fieldByName("NOME").setAsString(newName);
        q.post();
        q.setRecNo(3);  // Carla
        q.remove();
    }

    // Every row of the query with its update status, without moving it.
    QString cached() {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            // RowScope takes a zero-based row, while setRecNo counts from 1. The scope lasts for
            // one pass, so the query's own position is untouched by the listing.
            db::Query::RowScope scope(q, r);
            // An entry is the key and the name, such as 20:Bruno Filho. VALOR is not part of it
            // and has to be checked through table().
            out << q.fieldByName("ID").asString() + ":" + q.fieldByName("NOME").asString();
        }
        return out.join(',');
    }

    // Rows are parted by semicolons and fields by bars, with a decimal comma. Bruno's VALOR is
    // empty, hence the bar with nothing after it.
    const QString original = "1|Ana|10,5;2|Bruno|;3|Carla|30";
    // Declared before the query, so it is destroyed after it and the pointer the query was given
    // stays valid for the query's whole life.
    db::UpdateSql upd;
    db::Query q;
};

TEST_F(CachedUpdates, PostAndRemoveOnlyRecordTheChanges) {
    recordThreeChanges();
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(cached(), "1:Ana,20:Bruno Filho,4:Dora");
    EXPECT_EQ(table(), original) << "nothing reaches the table before applyUpdates";

    q.first();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);
    q.next();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(q.fieldByName("ID").oldValue().toDouble(), 2) << "the key the database holds";
    q.next();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Inserted);
}

TEST_F(CachedUpdates, ApplyWritesEveryChangeWithOldValuesAndCommitForgetsThem) {
    recordThreeChanges();
    q.applyUpdates();
    // The table lists by key, so 4 comes before 20, while the query keeps its own record order
    // with 20 before 4.
    EXPECT_EQ(table(), "1|Ana|10,5;4|Dora|;20|Bruno Filho|");
    EXPECT_TRUE(q.updatesPending()) << "pending until commitUpdates";
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(cached(), "1:Ana,20:Bruno Filho,4:Dora");

    // A second round starts from what the database now holds.
    q.setRecNo(2);
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);
    q.edit();
    q.fieldByName("NOME").setAsString("Bruno Neto");
    q.post();
    // This update must search for key 20. Had commitUpdates not replaced the old value 2, the
    // statement would match no row and Bruno Neto would never reach the table.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(table(), "1|Ana|10,5;4|Dora|;20|Bruno Neto|");
}

TEST_F(CachedUpdates, RolledBackWithTheTransactionTheCacheStaysPending) {
    recordThreeChanges();
    database_.startTransaction();
    q.applyUpdates();
    EXPECT_EQ(table(), "1|Ana|10,5;4|Dora|;20|Bruno Filho|") << "visible inside the transaction";
    // The rollback reaches only the database. The query keeps its change records because
    // commitUpdates has not been called, and that is what makes a second attempt possible.
    database_.rollback();
    EXPECT_EQ(table(), original);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(cached(), "1:Ana,20:Bruno Filho,4:Dora");

    // Applying again after the rollback writes the same changes once.
    database_.startTransaction();
    q.applyUpdates();
    database_.commit();
    // Called after the database commit: forgetting the changes earlier would leave nothing to
    // apply again if the commit failed.
    q.commitUpdates();
    EXPECT_EQ(table(), "1|Ana|10,5;4|Dora|;20|Bruno Filho|");
}

TEST_F(CachedUpdates, FailingApplyLeavesTableRowsAndCacheAsTheyWere) {
    recordThreeChanges(QStringLiteral("Ana"));  // the insert breaks the unique name
    // The second pass relies on the first: the failed apply keeps the changes, so the same three
    // are tried again, now inside a transaction of the caller.
    for (bool inTransaction : {false, true}) {
        if (inTransaction) database_.startTransaction();
        EXPECT_THROW(q.applyUpdates(), db::DatabaseError);
        if (inTransaction) {
            // A failing apply takes back its own writes but must not end a transaction it did not
            // start; the caller still has to roll it back.
            EXPECT_TRUE(database_.inTransaction());
            EXPECT_EQ(table(), original) << "the first change was undone inside the transaction";
            database_.rollback();
        }
        EXPECT_EQ(table(), original);
        EXPECT_TRUE(q.updatesPending());
        EXPECT_EQ(cached(), "1:Ana,20:Bruno Filho,4:Ana");
    }
    q.setRecNo(2);
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(q.fieldByName("NOME").oldValue().toString(), "Bruno");

    // Fixed, the same cache applies.
    q.last();
    q.edit();
    q.fieldByName("NOME").setAsString("Dora");
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(table(), "1|Ana|10,5;4|Dora|;20|Bruno Filho|");
}

TEST_F(CachedUpdates, CancelUpdatesRestoresEveryRowInPlace) {
    recordThreeChanges();
    q.setRecNo(1);
    // With Ana and Carla both gone, rows are missing on either side of Bruno, so the order checked
    // below shows that each returns to its old place and not to the end.
    q.remove();  // Ana, before Bruno
    EXPECT_EQ(cached(), "20:Bruno Filho,4:Dora");
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(cached(), "1:Ana,2:Bruno,3:Carla");
    for (q.first(); !q.eof(); q.next()) EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);
    q.applyUpdates();
    EXPECT_EQ(table(), original);
}

TEST_F(CachedUpdates, RevertRecordUndoesOneRow) {
    recordThreeChanges();
    q.setRecNo(2);
    // For a modified row, the old values come back, key included: 20 becomes 2 again.
    q.revertRecord();
    EXPECT_EQ(cached(), "1:Ana,2:Bruno,4:Dora");
    q.last();
    // An inserted row has no earlier values to return to, so reverting it drops the row from the
    // query.
    q.revertRecord();
    EXPECT_EQ(cached(), "1:Ana,2:Bruno");
    q.applyUpdates();  // only Carla's deletion is left
    EXPECT_EQ(table(), "1|Ana|10,5;2|Bruno|");
}

TEST_F(CachedUpdates, EachRowIsWrittenOnceWhateverItWentThrough) {
    // Changed twice: one update from the original key.
    q.first();
    for (const char* name : {"A1", "A2"}) {
        q.edit();
        q.fieldByName("NOME").setAsString(name);
        // The key goes from 1 to 11 to 21 over two posts, yet the update must still search for 1.
        // Taking 11 as the old key after the second post would match nothing.
        q.fieldByName("ID").setAsInteger(q.fieldByName("ID").asInteger() + 10);
        q.post();
    }
    // Inserted then deleted: nothing at all.
    q.append();
    q.fieldByName("ID").setAsInteger(9);
    q.post();
    q.remove();
    // Changed then deleted: a delete by the original key.
    q.setRecNo(2);
    q.edit();
    // The delete must use key 2. Searching for 99 would leave Bruno in the table.
    q.fieldByName("ID").setAsInteger(99);
    q.post();
    q.remove();
    // Edited without a change: nothing recorded.
    q.last();
    q.edit();
    // The field is assigned the value it already has, so the row's status has to come from
    // comparing values and not from the assignment.
    q.fieldByName("NOME").setAsString("Carla");
    q.post();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);

    q.applyUpdates();
    EXPECT_EQ(table(), "3|Carla|30;21|A2|10,5");
}

TEST_F(CachedUpdates, StatementsAreCheckedAgainstTheFields) {
    // No field is called APELIDO, so the parameter cannot be filled, and the error has to name it.
    upd.setModifySql({"UPDATE ORBEX_MAT.T SET NOME = :APELIDO WHERE ID = :OLD_ID"});
    q.edit();
    q.fieldByName("NOME").setAsString("X");
    q.post();
    try {
        q.applyUpdates();
        // FAIL returns from the test, so the checks further down run only after the expected
        // exception.
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("APELIDO")) << e.message().toStdString();
    }
    EXPECT_EQ(table(), original);

    // Comment-only statements: changes stay in memory, nothing is written.
    upd.setModifySql({"/* inserido para permitir alterar */"});
    upd.setDeleteSql({"/* inserido para permitir excluir */"});
    q.last();
    q.remove();
    // Two changes are pending here: Ana's new name, kept from the failed apply, and Carla's
    // deletion.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(table(), original);
    EXPECT_EQ(cached(), "1:X,2:Bruno");
}

TEST_F(CachedUpdates, SaveInOneTransactionAndEditAgainOnFailure) {
    // The detail window's save: post, apply, commit; on failure roll back and
    // edit again with the user's values.
    auto save = [&] {
        database_.startTransaction();
        try {
            // Inside the try, so that an error from post also rolls back and returns the row to
            // edit state.
            q.post();
            q.applyUpdates();
            database_.commit();
        } catch (const db::DatabaseError&) {
            database_.rollback();
            // Comes after the rollback and before the rethrow, so the caller receives the error
            // with the row already open for correction.
            q.edit();
            throw;
        }
        // Reached only when the commit succeeded; after a failure the changes stay pending for the
        // next save.
        q.commitUpdates();
    };
    q.append();
    q.fieldByName("ID").setAsInteger(5);
    q.fieldByName("NOME").setAsString("Carla");  // taken
    EXPECT_THROW(save(), db::DatabaseError);
    // Edit and not Insert, because post had already recorded the appended row before the apply
    // failed. The next save still writes it as one new row.
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Carla");
    EXPECT_FALSE(database_.inTransaction());
    q.fieldByName("NOME").setAsString("Eva");
    save();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(table(), original + ";5|Eva|");

    // A rejected delete is brought back by cancelUpdates.
    folder_.execRaw("CREATE TRIGGER ORBEX_MAT.NO_DEL BEFORE DELETE ON T BEGIN SELECT RAISE(ABORT, 'protegido'); END;");
    q.first();
    q.remove();
    database_.startTransaction();
    EXPECT_THROW(q.applyUpdates(), db::DatabaseError);
    database_.rollback();
    // The rollback does not bring Ana back to the query, since her removal is recorded in the
    // cache.
    q.cancelUpdates();
    EXPECT_EQ(cached(), "1:Ana,2:Bruno,3:Carla,5:Eva");
}

}  // namespace

// runInTransaction: its own transaction is committed or rolled back with the
// work; one already open is joined and left to its owner.
TEST_F(CachedUpdates, RunInTransactionCommitsItsOwnAndJoinsAnOpenOne) {
    recordThreeChanges();
    database_.runInTransaction([&] { q.applyUpdates(); });
    EXPECT_FALSE(database_.inTransaction());
    q.commitUpdates();
    EXPECT_EQ(table(), "1|Ana|10,5;4|Dora|;20|Bruno Filho|");

    database_.startTransaction();
    q.setRecNo(1);
    q.remove();
    database_.runInTransaction([&] { q.applyUpdates(); });
    EXPECT_TRUE(database_.inTransaction()) << "the owner commits";
    // Ana's row survives this rollback, which shows that the inner run did not commit the
    // transaction it joined.
    database_.rollback();
    EXPECT_EQ(table(), "1|Ana|10,5;4|Dora|;20|Bruno Filho|");
}

TEST_F(CachedUpdates, RunInTransactionRollsBackUndoesAndKeepsTheFirstError) {
    recordThreeChanges();
    bool undone = false;
    try {
        database_.runInTransaction(
            [&] {
                q.applyUpdates();
                // Thrown after the apply has written, so the rollback has real changes to take
                // back.
                throw db::DatabaseError(QStringLiteral("first"));
            },
            [&] {
                undone = true;
                q.cancelUpdates();
                // The undo step fails as well. Its error must not replace the first one, which
                // tells why the work failed.
                throw db::DatabaseError(QStringLiteral("second"));
            });
        // Unlike FAIL, this does not return, so the state checks after the catch still run.
        ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("first"));
    }
    EXPECT_TRUE(undone);
    EXPECT_FALSE(database_.inTransaction());
    EXPECT_EQ(table(), original);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(cached(), "1:Ana,2:Bruno,3:Carla");
}
