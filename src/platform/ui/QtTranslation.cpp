/*
 * Keeps at most one translator of Qt's own texts installed, following the dispatcher's language.
 * The constructor selects once and then each language change calls select(), which removes the old
 * translator before loading the next; the destructor removes the last one.
 */
#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/ui/LanguageDispatcher.h"

namespace ui {

QtTranslation::QtTranslation(LanguageDispatcher* dispatcher, QStringList locales, QObject* parent)
    : QObject(parent), dispatcher_(dispatcher), locales_(std::move(locales)) {
    setObjectName(QStringLiteral("QtTranslation"));
    if (dispatcher) connect(dispatcher, &LanguageDispatcher::activeLanguageChanged, this, &QtTranslation::select);
    select(dispatcher ? dispatcher->activeLanguage() : 1);
}

QtTranslation::~QtTranslation() { remove(); }

QString QtTranslation::folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

void QtTranslation::remove() {
    if (!translator_) return;
    // The application object may already be gone when this runs; the translator is still deleted.
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(translator_);
    delete translator_;
    translator_ = nullptr;
    locale_.clear();
}

void QtTranslation::select(int language) {
    // Language 2 of "pt_BR", "es", "en" gives "es" and so the catalogue "qtbase_es"; a number out
    // of range gives no locale.
    const QString locale = language >= 1 && language <= locales_.size() ? locales_.at(language - 1) : QString();
    // After a failed load translator_ is null, so selecting the same language tries again.
    if (translator_ && locale == locale_) return;
    remove();
    if (locale.isEmpty() || !QCoreApplication::instance()) return;
    auto* t = new QTranslator;
    if (!t->load(QStringLiteral("qtbase_") + locale, folder())) {
        delete t;
        return;
    }
    // An empty catalogue (English, Qt's own language) is installed all the
    // same: it is the language's translator and replaces the previous one.
    QCoreApplication::installTranslator(t);
    translator_ = t;
    locale_ = locale;
}

}  // namespace ui
