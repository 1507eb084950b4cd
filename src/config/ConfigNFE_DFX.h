#pragma once

#include "dfe/core/seguranca/TiposSSL.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pellurix::dfe {
class TDfxMail;
}
namespace pellurix::dfe::nfe {
class TDfxNFe;
}
namespace pellurix::dfe::printing {
class TDfxDFeDANFeReport;
}

// The one place where the NF-e component is prepared for a branch (model, layout, CSC, folders, certificate,
// state and environment), and the one-call services built on it: each creates its own component, prepares
// it, runs one operation and frees it.
namespace pellurix {

using dfe::nfe::TDfxNFe;

// The print layouts the set-up links to the component. They are drawn by the printing windows, which
// register them at start; without them the component is prepared without a DANFE.
enum class LayoutDANFE { RetratoNFe, BobinaNFCe, A4NFCe };
using FabricaDANFE = std::function<std::unique_ptr<dfe::printing::TDfxDFeDANFeReport>(LayoutDANFE)>;
void definirFabricaDANFE(FabricaDANFE fabrica);

// The services table a test points the program at (a local double); empty: the installation's own
// (DfxNFeServicos.ini of the installation folder when it exists, else the built-in table).
struct AmbienteWebServicesNFe {
    QString arquivoServicos;
};
void definirAmbienteWebServicesNFe(AmbienteWebServicesNFe ambiente);

// The PEM file of further authorities the fiscal web services' servers are trusted by, besides the system's
// (the tax authorities' servers chain to the ICP-Brasil roots): ConfigIB.ini, section DIVERSOS, this key; a
// relative name lies in the installation folder. Empty when not set.
inline const QString kChaveArquivoCAsFiscal = QStringLiteral("FISCAL_ARQUIVO_CAS");
QString Arquivo_CAs_Fiscal();

// The certificates the program can load: the PKCS#12 files of the "Certificados" folder of the program,
// opened with the branch's certificate password.
QString Pasta_Certificados();
struct CertificadoInstalado {
    QString numeroSerie;
    QString arquivo;
    QString cnpj;
    QDateTime validade;
};
// Those that open with the password, in file-name order.
QList<CertificadoInstalado> Certificados_Instalados(const QString& senha);
// The dialog in which the user picks a certificate when the set-up has no CNPJ: the position chosen, -1 for
// none. Installed by the windows; without it (and on a thread that shows no box) none is chosen.
using SelecaoCertificado = std::function<int(const QList<CertificadoInstalado>&)>;
void definirSelecaoCertificado(SelecaoCertificado selecao);
// The certificate a branch's set-up loads, opened with the branch's certificate password: with a CNPJ, the
// first still valid today of the firm (same first 8 characters of the CNPJ); without one, the user's pick.
// The password travels with it, for the component that loads the file.
struct CertificadoFilial {
    CertificadoInstalado certificado;
    QString senha;
};
CertificadoFilial Certificado_Filial(const QString& cnpj, const QString& filial);
// The branch whose EMPRESA-CGC is the CNPJ, whatever punctuation either has; empty when none.
QString Filial_Do_CNPJ(const QString& cnpj);

// What the set-up reads of a branch (database rows, the CSC and workstation files, the certificate store), so
// that a component can be prepared on a thread that may not touch the database.
struct ParametrosNFe {
    QString filial;
    QString formaEmissao; // upper-cased
    bool nfce = true;
    bool bobina = false;
    QString idCSC, csc;
    QString pastaDocumentos, logo, linhaCreditos;
    QString numeroSerie, arquivoCertificado, senhaCertificado;
    QString uf;
    bool producao = false;
    QString tipoSSL;
    QString arquivoCAs; // Arquivo_CAs_Fiscal()
};

class TConfigNFE_DFX {
public:
    // A CSC published in examples, refused as the branch's own.
    static const QString kTokenInvalido;
    // The workstation's SSLTYPE: the protocol it names (none for an unknown text), and the one used, never
    // below TLS 1.2.
    static std::optional<dfe::TSSLType> TipoSSL(const QString& valor);
    static dfe::TSSLType TipoSSLEfetivo(const QString& valor);

    static void ConfiguraSSL_WinCrypt(TDfxNFe& componente, const QString& ignorado = {});
    // Raises AbortoSilencioso after telling the user of a CSC problem (an Erro with the text instead, while
    // no dialog may be shown: see SemDialogos). The emission mode "Normal" emits normally; any other lets the
    // branch's send-mode setting decide.
    static void ConfiguraComponenteNFe(TDfxNFe& componente, dfe::TDfxMail* mail, const QString& modoEmissao,
        const QString& bibliotecaSSL, const QString& modelo, const QString& cnpj, bool salvar, QString filial);
    // The two halves of the set-up: the reads (main thread) and the component's settings (any thread).
    static ParametrosNFe LerParametros(const QString& modelo, const QString& cnpj, QString filial);
    static void AplicarParametros(TDfxNFe& componente, dfe::TDfxMail* mail, const QString& modoEmissao,
        const QString& bibliotecaSSL, bool salvar, const ParametrosNFe& parametros);
    static QString BuscaNumSerieCertificado(const QString& cnpj, QString& numeroSerie);
    static void ConfiguraEmailDFX(std::unique_ptr<dfe::TDfxMail>& mail, const QString& conta, const QString& filial);

