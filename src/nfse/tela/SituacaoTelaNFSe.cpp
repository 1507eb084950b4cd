/*
 * Translates the one-letter codes of a document into the screen's operation and status, and these
 * into label texts and colours. deCodigos does the mapping; doStatusGravado first derives the
 * operation from the stored status and then goes through it.
 */
#include "nfse/tela/SituacaoTelaNFSe.h"

namespace pellurix::nfse {

SituacaoTelaNFSe SituacaoTelaNFSe::deCodigos(const QString& operacao, const QString& status)
{
    // Starts with no operation and no status, and an unknown code leaves that default. The two
    // codes are read independently: "C" is consulting as an operation and cancelled as a status.
    SituacaoTelaNFSe s;
    if (operacao == QLatin1String("I"))
        s.operacao = OperacaoTelaNFSe::Incluindo;
    else if (operacao == QLatin1String("C"))
        s.operacao = OperacaoTelaNFSe::Consultando;
    else if (operacao == QLatin1String("A"))
        s.operacao = OperacaoTelaNFSe::Alterando;
    if (status == QLatin1String("A"))
        s.status = StatusTelaNFSe::Autorizada;
    else if (status == QLatin1String("C"))
        s.status = StatusTelaNFSe::Cancelada;
    else if (status == QLatin1String("P"))
        s.status = StatusTelaNFSe::Pendente;
    return s;
}

SituacaoTelaNFSe SituacaoTelaNFSe::doStatusGravado(const QString& status)
{
    // An unknown stored status leaves the operation empty too, so both labels show "-"; pendente()
    // still answers true for that state.
    QString operacao;
    if (status == QLatin1String("P"))
        operacao = QStringLiteral("A");
    else if (status == QLatin1String("A") || status == QLatin1String("C"))
        operacao = QStringLiteral("C");
    return deCodigos(operacao, status);
}

QString SituacaoTelaNFSe::textoOperacao() const
{
    switch (operacao) {
    case OperacaoTelaNFSe::Incluindo:
        return QStringLiteral("INCLUINDO");
    case OperacaoTelaNFSe::Alterando:
        return QStringLiteral("ALTERANDO");
    case OperacaoTelaNFSe::Consultando:
        return QStringLiteral("CONSULTANDO");
    case OperacaoTelaNFSe::Nenhuma:
        break;
    }
    // Placed after the switch, without a default case, so the compiler can warn when a new
    // operation has no text.
    return QStringLiteral("-");
}

QString SituacaoTelaNFSe::textoStatus() const
{
    switch (status) {
    case StatusTelaNFSe::Pendente:
        return QStringLiteral("PENDENTE");
    case StatusTelaNFSe::Autorizada:
        return QStringLiteral("AUTORIZADA");
    case StatusTelaNFSe::Cancelada:
        return QStringLiteral("CANCELADA");
    case StatusTelaNFSe::Nenhum:
        break;
    }
    return QStringLiteral("-");
}

QString SituacaoTelaNFSe::corOperacao() const
{
    // Any running operation is green; navy marks the "-" label, as in corStatus.
    return operacao == OperacaoTelaNFSe::Nenhuma ? QStringLiteral("navy") : QStringLiteral("green");
}

QString SituacaoTelaNFSe::corStatus() const
{
    switch (status) {
    case StatusTelaNFSe::Autorizada:
        return QStringLiteral("green");
    case StatusTelaNFSe::Cancelada:
        return QStringLiteral("red");
    case StatusTelaNFSe::Pendente:
        return QStringLiteral("#ff00ff");
    case StatusTelaNFSe::Nenhum:
        break;
    }
    return QStringLiteral("navy");
}

} // namespace pellurix::nfse
