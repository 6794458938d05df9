// The shared routines: questions to the database on "Data_Base", SQL text
// replacement, unsaved-change detection and enabling a window's controls.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <memory>

#include "database/U_Rotinas.h"
#include "framework/NumEdit.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "suite/Installation.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace {

// A fresh suite folder reached through "Data_Base" by a session of user HOST
// whose current company is 5.
class Rotinas : public ::testing::Test {
protected:
    // The rows go in first, then the session is opened, and the company is chosen last through the
    // adopted connection, since it has to be set in the same session that the routines will query.
    void SetUp() override {
        // T_CHAVE keeps its keys as text beside a numeric CODIGO, so a lookup can be tried against
        // either type; key '16' has a null name. The photo bytes 01 02 in table T are the old
        // value that the blob comparison returns to.
        folder_.execRaw(
            "INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (5, 'Metalúrgica Ação Ltda');"
            "INSERT INTO ORBEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (6, 'Sem Logo');"
            "CREATE TABLE ORBEX_MAT.T_CHAVE (CHAVE VARCHAR2(10), CODIGO NUMBER, NOME VARCHAR2(20), CENTRAL NUMBER);"
            "INSERT INTO ORBEX_MAT.T_CHAVE VALUES ('15', 7, 'Quinze', 1);"
            "INSERT INTO ORBEX_MAT.T_CHAVE VALUES ('1000000', 8, 'Milhão', 0);"
            "INSERT INTO ORBEX_MAT.T_CHAVE VALUES ('16', 9, NULL, 1);"
            "CREATE TABLE ORBEX_MAT.T (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER, FOTO BLOB);"
            "INSERT INTO ORBEX_MAT.T VALUES (1, 'Ana', 10.5, x'0102');");
        session_ = folder_.ownerSession(QStringLiteral("HOST"));
        database_.setDatabaseName(QStringLiteral("Data_Base"));
        // The connection gets a plain pointer while session_ keeps ownership. Members are
        // destroyed in reverse order, so database_ goes before the session it uses; keep the
        // declarations in this order.
        database_.adoptHandle(session_.get());
        database_.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(5); END;"));
    }

    // Writes the bytes as a hexadecimal literal, so content that is no picture can be stored as
    // easily as a PNG. Only company 5, the fixture's current one, is changed.
    void setLogo(const QByteArray& bytes) {
        const QByteArray sql = "UPDATE ORBEX_FIS.EMPRESA SET LOGOTIPO = x'" + bytes.toHex() + "' WHERE CODIGO_EMPRESA = 5";
        folder_.execRaw(sql.constData());
    }

    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    db::Database database_;
};

TEST_F(Rotinas, SessionQuestions) {
    EXPECT_EQ(UsuarioDoBanco(), QStringLiteral("HOST"));
    EXPECT_EQ(EmpresaCorrente(), 5);
    EXPECT_TRUE(DataHoraDoServidor().isValid());
}

// The stored name is in mixed case with accents, so the accented letters have to be raised too. A
// code without a row gives an empty text and no exception.
TEST_F(Rotinas, NomeDaEmpresaIsUpperCaseOrEmpty) {
    EXPECT_EQ(NomeDaEmpresa(5), QStringLiteral("METALÚRGICA AÇÃO LTDA"));
    EXPECT_EQ(NomeDaEmpresa(99), QString());
}

// Without a database under "Data_Base" any query throws: codes of 0 or less
// answer without one.
TEST(RotinasSemBanco, NomeDaEmpresaForAllCompaniesRunsNoQuery) {
    // A database left registered by another test would let a query succeed and hide the difference
    // this test looks for.
    ASSERT_EQ(db::Database::byAlias(QStringLiteral("Data_Base")), nullptr);
    for (double code : {0.0, -1.0, -0.5}) EXPECT_EQ(NomeDaEmpresa(code), QStringLiteral("<Todas>")) << code;
    // The counter-check: code 1 does run a query and throws here, which proves that the answers
    // above came without one.
    EXPECT_THROW(NomeDaEmpresa(1), db::DatabaseError);
}

