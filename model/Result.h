#pragma once

#include <QString>
#include <utility>
#include <variant>

// How an operation of the libraries came out: done, with the value it made, or failed with a
// reason, which is a code of the operation's own kind and the text that tells it to the user.
// Every code enumeration starts with its "done" value; any other value is a failure.
//
// The text is empty where the caller words the reason itself from the code (it knows the
// file or the command the user chose), and where the store has already told the user of its
// failure through its reporter.
template <typename Kind, typename Payload = std::monostate>
class [[nodiscard]] Result {
public:
    Result() = default;
    Result(Payload value) : m_value(std::move(value)) {}
    Result(Kind code, QString text = QString()) : m_code(code), m_text(std::move(text)) {}
    Result(Kind code, QString text, Payload value)
        : m_code(code), m_text(std::move(text)), m_value(std::move(value)) {}

    bool Ok() const { return m_code == Kind{}; }
    explicit operator bool() const { return Ok(); }
    Kind Code() const { return m_code; }
    const QString& Text() const { return m_text; }
    // What the operation made; after a failure, what it had made when it stopped.
    const Payload& Value() const { return m_value; }
    Payload& Value() { return m_value; }

private:
    Kind m_code{};
    QString m_text;
    Payload m_value{};
};
