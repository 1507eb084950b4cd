/*
 * Builds the text summary of one order as a list of fixed-pitch lines. Monta_Resumo_Pedido joins
 * the parts in print order: the heading comes from the DocumentoResumo the caller passes, while
 * items, payments, totals and footer each run their own query by chave. Most lines start as a
 * template in which a run of one letter marks a field, and troca puts in a text padded to that
 * run's length, which keeps the columns aligned. The text depends on the logged branch as well as
 * on the order.
 */
#include "sales/consultation/ResumoPedido.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The template widths add up to this: an item line has fields of 2, 12, 6, 64, 9 and 9 characters
// and five blanks between them, 107.
constexpr int kLargura = 107;

// Completa_Brancos: pads on the right, never cuts.
QString brancos(const QString& texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), false);
}

// An amount right-aligned in its field; a wider amount widens the line rather than losing digits.
QString valor(const Decimal& v, int largura)
{
    return formatarComMascara(v, QStringLiteral(",##0.00")).rightJustified(largura, QLatin1Char(' '), false);
}

// At most 20 characters after the first hyphen, so "PED01-000123" gives "000123"; a text with no
// hyphen gives an empty one, which the callers pad to blanks.
QString depoisDoHifen(const QString& texto)
{
    const int p = int(texto.indexOf(QLatin1Char('-')));
    return p < 0 ? QString() : texto.mid(p + 1, 20);
}

// Replaces every occurrence, including one inside a value put in earlier. A marker must therefore
// not occur in the fixed words of its template, and the order of the calls matters.
void troca(QString& linha, const char* marcador, const QString& valor)
{
    linha.replace(QLatin1String(marcador), valor);
}

QString dataCurta(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString filial2()
{
    return Completa_Zeros_Esquerda(QString::number(sessao().iCodigoFilial), 2);
}

} // namespace

// The linked document goes in one of two boxes: the NFC one when vinculoDoc contains "NFC",
// otherwise the NFe one. A row with no link lands in the second as ten blanks, so both look empty.
QString Monta_Cabecalho_Resumo(const DocumentoResumo& d)
{
    QString linha = QStringLiteral(
        "[Pedido Nr:PED01-++++++++++++++]  [NFC VINCULADA:XXXXXXXXXX] [NFe VINCULADA:**********] [%%%%%%%%%%%%%%%%%]");
    const QString v = brancos(depoisDoHifen(d.vinculoDoc), 10);
    // The kind that is not linked shows blanks rather than its placeholder.
    const bool nfc = d.vinculoDoc.contains(QLatin1String("NFC"));
    troca(linha, "XXXXXXXXXX", nfc ? v : QString(10, QLatin1Char(' ')));
    troca(linha, "**********", nfc ? QString(10, QLatin1Char(' ')) : v);
    troca(linha, "PED01", QStringLiteral("PED") + filial2());
    troca(linha, "++++++++++++++", brancos(depoisDoHifen(d.numero), 14));
    // Eight characters of date, a blank and eight of time fill the 17 marks; a missing date or
    // time shortens the box instead of leaving blanks.
    troca(linha, "%%%%%%%%%%%%%%%%%",
        dataCurta(d.emissao) + QLatin1Char(' ')
            + (d.hora.isValid() ? d.hora.toString(QStringLiteral("hh:mm:ss")) : QString()));
    return linha;
}

QStringList Monta_Itens_Resumo(int chave)
{
    QStringList linhas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VI.ORDEM, VI.CODIGO_PRODUTO, VI.QTDE, VI.VALOR_UNITARIO, VI.VALOR_TOTAL, P.NOME FROM "
                       "VEN_ITENS VI LEFT JOIN PRODUTOS P ON P.CODIGO = VI.CODIGO_PRODUTO WHERE VI.CHAVE_TABELA = ? "
                       "ORDER BY VI.ORDEM"),
        { chave });
    while (q.next()) {
        if (!linhas.isEmpty())
            linhas << QString(kLargura, QLatin1Char('-'));
        QString linha
            = QStringLiteral("AA BBBBBBBBBBBB CCCCCC "
                             "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD EEEEEEEEE FFFFFFFFF");
        // The two-letter marker has to go before the description. Were the name already in place,
        // a product called "PILHA AA" would have its "AA" replaced by the item number.
        troca(linha, "AA", Completa_Zeros_Esquerda(q.value(0).toString(), 2));
        troca(linha, "BBBBBBBBBBBB", Centraliza_Texto(aparar(q.value(1).toString()), 12));
        troca(linha, "CCCCCC", Centraliza_Texto(textoDoCampo(q, 2), 6));
        troca(linha, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
            brancos(aparar(q.value(5).toString()), 64));
        troca(linha, "EEEEEEEEE", valor(decimalDoCampo(q, 3), 9));
        troca(linha, "FFFFFFFFF", valor(decimalDoCampo(q, 4), 9));
        linhas << linha;
    }
    return linhas;
}

