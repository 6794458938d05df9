// Queries: parameters, typed fields, navigation, edit states and their
// events, bookmarks, locate and calculated fields.
#include <gtest/gtest.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "QueryFixture.h"

namespace {

using db::DataSetState;
using db::FieldType;
// Adds only a suite name to the shared fixture. googletest builds a new fixture object for each
// TEST_F, so every test starts again from the rows 1 Ana, 2 Bruno and 3 Carla. The ids, positions
// and names expected below rest on that.
class QueryTest : public querytest::QueryFixture {};

// ---- parameters ------------------------------------------------------------

TEST(QueryParams, NamesAreFoundOutsideLiteralsCommentsAndQuotedNames) {
    struct Case {
        const char* sql;
        QStringList names;
    };
    // Spellings that differ only in case make one parameter under the first spelling, so :mes,
    // :MES and :Mes give just "mes". A doubled quote does not end a literal, the colon of :=
    // starts no name, and digits, '_' and '$' can be part of one.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :a AND B = :B", {"a", "B"}},
        {"WHERE X = :mes OR Y = :MES OR Z = :Mes", {"mes"}},
        {"WHERE K = :1", {"1"}},
        {"SELECT ':nao' FROM DUAL WHERE A = :sim", {"sim"}},
        {"SELECT 'it''s :nao' , \"COL:NAO\" FROM T WHERE A=:sim", {"sim"}},
        {"SELECT /* :nao */ A FROM T -- :nao\nWHERE A = :sim", {"sim"}},
        {"SELECT /*PRG# 2055*/ A FROM T WHERE B = :B_1 AND C = :c$x", {"B_1", "c$x"}},
        {"BEGIN X := :valor; END;", {"valor"}},
        {"SELECT TO_CHAR(D, 'hh24:mi') FROM T", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(db::Params::parse(QString::fromUtf8(c.sql)), c.names) << c.sql;
}

TEST_F(QueryTest, ParamsKeepValuesAcrossSqlChangesAndBindEveryOccurrence) {
    db::Query q;
    // Three markers but two parameters, since :id and :ID are the same name. With id = 1 and passo
    // = 1 the condition reads ID = 1 OR ID = 1 + 1, so both Ana and Bruno come back only if the
    // one value reaches both of its places.
    q.setSql({"SELECT NOME FROM ORBEX_MAT.T WHERE ID = :id OR ID = :ID + :passo ORDER BY ID"});
    ASSERT_EQ(q.params().count(), 2);
    q.paramByName("ID").setAsFloat(1);
    q.paramByName("passo").setAsInteger(1);
    q.open();
    EXPECT_EQ(names(q), "Ana,Bruno");

    // The old parameter is matched to the new text without regard to case: its value 1 carries
    // over while its name takes the new spelling, "Id". The name passo is gone from the text, so
    // the count drops to 1.
    q.setSql({"SELECT NOME FROM ORBEX_MAT.T WHERE ID = :Id ORDER BY ID"});
    EXPECT_FALSE(q.isActive()) << "changing the text closes the query";
    ASSERT_EQ(q.params().count(), 1);
    EXPECT_EQ(q.params().at(0).asFloat(), 1) << "the value of a name that stays is kept";
    EXPECT_EQ(q.params().at(0).name(), "Id");

    try {
        q.paramByName("nada");
        FAIL() << "an unknown parameter must fail";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("nada")) << e.message().toStdString();
    }
}

TEST_F(QueryTest, ParamsNeverGivenStopTheOpen) {
    db::Query q;
    q.setSql({"SELECT NOME FROM ORBEX_MAT.T WHERE ID = :id"});
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_FALSE(q.isActive());
    q.paramByName("id").clear();  // a null given on purpose binds NULL
    // ID = NULL is true for no row, so this open succeeds with an empty result, where the one
    // above failed because id had been given nothing at all.
    q.open();
    EXPECT_TRUE(q.isEmpty());
}

// ---- fields ----------------------------------------------------------------

TEST_F(QueryTest, FieldsTakeTypesFromColumnsOrFirstValue) {
    db::Query q;
    // DOBRO is an expression with no declared column type, so its type rests on the value in the
    // first row, 1 * 2 = 2, hence Float. NADA is null in each row and is only asked to read as
    // null.
    q.setSql({"SELECT ID, NOME, DATA, FOTO, ID * 2 DOBRO, DATA + 1 AMANHA, NULL NADA FROM ORBEX_MAT.T ORDER BY ID"});
    // Set before the open, because the fields get their types there.
    q.setFieldType("AMANHA", FieldType::DateTime);
    q.open();
    EXPECT_EQ(q.fieldByName("ID").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("nome").dataType(), FieldType::String);
    EXPECT_EQ(q.fieldByName("DATA").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("FOTO").dataType(), FieldType::Blob);
    EXPECT_EQ(q.fieldByName("DOBRO").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("AMANHA").dataType(), FieldType::DateTime);

    // The column stores day 45000, but value() must hand out a QDateTime and not the bare number.
    // AMANHA is day 45001, so midnight of 16 March.
    const QVariant data = q.fieldByName("DATA").value();
    ASSERT_EQ(data.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(data.toDateTime(), QDateTime(QDate(2023, 3, 15), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("AMANHA").asDateTime(), QDateTime(QDate(2023, 3, 16), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("DOBRO").asFloat(), 2);
    EXPECT_TRUE(q.fieldByName("NADA").isNull());
    // Bruno's row holds 45001.5: the half day has to come out as 12:00 and not be cut off.
    q.next();
    EXPECT_EQ(q.fieldByName("DATA").asDateTime(), QDateTime(QDate(2023, 3, 16), QTime(12, 0)));
    EXPECT_EQ(q.fieldByName("FOTO").asBytes(), QByteArray("\x01\x02", 2));

    try {
        q.fieldByName("INEXISTENTE");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("INEXISTENTE"));
    }
    // Same missing name, other contract: fieldByName throws and names the field, while findField
    // returns null for callers that can do without it.
    EXPECT_EQ(q.findField("inexistente"), nullptr);
}

TEST_F(QueryTest, EmptyTextIsNullOnReadAndWrite) {
    // VALOR is left out and NOME is given as '', so row 9 tests the reading side. Row 1, which has
    // both values, serves for the writing side further down.
    folder_.execRaw("INSERT INTO ORBEX_MAT.T (ID, NOME) VALUES (9, '')");
    db::Query q;
    q.setCachedUpdates(true);
    q.setSql({"SELECT ID, NOME, VALOR FROM ORBEX_MAT.T WHERE ID IN (1, 9) ORDER BY ID"});
    q.open();
    q.last();
    EXPECT_TRUE(q.fieldByName("NOME").isNull());
    EXPECT_TRUE(q.fieldByName("NOME").value().isNull());
    EXPECT_EQ(q.fieldByName("NOME").asUtf8(), "");

    q.first();
    q.edit();
    // An empty text clears the field whatever its type, so the number field VALOR becomes null too
    // instead of failing as a bad number.
    q.fieldByName("NOME").setAsString("");
    q.fieldByName("VALOR").setAsString("");
    EXPECT_TRUE(q.fieldByName("NOME").isNull());
    EXPECT_TRUE(q.fieldByName("VALOR").isNull());
    // Text for a number field is read with a point between thousands and a comma before the
    // decimals, so "1.234,5" is 1234.5. "doze" cannot be converted, and the failed write must
    // leave that 1234.5 in place.
    q.fieldByName("VALOR").setAsString("1.234,5");
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 1234.5);
    EXPECT_THROW(q.fieldByName("VALOR").setAsString("doze"), db::DatabaseError);
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 1234.5);
}

TEST_F(QueryTest, FieldsAreWritableOnlyWhileEditing) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    // Caught by hand instead of with EXPECT_THROW because the message is checked as well: it must
    // hold the object name that openTable gave the query.
    try {
        q.fieldByName("NOME").setAsString("X");
        FAIL() << "a browsing query refuses writes";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Q_T"));
    }
    // A second barrier apart from the state: after edit() the query accepts writes, yet a
    // read-only field still refuses them and keeps "Ana".
    q.fieldByName("NOME").setReadOnly(true);
    q.edit();
    EXPECT_THROW(q.fieldByName("NOME").setAsString("X"), db::DatabaseError);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ana");

