#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>

// What the provider base needs of the NFS-e component that owns it: its settings, its signing service,
// its notes and answers, its folders and its status. The component implements it.
namespace pellurix::dfe {
class TDFeSSL;
}

namespace pellurix::dfe::nfse {

class TNFSe;
class TWebServices;

struct TEmitenteConfNFSe {
    QString CNPJ;
    QString InscMun;
    QString InscricaoEstadual;
    QString WSUser;
    QString WSSenha;
    QString WSChaveAcesso;
    QString WSChaveAutoriz;
    QString WSFraseSecr;
};

struct TGeralConfNFSe {
    int CodigoMunicipio = 0;
    TnfseProvedor Provedor = proNenhum;
    TVersaoNFSe Versao = ve100;
    QString xProvedor; // the provider's section of the services INI
    QString xMunicipio;
    QString CNPJPrefeitura;
    bool MontarPathSchema = false;
    TAssinaturas Assinaturas = taConfigProvedor;
    TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
    TEmitenteConfNFSe Emitente;
    QString FormatoAlerta;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
};

struct TWebServicesConfNFSe {
    int AmbienteCodigo = 2; // 1 production, 2 homologation
    QString Params; // the services INI text
    bool Salvar = false; // the SOAP envelopes sent and received are kept as log files
};

struct TCertificadosConfNFSe {
    bool VerificarValidade = true; // an expired certificate is refused before sending
};

struct TArquivosConfNFSe {
    QString PathSchemas; // ends with a separator
    QString PathSalvar; // ends with a separator
    QString IniTabServicos;
    bool Salvar = false; // the request and answer data of each call are kept as log files
};

struct TConfiguracoesNFSe {
    TGeralConfNFSe Geral;
    TWebServicesConfNFSe WebServices;
    TCertificadosConfNFSe Certificados;
    TArquivosConfNFSe Arquivos;
};

// One note of the component's list.
class TNotaFiscal {
public:
    virtual ~TNotaFiscal() = default;
    virtual TNFSe& NFSe() = 0;
    QString XmlRps;
    QString NomeArqRps;
    QString NomeArq; // of the NFS-e
    bool Confirmada = false; // printed after the emission
    // With an XML declaration added when it has none.
    virtual QString XmlNfse() const = 0;
    // Read into the note's document through the provider's reader and kept as its NFS-e text.
    virtual void SetXmlNfse(const QString& xml) = 0;
    // The note's id + "-rps.xml" in the RPS folder; raises without an id.
    virtual QString NomeArqRpsPadrao() const = 0;
};

class TNotasFiscais {
public:
    virtual ~TNotasFiscais() = default;
    virtual int Count() const = 0;
    virtual TNotaFiscal& Item(int indice) = 0;
    // Adds a note read from the text; true when the list holds notes.
    virtual bool CarregarDeTexto(const QString& xml, bool gerarRps) = 0;
    virtual void Clear() = 0;
    // The first note of that RPS or NFS-e number; none when no note has it.
    TNotaFiscal* FindByRps(const QString& numeroRps);
    TNotaFiscal* FindByNFSe(const QString& numeroNFSe);
};

// The component's status codes while a provider works.
enum StatusNFSe : int {
    stNFSeIdle = 0,
    stNFSeEmissao = 1,
    stNFSeConsultaSituacao = 2,
    stNFSeConsulta = 3,
    stNFSeCancelamento = 4,
    stNFSeSubstituicao = 5,
    stNFSeRetorno = 10,
    stNFSeTransmissao = 11,
    stNFSeTokenEvento = 12,
    stNFSeConsultaEvento = 13,
    stNFSeConsultaDFe = 14,
    stNFSeConsultaParam = 15,
    stNFSeConsultaSeqRps = 16
};

class IComponenteNFSe {
public:
    virtual ~IComponenteNFSe() = default;
    virtual void SetStatus(int status) = 0;
    virtual TConfiguracoesNFSe& Configuracoes() = 0;
    virtual TDFeSSL& SSL() = 0;
    virtual TNotasFiscais& NotasFiscais() = 0;
    virtual TWebServices& WebServices() = 0;
    // The id rule of file names and keys; raises without a document.
    virtual QString ChaveNota(const TNFSe& nfse) = 0;
    // Folders for the issuer, created when missing, without a final separator.
    virtual QString GetPathNFSe(const QString& cnpj, const QString& ie) = 0;
    virtual QString GetPathEvento(const QString& cnpj, const QString& ie) = 0;
    virtual QString GetPathCan(const QString& cnpj, const QString& ie) = 0;
    // Writes the text under the name (in the folder when the name has none), with an XML declaration
    // when asked.
    virtual void Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta, bool declaracao) = 0;
};

} // namespace pellurix::dfe::nfse
