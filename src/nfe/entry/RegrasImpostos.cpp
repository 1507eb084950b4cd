/*
 * Checks the ICMS and CFOP codes of the NF's items against the regime, the operation and the
 * states involved, and sums the NF's ICMS. The rules take a line or the whole note and answer with
 * a bool, and the refusing ones first show a message naming the item. Two steps write to the note:
 * the zeroing of the rates, and the ICMS calculation, which stores its total. That calculation
 * reads the items' rates as they stand, so zeroing has to come before it to count in the total.
 */
#include "nfe/entry/RegrasImpostos.h"

#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/RateioNF.h"
#include "shared/config/Configuracao.h"

#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QStringList>
#include <algorithm>

namespace pellurix::nfe {

namespace {

// Compared with the second and third characters of a CST, after its origin digit, so the entries
// have two digits. Built on first use and shared by later calls.
const QStringList& situacoesCST()
{
    static const QStringList c { "00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90" };
    return c;
}

const QStringList& codigosCSOSN()
{
    static const QStringList c { "101", "102", "103", "201", "202", "203", "300", "400", "500", "900" };
    return c;
}

const QString tituloCombinacao = t("COMBINAÇÃO [CFOP/UF do Destinatário]");

// First character after trimming, or a null QChar for blank text. The null matches none of the
// digits the CFOP rules compare, so a blank CFOP counts as neither foreign nor internal and needs
// no check of its own.
QChar primeiro(const QString& texto)
{
    const QString limpo = texto.trimmed();
    return limpo.isEmpty() ? QChar() : limpo.at(0);
}

bool cfopImportacaoExportacao(QChar c)
{
    return c == QLatin1Char('3') || c == QLatin1Char('7');
}

} // namespace

// Counterpart of the CSOSN rule: under Simples the CST is not looked at and any text passes.
// Otherwise "060" passes (origin 0, situation 60), "960" is refused for its first digit and "0601"
// for its length.
bool Valida_CST_a_Inserir_no_CDS(const QString& nomeProduto, const QString& cst)
{
    if (Config_CRT_Simples())
        return true;
    const QString titulo = QStringLiteral("VALIDANDO CST");
    const QString codigo = cst.trimmed();
    // The empty test must stay first, because at(0) needs at least one character. Letters fall
    // outside the 0 to 8 range and are refused here too.
    if (codigo.isEmpty() || codigo.at(0) < QLatin1Char('0') || codigo.at(0) > QLatin1Char('8')) {
        ExibeMsg(t("CST [") + cst + t("] é inválido, o primeiro dígito deste campo tem que estar entre 0 e 8.")
                + t("Item [") + nomeProduto + t("]"),
            titulo, MsgErro);
        return false;
    }
    if (codigo.size() != 3 || !situacoesCST().contains(codigo.mid(1, 2))) {
        ExibeMsg(t("CST [") + cst
                + t("] é inválido, o Segundo+Terceiro dígito deste campo tem que estar entre 00, 10, 20, 30, 40, "
                    "41, 50, 51, 60, 70 e 90.")
                + t(" Item [") + nomeProduto + t("]"),
            titulo, MsgErro);
        return false;
    }
    return true;
}

// Without semPortaoCRT the code is checked just under Simples, and other regimes pass unread. The
// text is not trimmed and characters after the third are ignored: "102 " passes, while " 102"
// gives " 10" and is refused.
bool Valida_CSOSN_a_Inserir_no_CDS(const QString& nomeProduto, const QString& csosn, bool semPortaoCRT)
{
    if (!semPortaoCRT && !Config_CRT_Simples())
        return true;
    if (codigosCSOSN().contains(csosn.left(3)))
        return true;
    ExibeMsg(t("CSOSN [") + csosn
            + t("] é inválido, este campo tem que estar entre 101,102,103,201,202,203,300,400,500 e 900.") + t("Item [")
            + nomeProduto + t("]"),
        QStringLiteral("VALIDANDO CSOSN"), MsgErro);
    return false;
}

// Refuses just the pair of a positive reduction and a rate of exactly zero, such as a reduction of
// 33.33 with a rate of 0. A reduction of 0 passes with any rate.
bool Valida_ReducaoBC_Com_IcmsZero(const QString& codigo, const Decimal& aliquotaICMS, const Decimal& reducao)
{
    if (!(reducao > Decimal()) || !aliquotaICMS.isZero())
        return true;
    ExibeMsg(t("Erro de [Redução BC/Alíquota de ICMS] no item de código ") + codigo + t(". ") + t("|")
            + t("Para que seja feito uma redução na base de cálculo do ICMS, ") + t("|")
            + t("você tem que informar uma alíquota de ICMS maior que 0,00 ."),
        t("ERRO COMBINAÇÃO [Redução BC/ALIQ. ICMS]"), MsgErro);
    return false;
}

// Stops at the first offending item, so one message is shown per call. The regime is not tested
// here although the message speaks of CRT=1, so the caller has to decide when the rule applies.
bool Valida_CSOSN_com_ReducaoBC(const NotaEntrada& nota)
{
    for (const ItemNF& item : nota.itens) {
        if (item.REDUCAO_BASE_CALC_ICMS > Decimal() && item.CSOSN.trimmed() != QLatin1String("900")) {
            ExibeMsg(t("Erro de [CSOSN/Alíquota de Redução BC] no item de código ") + item.CODIGO + t(". ") + t("|")
                    + t("Sua empresa está configurada com CRT=1 (Simples Nacional), então ") + t("|")
                    + t("você só pode informar [Alíquota de Redução BC] se for informado tambêm o CSOSN 900"),
                t("ERRO COMBINAÇÃO [CSOSN/Alíquota de Redução BC/CRT=1]"), MsgErro);
            return false;
        }
    }
    return true;
}

// The two conditions must agree: a CFOP starting with 3 or 7 needs UF "EX", and "EX" needs such a
// CFOP. 7102 with "SP" is refused, and so is 5102 with "EX". While the recipient has no CNPJ/CPF
// the line passes unchecked.
bool Valida_CFOP7_com_Venda_Para_EXTERIOR(const NotaEntrada& nota, const ItemNF& item)
{
    if (nota.cab.cnpjCpf.trimmed().isEmpty())
        return true;
    const bool exterior = nota.cab.ufDestinatario.trimmed().toUpper() == QLatin1String("EX");
    const bool cfopExterior = cfopImportacaoExportacao(primeiro(item.CFOP_ITENS));
    if (cfopExterior == exterior)
        return true;
    ExibeMsg(t("Erro na combinação de [CFOP/UF do Destinatário] no item de código ") + item.CODIGO + t(". ") + t("|")
            + t("Se estiver querendo fazer uma venda para o EXTERIOR, então ") + t("|")
            + t("deve informar CFOP iniciado com 3 ou 7 e UF do Destinatário = EXTERIOR."),
        tituloCombinacao, MsgErro);
    return false;
}

bool Valida_CFOP5_com_Venda_Para_Dentro_do_Estado(const NotaEntrada& nota, const ItemNF& item, const QString& operacao)
{
    if (operacao != QLatin1String("S") || !Natureza_E_Venda(item.CFOP_ITENS))
        return true;
    const QString ufEmpresa = UF_Empresa(nota);
    const bool mesmaUF = nota.cab.ufDestinatario.trimmed().toUpper() == ufEmpresa;
    const QChar c = primeiro(item.CFOP_ITENS);
    const bool cfopInterno = c == QLatin1Char('5') || c == QLatin1Char('9');
    // Both directions warn: with the company in SP, a sale under 6102 to SP and one under 5102 to
    // MG each show the message. A first digit of 9 counts as internal.
    if (cfopInterno != mesmaUF)
        ExibeMsg(t("Erro na combinação de [CFOP/UF do Destinatário] no item de código ") + item.CODIGO + t(". ")
                + t("|") + t("Se estiver querendo fazer uma venda para dentro do seu estado (UF), então ") + t("|")
                + t("deve informar CFOP iniciado com 5 e UF do Destinatário = ") + ufEmpresa,
            tituloCombinacao, MsgErro);
    return true;
}

bool Valida_CFOP1_com_Entrada_de_Dentro_do_Estado(const NotaEntrada& nota, const ItemNF& item, const QString& operacao)
{
    if (operacao != QLatin1String("E"))
        return true;
    const QChar c = primeiro(item.CFOP_ITENS);
    // Must precede the 1, 2 or 3 test below, which would refuse a CFOP starting with 7 for a
    // foreign party.
    if (nota.cab.ufDestinatario.trimmed().toUpper() == QLatin1String("EX") && cfopImportacaoExportacao(c))
        return true;
    const QString inicio = t("Erro no CFOP no item de código ") + item.CODIGO + t(". ") + t("|");
    if (c != QLatin1Char('1') && c != QLatin1Char('2') && c != QLatin1Char('3')) {
        ExibeMsg(inicio + t("Se estiver querendo fazer uma ENTRADA, então ") + t("|")
                + t("deve informar CFOP iniciado com 1, 2 ou 3."),
            tituloCombinacao, MsgErro);
        return false;
    }
    // The origin is read from cab.estado, not from the ufDestinatario used above. When it is blank
    // the state cannot be compared, and a first digit of 1, 2 or 3 is enough.
    const QString estado = nota.cab.estado.trimmed().toUpper();
    if (estado.isEmpty())
        return true;
    const QString ufEmpresa = UF_Empresa(nota);
    // With the company in SP, an entry from MG under 1102 is refused here, and one from SP under
    // 2102 by the next test. Together the two tests also refuse a 3 once the state is filled in.
    if (estado != ufEmpresa && c != QLatin1Char('2')) {
        ExibeMsg(inicio + t("Se estiver querendo fazer uma ENTRADA de fora do seu estado (UF), então ") + t("|")
                + t("deve informar CFOP iniciado 2."),
            tituloCombinacao, MsgErro);
        return false;
    }
    if (estado == ufEmpresa && c != QLatin1Char('1')) {
        ExibeMsg(inicio + t("Se estiver querendo fazer uma ENTRADA de dentro do seu estado (UF), então ") + t("|")
                + t("deve informar CFOP iniciado 1."),
            tituloCombinacao, MsgErro);
        return false;
    }
    return true;
}

// The CST must carry its origin digit: "010" yields "10" and matches, while a bare "10" yields "0"
// and does not. The CSOSN is compared whole after trimming.
bool Codigo_Com_ST_NF(bool simples, const QString& cst, const QString& csosn)
{
    static const QStringList situacoesST { "10", "30", "70", "90" };
    static const QStringList csosnST { "201", "202", "203", "900" };
    return simples ? csosnST.contains(csosn.trimmed()) : situacoesST.contains(cst.trimmed().mid(1, 2));
}

// One matching item is enough, and a note without items gives false.
bool Valida_CST_CSOSN_Compativel_Com_IcmsSubst(const NotaEntrada& nota)
{
    const bool simples = Regime_Simples(nota);
    return std::any_of(nota.itens.cbegin(), nota.itens.cend(),
        [simples](const ItemNF& item) { return Codigo_Com_ST_NF(simples, item.SITUACAO_TRIB, item.CSOSN); });
}

// The codes in this text repeat the lists in Codigo_Com_ST_NF, so a change there has to be made
// here too.
QString Mensagem_Erro_IcmsSubst()
{
    return t("Os campos : ") + t("|") + t("[Base de cálculo do ICMS Substituição Tributária] e ") + t("|")
        + t("[Valor do ICMS Substituição Tributária], ") + t("|") + t("só podem ser utilizados com CST=") + t("|")
        + t("10, 30, 70 ou 90.  Ou com CSOSN=201, 202, 203 ou 900.");
}

bool Valida_Sugere_AliqICMS_Zerada_Para_CRT1(NotaEntrada& nota)
{
    if (!nota.aliquotaICMSAberta && nota.politica.zeraAliquotaICMSCRT1) {
        // An item at 18 with CSOSN 102 drops to 0, while one with CSOSN 900 keeps its 18. The loop
        // takes items by non-const reference because it changes the note itself.
        for (ItemNF& item : nota.itens)
            if (item.ALIQUOTA_ICMS > Decimal() && item.CSOSN.trimmed() != QLatin1String("900"))
                item.ALIQUOTA_ICMS = Decimal();
        return true;
    }
    // Only the first item's CFOP decides whether the notice appears. With the rates closed and the
    // policy off, nothing is changed or shown.
    if (nota.aliquotaICMSAberta && !nota.itens.isEmpty() && Natureza_E_Venda(nota.itens.first().CFOP_ITENS))
        ExibeMsg(t("As alíquotas de ICMS desta NF estão agora todas liberadas (MSG-02092017090013) e sob sua "
                   "responsabilidade. AVISO: Fique atento pois se você for do SIMPLES NACIONAL e estiver utilizando "
                   "CFOP de venda, o recomendado seria digitar explicitamente a alíquota ZERO, exceto se CSOSN for "
                   "900"),
            t("Alíquota ICMS LIBERADAS"), MsgInformacao);
    return true;
}

Decimal CalculaImpostosNF(NotaEntrada& nota)
{
    // The items' ICMS as the NF-e carries it: each item on its whole operation (its shares of the discount,
    // freight, insurance and other expenses by value, its IPI when the buyer consumes the goods), its base reduced,
    // rounded by the branch's setting, summed. The interstate rate the filling may put in its place is not known
    // here.
    const bool arredondar = Config_NF(QStringLiteral("NFE_ARRED_TRUNC_ICMS")).trimmed() == QLatin1String("A");
    QString motivo;
    nota.wizard.GetMotivo(motivo);
    // Any reason other than "REVENDA", an empty one included, counts as consumption and brings the
    // IPI into the operation.
    const bool consumidor = motivo != QLatin1String("REVENDA");
    QList<Decimal> valores;
    for (const ItemNF& item : nota.itens)
        valores << item.VALOR_TOTAL.arredondado(2, Arredondamento::MeioParaCima);
    // With a products total of zero the discount is left out of the sharing.
    const Decimal desconto = nota.totalProdutos.isZero() ? Decimal() : nota.descontoNF;
    const QList<Decimal> descontos = Rateio_Proporcional_NF(desconto, valores);
    const QList<Decimal> fretes = Rateio_Proporcional_NF(nota.st.frete, valores);
    const QList<Decimal> seguros = Rateio_Proporcional_NF(nota.st.seguro, valores);
    const QList<Decimal> despesas = Rateio_Proporcional_NF(nota.st.despesas, valores);
    const QList<Decimal> ipis = IPI_Itens_NF(nota);
    Decimal total;
    // The lists run parallel to nota.itens, so the shares read with at(i) must have one entry per
    // item. The IPI is read with value(i), which gives a default Decimal when its list is shorter.
    for (qsizetype i = 0; i < nota.itens.size(); ++i) {
        const ItemNF& item = nota.itens.at(i);
        const Decimal operacao = Operacao_Item_NF(valores.at(i), descontos.at(i), fretes.at(i), seguros.at(i),
            despesas.at(i), consumidor ? ipis.value(i) : Decimal());
        // A base already present on the item wins and is just rounded to cents, 150.005 becoming
        // 150.01, with neither the shares nor the reduction applied to it. The calculated base is
        // used when that field is zero or negative.
        const Decimal base = item.BASE_CALC_ICMS > Decimal()
            ? item.BASE_CALC_ICMS.arredondado(2, Arredondamento::MeioParaCima)
            : Base_ICMS_Item_NF(operacao, item.REDUCAO_BASE_CALC_ICMS);
        total += ICMS_Item_NF(item.ALIQUOTA_ICMS, base, arredondar);
    }
    nota.vrICMS_NF = total;
    return nota.vrICMS_NF;
}

} // namespace pellurix::nfe
