/*
 * Writes the signed or unsigned request to void a range of invoice numbers, and reads the answer
 * back. The request derives its identifier from the same fields it then writes as elements, so
 * both must describe the same range. Problems are gathered as alerts in Gerador and do not stop
 * the writing: the text is completed and the result tells whether any alert was raised. The answer
 * is read by moving Leitor from group to group, each read taking its values from the group found
 * last.
 */
#include "dfe/nfe/mensagens/Inutilizacao.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

namespace {
using C = TTipoCampoXML;

// Zero-padded to the width, and cut to its first characters when longer.
QString numero(qint64 valor, int largura)
{
    // The fixed width keeps each part of the identifier in its place: 7 with width 3 gives "007".
    return QString::number(valor).rightJustified(largura, QLatin1Char('0'), true);
}
} // namespace

// Set the fields, Versao and, for a signed request, Signature.URI before calling. The text is left
// in Gerador.ArquivoFormatoXML.
bool TinutNFe::GerarXML()
{
    const QString documento = DocumentoSemMascara(CNPJ);
    // Mato Grosso lets a person void numbers: the CPF takes the place of a CNPJ in the identifier.
    const bool porCPF = cUF == 51 && documento.size() == 11;
    // Widened first so that two digits always come out: 5 becomes 2005 and gives "05", while 24
    // and 2024 both give "24".
    const int ano4 = ano < 100 ? ano + 2000 : ano;
    // The widths add up to 43: "ID" 2, state 2, year 2, document 14, model 2, series 3 and two
    // numbers of 9. A CPF has 11 digits, so "000" before it fills the 14.
    ID = QStringLiteral("ID") + numero(cUF, 2) + QString::number(ano4).right(2)
        + (porCPF ? QStringLiteral("000") + documento : documento) + numero(modelo, 2) + numero(serie, 3)
        + numero(nNFIni, 9) + numero(nNFFin, 9);

    // Text and alerts of an earlier call are dropped, or they would mix with this request and
    // spoil the result.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    Gerador.wGrupo(QStringLiteral("inutNFe xmlns=\"%1\" versao=\"%2\"").arg(kNameSpaceNFe, Versao));
    Gerador.wGrupo(QStringLiteral("infInut Id=\"%1\"").arg(ID));
    // Catches a document with digits missing: a CNPJ of 13 digits gives an identifier of 42.
    if (ID.size() < 43)
        Gerador.wAlerta(
            QStringLiteral("DP04"), QStringLiteral("ID"), {}, QStringLiteral("ID de inutilização inválido"));
    Gerador.wCampo(C::tcTexto, QStringLiteral("DP05"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
        QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(
        C::tcTexto, QStringLiteral("DP06"), QStringLiteral("xServ"), 10, 10, 1, QStringLiteral("INUTILIZAR"));
    Gerador.wCampo(
        C::tcInteiro, QStringLiteral("DP07"), QStringLiteral("cUF"), 2, 2, 1, cUF, QStringLiteral("Código IBGE da UF"));
    if (!ValidarCodigoUF(cUF))
        Gerador.wAlerta(QStringLiteral("DP07"), QStringLiteral("cUF"), QStringLiteral("Código IBGE da UF"),
            QStringLiteral("Conteúdo inválido"));
    // This changes the field itself: after a call with 2024 the object holds 24. A second call
    // still builds the same identifier, as 24 is widened again above.
    if (ano > 2000)
        ano -= 2000;
    Gerador.wCampo(C::tcInteiro, QStringLiteral("DP08"), QStringLiteral("ano"), 2, 2, 1, ano, QStringLiteral("Ano"));
    // The same state as in porCPF, where the document may be of either kind; elsewhere it must be
    // a valid CNPJ.
    if (cUF == 51) {
        Gerador.wCampoCNPJCPF(QStringLiteral("DP09"), QStringLiteral("DP09"), documento);
    } else {
        Gerador.wCampo(C::tcTexto, QStringLiteral("DP09"), QStringLiteral("CNPJ"), 14, 14, 1, documento,
            QStringLiteral("CNPJ(MF)"));
        if (!ValidarCNPJ(documento))
            Gerador.wAlerta(QStringLiteral("DP09"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"),
                QStringLiteral("Conteúdo inválido"));
    }
    Gerador.wCampo(C::tcInteiro, QStringLiteral("DP10"), QStringLiteral("mod"), 2, 2, 1, modelo,
        QStringLiteral("Modelo do Documento Fiscal"));
    Gerador.wCampo(C::tcInteiro, QStringLiteral("DP11"), QStringLiteral("serie"), 1, 3, 1, serie,
        QStringLiteral("Série do Documento Fiscal"));
    Gerador.wCampo(C::tcInteiro, QStringLiteral("DP12"), QStringLiteral("nNFIni"), 1, 9, 1, nNFIni,
        QStringLiteral("Numero inicial"));
    Gerador.wCampo(C::tcInteiro, QStringLiteral("DP13"), QStringLiteral("nNFFin"), 1, 9, 1, nNFFin,
        QStringLiteral("Numero final"));
    // Equal numbers pass, so 10 to 10 voids a single number.
    if (nNFFin < nNFIni)
        Gerador.wAlerta(QStringLiteral("DP13"), QStringLiteral("nNFFin"), QStringLiteral("Numero final"),
            QStringLiteral("O numero final não pode ser menor que o inicial"));
    // Cleaned before it is written, so the limits of 15 and 255 are applied to the text that is
    // really sent.
    const QString justificativa = LimparTextoXML(
        Gerador.Opcoes.RetirarEspacos, xJust, Gerador.Opcoes.RetirarAcentos, QStringLiteral(";"), true);
    Gerador.wCampo(C::tcTexto, QStringLiteral("CP14"), QStringLiteral("xJust"), 15, 255, 1, justificativa,
        QStringLiteral("Justificativa"), false);
    Gerador.wGrupo(QStringLiteral("/infInut"));
    // Without a URI the request goes out unsigned. Signature writes into its own Gerador, so the
    // indentation option is copied first and its text is appended after infInut is closed.
    if (!Signature.URI.isEmpty()) {
        Signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        Signature.GerarXML();
        Gerador.wTexto(Signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.wGrupo(QStringLiteral("/inutNFe"));
    return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetInutNFe::LerXml()
{
    const CamposLeitor c(Leitor);
    try {
        // A voiding file holds the request before the answer.
        if (c.grupo(1, QStringLiteral("inutNFe")))
            Id = c.atributo(QStringLiteral("Id="));
        // infInut is tried when retInutNFe is absent. On failure the other fields keep their old
        // values.
        if (!c.grupo(1, QStringLiteral("retInutNFe")) && !c.grupo(1, QStringLiteral("infInut")))
            return false;
        versao = c.atributo(QStringLiteral("versao="));
        tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        verAplic = c.texto(QStringLiteral("verAplic"));
        cStat = c.inteiro(QStringLiteral("cStat"));
        xMotivo = c.texto(QStringLiteral("xMotivo"));
        cUF = c.inteiro(QStringLiteral("cUF"));
        ano = c.inteiro(QStringLiteral("ano"));
        // Depends on cUF having been read just above.
        CNPJ = cUF == 51 ? c.cnpjCpf() : c.texto(QStringLiteral("CNPJ"));
        mod = c.inteiro(QStringLiteral("mod"));
        serie = c.inteiro(QStringLiteral("serie"));
        nNFIni = c.inteiro(QStringLiteral("nNFIni"));
        nNFFin = c.inteiro(QStringLiteral("nNFFin"));
        dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
        nProt = c.texto(QStringLiteral("nProt"));
        // Done last, because moving to infInut changes the group the other fields are read from.
        if (c.grupo(1, QStringLiteral("infInut")))
            xJust = c.texto(QStringLiteral("xJust"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix::dfe::nfe
