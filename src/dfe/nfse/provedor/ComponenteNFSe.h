#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>
#include <functional>

// What the provider base needs of the NFS-e component that owns it: its settings, its signing service,
// its notes and answers, its folders and its status. The component implements it.
namespace pellurix::dfe {
class TDFeSSL;
}

namespace pellurix::dfe::nfse {

class TNFSe;
class TWebServices;

// The issuer's data the DANFS-e prints when a note lacks them.
struct TDadosEmitente {
    QString NomeFantasia;
    QString InscricaoEstadual;
    QString Endereco;
    QString Numero;
    QString CEP;
    QString Bairro;
    QString Complemento;
    QString Municipio;
    QString UF;
    QString CodigoMunicipio;
    QString Telefone;
    QString Email;
};

// The WS* credentials are asked for by some platforms only (never by ISSNet) and are never written to
// an INI file.
struct TEmitenteConfNFSe {
    QString CNPJ;
    QString InscMun;
    QString RazSocial;
    QString InscricaoEstadual;
    QString WSUser;
    QString WSSenha;
    QString WSChaveAcesso;
    QString WSChaveAutoriz;
    QString WSFraseSecr;
    TDadosEmitente DadosEmitente;
};

struct TGeralConfNFSe {
    int CodigoMunicipio = 0;
    TnfseProvedor Provedor = proNenhum;
    TVersaoNFSe Versao = ve100;
    QString xProvedor; // the provider's section of the services INI
    QString xMunicipio;
    QString xUF;
    QString CNPJPrefeitura;
    bool ConsultaLoteAposEnvio = true;
    bool ConsultaAposCancelar = true;
    TLayout Layout = loABRASF; // copied from the provider once it exists
    TLayoutNFSe LayoutNFSe = lnfsProvedor;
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
    // Folders of the notes' files; an empty one falls back to PathGer + "NFSe" + the kind's folder.
    QString PathGer;
    QString PathRPS;
    QString PathNFSe;
    QString PathCan;
    bool EmissaoPathNFSe = false; // the folder's date is the RPS issue date, not now
    bool NomeLongoNFSe = false; // the 37-digit file identifier
    bool TabServicosExt = false;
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
    // A note of that RPS or NFS-e number (numbers compared as integers, 0 when not numeric); none when
    // no note has it. The list is sorted by that number first, then searched by halves.
    TNotaFiscal* FindByRps(const QString& numeroRps);
    TNotaFiscal* FindByNFSe(const QString& numeroNFSe);

protected:
    using ChaveOrdenacao = std::function<qint64(TNotaFiscal&)>;
    // Reorders the notes by the key, keeping the order of equal keys.
    virtual void Ordenar(const ChaveOrdenacao& chave) = 0;
    // Called by the lists when they add notes: the next search sorts again.
    void Desordenar() { m_ordem = OrdemLista::Nenhuma; }

private:
    enum class OrdemLista { Nenhuma, PorRps, PorNFSe };
    TNotaFiscal* Procurar(OrdemLista ordem, const ChaveOrdenacao& chave, qint64 procurado);
    OrdemLista m_ordem = OrdemLista::Nenhuma;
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
