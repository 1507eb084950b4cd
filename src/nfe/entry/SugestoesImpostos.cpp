/*
 * Works out the tax defaults offered for an item: CST and CSOSN codes, goods' origin, IPI list
 * positions, PIS/COFINS and the ICMS rate. The values come from the product register, the CFOP
 * register (NAT_OPER), the equivalence table CSOSN_CST and configuration keys. The note is taken
 * as const and results are returned, so the caller decides what to store. CSOSN_Sugerido feeds
 * Retorna_ItemIndex_CSOSN, and the two IPI code lists must keep the row order of Lista_CST_IPI,
 * since positions are computed from them. For PIS/COFINS and ICMS, a CFOP that is missing or not
 * registered leaves the values passed in.
 */
#include "nfe/entry/SugestoesImpostos.h"

#include "nfe/entry/ItensNF.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/SituacaoTributaria.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

// Lets a CNPJ typed with punctuation compare equal to a bare one: "12.345/0001-9" becomes
// "1234500019".
QString somenteDigitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

// The non-contributor equivalent of a contributor's code; empty when there is none.
QString equivalenteNaoContribuinte(const QString& codigo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TIPO_CTB, EQUIVALEN_NAO_CONTRIB FROM CSOSN_CST WHERE CODIGO = ?"), { codigo });
    // Only a row typed "CTB" is translated; a code of another type or without a row gives empty,
    // which callers read as "keep the code".
    if (!q.next() || textoDoCampo(q, 0).trimmed() != QLatin1String("CTB"))
        return {};
    const QString equivalente = textoDoCampo(q, 1).trimmed();
    // The table writes "N/A" for a contributor's code that has no equivalent.
    return equivalente == QLatin1String("N/A") ? QString() : equivalente;
}

const QStringList& codigosIpiEntrada()
{
    // Same order as the entry rows of Lista_CST_IPI: a code's index plus 1 is its row.
    static const QStringList c { "00", "01", "02", "03", "04", "05", "49" };
    return c;
}

const QStringList& codigosIpiSaida()
{
    // Same order as the exit rows of Lista_CST_IPI; a code added here or there alone would shift
    // the selected row.
    static const QStringList c { "50", "51", "52", "53", "54", "55", "99" };
    return c;
}

} // namespace

QString Sugere_CST_Item(const QString& codigoProduto, bool dentroDoEstado, const QString& inscricaoEstadual)
{
    const QString coluna = dentroDoEstado ? QStringLiteral("CST_PARA_DENTRO") : QStringLiteral("CST_PARA_FORA");
    QString cst
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigoProduto, coluna).trimmed();
    // Three characters are one origin digit plus a two-digit situation: with "160" and an
    // equivalent "41" the result is "141". Another length is returned as registered.
    if (inscricaoEstadual.trimmed().isEmpty() && cst.size() == 3) {
        const QString equivalente = equivalenteNaoContribuinte(cst.mid(1, 2));
        // The situation changes for a non-contributor; the goods' origin does not.
        if (!equivalente.isEmpty())
            cst = cst.left(1) + equivalente;
    }
    return cst;
}

QString Origem_Produto(const QString& codigoProduto, bool dentroDoEstado)
{
    const QString coluna = dentroDoEstado ? QStringLiteral("CST_PARA_DENTRO") : QStringLiteral("CST_PARA_FORA");
    const QString cst
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigoProduto, coluna).trimmed();
    // A blank CST counts as origin 0, and so does a first character outside 0..8: "260" gives "2",
    // "900" gives "0".
    const QChar origem = cst.isEmpty() ? QLatin1Char('0') : cst.at(0);
    return origem >= QLatin1Char('0') && origem <= QLatin1Char('8') ? QString(origem) : QStringLiteral("0");
}

QStringList Emitentes_Troca_CSOSN()
{
    QStringList cnpjs;
    const QString lista = Config_NF(QStringLiteral("NFE_CNPJ_TROCA_CSOSN_101_102"));
    for (const QString& parte : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString digitos = somenteDigitos(parte);
        // A piece without digits, such as a blank between two ";", is dropped so the list holds no
        // empty CNPJ.
        if (!digitos.isEmpty())
            cnpjs << digitos;
    }
    return cnpjs;
}

QString CSOSN_Sugerido(const NotaEntrada& nota, const QString& csosn, bool sugerir)
{
    // Accepts the bare code or a list row such as "101 - ...", of which the first three characters
    // are kept.
    QString codigo = csosn.left(3);
    if (!sugerir)
        return codigo;
    const QString empresa = somenteDigitos(Config_NF(QStringLiteral("EMPRESA-CGC")));
    // An issuer on the swap list is settled here by bDestinatarioSemIE alone and returns before
    // the equivalence table is consulted; its codes other than 101 and 102 stay as they are.
    if (!empresa.isEmpty() && Emitentes_Troca_CSOSN().contains(empresa)) {
        if (codigo == QLatin1String("101") && nota.bDestinatarioSemIE)
            return QStringLiteral("102");
        if (codigo == QLatin1String("102") && !nota.bDestinatarioSemIE)
            return QStringLiteral("101");
        return codigo;
    }
    // Other issuers go by the state registration text itself: blank means a non-contributor, and
    // the code changes only when the table has an equivalent.
    if (nota.cab.inscEstRg.trimmed().isEmpty()) {
        const QString equivalente = equivalenteNaoContribuinte(codigo);
        if (!equivalente.isEmpty())
            codigo = equivalente;
    }
    return codigo;
}