    static QString StatusServicoDFX(const QString& cnpj, QString& resposta);
    static QString TestaStatusServico(const QString& cnpj, QString& codigo);
    // The status test in two steps: the reads now, with no box (a CSC or branch problem answers "3"), and the
    // call to the service, for a worker thread; answers 1, 2 or 3.
    static std::function<int()> PreparaTestaStatusServico(const QString& cnpj);
    static QString ConsultarNFeDFX(const QString& chave, const QString& recibo, const QString& cnpj,
        const QString& arquivoXml, QString& resposta);
    static QString ConsultarXMLNFCe(const QString& arquivoXml, const QString& cnpj, QString& resposta);
    static QString CancelarNFeDFX(const QString& lote, const QString& chave, const QString& protocolo,
        const QString& justificativa, int ignorado, const QString& cnpj, const QString& modelo, QString& resposta);
    // The voiding's answer when it was granted; "Falha" otherwise, the authority's answer in `resposta` (without
    // one, "Falha: " and the failure's own text).
    static QString InutilizarNumeracaoDFX(const QString& ano, const QString& justificativa, const QString& serie,
        const QString& numeroInicial, const QString& numeroFinal, const QString& modelo, const QString& cnpj,
        QString& resposta);
    static bool ManifestarConfirmacaoOperacao(const QString& cnpj, const QString& chave, const QString& ignorado = {});
    // The correction letter of the logged branch's account 1 mail; on status 135 the event's XML and PDF are
    // kept as "<key>_<seq>-CCE.xml/.pdf" and, with an address, e-mailed (before the PDF is renamed).
    static QString EnviarCartaCorrecao(const QString& chave, const QString& correcao, const QString&, const QString&,
        const QString&, const QString& sequencia, const QString&, const QString& cnpj, const QString& email,
        QString& resposta);
    // The note of the key from the national distribution: a full note is saved in "XmlFornecedor\" and
    // returned; a summary is saved there and answers empty; nothing found answers the service's reason (its
    // status in `status` when asked). Both files are named by Arquivo_XmlFornecedor of the key asked for; a
    // document that carries another key is refused (raised, naming both keys) and nothing is saved.
    static QString BaixarXMLPelaChave(const QString& cnpj, const QString& codigoUF, const QString& chave,
        QString& resposta, int* status = nullptr);
    // A component prepared for the NF-e holding the note; none on failure.
    static std::unique_ptr<TDfxNFe> CarregarXMLNFe(const QString& xml, const QString& cnpj);
    // Prints the loaded notes (on the printer given, else in the preview) and frees the component.
    static void ImprimirDANFeImpressora(std::unique_ptr<TDfxNFe>& componente, const QString& impressora, const QString& = {});
    // Prints the loaded notes: 1 copy once; any other number twice, the consumer's copy first, then the
    // establishment's. Failures reach the caller.
    static void ImprimirViasDANFCe(TDfxNFe& componente, int copias);
    // Prints the note with the component the caller prepared, and frees it; false on any failure.
    static bool ImprimirDANFeDFX(std::unique_ptr<TDfxNFe>& componente, const QString& xml, const QString& impressora,
        int copias, bool preview);

    // While an object of this kind lives on a thread, the set-up shows no box there: its problems are raised
    // as errors (the background status test of the order screen).
    class SemDialogos {
    public:
        SemDialogos();
        ~SemDialogos();
        SemDialogos(const SemDialogos&) = delete;
        SemDialogos& operator=(const SemDialogos&) = delete;

    private:
        bool m_anterior;
    };
};

// The mail component the correction letter sends with: the program's SMTP client unless a test put another.
using FabricaMail = std::function<std::unique_ptr<dfe::TDfxMail>()>;
void definirFabricaMailNFe(FabricaMail fabrica);
// The mail component of the NF-e services: the factory's, else the SMTP client of the branch's account.
std::unique_ptr<dfe::TDfxMail> Cria_Mail_NFe(const QString& conta, const QString& filial);

// Postal-code look-ups: an address service the program may be given; none yet, so a look-up finds nothing.
struct EnderecoCEP {
    QString cep, tipoLogradouro, logradouro, complemento, bairro, municipio, uf, codigoIBGE;
};
class TDfxCEP {
public:
    virtual ~TDfxCEP() = default;
    virtual QList<EnderecoCEP> BuscarPorCEP(const QString& cep) = 0;
    virtual QList<EnderecoCEP> BuscarPorLogradouro(const QString& cidade, const QString& tipo, const QString& logradouro,
        const QString& uf, const QString& bairro)
        = 0;
};
using FabricaCEP = std::function<std::unique_ptr<TDfxCEP>()>;
void definirServicoCEP(FabricaCEP fabrica);
// The addresses of a postal code handed to the caller's handler (none without a service).
void BuscarCEP(const QString& cep, const std::function<void(const QList<EnderecoCEP>&)>& aoBuscar);
// The postal code of the first address found, empty when none.
QString BuscarCEPPorLogradouro(const QString& cidade, const QString& tipo, const QString& logradouro,
    const QString& bairro, const QString& uf, QString& cep);

// The supplier's document of an access key as the purchases keep it: "XmlFornecedor\<key>-nfe.xml" beside the
// executable, named only by the key's own characters.
QString Arquivo_XmlFornecedor(const QString& chave);

// The CSC file of a branch ("NFCeConfig_Filial01.ini" in the program folder).
QString Arquivo_CSC_Filial(const QString& filial);

} // namespace pellurix
