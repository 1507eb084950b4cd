/*
 * Builds XML field elements from typed values and reads typed content back. For writing, the field
 * kind selects a formatting shape, the formatter returns text and flags, alerts are recorded from
 * them, and only then is an element created or withheld. Elements come from the writer's own
 * document and are returned unattached, so the writer has to outlive them.
 */
#include "dfe/core/xml/XmlWriter.h"

#include "dfe/core/xml/CampoXML.h"

namespace pellurix::dfe {

namespace {
// The casas value is the number of decimal places and is nonzero only for the Decimal shape.
struct Tipo {
    campo::Forma forma;
    int casas;
};

Tipo tipoDoCampo(TDfxTipoCampo t)
{
    using F = campo::Forma;
    using T = TDfxTipoCampo;
    switch (t) {
    case T::txTexto:
        return { F::Texto, 0 };
    case T::txInteiro:
        return { F::Inteiro, 0 };
    case T::txInteiro64:
        return { F::Inteiro64, 0 };
    case T::txData:
        return { F::Data, 0 };
    case T::txDataHora:
        return { F::DataHora, 0 };
    case T::txDigitos:
        return { F::Digitos, 0 };
    case T::txDec2:
        return { F::Decimal, 2 };
    case T::txDec3:
        return { F::Decimal, 3 };
    case T::txDec4:
        return { F::Decimal, 4 };
    case T::txDec5:
        return { F::Decimal, 5 };
    case T::txDec6:
        return { F::Decimal, 6 };
    case T::txDec7:
        return { F::Decimal, 7 };
    case T::txDec8:
        return { F::Decimal, 8 };
    case T::txDec10:
        return { F::Decimal, 10 };
    case T::txHora:
        return { F::Hora, 0 };
    case T::txDataCompacta:
        return { F::DataCompacta, 0 };
    case T::txHoraCompacta:
        return { F::HoraCompacta, 0 };
    case T::txDataBR:
        return { F::DataBR, 0 };
    case T::txLogico:
        return { F::Logico, 0 };
    case T::txTextoBruto:
        return { F::TextoBruto, 0 };
    case T::txNumeroTexto:
        return { F::NumeroTexto, 0 };
    // The read-only kinds have no written shape and leave the switch to get Forma::Nenhuma.
    case T::txDataLeitura:
    case T::txDataMesDiaAno:
        break;
    }
    return { F::Nenhuma, 0 };
}

const TDfxXmlNode* filho(const TDfxXmlNode* elemento, const QString& nome)
{
    return elemento ? elemento->Children().Find(nome) : nullptr;
}
} // namespace

TDfxXmlWriter::TDfxXmlWriter(std::unique_ptr<TDfxXmlWriterOptions> opcoes)
    : m_opcoes(opcoes ? std::move(opcoes) : std::make_unique<TDfxXmlWriterOptions>())
    , m_documento(std::make_unique<TDfxXmlDocument>())
{
    // Assignment replaces the document's default flags, so the output is not indented, has no XML
    // declaration, and writes an empty element as "<a></a>".
    m_documento->SaveOptions = xsoNoDecl | xsoNoEmptyTags;
}

TDfxXmlWriter::~TDfxXmlWriter() = default;

// The member Prefixo goes into the element name, while the parameter prefixo belongs to the
// namespace declaration. With Prefixo "ns1", the name "Rps" becomes "ns1:Rps".
std::unique_ptr<TDfxXmlNode> TDfxXmlWriter::CreateElement(
    const QString& nome, const QString& namespaceURI, const QString& prefixo)
{
    const QString nomeCompleto = Prefixo.isEmpty() ? nome : Prefixo + QLatin1Char(':') + nome;
    return m_documento->CreateElement(nomeCompleto, namespaceURI, prefixo);
}

std::unique_ptr<TDfxXmlNode> TDfxXmlWriter::AddNode(TDfxTipoCampo tipo, const QString& id, const QString& tag,
    int minimo, int maximo, int ocorrencias, const QVariant& valor, const QString& descricao, bool parseTexto,
    const QString& atributo)
{
    // A negative occurrence skips the field before formatting, so it records no alert either.
    if (ocorrencias < 0)
        return nullptr;
    const QString idCampo = id.trimmed();
    const QString nome = tag.trimmed();
    const QString atributos = atributo.trimmed();
    const Tipo t = tipoDoCampo(tipo);
    const campo::Formatado f = campo::formatar(
        t.forma, t.casas, valor, ocorrencias, minimo, maximo, { m_opcoes->DecimalChar, m_opcoes->SuprimirDecimais });
    if (f.digitosInvalidos)
        wAlerta(idCampo, nome, descricao, QStringLiteral("Conteúdo inválido"));
    wAlerta(idCampo, nome, descricao, campo::mensagemDeTamanho(f, valor, minimo, maximo, ocorrencias, true));

    // Placed after both alert calls, so a validation run records the same alerts as a writing run.
    if (m_opcoes->SomenteValidar)
        return nullptr;
    // A mandatory empty field still yields its element, without content or attribute. With any
    // other count, such as 0 or 2, an empty value yields null.
    if (ocorrencias == 1 && f.vazio)
        return CreateElement(nome);
    if (ocorrencias != 1 && f.vazio)
        return nullptr;
    std::unique_ptr<TDfxXmlNode> elemento = CreateElement(nome);
    // setContent reads entity references, so with parseTexto off the caller has to supply text
    // that is already escaped, or a CDATA section.
    elemento->setContent(parseTexto
            ? FiltrarTextoXML(m_opcoes->RetirarEspacos, f.texto, m_opcoes->RetirarAcentos, m_opcoes->QuebraLinha, true)
            : f.texto);
    // Splits at the first "=": "versao=1.00" gives igual 6, name "versao" and value "1.00".
    // Without "=", igual is -1, left() returns the whole text as the name, and the value is empty.
    if (!atributos.isEmpty()) {
        const qsizetype igual = atributos.indexOf(QLatin1Char('='));
        elemento->SetAttribute(
            atributos.left(igual).trimmed(), igual < 0 ? QString() : atributos.mid(igual + 1).trimmed());
    }
    return elemento;
}

// prepararCNPJCPF decides the tag, and with it the id and the maximum of 14 or 11 characters. The
// element is built before the document checks, so a number that raises their alerts can still be
// returned.
std::unique_ptr<TDfxXmlNode> TDfxXmlWriter::AddNodeCNPJCPF(
    const QString& idCNPJ, const QString& idCPF, const QString& numero, bool obrigatorio, bool preencherZeros)
{
    const campo::CNPJCPF d = campo::prepararCNPJCPF(numero, obrigatorio, preencherZeros);
    const QString tag = d.cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    const QString& id = d.cnpj ? idCNPJ : idCPF;
    std::unique_ptr<TDfxXmlNode> elemento
        = AddNode(TDfxTipoCampo::txTexto, id, tag, 0, d.cnpj ? 14 : 11, obrigatorio ? 1 : 0, d.numero);
    if (d.documentoInvalido)
        wAlerta(id, tag, tag, QStringLiteral("Conteúdo inválido"));
    // This alert joins both ids: "C02" and "C03" are reported as "C02-C03".
    if (d.tamanhoInvalido)
        wAlerta(idCNPJ + QLatin1Char('-') + idCPF, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"),
            QStringLiteral("Conteúdo inválido"));
    return elemento;
}

void TDfxXmlWriter::wAlerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem)
{
    // This writer keeps no path of open groups: "%TAGNIVEL%" stays in the line as it is.
    const QString linha = campo::linhaDeAlerta(m_opcoes->FormatoAlerta, std::nullopt, id, tag, descricao, mensagem);
    // An empty line is not recorded, which lets AddNode pass on the size message without testing
    // it first.
    if (!linha.isEmpty())
        ListaDeAlertas.append(linha);
}

TDfxXmlReader::~TDfxXmlReader() = default;

QVariant TDfxXmlReader::ObterConteudo(const TDfxXmlNode* elemento, TDfxTipoCampo tipo) const
{
    return ObterConteudoTag(elemento, tipo);
}

// A CNPJ that is not blank wins when both children exist, and it is returned untrimmed by this
// method. The children are matched by exact Name.
QString TDfxXmlReader::ObterCNPJCPF(const TDfxXmlNode* elemento) const
{
    const QString cnpj = ObterConteudoTag(filho(elemento, QStringLiteral("CNPJ")), TDfxTipoCampo::txTexto).toString();
    if (!cnpj.trimmed().isEmpty())
        return cnpj;
    return ObterConteudoTag(filho(elemento, QStringLiteral("CPF")), TDfxTipoCampo::txTexto).toString();
}

} // namespace pellurix::dfe
