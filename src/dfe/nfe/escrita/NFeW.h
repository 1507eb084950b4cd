#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/nfe/modelo/NFe.h"

#include <QString>
#include <QVariant>

// The writer of an NF-e or NFC-e: the document model turned into the XML of layout 4.00 (with the branches
// the model keeps for 2.00, 3.00 and 3.10). It never raises for bad content: every problem becomes a line of
// Gerador.ListaDeAlertas, the whole document is still written and GerarXml answers False.
namespace pellurix::dfe::nfe {

struct TGeradorOpcoes {
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false; // the text form is not produced by this system: always False
    bool NormatizarMunicipios = false; // fill a missing municipality code or name from the IBGE table
    TdfxTagAssinatura GerarTagAssinatura = TdfxTagAssinatura::taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false; // IE and SUFRAMA checks
    bool ValidarListaServicos = false;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
    TTimeZoneConf TimeZoneConf; // the offset of the date-times
};

// What an ICMS group writes differently from the element's own id, format and occurrence.
struct AjusteICMS {
    int ocorrencia = 1;
    const char* id = nullptr;
    TTipoCampoXML tipo = TTipoCampoXML::tcTexto; // tcTexto: the element's own format
    int maximo = 0;
    const char* descricao = nullptr; // the element's own when null
};

class TNFeW {
public:
    explicit TNFeW(TNFe& nfe);
    TNFeW(const TNFeW&) = delete;
    TNFeW& operator=(const TNFeW&) = delete;

    TGerador Gerador;
    TNFe& NFe;
    TGeradorOpcoes Opcoes;
    int IdCSRT = 0;
    QString CSRT; // a secret: only its hash reaches the document

    // The document into Gerador.ArquivoFormatoXML; True when no alert was recorded. Stores the access key in
    // infNFe.ID, cNF and cDV, and from 4.00 "SEM GTIN" in empty GTINs.
    bool GerarXml();

private:
    // Frame, identification and parties (NFeW.cpp, NFeWPartes.cpp)
    void GerarChave();
    void GerarGrupoInfNFe();
    void GerarGrupoIde();
    void GerarGrupoNFref();
    void GerarGrupoRefNF(const TRefNF& ref);
    void GerarGrupoRefNFP(const TRefNFP& ref);
    void GerarGrupoRefECF(const TRefECF& ref);
    void GerarGrupoEmit();
    void GerarGrupoEnderEmit();
    void GerarGrupoAvulsa();
    void GerarGrupoDest();
    QString GerarGrupoEnderDest();
    void GerarGrupoRetirada();
    void GerarGrupoEntrega();
    void GerarGrupoLocal(const TLocal& local, QChar letra, bool ajustar);
    void GerarGrupoAutXML();
    void GerarGrupoDet();
    void GerarInfNFeSupl();
    void GerarSignature();
    void GerarProtNFe();
    struct Municipio {
        int codigo;
        QString nome;
        QString uf;
    };
    Municipio AjustarMunicipioUF(int codigo, const QString& nome, const QString& uf, int pais) const;
    // The street-to-state run every address group writes alike (xLgr, nro, xCpl, xBairro, cMun, xMun, UF),
    // under consecutive ids from the first; the groups differ in the ids, the least bairro and two captions.
    struct Logradouro {
        QChar letra;
        int primeiroId;
        const QString& xLgr;
        const QString& nro;
        const QString& xCpl;
        const QString& xBairro;
        int minBairro;
        QString descricaoNumero;
        QString descricaoMunicipio;
    };
    void GerarLogradouro(const Logradouro& l, const Municipio& m);

    // Product (NFeWProd.cpp)
    void GerarGrupoProd(int i);
    void GerarGTIN(const QString& id, const QString& tag, QString& gtin, const QString& descricao);
    void GerarGrupoNVE(const TProd& prod);
    void GerarGrupoCredPresumido(const TProd& prod);
    void GerarGrupoDI(const TProd& prod);
    void GerarGrupoAdi(const TDICollectionItem& di);
    void GerarGrupoDetExport(const TProd& prod);
    void GerarGrupoRastro(const TProd& prod);
    void GerarGrupoVeicProd(const TveicProd& veic);
    void GerarGrupoMed(const TProd& prod);
    void GerarGrupoArma(const TProd& prod);
    void GerarGrupoComb(const TComb& comb);
    void GerarGrupoCIDE(const TCIDE& cide);
    void GerarGrupoEncerrante(const Tencerrante& enc);
    void GerarGrupoOrigComb(const TComb& comb);
    void GerarGrupoICMSCombAntigo(const TComb& comb);