// Uses no fixture, so nothing is registered under "Data_Base". Where NomeDaEmpresa lets the error
// out, this routine turns it into a null image.
TEST(RotinasSemBanco, LogotipoDaEmpresaSwallowsAMissingDatabase) {
    EXPECT_TRUE(LogotipoDaEmpresa().isNull());
}

// Takes one company through a null column, a real picture and unreadable bytes, then moves to a
// company without a row. Every outcome except the real picture must be the same null image, so
// callers need a single check.
TEST_F(Rotinas, LogotipoDaEmpresa) {
    EXPECT_TRUE(LogotipoDaEmpresa().isNull()) << "null column";

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    // The buffer writes straight into png, which therefore holds the encoded picture once save()
    // returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    setLogo(png);
    const QImage logo = LogotipoDaEmpresa();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(3, 2));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(logo.pixelColor(1, 1), QColor(Qt::red));

    setLogo("not a picture at all");
    EXPECT_TRUE(LogotipoDaEmpresa().isNull()) << "unreadable bytes";

    // The routine takes no company argument; changing the session's current company is what makes
    // it look for another row.
    database_.connection().exec(QStringLiteral("BEGIN ORBEX.PKG_ORBEX.SET_EMPRESA(77); END;"));
    EXPECT_TRUE(LogotipoDaEmpresa().isNull()) << "no row for the company";
}

