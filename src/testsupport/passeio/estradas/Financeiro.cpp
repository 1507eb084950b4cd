/*
 * Shared helpers for the steps that act on the finance screens: they turn session data, dates and
 * amounts into the text a screen would show, draw amounts and accounts through the step's context,
 * and build the lines that pay a bill. Database reads go through the generic SQL functions, and no
 * state is kept here between calls. A typical path reads a shown value back into a Decimal, takes
 * a drawn part of it, formats it again and words the outcome as a Desfecho.
 */
#include "testsupport/passeio/estradas/Financeiro.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "testsupport/passeio/MensagensPasseio.h"

#include <QSqlQuery>

namespace pellurix::passeio {

int filialDaSessao()
{
    return sessao().iCodigoFilial;
}

QString filialNaTela()
{
    // The code is padded with zeros to three digits, so branch 7 starts the text as "007 - ".
    return QStringLiteral("%1 - ").arg(filialDaSessao(), 3, 10, QLatin1Char('0'))
        + Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM FILIAIS WHERE CODIGO = ?"), { filialDaSessao() })
              .toString();
}

QString dataNaTela(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dinheiro(const Decimal& valor)
{
    return Formata_Valor_Duas_Casas(valor);
}

Decimal valorDigitado(const QString& texto)
{
    // Text that doesn't parse as a number counts as zero, so a caller can't tell it from a typed
    // zero.
    return lerNumero(Limpa_Valor_Monetario(texto)).value_or(Decimal());
}

Decimal parteDe(ContextoPasso& c, const Decimal& total, int de, int ate)
{
    // Rounds half up to cents: 50% of 10.01 is 5.005 and gives 5.01. A tiny total can round to
    // nothing, as 33% of 0.01 does, and then one cent is returned so that the part stays positive.
    const Decimal parte = (total * Decimal(c.sortear(de, ate))).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
    return parte > Decimal() ? parte : Decimal::fromUnidades(1, 2);
}

QString nomeCliente(int codigo)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { codigo })
        .toString()
        .trimmed();
}

QList<qint64> chaves(const QString& sql, const QVariantList& valores)
{
    QList<qint64> r;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        r << q.value(0).toLongLong();
    return r;
}

// Reads one row per key: a key without a row adds nothing, and a key listed twice counts twice.
// Table and column names can't be bound as parameters and are pasted into the SQL, so pass only
// fixed names.
Decimal somaDe(const QString& tabela, const QString& coluna, const QString& chave, const QList<qint64>& valores)
{
    Decimal soma;
    for (const qint64 v : valores) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(coluna, tabela, chave), { v });
        if (q.next())
            soma += decimalDoCampo(q, 0);
    }
    return soma;
}

QString contaBancariaDaTela(ContextoPasso& c)
{
    QStringList contas;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_CONTA FROM CTA_BAN ORDER BY CODIGO"));
    while (q.next())
        contas << q.value(0).toString().trimmed();
    // With no account registered the result is an empty string, and nothing is drawn from the
    // empty list.
    return contas.isEmpty() ? QString() : c.escolher(contas);
}

namespace {

// A customer's post-dated cheque still with the shop, worth less than `total`: its key and value; key 0 when none.
std::pair<qint64, Decimal> chequeDeCliente(ContextoPasso& c, const Decimal& total)
{
    // The strict comparison leaves part of the bill for the lines that follow the cheque.
    const int chave = c.escolherChave(QStringLiteral("SELECT CHAVE_CHEQ_PRE FROM CHEQ_PRE WHERE COALESCE(SITUACAO, "
                                                     "'') <> 'B' AND VALOR_CHEQ < ? ORDER BY CHAVE_CHEQ_PRE"),
        { QVariant::fromValue(total) });
    if (!chave)
        return { 0, {} };
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT VALOR_CHEQ FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { chave });
    return { chave, q.next() ? decimalDoCampo(q, 0) : Decimal() };
}

} // namespace

QList<FormaPagamentoPagar> formasPagar(ContextoPasso& c, const QStringList& formasOferecidas, const Decimal& total)
{
    QList<FormaPagamentoPagar> formas;
    Decimal resto = total;
    QStringList oferecidas = formasOferecidas;
    // The ordinary lines carry no cheque key, so the customer-cheque forms are taken out of their
    // draw.
    oferecidas.removeIf([](const QString& f) { return Forma_Cheque_Cliente_Pagar(f); });
    if (c.moeda(15)) {
        const QString deCliente = *std::find_if(formasOferecidas.begin(), formasOferecidas.end(),
            [](const QString& f) { return Forma_Cheque_Cliente_Pagar(f); });
        if (const auto [cheque, valor] = chequeDeCliente(c, total); cheque > 0) {
            FormaPagamentoPagar f;
            f.forma = deCliente;
            f.valor = valor;
            f.chequeCliente = cheque;
            formas << f;
            resto -= valor;
        }
    }
    const int linhas = c.moeda(30) ? 2 : 1;
    for (int i = 0; i < linhas; ++i) {
        FormaPagamentoPagar f;
        f.forma = c.escolher(oferecidas);
        // The last line takes whatever remains, so rounding loses no cent: for 100.00 with a 30.00
        // cheque, a first line of 20.00 leaves 50.00 for the second.
        f.valor = i + 1 == linhas ? resto : parteDe(c, resto);
        if (Forma_Bancaria_Pagar(f.forma)) {
            f.contaBancaria = contaBancariaDaTela(c);
            f.documentoBancario = QStringLiteral("PG%1").arg(c.sortear(1, 99999));
            f.historico = QStringLiteral("PAGAMENTO A FORNECEDOR");
        }
        resto -= f.valor;
        formas << f;
    }
    // Now and then the lines exceed the total by 1.00. The loop has added at least one line, so
    // last() is valid here.
    if (c.moeda(3))
        formas.last().valor += Decimal(1);
    return formas;
}

QString descreverFormas(const QList<FormaPagamentoPagar>& formas)
{
    QStringList partes;
    for (const FormaPagamentoPagar& f : formas)
        partes << f.forma.left(2) + QLatin1Char(' ') + dinheiro(f.valor);
    return partes.join(QStringLiteral(" + "));
}

Desfecho respostaDaTela(ContextoPasso& c, bool fez, const QString& oQue, const QString& participio)
{
    // A refusal keeps only the participle's first word and ends with the text from
    // c.ultimaCaixa(), so call this before another message replaces it.
    if (!fez)
        return Desfecho::recusado(
            QStringLiteral("%1 não %2: %3").arg(oQue, participio.section(QLatin1Char(' '), 0, 0), c.ultimaCaixa()));
    return Desfecho::feito(oQue + QLatin1Char(' ') + participio);
}

} // namespace pellurix::passeio