// Cells are collected in linha and moved to the list three at a time: a cell has 31 characters, so
// three of them with two gaps of seven make 93 + 14 = 107.
QStringList Monta_Pagamentos_Resumo(int chave)
{
    QStringList linhas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT PP.ABREVIATURA, VP.VALOR, VP.VENCIMENTO FROM VEN_PLANO VP LEFT JOIN PLANOS_PG PP ON "
                       "PP.CODIGO_PLANO = VP.CODIGO_PLANO WHERE VP.CHAVE_TABELA = ? ORDER BY VP.ORDEM"),
        { chave });
    QString linha;
    int naLinha = 0;
    const auto fecha = [&] {
        linha.replace(QLatin1Char('_'), QLatin1Char(' '));
        linhas << linha;
        linha.clear();
        naLinha = 0;
    };
    while (q.next()) {
        QString celula = QStringLiteral("[AAAAAAAAAA:BBBBBBBBB_CCCCCCCC]");
        // Dots fill the ten characters, so "PIX" shows as "PIX......."; blanks inside the
        // abbreviation become dots too.
        troca(celula, "AAAAAAAAAA",
            brancos(aparar(q.value(0).toString()), 10).replace(QLatin1Char(' '), QLatin1Char('.')));
        troca(celula, "BBBBBBBBB", valor(decimalDoCampo(q, 1), 9));
        troca(celula, "CCCCCCCC", dataCurta(q.value(2).toDate()).leftJustified(8));
        linha += celula;
        if (++naLinha == 3)
            fecha();
        else
            linha += QStringLiteral("       ");
    }
    // Runs whatever the count: with four payments it adds the line holding the fourth, and with
    // none, three or six it adds an empty line, so the list is never empty.
    fecha();
    return linhas;
}

