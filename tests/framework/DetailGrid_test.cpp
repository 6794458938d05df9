// The detail editing window: saving in one transaction (and rolling back on
// every failure), deleting, "Novo" after a failed validation, the save
// prompt, the read-only view and OnCommit.
#include <gtest/gtest.h>

#include <QAction>
#include <QMap>
#include <QTest>
#include <exception>
#include <memory>

#include "framework/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "suite/Session.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

namespace {

// A small detail window over the parts table: code, name and quantity
// edits, a grid, and a button of its own that starts disabled.
class TF_Peca : public TF_DetailGrid2 {
public:
    explicit TF_Peca(db::DataSource* ds) {
        setObjectName(QStringLiteral("F_Peca"));
        DBEdit1 = addEdit(ds, QStringLiteral("DBEdit1"), QStringLiteral("CODIGO"));
        DBEdit2 = addEdit(ds, QStringLiteral("DBEdit2"), QStringLiteral("NOME"));
        DBEdit3 = addEdit(ds, QStringLiteral("DBEdit3"), QStringLiteral("QTD"));
        DBGrid1 = new ui::DBGrid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        clientLayout()->addWidget(DBGrid1);
        SpeedButton1 = new ui::SpeedButton(QStringLiteral("&Extra"), this);
        SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
        SpeedButton1->setEnabled(false);
        clientLayout()->addWidget(SpeedButton1);
    }
    void FormCreate() override {
        TF_DetailGrid2::FormCreate();
        FirstTabField = DBEdit2;
    }
    void FormShow() override {
        ++shows;
        TF_DetailGrid2::FormShow();
    }

    ui::DBEdit* DBEdit1;
    ui::DBEdit* DBEdit2;
    ui::DBEdit* DBEdit3;
    ui::DBGrid* DBGrid1;
    ui::SpeedButton* SpeedButton1;
    int shows = 0;

private:
    ui::DBEdit* addEdit(db::DataSource* ds, const QString& name, const QString& field) {
        auto* e = new ui::DBEdit(this);
        e->setObjectName(name);
        e->setDataSource(ds);
        e->setDataField(field);
        clientLayout()->addWidget(e);
        return e;
    }
};

// Parts 1 and 2 in ORBEX_MAT.PECA (quantities may not be negative; part 2
// is in use and cannot be deleted), an empty log table for OnCommit, the
// main query with cached updates, and the detail window over it.
class DetailGrid : public ::testing::Test {
protected:
    void SetUp() override {
        folder.execRaw(
            "CREATE TABLE ORBEX_MAT.PECA (CODIGO NUMBER PRIMARY KEY, NOME VARCHAR2(40),"
            " QTD NUMBER CHECK (QTD >= 0));"
            "CREATE TABLE ORBEX_MAT.LOG_PECA (TEXTO VARCHAR2(40));");
        fill();
        session = folder.ownerSession();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session.get());

        update.setInsertSql({QStringLiteral("INSERT INTO ORBEX_MAT.PECA (CODIGO, NOME, QTD) VALUES (:CODIGO, :NOME, :QTD)")});
        update.setModifySql({QStringLiteral(
            "UPDATE ORBEX_MAT.PECA SET CODIGO = :CODIGO, NOME = :NOME, QTD = :QTD WHERE CODIGO = :OLD_CODIGO")});
        update.setDeleteSql({QStringLiteral("DELETE FROM ORBEX_MAT.PECA WHERE CODIGO = :OLD_CODIGO")});
        q.setObjectName(QStringLiteral("Q_Peca"));
        q.setSql({QStringLiteral("SELECT CODIGO, NOME, QTD FROM ORBEX_MAT.PECA ORDER BY CODIGO")});
        q.setCachedUpdates(true);
        q.setUpdateObject(&update);
        q.open();
        ds.setDataSet(&q);

