/*
 * Prints the cash closing as fixed 80-column text and works out its result in the same pass, so a
 * run without a report gives the same figure. emitir settles the branch, then hands each Secao to
 * secao, which runs the statement, prints the rows and returns a subtotal for the entries or the
 * exits. Output goes through linha and avancar, which share the counter m_linha and break the page
 * themselves. A statement, its detalhe function and its colunaValor rely on the same column order,
 * so they have to be changed together.
 */
#include "finance/cash/RelatorioFechamentoCaixa.h"

#include "shared/caixa/EstornoDaVenda.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QLocale>
#include <QSqlQuery>
#include <functional>

namespace pellurix::caixa {

namespace {

// The fixed paddings below add up to this width; changing it alone would leave the section rows
// and boxes at 80.
constexpr int kLargura = 80;
// Last line written on a page. The print job is set to 66 lines, so the page is broken here before
// its own end is reached.
constexpr int kUltimaLinha = 63;

QString tracos(QChar c = QLatin1Char('-'))
{
    return QString(kLargura, c);
}

// Gives exactly largura characters, which keeps what follows in its column: with 5, "abc" gets two
// blanks and "abcdef" loses its f.
QString cortaOuCompleta(const QString& texto, int largura)
{
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// The amount field of the rows; the paddings before it count on 8 characters, columns 73 to 80 for
// an exit.
QString valor8(const Decimal& valor)
{
    return Formata_Valor_Alinhado(8, valor);
}

// The value passes through an integer, so a null code becomes 0 and still fills its place in the
// row.
QString codigo(const QVariant& valor, const char* mascara)
{
    return formatarComMascara(Decimal(valor.toLongLong()), QLatin1String(mascara));
}

// Trimmed because the rows measure and cut by text length; the padding of a fixed-length column
// would take room from the name.
QString texto(const QSqlQuery& q, int coluna)
{
    return textoDoCampo(q, coluna).trimmed();
}

// Chooses the amount column in secao and nothing else; whether a subtotal counts as entry or exit
// depends on the loop in emitir that runs the section.
enum class Lado { Entrada, Saida };

// One section: its statement (date and branch bound in that order, unless it takes all branches), the text of
// a row after the section number, the row's value column, and its empty and subtotal texts.
struct Secao {
    const char* numero;
    Lado lado;
    QString sql;
    int largura; // 62 or 60; 0: the line is whole as built
    // Called with the query standing on a row. Its captures are copies, since it is used after the
    // function that built the list has returned.
    std::function<QString(const QSqlQuery&)> detalhe;
    // Zero-based position in the select list; the same column is printed and summed.
    int colunaValor;
    // UTF-8, as it holds accents; printed with a zero amount when the statement gives no row.
    const char* vazio;
    const char* subtotal;
    // True goes with a statement of one placeholder, as depositos builds; the others need two.
    bool todasFiliais = false;
};

// State of one run: EmitirRelatorioCaixa builds a new object per call, so line and page counts
// start afresh. The report is borrowed, not owned, and a null one turns the printing off while the
// sums go on.
class Relatorio {
public:
    Relatorio(RelatorioTexto* saida, const QDate& data, int filial)
        : m_saida(saida)
        , m_data(data)
        , m_filial(filial)
    {
    }

    Decimal emitir();

private:
    void linha(const QString& texto)
    {
        if (!m_saida)
            return;
        m_saida->imprimir(m_linha, 1, texto);
        avancar();
    }
    void avancar()
    {
        if (!m_saida)
            return;
        ++m_linha;
        if (m_linha > kUltimaLinha) {
            m_saida->novaPagina();
            cabecalho();
        }
    }
    void cabecalho();
    Decimal secao(const Secao& s);
    void blocoPlanos();
    void blocoInformativos();
    void legenda();
    QString situacaoCaixa();
    QList<Secao> secoesEntrada() const;
    QList<Secao> secoesSaida() const;

    RelatorioTexto* m_saida;
    QDate m_data;
    // 0 or less until emitir replaces it with the session's branch.
    int m_filial;
    int m_linha = 1;
    int m_pagina = 0;
};

// With the setting at "S" the state is read from branch 1, whatever branch the report is for. A
// day without an AB_CAIX row shows as closed, like a state other than "A".
QString Relatorio::situacaoCaixa()
{
    const bool caixaUnico = Le_Config_Filial_Silencioso(
                                QStringLiteral("TXT"), QStringLiteral("Geral-CaixaUnico"), QStringLiteral("1"), false)
                                .trimmed()
        == QLatin1String("S");
    QSqlQuery q = Executa_Select(QStringLiteral("select first 1 SITUACAO from AB_CAIX where DATA = ? and FILIAL = ?"),
        { m_data, caixaUnico ? 1 : m_filial });
    return q.next() && texto(q, 0) == QLatin1String("A") ? QStringLiteral("CAIXA ABERTO")
                                                         : QStringLiteral("CAIXA FECHADO");
}

// Runs once per page, so the state of the cash is queried anew each time and may differ between
// pages if it changes meanwhile.
void Relatorio::cabecalho()
{
    ++m_pagina;
    m_linha = 1;
    linha(tracos());
    linha(Centraliza_Espacos(QStringLiteral("*** F E C H A M E N T O   D E   C A I X A ***"), kLargura));
    linha(tracos());
    // The locale is named so that the date comes out in Portuguese on any machine, and 'de' is
    // quoted to be taken as text: 5 January 2024 gives "sexta-feira, 05 de janeiro de 2024".
    const QString extenso
        = QLocale(QStringLiteral("pt_BR")).toString(m_data, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy"));
    linha(Centraliza_Espacos(extenso + QStringLiteral(" - ") + situacaoCaixa(), kLargura));
    // 67 characters for the branch, 10 for the label and 3 for the page number make 80.
    linha(Alinha_Esquerda(QStringLiteral("Filial: ") + Nome_Filial(m_filial), kLargura).left(67)
        + QStringLiteral(" Pagina : ") + codigo(m_pagina, "000"));
    linha(tracos());
    m_linha = 8;
}

// Runs one section and returns its subtotal. The sum grows in the same loop that prints, but does
// not depend on a report, as linha does nothing without one.
Decimal Relatorio::secao(const Secao& s)
{
    const QString numero = QLatin1String(s.numero) + QLatin1Char(')');
    const bool entrada = s.lado == Lado::Entrada;
    // Puts the amount in the same column for both widths: entries at column 64 (62 + 1 or 60 + 3
    // before it), exits at column 73 (62 + 10 or 60 + 12). With width 0 the description must bring
    // its own padding.
    const auto comValor = [&](const QString& descricao, int largura, const Decimal& valor) {
        if (largura == 0)
            return descricao + valor8(valor);
        const QString corpo = cortaOuCompleta(descricao, largura);
        if (entrada)
            return corpo + QString(largura == 62 ? 1 : 3, QLatin1Char(' ')) + valor8(valor);
        return corpo + QString(largura == 62 ? 10 : 12, QLatin1Char(' ')) + valor8(valor);
    };
    QVariantList valores { m_data };
    if (!s.todasFiliais)
        valores << m_filial;
    QSqlQuery q = Executa_Select(s.sql, valores);
    Decimal subtotal;
    bool algum = false;
    while (q.next()) {
        algum = true;
        const Decimal valor = decimalDoCampo(q, s.colunaValor);
        subtotal += valor;
        linha(comValor(numero + s.detalhe(q), s.largura, valor));
    }
    // Width 60 serves the sections of width 0 too, since this text has not been padded by detalhe.
    if (!algum)
        linha(comValor(numero + QString::fromUtf8(s.vazio), 60, Decimal()));
    const QString total = formatarComMascara(subtotal, QStringLiteral("#,##0.00"));
    const QString legenda = QString::fromUtf8(s.subtotal);
    // Legend, dots and total take 60 characters, then 2 and 18 make 80: a legend of 30 with a
    // total of 8 gets 22 dots. No dots are put when the two pass 60 together.
    linha(legenda + QString(std::max<qsizetype>(0, 60 - legenda.size() - total.size()), QLatin1Char('.'))
        + QStringLiteral(": ") + total + QString(18, QLatin1Char(' ')));
    avancar();
    return subtotal;
}

// Columns of the joined client rows: code, name.
QString cliente(const QSqlQuery& q, int codigoCol, bool brancoSemPedido = false, int pedidoCol = -1)
{
    QString r = QStringLiteral("CLI:");
    // The blank marks a row whose join found no order number. pedidoCol is read only in this case,
    // so its default of -1 must not be left when brancoSemPedido is set.
    if (brancoSemPedido && texto(q, pedidoCol).isEmpty())
        r += QLatin1Char(' ');
    // The name is read from the column right after the code, so a select list has to keep the two
    // together.
    return r + codigo(q.value(codigoCol), "00000") + QLatin1Char(' ') + texto(q, codigoCol + 1);
}

// Template of sections 1.1 to 1.3: %1 is the date column and %2 the document type, while date and
// branch stay as bound values. It is built once, during static initialisation. Columns 0 to 4 are
// status, number, client code, client name and net total, and the row functions read them by these
// positions.
const QString kVendas
    = QStringLiteral(
          "select VB.STATUS, VB.NR_PED_ORC_OS, VB.CODIGO_CLIENTE, C.NOME, VB.VR_TOTAL_LIQUIDO from VEN_BASIC VB "
          "left join CLIENTES C on C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE where ")
    + Venda_Conta_No_Turno(QStringLiteral("VB"))
    + QStringLiteral(" and VB.%1 = ? and VB.TIPO_DOC = '%2' and VB.FILIAL = ? order by VB.NR_PED_ORC_OS");

// Receivables by a chosen date column and summed column; ligacao picks those linked to a sale ("<>
// 0") or not ("= 0"). Rows with the same number, sale and client come out as one: amounts of 50
// and 30 print a single line of 80. The statement ends in its group by, so a caller can append an
// order by, while extra has to begin with " and".
QString contasReceber(const char* data, const char* soma, const char* ligacao, const char* extra)
{
    return QStringLiteral("select DR.NUMERO_DUPLIC, DR.CHAVE_TABELA_VENDA, VB.FILIAL, VB.NR_PED_ORC_OS, "
                          "DR.CODIGO_CLIENTE, C.NOME, sum(DR.%2) from DUP_REC DR left join CLIENTES C on "
                          "C.CODIGO_CLIENTE = DR.CODIGO_CLIENTE left join VEN_BASIC VB on VB.CHAVE_TABELA = "
                          "DR.CHAVE_TABELA_VENDA where DR.%1 = ? and DR.FILIAL = ? and DR.CHAVE_TABELA_VENDA %3%4 "
                          "group by DR.NUMERO_DUPLIC, DR.CHAVE_TABELA_VENDA, VB.FILIAL, VB.NR_PED_ORC_OS, "
                          "DR.CODIGO_CLIENTE, C.NOME")
        .arg(QLatin1String(data), QLatin1String(soma), QLatin1String(ligacao), QLatin1String(extra));
}

// Cash entries of one account type whose account has the flag coluna at valor. The inner join
// leaves out entries whose account is not in CONTAS. coluna is an identifier, which SQL cannot
// take as a bound value, so it is put into the text.
QString contas(const char* tipo, const char* coluna, const char* valor)
{
    return QStringLiteral(
        "select CX.HISTORICO, CX.VALOR from CAIXA CX join CONTAS CT on CT.CONTA = CX.NUMERO_CONTA "
        "where CX.DATA = ? and CX.FILIAL = ? and CT.TIPO = '%1' and CT.%2 = '%3' order by CX.CHAVE_CAIXA")
        .arg(QLatin1String(tipo), QLatin1String(coluna), QLatin1String(valor));
}

// Binds the date alone, so its sections must set todasFiliais. The group by has no sum: rows equal
// in number, history and amount come out as one line and count once.
QString depositos(const char* tipo)
{
    return QStringLiteral("select NUMERO_DOC, HISTORICO, VALOR from MOV_BANC where DATA_CAIXA = ? and "
                          "DEBITO_CREDITO = 'C' and TIPO_LANCAMENTO = '%1' group by NUMERO_DOC, HISTORICO, VALOR")
        .arg(QLatin1String(tipo));
}

// Pairs the entry statements with the functions that read their columns. The order of the list is
// the order on paper.
QList<Secao> Relatorio::secoesEntrada() const
{
    // At "S" payment forms 7 and 8 are left out of sections 1.7 and 1.8, which changes the entries
    // and the final difference, not just the listing.
    const bool carteira = Le_Config(QStringLiteral("TXT"), QStringLiteral("EXIBIR_FORMA_PAGTO_CARTEIRA")).trimmed()
        == QLatin1String("S");
    const char* formas = carteira ? " and DR.FORMA_PG in (1, 2, 3)" : " and DR.FORMA_PG in (1, 2, 3, 7, 8)";
    // corte is the room shared by number and name, so a longer number shortens the name instead of
    // pushing the amount. In 1.1, with a one-letter status and number 1234: 4 + 4 + 4 + 4 + 1 + 4
    // + 5 + 1 + 35 = 62.
    const auto venda = [](const char* sigla, int corte) {
        return [sigla, corte](const QSqlQuery& q) {
            const QString nr = texto(q, 1);
            return QLatin1String(sigla) + nr + QLatin1Char(' ') + QStringLiteral("CLI:") + codigo(q.value(2), "00000")
                + QLatin1Char(' ') + texto(q, 3).left(std::max<qsizetype>(0, corte - nr.size()));
        };
    };
    const auto pedido = [venda](const QSqlQuery& q) {
        return QStringLiteral("'") + texto(q, 0) + QStringLiteral("' ") + venda("", 39)(q);
    };
    // Reads the columns of contasReceber: number at 0, order number at 3, client code at 4.
    const auto recebida = [](const char* sigla) {
        return [sigla](const QSqlQuery& q) {
            return QLatin1String(sigla) + texto(q, 0) + QStringLiteral("  ") + cliente(q, 4, true, 3);
        };
    };
    // 1.1 and 1.2 go by issue date and 1.3 by closing date, so an "OS" enters on the day it is
    // closed. 1.4 to 1.8 go by the settlement date, whatever day the document was made.
    return {
        { "1.1", Lado::Entrada, kVendas.arg(QStringLiteral("DATA_EMISSAO"), QStringLiteral("PED")), 62,
            [pedido](const QSqlQuery& q) { return QStringLiteral("P.D ") + pedido(q); }, 4,
            "Não foi obtido Pedido de Venda ND.", "Sub Total (Pedido(s) de Venda)" },
        { "1.2", Lado::Entrada, kVendas.arg(QStringLiteral("DATA_EMISSAO"), QStringLiteral("ECF")), 62,
            [pedido](const QSqlQuery& q) { return QStringLiteral("C.F ") + pedido(q); }, 4,
            "Não foi obtido emissão de cupom fiscal ND.", "Sub Total (Cupons Fiscais emitidos)" },
        { "1.3", Lado::Entrada, kVendas.arg(QStringLiteral("DATA_FECHAMENTO"), QStringLiteral("OS")), 62,
            [venda](const QSqlQuery& q) { return QStringLiteral("O.S. \"F\" ") + venda("", 38)(q); }, 4,
            "Não foi fechado O.S. neste dia.", "Sub Total (Ordem de Servico(s))" },
        { "1.4", Lado::Entrada,
            QStringLiteral("select CD.ORDEM, CD.CODIGO_CLIENTE, C.NOME, CD.VALOR from CHEQ_DEV CD left join CLIENTES C "
                           "on C.CODIGO_CLIENTE = CD.CODIGO_CLIENTE where CD.DATA_BAIXA = ? and CD.FILIAL = ? "
                           "order by CD.ORDEM"),
            62,
            [](const QSqlQuery& q) {
                return QStringLiteral("BX(QT) ND CH DEV ID:") + texto(q, 0) + QStringLiteral("  ") + cliente(q, 1);
            },
            3, "Não foi baixado Cheque Devolvido neste dia.", "Sub Total (Cheque(s) devolvido(s))" },
        { "1.5", Lado::Entrada,
            QStringLiteral(
                "select CP.CHAVE_CHEQ_PRE, CP.CODIGO_CLIENTE, C.NOME, CP.VALOR_CHEQ from CHEQ_PRE CP left join "
                "CLIENTES C on C.CODIGO_CLIENTE = CP.CODIGO_CLIENTE where CP.BAIXA = ? and CP.FILIAL = ? "
                "order by CP.CHAVE_CHEQ_PRE"),
            62,
            [](const QSqlQuery& q) {
                return QStringLiteral("BX(QT) ND CH PRE ID:") + texto(q, 0) + QStringLiteral("  ") + cliente(q, 1);
            },
            3, "Não foi baixado Cheque Pre-datado neste dia.", "Sub Total (Cheque(s) pre-datado)" },
        { "1.6", Lado::Entrada,
            QStringLiteral(
                "select V.NUMERO_VALE, V.CODIGO_FUNCIONARIO, F.NOME, V.VALOR from VALES_FUN V left join FUNCIONA F "
                "on F.CODIGO = V.CODIGO_FUNCIONARIO where V.DATA_BAIXA = ? and V.FILIAL = ? order by V.NUMERO_VALE"),
            62,
            [](const QSqlQuery& q) {
                return QStringLiteral("BX(QT) ND VALE FUNC. ID:") + texto(q, 0) + QStringLiteral("  Func:")
                    + codigo(q.value(1), "000") + QLatin1Char(' ') + texto(q, 2);
            },
            3, "Não foi baixado Vale de Funcionário neste dia.", "Sub Total (Vale(s) de funcionario(s))" },
        { "1.7", Lado::Entrada,
            contasReceber("DATA_PAGAMENTO", "VALOR_RECEBIDO", "<> 0", formas)
                + QStringLiteral(" order by DR.NUMERO_DUPLIC"),
            62, recebida("BX(QT) CAR ND CTA REC ID:"), 6, "Não foi baixado contas a receber (int. com P.D.) ND.",
            "Sub Total (Conta(s) a receber Int. Ped.)" },
        { "1.8", Lado::Entrada,
            contasReceber("DATA_PAGAMENTO", "VALOR_RECEBIDO", "= 0", formas)
                + QStringLiteral(" order by DR.NUMERO_DUPLIC"),
            62, recebida("BX(QT) CAR ND CTA REC DOC:"), 6, "Não foi baixado contas a receber (não int. com P.D.) ND.",
            "Sub Total (Conta(s) a receber Nao Int. Ped.)" },
        { "1.9", Lado::Entrada, contas("E", "RECEITA", "S"), 60,
            [](const QSqlQuery& q) { return QStringLiteral("Outras receitas ND (Plan Contas) :") + texto(q, 0); }, 1,
            "Não teve outras receitas neste dia (Plan Contas)", "Sub Total ( Outras receitas (Plano de Contas) )" },
        { "2.0", Lado::Entrada, contas("E", "RECEITA", "N"), 60,
            [](const QSqlQuery& q) { return QStringLiteral("Outras entradas ND :") + texto(q, 0); }, 1,
            "Não teve outras entradas neste dia (Plan Contas)", "Sub Total ( Outras entradas (Plano de Contas) )" },
    };
}

// Besides money paid out, this side holds the credit given on the day, which the sales sections
// counted in full. A sale of 100 with a linked receivable of 60 issued the same day adds 100 in
// 1.1 and 60 in 2.3, leaving 40 as cash; the 60 enter through 1.7 when paid in one of its listed
// forms.
QList<Secao> Relatorio::secoesSaida() const
{
    const auto emitida = [](const char* sigla) {
        return [sigla](const QSqlQuery& q) {
            return QLatin1String(sigla) + texto(q, 0) + QStringLiteral(" LCDO ND ") + cliente(q, 4, true, 3);
        };
    };
    // Builds the whole line for the sections of width 0. Number and history share 31 characters,
    // and brancos evens out the two prefixes: 4 + 20 + 6 + 31 + 11 in 2.6 and 4 + 21 + 6 + 31 + 10
    // in 2.7 both give 72, so the amount starts at column 73 like the other exits.
    const auto deposito = [](const char* sigla, int brancos) {
        return [sigla, brancos](const QSqlQuery& q) {
            const QString doc = texto(q, 0);
            return QLatin1String(sigla) + doc + QStringLiteral(" HIST:")
                + cortaOuCompleta(texto(q, 1), std::max<int>(0, 31 - int(doc.size())))
                + QString(brancos + 2, QLatin1Char(' '));
        };
    };
    // Receivables numbered "DIF..." are never listed among the issued ones.
    const char* kNaoDif = " and DR.NUMERO_DUPLIC not like 'DIF%'";
    return {
        { "2.1", Lado::Saida,
            QStringLiteral(
                "select CP.CHAVE_CHEQ_PRE, CP.CODIGO_CLIENTE, C.NOME, CP.VALOR_CHEQ from CHEQ_PRE CP left join "
                "CLIENTES C on C.CODIGO_CLIENTE = CP.CODIGO_CLIENTE where CP.DATA_ENTRADA = ? and "
                "CP.FILIAL = ? order by CP.CHAVE_CHEQ_PRE"),
            62,
            [](const QSqlQuery& q) {
                return QStringLiteral("CH PRE ID:") + texto(q, 0) + QStringLiteral(" LCDO ND ") + cliente(q, 1);
            },
            3, "Não foi lancado cheque pre-datado neste dia.", "Sub Total (Cheque(s) pre-datado)" },
        { "2.2", Lado::Saida,
            QStringLiteral(
                "select V.NUMERO_VALE, V.CODIGO_FUNCIONARIO, F.NOME, V.VALOR from VALES_FUN V left join FUNCIONA F "
                "on F.CODIGO = V.CODIGO_FUNCIONARIO where V.DATA_EMISSAO = ? and V.FILIAL = ? order by V.NUMERO_VALE"),
            62,
            [](const QSqlQuery& q) {
                return QStringLiteral("VALE FUNC. ID:") + texto(q, 0) + QStringLiteral(" LCDO ND Func:")
                    + codigo(q.value(1), "000") + QLatin1Char(' ') + texto(q, 2);
            },
            3, "Não foi lancado vale funcionário neste dia.", "Sub Total (Vale(s) de funcionario)" },
        { "2.3", Lado::Saida, contasReceber("DATA_EMISSAO", "VALOR", "<> 0", kNaoDif), 62, emitida("CTA REC ID:"), 6,
            "Não foi lancado CTA REC int. com pedido neste dia.", "Sub Total (Contas a receber int. com ped.)" },
        { "2.4", Lado::Saida, contasReceber("DATA_EMISSAO", "VALOR", "= 0", kNaoDif), 62, emitida("CTA REC DOC:"), 6,
            "Não foi lancado CTA REC não int. com pedido neste dia.",
            "Sub Total (Contas a receber nao int. com ped.)" },
        { "2.5", Lado::Saida,
            QStringLiteral(
                "select DP.NUMERO_DOC, DP.HISTORICO, T.VALOR_PAGO from DUP_PAG DP join DUP_PAG_TIPO_PGTO T on "
                "T.CHAVE_DUP_PAG = DP.CHAVE_DUP_PAG left join FORNECE F on F.CODIGO = DP.CODIGO_FORNECEDOR "
                "where DP.DATA_PAGAMENTO = ? and DP.FILIAL = ? and T.TIPO_PAGTO in ('D', 'P', 'V') "
                "order by DP.CHAVE_DUP_PAG, T.TIPO_PAGTO"),
            62,
            [](const QSqlQuery& q) {
                // One line per payment row of the bill, so a bill paid partly as 'D' and partly as
                // 'P' prints two lines, each with its own amount.
                return QStringLiteral("CTA PAG QT ND CAR DOC:") + texto(q, 0) + QStringLiteral(" HIST:") + texto(q, 1);
            },
            2, "Não foi pago contas em carteira neste dia.", "Sub Total (Contas pagas (em carteira))" },
        { "2.6", Lado::Saida, depositos("DD"), 0, deposito("DEP Feito ND DIN ID:", 9), 2,
            "Não foi feito deposito em dinheiro neste dia.", "Sub Total (Deposito(s) (em dinheiro))", true },
        { "2.7", Lado::Saida, depositos("DC"), 0, deposito("DEP Feito ND CHEQ ID:", 8), 2,
            "Não foi feito deposito em cheque neste dia.", "Sub Total (Deposito(s) (em cheque))", true },
        { "2.8", Lado::Saida, contas("S", "DESPESA", "S"), 60,
            [](const QSqlQuery& q) { return QStringLiteral("Despesa ND (Plan Contas):") + texto(q, 0); }, 1,
            "Não foi obtido despesa ND (Plan Contas). ", "Sub Total (outras despesas (Plano de contas))" },
        { "2.9", Lado::Saida, contas("S", "DESPESA", "N"), 60,
            [](const QSqlQuery& q) { return QStringLiteral("Outras saidas ND (plan contas):") + texto(q, 0); }, 1,
            "Não foi obtido outras saidas ND (Plan Contas). ", "Sub Total (outras saidas (Plano de contas))" },
        { "3.0", Lado::Saida,
            QStringLiteral("select CB.NUMERO_DOC, F.NOME, CB.VALOR_TOTAL_NF from COM_BASIC CB left join FORNECE F on "
                           "F.CODIGO = CB.CODIGO_FORNECEDOR where CB.DATA = ? and CB.FILIAL = ? and CB.TIPO_PGTO = 'D' "
                           "order by CB.NUMERO_DOC"),
            60,
            [](const QSqlQuery& q) {
                const QString doc = texto(q, 0);
                return QStringLiteral("Compra em dinheiro Nr:") + doc + QStringLiteral(" Forn:")
                    + texto(q, 1).left(std::max<qsizetype>(0, 32 - doc.size()));
            },
            2, "Não foi obtido compras ND. ", "Sub Total (compras (em dinheiro))" },
    };
}

// Held to exactly 11 characters so that the right border of the plans box stays straight.
QString valorPlano(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00")).rightJustified(11, QLatin1Char(' '), true);
}

// Adds up the day's sales by payment plan. An "OS" counts by closing date and the other types by
// issue date, the same split as in sections 1.1 to 1.3. The total is printed but does not enter
// the closing.
void Relatorio::blocoPlanos()
{
    struct Plano {
        QString codigo, nome;
        Decimal valor;
    };
    // The rows are gathered before anything is printed, so a failure while reading leaves no
    // half-drawn box.
    QList<Plano> planos;
    try {
        QSqlQuery q = Executa_Select(
            QStringLiteral(
                "select VP.CODIGO_PLANO, P.NOME, sum(VP.VALOR) from VEN_PLANO VP join VEN_BASIC VB on "
                "VB.CHAVE_TABELA = VP.CHAVE_TABELA left join PLANOS_PG P on P.CODIGO_PLANO = VP.CODIGO_PLANO "
                "where ")
                + Venda_Conta_No_Turno(QStringLiteral("VB"))
                + QStringLiteral(
                    " and VB.TIPO_DOC not in ('NFC', 'NF', 'ORC') and "
                    "(case when VB.TIPO_DOC = 'OS' then VB.DATA_FECHAMENTO else VB.DATA_EMISSAO end) = ? and "
                    "VB.FILIAL = ? group by VP.CODIGO_PLANO, P.NOME order by VP.CODIGO_PLANO"),
            { m_data, m_filial });
        while (q.next())
            planos.append({ codigo(q.value(0), "000000"), texto(q, 1), decimalDoCampo(q, 2) });
    } catch (const std::exception&) {
        return; // the block is informative: left out when its statement fails
    }
    if (planos.isEmpty())
        return;
    const QString borda
        = QStringLiteral("+========+=======================================================+=============+");
    linha(tracos(QLatin1Char('=')));
    linha(QStringLiteral("3.4)") + Centraliza_Espacos(QStringLiteral("Informativo dos planos de pagamento"), 76));
    linha(borda);
    linha(QStringLiteral("| Codigo |                     Nome do Plano                     |    Valor    |"));
    linha(borda);
    Decimal total;
    for (const Plano& p : planos) {
        total += p.valor;
        // 2 + 6 + 2 + 55 + 2 + 11 + 2 = 80, in line with the border; the total line gets there
        // with 1 + 46 + 20 + 11 + 2.
        linha(QStringLiteral("| ") + p.codigo + QStringLiteral(" |") + cortaOuCompleta(p.nome, 55)
            + QStringLiteral("| ") + valorPlano(p.valor) + QStringLiteral(" |"));
    }
    linha(borda);
    linha(QStringLiteral("|") + QString(46, QLatin1Char(' ')) + QStringLiteral("Total dos Planos .: ")
        + valorPlano(total) + QStringLiteral(" |"));
    linha(borda);
}

void Relatorio::blocoInformativos()
{
    linha(tracos(QLatin1Char('=')));
    linha(QStringLiteral("3.4)") + Centraliza_Espacos(QStringLiteral("Informativos Gerais"), 76));
    linha(tracos(QLatin1Char('=')));
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "select CD.NUMERO_CHEQUE, CD.CODIGO_CLIENTE, C.NOME, CD.VALOR from CHEQ_DEV CD left join CLIENTES C "
            "on C.CODIGO_CLIENTE = CD.CODIGO_CLIENTE where CD.DATA_DEVOLUCAO = ? and CD.FILIAL = ? "
            "order by CD.ORDEM"),
        { m_data, m_filial });
    bool algum = false;
    while (q.next()) {
        algum = true;
        // 71 characters, a blank and the 8 of the amount fill the width; a long client name is
        // cut, not the amount.
        linha(cortaOuCompleta(QStringLiteral("3.5)CH DEV ND CHEQ NR.") + texto(q, 0) + cliente(q, 1), 71)
            + QLatin1Char(' ') + valor8(decimalDoCampo(q, 3)));
    }
    if (!algum)
        linha(
            cortaOuCompleta(QStringLiteral("3.5)Não foi LCDO CH DEV ND."), 71) + QLatin1Char(' ') + valor8(Decimal()));
    linha(tracos(QLatin1Char('=')));
}

void Relatorio::legenda()
{
    const QString borda
        = QStringLiteral("+===========+==========================+===========+===========================+");
    linha(tracos(QLatin1Char('=')));
    linha(QStringLiteral("3.6)") + Centraliza_Espacos(QStringLiteral("*** Legenda ***"), 76));
    linha(borda);
    linha(QStringLiteral("|Abreviatura|        Significado       |Abreviatura|        Significado        |"));
    linha(borda);
    // Two pairs of abbreviation and meaning per row, read as UTF-8 because of the accents.
    const char* celulas[][4]
        = { { "ND", "Neste dia", "QT", "Quitado(a)" }, { "O.S.", "Ordem de Serviço", "P.D.", "Pedido" },
              { "CH DEV", "Cheque Devolvido", "CH PRE", "Cheque Pre-datado" }, { "ID", "Identificador", "BX", "Baixa" },
              { "CHEQ", "Cheque", "DEP", "Deposito" }, { "HIST", "Historico", "CTA REC", "Contas a Receber" },
              { "Cli:", "Cliente", "Forn:", "Fornecedor" }, { "Func:", "Funcionario", "LCDO", "Lancado" },
              { "CTA PAG", "Contas a Pagar", "CAR", "Carteira" }, { "\"Q\"", "Quitado(a)", "\"F\"", "Fechado(a)" } };
    // With the five bars these make 80: 11 + 26 + 11 + 27 + 5. The leading blank of a cell counts
    // in its width.
    const int larguras[4] = { 11, 26, 11, 27 };
    for (const auto& l : celulas) {
        QString t = QStringLiteral("|");
        for (int i = 0; i < 4; ++i)
            t += cortaOuCompleta(QLatin1Char(' ') + QString::fromUtf8(l[i]), larguras[i]) + QLatin1Char('|');
        linha(t);
    }
    linha(borda);
}

Decimal Relatorio::emitir()
{
    // Settled first, since the header and the section statements use m_filial.
    if (m_filial <= 0)
        m_filial = sessao().iCodigoFilial;
    // Tested here as well as in linha, because cabecalho would query the state of the cash even
    // with nothing to print.
    if (m_saida) {
        cabecalho();
        linha(QStringLiteral("                 >>> DESCRICAO ENTRADAS <<<                   |ENTRADAS|SAIDAS |"));
    }
    Decimal entradas;
    for (const Secao& s : secoesEntrada())
        entradas += secao(s);
    linha(QStringLiteral("      >>> DESCRICAO SAIDAS / DESPESAS / OUTRAS SAIDAS <<<                       "));
    avancar();
    Decimal saidas;
    for (const Secao& s : secoesSaida())
        saidas += secao(s);

    // Entries of 500 and exits of 520 give -20: falta is 20, sobra is 0 and -20 is returned. A
    // balanced day prints both as zero.
    const Decimal diferenca = entradas - saidas;
    const Decimal falta = diferenca < Decimal() ? Decimal() - diferenca : Decimal();
    const Decimal sobra = diferenca > Decimal() ? diferenca : Decimal();
    linha(Centraliza_Espacos(QStringLiteral("=== Totais do fechamento ==="), kLargura));
    linha(tracos());
    // 48 characters of text and 15 blanks put the entries at column 64, and the exits follow at
    // 73, under the amounts of the sections.
    linha(QStringLiteral("3.1) >>> Total geral das entradas(+) e saidas(-)") + QString(15, QLatin1Char(' '))
        + valor8(entradas) + QLatin1Char(' ') + valor8(saidas));
    linha(tracos());
    linha(QStringLiteral("3.2) ### F a l t a   d e   c a i x a (-)") + QString(14, QLatin1Char(' ')) + valor8(falta));
    linha(QStringLiteral("3.3) ### S o b r a   d e   c a i x a (+)") + QString(14, QLatin1Char(' ')) + valor8(sobra));
    linha(tracos());
    // None of these blocks changes diferenca, so without a report their statements would run for
    // nothing.
    if (m_saida) {
        avancar();
        blocoPlanos();
        avancar();
        blocoInformativos();
        avancar();
        legenda();
    }
    return diferenca;
}

} // namespace

Decimal EmitirRelatorioCaixa(RelatorioTexto* relatorio, const QDate& data, int filial)
{
    return Relatorio(relatorio, data, filial).emitir();
}

Decimal Imprime_Fechamento_Caixa(RelatorioTexto& relatorio, const QDate& data, int filial)
{
    ConfiguracaoTexto configuracao;
    configuracao.colunas = kLargura;
    configuracao.linhasPorPagina = 66;
    configuracao.linhasPorPolegada = 6;
    configuracao.fontePadrao = TamanhoPadrao::S10cpp;
    // Set before abrir, so that the job opens with this page setup.
    relatorio.configuracao() = configuracao;
    relatorio.abrir();
    // The job is closed on every way out: an open text job refuses every other text report.
    struct Fecha {
        RelatorioTexto& r;
        ~Fecha()
        {
            if (r.aberto())
                r.fechar();
        }
    } fecha { relatorio };
    // The result is worked out before fecha is destroyed, so the job stays open for the whole
    // report. If abrir itself throws, fecha does not exist yet and closes nothing.
    return EmitirRelatorioCaixa(&relatorio, data, filial);
}

} // namespace pellurix::caixa
