/*
 * Prepares a received text for a layout's reader and supplies the conversions the layouts share.
 * PrepararLeitura has to run first: it decodes and classifies Arquivo, loads the service table,
 * parses into Document and clears NFSe, which the layout's LerXml then fills. The helpers for
 * codes, rates, items and links work on that same NFSe or on the provider's configuration, which
 * is shared state that this class both reads and writes. An empty or refused text raises
 * EDfxDFeException.
 */
#include "dfe/nfse/leitura/NFSeRClass.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/xml/XmlBase.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/configuracao/ServicosNFSe.h"
#include "dfe/nfse/conversao/Auxiliares.h"
#include "dfe/nfse/escrita/NFSeWClass.h"
#include "dfe/nfse/leitura/EntidadesHtml.h"
#include "dfe/nfse/modelo/LinkNFSe.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "shared/texto/Texto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace pellurix::dfe::nfse {

namespace {

// A number of an item block: a point or a comma as the separator; 0 when it is no number.
Decimal numeroDoBloco(const QString& texto)
{
    return Decimal::parse(QString(texto).trimmed().replace(u',', u'.')).value_or(Decimal());
}

// The writer of the block may have quoted its numbers: "2,5" goes through numeroDoBloco as text,
// 2.5 comes as a double. A missing value is neither and gives 0.
Decimal numeroJson(const QJsonValue& valor)
{
    if (valor.isString())
        return numeroDoBloco(valor.toString());
    return Decimal::fromDouble(valor.toDouble(), 4).normalizado();
}

} // namespace

