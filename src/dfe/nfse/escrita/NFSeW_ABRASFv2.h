#pragma once

#include "dfe/nfse/escrita/NFSeWClass.h"
#include "dfe/nfse/modelo/Partes.h"

// The RPS declaration of the ABRASF version 2 layouts: the element tree of InfDeclaracaoPrestacaoServico
// with the occurrence of each configurable element, so a provider's layout only changes the table.
namespace pellurix::dfe::nfse {

class TNFSeW_ABRASFv2 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    // Occurrences: -1 never written, 0 written when it has content, 1 always written. An element with
    // two positions in its group has one entry per position.
    int NrOcorrValorIss = 0;
    int NrOcorrAliquota = 0;
    int NrOcorrRespRetencao = 0;
    int NrOcorrCodigoCnae = 0;
    int NrOcorrCodTribMun_1 = 0;
    int NrOcorrCodTribMun_2 = -1;
    int NrOcorrCodigoNbs = -1;
    int NrOcorrDiscriminacao_1 = 1;
    int NrOcorrDiscriminacao_2 = -1;
    int NrOcorrCodigoMunic_1 = 1;
    int NrOcorrCodigoMunic_2 = -1;
    int NrOcorrCodigoPaisServico = 0;
    int NrOcorrMunIncid = 0;
    int NrOcorrNumProcesso = 0;
    int NrOcorrInscMunTomador = 0;
    int NrOcorrCodigoPaisTomador = 0;
    int NrOcorrRazaoSocialInterm = 0;
    int NrOcorrCodigoMunicInterm = -1;
    int NrOcorrRegimeEspecialTributacao = 0;
    int NrOcorrInformacoesComplementares = -1;

    QString TagTomador = QStringLiteral("Tomador");
    QString TagIntermediario = QStringLiteral("Intermediario");

    // Version switches, set from the layout version at every GerarXml.
    bool GerarNifTomador = false;
    bool ComEnderecoExterior = false;

    void Configuracao() override;
    bool GerarXml() override;

protected:
    virtual QString NameSpaceDeclaracao() const { return {}; }
    virtual std::unique_ptr<TDfxXmlNode> GerarInfDeclaracaoPrestacaoServico();
    virtual std::unique_ptr<TDfxXmlNode> GerarRps();
    virtual std::unique_ptr<TDfxXmlNode> GerarIdentificacaoRps();
    virtual std::unique_ptr<TDfxXmlNode> GerarRpsSubstituido();
    virtual std::unique_ptr<TDfxXmlNode> GerarServico();
    virtual std::unique_ptr<TDfxXmlNode> GerarValores();
    virtual std::unique_ptr<TDfxXmlNode> GerarPrestador();
    virtual std::unique_ptr<TDfxXmlNode> GerarTomador();
    virtual std::unique_ptr<TDfxXmlNode> GerarIdentificacaoTomador();
    virtual std::unique_ptr<TDfxXmlNode> GerarEndereco();
    virtual std::unique_ptr<TDfxXmlNode> GerarEnderecoExterior();
    virtual std::unique_ptr<TDfxXmlNode> GerarContato();
    virtual std::unique_ptr<TDfxXmlNode> GerarIntermediario();
    virtual std::unique_ptr<TDfxXmlNode> GerarIdentificacaoIntermediario();
    virtual std::unique_ptr<TDfxXmlNode> GerarConstrucaoCivil();
    virtual std::unique_ptr<TDfxXmlNode> GerarStatus();
    virtual std::unique_ptr<TDfxXmlNode> GerarTipoRps(const TIdentificacaoRps& rps);
    // The namespace of the RPS message: the provider's, else the one of the services parameters.
    QString NameSpaceRps();
    bool TomadorEstrangeiro() const;

    std::unique_ptr<TDfxXmlNode> Texto(const char* id, const char* tag, int minimo, int maximo, int ocorrencias,
        const QString& valor, const char* descricao);
    std::unique_ptr<TDfxXmlNode> Valor(const char* id, const char* tag, int ocorrencias, const Decimal& valor,
        const char* descricao, TDfxTipoCampo tipo = TDfxTipoCampo::txDec2, int maximo = 15);
    std::unique_ptr<TDfxXmlNode> Inteiro(
        const char* id, const char* tag, int minimo, int maximo, int ocorrencias, int valor, const char* descricao);
    std::unique_ptr<TDfxXmlNode> Data(
        const char* id, const char* tag, TDfxTipoCampo formato, const QDateTime& valor, const char* descricao);
};

} // namespace pellurix::dfe::nfse