// The VEN_ORCA join is optional, so a sale without that row gets empty delivery boxes. With no
// sale at all, the zeros and the "0" set beforehand are shown.
QStringList Monta_Totais_Resumo(int chave)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VB.VR_TOTAL_LIQUIDO, VB.DESCONTO_TOTAL_VR, VB.ACRESC_W15, VB.FRETE, VO.DATA_ENTREGA, "
                       "VO.PRAZO_ENTREGA, VO.VALIDADE, (SELECT COUNT(VI.ORDEM) FROM VEN_ITENS VI WHERE "
                       "VI.CHAVE_TABELA = VB.CHAVE_TABELA) FROM VEN_BASIC VB LEFT JOIN VEN_ORCA VO ON "
                       "VO.CHAVE_TABELA = VB.CHAVE_TABELA WHERE VB.CHAVE_TABELA = ?"),
        { chave });
    Decimal liquido, desconto, acrescimo, frete;
    QString entrega, prazo, validade, itens = QStringLiteral("0");
    if (q.next()) {
        liquido = decimalDoCampo(q, 0);
        desconto = decimalDoCampo(q, 1);
        acrescimo = decimalDoCampo(q, 2);
        frete = decimalDoCampo(q, 3);
        entrega = dataCurta(q.value(4).toDate());
        prazo = aparar(q.value(5).toString());
        validade = aparar(q.value(6).toString());
        itens = q.value(7).toString();
    }
    QStringList l = {
        QStringLiteral(
            "Tot. qtd itens: AAAAAA                                                      | [Sub-Total...(=): "
            "BBBBBBBBBB]"),
        QStringLiteral(
            "                                                                            | [Descontos...(-): "
            "DDDDDDDDDD]"),
        QStringLiteral(
            "[Data de entrega.....:CCCCCCCCCC]                                           | [Acrescimos..(+): "
            "EEEEEEEEEE]"),
        QStringLiteral(
            "[Prazo para entregar : YYYYYYY]                                             | [Frete ......(+): "
            "FFFFFFFFFF]"),
        QStringLiteral(
            "[Validade ...........: XXXXXXXXXXXXXXXXXXXXXXXXXXX]                         | [A Pagar ....(=): "
            "GGGGGGGGGG]"),
    };
    troca(l[0], "AAAAAA", brancos(itens, 6));
    // The subtotal is worked back from the net total: with net 105, discount 10, freight 8 and
    // surcharge 7 it is 105 + 10 - 15 = 100, and the lines below then lead to the 105 again.
    troca(l[0], "BBBBBBBBBB", valor(liquido + desconto - (frete + acrescimo), 10));
    troca(l[1], "DDDDDDDDDD", valor(desconto, 10));
    troca(l[2], "EEEEEEEEEE", valor(acrescimo, 10));
    troca(l[3], "FFFFFFFFFF", valor(frete, 10));
    troca(l[4], "GGGGGGGGGG", valor(liquido, 10));
    // An empty date swaps the whole box for a short one plus blanks, 24 + 9 against 33 characters,
    // so the bar to its right stays in its column. The term and the validity below work the same
    // way.
    if (entrega.isEmpty())
        troca(l[2], "[Data de entrega.....:CCCCCCCCCC]", QStringLiteral("[Data de entrega.....: ]         "));
    else
        troca(l[2], "CCCCCCCCCC", Completa_Espacos_Esquerda(entrega, 10));
    if (prazo.isEmpty())
        troca(l[3], "[Prazo para entregar : YYYYYYY]", QStringLiteral("[Prazo para entregar : ]       "));
    else
        troca(l[3], "YYYYYYY", Completa_Espacos_Esquerda(prazo + QStringLiteral("DIAS"), 7));
    if (validade.isEmpty())
        troca(l[4], "[Validade ...........: XXXXXXXXXXXXXXXXXXXXXXXXXXX]",
            QStringLiteral("[Validade ...........: ]                           "));
    else
        troca(l[4], "XXXXXXXXXXXXXXXXXXXXXXXXXXX", Completa_Espacos_Esquerda(validade, 27));
    return l;
}

