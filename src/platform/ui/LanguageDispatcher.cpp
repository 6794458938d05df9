/*
 * Keeps the texts of windows in step with the active language. A dispatcher signals a change of
 * language, and each component bound to it then writes its stored captions to the window and runs
 * its custom functions. Components created without a dispatcher are also kept in a shared list,
 * through which a new main dispatcher rebinds and refreshes them.
 */
#include "platform/ui/LanguageDispatcher.h"

#include <QWidget>

#include "platform/ui/DBGrid.h"

namespace ui {
namespace {
QPointer<LanguageDispatcher> g_main;
// Components following the main dispatcher, rebound when it changes.
QList<LangComponent*>& mainFollowers() {
    static QList<LangComponent*> list;
    return list;
}
}  // namespace

LanguageDispatcher* LanguageDispatcher::main() { return g_main; }

// With null, the followers are unbound and go back to the first language.
void LanguageDispatcher::setMain(LanguageDispatcher* dispatcher) {
    g_main = dispatcher;
    for (LangComponent* c : mainFollowers()) {
        c->follow(dispatcher);
        c->apply();
    }
}

QString Translated::text(int language) const {
    // Numbers other than 2 and 3 give Portuguese, as does a null or empty text in the chosen
    // language.
    const char* t = language == 2 ? es : language == 3 ? en : pt;
    return QString::fromUtf8(t && *t ? t : pt);
}

QString Translated::text() const {
    const LanguageDispatcher* d = LanguageDispatcher::main();
    return text(d ? d->activeLanguage() : 1);
}

LanguageDispatcher::LanguageDispatcher(QStringList languages, QObject* parent)
    : QObject(parent), languages_(std::move(languages)) {}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > languages_.size()) language = 1;
    if (language == active_) return;
    // Stored before the signal, because the components read the language back from the dispatcher
    // and ignore the signal's argument.
    active_ = language;
    emit activeLanguageChanged(active_);
}

// Binds without applying anything: texts added afterwards show only once apply() runs, by a direct
// call or a change of language.
LangComponent::LangComponent(QWidget* window, LanguageDispatcher* dispatcher)
    : QObject(window), window_(window) {
    setObjectName(QStringLiteral("siLang"));
    followsMain_ = dispatcher == nullptr;
    if (followsMain_) mainFollowers().push_back(this);
    follow(followsMain_ ? LanguageDispatcher::main() : dispatcher);
}

LangComponent::~LangComponent() {
    // Without this, a later setMain would call a destroyed component.
    if (followsMain_) mainFollowers().removeAll(this);
}

void LangComponent::follow(LanguageDispatcher* dispatcher) {
    // The old connection goes first; otherwise the former dispatcher's changes would still reach
    // this component.
    disconnect(followed_);
    dispatcher_ = dispatcher;
    if (dispatcher)
        followed_ = connect(dispatcher, &LanguageDispatcher::activeLanguageChanged, this, &LangComponent::apply);
}

LanguageDispatcher* LangComponent::dispatcher() const { return dispatcher_; }

void LangComponent::addCaption(const QString& objectName, const char* property,
                               const QStringList& texts) {
    captions_.push_back(Caption{objectName, QByteArray(property), texts});
}

void LangComponent::addCustom(std::function<void(int)> apply) { custom_.push_back(std::move(apply)); }

void LangComponent::addString(const QString& id, const QStringList& texts) { strings_.insert(id, texts); }

void LangComponent::addTexts(std::initializer_list<Text> texts) {
    for (const Text& t : texts) {
        const QStringList l{QString::fromUtf8(t.pt), QString::fromUtf8(t.es), QString::fromUtf8(t.en)};
        // A row with a null object is stored under its Portuguese text, which is then the id to
        // pass to string().
        if (t.object) addCaption(QString::fromUtf8(t.object), t.property, l);
        else addString(l.front(), l);
    }
}

void LangComponent::addColumnTitles(DBGrid* grid, std::initializer_list<ColumnTitle> titles) {
    // Field names are upper-cased here and at the lookup, so their case does not matter.
    QHash<QString, QStringList> byField;
    for (const ColumnTitle& t : titles)
        byField.insert(QString::fromUtf8(t.field).toUpper(),
                       {QString::fromUtf8(t.pt), QString::fromUtf8(t.es), QString::fromUtf8(t.en)});
    // The function outlives this call and possibly the grid, so it holds a guarded pointer and
    // does nothing once the grid is gone.
    QPointer<DBGrid> g(grid);
    addCustom([g, byField](int language) {
        if (!g) return;
        for (int i = 0; i < g->columnCount(); ++i) {
            db::GridColumn c = g->column(i);
            auto it = byField.constFind(c.fieldName.toUpper());
            if (it == byField.constEnd()) continue;
            c.caption = pick(*it, language);
            g->setColumn(i, c);
        }
    });
}

int LangComponent::language() const { return dispatcher_ ? dispatcher_->activeLanguage() : 1; }


// An empty or missing text in a language shows the first language's text.
QString LangComponent::pick(const QStringList& texts, int language) {
    if (texts.isEmpty()) return {};
    if (language >= 1 && language <= texts.size() && !texts.at(language - 1).isEmpty()) return texts.at(language - 1);
    return texts.first();
}

QString LangComponent::string(const QString& id) const {
    auto it = strings_.constFind(id);
    return it == strings_.constEnd() ? id : pick(*it, language());
}

void LangComponent::apply() {
    if (!window_) return;
    const int lang = language();
    for (const Caption& c : captions_) {
        QObject* target = c.objectName.isEmpty()
                              ? static_cast<QObject*>(window_.data())
                              : window_->findChild<QObject*>(c.objectName);
        // Children are looked up by name on each run, so one that does not exist yet is skipped
        // now and gets its caption at a later run.
        if (target) target->setProperty(c.property.constData(), pick(c.texts, lang));
    }
    // Custom functions run after the captions, so they can override them.
    for (const auto& f : custom_) f(lang);
}

}  // namespace ui
