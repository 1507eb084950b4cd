/*
 * Builds the XML request to the distribution service in the object's own Gerador. The outer group,
 * the key's tag names and the cUFAutor switch come from the constructor, so one routine serves
 * services whose requests differ in these points. GerarXML writes exactly one of three queries,
 * and FormatarNSU brings both the single NSU and the last NSU to the same fixed width.
 */
#include "dfe/nfe/distribuicao/DistDFeInt.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"

namespace pellurix::dfe::nfe {

QString FormatarNSU(const QString& nsu)
{
    bool ok = false;
    qint64 valor = nsu.trimmed().toLongLong(&ok);
    // An empty text, a negative number or one above the 32-bit limit ends as fifteen zeros, while
    // "123" becomes "000000000000123".
    if (!ok || valor < 0 || valor > 2147483647)
        valor = 0;
    return QString::number(valor).rightJustified(15, QLatin1Char('0'));
}

bool TDistDFeInt::GerarXML()
{
    using C = TTipoCampoXML;
    // Text and alerts of an earlier call must go first, because the result below depends on the
    // alert list being empty.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    if (!TagGrupoMsg.isEmpty())
        Gerador.wGrupo(TagGrupoMsg);
    Gerador.wGrupo(QStringLiteral("distDFeInt %1 versao=\"%2\"").arg(Namespace, Versao));
    Gerador.wCampo(C::tcTexto, QStringLiteral("A03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
        QStringLiteral("Identificação do Ambiente"));
    if (GerarcUFAutor && cUFAutor != 0)
        Gerador.wCampo(C::tcInteiro, QStringLiteral("A04"), QStringLiteral("cUFAutor"), 2, 2, 0, cUFAutor,
            QStringLiteral("Sigla da UF"));
    Gerador.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), CNPJCPF);
    if (!NSU.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("consNSU"));
        Gerador.wCampo(C::tcTexto, QStringLiteral("A10"), QStringLiteral("NSU"), 1, 15, 1, FormatarNSU(NSU),
            QStringLiteral("NSU específico"));
        Gerador.wGrupo(QStringLiteral("/consNSU"));
    } else if (!chDFe.isEmpty()) {
        Gerador.wGrupo(TagConsChDFe);
        Gerador.wCampo(C::tcTexto, QStringLiteral("A12"), TagchDFe, 44, 44, 1, chDFe, QStringLiteral("Chave do DFe"));
        // A key that fails the check is still written; the alert it leaves makes the method return
        // false.
        if (!ValidarChave(chDFe))
            Gerador.wAlerta(QStringLiteral("A12"), TagchDFe, QStringLiteral("Chave do DFe"),
                QStringLiteral("Chave do DFe inválida"));
        Gerador.wGrupo(QLatin1Char('/') + TagConsChDFe);
    } else {
        Gerador.wGrupo(QStringLiteral("distNSU"));
        Gerador.wCampo(C::tcTexto, QStringLiteral("A08"), QStringLiteral("ultNSU"), 1, 15, 1, FormatarNSU(ultNSU),
            QStringLiteral("Último NSU recebido pela Empresa"));
        Gerador.wGrupo(QStringLiteral("/distNSU"));
    }
    Gerador.wGrupo(QStringLiteral("/distDFeInt"));
    if (!TagGrupoMsg.isEmpty())
        Gerador.wGrupo(QLatin1Char('/') + TagGrupoMsg);
    return Gerador.ListaDeAlertas.isEmpty();
}

} // namespace pellurix::dfe::nfe