    db::Query plain;
    openTable(plain);
    EXPECT_THROW(plain.edit(), db::DatabaseError) << "no cache and no update object: read-only";
    EXPECT_EQ(plain.state(), DataSetState::Browse);
}

TEST_F(QueryTest, ValidateSeesTheNewValueAndCanRefuseIt) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    db::Field& nome = q.fieldByName("NOME");
    QStringList seen;
    // While the handler runs, the field already reads as the proposed value, so the check can use
    // f.asString(). Throwing puts the former value back, which is why "Ana Maria" is still there
    // after "Proibido" was tried.
    nome.onValidate = [&](db::Field& f) {
        seen << f.asString();
        if (f.asString() == "Proibido") throw db::DatabaseError(QStringLiteral("nome proibido"));
    };
    nome.onChange = [&](db::Field& f) { seen << "changed:" + f.asString(); };
    q.edit();
    nome.setAsString("Ana Maria");
    EXPECT_THROW(nome.setAsString("Proibido"), db::DatabaseError);
    EXPECT_EQ(nome.asString(), "Ana Maria");
    // onChange follows a write that was accepted, so the refused "Proibido" leaves its validate
    // entry but no "changed:" entry.
    EXPECT_EQ(seen, QStringList({"Ana Maria", "changed:Ana Maria", "Proibido"}));
}

