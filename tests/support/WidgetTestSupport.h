#pragma once
// Seams for window tests: scripted answers to message boxes and input boxes,
// a modal runner that drives a window instead of waiting for a person, and a
// fixed local clock. Each helper restores the real behaviour when destroyed.
#include <QDateTime>
#include <QList>
#include <deque>
#include <functional>

#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"

namespace testsupport {

// Records every message and answers from a queue (default: the first button
// of Yes, Ok).
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    // Answers for the next messages, in order.
    void answer(ui::MsgButton b) { answers_.push_back(b); }
    // Answers for the next input boxes (nothing = Cancel).
    void answerInput(std::optional<QString> v) { inputs_.push_back(std::move(v)); }
    const QList<ui::MessageRecord>& messages() const { return messages_; }
    const QList<ui::InputRecord>& inputs() const { return inputRecords_; }
    // Texts of the messages, in order.
    QStringList texts() const;
    void clear() { messages_.clear(); inputRecords_.clear(); }

private:
    std::deque<ui::MsgButton> answers_;
    std::deque<std::optional<QString>> inputs_;
    QList<ui::MessageRecord> messages_;
    QList<ui::InputRecord> inputRecords_;
};

// Replaces the modal runner: `drive` receives each window shown modally and
// returns its result. Records the windows' object names.
class ScriptedModal {
public:
    explicit ScriptedModal(std::function<int(QWidget*)> drive = {});
    ~ScriptedModal();
    const QStringList& shown() const { return shown_; }
    void setDriver(std::function<int(QWidget*)> drive) { drive_ = std::move(drive); }

private:
    std::function<int(QWidget*)> drive_;
    QStringList shown_;
};

// Answers the save dialogs with the given files (nothing = Cancel) and
// records what each asked.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    void answer(std::optional<QString> path) { answers_.push_back(std::move(path)); }
    const QList<ui::SaveFileRecord>& asked() const { return asked_; }

private:
    std::deque<std::optional<QString>> answers_;
    QList<ui::SaveFileRecord> asked_;
};

// Freezes the local clock for the lifetime of the object.
class FixedLocalClock {
public:
    explicit FixedLocalClock(const QDateTime& moment);
    ~FixedLocalClock();
};

}  // namespace testsupport
