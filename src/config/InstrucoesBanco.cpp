/*
 * Turns a bank's stored instruction list, codes separated by "|", into rows described from
 * INSTRUCAO_BCO and back into text, and holds the fixed protest lists from which one entry is
 * found by its first two characters. Carrega_Instrucoes_Banco is the one parser: the builder of
 * the stored list and the search for an unregistered code both go through it, so they read a piece
 * in the same way. Whether a code is registered is asked of the database one code at a time.
 */
#include "config/InstrucoesBanco.h"

#include "shared/data/SqlGenerico.h"

namespace pellurix {

int Maximo_Instrucoes_Banco(const QString& banco)
{
    if (banco == QLatin1String("237"))
        return 10;
    if (banco == QLatin1String("422") || banco == QLatin1String("001"))
        return 9;
    return 0;
}

QString Descricao_Instrucao_Banco(int codigo)
{
    return MostraCampo_Txt(
        QStringLiteral("INSTRUCAO_BCO"), QStringLiteral("CODIGO"), QString::number(codigo), QStringLiteral("DESCRICAO"));
}

bool Instrucao_Cadastrada(int codigo)
{
    // Selects the code and not the description, so a registered instruction with a blank
    // description still counts. A query without a row must give a value whose text is empty.
    return !Consulta_Valor_SQL(QStringLiteral("select CODIGO from INSTRUCAO_BCO where CODIGO = ?"), { codigo })
                .toString()
                .isEmpty();
}

QList<InstrucaoBanco> Carrega_Instrucoes_Banco(const QString& lista)
{
    QList<InstrucaoBanco> linhas;
    for (const QString& pedaco : lista.split(QLatin1Char('|'))) {
        // Blank pieces give no row, so an empty list or a trailing "|" does not produce a code 0.
        if (pedaco.trimmed().isEmpty())
            continue;
        // Text that is no number becomes 0 and keeps its row: "005|abc" gives the codes 5 and 0.
        const int codigo = pedaco.left(3).trimmed().toInt();
        linhas << InstrucaoBanco { codigo, Descricao_Instrucao_Banco(codigo) };
    }
    return linhas;
}

QString Lista_Instrucoes_Banco(const QList<InstrucaoBanco>& linhas)
{
    QStringList codigos;
    // Zero padding makes 5 "005", which the parser's three-character cut reads back as 5.
    for (const InstrucaoBanco& l : linhas)
        codigos << QStringLiteral("%1").arg(l.codigo, 3, 10, QLatin1Char('0'));
    return codigos.join(QLatin1Char('|'));
}

QString Monta_Instrucoes_Banco(const QString& lista)
{
    QStringList codigos;
    for (const InstrucaoBanco& l : Carrega_Instrucoes_Banco(lista)) {
        if (Instrucao_Cadastrada(l.codigo))
            codigos << QStringLiteral("%1").arg(l.codigo, 3, 10, QLatin1Char('0'));
    }
    // Three-digit codes take 4n - 1 characters, so the ten rows of bank "237" need 39 and stay far
    // below the cut.
    return codigos.join(QLatin1Char('|')).left(137);
}

std::optional<int> Instrucao_Nao_Cadastrada(const QString& lista)
{
    // An empty list has nothing to reject and ends in nullopt. A non-numeric piece is looked up as
    // code 0.
    for (const InstrucaoBanco& l : Carrega_Instrucoes_Banco(lista)) {
        if (!Instrucao_Cadastrada(l.codigo))
            return l.codigo;
    }
    return std::nullopt;
}

const QStringList& Instrucoes_Protesto_Banco(const QString& banco)
{
    // The lists are static because the function returns a reference, which must outlive the call.
    static const QStringList bradesco = { QStringLiteral("00 - Nenhuma"), QStringLiteral("06 - Protesto de Título"),
        QStringLiteral("08 - Não cobrar juros de mora"), QStringLiteral("09 - Não receber após o vencimento"),
        QStringLiteral("10 - Multa de 10% após o 4º dia do vencimento"),
        QStringLiteral("11 - Não receber após o 8º dia do vencimento"),
        QStringLiteral("12 - Cobrar encargos após o 5º dia do vencimento"),
        QStringLiteral("13 - Cobrar encargos após o 10º dia do vencimento"),
        QStringLiteral("14 - Cobrar encargos após o 15º dia do vencimento"),
        QStringLiteral("15 - Conceder desconto mesmo se pago após o vencimento") };
    static const QStringList safra = { QStringLiteral("00 - Nenhuma"),
        QStringLiteral("01 - Não receber principal, sem juros de mora."),
        QStringLiteral("02 - Devolver, se não pago, até 15 dias após o vencimento."),
        QStringLiteral("03 - Devolver, se não pago, até 30 dias após o vencimento."),
        QStringLiteral("04 - Devolver a pedido."), QStringLiteral("06 - Protestar em \"X\" dias conf. cad. da conta no banco."),
        QStringLiteral("07 - Não protestar."), QStringLiteral("08 - Não cobra juros de mora."),
        QStringLiteral("10 - Protesto de título."), QStringLiteral("16 - Multa (*)"),
        QStringLiteral("90 - Desconto por dia de antecipação.") };
    static const QStringList brasil = { QStringLiteral("00 - Nenhuma"), QStringLiteral("01 - Protesto de Título") };
    static const QStringList nenhum;
    if (banco == QLatin1String("237"))
        return bradesco;
    if (banco == QLatin1String("422"))
        return safra;
    if (banco == QLatin1String("001"))
        return brasil;
    return nenhum;
}

int Seleciona_Instrucao_Protesto(const QString& banco, const QString& armazenado)
{
    const QStringList& itens = Instrucoes_Protesto_Banco(banco);
    if (itens.isEmpty())
        return 0;
    // Nothing stored yet gives -1, not the "00 - Nenhuma" at index 0.
    if (armazenado.isEmpty())
        return -1;
    for (int i = 0; i < itens.size(); ++i) {
        // The result is an index, not the code: "06" for bank "422" gives 5, since that list has
        // no "05".
        if (itens[i].left(2) == armazenado.left(2))
            return i;
    }
    return -1;
}

QString Dias_Protesto_Dois_Digitos(const QString& texto)
{
    bool ok = false;
    const int dias = texto.trimmed().toInt(&ok);
    return ok ? QStringLiteral("%1").arg(dias, 2, 10, QLatin1Char('0')) : QStringLiteral("00");
}

} // namespace pellurix
