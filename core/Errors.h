// Errors the platform layers raise. The message is Polish and is what the user
// reads in the general error box; the program keeps running after it.
#pragma once
#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), msg_(message) {}
    const QString& message() const { return msg_; }

private:
    QString msg_;
};

// Raised by the table layer: malformed files, refused values, I/O failures.
class TableError : public AppError {
public:
    using AppError::AppError;
};

// Raised by the file layer (create, write, rename, remove, copy).
class FileError : public AppError {
public:
    using AppError::AppError;
};

// The text to show for any exception that reaches a handler boundary.
inline QString errorText(const std::exception& e)
{
    if (auto* a = dynamic_cast<const AppError*>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}
