// Data sources pass a query's changes on to their observers; the grid model
// follows them and reads rows without moving the query.
#include <gtest/gtest.h>

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/QueryTableModel.h"
#include "QueryFixture.h"

namespace {

using db::DataSetState;

// Fixture that writes each signal of the data source into one log as a short word, so tests can
// compare the order of signals as well as their presence.
class DataSourceTest : public querytest::QueryFixture {
protected:
    void SetUp() override {
        QueryFixture::SetUp();
        q.setCachedUpdates(true);
        // Attached before the connections are made, so nothing the attachment itself may signal
        // enters the log.
        ds.setDataSet(&q);
        QObject::connect(&ds, &db::DataSource::dataChanged, [this](db::Field* f) {
            // A null field stands for the record as a whole: assigning NOME logs data:NOME, while
            // posting logs plain data.
            log << (f ? "data:" + f->fieldName() : QStringLiteral("data"));
        });
        QObject::connect(&ds, &db::DataSource::stateChanged, [this] { log << "state"; });
        QObject::connect(&ds, &db::DataSource::dataSetChanged, [this] { log << "dataset"; });
        QObject::connect(&ds, &db::DataSource::scrolled, [this] { log << "scroll"; });
        QObject::connect(&ds, &db::DataSource::recordInserted, [this](int r) { log << "inserted:" + QString::number(r); });
        QObject::connect(&ds, &db::DataSource::recordRemoved, [this](int r) { log << "removed:" + QString::number(r); });
    }

    db::Query q;
    db::DataSource ds;
    QStringList log;
};

TEST_F(DataSourceTest, PassesOnWhatHappensToTheQuery) {
    openTable(q);
    EXPECT_EQ(log, QStringList({"dataset", "state"}));
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    log.clear();

    q.next();
    EXPECT_EQ(log, QStringList({"scroll"}));
    log.clear();

    ASSERT_TRUE(ds.edit()) << "autoEdit puts the query in edit state";
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.fieldByName("NOME").setAsString("B");
    q.post();
    // In order: edit state entered, the NOME assignment, the return to browse, and the posted
    // record as a whole.
    EXPECT_EQ(log, QStringList({"state", "data:NOME", "state", "data"}));
    log.clear();

    q.insert();
    // The query stood on its second record, and the new row takes that place, which is index 1
    // counted from zero. Only the first two entries are compared.
    EXPECT_EQ(log.mid(0, 2), QStringList({"inserted:1", "state"}));
    log.clear();
    q.cancel();
    EXPECT_EQ(log.first(), "removed:1");
    log.clear();

    q.close();
    EXPECT_EQ(log, QStringList({"dataset", "state"}));
    EXPECT_EQ(ds.state(), DataSetState::Inactive);
}

TEST_F(DataSourceTest, DisabledControlsHearOneChangeAtTheEnd) {
    openTable(q);
    log.clear();
    q.disableControls();
    q.disableControls();
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.fieldByName("VALOR").setAsFloat(1);
        q.post();
    }
    // Disabling is counted: after two calls, the first enableControls must stay silent, and the
    // second sends a single dataset signal for all three edited rows.
    q.enableControls();
    EXPECT_TRUE(log.isEmpty());
    q.enableControls();
    EXPECT_EQ(log, QStringList({"dataset"}));

    log.clear();
    ds.setAutoEdit(false);
    EXPECT_FALSE(ds.edit());
    EXPECT_EQ(q.state(), DataSetState::Browse);
    ds.setEnabled(false);
    EXPECT_EQ(ds.state(), DataSetState::Inactive);
    // The query does move here, but a disabled source passes nothing on, so the log holds only
    // what setEnabled(false) caused.
    q.next();
    EXPECT_EQ(log, QStringList({"dataset", "state"})) << "only the switch itself";
}

