#pragma once

#include "dfe/core/componente/WebServiceDFe.h"
#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/seguranca/TiposSSL.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QStringList>

// The NF-e layer over the SOAP call: the address from the services table by model, state (or contingency
// section) and environment, no SOAP header at layout 4.00, the component's status while the call runs.
namespace pellurix::dfe::nfe {

class TDfxNFe;
class TConfiguracoesNFe;

// The component's status; OnStatusChange fires on every change.
enum class TStatusNFe : uint8_t {
    stIdle = 0,
    stNFeStatusServico = 1,
    stNFeRecepcao = 2,
    stNfeRetRecepcao = 3,
    stNfeConsulta = 4,
    stNfeInutilizacao = 6,
    stNFeRecibo = 7,
    stNfeCadastro = 8,
    stNFeEmail = 9,
    stNFeEvento = 11,
    stAdmCSCNFCe = 14,
    stDistDFeInt = 15,
    stEnvioWebService = 16
};

class TNFeWebService : public TDFeWebService {
public:
    TNFeWebService(TDfxNFe& owner, TStatusNFe status, TLayOut layout);

    void Clear() override;

    TStatusNFe Status;
    TLayOut Layout;

protected:
    TDfxNFe& nfe() const { return m_nfe; }
    TConfiguracoesNFe& conf() const;

    void InicializarServico() override;
    void DefinirURL() override;
    void FinalizarServico() override;
    QString GerarVersaoDadosSoap() override;

    // URL, service, action and version from the services table for that model prefix ("NFe"/"NFCe"),
    // state key, environment and requested version.
    void lerEndereco(const QString& prefixo, const QString& uf, TdfxTipoAmbiente ambiente, double versao);
    // "SVC-AN" / "SVC-RS" in those contingencies, else the state's abbreviation.
    QString chaveUF(int cUF) const;

    // The writer options of the call: alert template, accents, blanks, indentation, line break.
    dfe::TGeradorOpcoes opcoesGerador() const;
    // Service and action read from the table win; empty ones take the 4.00 defaults under the namespace.
    void servicoPadrao(const QString& servico, const QString& acao);
    // RetWS = the content of the first of the result elements present in the answer; none raises
    // "Erro ao obter resposta do webservice.".
    void lerResultado(const QStringList& elementos);
    // The answer as text, with the entities decoded when the authority sent it escaped.
    QString textoResposta() const;
    // The file prefix: when it must be a key or a number, only digits and capital letters of the expected
    // length (a key, a receipt), else the date-time name.
    QString prefixoSeguro(const QString& valor, int tamanho) const;

private:
    TDfxNFe& m_nfe;
    TSSLType m_sslSalvo = TSSLType::LT_TLSv1_2;
    QString m_cabecalhoSalvo;
};

// The content of the first element of one of these names (compared without case, with or without a
// namespace prefix); empty when none is present.
QByteArray ConteudoElemento(const QByteArray& texto, const QStringList& nomes);
// The text between the first `inicio` and the end of the first following `fim` (both included).
QString TrechoXml(const QString& texto, const QString& inicio, const QString& fim, qsizetype desde = 0);

} // namespace pellurix::dfe::nfe
