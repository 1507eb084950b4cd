#pragma once

#include "testsupport/passeio/Estrada.h"
#include "testsupport/passeio/Roteiro.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

// How the walk's coordinator and a workstation process talk: files in the workstation's own folder, each written
// whole under another name and then renamed, so the reader never sees half of one. The coordinator leaves a
// request ("pedido"); the workstation takes it, runs the step and leaves its answer ("resposta"). At its meeting
// point it leaves "encontro" and waits for "segue".
namespace pellurix::passeio {

struct PedidoEstacao {
    bool fim = false; // the walk ended: the workstation closes its connection and ends
    Passo passo;
    QDate primeiroDia;
    bool comEncontro = false; // the coordinator waits at this step's meeting point
    AlvoPasso alvoDoAnfitriao; // a meeting's guest: what its host acts on
};

struct RespostaEstacao {
    int numero = 0;
    Desfecho desfecho;
    qint64 inicioMs = 0; // since the epoch: the steps of all workstations in one order
    qint64 fimMs = 0;
    bool passouPeloEncontro = false;
    QStringList caixas; // "[tipo] título: texto" of every box the step showed
    QStringList proibidas; // boxes no user may see (raw database texts ...)
};

class CanalEstacao {
public:
    explicit CanalEstacao(const QString& pasta);
    const QString& pasta() const { return m_pasta; }

    // The coordinator's side.
    void pedir(const PedidoEstacao& pedido) const;
    std::optional<RespostaEstacao> tomarResposta() const;
    bool noEncontro() const;
    // What the step standing at its meeting point acts on (none when it told nothing).
    AlvoPasso alvoNoEncontro() const;
    void liberarEncontro() const;
    // A workstation killed leaves what it had: the folder made clean for the next one.
    void limpar() const;
    bool pronta() const;

    // The workstation's side.
    std::optional<PedidoEstacao> tomarPedido() const;
    void responder(const RespostaEstacao& resposta) const;
    void chegarAoEncontro(const AlvoPasso& alvo) const;
    bool liberado() const;
    void marcarPronta() const;

private:
    QString arquivo(const char* nome) const;
    void escreverInteiro(const char* nome, const QByteArray& conteudo) const;
    std::optional<QByteArray> tomar(const char* nome) const;

    QString m_pasta;
};

QByteArray serializar(const PedidoEstacao& pedido);
std::optional<PedidoEstacao> lerPedido(const QByteArray& texto);
QByteArray serializar(const RespostaEstacao& resposta);
std::optional<RespostaEstacao> lerResposta(const QByteArray& texto);

} // namespace pellurix::passeio
