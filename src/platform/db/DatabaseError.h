#pragma once
// The two exceptions of the data access layer.
#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database engine (or by this layer on its behalf),
// carrying the engine's message unchanged and what kind of failure it is, as
// the driver learnt it from the engine's result code (never from the text).
class DatabaseError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        // The database stayed locked by other writers (or a commit by
        // readers) for the whole lock wait; nothing of the statement or
        // transaction that failed was stored.
        LockWait,
    };

    explicit DatabaseError(const QString& message, Kind kind = Kind::Other)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind) {}
    explicit DatabaseError(const std::string& message, Kind kind = Kind::Other)
        : std::runtime_error(message), message_(QString::fromStdString(message)), kind_(kind) {}
    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }

private:
    QString message_;
    Kind kind_;
};

// The silent exception: ends the current operation after its message was
// already shown. Whoever catches it shows nothing.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace db
