/*
 * Builds an XML document by appending to ArquivoFormatoXML and, when a TXT layout is loaded, fills
 * the TXT records in the same pass. wGrupo opens and closes elements and moves the shared IDNivel,
 * TagNivel and indentation level. wCampo formats a value through campo::formatar, records its
 * alerts and then writes the element. Alerts and TXT fields take their place from that shared
 * state, so a group must be opened before its fields are written and closed after them.
 */
#include "dfe/core/xml/Gerador.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/core/xml/CampoXML.h"
#include "shared/texto/Texto.h"

#include <QRegularExpression>

namespace pellurix::dfe {

namespace {
// Lists of tag beginnings, each entry preceded by "|".
bool casaComLista(const QString& tag, const QString& lista)
{
    if (lista.isEmpty())
        return false;
    // Entries match by beginning and by case: "|obs" takes in "obsCont" but not the closing
    // "/obsCont". The empty entry before the leading bar is skipped, since every tag begins with
    // an empty text.
    for (const QStringView entrada : QStringView(lista).split(u'|'))
        if (!entrada.isEmpty() && QStringView(tag).startsWith(entrada))
            return true;
    return false;
}

struct Tipo {
    campo::Forma forma;
    int casas;
};

// casas matters only to F::Decimal; the other kinds carry 0, which formatar does not use.
Tipo tipoDoCampo(TTipoCampoXML t)
{
    using F = campo::Forma;
    using T = TTipoCampoXML;
    switch (t) {
    case T::tcTexto:
        return { F::Texto, 0 };
    case T::tcInteiro:
        return { F::Inteiro, 0 };
    case T::tcData:
        return { F::Data, 0 };
    case T::tcDataHora:
        return { F::DataHora, 0 };
    case T::tcDigitos:
        return { F::Digitos, 0 };
    case T::tcDec2:
        return { F::Decimal, 2 };
    case T::tcDec3:
        return { F::Decimal, 3 };
    case T::tcDec4:
        return { F::Decimal, 4 };
    case T::tcDec5:
        return { F::Decimal, 5 };
    case T::tcDec6:
        return { F::Decimal, 6 };
    case T::tcDec8:
        return { F::Decimal, 8 };
    case T::tcDec10:
        return { F::Decimal, 10 };
    case T::tcDec1:
        return { F::Decimal, 1 };
    case T::tcHora:
        return { F::Hora, 0 };
    case T::tcDataCompacta:
        return { F::DataCompacta, 0 };
    case T::tcHoraCompacta:
        return { F::HoraCompacta, 0 };
    case T::tcDataBR:
        return { F::DataBR, 0 };
    case T::tcDataHoraCompacta:
        return { F::DataHoraCompacta, 0 };
    case T::tcLogico:
        return { F::Logico, 0 };
    case T::tcTextoBruto:
        return { F::TextoBruto, 0 };
    case T::tcNumeroTexto:
        return { F::NumeroTexto, 0 };
    case T::tcInteiro64:
        return { F::Inteiro64, 0 };
    case T::tcDec7:
    case T::tcDataDDMMAAAA:
        break;
    }
    return { F::Nenhuma, 0 };
}
} // namespace

QString TGerador::identacao() const
{
    const int espacos = Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao;
    // The level can fall below zero, because TagsSemIdentacao lowers it further, and then no
    // blanks are written.
    return espacos > 0 ? QString(espacos, QLatin1Char(' ')) : QString();
}

void TGerador::novaLinha()
{
    ArquivoFormatoXML += QLatin1String("\r\n");
}

void TGerador::wGrupo(const QString& tag, const QString& id, bool identar)
{
    const bool fechamento = tag.startsWith(QLatin1Char('/'));
    // The prefix goes after the slash: "/det" with "ns2:" becomes "/ns2:det".
    const QString texto = fechamento ? QLatin1Char('/') + Prefixo + tag.mid(1) : Prefixo + tag;
    // Set on closing as well: a closing call without an id leaves it empty, and abrirRegistrosTXT
    // then opens nothing.
    IDNivel = id.toUpper();
    if (modoTXT()) {
        // The records must exist before the attribute is filled in, since preencherTXT only
        // changes lines already in the TXT.
        abrirRegistrosTXT();
        // An attribute of the group tag fills its placeholder as a field would.
        static const QRegularExpression atributo(QStringLiteral("= ?\""));
        if (texto.contains(atributo)) {
            const qsizetype aspa1 = texto.indexOf(QLatin1Char('"'));
            const qsizetype aspa2 = texto.indexOf(QLatin1Char('"'), aspa1 + 1);
            const qsizetype espaco = texto.indexOf(QLatin1Char(' '));
            const qsizetype igualNome = texto.indexOf(QLatin1Char('='));
            // In det nItem="1" the space is at 3, the equals sign at 9 and the quotes at 10 and
            // 12, which gives the field nItem and the content 1. Only the first attribute is read.
            if (aspa2 > aspa1 && espaco >= 0 && igualNome > espaco)
                preencherTXT(texto.mid(espaco + 1, igualNome - espaco - 1), texto.mid(aspa1 + 1, aspa2 - aspa1 - 1));
        }
    }

    if (!casaComLista(texto, TagsForaDoNivel)) {
        if (!fechamento) {
            TagNivel += QLatin1Char('<') + texto + QLatin1Char('>');
        } else if (texto.mid(1, 3) == QLatin1String("det")) {
            // The item group always carries nItem, so its opening text never matches the closing one.
            const qsizetype p = TagNivel.indexOf(QLatin1String("<det"));
            if (p >= 0)
                TagNivel.truncate(p);
        } else {
            const QString aberto = QLatin1Char('<') + texto.mid(1) + QLatin1Char('>');
            const qsizetype p = TagNivel.indexOf(aberto);
            if (p >= 0)
                TagNivel.remove(p, aberto.size());
        }
    }

    // The level drops before a closing tag is written and rises after an opening one, so both tags
    // of a group stand in the same column.
    if (identar && fechamento)
        --Opcoes.NivelIdentacao;
    if (casaComLista(texto, TagsSemIdentacao))
        --Opcoes.NivelIdentacao;

    if (Opcoes.IdentarXML) {
        ArquivoFormatoXML += identacao() + QLatin1Char('<') + texto + QLatin1Char('>');
        novaLinha();
    } else {
        ArquivoFormatoXML += QLatin1Char('<') + texto + QLatin1Char('>');
    }

    if (identar && !fechamento)
        ++Opcoes.NivelIdentacao;
}

void TGerador::wCampo(TTipoCampoXML tipo, const QString& id, const QString& tag, int minimo, int maximo,
    int ocorrencias, const QVariant& valor, const QString& descricao, bool parseTexto, const QString& atributo)
{
    // A negative occurrence switches the field off altogether, its alerts included.
    if (ocorrencias < 0)
        return;
    const QString idCampo = aparar(id);
    QString atributos = aparar(atributo);
    const QString nome = Prefixo + aparar(tag);

    const Tipo t = tipoDoCampo(tipo);
    // minimo and maximo are this method's own copies, and formatar raises them for decimals. With
    // tcDec2 and a maximum of 5 the limit becomes 6, so "123.45" passes the check below, which
    // must therefore come second.
    const campo::Formatado f = campo::formatar(
        t.forma, t.casas, valor, ocorrencias, minimo, maximo, { Opcoes.DecimalChar, Opcoes.SuprimirDecimais });
    if (f.digitosInvalidos)
        wAlerta(idCampo, nome, descricao, QStringLiteral("Conteúdo inválido"));
    wAlerta(idCampo, nome, descricao, campo::mensagemDeTamanho(f, valor, minimo, maximo, ocorrencias, false));

    // The alerts are already recorded, and both outputs are skipped. wGrupo does not look at this
    // option and still writes its tags.
    if (Opcoes.SomenteValidar)
        return;
    // An empty value is sent too: its placeholder shrinks to a bare "|", and the record no longer
    // counts as untouched in FinalizarTXT.
    if (modoTXT())
        preencherTXT(nome, f.vazio ? QString() : f.texto);
    if (!atributos.isEmpty())
        atributos.prepend(QLatin1Char(' '));

    if (ocorrencias == 1 && f.vazio) {
        // The indented form leaves the attribute out.
        const QString abertura = QLatin1Char('<') + nome + (Opcoes.IdentarXML ? QString() : atributos);
        const QString vazio = Opcoes.TagVaziaNoFormatoResumido
            ? abertura + QLatin1String("/>")
            : abertura + QLatin1String("></") + nome + QLatin1Char('>');
        if (Opcoes.IdentarXML)
            ArquivoFormatoXML += identacao();
        ArquivoFormatoXML += vazio;
        if (Opcoes.IdentarXML)
            novaLinha();
        return;
    }
    // A required empty field has already returned above; an optional empty one fails this test and
    // leaves no element.
    if (ocorrencias == 1 || !f.vazio) {
        if (Opcoes.IdentarXML)
            ArquivoFormatoXML += identacao();
        // Appended piece by piece: the document grows in place, with no temporary text per element.
        ArquivoFormatoXML += QLatin1Char('<');
        ArquivoFormatoXML += nome;
        ArquivoFormatoXML += atributos;
        ArquivoFormatoXML += QLatin1Char('>');
        // With parseTexto off the text goes in unescaped, so the caller must pass content that is
        // already valid XML.
        if (parseTexto)
            AnexarTextoLimpoXML(
                ArquivoFormatoXML, Opcoes.RetirarEspacos, f.texto, Opcoes.RetirarAcentos, Opcoes.QuebraLinha, true);
        else
            ArquivoFormatoXML += f.texto;
        ArquivoFormatoXML += QLatin1String("</");
        ArquivoFormatoXML += nome;
        ArquivoFormatoXML += QLatin1Char('>');
        if (Opcoes.IdentarXML)
            novaLinha();
    }
}

void TGerador::wCampoCNPJCPF(
    const QString& idCNPJ, const QString& idCPF, const QString& valor, bool obrigatorio, bool preencherZeros)
{
    const campo::CNPJCPF d = campo::prepararCNPJCPF(valor, obrigatorio, preencherZeros);
    const QString tag = d.cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    const QString& id = d.cnpj ? idCNPJ : idCPF;
    // The minimum of 0 keeps wCampo from reporting an absent or short number; the alerts on
    // validity come from prepararCNPJCPF's result below.
    wCampo(TTipoCampoXML::tcTexto, id, tag, 0, d.cnpj ? 14 : 11, obrigatorio ? 1 : 0, d.numero);
    if (d.documentoInvalido)
        wAlerta(id, tag, tag, QStringLiteral("Conteúdo inválido"));
    if (d.tamanhoInvalido)
        wAlerta(idCNPJ + QLatin1Char('-') + idCPF, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"),
            QStringLiteral("Conteúdo inválido"));
}

void TGerador::wCampoCNPJ(const QString& id, const QString& valor, int codigoPais, bool obrigatorio)
{
    if (codigoPais != 1058) {
        // Required with sizes of 0, so the empty element is written and no alert is raised.
        wCampo(TTipoCampoXML::tcTexto, id, QStringLiteral("CNPJ"), 0, 0, 1, QString());
        return;
    }
    const QString numero = DocumentoSemMascara(valor);
    // Unlike wCampoCNPJCPF this does not pad with zeros: a number of 13 digits is written as it is
    // and gets a size alert.
    wCampo(TTipoCampoXML::tcDigitos, id, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, numero,
        QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJ(numero))
        wAlerta(id, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
}

void TGerador::wTexto(const QString& texto)
{
    // TagNivel and the indentation level do not change, so groups inside this text never show in
    // the path of later alerts.
    ArquivoFormatoXML += texto;
}

void TGerador::wAlerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem)
{
    // One field can add several lines: "12a" as tcDigitos with a minimum of 14 is reported once
    // for its content and once for its size.
    const QString linha = campo::linhaDeAlerta(Opcoes.FormatoAlerta, TagNivel, id, tag, descricao, mensagem);
    if (!linha.isEmpty())
        ListaDeAlertas.append(linha);
}

} // namespace pellurix::dfe
