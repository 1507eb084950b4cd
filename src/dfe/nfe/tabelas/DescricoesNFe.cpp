/*
 * Turns coded fields of an NF-e into the fixed Portuguese texts to print. Enumerated values pick
 * their text by a switch, a comparison or their position in a table. Most numeric and textual
 * codes go through one shared template, which looks them up in a table starting at code 1 and
 * otherwise answers with the code as it came plus an "undefined" marker. The functions keep no
 * state between calls, so their order does not matter.
 */
#include "dfe/nfe/tabelas/DescricoesNFe.h"

#include <iterator>

namespace pellurix::dfe::nfe {

namespace {
// Texts of the codes 1 to N, in order.
template <std::size_t N>
QString porCodigo(const char16_t* const (&textos)[N], int codigo, const QString& comoVeio, const QString& naoDefinido)
{
    // The lower bound is tested first, so zero and negative codes never reach the unsigned
    // conversion or the index. With the seven texts of espVeicToDesStr, 7 reads textos[6] and 8
    // falls through.
    if (codigo >= 1 && std::size_t(codigo) <= N)
        return QString::fromUtf16(textos[codigo - 1]);
    // Code and marker are joined without a separator: espVeicToDesStr(8) gives "8NÃO DEFINIDA".
    return comoVeio + naoDefinido;
}

const QString kNaoDefinido = QStringLiteral("NÃO DEFINIDO");
const QString kNaoDefinida = QStringLiteral("NÃO DEFINIDA");

// A code given as text counts as 0 when it is no number.
int numeroDe(const QString& codigo)
{
    bool ok = false;
    // The base is 10, so a leading zero is harmless: "04" gives 4. The 0 for unreadable text lies
    // below the first table entry, which sends porCodigo to its fallback.
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

QString modFreteToDesStr(TdfxModalidadeFrete v, TdfxVersaoDF versao)
{
    const bool antes400 = versao != TdfxVersaoDF::ve400;
    switch (v) {
    case TdfxModalidadeFrete::mfContaEmitente:
        return antes400 ? QStringLiteral("0 - EMITENTE") : QStringLiteral("0 - REMETENTE");
    case TdfxModalidadeFrete::mfContaDestinatario:
        return antes400 ? QStringLiteral("1 - DEST/REM") : QStringLiteral("1 - DESTINATARIO");
    case TdfxModalidadeFrete::mfContaTerceiros:
        return QStringLiteral("2 - TERCEIROS");
    case TdfxModalidadeFrete::mfProprioRemetente:
        return QStringLiteral("3 - PROP/REMT");
    case TdfxModalidadeFrete::mfProprioDestinatario:
        return QStringLiteral("4 - PROP/DEST");
    case TdfxModalidadeFrete::mfSemFrete:
        return QStringLiteral("9 - SEM FRETE");
    }
    // Reached by a value that has no case above; the result is a null string, without any marker.
    return {};
}

QString tpOpToDesStr(TdfxTipoOperacaoVeic v)
{
    // The index is the enumerator's numeric value, not the digit in the text: "0-OUTROS" stands
    // last, at index 3. Reordering either the enumeration or this table breaks the match.
    static constexpr const char16_t* textos[]
        = { u"1-VENDA CONCESSIONÁRIA", u"2-FAT. DIRETO CONS. FINAL", u"3-VENDA DIRETA", u"0-OUTROS" };
    const auto i = std::size_t(v);
    return i < std::size(textos) ? QString::fromUtf16(textos[i]) : QString();
}

QString condVeicToDesStr(TdfxCondicaoVeiculo v)
{
    static constexpr const char16_t* textos[] = { u"1-ACABADO", u"2-INACABADO", u"3-SEMI-ACABADO" };
    // A negative value becomes a huge unsigned one, so the single comparison below covers both
    // ends.
    const auto i = std::size_t(v);
    return i < std::size(textos) ? QString::fromUtf16(textos[i]) : QString();
}

QString tpArmaToDesStr(TdfxTipoArma v)
{
    return v == TdfxTipoArma::taUsoRestrito ? QStringLiteral("1-USO RESTRITO") : QStringLiteral("0-USO PERMITIDO");
}

QString VINToDesStr(const QString& codigo)
{
    if (codigo == QLatin1String("R"))
        return QStringLiteral("R-REMARCADO");
    if (codigo == QLatin1String("N"))
        return QStringLiteral("N-NORMAL");
    // The marker stands alone here, without the code in front; an empty or lowercase code ends
    // here too.
    return kNaoDefinida;
}

QString tpRestToDesStr(int codigo)
{
    // The codes start at 0 and jump from 4 to 9, so they do not fit the gapless tables of
    // porCodigo.
    switch (codigo) {
    case 0:
        return QStringLiteral("0-NÃO HÁ");
    case 1:
        return QStringLiteral("1-ALIENAÇÃO FIDUCIÁRIA");
    case 2:
        return QStringLiteral("2-RESERVA DE DOMICÍLIO");
    case 3:
        return QStringLiteral("3-RESERVA DE DOMÍNIO");
    case 4:
        return QStringLiteral("4-PENHOR DE VEÍCULOS");
    case 9:
        return QStringLiteral("9-OUTRAS");
    default:
        return QString::number(codigo) + kNaoDefinido;
    }
}

QString espVeicToDesStr(int codigo)
{
    static constexpr const char16_t* textos[]
        = { u"01-PASSAGEIRO", u"02-CARGA", u"03-MISTO", u"04-CORRIDA", u"05-TRAÇÃO", u"06-ESPECIAL", u"07-COLEÇÃO" };
    return porCodigo(textos, codigo, QString::number(codigo), kNaoDefinida);
}

QString cCorDENATRANToDesStr(const QString& codigo)
{
    static constexpr const char16_t* textos[] = { u"01-AMARELO", u"02-AZUL", u"03-BEGE", u"04-BRANCA", u"05-CINZA",
        u"06-DOURADA", u"07-GRENÁ", u"08-LARANJA", u"09-MARROM", u"10-PRATA", u"11-PRETA", u"12-ROSA", u"13-ROXA",
        u"14-VERDE", u"15-VERMELHA", u"16-FANTASIA" };
    // The number only selects the entry, while the fallback shows the text as received: "4" and
    // "04" both give "04-BRANCA", and "99" gives "99NÃO DEFINIDA".
    return porCodigo(textos, numeroDe(codigo), codigo, kNaoDefinida);
}

QString tpVeicToDesStr(int codigo)
{
    static constexpr const char16_t* textos[] = { u"01-BICICLETA", u"02-CICLOMOTOR", u"03-MOTONETA", u"04-MOTOCICLETA",
        u"05-TRICICLO", u"06-AUTOMÓVEL", u"07-MICROONIBUS", u"08-ONIBUS", u"09-BONDE", u"10-REBOQUE",
        u"11-SEMI-REBOQUE", u"12-CHARRETE", u"13-CAMIONETA", u"14-CAMINHÃO", u"15-CARROÇA", u"16-CARRO DE MÃO",
        u"17-CAMINHÃO TRATOR", u"18-TRATOR DE RODAS", u"19-TRATOR DE ESTEIRAS", u"20-TRATOR MISTO", u"21-QUADRICICLO",
        u"22-CHASSI/PLATAFORMA", u"23-CAMINHONETE", u"24-SIDE-CAR", u"25-UTILITÁRIO", u"26-MOTOR-CASA" };
    return porCodigo(textos, codigo, QString::number(codigo), kNaoDefinido);
}

QString tpCombToDesStr(const QString& codigo)
{
    static constexpr const char16_t* textos[] = { u"01-ÁLCOOL", u"02-GASOLINA", u"03-DIESEL", u"04-GASOGÊNIO",
        u"05-GÁS METANO", u"06-ELETRICO/F INTERNA", u"07-ELETRICO/F EXTERNA", u"08-GASOLINA/GNC", u"09-ÁLCOOL/GNC",
        u"10-DIESEL / GNC", u"11-VIDE CAMPO OBSERVAÇÃO", u"12-ÁLCOOL/GNV", u"13-GASOLINA/GNV", u"14-DIESEL/GNV",
        u"15-GÁS NATURAL VEICULAR", u"16-ÁLCOOL/GASOLINA", u"17-GASOLINA/ÁLCOOL/GNV", u"18-GASOLINA/ELÉTRICO" };
    return porCodigo(textos, numeroDe(codigo), codigo, kNaoDefinido);
}

} // namespace pellurix::dfe::nfe
