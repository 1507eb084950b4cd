#pragma once

#include "dfe/core/componente/IniMemoria.h"
#include "dfe/core/xml/XmlWriter.h"
#include "dfe/nfse/conversao/Enumeracoes.h"
#include "shared/core/Decimal.h"

#include <QStringList>

// The base of every NFS-e layout reader: the document and the provider's context, the service-list
// table for item descriptions, the preparation of a received text, and the pieces every layout shares.
namespace pellurix::dfe::nfse {

class IDfxNFSeXProvider;
class TNFSe;

class TNFSeRClass : public TDfxXmlReader {
public:
    // Make it with CriarParaProvedor, which runs the layout's Configuracao.
    explicit TNFSeRClass(IDfxNFSeXProvider& provedor);
    ~TNFSeRClass() override;

    TNFSe* NFSe = nullptr; // not owned
    TnfseProvedor Provedor = proNenhum;
    int tpXML = 0; // 1 an NFS-e was read, 0 an RPS
    int Ambiente = 0; // 0 production, 1 test
    const TIniMemoria* IniParams = nullptr; // not owned
    QStringList TabServicos;
    TIniMemoria TabServicosIni; // one section per item, by its digits, with "Descricao"
    QString QuebraDeLinha;
    bool TabServicosCarregada = false;

    // Replies are untrusted and larger ones are refused unread.
    static constexpr qsizetype kTamanhoMaximoXml = 32 * 1024 * 1024;

    // The base raises: every layout reads its own.
    bool LerXml() override;
    virtual void Configuracao();
    // The text holds the close of an NFS-e's information element, with or without a prefix.
    virtual bool XmlEhNFSe(const QString& xml);
    // HTML references decoded once, then every "&" escaped again.
    virtual QString NormatizarXml(const QString& xml);

    // The steps every layout takes before reading its elements: the text present, the table loaded,
    // the text prepared and told NFS-e from RPS, parsed (refused with a DOCTYPE, an entity declaration
    // or over the size limit), and the document cleared.
    void PrepararLeitura();
    void CarregarTabServicos(bool somenteSeNaoCarregado = true);
    QString ItemListaServicoDescricao(const QString& codigo);
    static Decimal NormatizarAliquota(const Decimal& aliquota);
    // "01.05" from 105, 1.05 or 0105; a code below 100 is the first sub-item of that item (14 gives 14.01).
    static QString FormatarItemServico(const QString& codigo);
    QString ObterNomeMunicipio(int codigo, QString& uf) const;
    // Items written inside the description (tabulated or JSON) become service items.
    void LerItensDiscriminacao(const QString& discriminacao);
    // The link from the other information, else from the provider's template.
    void PreencherLink();

    IDfxNFSeXProvider& Provider() const { return m_provedor; }

private:
    void lerItensJson(const QString& discriminacao);
    void lerItensTabulados(const QString& discriminacao);

    IDfxNFSeXProvider& m_provedor;
};

// The parse of an untrusted XML text: a DOCTYPE or an entity declaration, or a text over the limit, is
// refused before the parser sees it.
void CarregarXmlSeguro(TDfxXmlDocument& documento, const QString& xml, qsizetype tamanhoMaximo);

} // namespace pellurix::dfe::nfse