        ui::ExceptionHook::set([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                errors << QString::fromUtf8(x.what());
            }
        });
        newWindow();
    }
    void TearDown() override {
        w.reset();
        ui::ExceptionHook::set({});
    }

    // The two parts again (part 2 is in use: the database refuses to delete
    // it) and an empty log.
    void fill() {
        folder.execRaw(
            "DROP TRIGGER IF EXISTS ORBEX_MAT.TR_PECA_EM_USO;"
            "DELETE FROM ORBEX_MAT.PECA; DELETE FROM ORBEX_MAT.LOG_PECA;"
            "INSERT INTO ORBEX_MAT.PECA VALUES (1, 'Parafuso', 10);"
            "INSERT INTO ORBEX_MAT.PECA VALUES (2, 'Porca', 5);"
            "CREATE TRIGGER ORBEX_MAT.TR_PECA_EM_USO BEFORE DELETE ON PECA WHEN OLD.CODIGO = 2"
            " BEGIN SELECT RAISE(ABORT, 'peca em uso'); END;");
    }
    void newWindow() {
        w.reset(framework::CreateForm<TF_Peca>(&ds));
        w->DBGrid1->setDataSource(&ds);
    }
    // A fresh start for the next case of a table.
    void reset() {
        fill();
        q.close();
        q.open();
        newWindow();
        errors.clear();
        messages.clear();
    }

    // What the database holds, read outside the window.
    QString stored(const QString& sql) const {
        db::Query r;
        r.setSql({sql});
        r.open();
        return r.isEmpty() ? QStringLiteral("<nada>") : r.field(0).asString();
    }
    QString storedPeca(int codigo) const {
        return stored(QStringLiteral("SELECT NOME || '/' || QTD FROM ORBEX_MAT.PECA WHERE CODIGO = %1").arg(codigo));
    }
    int storedCount() const { return stored(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.PECA")).toInt(); }

    void set(const char* field, const QVariant& v) { q.fieldByName(QString::fromLatin1(field)).setValue(v); }
    QString value(const char* field) const { return q.fieldByName(QString::fromLatin1(field)).asString(); }

    // Gives the user the rights row of the running screen.
    void rights(int noInsert, int noUpdate, int noDelete) {
        folder.execRaw("DELETE FROM ORBEX.DIREITO_PROGRAMA;");
        folder.execRaw(QStringLiteral("INSERT INTO ORBEX.DIREITO_PROGRAMA (USUARIO, PROGRAMA, NO_INSERT, NO_UPDATE, "
                                      "NO_DELETE) VALUES ('ORBEX', '9999', %1, %2, %3);")
                           .arg(noInsert)
                           .arg(noUpdate)
                           .arg(noDelete)
                           .toUtf8()
                           .constData());
        database.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_PROGRAMA('9999'); END;"));
    }

    testsupport::TempSuiteFolder folder;
    std::unique_ptr<suite::Session> session;
    db::Database database;
    db::UpdateSql update;
    db::Query q;
    db::DataSource ds;
    testsupport::ScriptedMessages messages;
    testsupport::ScriptedModal modal;
    QStringList errors;
    std::unique_ptr<TF_Peca> w;
};

// A save refused by the database while applying leaves nothing stored, no
// transaction open, and the window open on the row with the user's values;
// once corrected, the same row saves.
TEST_F(DetailGrid, SaveFailingInTheApplyStepRollsBackAndKeepsTheUsersValues) {
    struct Case {
        const char* name;
        bool novo;            // NovoRegistro, else AlteraRegistro on part 1
        int codigo;           // the code the user types
        int qtdRecusada;      // refused quantity (CHECK), or >= 0
        int storedAfterFix;   // rows once the correction saves
    };
    const Case cases[] = {
        {"new row violating the CHECK", true, 3, -1, 3},
        {"changed row taking an existing key", false, 2, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        bool sawOpenWindow = false;
        modal.setDriver([&](QWidget*) {
            set("CODIGO", c.codigo);
            set("NOME", QStringLiteral("Arruela"));
            set("QTD", c.qtdRecusada);
            w->B_Grava->click();
            sawOpenWindow = w->isVisible();
            EXPECT_EQ(errors.size(), 1);
            EXPECT_FALSE(database.inTransaction());
            EXPECT_EQ(storedCount(), 2);
            EXPECT_EQ(storedPeca(1), QStringLiteral("Parafuso/10"));
            EXPECT_EQ(q.state(), db::DataSetState::Edit);
            EXPECT_EQ(value("CODIGO"), QString::number(c.codigo));
            EXPECT_EQ(value("NOME"), QStringLiteral("Arruela"));
            EXPECT_EQ(value("QTD"), QString::number(c.qtdRecusada));
            // The user corrects the row and saves again.
            set("CODIGO", 3);
            set("QTD", 7);
            w->B_Grava->click();
            return int(ui::mrOk);
        });
        if (c.novo) w->NovoRegistro(&q);
        else {
            q.first();
            w->AlteraRegistro(&q);
        }
        EXPECT_TRUE(sawOpenWindow);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_FALSE(database.inTransaction());
        EXPECT_EQ(storedPeca(3), QStringLiteral("Arruela/7"));
        EXPECT_EQ(storedCount(), c.storedAfterFix);
        EXPECT_FALSE(q.updatesPending());
        EXPECT_EQ(q.state(), db::DataSetState::Browse);
    }
}

// A failed save whose window is then left without the prompt (a user
// without the right to change is never asked) leaves nothing behind in the
// owner's query.
TEST_F(DetailGrid, LeavingAfterAFailedSaveLeavesTheOwnersQueryAsItWas) {
    rights(0, 1, 0);
    modal.setDriver([&](QWidget*) {
        set("CODIGO", 3);
        set("QTD", -1);
        w->B_Grava->click();
        w->close();
        return int(ui::mrCancel);
    });
    w->NovoRegistro(&q);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(storedCount(), 2);
}

// A successful save commits, clears the cache and runs OnCommit inside the
// transaction after the apply; a failing OnCommit undoes everything.
TEST_F(DetailGrid, OnCommitRunsInsideTheSaveTransaction) {
    for (bool onCommitFails : {false, true}) {
        SCOPED_TRACE(onCommitFails ? "OnCommit fails" : "OnCommit succeeds");
        reset();
        bool inTransaction = false;
        QString visibleInside;
        w->OnCommit = [&](bool exclusao) {
            EXPECT_FALSE(exclusao);
            inTransaction = database.inTransaction();
            visibleInside = storedPeca(3);
            db::Query log;
            log.setSql({QStringLiteral("INSERT INTO ORBEX_MAT.LOG_PECA VALUES ('gravou')")});
            log.execSql();
            if (onCommitFails) throw db::DatabaseError(QStringLiteral("falha no OnCommit"));
        };
        modal.setDriver([&](QWidget*) {
            set("CODIGO", 3);
            set("NOME", QStringLiteral("Arruela"));
            set("QTD", 4);
            w->B_Grava->click();
            if (onCommitFails) {
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(q.state(), db::DataSetState::Edit);
                EXPECT_EQ(value("NOME"), QStringLiteral("Arruela"));
                messages.answer(ui::MsgButton::No);
                w->close();
            }
            return int(ui::mrOk);
        });
        w->NovoRegistro(&q);
        EXPECT_TRUE(inTransaction);
        EXPECT_EQ(visibleInside, QStringLiteral("Arruela/4"));
        EXPECT_FALSE(database.inTransaction());
        EXPECT_FALSE(q.updatesPending());
        EXPECT_EQ(storedPeca(3), onCommitFails ? QStringLiteral("<nada>") : QStringLiteral("Arruela/4"));
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ORBEX_MAT.LOG_PECA")), onCommitFails ? "0" : "1");
        EXPECT_EQ(q.recordCount(), onCommitFails ? 2 : 3);
        EXPECT_EQ(errors, onCommitFails ? QStringList{QStringLiteral("falha no OnCommit")} : QStringList{});
    }
}

// Inside a transaction the caller opened, saving and deleting commit nothing:
// the caller's rollback takes both back.
TEST_F(DetailGrid, WithinTheCallersTransactionNothingIsCommitted) {
    database.startTransaction();
    q.locate(QStringLiteral("CODIGO"), 1);
    messages.answer(ui::MsgButton::Yes);
    w->ExcluiRegistro(&q);
    EXPECT_TRUE(database.inTransaction()) << "the delete left the caller's transaction open";
    modal.setDriver([&](QWidget*) {
        set("CODIGO", 3);
        set("NOME", QStringLiteral("Arruela"));
        set("QTD", 4);
        w->B_Grava->click();
        return int(ui::mrOk);
    });
    w->NovoRegistro(&q);
    EXPECT_TRUE(database.inTransaction()) << "the save left the caller's transaction open";
    EXPECT_EQ(storedPeca(3), QStringLiteral("Arruela/4")) << "visible inside the transaction";
    database.rollback();
    EXPECT_EQ(storedPeca(1), QStringLiteral("Parafuso/10"));
    EXPECT_EQ(storedPeca(3), QStringLiteral("<nada>"));
}

// Deleting asks first; a delete the database refuses rolls back and brings
// the row back; an accepted one is stored and leaves no cache.
TEST_F(DetailGrid, DeleteAsksAndARefusedDeleteBringsTheRowBack) {
    bool onCommitDeletion = false;
    w->OnCommit = [&](bool exclusao) { onCommitDeletion = exclusao; };

    q.locate(QStringLiteral("CODIGO"), 1);
    messages.answer(ui::MsgButton::No);
    w->ExcluiRegistro(&q);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(storedCount(), 2);

    q.locate(QStringLiteral("CODIGO"), 2);
    EXPECT_THROW(w->ExcluiRegistro(&q), db::DatabaseError);
    EXPECT_FALSE(database.inTransaction());
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_TRUE(q.locate(QStringLiteral("CODIGO"), 2));
    EXPECT_EQ(value("NOME"), QStringLiteral("Porca"));
    EXPECT_EQ(storedPeca(2), QStringLiteral("Porca/5"));
    EXPECT_FALSE(onCommitDeletion);

    q.locate(QStringLiteral("CODIGO"), 1);
    w->ExcluiRegistro(&q);
    EXPECT_TRUE(onCommitDeletion);
    EXPECT_EQ(storedPeca(1), QStringLiteral("<nada>"));
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_FALSE(database.inTransaction());
    EXPECT_TRUE(modal.shown().isEmpty());  // deleting never shows the window
}

// "Novo" on a row that fails validation stays on that row; on a valid row it
// saves, starts an empty row and runs the show logic again.
TEST_F(DetailGrid, NovoAfterAFailedValidationStaysOnTheRow) {
    q.beforePost = [](db::Query& t) {
        if (t.fieldByName(QStringLiteral("NOME")).asString().isEmpty()) {
            ui::MessageDialogs::warning(QStringLiteral("Informe o nome da peça."));
            throw db::Abort();
        }
    };
    modal.setDriver([&](QWidget*) {
        const int shows = w->shows;
        set("CODIGO", 3);
        w->B_Novo->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Informe o nome da peça.")});
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(q.state(), db::DataSetState::Insert);
        EXPECT_EQ(value("CODIGO"), QStringLiteral("3"));
        EXPECT_EQ(q.recordCount(), 3);
        EXPECT_EQ(w->shows, shows);
        EXPECT_FALSE(database.inTransaction());
        EXPECT_EQ(storedCount(), 2);

        set("NOME", QStringLiteral("Arruela"));
        set("QTD", 1);
        w->B_Novo->click();
        EXPECT_EQ(storedPeca(3), QStringLiteral("Arruela/1"));
        EXPECT_EQ(q.state(), db::DataSetState::Insert);
        EXPECT_TRUE(value("CODIGO").isEmpty());
        EXPECT_EQ(w->shows, shows + 1);
        w->close();  // the untouched new row is dropped without a question
        EXPECT_FALSE(w->isVisible());
        return int(ui::mrCancel);
    });
    w->NovoRegistro(&q);
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
}

// Closing with unsaved changes asks: Yes saves, No drops the cached change,
// Cancel keeps the window open on the change.
TEST_F(DetailGrid, SavePromptOnClose) {
    struct Case {
        ui::MsgButton answer;
        bool staysOpen;
        const char* storedAfter;
        const char* queryAfter;
    };
    const Case cases[] = {
        {ui::MsgButton::Yes, false, "Rebite/10", "Rebite"},
        {ui::MsgButton::No, false, "Parafuso/10", "Parafuso"},
        {ui::MsgButton::Cancel, true, "Parafuso/10", "Parafuso"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        reset();
        bool openAfterClose = false;
        modal.setDriver([&](QWidget*) {
            set("NOME", QStringLiteral("Rebite"));
            messages.answer(c.answer);
            w->close();
            openAfterClose = w->isVisible();
            if (c.staysOpen) {
                EXPECT_EQ(q.state(), db::DataSetState::Edit);
                EXPECT_EQ(value("NOME"), QStringLiteral("Rebite"));
            }
            return int(ui::mrCancel);
        });
        q.first();
        w->AlteraRegistro(&q);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
        EXPECT_EQ(messages.messages().value(0).buttons,
                  ui::MsgButton::Yes | ui::MsgButton::No | ui::MsgButton::Cancel);
        EXPECT_EQ(openAfterClose, c.staysOpen);
        EXPECT_EQ(storedPeca(1), QString::fromLatin1(c.storedAfter));
        q.first();
        EXPECT_EQ(value("NOME"), QString::fromLatin1(c.queryAfter));
        EXPECT_FALSE(q.updatesPending());
    }
}

// Text typed in the focused edit reaches the field on save and runs that
// edit's exit validation once; a failing validation stops the save.
TEST_F(DetailGrid, SaveRunsTheFocusedEditsExitValidation) {
    int exits = 0;
    w->DBEdit3->onExit = [&] {
        ++exits;
        if (q.fieldByName(QStringLiteral("QTD")).asFloat() > 100) {
            ui::MessageDialogs::warning(QStringLiteral("Quantidade acima do limite."));
            throw db::Abort();
        }
    };
    modal.setDriver([&](QWidget*) {
        w->DBEdit3->setFocus();
        QTest::keyClicks(w->DBEdit3, QStringLiteral("500"));
        w->B_Grava->click();
        EXPECT_EQ(exits, 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(database.inTransaction());
        EXPECT_EQ(storedPeca(1), QStringLiteral("Parafuso/10"));

        w->DBEdit3->selectAll();
        QTest::keyClicks(w->DBEdit3, QStringLiteral("8"));
        w->B_Grava->click();
        EXPECT_EQ(exits, 2);
        EXPECT_TRUE(w->DBEdit3->onExit != nullptr);  // handed back after the save
        return int(ui::mrOk);
    });
    q.first();
    w->AlteraRegistro(&q);
    EXPECT_EQ(storedPeca(1), QStringLiteral("Parafuso/8"));
}

// Every command but B_Sair / Sair1, with their enabled state, and whether
// the grid is read-only.
struct Commands {
    QMap<QString, bool> enabled;
    bool gridReadOnly;
    bool operator==(const Commands&) const = default;
};

Commands commandsOf(TF_Peca& w) {
    Commands c;
    for (auto* b : w.findChildren<ui::SpeedButton*>()) c.enabled[b->objectName()] = b->isEnabled();
    for (auto* m : w.findChildren<ui::PopupMenu*>())
        for (QAction* a : m->actions())
            if (!a->isSeparator()) c.enabled[a->objectName()] = a->isEnabled();
    c.gridReadOnly = w.DBGrid1->isReadOnly();
    return c;
}

// A user without the right to change sees the row with every command but
// B_Sair and Sair1 disabled and the grid read-only, is asked nothing on
// close; the next NovoRegistro gives back every state, also after two views
// in a row.
TEST_F(DetailGrid, ReadOnlyViewIsUndoneByTheNextNovoRegistro) {
    const Commands before = commandsOf(*w);
    ASSERT_FALSE(before.enabled.value(QStringLiteral("SpeedButton1")));
    ASSERT_TRUE(before.enabled.value(QStringLiteral("B_Grava")));

    rights(0, 1, 0);
    int views = 0;
    modal.setDriver([&](QWidget*) {
        ++views;
        const Commands c = commandsOf(*w);
        for (auto it = c.enabled.begin(); it != c.enabled.end(); ++it)
            EXPECT_EQ(it.value(), it.key() == QLatin1String("B_Sair") || it.key() == QLatin1String("Sair1"))
                << it.key().toStdString();
        EXPECT_TRUE(c.gridReadOnly);
        set("NOME", QStringLiteral("Mudado"));
        w->close();
        EXPECT_FALSE(w->isVisible());
        return int(ui::mrCancel);
    });
    for (int i = 0; i < 2; ++i) {
        q.first();
        w->AlteraRegistro(&q);
    }
    EXPECT_EQ(views, 2);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(value("NOME"), QStringLiteral("Parafuso"));
    EXPECT_EQ(storedPeca(1), QStringLiteral("Parafuso/10"));
    EXPECT_FALSE(w->hasShowHandler());

    rights(0, 0, 0);
    const int shows = w->shows;
    Commands during;
    modal.setDriver([&](QWidget*) {
        during = commandsOf(*w);
        return int(ui::mrCancel);
    });
    w->NovoRegistro(&q);
    EXPECT_EQ(during, before);
    EXPECT_EQ(w->shows, shows + 1);
    EXPECT_EQ(w->SavedObjectsCount(), 0);
    EXPECT_EQ(q.recordCount(), 2);  // the untouched new row was dropped
}

// Consulting disables the create and save commands while the window shows
// and gives them back afterwards.
TEST_F(DetailGrid, ConsultaRegistroDisablesCreateAndSaveWhileShown) {
    Commands during;
    modal.setDriver([&](QWidget*) {
        during = commandsOf(*w);
        return int(ui::mrCancel);
    });
    const Commands before = commandsOf(*w);
    w->ConsultaRegistro(&q);
    for (const char* name : {"B_Novo", "B_Grava", "Novo1", "Grava1"})
        EXPECT_FALSE(during.enabled.value(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(during.enabled.value(QStringLiteral("B_Sair")));
    EXPECT_EQ(commandsOf(*w), before);
}

// Operations on an owner's query without rows say so and show nothing; a
// failing rights query stops before the window is shown.
TEST_F(DetailGrid, NothingToChangeOrRightsUnreadableShowNoWindow) {
    q.close();
    q.setSql({QStringLiteral("SELECT CODIGO, NOME, QTD FROM ORBEX_MAT.PECA WHERE 1 = 0")});
    q.open();
    w->AlteraRegistro(&q);
    w->ExcluiRegistro(&q);
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Não há registro para alterar."), QStringLiteral("Não há registro para excluir.")}));
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(q.recordCount(), 0);

    folder.execRaw("DROP TABLE ORBEX.DIREITO_PROGRAMA;");
    database.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_PROGRAMA('9999'); END;"));
    EXPECT_ANY_THROW(w->NovoRegistro(&q));
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
}

}  // namespace
