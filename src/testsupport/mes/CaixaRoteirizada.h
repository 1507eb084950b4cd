#pragma once

#include "shared/core/Erros.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QStringList>
#include <stdexcept>

// The scripted message box the month runs under, as the roads reach it: the answers a user would give are
// queued on it, and what it recorded as unexpected during a step becomes one of the road's failures.
namespace pellurix::mes {

inline MensagensRoteirizadas& caixaRoteirizada()
{
    auto* roteiro = dynamic_cast<MensagensRoteirizadas*>(&apresentadorMensagens());
    if (!roteiro)
        throw std::logic_error("o mês roda com a caixa de mensagens roteirizada");
    return *roteiro;
}

// The unexpected messages recorded since `desde` (a count taken before the step), each prefixed by `passo`.
inline QStringList mensagensInesperadas(const MensagensRoteirizadas& caixa, qsizetype desde, const QString& passo)
{
    QStringList falhas;
    for (qsizetype i = desde; i < caixa.inesperadas().size(); ++i)
        falhas << passo + QStringLiteral(": mensagem inesperada: ") + caixa.inesperadas()[i];
    return falhas;
}

// One step of a road ("Serviços: gravação da O.S."): false, with its failure added to `falhas`, when it raised,
// answered false, showed a message nobody expected or left answers it queued unused (they would answer the
// next road's boxes).
template <typename Passo>
bool executaPasso(MensagensRoteirizadas& caixa, QStringList& falhas, const QString& nome, Passo&& executar)
{
    const qsizetype antes = caixa.inesperadas().size();
    const int pendentes = caixa.respostasPendentes();
    bool feito = false;
    try {
        feito = executar();
    } catch (const std::exception& erro) {
        falhas << nome + QStringLiteral(": ") + textoDoErro(erro);
        return false;
    }
    QStringList inesperadas = mensagensInesperadas(caixa, antes, nome);
    if (caixa.respostasPendentes() > pendentes)
        inesperadas << nome
                + QStringLiteral(": %1 resposta(s) preparada(s) sem mensagem que as usasse.")
                      .arg(caixa.respostasPendentes() - pendentes);
    falhas << inesperadas;
    if (!feito)
        falhas << nome + QStringLiteral(": não foi feito.");
    return feito && inesperadas.isEmpty();
}

} // namespace pellurix::mes
