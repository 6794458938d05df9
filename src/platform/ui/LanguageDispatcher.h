#pragma once
// The language dispatcher and the per-window translation component that
// follows it. The dispatcher holds the languages in order (1 = the first)
// and the active one; each window's component keeps the window's captions
// and string constants in every language and applies them when the
// dispatcher's language changes.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace ui {

class DBGrid;

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QStringList languages, QObject* parent = nullptr);

    const QStringList& languages() const { return languages_; }
    // 1-based number of the active language.
    int activeLanguage() const { return active_; }
    // Selects a language by number; a number outside 1..count selects 1.
    void setActiveLanguage(int language);

    // The application's main dispatcher, followed by every component created
    // without one of its own (also by components created before it).
    static LanguageDispatcher* main();
    static void setMain(LanguageDispatcher* dispatcher);

signals:
    void activeLanguageChanged(int language);

private:
    QStringList languages_;
    int active_ = 1;
};

// A text of platform code in the module's three languages, in the
// dispatchers' order (Portuguese, Spanish, English), in UTF-8.
struct Translated {
    const char* pt;
    const char* es;
    const char* en;
    // The text of that language (1-based); Portuguese outside 1..3.
    QString text(int language) const;
    // The text of the main dispatcher's active language (Portuguese while
    // there is none).
    QString text() const;
};

class LangComponent : public QObject {
    Q_OBJECT
public:
    // Follows `dispatcher`; null follows the main dispatcher (the first
    // language while there is none).
    explicit LangComponent(QWidget* window, LanguageDispatcher* dispatcher = nullptr);
    ~LangComponent() override;

    // A text property ("windowTitle", "text", "title", "toolTip", "placeholderText")
    // of the child named `objectName` (empty: the window itself) in each
    // language, in the dispatcher's order. A missing or empty text uses the
    // first language's text.
    void addCaption(const QString& objectName, const char* property, const QStringList& texts);
    // A caption applied by code (grid columns, report labels).
    void addCustom(std::function<void(int language)> apply);
    // String constants of the window (the component's IDS_ strings).
    void addString(const QString& id, const QStringList& texts);

    // One row of a window's translation table, in UTF-8: a caption of the
    // child `object` (empty: the window itself), or, with a null `object`,
    // a string constant known by its Portuguese text.
    struct Text {
        const char* object;
        const char* property;
        const char* pt;
        const char* es;
        const char* en;
    };
    void addTexts(std::initializer_list<Text> texts);
    // The titles of a grid's columns, by field name (a column whose field is
    // not listed keeps its title), in UTF-8.
    struct ColumnTitle {
        const char* field;
        const char* pt;
        const char* es;
        const char* en;
    };
    void addColumnTitles(DBGrid* grid, std::initializer_list<ColumnTitle> titles);
    // The constant in the active language; the id itself when unknown.
    QString string(const QString& id) const;

    int language() const;
    // Applies every caption for the active language.
    void apply();

private:
    struct Caption {
        QString objectName;
        QByteArray property;
        QStringList texts;
    };
    static QString pick(const QStringList& texts, int language);
    LanguageDispatcher* dispatcher() const;
    void follow(LanguageDispatcher* dispatcher);
    friend class LanguageDispatcher;

    QPointer<QWidget> window_;
    QPointer<LanguageDispatcher> dispatcher_;
    bool followsMain_ = false;
    QMetaObject::Connection followed_;
    std::vector<Caption> captions_;
    std::vector<std::function<void(int)>> custom_;
    QHash<QString, QStringList> strings_;
};

}  // namespace ui
