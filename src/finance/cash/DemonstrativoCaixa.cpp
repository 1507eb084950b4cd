/*
 * Builds the statement of a register period as an ordered list of text lines with two running
 * totals. The builder fills a shared context with the parameters and the branch rule, then runs
 * the sections in the order they are shown. The sections for cash movements, receipts and payments
 * query rows into a list first and then append lines through small helpers. The entry and exit
 * helpers add to the totals, while informative lines show money without moving them. The order of
 * calls matters, because a cash movement's columns are written onto the line appended last.
 */
#include "finance/cash/DemonstrativoCaixa.h"

#include "finance/cash/FiltrosDemonstrativo.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace demonstrativo {

// The branch is compared as a value ("+ 0"), never looked up by its index: a branch holds nearly every row of the
// history, and that index, walked whole beside the day's, made a day's statement grow with every year kept.
Filtro Contexto::filtroVendas() const
{
    // Each condition adds its text and its bound value together, so the values follow the order of
    // the question marks. A caller has to append both at the same point of its statement.
    Filtro f;
    if (!caixaUnico) {
        f.sql += QStringLiteral(" AND B.FILIAL + 0 = ?");
        f.valores << filial;
    }
    const QString turno = p.turno.trimmed();
    // A blank shift adds no condition, so sales of every shift come in.
    if (!turno.isEmpty()) {
        // The first shift also holds the documents saved without one (blank or null alike).
        if (turno == QLatin1String("01"))
            f.sql += QStringLiteral(" AND (B.TURNO = '01' OR B.TURNO = '' OR B.TURNO IS NULL)");
        else {
            f.sql += QStringLiteral(" AND B.TURNO = ?");
            f.valores << turno;
        }
    }
    const QVariant operador = valorOperador(p.operador);
    if (!operador.isNull()) {
        f.sql += QStringLiteral(" AND B.CODIGO_VENDEDOR = ?");
        f.valores << operador;
    }
    return f;
}

// Tells whether settlements stored without a register shift belong to this statement. LOJA with
// shift 01 or blank takes them; LOJA with 02, or another department with 01, does not, so they are
// not counted again under a later shift.
bool Contexto::recebeSemDiaProprio() const
{
    const QString turno = p.turno.trimmed();
    return p.departamento == QLatin1String("LOJA") && (turno.isEmpty() || turno == QLatin1String("01"));
}

QSqlQuery consultar(const Contexto& c, const QString& sql, const QVariantList& valores, bool tolerante)
{
    // Kept before it runs, so a statement that fails is still in the list.
    if (c.emitidas)
        c.emitidas->append({ sql, valores });
    return tolerante ? Abre_Query(sql, valores) : Executa_Select(sql, valores);
}

// The informative line compares this text with "0,00" to blank a zero, so a change of mask has to
// be matched there.
QString formatoEntrada(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}
QString formatoSaida(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("0.00"));
}
QString totalizador(const Decimal& valor)
{
    return Formata_Valor_Alinhado(8, valor);
}

// The total takes the Decimal itself, not the formatted text, so it does not depend on the two
// decimals shown.
void entrada(Contexto& c, const QString& descricao, const Decimal& valor, const QString& tipoMovimento)
{
    LinhaCaixa l;
    l.descricao = descricao;
    l.entrada = formatoEntrada(valor);
    l.entradaTotalizador = totalizador(valor);
    l.tipoLinha = QStringLiteral("SIMPLES");
    l.tipoMovimento = tipoMovimento;
    c.d.linhas << l;
    c.d.entradas = c.d.entradas + valor;
}

// Exits have to arrive as positive values, because the balance subtracts their sum: entries of 100
// and an exit of 30 leave 70. A negative exit would raise the balance.
void saida(Contexto& c, const QString& descricao, const Decimal& valor, const QString& tipoMovimento)
{
    LinhaCaixa l;
    l.descricao = descricao;
    l.saida = formatoSaida(valor);
    l.saidaTotalizador = totalizador(valor);
    l.tipoLinha = QStringLiteral("SIMPLES");
    l.tipoMovimento = tipoMovimento;
    c.d.linhas << l;
    c.d.saidas = c.d.saidas + valor;
}