// Issuer, seller and client lines come first, then address, document, e-mail, phone and remark
// lines where filled. A key with no sale returns an empty list, without even the issuer line.
QStringList Monta_Rodape_Resumo(int chave)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VB.CODIGO_VENDEDOR, F.NOME, VB.CODIGO_CLIENTE, C.NOME, C.ENDERECO, C.NUMERO, "
                       "C.COMPLEMENTO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP, C.CGC_CPF, C.INSC_EST_RG, C.EMAIL1, "
                       "C.EMAIL2, C.FONE1, C.FONE2, VO.OBSERV1, VO.OBSERV2, VB.FILIAL_ESTOQUE FROM VEN_BASIC VB "
                       "LEFT JOIN FUNCIONA F ON F.CODIGO = VB.CODIGO_VENDEDOR LEFT JOIN CLIENTES C ON "
                       "C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE LEFT JOIN VEN_ORCA VO ON VO.CHAVE_TABELA = "
                       "VB.CHAVE_TABELA WHERE VB.CHAVE_TABELA = ?"),
        { chave });
    if (!q.next())
        return {};
    // Columns are read by position, since F.NOME and C.NOME share a name; a column added in the
    // middle of the SELECT shifts the indexes used below.
    const auto t = [&q](int i) { return aparar(q.value(i).toString()); };
    QStringList linhas;

    QString emitente = QStringLiteral("Emitente..: [AAA BBBBBBBBBBBBBBBBBBBBBBBBBB]   [Filial Estoque:CCC "
                                      "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD]");
    const int filialEstoque = q.value(19).isNull() ? sessao().iCodigoFilial : q.value(19).toInt();
    troca(emitente, "AAA", Completa_Zeros_Esquerda(QString::number(sessao().iCodigoFilial), 3));
    troca(emitente, "BBBBBBBBBBBBBBBBBBBBBBBBBB",
        Completa_Espacos_Esquerda(Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME")), 26));
    troca(emitente, "CCC", Completa_Zeros_Esquerda(QString::number(filialEstoque), 3));
    troca(emitente, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", brancos(Nome_Filial(filialEstoque), 39));
    linhas << emitente;

    QString vendedor = QStringLiteral("Vendedor..: [EEE FFFFFFFFFFFFFFFFFFFFFFFFFFF]");
    troca(vendedor, "EEE", Completa_Zeros_Esquerda(t(0), 3));
    troca(vendedor, "FFFFFFFFFFFFFFFFFFFFFFFFFFF", brancos(t(1), 27));
    linhas << vendedor;

    QString cliente
        = QStringLiteral("Cliente...: [GGGGGG "
                         "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH]");
    troca(cliente, "GGGGGG", Completa_Zeros_Esquerda(t(2), 6));
    troca(cliente, "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",
        brancos(t(3), 86));
    linhas << cliente;

    const auto linha93 = [&](const QString& rotulo, const QString& texto) {
        return rotulo + QLatin1Char('[') + brancos(texto, 93) + QLatin1Char(']');
    };
    if (!t(4).isEmpty()) {
        const auto endereco = [&](const QString& rua) {
            return rua + QLatin1Char(' ') + t(5) + QLatin1Char(' ') + t(6) + QStringLiteral(", ") + t(7)
                + QStringLiteral(", ") + t(8) + QLatin1Char('-') + t(9) + QStringLiteral(", ") + t(10);
        };
        // An address of 93 characters just fits the box. From 94 on it is rebuilt with the street
        // cut to its first ten characters, which keeps number, district, city and postal code; if
        // that is still too long, the line widens.
        QString e = endereco(t(4));
        if (e.size() >= 94)
            e = endereco(t(4).left(10));
        linhas << linha93(QStringLiteral("Endereco..: "), e);
    }
    // The first field decides for the pair: with CGC_CPF empty, INSC_EST_RG is not shown either.
    // E-mails and phones below follow the same rule with EMAIL1 and FONE1.
    if (!t(11).isEmpty())
        linhas << QStringLiteral("CPF/CNPJ..: [") + brancos(t(11), 30)
                + QStringLiteral("]            [Inscrição Estadual/RG :") + brancos(t(12), 26) + QLatin1Char(']');
    if (!t(13).isEmpty())
        linhas << QStringLiteral("Emails....: [") + brancos(t(13), 47) + QStringLiteral("], [") + brancos(t(14), 42)
                + QLatin1Char(']');
    if (!t(15).isEmpty())
        linhas << QStringLiteral("Fones.....: [") + brancos(t(15), 14) + QStringLiteral("]                   [")
                + brancos(t(16), 14) + QLatin1Char(']');
    if (!t(17).isEmpty())
        linhas << linha93(QStringLiteral("Observ. 1.: "), t(17));
    if (!t(18).isEmpty())
        linhas << linha93(QStringLiteral("Observ. 2.: "), t(18));
    return linhas;
}

QStringList Monta_Resumo_Pedido(const DocumentoResumo& d)
{
    // Its runs of "=" repeat the field widths of the item template, so the two have to change
    // together.
    const QString duplo = QStringLiteral(
        "== ============ ====== ================================================================ ========= =========");
    QStringList l;
    l << Monta_Cabecalho_Resumo(d) << duplo
      << QStringLiteral("IT |  Codigo  | |Qtde| |                                   Descricao                  | "
                        "|Vr.Unit| |Vr.Tot.|")
      << duplo;
    l << Monta_Itens_Resumo(d.chave);
    l << QString(kLargura, QLatin1Char('='));
    l << Monta_Pagamentos_Resumo(d.chave);
    l << QString(kLargura, QLatin1Char('-'));
    l << Monta_Totais_Resumo(d.chave);
    l << QString() << QString(kLargura, QLatin1Char('-'));
    l << Monta_Rodape_Resumo(d.chave);
    l << QString();
    return l;
}

} // namespace pellurix
