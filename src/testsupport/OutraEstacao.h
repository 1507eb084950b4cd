#pragma once

#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <utility>

// Another workstation acting while this one waits on a question: in the same process (a transaction of its
// own on the connection) or in another process of the test against the same server.
namespace pellurix::teste {

// A workstation of a race, whose boxes depend on the other one: every question answered `pergunta`, every
// other box OK.
class MensagensRespondidas : public MensagensRoteirizadas {
public:
    explicit MensagensRespondidas(int pergunta)
        : m_pergunta(pergunta)
    {
    }
    int exibir(const PedidoMensagem& pedido) override
    {
        responder(pedido.tipo == MsgPergunta ? m_pergunta : RespOK);
        return MensagensRoteirizadas::exibir(pedido);
    }

private:
    int m_pergunta;
};

// Another workstation acting while a question is on this one's screen: the first message whose text holds
// `gatilho` runs `acao` (before any unit of work of this workstation is open), then is answered as queued.
class MensagensComOutraEstacao : public MensagensRoteirizadas {
public:
    MensagensComOutraEstacao(QString gatilho, std::function<void()> acao)
        : m_gatilho(std::move(gatilho))
        , m_acao(std::move(acao))
    {
    }
    int exibir(const PedidoMensagem& pedido) override
    {
        if (m_acao && pedido.texto.contains(m_gatilho))
            std::exchange(m_acao, {})();
        return MensagensRoteirizadas::exibir(pedido);
    }

private:
    QString m_gatilho;
    std::function<void()> m_acao;
};

// Two workstation processes meeting at one moment: the one that reaches it leaves a mark beside `marca` and
// waits; the other one sees the mark, does what it does meanwhile and lets the first one go on. Waits on
// files, each bounded by a minute.
class Encontro {
public:
    explicit Encontro(QString marca)
        : m_marca(std::move(marca))
    {
    }
    // The side that stops: at the mark until the other side lets it go.
    void chegarEEsperar() const
    {
        QFile chegada(m_marca);
        chegada.open(QIODevice::WriteOnly);
        chegada.close();
        esperar([&] { return QFile::exists(m_marca + QStringLiteral(".segue")); });
    }
    // The acting side: true once the other side stands at the mark; false when its process ended first or a
    // minute passed.
    bool esperarChegada(QProcess& outro) const
    {
        return esperar([&] {
            outro.waitForFinished(0);
            return QFile::exists(m_marca) || outro.state() == QProcess::NotRunning;
        }) && QFile::exists(m_marca);
    }
    void liberar() const
    {
        QFile segue(m_marca + QStringLiteral(".segue"));
        segue.open(QIODevice::WriteOnly);
    }

private:
    static bool esperar(const std::function<bool()>& pronto)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!pronto()) {
            if (relogio.elapsed() > 60000)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    QString m_marca;
};

// A workstation process's answer to the test that started it, in the file it was given: the outcome's word on the
// first line, then every message it showed (which are then cleared).
inline void gravarResposta(const QString& saida, const QString& desfecho, MensagensRoteirizadas& mensagens)
{
    QStringList linhas { desfecho };
    for (const auto& m : mensagens.registros())
        linhas << m.texto;
    mensagens.limpar();
    QFile arquivo(saida);
    if (arquivo.open(QIODevice::WriteOnly))
        arquivo.write(linhas.join(QLatin1Char('\n')).toUtf8());
}

// The answer, empty when the workstation wrote none.
inline QString lerResposta(const QString& saida)
{
    QFile arquivo(saida);
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}

} // namespace pellurix::teste
