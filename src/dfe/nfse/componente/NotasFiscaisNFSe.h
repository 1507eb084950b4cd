#pragma once

#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ComponenteNFSe.h"

#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;

// The notes of one operation of the NFS-e component: each holds its document with its RPS and NFS-e
// texts and the files they came from or went to.
namespace pellurix::dfe::nfse {

class TDfxNFSeX;

class TNotaFiscalNFSe : public TNotaFiscal {
public:
    explicit TNotaFiscalNFSe(TDfxNFSeX& componente);

    TNFSe& NFSe() override { return m_nfse; }
    const TNFSe& NFSe() const { return m_nfse; }
    QString Alertas; // of the last RPS generation

    // Read through the provider: an NFS-e goes to XmlNfse, an RPS to XmlRps; true when it read.
    bool LerXML(const QString& xml);
    // The NFS-e text with a UTF-8 declaration when it names none.
    QString XmlNfse() const override;
    void SetXmlNfse(const QString& xml) override;
    // The RPS text of the document through the provider.
    QString GerarXML();
    // The NFS-e text (the RPS's when there is none) replaces the stream's content.
    bool GravarStream(QIODevice& stream);

    // File names: the identifier (digits only, else refused) + "-rps.xml" in the RPS folder.
    QString CalcularNomeArquivo() const;
    QString CalcularPathArquivo() const;
    QString CalcularNomeArquivoCompleto(const QString& nome = {}, const QString& pasta = {}) const;
    QString NomeArqRpsPadrao() const override { return CalcularNomeArquivoCompleto(); }

    // Through the component's DANFS-e printer.
    void Imprimir();
    // The NFS-e XML as an attachment named by the identifier, and the DANFS-e PDF when asked; the PDF
    // file is removed afterwards, whatever happened, unless it is to be kept.
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem, bool enviaPDF,
        const QStringList& cc = {}, const QStringList& anexos = {}, const QStringList& replyTo = {},
        bool manterPDF = true);

private:
    TDfxNFSeX& m_componente;
    TNFSe m_nfse;
    QString m_xmlNfse;
};

class TNotasFiscaisNFSe : public TNotasFiscais {
public:
    explicit TNotasFiscaisNFSe(TDfxNFSeX& componente)
        : m_componente(componente)
    {
    }

    int Count() const override { return int(m_notas.size()); }
    TNotaFiscalNFSe& Item(int indice) override { return *m_notas.at(std::size_t(indice)); }
    TNotaFiscalNFSe& New();
    void Clear() override { m_notas.clear(); }

    // A new note read from the text (its RPS generated when asked); true when the list holds notes.
    bool LoadFromString(const QString& xml, bool gerarRps = true);
    bool CarregarDeTexto(const QString& xml, bool gerarRps) override { return LoadFromString(xml, gerarRps); }
    // The same from a file; the name goes to NomeArqRps for an "-rps.xml" file, else to NomeArq.
    bool LoadFromFile(const QString& arquivo, bool gerarRps = true);

protected:
    void Ordenar(const ChaveOrdenacao& chave) override;

private:
    TDfxNFSeX& m_componente;
    std::vector<std::unique_ptr<TNotaFiscalNFSe>> m_notas;
};

} // namespace pellurix::dfe::nfse
