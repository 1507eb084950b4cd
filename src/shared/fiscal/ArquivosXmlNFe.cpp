/*
 * Locates the stored XML files of fiscal notes, reads single values out of them and looks up sales
 * issued in contingency. A search tries the place the caller expects and then the numbered branch
 * folders under the configured Log20 folder. The value readers can start from a sale's key alone:
 * they find the path through the database, hand it back to the caller and read the file. They and
 * the contingency lookups turn exceptions into an empty, false or "0" answer, while
 * Carrega_XML_NFCe throws when it has nothing to load.
 */
#include "shared/fiscal/ArquivosXmlNFe.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/NotasDaVenda.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace pellurix {

namespace {

// Paths are kept with backslashes and pass through caminhoLocal only when the disk is touched. An
// empty path counts as missing.
bool existe(const QString& caminho)
{
    return !caminho.isEmpty() && QFileInfo::exists(plataforma::caminhoLocal(caminho));
}

// An empty folder becomes a lone backslash, not an empty text.
QString comBarra(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('\\')) ? pasta : pasta + QLatin1Char('\\');
}

// The first branch folder under the Log20 folder that holds the file; empty when none.
QString pastaFilialCom(const QString& pastaLog20, const QString& arquivo)
{
    // The lowest branch number wins when several folders hold the file; a file found nowhere costs
    // 99 disk checks.
    for (int filial = 1; filial <= 99; ++filial) {
        const QString pasta = Pasta_XML_Filial(pastaLog20, filial);
        if (existe(pasta + arquivo))
            return pasta;
    }
    return {};
}

// The caller's folder comes back just as it was given, perhaps without a final backslash, while a
// branch folder ends with one.
void localizaPasta(const QString& pasta, const QString& arquivo, const QString& pastaLog20, QString& encontrada)
{
    encontrada = existe(comBarra(pasta) + arquivo) ? pasta : pastaFilialCom(pastaLog20, arquivo);
}

// A file that cannot be opened reads as an empty text, the same as an empty file.
QString leTexto(const QString& caminho)
{
    QFile f(plataforma::caminhoLocal(caminho));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// One value of a stored NF-e, inside infProt and, when empty there, inside retEnviNFe.
void valorXmlNFe(
    QString& caminho, const QString& chaveVenda, const QString& abertura, const QString& fechamento, QString& valor)
{
    valor.clear();
    if (caminho.isEmpty() && chaveVenda.isEmpty())
        return;
    try {
        // Fills the caller's variable, so that reading another value of the same sale can skip the
        // query and the search.
        if (caminho.isEmpty())
            Caminho_XML_NFe_Venda(chaveVenda, caminho);
        if (!existe(caminho))
            return;
        const QString xml = leTexto(caminho);
        Extrai_Texto_Entre_Duplo(
            QStringLiteral("<infProt>"), QStringLiteral("</infProt>"), abertura, fechamento, xml, valor);
        // The opening tag is given without its closing bracket so that it matches whatever
        // attributes follow the name.
        if (valor.isEmpty())
            Extrai_Texto_Entre_Duplo(
                QStringLiteral("<retEnviNFe"), QStringLiteral("</retEnviNFe>"), abertura, fechamento, xml, valor);
    } catch (const std::exception&) {
        // The caller sees an empty value whether the search failed or the tag is absent.
        valor.clear();
    }
}

// The columns and the extra condition become part of the statement's text, so callers pass fixed
// text there; the order number is bound as a parameter.
QSqlQuery contingencia(const QString& coluna, const QString& numeroPedido, const QString& condicao)
{
    return Executa_Select(QStringLiteral("SELECT %1 FROM VEN_BASIC VB JOIN VEN_NF NF ON NF.CHAVE_TABELA = "
                                         "VB.CHAVE_TABELA WHERE VB.ORIGEM_DOC = ? %2 AND TP_EMISS = 9")
                              .arg(coluna, condicao),
        { numeroPedido });
}

} // namespace

// The branch number is padded to two digits: folder "C:\Log20" and branch 3 give
// "C:\Log20\XmlDestinatario_Filial03\".
QString Pasta_XML_Filial(const QString& pastaLog20, int filial)
{
    return comBarra(pastaLog20) + QStringLiteral("XmlDestinatario_Filial")
        + QString::number(filial).rightJustified(2, QLatin1Char('0')) + QLatin1Char('\\');
}

// A path that exists is returned without looking at the access key. Otherwise the file is sought
// by the name made from the key, and the result is empty when no branch has it.
void Localiza_XML_NFe(const QString& caminho, const QString& chaveAcesso, QString& encontrado)
{
    if (existe(caminho)) {
        encontrado = caminho;
        return;
    }
    const QString arquivo = chaveAcesso + QStringLiteral("-nfe.xml");
    const QString pasta = pastaFilialCom(pastasFiscais().sPastaNFeLog20, arquivo);
    encontrado = pasta.isEmpty() ? QString() : pasta + arquivo;
}

void Localiza_Pasta_XML_NFe_NFSe(const QString& pasta, const QString& chaveAcesso, bool nfse, QString& encontrada)
{
    // The flag must choose the suffix and the Log20 folder together, since the two kinds of note
    // are searched under separate settings.
    localizaPasta(pasta, chaveAcesso + (nfse ? QStringLiteral("-nfse.xml") : QStringLiteral("-nfe.xml")),
        nfse ? pastasFiscais().sPastaNFSeLog20 : pastasFiscais().sPastaNFeLog20, encontrada);
}

