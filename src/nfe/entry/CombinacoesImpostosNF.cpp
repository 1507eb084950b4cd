/*
 * Checks the ICMS codes of an NF's items against the header: operation, purpose, recipient's state
 * and IE indicator. The four checks on rates and exports are plain refusals: they show the error
 * for the first offending item and return false. Valida_CSOSN instead collects the codes of
 * offending items and lets the user decide to go on, sending a refusal back to the items page. It
 * is also the one check here that can change the NF, through that page change.
 */
#include "nfe/entry/CombinacoesImpostosNF.h"

#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QStringList>

namespace pellurix::nfe {

namespace {

bool exteriorCombinacao(const NotaEntrada& nota)
{
    return nota.cab.ufDestinatario.trimmed().toUpper() == QLatin1String("EX");
}

// The two boxes of a refused combination: the error and the rejection it would bring.
void recusaCombinacao(const QString& erro, const QString& rejeicao, const QString& titulo)
{
    // Two boxes in a row: the error itself, then the rejection it may lead to. An empty rejeicao
    // leaves the second one out, as the relieved ICMS check does.
    ExibeMsg(erro, titulo, MsgErro);
    if (!rejeicao.isEmpty())
        ExibeMsg(t("Da forma que você informou ") + t("|") + t("poderá ocorrer o seguinte erro: ") + t("|") + rejeicao,
            titulo, MsgInformacao);
}

QString rejeicaoExportacao()
{
    return t("Operação de Exportação com informação de ICMS incompatível (status:527) (Motivo:Rejeição)");
}

// Keeps just the digits, so a CFOP stored as "5,102" or "5.102" compares as "5102" with the lists
// below.
QString cfopDigitosCombinacao(const QString& cfop)
{
    QString digitos;
    for (const QChar c : cfop)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

} // namespace

bool Valida_CSOSN_com_AliqICMS(const NotaEntrada& nota)
{
    if (nota.aliquotaICMSAberta)
        return true;
    for (const ItemNF& item : nota.itens) {
        // CSOSN 900 may carry a rate, and a rate of zero passes with any code. An item with CSOSN
        // 102 and a rate of 18 is refused.
        if (item.CSOSN.trimmed() == QLatin1String("900") || !(item.ALIQUOTA_ICMS > Decimal()))
            continue;
        recusaCombinacao(t("Erro de [CSOSN/Alíquota de ICMS] no item de código ") + item.CODIGO + t(". ") + t("|")
                + t("Sua empresa está configurada com CRT=1 (Simples Nacional), então ") + t("|")
                + t("você só pode informar [Alíquota de ICMS] se for informado tambêm o CSOSN 900"),
            t("Total da BC (Base de Cálculo) do ICMS difere do somatorio dos itens (Status:531 Motivo:Rejeição)"),
            t("ERRO COMBINAÇÃO [CSOSN/ALIQ. ICMS/CRT=1]"));
        return false;
    }
    return true;
}

bool Valida_CSOSN_com_Venda_Para_EXTERIOR(const NotaEntrada& nota)
{
    // Applies to operation index 1 with recipient state "EX"; any other NF passes without its
    // items being looked at.
    if (nota.cab.operacaoIndice != 1 || !exteriorCombinacao(nota))
        return true;
    for (const ItemNF& item : nota.itens) {
        if (item.CSOSN.trimmed() == QLatin1String("300"))
            continue;
        recusaCombinacao(t("Erro de [CSOSN/Venda para EXTERIOR] no item de código ") + item.CODIGO + t(". ") + t("|")
                + t("Sua empresa está configurada com CRT=1, neste caso, ") + t("|")
                + t("em uma venda para o EXTERIOR, o CSOSN informado tem que ser 300 ."),
            rejeicaoExportacao(), t("ERRO COMBINAÇÃO [CSOSN/Venda para Exterior]"));
        return false;
    }
    return true;
}

bool Valida_CST_com_AliqICMS(const NotaEntrada& nota)
{
    if (nota.cab.finalidadeIndice == 3)
        return true;
    for (const ItemNF& item : nota.itens) {
        // The CST is stored with three characters and the list holds its last two, so "020" is
        // looked up as "20". An item passes when its code is outside the list or its rate is not
        // zero: "020" with rate 0 is refused, "060" with rate 0 is not.
        if (!Esta_Na_Lista(item.SITUACAO_TRIB.mid(1, 2), QStringLiteral("¦00¦10¦20¦70¦90¦41¦"))
            || !item.ALIQUOTA_ICMS.isZero())
            continue;
        recusaCombinacao(t("Erro de [CST/Alíquota de ICMS] no item de código ") + item.CODIGO + t(". ") + t("|")
                + t("No Regime Normal, quando o ICMS é reduzido, isento ou imune,  ") + t("|")
                + t("é necessário informar o valor do ICMS Desonerado.||")
                + t("Para isso, é preciso informar a ALÍQUOTA DO ICMS,|") + t("mesmo que não seja tributado."),
            QString(), t("ERRO ICMS DESONERADO"));
        return false;
    }
    return true;
}

bool Valida_CST_com_Venda_Para_EXTERIOR(const NotaEntrada& nota)
{
    if (!exteriorCombinacao(nota))
        return true;
    for (const ItemNF& item : nota.itens) {
        // The first character is left out of the comparison, so "041" and "141" both pass.
        if (item.SITUACAO_TRIB.mid(1, 2) == QLatin1String("41"))
            continue;
        recusaCombinacao(t("Erro de [CST/Venda para EXTERIOR] no item de código ") + item.CODIGO + t(". ") + t("|")
                + t("Sua empresa está configurada com CRT=2 ou 3, neste caso, ") + t("|")
                + t("em uma venda para o EXTERIOR, o CST informado tem que ser 041 ."),
            rejeicaoExportacao(), t("ERRO COMBINAÇÃO [CST/Venda para Exterior]"));
        return false;
    }
    return true;
}

bool Valida_CSOSN(NotaEntrada& nota)
{
    // Two regime tests are used here: the configured CRT decides whether the check runs at all,
    // while Regime_Simples, which looks at this NF, takes part in the IE indicator rule alone.
    if (!Config_CRT_Simples())
        return true;
    const bool devolucao = nota.cab.finalidadeIndice == 3;
    const bool crtTela = Regime_Simples(nota);
    bool resultado = true;
    QString listaIE;
    QString listaDevolucao;
    for (const ItemNF& item : nota.itens) {
        const QString digitos = cfopDigitosCombinacao(Cfop_Armazenado(item.CFOP_ITENS));
        const QString csosn = item.CSOSN.trimmed();
        // An item is listed when the NF is an operation of index 1, the IE indicator is at index 2
        // and neither its CFOP nor its CSOSN is among the exceptions. CFOP 5102 with CSOSN 101 is
        // listed; CFOP 5912 with 101, or 5102 with 102, is not. CFOPs 5933 and 6933 are exempt as
        // well.
        if (!Esta_Na_Lista(digitos, QStringLiteral("|5912|5913|5915|5916|6915|6916|"))
            && !Esta_Na_Lista(csosn, QStringLiteral("|102|103|300|400|500|")) && crtTela && nota.cab.operacaoIndice == 1
            && nota.cab.indiceIndicadorIE == 2 && digitos != QLatin1String("5933") && digitos != QLatin1String("6933"))
            listaIE += item.CODIGO + QStringLiteral(", ");
        // A return NF has its own two accepted codes, and the continue keeps its items away from
        // the CFOP check below. The IE indicator rule above still applies to them, so both
        // questions can appear for one NF.
        if (devolucao) {
            if (!Esta_Na_Lista(csosn, QStringLiteral("|400|900|")))
                listaDevolucao += item.CODIGO + QStringLiteral(", ");
            continue;
        }
        QString modo = QStringLiteral("COM_MSG");
        // The first item refused here ends the walk, so the items after it are not examined for
        // the IE list either.
        if (!CST_CSOSN_Compativel_CFOP(modo, nota.cab.crt, item.SITUACAO_TRIB, csosn, item.CFOP_ITENS, item.CODIGO)) {
            resultado = false;
            break;
        }
    }
    // Declining either question takes the user back to the items page, where the listed codes can
    // be corrected.
    const auto voltarItens = [&nota] { Muda_Pagina(nota, PaginaItens); };
    if (!listaIE.isEmpty()) {
        // One question covers all the items gathered, whose codes are appended to the text. Yes
        // lets the NF go on with the codes as they are.
        resultado = ExibeMsg(t("Confirma continuar assim mesmo, apesar do sistema acusar que está errado ? "
                               "(MSG-14072016153243) .||Erro de validação 600, como sua empresa é optante do "
                               "SIMPLES(CRT=1), um ou mais CSOSN que você utilizou no(s) itens, é incompatível quando "
                               "a NF é de saída e o Identificador de Inscrição Estadual do DESTINATÁRIO é = 9, neste "
                               "caso os CSOSN permitidos seriam um dos números 102, 103, 300, 400, 500 .|Esta NF até "
                               "poderia ser aceita com o CSOSN que você utilizou, desde que o CFOP dos itens fosse um "
                               "dos números 5912, 5913, 5915, 5916, 6915, 6916. Deseja continuar assim mesmo por sua "
                               "conta e sob risco da NF não ser aceita pela SEFAZ ?||Se realmente o DESTINATÁRIO é "
                               "isento de inscrição estadual, então você deveria corrigir os CSOSN dos seguintes "
                               "itens : ")
                            + listaIE,
                        t("COMBINAÇÃO ERRADA [CSOSN/Indicador da IE=9]"), MsgPergunta)
            == RespSim;
        if (!resultado)
            voltarItens();
    }
    if (!listaDevolucao.isEmpty()) {
        resultado = ExibeMsg(t("Confirma continuar assim mesmo, apesar do sistema acusar que está errado ? "
                               "MSG-18012018163605 .||Vejo que sua empresa é optante do SIMPLES(CRT=1), existe erro "
                               "de validação de CSOSN, vc escolheu a finalidade da NF = 4 (Devolução), neste caso os "
                               "CSOSN compatíveis com esta operação são 400 ou 900, conforme o caso:||CSOSN 400 : "
                               "utilize este CSOSN quando a NF de devolução NÃO NECESSITA discriminar dados como "
                               "[BASE DE CÁLCULO DE ICMS] nem [BASE DE CÁLCULO DE ICMS SUBSTITUIÇÃO TRIBUTÁRIA].||"
                               "CSOSN 900 : utilize este CSOSN quando a NF de devolução NECESSITA discriminar dados "
                               "como [BASE DE CÁLCULO DE ICMS] e/ou [BASE DE CÁLCULO DE ICMS SUBSTITUIÇÃO "
                               "TRIBUTÁRIA].||Então você deve corrigir os CSOSN dos seguintes itens : ")
                            + listaDevolucao,
                        t("COMBINAÇÃO ERRADA [CSOSN / NF DE DEVOLUÇÃO]"), MsgPergunta)
            == RespSim;
        if (!resultado)
            voltarItens();
    }
    return resultado;
}

bool Existe_Item_Com_CSOSN(const NotaEntrada& nota, const QString& csosn)
{
    for (const ItemNF& item : nota.itens)
        if (item.CSOSN.trimmed() == csosn)
            return true;
    return false;
}

} // namespace pellurix::nfe