TEST_F(QueryTest, OldValuesTellWhatTheEditChanged) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    q.next();  // Bruno, with a blob
    q.edit();
    // These references are used through the cancel and the insert below, so the field objects must
    // outlive a change of state or of row.
    db::Field& nome = q.fieldByName("NOME");
    db::Field& foto = q.fieldByName("FOTO");
    nome.setAsString("Beto");
    EXPECT_EQ(nome.oldValue().toString(), "Bruno");
    EXPECT_NE(nome.asString(), nome.oldAsString());
    // Change is judged by comparing with the value the row had before the edit, not by whether a
    // write took place. Writing "Bruno" over "Beto" therefore counts as no change.
    nome.setAsString("Bruno");
    EXPECT_EQ(nome.asString(), nome.oldAsString()) << "set back to its old value";
    EXPECT_FALSE(foto.isBlobModified());
    // Blobs follow the same rule by content: 01 02 over 01 02 is unmodified, and the single byte
    // 03 is modified.
    foto.setAsBytes(QByteArray("\x01\x02", 2));
    EXPECT_FALSE(foto.isBlobModified()) << "same bytes";
    foto.setAsBytes(QByteArray("\x03", 1));
    EXPECT_TRUE(foto.isBlobModified());
    q.cancel();

    // A new row has nothing before it, so the old value is null and not Bruno's, although his row
    // was current a moment ago.
    q.insert();
    EXPECT_TRUE(nome.oldValue().isNull());
    EXPECT_TRUE(nome.isNull());
}

// ---- navigation --------------------------------------------------------------

