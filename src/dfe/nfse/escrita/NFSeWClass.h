#pragma once

#include "dfe/core/xml/XmlWriter.h"
#include "dfe/nfse/conversao/Enumeracoes.h"
#include "shared/core/Decimal.h"

#include <QStringList>
#include <typeinfo>

namespace pellurix::dfe {
class TIniMemoria;
}

// The base of every NFS-e layout writer: the document and the provider's context, the writing options
// from the provider's parameters, and the pieces every layout shares.
namespace pellurix::dfe::nfse {

class IDfxNFSeXProvider;
class TNFSe;
struct TItemServicoCollectionItem;

struct TXmlWriterOptions : TDfxXmlWriterOptions {
    // Kept for the layouts that use them; the ABRASF layouts do not.
    bool ValidarDocumentos = true;
    bool ValidarItemServico = false;
    QString ArquivoMunicipios;
    bool NormatizarNomeMunicipio = false;
    bool AssinaturaNoRps = false;
};

class TNFSeWClass : public TDfxXmlWriter {
public:
    // Make it with CriarParaProvedor, which runs the layout's Configuracao.
    explicit TNFSeWClass(IDfxNFSeXProvider& provedor);
    ~TNFSeWClass() override;

    TNFSe* NFSe = nullptr; // not owned
    TVersaoNFSe VersaoNFSe = ve100;
    int Ambiente = 0; // 0 production, 1 test
    int CodMunEmit = 0;
    QString Usuario;
    QString Senha;
    QString ChaveAcesso;
    QString ChaveAutoriz;
    QString FraseSecreta;
    QString CNPJPrefeitura;
    TnfseProvedor Provedor = proNenhum;
    TDfxTipoCampo FormatoEmissao = TDfxTipoCampo::txDataHora;
    TDfxTipoCampo FormatoCompetencia = TDfxTipoCampo::txDataHora;
    int FormatoItemListaServico = 0;
    TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
    TDfxTipoCampo FormatoAliq = TDfxTipoCampo::txDec4;
    bool DivAliq100 = false;
    int TamMinExigibilidadeISS = 1;
    int TamMaxExigibilidadeISS = 1;
    int OcorrenciaItemListaServico = 1;
    bool GerarIDRps = false;
    bool GerarNSRps = true;
    const TIniMemoria* IniParams = nullptr; // not owned
    QStringList ConteudoTxt; // the output of a layout that writes text, not XML

    TXmlWriterOptions& GetOpcoes();
    IDfxNFSeXProvider& Provider() const { return m_provedor; }

    // The base raises: every layout writes its own.
    bool GerarXml() override;
    // The digits of the declaration's id and ".xml".
    QString ObterNomeArquivo() override;
    // The options from the provider's parameters; a layout calls this first, then changes members.
    virtual void Configuracao();
    virtual void DefinirIDRps();
    virtual void DefinirIDDeclaracao();
    virtual std::unique_ptr<TDfxXmlNode> GerarCNPJ(const QString& cnpj);
    virtual std::unique_ptr<TDfxXmlNode> GerarCPFCNPJ(const QString& cpfCnpj);

    // The service values and the description from the itemised services (nothing without items).
    void TotalizarItensServico();
    // Formats 0 "01.05", 1 "0105", 2 "1.05", 3 "105", 4 the code as given.
    static QString FormatarItemServico(const QString& codigo, int formato);
    // A fraction becomes a percentage; divided by 100 when asked.
    static Decimal NormatizarAliquota(bool dividir, const Decimal& aliquota);
    QString ObterNomeMunicipio(int codigo, QString& uf) const;
    static QString MontarItemTabulado(const TItemServicoCollectionItem& item);
    static QString MontarItemJson(const TItemServicoCollectionItem& item);
    QString ObterConteudoTxt() const { return ConteudoTxt.join(QLatin1Char('\n')); }

private:
    IDfxNFSeXProvider& m_provedor;
};

// The class's own name, for the messages of the operations a layout does not implement.
QString nomeDaClasseNFSe(const std::type_info& tipo);

} // namespace pellurix::dfe::nfse
