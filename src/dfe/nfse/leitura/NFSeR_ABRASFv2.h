#pragma once

#include "dfe/nfse/leitura/NFSeRClass.h"
#include "dfe/nfse/modelo/Partes.h"

#include <QDateTime>

// The reader of the ABRASF version 2 texts: an NFS-e as the municipal service returns it (with its
// cancellation and substitution) or an RPS as the layout writer produces it. It accepts the shapes the
// services answer in besides the one the writer writes.
namespace pellurix::dfe::nfse {

class TNFSeR_ABRASFv2 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;

protected:
    virtual QDateTime LerDataHoraCancelamento(const TDfxXmlNode* no);
    virtual QDateTime LerDataHoraConfirmacao(const TDfxXmlNode* no);
    virtual QDateTime LerDataEmissao(const TDfxXmlNode* no);
    virtual QDateTime LerDataEmissaoRps(const TDfxXmlNode* no);
    virtual QDateTime LerCompetencia(const TDfxXmlNode* no);
    virtual void LerEnderecoPrestador(const TDfxXmlNode* no, const QString& grupo);
    virtual void LerListaServicos(const TDfxXmlNode* no);
    virtual void LerServico(const TDfxXmlNode* no);
    virtual void LerEnderecoTomador(const TDfxXmlNode* no);
    virtual void LerXmlNfse(const TDfxXmlNode* raiz);

private:
    void lerInfNfse(const TDfxXmlNode* infNfse);
    void lerValoresNfse(const TDfxXmlNode* no);
    void lerDeclaracao(const TDfxXmlNode* no);
    void lerIdentificacaoRps(const TDfxXmlNode* no, TIdentificacaoRps& rps);
    void lerValores(const TDfxXmlNode* no);
    void lerDadosDoServico(const TDfxXmlNode* servico);
    void calcularValoresDerivados();
    void lerPrestador(const TDfxXmlNode* prestador);
    void lerTomador(const TDfxXmlNode* no);
    void lerContato(const TDfxXmlNode* no, TContato& contato);
    void lerIntermediario(const TDfxXmlNode* no);
    void lerCancelamento(const TDfxXmlNode* raiz);
    void lerSubstituicao(const TDfxXmlNode* raiz);
    // The provider's line-break text becomes CR LF.
    QString comQuebras(const QString& texto) const;
    QString municipioComUf(const QString& codigo);
};

} // namespace pellurix::dfe::nfse