TEST_F(QueryTest, NavigationKeepsBofEofAndScrollEvents) {
    db::Query q;
    int before = 0, after = 0;
    // Both handlers are set before openTable, otherwise the scroll caused by the opening itself
    // would be missed.
    q.beforeScroll = [&](db::Query&) { ++before; };
    q.afterScroll = [&](db::Query&) { ++after; };
    openTable(q);
    EXPECT_EQ(after, 1) << "opening lands on the first row";
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());

    QStringList walked;
    // The third next() finds no row after Carla: it sets eof and leaves her current. That ends the
    // loop with three names and recNo 3, not 4.
    for (q.first(); !q.eof(); q.next()) walked << q.fieldByName("NOME").asString();
    EXPECT_EQ(walked, QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(q.recNo(), 3) << "next at the last row sets eof and stays";

    // Clears what the opening and the walk have counted, so the numbers that follow belong to
    // single moves.
    before = after = 0;
    EXPECT_EQ(q.moveBy(1), 0);
    EXPECT_EQ(before + after, 0) << "no move past eof, no events";
    // prior() leaves from Carla, who stayed current at eof, so it lands on Bruno and clears eof,
    // with one event before and one after.
    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Bruno");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // moveBy returns the rows really moved, with their sign. Only Ana lies before Bruno, so asking
    // for -5 gives -1 and sets bof.
    EXPECT_EQ(q.moveBy(-5), -1);
    EXPECT_TRUE(q.bof());
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 3);
    q.setRecNo(2);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);

    // With no rows bof and eof hold together and recNo is 0, since rows count from 1. The fields
    // still exist and read as null, so reading needs no check for emptiness.
    db::Query empty;
    empty.setSql({"SELECT * FROM ORBEX_MAT.T WHERE 1 = 0"});
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.fieldByName("NOME").isNull());
}

TEST_F(QueryTest, LocateMatchesByTypeAndOptions) {
    db::Query q;
    openTable(q);
    struct Case {
        QStringList fields;
        QVariantList values;
        // Two flags in order: ignore case, then accept the beginning of a text. "br" finds Bruno
        // only with both set; "Br" without them must match the whole name and fails.
        db::LocateOptions options;
        int expectedId;  // 0: not found
    };
    // Values are compared by the field's type, so the text "2" finds the number 2. Several fields
    // must match in the same row: 2 with "Ana" finds nothing, as row 2 is Bruno. Field names may
    // also come in one string split by ';', and a null value finds the row where the field is
    // null.
    const Case cases[] = {
        {{"NOME"}, {"Carla"}, {}, 3},
        {{"NOME"}, {"carla"}, {}, 0},
        {{"NOME"}, {"carla"}, {true, false}, 3},
        {{"NOME"}, {"Br"}, {}, 0},
        {{"NOME"}, {"br"}, {true, true}, 2},
        {{"ID"}, {"2"}, {}, 2},
        {{"ID", "NOME"}, {2, "Ana"}, {}, 0},
        {{"ID;NOME"}, {1, "Ana"}, {}, 1},
        {{"VALOR"}, {QVariant()}, {}, 2},
        {{"DATA"}, {QDateTime(QDate(2023, 3, 15), QTime(0, 0))}, {}, 1},
    };
    for (const Case& c : cases) {
        // Each case starts on Bruno, so a failed search has a known row to stay on. Where id 2 is
        // also the row sought, only the returned flag tells success from failure.
        q.setRecNo(2);
        const bool found = q.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0) << c.fields.join(',').toStdString();
        EXPECT_EQ(q.fieldByName("ID").asInteger(), c.expectedId ? c.expectedId : 2)
            << "a failed locate stays where it was";
    }
}

// ---- states and events -------------------------------------------------------

TEST_F(QueryTest, BeforePostThrowingKeepsTheEditAndItsValues) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    bool refuse = true;
    QStringList events;
    q.beforePost = [&](db::Query&) {
        events << "beforePost";
        if (refuse) throw db::Abort();
    };
    q.afterPost = [&](db::Query&) { events << "afterPost"; };
    q.edit();
    q.fieldByName("NOME").setAsString("Ana Paula");
    // beforePost runs before anything is stored, so its exception leaves the edit open, keeps the
    // typed value and puts no row among the pending updates.
    EXPECT_THROW(q.post(), db::Abort);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ana Paula");
    EXPECT_FALSE(q.updatesPending());
    EXPECT_THROW(q.next(), db::Abort) << "moving posts a changed edit first, and fails with it";
    EXPECT_EQ(q.recNo(), 1);

    refuse = false;
    q.post();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ana Paula");
    // Three beforePost entries for the refused post(), the refused next() and the last post();
    // only the last got as far as afterPost.
    EXPECT_EQ(events, QStringList({"beforePost", "beforePost", "beforePost", "afterPost"}));
}