// Shows a value without touching either total, for money that is listed but does not pass through
// the till, and for subtotals whose parts were already counted.
void informativa(Contexto& c, const QString& descricao, const Decimal& valor, const QString& tipoLinha,
    const QString& tipoMovimento, bool comTotalizador)
{
    LinhaCaixa l;
    l.descricao = descricao;
    const QString texto = formatoEntrada(valor);
    // The test is on the text, so an amount too small to show in two decimals is left blank like a
    // true zero.
    l.movimento = texto == QLatin1String("0,00") ? QString() : texto;
    if (comTotalizador)
        l.entradaTotalizador = totalizador(valor);
    l.tipoLinha = tipoLinha;
    l.tipoMovimento = tipoMovimento;
    c.d.linhas << l;
}

void marcador(Contexto& c, const QString& tipoLinha, const QString& descricao)
{
    LinhaCaixa l;
    l.descricao = descricao;
    l.tipoLinha = tipoLinha;
    c.d.linhas << l;
}

// Removes the first occurrence of each prefix wherever it stands, not just at the start, and with
// case respected: "PED123" gives "123" and "NF12-OS7" gives "12-7". The result is for display;
// queries and grouping use the stored number.
QString numeroSemPrefixos(QString numero)
{
    for (const char* prefixo : { "PED", "NF", "OS", "NP" }) {
        const int onde = numero.indexOf(QLatin1String(prefixo));
        if (onde >= 0)
            numero.remove(onde, static_cast<int>(qstrlen(prefixo)));
    }
    return numero;
}

} // namespace demonstrativo