    // ICMS (NFeWICMS.cpp)
    void GerarGrupoICMS(int i);
    void GerarICMSPorCST(const TICMS& icms);
    void GerarICMSPorCSOSN(const TICMS& icms);
    // One element of an ICMS group with its own id, format and description; `ajuste` changes what a group
    // writes differently (the occurrence, the id, the format).
    void icms(const TICMS& icms, const char* tag, const AjusteICMS& ajuste = {});
    void icmsProprio(const TICMS& icms, bool ordem90);
    void icmsFCP(const TICMS& icms, const char* const (&ids)[3], int ocorrencia = 1);
    void icmsST(const TICMS& icms, bool pMVASTCom2Casas);
    void icmsFCPST(const TICMS& icms, int ocorrencia = 1);
    void icmsDES(const TICMS& icms, double versaoMinima, const char* idValor, const char* idMotivo);
    void icmsDESST(const TICMS& icms);
    void icmsRET(const TICMS& icms, const char* idPST);
    // ICMSST names its retained FCP after the FCP itself (`descricoesST`).
    void icmsFCPRET(const TICMS& icms, const char* const (&ids)[3], bool exigeVersao, int ocorrencia = 1,
        bool descricoesST = false);
    void icmsEFET(const TICMS& icms, bool exigeVersao);
    void icmsPART(const TICMS& icms);
    void icmsSN(const TICMS& icms);
    void icmsRepasse(const TICMS& icms);

    // Other taxes and totals (NFeWImpostos.cpp, NFeWTotais.cpp)
    void GerarGrupoImposto(int i);
    void GerarGrupoIPI(int i);
    void GerarGrupoII(int i);
    void GerarGrupoPIS(int i);
    void GerarGrupoPISST(int i);
    void GerarGrupoCOFINS(int i);
    void GerarGrupoCOFINSST(int i);
    void GerarGrupoISSQN(int i);
    void GerarGrupoICMSUFDest(int i);
    // PIS and COFINS share their rules; so do PIS-ST and COFINS-ST (NFeWImpostos.cpp).
    struct Contribuicao;
    void GerarContribuicao(const Contribuicao& c);
    void GerarContribuicaoST(const Contribuicao& c);
    void GerarGrupoImpostoDevol(int i);
    void GerarGrupoObsItem(int i);
    void GerarGrupoTotal();
    void GerarGrupoICMSTot();
    void GerarGrupoISSQNtot();
    void GerarGrupoRetTrib();

    // Closing groups (NFeWFechamento.cpp)
    void GerarGrupoTransp();
    void GerarGrupoTransporta();
    void GerarGrupoRetTransp();
    void GerarGrupoVeicTransp();
    void GerarGrupoVol();
    void GerarGrupoCobr();
    void GerarGrupoPag();
    void GerarDetPag(const TpagCollectionItem& pag);
    void GerarGrupoInfIntermed();
    void GerarGrupoInfAdic();
    void GerarGrupoExporta();
    void GerarGrupoCompra();
    void GerarGrupoCana();
    void GerarGrupoInfRespTec();

    // Writing helpers shared by every group (NFeWCampos.cpp)
    void texto(const QString& id, const QString& tag, int min, int max, int ocorrencia, const QString& valor,
        const QString& descricao = {});
    void inteiro(const QString& id, const QString& tag, int min, int max, int ocorrencia, qint64 valor,
        const QString& descricao = {});
    void decimal(TTipoCampoXML tipo, const QString& id, const QString& tag, int min, int max, int ocorrencia,
        const Decimal& valor, const QString& descricao = {});
    void dec2(const QString& id, const QString& tag, int max, int ocorrencia, const Decimal& valor,
        const QString& descricao = {});
    // A rate: 4 places up to 7 digits from 3.10, else 2 places up to 5.
    void taxa(
        const QString& id, const QString& tag, int ocorrencia, const Decimal& valor, const QString& descricao = {});
    void data(const QString& id, const QString& tag, int ocorrencia, const QDate& valor, const QString& descricao = {});
    void digitos(const QString& id, const QString& tag, int min, int max, int ocorrencia, const QString& valor,
        const QString& descricao = {});
    // A referenced document's access key, the letters of an alphanumeric CNPJ kept.
    void chaveAcesso(const QString& id, const QString& tag, const QString& valor, const QString& descricao);
    void cnpjCpf(const QString& idCNPJ, const QString& idCPF, const QString& valor, bool obrigatorio = true,
        bool preencherZeros = true);
    void alerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem);
    void alertaInvalido(const QString& id, const QString& tag, const QString& descricao);
    // "Número de ocorrências maior que o máximo permitido - Máximo n", once, when the list is longer.
    void alertaOcorrencias(int quantidade, int maximo, const QString& id, const QString& tag, const QString& descricao);
    // The xCampo attribute of an observation and its alerts (longer than 20, empty).
    void alertasXCampo(const QString& xCampo, const QString& id);
    QString dataHoraComOffset(const QDateTime& momento) const;
    int ocorrencia938() const;
    int ocorrencia906() const;
    bool versaoAPartirDe(double v) const { return m_versao >= v; }
    int modelo() const { return NFe.Ide.mod; }

    double m_versao = 2;
    QString m_versaoStr;
    QString m_chave;
    TTipoCampoXML m_tipoTaxa = TTipoCampoXML::tcDec2;
    int m_tamanhoTaxa = 5;
    TTipoCampoXML m_tipoPrecoUnitario = TTipoCampoXML::tcDec10;
};

} // namespace pellurix::dfe::nfe
