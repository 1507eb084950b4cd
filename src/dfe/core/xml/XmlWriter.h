#pragma once

#include "dfe/core/xml/XmlBase.h"
#include "dfe/core/xml/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// Base of the document writers built on the XML document model (the NFS-e layouts): typed, validated
// field elements, and the alerts in the same template form as the generic writer.
namespace pellurix::dfe {

struct TDfxXmlWriterOptions {
    virtual ~TDfxXmlWriterOptions() = default;
    QChar DecimalChar = QLatin1Char('.');
    bool SomenteValidar = false; // validate and record alerts, create no element
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool SuprimirDecimais = false; // when off, the decimal separator counts in the sizes
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QString QuebraLinha = QStringLiteral(";");
};

class TDfxXmlWriter {
public:
    virtual ~TDfxXmlWriter();
    TDfxXmlWriter(const TDfxXmlWriter&) = delete;
    TDfxXmlWriter& operator=(const TDfxXmlWriter&) = delete;

    QStringList ListaDeAlertas;
    QString Prefixo; // before every element name the writer creates

    TDfxXmlDocument& Document() { return *m_documento; }
    TDfxXmlWriterOptions& Opcoes() { return *m_opcoes; }

    virtual std::unique_ptr<TDfxXmlNode> CreateElement(
        const QString& nome, const QString& namespaceURI = {}, const QString& prefixo = {});
    // The field element, not attached (the caller appends it), or null when the occurrence is -1, the
    // value is empty and optional, or only validation was asked. `atributo` is "name=value" or empty.
    virtual std::unique_ptr<TDfxXmlNode> AddNode(TDfxTipoCampo tipo, const QString& id, const QString& tag, int minimo,
        int maximo, int ocorrencias, const QVariant& valor, const QString& descricao = {}, bool parseTexto = true,
        const QString& atributo = {});
    std::unique_ptr<TDfxXmlNode> AddNodeCNPJCPF(const QString& idCNPJ, const QString& idCPF, const QString& numero,
        bool obrigatorio = true, bool preencherZeros = true);
    void wAlerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem);

    virtual bool GerarXml() = 0;
    virtual QString ObterNomeArquivo() = 0;

protected:
    // The derived writer hands in its own options (what a virtual factory would make during construction).
    explicit TDfxXmlWriter(std::unique_ptr<TDfxXmlWriterOptions> opcoes);

private:
    std::unique_ptr<TDfxXmlWriterOptions> m_opcoes;
    std::unique_ptr<TDfxXmlDocument> m_documento;
};

// Base of the readers built on the document model.
class TDfxXmlReader {
public:
    virtual ~TDfxXmlReader();
    QString Arquivo;
    std::unique_ptr<TDfxXmlDocument> Document; // created by the derived reader

    virtual bool LerXml() = 0;
    QVariant ObterConteudo(const TDfxXmlNode* elemento, TDfxTipoCampo tipo) const;
    // The child "CNPJ", or "CPF" when that is blank.
    QString ObterCNPJCPF(const TDfxXmlNode* elemento) const;
};

} // namespace pellurix::dfe
