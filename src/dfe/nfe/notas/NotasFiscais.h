#pragma once

#include "dfe/nfe/escrita/NFeW.h"
#include "dfe/nfe/leitura/NFeR.h"
#include "dfe/nfe/modelo/NFe.h"

#include <QStringList>
#include <memory>
#include <vector>

// The notes one NF-e component works on: each document with its model, writer and reader and the texts it
// went through (generated, signed, loaded), signed with the company's certificate, checked against the
// official schemas, saved under its key, printed and e-mailed.
namespace pellurix::dfe::nfe {

class TDfxNFe;

class NotaFiscal {
public:
    // A new document with the component's defaults (model, version, environment, emission type).
    explicit NotaFiscal(TDfxNFe& componente);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe NFe;
    TNFeW NFeW { NFe };
    TNFeR NFeR { NFe };
    QString XMLOriginal; // UTF-8 text with its declaration
    QString Alertas; // of the last generation, one a line
    QString ErroValidacao;
    QString ErroValidacaoCompleto;
    QString NomeArq;

    QString NumID() const; // the 44-digit access key
    int cStat() const { return NFe.procNFe.cStat; }
    QString Msg() const { return NFe.procNFe.xMotivo; }
    bool Confirmada() const;
    bool Processada() const;

    QString GerarXML();
    // Checks the issuer against the certificate, generates, signs; an NFC-e gets its QR code and is
    // generated again with it. Saves the signed text when the configuration says so.
    void Assinar();
    // Raises EDfxNFeException with the short or the full message when the schema refuses the document. The
    // text the schema accepted last is not judged again by the same schema (the send validates what the flow
    // validated a moment before).
    void Validar();
    bool LerXML(const QString& xml);
    void SetXMLOriginal(const QString& xml);
    const QString& XMLAssinado() const { return m_xmlAssinado; }
    QString GetXMLAssinado();
    bool GravarXML(const QString& nomeArquivo = {}, const QString& pasta = {});
    QByteArray GravarStream();
    QString CalcularNomeArquivo() const;
    QString CalcularPathArquivo() const;
    QString CalcularNomeArquivoCompleto(const QString& nomeArquivo = {}, const QString& pasta = {}) const;
    void Imprimir();
    void ImprimirPDF();
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem, bool enviaPDF,
        const QStringList& cc = {}, const QStringList& anexos = {}, const QStringList& replyTo = {});

private:
    void configurarEscritor();
    void verificarDANFE() const;
    // Who signed: the certificate and the settings a signature depends on.
    struct Assinante {
        QString certificado;
        int dgst = 0, assinador = 0, cripto = 0;
        bool operator==(const Assinante&) const = default;
    };
    struct SupleNFCe {
        QString qrCode, urlChave;
    };
    Assinante assinanteAtual();
    SupleNFCe suplementoNFCe() const;
    bool assinaturaEmVigor(const QString& assinadoAntes);
    void reconhecerAssinaturaGuardada(const QString& assinadoAntes);
    static TSignature assinaturaDe(const QString& assinado); // the values a signed text's Signature holds

    TDfxNFe& m_componente;
    QString m_xmlAssinado;
    QString m_aceitoPeloEsquema; // the last document the schema accepted, and by which schema file
    QString m_esquemaQueAceitou;
    Assinante m_assinante; // of the last signature made here, or of a loaded one proved to be what it would make
};

// How many times this process has had a note's document judged by its schema.
int validacoesDeNotas();

class TNotasFiscais {
public:
    explicit TNotasFiscais(TDfxNFe& componente)
        : m_componente(componente)
    {
    }

    NotaFiscal& Add();
    NotaFiscal& Items(int i) const { return *m_notas.at(std::size_t(i)); }
    NotaFiscal& operator[](int i) const { return Items(i); }
    int Count() const { return int(m_notas.size()); }
    void Clear() { m_notas.clear(); }
    TDfxNFe& DfxNFe() const { return m_componente; }

    void GerarNFe();
    void Assinar();
    // The first document refused stops the list with its exception.
    void Validar();
    void Imprimir();
    void VerificarDANFE() const;
    // Each document of the text (bare NFe, nfeProc or procNFe) as a note; true when the list holds any.
    bool LoadFromString(const QString& texto, bool gerarNFe = false);
    bool LoadFromFile(const QString& caminho, bool gerarNFe = false);

private:
    TDfxNFe& m_componente;
    std::vector<std::unique_ptr<NotaFiscal>> m_notas;
};

} // namespace pellurix::dfe::nfe