int Retorna_ItemIndex_CSOSN(const NotaEntrada& nota, const QString& csosn, bool sugerir)
{
    const QString codigo = CSOSN_Sugerido(nota, csosn, sugerir);
    // Without this exit the search prefix would be just " - ", which identifies no code.
    if (codigo.isEmpty())
        return -1;
    const QStringList& itens = Itens_CSOSN();
    // The separator belongs to the prefix so that only a whole code matches: "10" does not find
    // the row of "101". The position is valid only for the full, unfiltered list.
    for (int i = 0; i < itens.size(); ++i)
        if (itens.at(i).startsWith(codigo + QStringLiteral(" - "), Qt::CaseInsensitive))
            return i;
    return -1;
}

QStringList Lista_CST_IPI(int operacao)
{
    static const QStringList entrada { t("00-Entrada com recuperação de crédito."),
        t("01-Entrada tributada com alíquota zero"), t("02-Entrada isenta"), t("03-Entrada não-tributada"),
        t("04-Entrada imune"), t("05-Entrada com suspensão"), t("49-Outras entradas") };
    static const QStringList saida { t("50-Saída tributada"), t("51-Saída tributada com alíquota zero"),
        t("52-Saída isenta"), t("53-Saída não-tributada"), t("54-Saída imune"), t("55-Saída com suspensão"),
        t("99-Outras saídas") };
    // Row 0 is the "none" choice for each operation. An operation other than 0 and 1 gets both
    // groups: 1 + 7 + 7 = 15 rows, with the exit codes starting at row 8.
    QStringList lista { QStringLiteral("XX-Nenhum CST de IPI") };
    if (operacao != 1)
        lista << entrada;
    if (operacao != 0)
        lista << saida;
    return lista;
}

int Retorna_ItemIndex_CST_IPI(int operacao, const QString& cst)
{
    const QString codigo = cst.trimmed().toUpper();
    if (codigo.isEmpty() || codigo == QLatin1String("XX"))
        return 0;
    const int naEntrada = int(codigosIpiEntrada().indexOf(codigo));
    const int naSaida = int(codigosIpiSaida().indexOf(codigo));
    // With a known operation, a code of the other group falls back to row 0 without a message: for
    // an entry "49" gives 6 + 1 = 7, while "50" gives 0.
    if (operacao == 0)
        return naEntrada >= 0 ? naEntrada + 1 : 0;
    if (operacao == 1)
        return naSaida >= 0 ? naSaida + 1 : 0;
    if (naEntrada >= 0)
        return naEntrada + 1;
    // Exit codes follow the "none" row and the seven entry rows, so "50" is 0 + 8 = 8 and "99" is
    // 6 + 8 = 14. The 8 must change if the entry list grows.
    if (naSaida >= 0)
        return naSaida + 8;
    ShowMessage(
        t("ERRO de Lógica, sCST_IPI ") + cst + t(" passado para função [Retorna_ItemIndex_CST_IPI()] é desconhecido"));
    return -1;
}