namespace {
using namespace demonstrativo;

// Cash movements of the accounts the condition names, with the filters of the till.
struct Movimento {
    qint64 chave = 0;
    QString data, historico, filial, conta, extra;
    Decimal valor;
};

// The account condition goes into the statement as written, ahead of the bound values, so it must
// be fixed SQL without question marks of its own; one there would shift the values after it.
QList<Movimento> movimentos(const Contexto& c, const QString& condicaoConta, bool filialSempre, bool filtrarExtra)
{
    // The inner join leaves out a movement whose account is not in CONTAS, and the conditions on
    // T.TIPO depend on it. Both ends of the period are included.
    QString sql = QStringLiteral("SELECT C.CHAVE_CAIXA, C.DATA, C.HISTORICO, C.VALOR, C.FILIAL, C.NUMERO_CONTA, "
                                 "C.EXTRA_CAIXA FROM CAIXA C JOIN CONTAS T ON T.CONTA = C.NUMERO_CONTA + 0 WHERE ")
        + condicaoConta + QStringLiteral(" AND C.DATA BETWEEN ? AND ? AND C.TURNO = ? AND C.DEPARTAMENTO = ?");
    // Shift and department are always compared here, so a blank shift does not mean every shift as
    // it does for the sales.
    QVariantList valores { c.p.inicio, c.p.fim, c.p.turno, c.p.departamento };
    // With a single till the branch is normally not filtered, so movements of other branches come
    // in; `filialSempre` keeps the filter even then.
    if (filialSempre || !c.caixaUnico) {
        sql += QStringLiteral(" AND C.FILIAL + 0 = ?");
        valores << c.filial;
    }
    const QVariant operador = valorOperador(c.p.operador);
    if (!operador.isNull()) {
        sql += QStringLiteral(" AND C.OPERADOR = ?");
        valores << operador;
    }
    // A movement written without the mark (payments of payables) is money of the till.
    if (filtrarExtra && c.p.emitindoFechamento)
        sql += QStringLiteral(" AND COALESCE(C.EXTRA_CAIXA, 'N') <> 'S'");
    // The key settles the order within a day, so repeated prints list the movements alike.
    sql += QStringLiteral(" ORDER BY C.DATA, C.CHAVE_CAIXA");
    QSqlQuery q = consultar(c, sql, valores);
    QList<Movimento> lista;
    while (q.next()) {
        Movimento m;
        m.chave = q.value(0).toLongLong();
        m.data = textoDoCampo(q, 1);
        m.historico = textoDoCampo(q, 2);
        m.valor = decimalDoCampo(q, 3);
        m.filial = textoDoCampo(q, 4);
        m.conta = textoDoCampo(q, 5);
        m.extra = textoDoCampo(q, 6);
        if (filtrarExtra) {
            const bool extra = m.extra == QLatin1String("S");
            if ((c.p.exibicao == ExibicaoCaixa::Caixa && extra)
                || (c.p.exibicao == ExibicaoCaixa::ExtraCaixa && !extra))
                continue;
        }
        lista << m;
    }
    return lista;
}

// Writes onto the last line of the statement, so it must be called right after the entry or exit
// for the same movement, with nothing appended between. The list must not be empty.
void comColunas(Contexto& c, const Movimento& m)
{
    LinhaCaixa& l = c.d.linhas.last();
    l.id = m.chave;
    l.filial = m.filial;
    l.data = m.data;
    l.numeroConta = m.conta;
    l.extraCaixa = m.extra;
}

// Without `filtrarExtra`, movements marked as extra cash are listed and added to the entries too,
// whatever the display choice or closing flag.
void entradasDeMovimentos(Contexto& c, const QString& condicao, bool filialSempre, bool filtrarExtra, bool maiusculas)
{
    for (const Movimento& m : movimentos(c, condicao, filialSempre, filtrarExtra)) {
        entrada(c, maiusculas ? m.historico.toUpper() : m.historico, m.valor, QStringLiteral("ENTRADA"));
        comColunas(c, m);
    }
}

// The widest text in characters, 0 for an empty list, used to pad a column: "(DIN)" and "(C.CRED)"
// give 8.
int maiorLargura(const QStringList& textos)
{
    int largura = 0;
    for (const QString& t : textos)
        largura = std::max(largura, static_cast<int>(t.size()));
    return largura;
}

// A settlement (a receipt, `D`; a payment, `P`) counts in the register day it was booked into, never in another
// shift's or department's; one stored without a day counts in the LOJA day of shift 01.
Filtro doDiaDaBaixa(const Contexto& c, const QString& alias)
{
    Filtro f;
    // The alias must be the one the calling query gives the settlement table. Values go in as
    // shift, department, then operator, matching the marks.
    QString doDia = alias + QStringLiteral(".TURNO_CAIXA = ? AND ") + alias + QStringLiteral(".DEPARTAMENTO_CAIXA = ?");
    f.valores << c.p.turno << c.p.departamento;
    const QVariant operador = valorOperador(c.p.operador);
    if (!operador.isNull()) {
        doDia += QStringLiteral(" AND ") + alias + QStringLiteral(".OPERADOR_CAIXA = ?");
        f.valores << operador;
    }
    // The outer brackets keep the OR from loosening the period and branch conditions before it.
    // The operator is tested in the first alternative alone, so a settlement without a shift comes
    // in for whichever operator is asked.
    f.sql = c.recebeSemDiaProprio()
        ? QStringLiteral(" AND ((") + doDia + QStringLiteral(") OR ") + alias + QStringLiteral(".TURNO_CAIXA IS NULL)")
        : QStringLiteral(" AND ") + doDia;
    return f;
}

void recebimentos(Contexto& c)
{
    // Receipts of one document in the same form become one line: 50 and 30 in form 1 show as 80,
    // and 20 more in form 7 make a second line. The left joins keep receipts that have no customer
    // or sale on record.
    QString sql = QStringLiteral(
        "SELECT D.NUMERO_DUPLIC, D.FORMA_PG, D.CODIGO_CLIENTE, C.NOME, SUM(D.VALOR_RECEBIDO) AS VALOR_DUP "
        "FROM DUP_REC D LEFT JOIN CLIENTES C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE "
        "LEFT JOIN VEN_BASIC B ON B.CHAVE_TABELA = D.CHAVE_TABELA_VENDA WHERE D.DATA_PAGAMENTO BETWEEN ? AND ?");
    QVariantList valores { c.p.inicio, c.p.fim };
    if (!c.caixaUnico) {
        sql += QStringLiteral(" AND D.FILIAL + 0 = ?");
        valores << c.filial;
    }
    const Filtro doDia = doDiaDaBaixa(c, QStringLiteral("D"));
    sql += doDia.sql;
    valores += doDia.valores;
    sql += QStringLiteral(" GROUP BY D.NUMERO_DUPLIC, D.CHAVE_TABELA_VENDA, B.FILIAL, B.NR_PED_ORC_OS, "
                          "D.CODIGO_CLIENTE, C.NOME, D.FORMA_PG ORDER BY B.NR_PED_ORC_OS, D.NUMERO_DUPLIC");
    struct Recebimento {
        QString numero, forma, cliente, nome;
        int codigoForma = 0;
        Decimal valor;
    };
    QList<Recebimento> lista;
    QSqlQuery q = consultar(c, sql, valores);
    while (q.next()) {
        Recebimento r;
        r.numero = numeroSemPrefixos(textoDoCampo(q, 0).trimmed());
        r.codigoForma = q.value(1).toInt();
        r.forma = Abreviatura_Forma_Recebimento(r.codigoForma);
        r.cliente = textoDoCampo(q, 2).trimmed();
        r.nome = textoDoCampo(q, 3);
        r.valor = decimalDoCampo(q, 4);
        lista << r;
    }
    if (lista.isEmpty())
        return;
    // The widths need every row, which is why the rows are gathered before the first line is
    // written.
    QStringList numeros, formas, clientes;
    for (const Recebimento& r : lista) {
        numeros << r.numero;
        formas << r.forma;
        clientes << r.cliente;
    }
    const int lNumero = maiorLargura(numeros), lForma = maiorLargura(formas), lCliente = maiorLargura(clientes);
    marcador(c, QStringLiteral("LN_VAZIA"));
    Decimal total;
    for (const Recebimento& r : lista) {
        QString texto = QStringLiteral("RECEB DOC ") + r.numero.leftJustified(lNumero) + QLatin1Char(' ')
            + r.forma.leftJustified(lForma);
        if (!r.cliente.isEmpty())
            texto += QStringLiteral(" CLI:") + r.cliente.leftJustified(lCliente) + QLatin1Char(' ');
        // The name is padded or cut to exactly 60 characters.
        texto += r.nome.leftJustified(60, QLatin1Char(' '), true);
        // Forms 1 to 3, cash and the two cheque kinds, add to the entries; the rest are shown for
        // information. The subtotal takes both: 80 in form 1 and 20 in form 7 add 80 to the
        // entries and show a subtotal of 100.
        if (r.codigoForma >= 1 && r.codigoForma <= 3)
            entrada(c, texto, r.valor, QStringLiteral("RECEBIMENTO"));
        else
            informativa(c, texto, r.valor, QStringLiteral("SIMPLES"), QStringLiteral("RECEBIMENTO"), false);
        total = total + r.valor;
    }
    if (total > Decimal())
        informativa(c, QStringLiteral("Total de Recebimentos: "), total, QStringLiteral("LN_SUBTOT"),
            QStringLiteral("TOTAL_RECEBIMENTOS"), true);
}

void pagamentos(Contexto& c)
{
    // A payable with payment-form rows gives one line per type with the values of those rows. One
    // without them falls back to its own paid value, with an empty type that shows as "(OUTROS)".
    QString sql = QStringLiteral(
        "SELECT P.NUMERO_DOC, P.NR_NF_OU_PEDIDO, T.TIPO_PAGTO, P.HISTORICO, "
        "SUM(COALESCE(T.VALOR_PAGO, P.VALOR_PAGO)) FROM DUP_PAG P "
        "LEFT JOIN DUP_PAG_TIPO_PGTO T ON T.CHAVE_DUP_PAG = P.CHAVE_DUP_PAG WHERE P.DATA_PAGAMENTO BETWEEN ? AND ?");
    QVariantList valores { c.p.inicio, c.p.fim };
    if (!c.caixaUnico) {
        sql += QStringLiteral(" AND P.FILIAL + 0 = ?");
        valores << c.filial;
    }
    const Filtro doDia = doDiaDaBaixa(c, QStringLiteral("P"));
    sql += doDia.sql;
    valores += doDia.valores;
    sql += QStringLiteral(" GROUP BY P.NUMERO_DOC, P.NR_NF_OU_PEDIDO, T.TIPO_PAGTO, P.HISTORICO "
                          "ORDER BY P.NUMERO_DOC, P.NR_NF_OU_PEDIDO, T.TIPO_PAGTO, P.HISTORICO");
    struct Pagamento {
        QString numero, tipo, abreviatura, historico;
        Decimal valor;
    };
    QList<Pagamento> lista;
    QSqlQuery q = consultar(c, sql, valores);
    while (q.next()) {
        Pagamento p;
        p.numero = numeroSemPrefixos(textoDoCampo(q, 0).trimmed());
        p.tipo = textoDoCampo(q, 2).trimmed().toUpper();
        p.abreviatura = Abreviatura_Tipo_Pagamento(p.tipo);
        p.historico = textoDoCampo(q, 3).trimmed();
        p.valor = decimalDoCampo(q, 4);
        lista << p;
    }
    if (lista.isEmpty())
        return;
    QStringList numeros, tipos;
    for (const Pagamento& p : lista) {
        numeros << p.numero;
        tipos << p.abreviatura;
    }
    const int lNumero = maiorLargura(numeros), lTipo = maiorLargura(tipos);
    marcador(c, QStringLiteral("LN_VAZIA"));
    Decimal total;
    for (const Pagamento& p : lista) {
        QString texto = QStringLiteral("PGTO DOC ") + p.numero.leftJustified(lNumero) + QLatin1Char(' ')
            + p.abreviatura.leftJustified(lTipo);
        if (!p.historico.isEmpty())
            texto += QStringLiteral(" HIST: ") + p.historico;
        // Here the whole text is cut at 60 characters, so a long history loses its end, unlike the
        // receipts, where the limit falls on the name alone.
        texto = texto.leftJustified(60, QLatin1Char(' '), true);
        // Types D and V leave the till and add to the exits. A payable of 100 paid as 60 in D and
        // 40 in A takes 60 from the balance, yet the subtotal shows 100.
        if (p.tipo == QLatin1String("D") || p.tipo == QLatin1String("V"))
            saida(c, texto, p.valor, QStringLiteral("PAGAMENTO"));
        else
            informativa(c, texto, p.valor, QStringLiteral("SIMPLES"), QStringLiteral("PAGAMENTO"), false);
        total = total + p.valor;
    }
    if (total > Decimal())
        informativa(c, QStringLiteral("Total de Pagamentos: "), total, QStringLiteral("LN_SUBTOT"),
            QStringLiteral("TOTAL_PAGAMENTOS"), true);
}

} // namespace

