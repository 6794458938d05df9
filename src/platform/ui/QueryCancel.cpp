#include "platform/ui/QueryCancel.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

#include "platform/db/ComposedLimits.h"
#include "platform/ui/LanguageDispatcher.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

// A query shorter than this never shows the window.
constexpr milliseconds kShowAfter{600};

class QueryCancelWatcher : public db::CancelWatcher {
public:
    bool cancelRequested(milliseconds elapsed) override {
        if (elapsed < kShowAfter || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        if (!dialog_) create();
        if (!dialog_->isVisible()) {
            cancelled_ = false;
            translate();
            dialog_->show();
            dialog_->raise();
        }
        // Until the window system maps it, activation does not take: asked
        // again at each look, so that Esc reaches it.
        if (!dialog_->isActiveWindow()) dialog_->activateWindow();
        // Paints, the window's own clicks and keys; the other windows are
        // blocked by its modality.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return cancelled_;
    }

    void finished() override {
        cancelled_ = false;
        if (dialog_) dialog_->hide();
    }

private:
    void create() {
        dialog_ = new QProgressDialog;
        dialog_->setObjectName(QStringLiteral("F_ConsultaEmAndamento"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setRange(0, 0);  // no end known: a busy bar
        dialog_->setMinimumDuration(0);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumWidth(420);
        QObject::connect(dialog_, &QProgressDialog::canceled, [this] { cancelled_ = true; });
    }

    // The texts in the language the user chose, applied at each showing.
    void translate() {
        static const char* const titles[] = {"Consulta em andamento", "Consulta en curso", "Query running"};
        static const char* const labels[] = {
            "Lendo os dados...\nPressione Esc ou clique em Cancelar para interromper a consulta.",
            "Leyendo los datos...\nPulse Esc o haga clic en Cancelar para interrumpir la consulta.",
            "Reading the data...\nPress Esc or click Cancel to stop the query.",
        };
        static const char* const buttons[] = {"&Cancelar", "&Cancelar", "&Cancel"};
        const LanguageDispatcher* d = LanguageDispatcher::main();
        const int language = d ? d->activeLanguage() : 1;
        const int i = language >= 1 && language <= 3 ? language - 1 : 0;
        dialog_->setWindowTitle(QString::fromUtf8(titles[i]));
        dialog_->setLabelText(QString::fromUtf8(labels[i]));
        dialog_->setCancelButtonText(QString::fromUtf8(buttons[i]));
    }

    QPointer<QProgressDialog> dialog_;
    bool cancelled_ = false;
};

}  // namespace

void installQueryCancel() {
    static QueryCancelWatcher watcher;
    db::setCancelWatcher(&watcher);
}

}  // namespace ui