// Neither value is inserted by this fixture, so 1 and 0 are what a fresh suite folder delivers for
// these two columns.
TEST_F(Rotinas, ParametroConfig) {
    EXPECT_EQ(ParametroConfig(QStringLiteral("UTILIZA_REQUISICAO_FUNCIONARIO")).toDouble(), 1);
    EXPECT_EQ(ParametroConfig(QStringLiteral("UTILIZA_REQUISICAO")).toDouble(), 0);
    try {
        ParametroConfig(QStringLiteral("COLUNA_QUE_NAO_EXISTE"));
        // FAIL() records the failure and returns from the test instead of throwing, so the catch
        // below does not intercept it.
        FAIL() << "an unknown column must fail";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("COLUNA_QUE_NAO_EXISTE"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
}

// The key column may be text or number, and the key is handed over as text either way. A double
// 15.0 has to become "15", because "15.0" would not equal the stored '15'. No row, a null column,
// a null key and an excluding condition all give the same null result.
TEST_F(Rotinas, BuscaCampoBindsTheKeyAsText) {
    struct Case {
        const char* what;
        QString keyColumn;
        QString condition;
        QVariant key;
        QVariant expected;  // null: no value
    };
    const QString text = QStringLiteral("CHAVE");
    const QString number = QStringLiteral("CODIGO");
    // In the last case the key would match every row if it were pasted into the statement. Bound
    // as a value, it is compared whole with CHAVE and finds nothing.
    const Case cases[] = {
        {"a whole double is written without decimals", text, {}, 15.0, QStringLiteral("Quinze")},
        {"an integer", text, {}, 15, QStringLiteral("Quinze")},
        {"a large number stays in plain notation", text, {}, 1000000.0, QStringLiteral("Milhão")},
        {"a text key against a numeric column", number, {}, QStringLiteral("7"), QStringLiteral("Quinze")},
        {"the condition holds", text, QStringLiteral("CENTRAL = 1"), 15.0, QStringLiteral("Quinze")},
        {"the condition excludes the row", text, QStringLiteral("CENTRAL = 1"), 1000000.0, {}},
        {"no row", text, {}, 99.0, {}},
        {"null column", text, {}, 16.0, {}},
        {"null key", text, {}, QVariant(), {}},
        {"a quote stays inside the value", text, {}, QStringLiteral("15' OR '1'='1"), {}},
    };
    for (const Case& c : cases) {
        const QVariant v = BuscaCampo(QStringLiteral("ORBEX_MAT.T_CHAVE"), QStringLiteral("NOME"), c.keyColumn,
                                      c.condition, c.key);
        // A null and an empty text both convert to an empty string, so the text comparison alone
        // could not tell them apart.
        EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.what;
        EXPECT_EQ(v.toString(), c.expected.toString()) << c.what;
    }
}

// The sequence starts at 41. The second call spells the name in lower case without spaces and gets
// 42, which shows that both spellings reach the same sequence.
TEST_F(Rotinas, ProximoSequencial) {
    suite::Installation::createSequence(folder_.path(), QStringLiteral("ORBEX_MAT.SQ_TESTE"), 41);
    EXPECT_EQ(ProximoSequencial(QStringLiteral("  ORBEX_MAT.SQ_TESTE  ")), 41);
    EXPECT_EQ(ProximoSequencial(QStringLiteral("orbex_mat.sq_teste")), 42);
    try {
        ProximoSequencial(QStringLiteral("  ORBEX_MAT.SQ_NAO_EXISTE "));
        FAIL() << "an unknown sequence must fail";
    } catch (const db::DatabaseError& e) {
        // The name was passed with spaces around it, and the message carries it trimmed.
        EXPECT_EQ(e.message(), QStringLiteral("Sequence ORBEX_MAT.SQ_NAO_EXISTE não existe!"));
    }
}

// The search goes on behind the inserted text. "aaa" with a replaced by aa gives six letters and
// ends, although the new text contains the old. "aaaa" with aa replaced by a has two matches and
// gives "aa", which is not searched again. An empty search text changes nothing, and upper and
// lower case are distinct.
TEST(TrocaTexto, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        const char* texto;
        const char* antigo;
        const char* novo;
        const char* expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaa", "", "x", "aaa"},
        {"abcabc", "bc", "", "aa"},
        {"aaaa", "aa", "a", "aa"},
        {"Where where", "where", "AND", "Where AND"},
        {"", "a", "b", ""},
        {"/* Clausula WHERE */", "/* Clausula WHERE */", "WHERE X = 1", "WHERE X = 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrocaTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.antigo), QString::fromUtf8(c.novo)),
                  QString::fromUtf8(c.expected))
            << c.texto << " / " << c.antigo;
}

TEST_F(Rotinas, TrocaTextoNaSQLChangesEveryLineAndClosesTheQuery) {
    db::Query q;
    q.setSql({QStringLiteral("SELECT NOME FROM ORBEX_MAT.T_CHAVE"), QStringLiteral("/* Clausula WHERE */"),
              QStringLiteral("WHERE CENTRAL = :central /* Clausula WHERE */")});
    q.paramByName(QStringLiteral("central")).setAsFloat(1);
    // Opened before the replacement, so that the closing can be observed. The marker fills the
    // whole second line and ends the third, which covers both a full and a partial match. The
    // changed statement is only compared, not run.
    q.open();
    TrocaTextoNaSQL(q, QStringLiteral("/* Clausula WHERE */"), QStringLiteral("AND CODIGO = 7"));
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.sql(), (QStringList{QStringLiteral("SELECT NOME FROM ORBEX_MAT.T_CHAVE"),
                                    QStringLiteral("AND CODIGO = 7"),
                                    QStringLiteral("WHERE CENTRAL = :central AND CODIGO = 7")}));
    EXPECT_EQ(q.paramByName(QStringLiteral("central")).asFloat(), 1) << "the parameter keeps its value";
}

// Adds a query on table T to the connected fixture. As a member of the derived class, q_ is
// destroyed before the connection it uses.
class RegistroAlterado : public Rotinas {
protected:
    // Cached updates, the calculated field and its handler are all set up before open(), so they
    // apply from the first record on. withLabel adds a field that has a value even when the stored
    // ones are null.
    void openT(bool withLabel = false) {
        q_.setSql({QStringLiteral("SELECT ID, NOME, VALOR, FOTO FROM ORBEX_MAT.T")});
        q_.setCachedUpdates(true);
        if (withLabel) {
            q_.addCalculatedField(QStringLiteral("ROTULO"), db::FieldType::String);
            q_.onCalcFields = [](db::Query& q) { q.fieldByName(QStringLiteral("ROTULO")).setAsString(QStringLiteral("Novo")); };
        }
        q_.open();
    }
    db::Field& f(const char* name) { return q_.fieldByName(QString::fromLatin1(name)); }
    db::Query q_;
};

// A null pointer, a query not yet opened and a query merely standing on a record all answer false,
// so a caller may ask without checking the state first.
TEST_F(RegistroAlterado, NoQueryClosedOrBrowsing) {
    EXPECT_FALSE(RegistroFoiAlterado(nullptr));
    EXPECT_FALSE(RegistroFoiAlterado(&q_));
    openT();
    EXPECT_FALSE(RegistroFoiAlterado(&q_));
}

// A new record has no earlier values to compare with, so one non-null field is enough to count as
// a change. Clearing NOME makes every field null again and the answer returns to false.
TEST_F(RegistroAlterado, InsertCountsAnyValue) {
    openT();
    q_.append();
    EXPECT_FALSE(RegistroFoiAlterado(&q_)) << "all fields null";
    f("NOME").setAsString(QStringLiteral("Bia"));
    EXPECT_TRUE(RegistroFoiAlterado(&q_));
    f("NOME").clear();
    EXPECT_FALSE(RegistroFoiAlterado(&q_));
    f("FOTO").setAsBytes("\x05");
    EXPECT_TRUE(RegistroFoiAlterado(&q_)) << "a blob";
}

TEST_F(RegistroAlterado, ACalculatedFieldIsNoChange) {
    openT(true);
    q_.append();
    // Makes sure the calculated field really holds "Novo" in the new record; were it null, the
    // check below would pass without proving that such fields are skipped.
    ASSERT_EQ(f("ROTULO").asString(), QStringLiteral("Novo"));
    EXPECT_FALSE(RegistroFoiAlterado(&q_));
}

TEST_F(RegistroAlterado, EditComparesWithTheOldValue) {
    openT();
    q_.edit();
    EXPECT_FALSE(RegistroFoiAlterado(&q_));
    f("VALOR").setAsFloat(11);
    EXPECT_TRUE(RegistroFoiAlterado(&q_));
    f("VALOR").setAsFloat(10.5);
    EXPECT_FALSE(RegistroFoiAlterado(&q_)) << "changed and set back";
    f("FOTO").setAsBytes(QByteArray("\x01\x03", 2));
    EXPECT_TRUE(RegistroFoiAlterado(&q_));
    f("FOTO").setAsBytes(QByteArray("\x01\x02", 2));
    EXPECT_FALSE(RegistroFoiAlterado(&q_)) << "blob set back";
    // Posting ends the edit, so the query is browsing again and there is nothing left to compare.
    q_.post();
    EXPECT_FALSE(RegistroFoiAlterado(&q_)) << "posted";
}

// The condition is a variant: a number of 0 and a null both count as false and choose the second
// value.
TEST(SeEntao, PicksByTheCondition) {
    EXPECT_EQ(SeEntao(true, 1, 2), QVariant(1));
    EXPECT_EQ(SeEntao(0.0, QStringLiteral("s"), QStringLiteral("n")), QVariant(QStringLiteral("n")));
    EXPECT_EQ(SeEntao(QVariant(), 1, 2), QVariant(2));
}

// A window-like panel: controls at the top, a nested panel, a page control
// with a page holding an edit.
struct Panel {
    // Declared first because every other widget is created under it, directly or through inner and
    // pages. It also deletes them all through Qt's parent ownership, so none may be deleted by
    // hand.
    QFrame root;
    QLineEdit* edit = new QLineEdit(&root);
    QLineEdit* masked = new QLineEdit(&root);
    TNumEdit* number = new TNumEdit(&root);
    QPushButton* button = new QPushButton(&root);
    QCheckBox* check = new QCheckBox(&root);
    QLabel* label = new QLabel(&root);
    QFrame* inner = new QFrame(&root);
    QLineEdit* innerEdit = new QLineEdit(inner);
    QToolButton* innerSpeed = new QToolButton(inner);
    QCheckBox* innerCheck = new QCheckBox(inner);
    QPlainTextEdit* memo = new QPlainTextEdit(inner);
    QSpinBox* spin = new QSpinBox(inner);
    QTableView* grid = new QTableView(inner);
    QComboBox* combo = new QComboBox(inner);
    QTabWidget* pages = new QTabWidget(&root);
    // Has no parent until the constructor adds it to the tab widget, which then owns it.
    QWidget* page = new QWidget;
    QLineEdit* pageEdit = new QLineEdit(page);

    Panel() {
        // The mask is what sets this edit apart from the plain one: both are QLineEdit, but they
        // must be treated differently.
        masked->setInputMask(QStringLiteral("99/99/9999"));
        combo->setEditable(true);
        pages->addTab(page, QStringLiteral("Página"));
    }
};

TEST(AtivaControles, LocksTextEditsAndDisablesTheRestDepthFirst) {
    Panel p;
    AtivaControles(&p.root, false);
    // isEnabled() also takes the parents into account. If inner, pages or page were disabled, the
    // edits inside them would report disabled too, so this check covers the containers as well.
    for (QLineEdit* e : {p.edit, p.innerEdit, p.pageEdit}) {
        EXPECT_TRUE(e->isReadOnly()) << e->metaObject()->className();
        EXPECT_TRUE(e->isEnabled());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{p.masked, p.number, p.button, p.check, p.innerSpeed,
                                                      p.innerCheck, p.memo, p.spin, p.grid}) {
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    }
    EXPECT_FALSE(p.masked->isReadOnly()) << "a masked edit is disabled, not locked";
    EXPECT_FALSE(p.number->isReadOnly());
    // Labels and containers are left alone, and so is the combo box. It is made editable so that
    // it has an inner line edit, which a search through all descendants would find and lock.
    for (QWidget* w : std::initializer_list<QWidget*>{p.label, p.inner, p.pages, p.page, p.combo})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(p.combo->lineEdit()->isReadOnly()) << "a combo box's own edit is part of it";

    // The way back has to undo both treatments, clearing read-only on the plain edits and enabling
    // the others again.
    AtivaControles(&p.root, true);
    for (QLineEdit* e : {p.edit, p.innerEdit, p.pageEdit}) EXPECT_FALSE(e->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{p.masked, p.number, p.button, p.check, p.innerSpeed,
                                                      p.innerCheck, p.memo, p.spin, p.grid})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

// The data-aware and date controls are found by their class names.
TEST(AtivaControles, DataAwareControlsByKind) {
    QFrame root;
    auto* dbEdit = new ui::DBEdit(&root);
    auto* text = new ui::DBText(&root);
    // These kinds are switched by enabling and disabling alone, so one list serves both
    // directions. The memo belongs here although it holds text: it is disabled, where the
    // data-aware edit is made read-only.
    const QList<QWidget*> switched{new ui::DBDateEdit(&root),   new ui::DateEdit(&root),
                                   new ui::RadioGroup(&root),   new ui::DBRadioGroup(&root),
                                   new ui::DBLookupComboBox(&root), new ui::DBComboBox(&root),
                                   new ui::DBCheckBox(&root),   new ui::DBMemo(&root)};
    AtivaControles(&root, false);
    for (QWidget* w : switched) EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_TRUE(dbEdit->isEnabled()) << "a data-aware text edit is locked, never disabled";
    EXPECT_TRUE(dbEdit->isReadOnly());
    EXPECT_TRUE(text->isEnabled());
    AtivaControles(&root, true);
    for (QWidget* w : switched) EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

}  // namespace
