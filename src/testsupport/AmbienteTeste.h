#pragma once

#include "shared/ui/MensagensRoteirizadas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pellurix {

class TF_DadosCad;

// Raised where the program would end (encerrarPrograma) while a test runs.
struct ProgramaEncerrado {
    int codigo = 0;
};

// A test in a temporary installation folder, with scripted messages and a fresh session. A message
// no answer was queued for fails the test.
class AmbienteTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MensagensRoteirizadas& mensagens() { return *m_mensagens; }
    // Path inside the installation folder.
    QString pasta(const QString& relativo = {}) const;

private:
    QTemporaryDir m_pasta;
    MensagensRoteirizadas* m_mensagens = nullptr; // owned by the message box seam
};

// As AmbienteTeste, with a fresh copy of the demo database open as the main connection and the
// user 1 logged on branch 1.
class BancoTeste : public AmbienteTeste {
protected:
    BancoTeste();
    ~BancoTeste() override;

    void SetUp() override;
    void TearDown() override;

    QString caminhoBanco() const;
    // Writes ConfigIB.ini with these lines in section ibConnection.
    void escreverConfigIB(const QStringList& linhas);

private:
    std::unique_ptr<TF_DadosCad> m_dados;
};

// The template database the build made from db/.
QString bancoModelo();

} // namespace pellurix
