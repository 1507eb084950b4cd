#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

// One running copy per workstation and user: a lock file held for the run, and a local socket on which
// the running copy listens, so that a second start can ask it to come to the front before ending.
namespace pellurix::plataforma {

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    // `nome` names the lock and the socket ("Quorvane.exe"); `pasta` is where they live (this user's
    // runtime folder when empty, see pastaExecucaoUsuario).
    explicit InstanciaUnica(const QString& nome, const QString& pasta = {});
    ~InstanciaUnica() override;

    // Takes the lock. True when this is the only copy; false when another copy holds it, after asking
    // that copy to come to the front.
    bool adquirir();
    // Lets the lock go (also on destruction).
    void liberar();
    bool adquirida() const;

    // What the running copy does when another start asks it to come forward.
    void aoPedirAtivacao(std::function<void()> acao) { m_ativar = std::move(acao); }

private:
    void avisarPrimeira();
    void receberConexao();

    QString m_nome;
    QString m_servidor;
    std::unique_ptr<QLockFile> m_trava;
    QLocalServer* m_escuta = nullptr;
    std::function<void()> m_ativar;
};

} // namespace pellurix::plataforma
