#pragma once

#include <QString>

// The two labels of the NFS-e screen: what is being done with the document and where it stands. Their
// texts are the state the other rules of the screen compare.
namespace pellurix::nfse {

enum class OperacaoTelaNFSe { Nenhuma, Incluindo, Alterando, Consultando };
enum class StatusTelaNFSe { Nenhum, Pendente, Autorizada, Cancelada };

struct SituacaoTelaNFSe {
    OperacaoTelaNFSe operacao = OperacaoTelaNFSe::Nenhuma;
    StatusTelaNFSe status = StatusTelaNFSe::Nenhum;

    // From the codes of Mostra_Situacao: operation "I", "C", "A"; status "A", "C", "P"; anything else "-".
    static SituacaoTelaNFSe deCodigos(const QString& operacao, const QString& status);
    // A stored document: pending is being altered, authorised and cancelled only consulted.
    static SituacaoTelaNFSe doStatusGravado(const QString& status);

    QString textoOperacao() const;
    QString textoStatus() const;
    // Colour names the label takes ("green", "navy", "red", "#ff00ff").
    QString corOperacao() const;
    QString corStatus() const;

    // Only a pending document ("PENDENTE" or "-") may be changed, saved and sent.
    bool pendente() const { return status == StatusTelaNFSe::Pendente || status == StatusTelaNFSe::Nenhum; }
    bool autorizada() const { return status == StatusTelaNFSe::Autorizada; }
    bool cancelada() const { return status == StatusTelaNFSe::Cancelada; }
    bool incluindo() const { return operacao == OperacaoTelaNFSe::Incluindo; }
    bool alterando() const { return operacao == OperacaoTelaNFSe::Alterando; }
    bool incluindoOuAlterando() const { return incluindo() || alterando(); }
};

} // namespace pellurix::nfse
