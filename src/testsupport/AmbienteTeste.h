#pragma once

#include "shared/consultas/ConsultasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace pellurix {

class TF_DadosCad;
class EntradasRoteirizadas;

// Raised where the program would end (encerrarPrograma) while a test runs.
struct ProgramaEncerrado {
    int codigo = 0;
};

// PBKDF2 iterations of the passwords stored while a fixture runs.
inline constexpr int kIteracoesTeste = 1000;

// A test in a temporary installation folder, with scripted messages, input dialogs and look-ups, and a
// fresh session. A message, prompt or look-up no answer was queued for fails the test.
class AmbienteTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MensagensRoteirizadas& mensagens() { return *m_mensagens; }
    // Puts another scripted box (a test's own kind) in place of the fixture's.
    void trocarMensagens(std::unique_ptr<MensagensRoteirizadas> outras)
    {
        m_mensagens = outras.get();
        definirApresentadorMensagens(std::move(outras));
    }
    // The scripted input dialogs: only the window tests have them (testsupport/janelas).
    EntradasRoteirizadas& entradas();
    ConsultasRoteirizadas& consultas() { return *m_consultas; }
    // Path inside the installation folder.
    QString pasta(const QString& relativo = {}) const;

private:
    QTemporaryDir m_pasta;
    MensagensRoteirizadas* m_mensagens = nullptr; // owned by the message box seam
    ConsultasRoteirizadas* m_consultas = nullptr; // owned by the look-up seam
};

// What the window tests add to every fixture (the scripted input dialogs): prepared in SetUp, checked
// and removed in TearDown.
struct ExtensaoAmbiente {
    std::function<void()> preparar;
    std::function<void()> encerrar;
};
void definirExtensaoAmbiente(ExtensaoAmbiente extensao);

// As AmbienteTeste, with a fresh copy of the demo database open as the main connection (unless the test says
// otherwise) and the user 1 logged on branch 1.
class BancoTeste : public AmbienteTeste {
protected:
    BancoTeste();
    ~BancoTeste() override;

    void SetUp() override;
    void TearDown() override;

    QString caminhoBanco() const;
    // Runs statements written by the test (the rows it needs); a failing one fails the test.
    void executarSql(std::initializer_list<const char*> comandos);
    // The documents the test wrote so far stand for ones an earlier version saved: the database is left as the
    // upgrade that brought the stock ledger leaves one (no ledger rows but the opening of each stock column, the
    // ledger beginning after them), so their reversals follow the stock rule as it stands.
    void documentosAnterioresAoRazao();
    // The stock ledger's row a document's save wrote for one of its lines, of a product moving its own stock (a
    // fixture that writes the document's rows itself): `qtde` signed, as the column took it.
    void movimentoNoRazao(const QString& tipoDoc, qint64 chave, int linha, const QString& produto, int filial,
        const QString& qtde, const QString& motivo);
    // Gives users their passwords (salted hashes), in one unit of work.
    void definirSenhas(std::initializer_list<std::pair<int, const char*>> senhas);
    // Writes ConfigIB.ini with these lines in section ibConnection.
    void escreverConfigIB(const QStringList& linhas);
    // Whether SetUp opens the copy of the demo database. A test that connects to a server of its own at once
    // says no: the copy and the embedded engine it loads (seconds on a busy machine) would serve nothing.
    virtual bool comBancoLocal() const { return true; }
    // Called with the copy before it is opened (a bench sets its page cache and writes).
    virtual void prepararCopia(const QString& arquivo) { Q_UNUSED(arquivo); }

private:
    void abrirCopiaDoModelo();

    std::unique_ptr<TF_DadosCad> m_dados;
};

// The template database the build made from db/.
QString bancoModelo();

} // namespace pellurix
