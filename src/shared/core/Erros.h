#pragma once

#include <QString>
#include <stdexcept>

namespace pellurix {

// A failure with a Portuguese text meant for the user (the caller shows it in the message box).
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    {
    }
    const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A database statement failed; the text is the driver's.
class ErroBanco : public Erro {
public:
    using Erro::Erro;
};

// A check that already told the user stops the caller's save without a second message.
class AbortoSilencioso : public std::exception {
public:
    const char* what() const noexcept override { return "aborto silencioso"; }
};

// Text of any exception, for the message box.
QString textoDoErro(const std::exception& erro);

} // namespace pellurix