QString DemonstrativoCaixa::rotulo(const Decimal& valor)
{
    return FormatNumAuto_Mascara(QStringLiteral("MONET"), 2, valor);
}

// Codes start at 1 and the table at 0, hence the subtraction; the range test must grow with the
// table. The receipts count codes 1 to 3 as till money, so the order of the names matters there
// too.
QString Abreviatura_Forma_Recebimento(int forma)
{
    static const char* const nomes[]
        = { "(DIN)", "(CH.PRE)", "(CH.VISTA)", "(CRED.ONL)", "(CRED.DOC)", "(CRED.DEP)", "(C.CRED)", "(C.DEB)" };
    return forma >= 1 && forma <= 8 ? QString::fromLatin1(nomes[forma - 1]) : QStringLiteral("(OUTROS)");
}

// Trims and raises the case itself, so " d " gives "(DIN)"; an empty type gives "(OUTROS)".
QString Abreviatura_Tipo_Pagamento(const QString& tipo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("D"))
        return QStringLiteral("(DIN)");
    if (t == QLatin1String("E"))
        return QStringLiteral("(CH.EMIT)");
    if (t == QLatin1String("V"))
        return QStringLiteral("(CH.CLI.VISTA)");
    if (t == QLatin1String("P"))
        return QStringLiteral("(CH.PRE)");
    if (t == QLatin1String("A"))
        return QStringLiteral("(TRANS.BANC)");
    return QStringLiteral("(OUTROS)");
}

