// Qt's own dialogs as the module uses them: the message boxes' buttons in
// the language of Qt's installed translation, the translation following the
// language dispatcher, and Qt's widget file dialog taking Enter at once
// while the file name's completion list is open.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/ui/FileDialogCompletion.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/QtTranslation.h"

namespace {

// Runs events until `done` holds or two seconds pass.
bool ate(const std::function<bool()>& done) {
    QDeadlineTimer limite(2000);
    while (!done() && !limite.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return done();
}

// The translation follows the dispatcher: installed for each language,
// replaced on a change, removed with the object; the message boxes' buttons
// speak that language.
TEST(QtTranslationTest, FollowsTheDispatcherAndMessageBoxesSpeakItsLanguage) {
    ui::LanguageDispatcher idiomas({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    ui::LanguageDispatcher* anterior = ui::LanguageDispatcher::main();
    ui::LanguageDispatcher::setMain(&idiomas);
    struct Caso {
        int idioma;
        const char* sim;
        const char* nao;
        const char* titulo;
    } casos[] = {{2, "&Sí", "&No", "Confirmación"}, {1, "&Sim", "&Não", "Confirmação"}, {3, "&Yes", "&No", "Confirmation"}};
    {
        ui::QtTranslation traducao(&idiomas, {QStringLiteral("pt_BR"), QStringLiteral("es"), QStringLiteral("en")});
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.idioma);
            idiomas.setActiveLanguage(c.idioma);
            ASSERT_NE(traducao.translator(), nullptr);
            QStringList botoes;
            QTimer::singleShot(0, [&botoes] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                for (QAbstractButton* b : box->buttons()) botoes << b->text();
                box->reject();
            });
            EXPECT_EQ(ui::MessageDialogs::defaultCaption(ui::MsgKind::Confirmation), QString::fromUtf8(c.titulo));
            ui::MessageDialogs::confirm(QStringLiteral("Deseja excluir registro?"));
            botoes.sort();
            QStringList esperados{QString::fromUtf8(c.sim), QString::fromUtf8(c.nao)};
            esperados.sort();
            EXPECT_EQ(botoes, esperados);
        }
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"))
        << "the translation stayed installed";
    ui::LanguageDispatcher::setMain(anterior);
}

// Enter with the completion list open, whether it reaches the field or the
// list, confirms the name typed (not a name the list makes of it), and no
// list is left on the screen once the dialog has closed.
TEST(FileDialogCompletionTest, EnterWithTheListOpenConfirmsTheTypedPathAndClosesTheList) {
    QTemporaryDir pasta;
    for (const char* nome : {"relatorio.txt", "relatorio-2.txt"}) {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ui::FileDialogCompletion regra;
    for (const bool naLista : {false, true}) {
        SCOPED_TRACE(naLista ? "Enter in the list" : "Enter in the field");
        QFileDialog dialogo(nullptr, QStringLiteral("Anexo"), pasta.path());
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        dialogo.show();
        auto* campo = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        QTest::keyClicks(campo, QStringLiteral("relatorio"));
        QCompleter* completer = campo->completer();
        ASSERT_NE(completer, nullptr);
        ate([&] {
            if (!completer->popup()->isVisible()) completer->complete();
            return completer->popup()->isVisible();
        });
        ASSERT_TRUE(completer->popup()->isVisible()) << "no completion list to try with";
        QTest::keyClicks(naLista ? static_cast<QWidget*>(completer->popup()) : campo, QStringLiteral(".txt"));
        if (!completer->popup()->isVisible()) completer->complete();
        ASSERT_TRUE(completer->popup()->isVisible());
        QTest::keyClick(naLista ? static_cast<QWidget*>(completer->popup()) : campo, Qt::Key_Return);
        EXPECT_EQ(dialogo.result(), int(QDialog::Accepted)) << "the first Enter did not confirm";
        EXPECT_FALSE(dialogo.isVisible());
        EXPECT_EQ(dialogo.selectedFiles(), QStringList{pasta.filePath(QStringLiteral("relatorio.txt"))});
        EXPECT_FALSE(completer->popup()->isVisible()) << "the completion list stayed on the screen";
    }
}

}  // namespace