PisCofinsItem Sugere_PisCofins_Item(
    const NotaEntrada& nota, const QString& cfop, const QString& codigoProduto, const PisCofinsItem& atual)
{
    // Starts from the item's present values, which come back untouched when the CFOP is empty or
    // not registered.
    PisCofinsItem r = atual;
    // Without a CFOP (a product sold abroad with no export CFOP) there is no nature to ask.
    const QString armazenado = Cfop_Armazenado(cfop);
    if (armazenado.isEmpty())
        return r;
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS, FINALIDADE FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
        { armazenado });
    if (!q.next())
        return r;
    // A product flagged MONOFASICO "S" gets CST 04 with both rates zero. It overwrites what was
    // chosen before, so it has to run last, and it is called only for the purpose "VENDA".
    const auto monofasico = [&] {
        if (MostraCampo_Txt(
                QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigoProduto, QStringLiteral("MONOFASICO"))
                .trimmed()
            == QLatin1String("S")) {
            r.cst = QStringLiteral("04");
            r.aliqPis = Decimal();
            r.aliqCofins = Decimal();
        }
    };
    const QString finalidade = textoDoCampo(q, 3).trimmed().toUpper();
    if (!Regime_Simples(nota)) {
        // Outside the Simples, rates already on the item survive only when both are non-zero. If
        // either is zero the CST and both rates are replaced together: 1.65 and 0 take all three
        // values from the CFOP.
        if (r.aliqPis.isZero() || r.aliqCofins.isZero()) {
            r.cst = textoDoCampo(q, 0).trimmed();
            r.aliqPis = decimalDoCampo(q, 1);
            r.aliqCofins = decimalDoCampo(q, 2);
        }
        // Reached with the register's CST blank, or with an item that had both rates but no CST;
        // the user is told and 07 is assumed, the rates staying as they are.
        if (r.cst.isEmpty()) {
            ExibeMsg(t("Não foi encontrado o CST do Pis/Cofins no ") + t("|") + t("cadastro do CFOP informado(") + cfop
                    + t("). ") + t("|") + t("Será assumido então o CST 07. ") + t("|")
                    + t("Não esqueça de ver isto com seu contador. "),
                QStringLiteral("ERRO CST do Pis/Cofins"), MsgErro);
            r.cst = QStringLiteral("07");
        }
        if (finalidade == QLatin1String("VENDA"))
            monofasico();
        return r;
    }
    // A sale under the Simples ignores the item's present values and the CFOP's rates: CST, rates
    // and the zeroing of the bases come from configuration, with CST 49 when none is set.
    if (finalidade == QLatin1String("VENDA")) {
        const QString cst = Config_NF(QStringLiteral("NFE_SIMPLES_PIS_CST_PADRAO")).trimmed();
        r.cst = cst.isEmpty() ? QStringLiteral("49") : cst;
        r.aliqPis = StrToFloatLocal(Config_NF(QStringLiteral("NFE_SIMPLES_PIS_ALIQ")));
        r.aliqCofins = StrToFloatLocal(Config_NF(QStringLiteral("NFE_SIMPLES_COFINS_ALIQ")));
        r.zerarBases = Config_NF(QStringLiteral("NFE_SIMPLES_PIS_BC_ZERADA")).trimmed() == QLatin1String("S");
        monofasico();
        return r;
    }
    static const QStringList outras { "DIVERSOS", "ENTRADA", "OUTRAS_ENTRADAS", "OUTRAS_SAIDAS", "REMESSA", "RETORNO",
        "TRANSFERENCIA", "DEVOLUCAO", "DEVOLUCAO_DE_COMPRA", "DEVOLUCAO_DE_VENDA", "DEVOLUCAO_OUTRAS" };
    // Other purposes under the Simples carry no PIS/COFINS: the listed ones get 99, the rest 49 on
    // an exit and 98 otherwise, with zero rates and zeroed bases.
    if (outras.contains(finalidade))
        r.cst = QStringLiteral("99");
    else
        r.cst = CFOP_E_Saida(cfop) ? QStringLiteral("49") : QStringLiteral("98");
    r.aliqPis = Decimal();
    r.aliqCofins = Decimal();
    r.zerarBases = true;
    return r;
}

QString Normaliza_Aliquota_Percentual(const QString& digitado, bool limitarEmCem)
{
    if (digitado.trimmed().isEmpty())
        return QStringLiteral("0");
    QString limpo = digitado.trimmed();
    // The dot is read as a thousands separator and must go before the comma becomes the decimal
    // point: "1.234,5" is parsed as 1234.5.
    limpo.remove(QLatin1Char('.'));
    limpo.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto valor = Decimal::parse(limpo);
    // Tested before the general refusal below, which would otherwise turn a value above 100 into
    // "0,00". Exactly 100 passes both tests.
    if (valor && limitarEmCem && *valor > Decimal::fromString(u"100"))
        return QStringLiteral("100,00");
    if (!valor || *valor > Decimal::fromString(u"100"))
        return QStringLiteral("0,00");
    // An accepted value goes back as typed apart from outer blanks, so "7,5" is not reformatted.
    return digitado.trimmed();
}

bool Valida_NCM_Digitado(const QString& ncm)
{
    const QString texto = ncm.trimmed();
    // The trimmed length alone decides, and a blank field is accepted.
    if (texto.isEmpty() || texto.size() == 8)
        return true;
    ExibeMsg(t("O campo NCM deverá conter 8 digitos"), t("Validação do NCM"), MsgInformacao);
    return false;
}

Decimal Retorna_AliqICMS_Prioritaria(const QString& cfop, const Decimal& aliquota)
{
    if (Cfop_Armazenado(cfop).isEmpty())
        return aliquota;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TIPO_TRIB_PRIORITARIO, ALIQ_ICMS_PRIORITARIA FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
        { Cfop_Armazenado(cfop) });
    if (!q.next())
        return aliquota;
    // Exemption comes first: the rate is 0 even when the CFOP also has a priority rate filled in.
    if (textoDoCampo(q, 0).trimmed().toUpper() == QLatin1String("ISENTO"))
        return {};
    const Decimal prioritaria = decimalDoCampo(q, 1);
    // A priority rate of 0 means none was set: with 12 registered an item at 18 becomes 12, with 0
    // it stays at 18.
    return prioritaria > Decimal() ? prioritaria : aliquota;
}

} // namespace pellurix::nfe
