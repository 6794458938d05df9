/*
 * Parses a language file into one table of texts per section and answers lookups from the table of
 * the selected language. A single process-wide pointer marks the active localizer; lookups through
 * any other return the built-in text.
 */
#include "platform/ui/GridLocalizer.h"

#include <QFile>
#include <algorithm>
#include <QPointer>
#include <QTextStream>

namespace ui {
namespace {
// Becomes null by itself when the localizer is destroyed.
QPointer<GridLocalizer> g_current;
}

GridLocalizer::GridLocalizer(QObject* parent) : QObject(parent) {}

GridLocalizer::~GridLocalizer() {
    if (g_current == this) g_current = nullptr;
}

bool GridLocalizer::loadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    // Filled apart and moved in at the end, so a file that cannot be opened leaves the loaded
    // texts as they were.
    decltype(sections_) sections;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' or with nothing before it, and entries above the first section.
        if (eq <= 0 || sections.empty()) continue;
        // Only the key is trimmed around '=': "Id = Text" stores " Text" under "Id". A repeated
        // key keeps its last value.
        sections.back().second.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    sections_ = std::move(sections);
    return true;
}

QStringList GridLocalizer::languages() const {
    QStringList names;
    for (const auto& s : sections_) names << s.first;
    return names;
}

void GridLocalizer::setLanguageIndex(int index) { requested_ = index; }

// The requested index is kept as asked and clamped to the languages loaded
// now, so selecting before or after loading the file gives the same result.
int GridLocalizer::languageIndex() const {
    const int last = static_cast<int>(sections_.size()) - 1;
    return last < 0 ? 0 : std::clamp(requested_, 0, last);
}

void GridLocalizer::setActive(bool on) {
    if (on) {
        g_current = this;
    } else if (g_current == this) {
        // Switching off a localizer that is not the active one leaves the active one in place.
        g_current = nullptr;
    }
}

bool GridLocalizer::active() const { return g_current == this; }

QString GridLocalizer::text(const QString& id, const QString& builtin) const {
    if (!active() || sections_.empty()) return builtin;
    const auto& table = sections_[static_cast<size_t>(languageIndex())].second;
    auto it = table.constFind(id);
    return it == table.constEnd() ? builtin : *it;
}

GridLocalizer* GridLocalizer::current() { return g_current; }

}  // namespace ui
