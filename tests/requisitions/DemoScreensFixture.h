#pragma once
// The module loaded on the demo database for the screen tests: the demo's
// "today" is 10/12/2026 10:00 (server and local clocks stand still there,
// so its requisitions fall in the list's last 60 days) and the session is
// ANA's. The tests write their pictures into ORBEX_SCREENS_DIR and are
// skipped when it is not set.
#include <QDir>
#include <QString>
#include <memory>

#include "module/ModuleFixture.h"
#include "platform/ui/LanguageDispatcher.h"
#include "suite/DemoData.h"
#include "suite/ServerClock.h"

class DemoScreensTest : public ModuleTest {
protected:
    static QDateTime agora() { return QDateTime(QDate(2026, 12, 10), QTime(10, 0)); }

    void SetUp() override {
        dir = qEnvironmentVariable("ORBEX_SCREENS_DIR");
        if (dir.isEmpty()) GTEST_SKIP() << "ORBEX_SCREENS_DIR not set";
        QDir().mkpath(dir);
        suite::ServerClock::setFixed(agora());
        clock = std::make_unique<testsupport::FixedLocalClock>(agora());
        suite::DemoOptions demo;
        demo.today = agora().date();
        suite::DemoData::generate(folder.path(), demo);
        ModuleTest::SetUp();
        leave(QStringLiteral("*BDE*SERVER NAME*BDE*"), folder.path(), 1);
        leave(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 2);
        DBSync(nullptr, host.get(), nullptr);
    }
    void TearDown() override {
        if (dir.isEmpty()) return;
        ui::LanguageDispatcher::main()->setActiveLanguage(1);
        ModuleTest::TearDown();
        clock.reset();
        suite::ServerClock::reset();
    }

    // The picture `nome` (with the language suffix, "" for Portuguese).
    QString arquivo(const QString& nome, const char* sufixo = "") const {
        return QDir(dir).filePath(nome + QString::fromLatin1(sufixo) + QStringLiteral(".png"));
    }

    QString dir;
    std::unique_ptr<testsupport::FixedLocalClock> clock;
    testsupport::ScriptedMessages messages;
    testsupport::ScriptedModal modal;
};