DemonstrativoCaixa EmitirRelatorioCaixaToDataSet(
    const ParametrosDemonstrativo& parametros, QList<ConsultaEmitida>* emitidas)
{
    // The context has to be complete before the first section, since the queries read the
    // single-till rule and the branch from it.
    Contexto c;
    c.p = parametros;
    c.emitidas = emitidas;
    const RegrasCaixa regras = RegrasCaixa::ler();
    c.caixaUnico = regras.caixaUnico;
    c.filial = regras.filialDoCaixa(sessao().iCodigoFilial);

    // The day's movements lead by their date: an account's index holds every movement of it ever booked.
    entradasDeMovimentos(c, QStringLiteral("C.NUMERO_CONTA + 0 = -17"), true, false, true);
    entradasDeMovimentos(c, QStringLiteral("C.NUMERO_CONTA + 0 = -10"), false, false, true);
    // Accounts -10 and -17 were listed above, so they are excluded here to keep their money from
    // entering twice.
    entradasDeMovimentos(c, QStringLiteral("T.TIPO = 'E' AND C.NUMERO_CONTA NOT IN (-10, -17)"), false, true, false);
    // Outside LOJA the sales come in only when an operator is given.
    if (c.p.departamento == QLatin1String("LOJA") || !valorOperador(c.p.operador).isNull())
        secaoVendas(c);
    recebimentos(c);
    pagamentos(c);
    // Read before the separator is written, so the blank line appears only when there are exits to
    // follow and lines above them.
    const QList<Movimento> saidas = movimentos(c, QStringLiteral("T.TIPO = 'S'"), false, true);
    if (!saidas.isEmpty() && !c.d.linhas.isEmpty())
        marcador(c, QStringLiteral("LN_VAZIA"));
    for (const Movimento& m : saidas) {
        saida(c, m.historico.toUpper(), m.valor, QStringLiteral("SAIDA"));
        comColunas(c, m);
    }
    return c.d;
}

} // namespace pellurix