TEST_F(QueryTest, BeforeEventsThrowingLeaveTheStateAsItWas) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    q.beforeEdit = [](db::Query&) { throw db::Abort(); };
    EXPECT_THROW(q.edit(), db::Abort);
    EXPECT_EQ(q.state(), DataSetState::Browse);

    // append() passes through beforeInsert like insert() does. The handler runs before the row is
    // made, so the count is still 3.
    q.beforeInsert = [](db::Query&) { throw db::Abort(); };
    EXPECT_THROW(q.append(), db::Abort);
    EXPECT_EQ(q.recordCount(), 3);

    q.beforeDelete = [](db::Query&) { throw db::Abort(); };
    EXPECT_THROW(q.remove(), db::Abort);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_FALSE(q.updatesPending());

    // The first handler has to go, or edit() would abort here too and there would be no edit for
    // cancel() to refuse.
    q.beforeEdit = nullptr;
    q.beforeCancel = [](db::Query&) { throw db::Abort(); };
    q.edit();
    q.fieldByName("NOME").setAsString("Z");
    EXPECT_THROW(q.cancel(), db::Abort);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Z");
}

TEST_F(QueryTest, InsertAppendAndCancelPlaceTheNewRow) {
    db::Query q;
    q.setCachedUpdates(true);
    QStringList events;
    q.beforeInsert = [&](db::Query&) { events << "beforeInsert"; };
    // Called while the new row is already open for writing, between beforeInsert and afterInsert,
    // which makes it the place to fill in defaults such as VALOR = 99.
    q.onNewRecord = [&](db::Query& self) {
        events << "newRecord";
        self.fieldByName("VALOR").setAsFloat(99);
    };
    q.afterInsert = [&](db::Query&) { events << "afterInsert"; };
    q.afterCancel = [&](db::Query&) { events << "afterCancel"; };
    openTable(q);
    q.next();  // Bruno
    // The new row takes position 2 and pushes Bruno to 3.
    q.insert();
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(q.recNo(), 2) << "insert goes before the current row";
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 99);
    EXPECT_TRUE(q.fieldByName("NOME").isNull());
    q.fieldByName("ID").setAsInteger(7);
    q.fieldByName("NOME").setAsString("Nova");
    q.post();
    // Posting leaves the row where it was inserted. ID 7 is not sorted behind Carla's 3, because
    // ORDER BY counts only when the statement runs.
    EXPECT_EQ(names(q), "Ana,Nova,Bruno,Carla");

    q.append();
    EXPECT_EQ(q.recNo(), 5);
    q.cancel();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Nova") << "cancel returns to the row current before";
    EXPECT_EQ(events, QStringList({"beforeInsert", "newRecord", "afterInsert", "beforeInsert", "newRecord",
                                   "afterInsert", "afterCancel"}));
}

TEST_F(QueryTest, RequiredFieldsAreCheckedAtPost) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    q.fieldByName("NOME").setRequired(true);
    q.append();
    // NOME is left null on purpose. VALOR and the others are null as well but not required, so the
    // message has to name NOME. The row stays in Insert and can be completed and posted again.
    q.fieldByName("ID").setAsInteger(8);
    try {
        q.post();
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("NOME"));
    }
    EXPECT_EQ(q.state(), DataSetState::Insert);
}

TEST_F(QueryTest, RemoveMovesToTheFollowingRow) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    // Starts on Bruno. Removing him makes Carla current; removing her, the last row, falls back to
    // Ana with eof set; removing Ana empties the query, and one more remove() has no row to act on
    // and throws.
    q.next();
    q.remove();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Carla");
    q.remove();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Ana") << "after the last row, the new last one";
    EXPECT_TRUE(q.eof());
    q.remove();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_THROW(q.remove(), db::DatabaseError);
    q.edit();
    EXPECT_EQ(q.state(), DataSetState::Insert) << "editing an empty query inserts";
}

