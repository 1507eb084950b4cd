/*
 * Lays out the cash closing statement as text lines for a narrow receipt roll. Bobina walks the
 * statement rows in order, groups neighbouring rows of one movement type, prints a title when a
 * section first appears and closes the group with its total when the type changes. m_soma gathers
 * the running section, and fechar moves it to the entry or exit total that totais prints at the
 * end. The order of the rows therefore matters: it decides the sections and what each total
 * contains.
 */
#include "finance/cash/BobinaFechamento.h"

#include "shared/config/Configuracao.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QSet>

namespace pellurix {

namespace {

const QString kIgual(kColunasBobina, QLatin1Char('='));
const QString kTraco(kColunasBobina, QLatin1Char('-'));

// Blanks on the left, the first 11 characters kept.
QString onze(const QString& texto)
{
    // A short value is padded to the right-hand column: " 85,00+" has 7 characters and gets 4
    // blanks in front.
    return texto.rightJustified(11).left(11);
}

QString centro(const QString& texto)
{
    // The cut after centring keeps a long operator name from running past the paper's width.
    return Centraliza_Espacos(texto, kColunasBobina).left(kColunasBobina);
}

// A value text of the statement ("1.234,56") as an amount.
Decimal valorDe(const QString& texto)
{
    // A text that cannot be read as a number counts as zero, so it leaves the section's sum
    // unchanged.
    return lerNumero(Limpa_Valor_Monetario(texto.trimmed())).value_or(Decimal());
}

// A line filled with "=" between its text and its value, 40 characters in all.
QString comIguais(const QString& texto, const QString& valor)
{
    // " *** TOTAL ENTRADAS " has 20 characters and " 150,00+" has 8, so 12 "=" go between them.
    // When both together exceed the width, falta is negative, no filler is added and nothing is
    // cut.
    const int falta = kColunasBobina - static_cast<int>(texto.size()) - static_cast<int>(valor.size());
    return texto + QString(std::max(falta, 0), QLatin1Char('=')) + valor;
}

// Start mark, description, one blank, dots and an 11-character value. A description of 10
// characters gets 17 dots: 1 + 10 + 1 + 17 + 11 = 40.
QString pontilhada(const QString& inicio, const QString& descricao, const QString& valor)
{
    return inicio + descricao + QLatin1Char(' ')
        + QString(std::max(27 - static_cast<int>(descricao.size()), 0), QLatin1Char('.')) + onze(valor);
}

// Greedy break of the words in lines of at most `largura` characters.
QStringList quebrar(const QString& texto, int largura)
{
    QStringList linhas;
    QString atual;
    // A word longer than largura gets a line of its own, uncut. An empty or blank text gives an
    // empty list.
    for (const QString& palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (atual.isEmpty())
            atual = palavra;
        else if (atual.size() + 1 + palavra.size() <= largura)
            atual += QLatin1Char(' ') + palavra;
        else {
            linhas << atual;
            atual = palavra;
        }
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

// The line widened to the width by one more blank at a time in its gaps, from the right-hand gap leftwards;
// a line of one word is filled at its end.
QString justificar(const QString& linha, int largura)
{
    QStringList palavras = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (palavras.size() < 2)
        return linha.leftJustified(largura);
    // Each gap starts at one blank, which matches the length of linha only if its words are
    // separated by single blanks, as quebrar leaves them.
    QList<int> lacunas(palavras.size() - 1, 1);
    int total = static_cast<int>(linha.size());
    // Goes round the gaps until the width is reached. "AB CD EF" to 11 needs three more blanks:
    // right, left, right again, giving "AB  CD   EF". A line already wide enough is not changed.
    for (int i = static_cast<int>(lacunas.size()) - 1;
         total<largura; i = i> 0 ? i - 1 : static_cast<int>(lacunas.size()) - 1) {
        ++lacunas[i];
        ++total;
    }
    QString saida = palavras.first();
    for (int i = 0; i < lacunas.size(); ++i)
        saida += QString(lacunas[i], QLatin1Char(' ')) + palavras[i + 1];
    return saida;
}

// Builds one tape. It keeps references to the rows and the heading, so both must outlive it, and
// its sums and titles carry over, so an object serves for a single montar.
class Bobina {
public:
    Bobina(const QList<LinhaCaixa>& linhas, const CabecalhoBobina& c)
        : m_linhas(linhas)
        , m_c(c)
    {
    }

    QStringList montar()
    {
        cabecalho();
        for (const LinhaCaixa& l : m_linhas)
            linha(l);
        // The last group has no following row of another type to close it, so it is closed here,
        // before the totals that need its sum.
        if (!m_atual.isEmpty())
            fechar(m_atual);
        totais();
        return m_saida;
    }

private:
    void cabecalho()
    {
        m_saida << QString() << QString() << kIgual << QStringLiteral("     ---  FECHAMENTO DE CAIXA  ---     ");
        const QString inicio = m_c.inicio.toString(QStringLiteral("dd/MM/yyyy"));
        if (m_c.inicio != m_c.fim) {
            m_saida << QStringLiteral("     [") + inicio + QStringLiteral("] ATÉ [")
                    + m_c.fim.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("]")
                    << centro(QStringLiteral("TURNO: TODOS"));
        } else {
            m_saida << kIgual
                    << QStringLiteral("           ") + inicio + QStringLiteral(" TURNO ") + m_c.turno
                    + QStringLiteral("          ");
        }
        m_saida << centro(QStringLiteral("Operador: ") + m_c.operador) << kIgual;
    }

    void secao(const QString& titulo, bool zeraSoma, bool linhaExtra = false)
    {
        // A title is printed once per tape. When it comes up again neither the title nor the reset
        // of m_soma is repeated, so rows of one section should stand together.
        if (m_secoes.contains(titulo))
            return;
        m_secoes.insert(titulo);
        m_saida << QString() << titulo << QString();
        if (linhaExtra)
            m_saida << QString();
        if (zeraSoma)
            m_soma = Decimal();
    }

    // VENDA, PEDIDO and OS can share the title of the sales section, in which case the first of
    // them prints it and clears the sum. In the detailed form VENDA has its own summary title and
    // passes zeraSoma as false, so m_soma keeps what earlier rows added. The TOTAL_ types get no
    // title.
    void cabecalhoDoTipo(const QString& tipo)
    {
        if (tipo == QLatin1String("ENTRADA"))
            secao(QStringLiteral("==============  ENTRADAS  =============="), true);
        else if (tipo == QLatin1String("VENDA")) {
            if (m_c.detalhado)
                secao(QStringLiteral("============ RESUMO VENDAS ============="), false, true);
            else
                secao(QStringLiteral("===============  VENDAS  ==============="), true);
        } else if (tipo == QLatin1String("PEDIDO") || tipo == QLatin1String("OS"))
            secao(QStringLiteral("===============  VENDAS  ==============="), true);
        else if (tipo == QLatin1String("RECEBIMENTO"))
            secao(QStringLiteral("============  RECEBIMENTOS  ============"), true);
        else if (tipo == QLatin1String("PAGAMENTO"))
            secao(QStringLiteral("=============  PAGAMENTOS  ============="), true);
        else if (tipo == QLatin1String("SAIDA"))
            secao(QStringLiteral("===============  SAIDAS  ==============="), true);
    }

    void linha(const LinhaCaixa& l)
    {
        static const QSet<QString> impressos { QStringLiteral("ENTRADA"), QStringLiteral("VENDA"),
            QStringLiteral("PEDIDO"), QStringLiteral("OS"), QStringLiteral("RECEBIMENTO"), QStringLiteral("PAGAMENTO"),
            QStringLiteral("SAIDA"), QStringLiteral("TOTAL_PEDIDOS"), QStringLiteral("TOTAL_OS") };
        const QString& tipo = l.tipoMovimento;
        // Rows of other types are skipped before m_atual is touched, so they do not split a group.
        if (!impressos.contains(tipo))
            return;
        // The previous group must be closed before cabecalhoDoTipo runs, because a new title may
        // clear the sum that fechar still has to print.
        if (m_atual != tipo) {
            if (!m_atual.isEmpty())
                fechar(m_atual);
            m_atual = tipo;
        }
        const bool total = tipo == QLatin1String("TOTAL_PEDIDOS") || tipo == QLatin1String("TOTAL_OS");
        // In the short form these rows close the group before them but print nothing here; fechar
        // finds them itself when it closes VENDA.
        if (total && !m_c.detalhado)
            return;
        cabecalhoDoTipo(tipo);
        QString valor;
        // An entry text wins over an exit text. Both are added to m_soma as they stand, and the
        // sign is chosen by type in fechar. With neither, the movement text appears in brackets
        // and adds nothing.
        if (!l.entrada.isEmpty()) {
            valor = QLatin1Char(' ') + l.entrada + QLatin1Char('+');
            m_soma = m_soma + valorDe(l.entrada);
        } else if (!l.saida.isEmpty()) {
            valor = QLatin1Char(' ') + l.saida + QLatin1Char('-');
            m_soma = m_soma + valorDe(l.saida);
        } else
            valor = QStringLiteral(" [") + l.movimento + QLatin1Char(']');
        if (total) {
            m_saida << comIguais(tipo == QLatin1String("TOTAL_OS") ? QStringLiteral(" *** Total O.S. ")
                                                                   : QStringLiteral(" *** Total Pedidos "),
                valor)
                    << QString();
            return;
        }
        if (l.descricao.size() <= 29) {
            m_saida << pontilhada(QStringLiteral(">"), l.descricao, valor);
            return;
        }
        QString texto = l.descricao;
        // One pass turns four blanks into two, so it repeats until only single blanks are left.
        while (texto.contains(QLatin1String("  ")))
            texto.replace(QLatin1String("  "), QLatin1String(" "));
        // A long description takes two lines at most: the first is justified behind ">", the
        // second carries the value. Text beyond the second piece is not printed.
        const QStringList partes = quebrar(texto, 29);
        m_saida << QLatin1Char('>') + justificar(partes.value(0), 29);
        // value(1) is empty when the description is a single long word; the second line then shows
        // just dots and the value.
        const QString segunda = partes.value(1);
        if (segunda.size() >= 28)
            m_saida << QLatin1Char(' ') + segunda.left(28) + valor;
        else
            m_saida << pontilhada(QStringLiteral(" "), segunda, valor);
    }

    void fechar(const QString& tipo)
    {
        // In the short form the sales section lists the order totals. They are searched in the
        // whole list, since their rows may come after the VENDA group, and the first row of each
        // type is used.
        if (tipo == QLatin1String("VENDA") && !m_c.detalhado) {
            m_saida << QString();
            for (const char* total : { "TOTAL_PEDIDOS", "TOTAL_OS" }) {
                for (const LinhaCaixa& l : m_linhas) {
                    if (l.tipoMovimento != QLatin1String(total))
                        continue;
                    m_saida << (qstrcmp(total, "TOTAL_OS") == 0 ? QStringLiteral(">Total O.S. .................")
                                                                : QStringLiteral(">Total Pedido ..............."))
                            + onze(QStringLiteral(" [") + l.movimento + QLatin1Char(']'));
                    break;
                }
            }
            m_saida << QString();
        }
        static const QSet<QString> semTotal { QStringLiteral("PEDIDO"), QStringLiteral("OS"),
            QStringLiteral("TOTAL_PEDIDOS"), QStringLiteral("TOTAL_OS") };
        // These types print no total and add nothing to the entries or exits; m_soma is left as it
        // is.
        if (semTotal.contains(tipo))
            return;
        const bool entra = tipo == QLatin1String("ENTRADA") || tipo == QLatin1String("RECEBIMENTO")
            || tipo == QLatin1String("VENDA");
        // A zero total carries no sign; otherwise the type decides: "+" for ENTRADA, RECEBIMENTO
        // and VENDA, "-" for the others.
        const QString sinal = m_soma.isZero() ? QStringLiteral(" ") : entra ? QStringLiteral("+") : QStringLiteral("-");
        // The plural is made by adding "S" to the type, so SAIDA prints as "SAIDAS".
        m_saida << comIguais(QStringLiteral(" *** TOTAL ") + tipo + QStringLiteral("S "),
            QLatin1Char(' ') + formatarComMascara(m_soma, QStringLiteral(",0.00")) + sinal);
        if (entra)
            m_entradas = m_entradas + m_soma;
        else if (tipo == QLatin1String("SAIDA") || tipo == QLatin1String("PAGAMENTO"))
            m_saidas = m_saidas + m_soma;
    }

    // Prints the balance as entries minus exits: 500,00 and 120,00 leave 380,00. In the last text
    // line the web address is padded or cut to 24 characters, and the 16 of the date and time
    // complete the 40 columns.
    void totais()
    {
        const auto fmt = [](const Decimal& v) { return formatarComMascara(v, QStringLiteral(",0.00")); };
        m_saida << QString() << QStringLiteral("************* T O T A I S  *************")
                << QStringLiteral("* ENTRADAS ..................") + onze(QLatin1Char('+') + fmt(m_entradas))
                << QStringLiteral("* SAIDAS ....................") + onze(QLatin1Char('-') + fmt(m_saidas))
                << QStringLiteral("* SALDO DE CAIXA ============") + onze(fmt(m_entradas - m_saidas)) << kIgual
                << QString() << QString() << QStringLiteral("  ____________________________________  ")
                << centro(QStringLiteral("Assinatura Operador de Caixa")) << kIgual
                << m_c.enderecoWeb.leftJustified(24, QLatin1Char(' '), true)
                + m_c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                << kIgual << QString() << QString() << QString() << QString();
    }

    const QList<LinhaCaixa>& m_linhas;
    const CabecalhoBobina& m_c;
    QStringList m_saida;
    // Titles already printed, which is how secao avoids repeating one.
    QSet<QString> m_secoes;
    QString m_atual;
    // Sum of the running section; secao clears it and fechar prints it.
    Decimal m_soma;
    Decimal m_entradas;
    Decimal m_saidas;
};

} // namespace

// No rows means no tape at all, not a heading with zero totals.
QStringList Linhas_Bobina_Fechamento(const QList<LinhaCaixa>& linhas, const CabecalhoBobina& cabecalho)
{
    if (linhas.isEmpty())
        return {};
    return Bobina(linhas, cabecalho).montar();
}

QString Endereco_Web_Bobina()
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("CAIXA-BOBINA_ENDERECO_WEB"), false).trimmed();
}

} // namespace pellurix
