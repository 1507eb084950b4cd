#pragma once

#include "nfce/DocumentoNFCe.h"

#include <QHash>
#include <QString>

#include <optional>

namespace pellurix::dfe::nfe {
class TDfxNFe;
class TNFe;
} // namespace pellurix::dfe::nfe

// Builds the NFC-e of a stored NFC document in the component's notes list: identification, issuer,
// recipient (asking the CPF when the branch wants it), items and services, totals and transport, payments,
// additional text with the approximate taxes, the technical responsible and, in offline contingency, the
// contingency fields; then the component generates the XML. Signing and sending are the flow's later steps.
//
//     PreenchedorNFCe preenchedor;
//     preenchedor.definirFilial(QStringLiteral("1"));
//     preenchedor.Gerar_DataSet(componente, chaveNFC, false);   // raises Erro with the group's text
namespace pellurix {

class PreenchedorNFCe {
public:
    void definirFilial(const QString& filial) { m_filial = filial.trimmed(); }
    const QString& filial() const { return m_filial; }

    // Clears the component's notes, adds one and fills it from the document; the XML is generated with a random
    // cNF (the writer draws it: a code made from the date would make the access key guessable). True.
    bool Gerar_DataSet(dfe::nfe::TDfxNFe& componente, int chave, bool contingencia);

    // The customer of the document this object filled last, read with it; nullopt for another document.
    std::optional<int> clientePreenchido(int chave) const;

    // The group routines, each on the note being filled; each raises Erro prefixed with its own name.
    void DadosDoNFCeDFX(const DocumentoNFCe& doc, int serie, dfe::nfe::TNFe& nfe) const;
    void DadosDoEmitenteDFX(dfe::nfe::TNFe& nfe) const;
    void DadosDoDestinatarioDFX(DocumentoNFCe& doc, bool contingencia, dfe::nfe::TNFe& nfe) const;
    void DadosPagamentoDFX(const DocumentoNFCe& doc, dfe::nfe::TNFe& nfe) const;
    // The statement of the approximate taxes, then the observations and the footers.
    void DadosOBSDFX(const DocumentoNFCe& doc, const QString& tributos, dfe::nfe::TNFe& nfe) const;
    void DadosResponsavelTecnicoDFX(dfe::nfe::TNFe& nfe) const;
    static void DadosContingenciaDFX(dfe::nfe::TNFe& nfe);

private:
    // The branch's "EMPRESA-..." rows: during a fill read once and held until its end, else read afresh.
    QHash<QString, QString> valoresEmpresa() const;

    QString m_filial;
    int m_chavePreenchida = 0;
    int m_clientePreenchido = 0;
    bool m_preenchendo = false;
    mutable std::optional<QHash<QString, QString>> m_empresaDoPreenchimento;
};

} // namespace pellurix
