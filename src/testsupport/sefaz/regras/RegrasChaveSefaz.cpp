/*
 * Settles first whether the note came to the right authority, then whether its key is its own. For
 * a virtual authority the numeric state code becomes letters, the letters name the contingency
 * authority, and that name must equal the one in the context. The key is then rebuilt from the
 * note's fields, never taken from its Id, so that digit and Id are both held against the same 43
 * characters. The first rejection ends the run.
 */
#include "testsupport/sefaz/regras/DigitosSefaz.h"
#include "testsupport/sefaz/regras/RegrasSefaz.h"

// The kind of emission the receiving authority takes: a state's own authority none of the virtual contingency
// authorities' kinds, and each of those only its own kind, from the states whose contingency it is (SVC-RS: AM, BA,
// GO, MA, MS, MT, PE and PR; SVC-AN: every other state). Then the access key: its check digit, and the Id made of
// the note's own fields.
namespace pellurix::teste {

namespace {

// A code outside the table gives an empty string, which contingenciaDoEstado answers with SVC-AN.
QString ufDoCodigo(const QString& cUF)
{
    static const QMap<QString, QString> kEstados { { QStringLiteral("11"), QStringLiteral("RO") },
        { QStringLiteral("12"), QStringLiteral("AC") }, { QStringLiteral("13"), QStringLiteral("AM") },
        { QStringLiteral("14"), QStringLiteral("RR") }, { QStringLiteral("15"), QStringLiteral("PA") },
        { QStringLiteral("16"), QStringLiteral("AP") }, { QStringLiteral("17"), QStringLiteral("TO") },
        { QStringLiteral("21"), QStringLiteral("MA") }, { QStringLiteral("22"), QStringLiteral("PI") },
        { QStringLiteral("23"), QStringLiteral("CE") }, { QStringLiteral("24"), QStringLiteral("RN") },
        { QStringLiteral("25"), QStringLiteral("PB") }, { QStringLiteral("26"), QStringLiteral("PE") },
        { QStringLiteral("27"), QStringLiteral("AL") }, { QStringLiteral("28"), QStringLiteral("SE") },
        { QStringLiteral("29"), QStringLiteral("BA") }, { QStringLiteral("31"), QStringLiteral("MG") },
        { QStringLiteral("32"), QStringLiteral("ES") }, { QStringLiteral("33"), QStringLiteral("RJ") },
        { QStringLiteral("35"), QStringLiteral("SP") }, { QStringLiteral("41"), QStringLiteral("PR") },
        { QStringLiteral("42"), QStringLiteral("SC") }, { QStringLiteral("43"), QStringLiteral("RS") },
        { QStringLiteral("50"), QStringLiteral("MS") }, { QStringLiteral("51"), QStringLiteral("MT") },
        { QStringLiteral("52"), QStringLiteral("GO") }, { QStringLiteral("53"), QStringLiteral("DF") } };
    return kEstados.value(cUF);
}

QString contingenciaDoEstado(const QString& uf)
{
    static const QStringList kNoRS { QStringLiteral("AM"), QStringLiteral("BA"), QStringLiteral("GO"),
        QStringLiteral("MA"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PE"), QStringLiteral("PR") };
    return kNoRS.contains(uf) ? QStringLiteral("SVC-RS") : QStringLiteral("SVC-AN");
}

RejeicaoSefaz tipoDeEmissao(const NoSefaz& inf, const ContextoSefaz& c)
{
    const QString tpEmis = inf.txt(QStringLiteral("ide/tpEmis"));
    // An empty name stands for the state's own authority, which refuses just these three kinds and
    // lets the others through.
    if (c.autorizador.isEmpty()) {
        static const QStringList deContingencia { QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("7") };
        if (deContingencia.contains(tpEmis))
            return Rejeicao_Sefaz(570, "Tipo de Emissao 3, 6 ou 7 so e valido nas contingencias SCAN/SVC");
        return {};
    }
    const QString propria = c.autorizador == QLatin1String("SVC-RS") ? QStringLiteral("7") : QStringLiteral("6");
    if (tpEmis != propria)
        return Rejeicao_Sefaz(571, "O tpEmis informado diferente de 6 para SVC-AN ou de 7 para SVC-RS");
    // For example, cUF 35 gives SP and so SVC-AN: sent to SVC-RS with tpEmis 7, the note passes
    // the test above and is refused here.
    if (contingenciaDoEstado(ufDoCodigo(inf.txt(QStringLiteral("ide/cUF")))) != c.autorizador)
        return Rejeicao_Sefaz(114, "SVC desabilitada pela SEFAZ de Origem");
    return {};
}

} // namespace

RejeicaoSefaz Confere_Chave_NFe(const NoSefaz& nfe, const ContextoSefaz& c)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    if (!inf)
        return {};
    if (const RejeicaoSefaz r = tipoDeEmissao(*inf, c))
        return r;
    // Used as text, not parsed: the cuts below rely on the year coming first, so 2025-10 gives 25
    // and 10.
    const QString emissao = inf->txt(QStringLiteral("ide/dhEmi"));
    const QString documento = inf->tem(QStringLiteral("emit/CNPJ")) ? inf->txt(QStringLiteral("emit/CNPJ"))
                                                                    : inf->txt(QStringLiteral("emit/CPF"));
    // Pads with zeros on the left, nNF 123 becoming 000000123, but does not cut a longer value,
    // which would lengthen the key.
    const auto numero = [&](const char* campo, int tamanho) {
        return inf->txt(QLatin1String("ide/") + QLatin1String(campo)).rightJustified(tamanho, QLatin1Char('0'));
    };
    // The widths add up to 43: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8. An 11-digit CPF gets three leading
    // zeros to fill the place of a CNPJ. Order and padding matter, as the check digit weighs each
    // character by its position.
    const QString chave43 = numero("cUF", 2) + emissao.mid(2, 2) + emissao.mid(5, 2)
        + documento.rightJustified(14, QLatin1Char('0')) + numero("mod", 2) + numero("serie", 3) + numero("nNF", 9)
        + numero("tpEmis", 1) + numero("cNF", 8);
    if (QString::number(DV_Chave_Sefaz(chave43)) != inf->txt(QStringLiteral("ide/cDV")))
        return Rejeicao_Sefaz(253, "Digito Verificador da chave de acesso composta invalida");
    // The digit already agrees at this point, so a mismatch lies in the prefix or in the 43
    // characters.
    if (inf->atributos.value(QStringLiteral("Id"))
        != QStringLiteral("NFe") + chave43 + inf->txt(QStringLiteral("ide/cDV")))
        return Rejeicao_Sefaz(502,
            "Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos campos "
            "correspondentes");
    return {};
}

} // namespace pellurix::teste