void CarregarXmlSeguro(TDfxXmlDocument& documento, const QString& xml, qsizetype tamanhoMaximo)
{
    if (xml.size() > tamanhoMaximo)
        throw EDfxDFeException(
            QStringLiteral("Arquivo xml recusado: tamanho acima de %1 MB.").arg(tamanhoMaximo / (1024 * 1024)));
    // The test runs on the raw text and ignores case, because entity expansion would already
    // happen inside LoadFromXml.
    if (xml.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
        || xml.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        throw EDfxDFeException(QStringLiteral("Arquivo xml recusado: declaração DOCTYPE ou ENTITY não é aceita."));
    documento.LoadFromXml(xml);
}

// The provider is kept by reference and has to outlive the reader.
TNFSeRClass::TNFSeRClass(IDfxNFSeXProvider& provedor)
    : m_provedor(provedor)
{
}

TNFSeRClass::~TNFSeRClass() = default;

bool TNFSeRClass::LerXml()
{
    throw EDfxDFeException(nomeDaClasseNFSe(typeid(*this)) + QStringLiteral(".LerXml, não implementado"));
}

// Besides copying the line-break mark, this sets a flag in the provider's own configuration, where
// other users of that provider see it.
void TNFSeRClass::Configuracao()
{
    TConfigGeral& geral = m_provedor.GetConfigGeral();
    QuebraDeLinha = geral.QuebraDeLinha;
    geral.ImprimirLocalPrestServ = !geral.Params.TemParametro(QStringLiteral("NaoImprimirLocalPrestServ"));
}

// The closing tag is sought because it has no attributes: an opening tag with an Id does not end
// right after its name.
bool TNFSeRClass::XmlEhNFSe(const QString& xml)
{
    return RemoverPrefixosDesnecessarios(xml).toLower().contains(QLatin1String("/infnfse>"));
}

// Markup that came escaped turns into elements here: "&lt;Nfse&gt;" becomes "<Nfse>". Escaping
// each remaining "&" keeps the text parseable, and running the method again on its own result
// changes nothing: "&amp;lt;" decodes to "&lt;" and is escaped back.
QString TNFSeRClass::NormatizarXml(const QString& xml)
{
    return DecodificarEntidadesHtml(xml).replace(u'&', QLatin1String("&amp;"));
}

void TNFSeRClass::PrepararLeitura()
{
    // Read again at each reading, so a mark changed after Configuracao takes effect.
    QuebraDeLinha = m_provedor.GetConfigGeral().QuebraDeLinha;
    if (Arquivo.isEmpty())
        throw EDfxDFeException(QStringLiteral("Arquivo xml não carregado."));
    CarregarTabServicos(true);
    // Decoding comes before the NFS-e test and the parse, since an escaped "&lt;/InfNfse&gt;" is
    // recognised only once decoded.
    Arquivo = NormatizarXml(Arquivo);
    tpXML = XmlEhNFSe(Arquivo) ? 1 : 0;
    if (!Document)
        Document = std::make_unique<TDfxXmlDocument>();
    Document->Clear();
    // A text with no element at all (a declaration, a comment) is an empty answer, not a parser fault.
    static const QRegularExpression elemento(QStringLiteral("<[A-Za-z_]"));
    if (!Arquivo.contains(elemento))
        throw EDfxDFeException(QStringLiteral("Arquivo xml vazio."));
    CarregarXmlSeguro(*Document, Arquivo, kTamanhoMaximoXml);
    if (!Document->DocElement())
        throw EDfxDFeException(QStringLiteral("Arquivo xml vazio."));
    // The note is cleared last: a text refused above leaves the previous content of NFSe in place.
    NFSe->Clear();
}

// The lines come from TabServicos when it is already filled, else from the configured file, else
// from the table built in as a resource. Passing false parses the lines again but does not reread
// the file while TabServicos holds something.
void TNFSeRClass::CarregarTabServicos(bool somenteSeNaoCarregado)
{
    if (somenteSeNaoCarregado && TabServicosCarregada)
        return;
    if (TabServicos.isEmpty()) {
        QString texto = LerTextoArquivoNFSe(m_provedor.GetConfigGeral().IniTabServicos);
        if (texto.trimmed().isEmpty())
            texto = LerTextoArquivoNFSe(QStringLiteral(":/TabServicos.ini"));
        TabServicos = texto.split(QLatin1Char('\n'));
    }
    TabServicosIni.Carregar(TabServicos.join(QLatin1Char('\n')));
    TabServicosCarregada = true;
}

// Both sources are asked by digits alone, so "01.05" looks up "0105". The internal table must have
// been loaded, which PrepararLeitura does.
QString TNFSeRClass::ItemListaServicoDescricao(const QString& codigo)
{
    const QString digitos = Somente_Digitos(codigo);
    if (m_provedor.GetConfigGeral().TabServicosExterna)
        return ObterDescricaoServico(digitos);
    return TabServicosIni.ReadString(digitos, QStringLiteral("Descricao"));
}

// A rate below 1 is taken as a fraction and becomes a percentage: 0.05 gives 5, while 5 and 1 stay
// as they are and 0 stays 0.
Decimal TNFSeRClass::NormatizarAliquota(const Decimal& aliquota)
{
    return aliquota < Decimal(1) ? (aliquota * Decimal(100)).normalizado() : aliquota;
}

// Codes longer than five characters pass unchanged. An empty one would come out as "00.01", so
// callers test for it first.
QString TNFSeRClass::FormatarItemServico(const QString& codigo)
{
    if (codigo.size() > 5)
        return codigo;
    qint64 valor = Somente_Digitos(codigo).toLongLong();
    if (valor < 100)
        valor = valor * 100 + 1;
    const QString digitos = QString::number(valor).rightJustified(4, u'0');
    return digitos.left(2) + QLatin1Char('.') + digitos.mid(2);
}

QString TNFSeRClass::ObterNomeMunicipio(int codigo, QString& uf) const
{
    return NomeMunicipioNFSe(IniParams, codigo, uf);
}

// All four bracket characters must occur before the text counts as an item block. The flag in the
// shared configuration is reset first, so it describes the last description read. A quote followed
// by a colon, as in "Descricao":, selects JSON.
void TNFSeRClass::LerItensDiscriminacao(const QString& discriminacao)
{
    TConfigGeral& geral = m_provedor.GetConfigGeral();
    geral.ItensNaDiscriminacao = false;
    for (QChar marca : { u'[', u']', u'{', u'}' })
        if (!discriminacao.contains(marca))
            return;
    geral.ItensNaDiscriminacao = true;
    if (discriminacao.contains(QLatin1String("\":")))
        lerItensJson(discriminacao);
    else
        lerItensTabulados(discriminacao);
}

void TNFSeRClass::lerItensJson(const QString& discriminacao)
{
    // The writer wraps its array in braces ("{[...]}"): that form reads as the array inside.
    QString lista = discriminacao.trimmed();
    if (lista.startsWith(QLatin1String("{[")) && lista.endsWith(QLatin1String("]}")))
        lista = lista.mid(1, lista.size() - 2);
    // The array is put under a key of a small object and read back from it. Text that does not
    // parse yields an empty object, hence an empty array and no items.
    const QJsonDocument json
        = QJsonDocument::fromJson((QStringLiteral("{\"a\": ") + lista + QLatin1Char('}')).toUtf8());
    const QJsonArray itens = json.object().value(QLatin1String("a")).toArray();
    for (const QJsonValue& valor : itens) {
        const QJsonObject objeto = valor.toObject();
        TItemServicoCollectionItem& item = NFSe->Servico.ItemServico.New();
        item.Descricao = objeto.value(QLatin1String("Descricao")).toString();
        item.ValorUnitario = numeroJson(objeto.value(QLatin1String("ValorUnitario")));
        item.Quantidade = numeroJson(objeto.value(QLatin1String("Quantidade")));
        // The total is accepted under either name, with ValorTotal preferred when both are there.
        const QJsonValue total = objeto.contains(QLatin1String("ValorTotal"))
            ? objeto.value(QLatin1String("ValorTotal"))
            : objeto.value(QLatin1String("ValorServico"));
        item.ValorTotal = numeroJson(total);
    }
}

void TNFSeRClass::lerItensTabulados(const QString& discriminacao)
{
    // The lookups share this position and only move forward, so the calls below must follow the
    // order of the names in the block. In "[Descricao=Aula][ItemServico=1.05]" the first call
    // returns "Aula" and leaves the position at its "]", from where the next finds "1.05".
    qsizetype posicao = 0;
    // The text after "name=" up to the next "]", from the position; a name not found leaves the position.
    const auto valor = [&](const QString& nome) {
        const QString marca = nome + QLatin1Char('=');
        const qsizetype inicio = discriminacao.indexOf(marca, posicao);
        if (inicio < 0)
            return QString();
        const qsizetype conteudo = inicio + marca.size();
        qsizetype fim = discriminacao.indexOf(u']', conteudo);
        if (fim < 0)
            fim = discriminacao.size();
        posicao = fim;
        return discriminacao.mid(conteudo, fim - conteudo);
    };
    // The loop ends at the first description that is missing or empty. Otherwise the position has
    // moved past the text just read, so each turn starts further on.
    for (;;) {
        const QString descricao = valor(QStringLiteral("Descricao"));
        if (descricao.isEmpty())
            return;
        TItemServicoCollectionItem& item = NFSe->Servico.ItemServico.New();
        item.Descricao = descricao;
        item.ItemListaServico = valor(QStringLiteral("ItemServico"));
        item.Quantidade = numeroDoBloco(valor(QStringLiteral("Quantidade")));
        item.ValorUnitario = numeroDoBloco(valor(QStringLiteral("ValorUnitario")));
        item.ValorTotal = numeroDoBloco(valor(QStringLiteral("ValorServico")));
        item.BaseCalculo = numeroDoBloco(valor(QStringLiteral("ValorBaseCalculo")));
        item.BaseCalculoInss = item.BaseCalculo;
        item.Aliquota = numeroDoBloco(valor(QStringLiteral("Aliquota")));
    }
}

// A link already read from the note is kept, so this belongs after the layout's own link elements
// and OutrasInformacoes are read.
void TNFSeRClass::PreencherLink()
{
    if (!NFSe->Link.isEmpty())
        return;
    const QString outras = NFSe->OutrasInformacoes;
    // The lowercase copy serves only to find the scheme; the link is cut from the original, as its
    // path may depend on case.
    const QString minusculas = outras.toLower();
    qsizetype inicio = minusculas.indexOf(QLatin1String("http://"));
    if (inicio < 0)
        inicio = minusculas.indexOf(QLatin1String("https://"));
    QString link;
    if (inicio >= 0) {
        const qsizetype espaco = outras.indexOf(u' ', inicio);
        // A length of -1 takes the rest of the text when no space follows the link.
        link = outras.mid(inicio, espaco < 0 ? -1 : espaco - inicio);
    } else {
        const TConfigGeral& geral = m_provedor.GetConfigGeral();
        const TConfigWebServices& ws = m_provedor.GetConfigWebServices();
        TLinkNFSeParam parametros;
        parametros.Ambiente = geral.Homologacao ? 1 : 0;
        parametros.ProLinkURL = ws.Producao.LinkURL;
        parametros.HomLinkURL = ws.Homologacao.LinkURL;
        parametros.xMunicipio = geral.xMunicipio;
        link = MontarLinkNFSe(*NFSe, &parametros);
    }
    NFSe->Link = link.trimmed();
}

} // namespace pellurix::dfe::nfse