// ---- bookmarks -----------------------------------------------------------------

TEST_F(QueryTest, BookmarksSurviveChangesOfOtherRows) {
    db::Query q;
    q.setCachedUpdates(true);
    openTable(q);
    q.last();
    // A bookmark stands for the row and not its number. Inserting before Ana makes Carla the
    // fourth row, and removing Bruno makes her the third again; the bookmark has to follow both
    // shifts.
    const db::Bookmark carla = q.bookmark();
    q.first();
    const db::Bookmark ana = q.bookmark();
    q.insert();
    q.fieldByName("ID").setAsInteger(5);
    q.post();
    q.setRecNo(3);  // Bruno
    q.remove();
    ASSERT_TRUE(q.bookmarkValid(carla));
    q.gotoBookmark(carla);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Carla");
    EXPECT_EQ(q.recNo(), 3);

    q.gotoBookmark(ana);
    q.remove();
    EXPECT_FALSE(q.bookmarkValid(ana));
    EXPECT_THROW(q.gotoBookmark(ana), db::DatabaseError);

    // Reopening reads Carla again at the same table key, yet the bookmark taken earlier must not
    // match her new row.
    q.close();
    q.open();
    EXPECT_FALSE(q.bookmarkValid(carla)) << "a bookmark belongs to one opening";
}

// ---- calculated fields -----------------------------------------------------------

TEST_F(QueryTest, CalculatedFieldsFollowTheirRow) {
    db::Query q;
    q.setCachedUpdates(true);
    // Added before the open, it comes after the five selected columns: index 5, six fields in all.
    q.addCalculatedField("DOBRO", FieldType::Float);
    int calls = 0;
    QList<DataSetState> states;
    // Runs when a calculated field is read, with the state set to CalcFields for the length of the
    // call. In that state DOBRO can be written and the data fields cannot, so calculating never
    // alters the row itself.
    q.onCalcFields = [&](db::Query& self) {
        ++calls;
        states << self.state();
        EXPECT_THROW(self.fieldByName("VALOR").setAsFloat(1), db::DatabaseError)
            << "data fields are not written while calculating";
        self.fieldByName("DOBRO").setAsFloat(self.fieldByName("VALOR").asFloat() * 2);
    };
    openTable(q);
    ASSERT_EQ(q.fieldCount(), 6);
    EXPECT_EQ(q.field(5).fieldName(), "DOBRO");
    EXPECT_EQ(q.field(5).kind(), db::Field::Kind::Calculated);
    EXPECT_EQ(calls, 0) << "computed when read";
    // Ana's VALOR is 10.5, so DOBRO is 21. The second read takes the stored result and does not
    // call the handler again.
    EXPECT_EQ(q.fieldByName("DOBRO").asFloat(), 21);
    EXPECT_EQ(q.fieldByName("DOBRO").asFloat(), 21);
    EXPECT_EQ(calls, 1) << "once per row";
    EXPECT_EQ(states, QList<DataSetState>({DataSetState::CalcFields}));
    EXPECT_EQ(q.state(), DataSetState::Browse);
    {
        // RowScope counts from 0, so 2 is Carla: 30 * 2 = 60. When the scope ends the query is
        // back on Ana, and DOBRO must be hers again.
        db::Query::RowScope third(q, 2);
        EXPECT_EQ(q.fieldByName("DOBRO").asFloat(), 60);
    }
    EXPECT_EQ(q.fieldByName("DOBRO").asFloat(), 21);

    q.edit();
    // Writing VALOR makes the stored result stale: 4 * 2 = 8. cancel() brings 10.5 back, and DOBRO
    // has to follow to 21.
    q.fieldByName("VALOR").setAsFloat(4);
    EXPECT_EQ(q.fieldByName("DOBRO").asFloat(), 8) << "recomputed after a change of the row";
    q.cancel();
    EXPECT_EQ(q.fieldByName("DOBRO").asFloat(), 21);
    EXPECT_THROW(q.fieldByName("DOBRO").setAsFloat(3), db::DatabaseError);
}

