#include "testsupport/sefaz/regras/DigitosSefaz.h"
#include "testsupport/sefaz/regras/RegrasSefaz.h"

// The access key: its check digit, and the Id made of the note's own fields; and the kind of emission this
// authoriser takes (the contingency services' own kinds go to those services).
namespace pellurix::teste {

RejeicaoSefaz Confere_Chave_NFe(const NoSefaz& nfe)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    if (!inf)
        return {};
    static const QStringList deContingencia { QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("7") };
    if (deContingencia.contains(inf->txt(QStringLiteral("ide/tpEmis"))))
        return Rejeicao_Sefaz(570, "Tipo de Emissao 3, 6 ou 7 so e valido nas contingencias SCAN/SVC");
    const QString emissao = inf->txt(QStringLiteral("ide/dhEmi"));
    const QString documento = inf->tem(QStringLiteral("emit/CNPJ")) ? inf->txt(QStringLiteral("emit/CNPJ"))
                                                                    : inf->txt(QStringLiteral("emit/CPF"));
    const auto numero = [&](const char* campo, int tamanho) {
        return inf->txt(QLatin1String("ide/") + QLatin1String(campo)).rightJustified(tamanho, QLatin1Char('0'));
    };
    const QString chave43 = numero("cUF", 2) + emissao.mid(2, 2) + emissao.mid(5, 2)
        + documento.rightJustified(14, QLatin1Char('0')) + numero("mod", 2) + numero("serie", 3) + numero("nNF", 9)
        + numero("tpEmis", 1) + numero("cNF", 8);
    if (QString::number(DV_Chave_Sefaz(chave43)) != inf->txt(QStringLiteral("ide/cDV")))
        return Rejeicao_Sefaz(253, "Digito Verificador da chave de acesso composta invalida");
    if (inf->atributos.value(QStringLiteral("Id"))
        != QStringLiteral("NFe") + chave43 + inf->txt(QStringLiteral("ide/cDV")))
        return Rejeicao_Sefaz(502,
            "Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos campos "
            "correspondentes");
    return {};
}

} // namespace pellurix::teste
