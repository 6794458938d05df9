#include "support/WidgetTestSupport.h"

#include <QWidget>

#include "platform/ui/LocalClock.h"

namespace testsupport {
namespace {

// The next scripted answer, or nothing once the script is used up.
std::optional<QString> nextAnswer(std::deque<std::optional<QString>>& answers) {
    // A used-up script thus reads the same as a scripted Cancel.
    if (answers.empty()) return std::nullopt;
    std::optional<QString> v = std::move(answers.front());
    answers.pop_front();
    return v;
}

}  // namespace

ScriptedMessages::ScriptedMessages() {
    ui::MessageDialogs::setResponder([this](const ui::MessageRecord& r) {
        messages_.push_back(r);
        // A queued answer is returned as it is, without checking that the box offers that button.
        if (!answers_.empty()) {
            ui::MsgButton b = answers_.front();
            answers_.pop_front();
            return b;
        }
        if (r.buttons & ui::MsgButton::Yes) return ui::MsgButton::Yes;
        return ui::MsgButton::Ok;
    });
    ui::MessageDialogs::setInputResponder([this](const ui::InputRecord& r) -> std::optional<QString> {
        inputRecords_.push_back(r);
        return nextAnswer(inputs_);
    });
}

ScriptedMessages::~ScriptedMessages() {
    ui::MessageDialogs::setResponder({});
    ui::MessageDialogs::setInputResponder({});
}

QStringList ScriptedMessages::texts() const {
    QStringList t;
    for (const auto& m : messages_) t << m.text;
    return t;
}

ScriptedModal::ScriptedModal(std::function<int(QWidget*)> drive) : drive_(std::move(drive)) {
    ui::ModalRunner::setRunner([this](QWidget* w) {
        shown_ << w->objectName();
        // The driver is looked up for each window, so setDriver takes effect from the next one.
        return drive_ ? drive_(w) : int(ui::mrCancel);
    });
}

ScriptedModal::~ScriptedModal() { ui::ModalRunner::setRunner({}); }

ScriptedFileDialogs::ScriptedFileDialogs() {
    ui::FileDialogs::setSaveResponder([this](const ui::SaveFileRecord& r) -> std::optional<QString> {
        asked_.push_back(r);
        return nextAnswer(answers_);
    });
}

ScriptedFileDialogs::~ScriptedFileDialogs() { ui::FileDialogs::setSaveResponder({}); }

FixedLocalClock::FixedLocalClock(const QDateTime& moment) { ui::LocalClock::setFixed(moment); }
FixedLocalClock::~FixedLocalClock() { ui::LocalClock::setFixed({}); }

}  // namespace testsupport
