#pragma once
// The two exceptions of the data access layer.
#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database engine (or by this layer on its behalf),
// carrying the engine's message unchanged.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    explicit DatabaseError(const std::string& message)
        : std::runtime_error(message), message_(QString::fromStdString(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The silent exception: ends the current operation after its message was
// already shown. Whoever catches it shows nothing.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace db