// ---- statements that change rows ---------------------------------------------------

TEST_F(QueryTest, ExecSqlAndRefresh) {
    db::Query upd;
    upd.setSql({"UPDATE ORBEX_MAT.T SET VALOR = :v WHERE ID >= :id"});
    upd.paramByName("v").setAsFloat(7);
    upd.paramByName("id").setAsFloat(2);
    // execSql returns the number of rows changed, here ids 2 and 3.
    EXPECT_EQ(upd.execSql(), 2);

    db::Query q;
    openTable(q);
    q.setRecNo(3);
    // Changes the table behind the open query, which shows "Carla" until refresh() runs the
    // statement again and returns to row 3.
    folder_.execRaw("UPDATE ORBEX_MAT.T SET NOME = 'Carolina' WHERE ID = 3");
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Carla") << "rows are read on open";
    q.refresh();
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Carolina");
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 7);
}

TEST_F(QueryTest, WithUpdateObjectWritesEachPostAtOnce) {
    // Declared before the query, which holds a pointer to it: locals are destroyed in reverse
    // order, so the query goes first.
    db::UpdateSql upd;
    // :OLD_ID is the key as it was before the edit and :NOME the current value, so the right row
    // is found even when the key itself is edited.
    upd.setModifySql({"UPDATE ORBEX_MAT.T SET NOME = :NOME WHERE ID = :OLD_ID"});
    upd.setInsertSql({"INSERT INTO ORBEX_MAT.T (ID, NOME) VALUES (:ID, :NOME)"});
    upd.setDeleteSql({"DELETE FROM ORBEX_MAT.T WHERE ID = :OLD_ID"});
    db::Query q;
    q.setUpdateObject(&upd);
    openTable(q);
    q.edit();
    q.fieldByName("NOME").setAsString("Ana Lucia");
    q.post();
    q.last();
    q.remove();
    q.append();
    q.fieldByName("ID").setAsInteger(4);
    q.fieldByName("NOME").setAsString("Bruno");  // unique key taken
    EXPECT_THROW(q.post(), db::DatabaseError);
    EXPECT_EQ(q.state(), DataSetState::Insert);
    // The failed write left the new row and its ID 4 in place, so changing the name is enough for
    // a second post().
    q.fieldByName("NOME").setAsString("Dora");
    q.post();
    EXPECT_FALSE(q.updatesPending());
    // table() reads through a query of its own, so this shows what reached the database. Dora's
    // VALOR is empty because the insert statement does not set it.
    EXPECT_EQ(table(), "1|Ana Lucia|10,5;2|Bruno|;4|Dora|");
}

TEST_F(QueryTest, ClosedByTheDatabaseAndReopenedWithItsFieldSettings) {
    db::Query q;
    openTable(q);
    database_.closeDatasets();
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.fieldCount(), 0);
    EXPECT_EQ(q.findField("NOME"), nullptr);

    // A field's settings survive reopening.
    q.open();
    // The pattern asks for grouped thousands and two decimals. The output uses the decimal comma,
    // so Carla's 30 shows as "30,00".
    q.fieldByName("VALOR").setDisplayFormat(",0.00");
    q.close();
    q.open();
    q.last();
    db::Field& valor = q.fieldByName("VALOR");
    EXPECT_EQ(valor.displayText(), "30,00");

    // Kept while absent from a result, it reads nothing there.
    q.setSql({"SELECT ID, NOME FROM ORBEX_MAT.T"});
    q.open();
    EXPECT_EQ(q.findField("VALOR"), nullptr);
    EXPECT_EQ(valor.index(), -1);
    EXPECT_TRUE(valor.isNull());
    // Adding a field under a known name, in whatever case, returns the existing object, so the
    // reference and its settings stay in use.
    EXPECT_EQ(&q.addField("valor"), &valor);
}

}  // namespace
