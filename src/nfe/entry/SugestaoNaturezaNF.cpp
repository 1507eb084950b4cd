/*
 * Proposes the CST or CSOSN of the item being edited from its nature of operation, and swaps CSOSN
 * 101 and 102 in the rows already entered when the recipient's registration calls for the other
 * one. The company's regime decides which of the two fields is filled. The swap is limited to the
 * issuers of Emitentes_Troca_CSOSN and asks the operator first. The last function checks a typed
 * CST and falls back to a chooser.
 */
#include "nfe/entry/SugestaoNaturezaNF.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/CombinacoesImpostosNF.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

QString somenteDigitosSugestao(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

void aplicaCodigoSugerido(NotaEntrada& nota, bool simples, const QString& codigo)
{
    if (simples)
        nota.editor.csosn = CSOSN_Sugerido(nota, codigo, false);
    else
        nota.editor.cst = QStringLiteral("0") + codigo;
}

// Only the configured number is stripped of punctuation, so the entries of the list must be bare
// digits to match. A blank number matches nobody.
bool firmaDaTroca()
{
    const QString empresa = somenteDigitosSugestao(Config_NF(QStringLiteral("EMPRESA-CGC")));
    return !empresa.isEmpty() && Emitentes_Troca_CSOSN().contains(empresa);
}

void trocaCSOSN(NotaEntrada& nota, const QString& de, const QString& para)
{
    for (ItemNF& item : nota.itens)
        if (item.CSOSN.trimmed() == de)
            item.CSOSN = para;
}

} // namespace

// One code in the list is applied and locks the field. Of several, an entry takes the first and
// stays open to change: "00|20" gives "000". An exit takes the product's own code instead.
SugestaoNatureza Sugere_CST_CSOSN_Pela_Natureza(NotaEntrada& nota)
{
    SugestaoNatureza r;
    const QString cfop = nota.editor.cfop.trimmed();
    if (cfop.size() != 5 || cfop == QLatin1String("0,000"))
        return r;
    const bool simples = Config_CRT_Simples();
    QString lista;
    if (cfop == QLatin1String("5,933") || cfop == QLatin1String("6,933")) {
        lista = QStringLiteral("900");
    } else {
        QSqlQuery q = Executa_Select(simples
                ? QStringLiteral("SELECT CSOSN_SUGESTAO FROM NAT_OPER WHERE CODIGO_NATUREZA = ?")
                : QStringLiteral("SELECT CST_ICMS_SUGESTAO FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
            { Cfop_Armazenado(cfop) });
        if (q.next())
            lista = textoDoCampo(q, 0).trimmed();
    }
    const QStringList codigos = lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // No list, no proposal: the field keeps what the product gave.
    if (codigos.isEmpty())
        return r;
    if (codigos.size() == 1) {
        aplicaCodigoSugerido(nota, simples, codigos.first().trimmed());
        r.sugeriu = r.bloquear = true;
        return r;
    }
    if (!CFOP_E_Saida(cfop)) {
        aplicaCodigoSugerido(nota, simples, codigos.first().trimmed());
        r.sugeriu = true;
        return r;
    }
    const QString produto = nota.editor.codigo.trimmed();
    // Several codes on an exit can only be settled by the product, so without one nothing is
    // proposed.
    if (produto.isEmpty())
        return r;
    const bool dentro = UF_Destinatario_E_Interna(nota) == QLatin1String("S");
    // The product keeps four codes, by regime and by whether the recipient is in the company's
    // state.
    const QString coluna = simples ? (dentro ? QStringLiteral("CSOSN_PARA_DENTRO") : QStringLiteral("CSOSN_PARA_FORA"))
                                   : (dentro ? QStringLiteral("CST_PARA_DENTRO") : QStringLiteral("CST_PARA_FORA"));
    const QString doProduto
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), produto, coluna).trimmed();
    if (simples)
        nota.editor.csosn = doProduto.left(3);
    else
        nota.editor.cst = doProduto;
    r.sugeriu = true;
    return r;
}

// bDestinatarioSemIE follows the answer, not the registration alone: it ends true when the rows
// are left with 102 and false when they are left with 101. A registered recipient whose operator
// refuses the change to 101 therefore has it true.
void Sugere_CSOSN_Pelo_Contribuinte(NotaEntrada& nota)
{
    const QString cliente = nota.cab.codigoCliente.trimmed();
    if (!firmaDaTroca() || cliente.isEmpty() || cliente == QLatin1String("1"))
        return;
    const bool simples = Regime_Simples(nota);
    const QString rodape = t("|(recomenda-se SIM, a SEFAZ poderá rejeitar a Nota Fiscal)||101 - TRIBUTADA PELO "
                             "SIMPLES NACIONAL|           COM PERMISSÃO DE CRÉDITO|102 - TRIBUTADA PELO SIMPLES "
                             "NACIONAL|           SEM PERMISSÃO DE CRÉDITO|");
    if (!nota.cab.inscEstRg.trimmed().isEmpty()) {
        // The wizard's answers are set before the checks on regime and rows, so they follow the
        // recipient even when there is nothing to swap. A reason already chosen is kept.
        if (nota.wizard.Motivo == 0)
            nota.wizard.SetMotivo(1);
        nota.wizard.SetTipoContribuinte(0);
        if (!simples || !Existe_Item_Com_CSOSN(nota, QStringLiteral("102")))
            return;
        if (ExibeMsg(t("Você informou um destinatário CONTRIBUINTE DO ICMS,|deseja alterar CSOSN 102 para 101 ?")
                    + rodape + t(" "),
                t("DESTINATÁRIO CONTRIBUINTE"), MsgPergunta)
            == RespSim) {
            nota.bDestinatarioSemIE = false;
            trocaCSOSN(nota, QStringLiteral("102"), QStringLiteral("101"));
        } else {
            nota.bDestinatarioSemIE = true;
        }
        return;
    }
    nota.wizard.SetTipoContribuinte(1);
    if (!simples || !Existe_Item_Com_CSOSN(nota, QStringLiteral("101")))
        return;
    if (ExibeMsg(
            t("Você informou um destinatário NÃO CONTRIBUINTE DO ICMS,|deseja alterar CSOSN 101 para 102 ?") + rodape,
            t("DESTINATÁRIO NÃO CONTRIBUINTE"), MsgPergunta)
        == RespSim) {
        nota.bDestinatarioSemIE = true;
        trocaCSOSN(nota, QStringLiteral("101"), QStringLiteral("102"));
    } else {
        nota.bDestinatarioSemIE = false;
    }
}

// "060" passes: three characters, origin 0, and 60 in the list. Anything else, such as "60"
// without its origin, goes to `escolher`, or gives an empty text when no chooser was passed.
QString Origem_Tributacao_CST(const QString& cst, const std::function<QString()>& escolher)
{
    const QString texto = Retira_Espacos(cst);
    if (texto.size() == 3 && QStringLiteral("012").contains(texto.at(0))
        && Esta_Na_Lista(texto.mid(1, 2), QStringLiteral("|00|10|20|30|40|41|50|51|60|70|90|")))
        return texto;
    return escolher ? escolher() : QString();
}

} // namespace pellurix::nfe