void Localiza_Pasta_XML_NFCe(const QString& pasta, const QString& chaveAcesso, QString& encontrada)
{
    localizaPasta(pasta, chaveAcesso + QStringLiteral("-nfce.xml"), pastasFiscais().sPastaNFCeLog20, encontrada);
}

// The path stays empty when the sale has no note, the note has no access key yet, or the file is
// nowhere to be found.
void Caminho_XML_NFe_Venda(const QString& chaveVenda, QString& caminho)
{
    caminho.clear();
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NF.CHAVE_NFE, VB.FILIAL FROM VEN_NF NF JOIN VEN_BASIC VB "
                                                "ON VB.CHAVE_TABELA = NF.CHAVE_TABELA WHERE NF.CHAVE_TABELA = ?"),
        { Somente_Numeros_Zeros(chaveVenda, 0).toLongLong() });
    if (!q.next())
        return;
    const QString chaveAcesso = aparar(q.value(0).toString());
    if (chaveAcesso.isEmpty())
        return;
    // The folder of the sale's own branch is tried first; the other branches are searched only
    // when the file is not there.
    Localiza_XML_NFe(
        Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, q.value(1).toInt()) + chaveAcesso + QStringLiteral("-nfe.xml"),
        chaveAcesso, caminho);
}

QString Carrega_XML_NFCe(const QString& chaveAcesso, const QString& pastaNFe, bool autorizada)
{
    // Exactly a key, without blanks around it: anything else would name another file than a document's.
    if (chaveAcesso.isEmpty() || Chave_Acesso_Valida(chaveAcesso) != chaveAcesso)
        throw Erro(QStringLiteral("Chave de acesso da NFC-e inválida: \"%1\". O arquivo XML não foi procurado.")
                       .arg(chaveAcesso));
    const QString sufixo = autorizada ? QStringLiteral("-nfce.xml") : QStringLiteral("-nfce-contingencia.xml");
    const QString primeiro = comBarra(pastaNFe) + chaveAcesso + sufixo;
    // The file may be named by the key alone or with "NFe" before it. The first that exists is
    // loaded, and the error names only the first form.
    for (const QString& candidato : { primeiro, comBarra(pastaNFe) + QStringLiteral("NFe") + chaveAcesso + sufixo }) {
        if (existe(candidato))
            return leTexto(candidato);
    }
    throw Erro(
        QStringLiteral("Nao foi possivel encontrar o arquivo XML %1 .Verifique se NFe esta autorizada.").arg(primeiro));
}

// The path is both input and output: given empty, it is found from the sale's key and returned to
// the caller.
void Protocolo_XML_NFe(QString& caminho, const QString& chaveVenda, QString& valor)
{
    valorXmlNFe(caminho, chaveVenda, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"), valor);
}

void Motivo_XML_NFe(QString& caminho, const QString& chaveVenda, QString& valor)
{
    valorXmlNFe(caminho, chaveVenda, QStringLiteral("<xMotivo>"), QStringLiteral("</xMotivo>"), valor);
}

void Status_XML_NFe(QString& caminho, const QString& chaveVenda, QString& valor)
{
    valorXmlNFe(caminho, chaveVenda, QStringLiteral("<cStat>"), QStringLiteral("</cStat>"), valor);
}

bool NFe_Habilitada()
{
    // Any setting other than a capital "S", a missing one included, leaves the electronic note
    // off.
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_HABILITADA")) == QLatin1String("S");
}

// False also covers a query that failed, so it does not prove that no contingency note exists.
bool Existe_NFCe_Contingencia(const QString& numeroPedido)
{
    try {
        return contingencia(QStringLiteral("NF.TP_EMISS"), numeroPedido, {}).next();
    } catch (const std::exception&) {
        return false;
    }
}

bool Existe_NFCe_Contingencia_Autorizada(const QString& numeroPedido)
{
    try {
        // Status 100 is the tax authority's code for an authorised note.
        return contingencia(QStringLiteral("NF.TP_EMISS"), numeroPedido, QStringLiteral("AND NF.STATUS_NF = '100'"))
            .next();
    } catch (const std::exception&) {
        return false;
    }
}

void Chave_NFCe_Contingencia_Pendente(const QString& numeroPedido, QString& chaveVenda)
{
    // "0" tells the caller there is no pending note. It is set before the query and again after an
    // exception.
    chaveVenda = QStringLiteral("0");
    try {
        // Its number goes to the note issued again: only a note the authority rejected or has not settled yet gives
        // it. An authorised, cancelled, voided or denied note spent its number there, and an abandoned one is to be
        // cancelled or voided; issuing either again would put a second note on that number.
        QSqlQuery q = contingencia(QStringLiteral("VB.CHAVE_TABELA, VB.TIPO_DOC, VB.CANCELADO, VB.NR_PED_ORC_OS, "
                                                  "NF.STATUS_NF, NF.NFE_ENVIADA"),
            numeroPedido, QStringLiteral("AND NF.STATUS_NF <> '100'"));
        while (q.next()) {
            // The fields are read by position, so the column list above must keep its order: type,
            // cancelled mark, order number, status and sent mark.
            const SituacaoNota situacao = Situacao_Nota(
                textoDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3), textoDoCampo(q, 4), textoDoCampo(q, 5));
            if (situacao == SituacaoNota::Rejeitada || situacao == SituacaoNota::Contingencia
                || situacao == SituacaoNota::Incerta || situacao == SituacaoNota::NaoEnviada) {
                // The first note that qualifies is taken, in whatever order the database returns
                // the rows.
                chaveVenda = q.value(0).toString();
                return;
            }
        }
    } catch (const std::exception&) {
        chaveVenda = QStringLiteral("0");
    }
}

} // namespace pellurix
