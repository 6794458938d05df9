#pragma once
// Translations of the grids' built-in texts ("No data", the filter and
// column menus), loaded from an ini file whose sections are languages in
// file order and whose keys are the texts' identifiers. Grids ask the active
// localizer and fall back to their built-in text.
#include <QHash>
#include <QObject>
#include <QStringList>
#include <vector>

namespace ui {

class GridLocalizer : public QObject {
    Q_OBJECT
public:
    explicit GridLocalizer(QObject* parent = nullptr);
    ~GridLocalizer() override;

    // Reads the file; false (and nothing changes) when it does not exist or
    // cannot be read.
    bool loadFromFile(const QString& path);
    // Section names in the order the file gives them.
    QStringList languages() const;
    // Selects a language by 0-based index, clamped to the file's languages.
    void setLanguageIndex(int index);
    int languageIndex() const;
    // An active localizer is the one grids read.
    void setActive(bool on);
    bool active() const;

    // The translated text, or `builtin` when inactive or not translated.
    QString text(const QString& id, const QString& builtin) const;
    // The active localizer of the process, or null.
    static GridLocalizer* current();

private:
    std::vector<std::pair<QString, QHash<QString, QString>>> sections_;
    int requested_ = 0;
};

}  // namespace ui