TEST_F(DataSourceTest, ForgetsAQueryThatIsDestroyed) {
    // Created on the heap so that it can be destroyed while the source still refers to it.
    auto* temp = new db::Query;
    db::DataSource other;
    other.setDataSet(temp);
    delete temp;
    EXPECT_EQ(other.dataSet(), nullptr);
    EXPECT_EQ(other.state(), DataSetState::Inactive);
}

TEST_F(DataSourceTest, GridModelShowsFieldsAndFollowsRows) {
    db::QueryTableModel model(&ds);
    QStringList modelLog;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { modelLog << "reset"; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int) { modelLog << "inserted:" + QString::number(first); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int) { modelLog << "removed:" + QString::number(first); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& tl, const QModelIndex&) { modelLog << "changed:" + QString::number(tl.row()); });
    EXPECT_EQ(model.rowCount(), 0);

    // VALOR is added before NOME, yet after opening NOME is column 1 and VALOR column 3, so the
    // order of these calls does not decide the column order.
    q.addField("VALOR").setDisplayFormat(",0.00");
    q.addField("NOME").setDisplayLabel("Nome");
    openTable(q);
    q.fieldByName("FOTO").setVisible(false);
    // The field was hidden after opening; an empty column list makes the model build its columns
    // again, leaving four without FOTO.
    model.setColumns({});  // take the visible fields again
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "VALOR");

    int scrolls = 0;
    q.afterScroll = [&](db::Query&) { ++scrolls; };
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "10,50");
    EXPECT_EQ(model.data(model.index(2, 3)).toString(), "30,00");
    // An empty value gives empty text and not 0,00, even though the column has a number format.
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), "");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "16/03/2023 12:00:00");
    // EditRole returns the date value itself, where the default role returns formatted text.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toDateTime(), QDateTime(QDate(2023, 3, 15), QTime(0, 0)));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(scrolls, 0) << "reading rows does not move the query";

    // The row being edited shows the edit buffer.
    q.setRecNo(2);
    q.edit();
    q.fieldByName("NOME").setAsString("Bruna");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "Bruna");
    q.post();

    modelLog.clear();
    q.append();
    // The appended row counts before it is posted. Cancelling it gives removed:3, and removing the
    // first record then gives removed:0, leaving two of the three rows.
    EXPECT_EQ(model.rowCount(), 4);
    q.cancel();
    q.setRecNo(1);
    q.remove();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Bruna");
    EXPECT_EQ(modelLog.mid(0, 1), QStringList({"inserted:3"}));
    EXPECT_TRUE(modelLog.contains("removed:3"));
    EXPECT_TRUE(modelLog.contains("removed:0"));

    modelLog.clear();
    q.cancelUpdates();
    // Rows can come back anywhere in the list, and the model announces this as one reset instead
    // of separate insertions.
    EXPECT_EQ(modelLog, QStringList({"reset"}));
    EXPECT_EQ(model.rowCount(), 3);
    q.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DataSourceTest, GridModelConfiguredColumns) {
    db::QueryTableModel model(&ds);
    db::GridColumn id;
    id.fieldName = "ID";
    id.caption = "Código";
    id.displayFormat = "000";
    id.alignment = Qt::AlignCenter;
    db::GridColumn valor;
    // Written in lower case on purpose: the column must still find the field VALOR, as the fieldAt
    // check at the end confirms.
    valor.fieldName = "valor";
    // The sections are for positive, negative and zero values. Bruno's empty VALOR uses none of
    // them and shows empty text, not the dash for zero.
    valor.displayFormat = "0.0;(0.0);-";
    db::GridColumn hidden;
    hidden.fieldName = "NOME";
    hidden.visible = false;
    db::GridColumn missing;
    missing.fieldName = "NAO_EXISTE";
    model.setColumns({id, valor, hidden, missing});
    openTable(q);
    // Four columns are given and three remain: the hidden one is left out, while the one without a
    // matching field keeps its place at index 2.
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "003");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "10,5");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter | Qt::AlignVCenter);
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid()) << "a column without a field shows nothing";
    EXPECT_EQ(model.fieldAt(1), &q.fieldByName("VALOR"));
}

}  // namespace
