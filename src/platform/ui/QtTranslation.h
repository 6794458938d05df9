#pragma once
// Qt's own texts (the message boxes' standard buttons, the file dialog, the
// print preview) in the language a dispatcher has selected. While the object
// lives, the application holds one translator of Qt's base catalogue
// ("qtbase_" + the language's locale, from Qt's translations folder); a
// change of language replaces it, and destroying the object removes it, so
// nothing of it stays behind in the application that hosted it.
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTranslator;

namespace ui {

class LanguageDispatcher;

class QtTranslation : public QObject {
    Q_OBJECT
public:
    // `locales` names Qt's locale of each of the dispatcher's languages, in
    // its order ("pt_BR", "es", "en"); a language without one gets Qt's
    // built-in (English) texts.
    QtTranslation(LanguageDispatcher* dispatcher, QStringList locales, QObject* parent = nullptr);
    ~QtTranslation() override;

    // The translator installed now (null when the language's catalogue was
    // not found) and the locale it was loaded for.
    const QTranslator* translator() const { return translator_; }
    QString locale() const { return locale_; }
    // Where Qt's catalogues are read from.
    static QString folder();

private:
    void select(int language);
    void remove();

    QPointer<LanguageDispatcher> dispatcher_;
    QStringList locales_;
    QTranslator* translator_ = nullptr;
    QString locale_;
};

}  // namespace ui
