#pragma once
// The exception of the report engine: a refused request (a duplicate name, a
// field the data set lacks, a file that cannot be written), carrying the
// Portuguese message to show the user. The report is left as it was.
#include <QString>
#include <stdexcept>

namespace report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace report
