/*
 * Looks up CFOP rows in NAT_OPER and keeps a list of suggested codes per finality in CONFIG. Codes
 * travel as text such as "5,202": they turn into a decimal only to be bound in a query, and a
 * row's decimal is formatted back to text before it is filtered or returned. ListaSugestoesCFOP
 * touches no database; its codes come in through carregar and leave through codigos().
 */
#include "config/SugestoesCFOP.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// "5,202" -> "5.202", the column's decimal.
QVariant valorCodigo(const QString& codigo)
{
    return QVariant::fromValue(Decimal::fromString(QString(codigo).replace(QLatin1Char(','), QLatin1Char('.'))));
}

QString textoCodigo(const Decimal& codigo)
{
    // The mask keeps three decimals, so a column value of 5.1 is still written as a five-character
    // code, which the filter and the stored lists compare as text.
    return formatarComMascara(codigo, QStringLiteral("0.000"));
}

// The query must select code, name, classification and observation in this order, since the fields
// are read by position.
CfopDisponivel cfopDaConsulta(const QSqlQuery& q, const QString& tipo)
{
    const CamposDaConsulta c(q);
    return { textoCodigo(c.decimal(0)), tipo, c.texto(1), c.texto(2), c.texto(3) };
}

bool codigoValido(const QString& codigo)
{
    // The size test comes first because it makes codigo[1] a valid access. "5,202" passes; "5202"
    // and "5,20" do not.
    return codigo.size() == 5 && codigo[1] == QLatin1Char(',') && Somente_Digitos(codigo).size() == 4;
}
} // namespace

QStringList Finalidades_NAT_OPER()
{
    QStringList f;
    // Grouping by the only column gives each finality once.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FINALIDADE FROM NAT_OPER N GROUP BY 1 ORDER BY 1"));
    while (q.next())
        f << q.value(0).toString();
    return f;
}

QString Filtro_Digitos_CFOP(int operacao, int destino)
{
    // Rows are the destination, columns the operation. Destination 1 with operation 0 gives "6,";
    // both unchosen give the empty text that lets every code pass.
    static const char* const tabela[3][3] = {
        // operation: Saída, Entrada, none
        { "5,", "1,", "1,5," }, // in the state
        { "6,", "2,", "2,6," }, // out of it
        { "5,6,7,", "1,2,3,", "" }, // no destination
    };
    // Any value other than 0 or 1, such as the preset's -1, falls to the last row or column, so
    // the index stays inside the table.
    const int d = destino == 0 || destino == 1 ? destino : 2;
    const int o = operacao == 0 || operacao == 1 ? operacao : 2;
    return QString::fromLatin1(tabela[d][o]);
}

bool Passa_Filtro_CFOP(const QString& codigo, const QString& filtro)
{
    if (filtro.isEmpty())
        return true;
    // Both sides are digit plus comma: "5,202" gives "5,", which is found in "5,6,7," at position
    // 0.
    const QString inicio = codigo.left(2);
    for (int i = 0; i + 1 < filtro.size(); i += 2) {
        if (filtro.mid(i, 2) == inicio)
            return true;
    }
    return false;
}

QString Chave_Sugestao_CFOP(const QString& finalidade)
{
    return (QStringLiteral("NF-CFOP_") + finalidade).toUpper();
}

QStringList Le_Sugestoes_CFOP(const QString& finalidade)
{
    // The branch in this condition has to match the one Grava_Sugestoes_CFOP writes to, or saved
    // lists would not be found again.
    const QString valor = MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"),
        Chave_Sugestao_CFOP(finalidade), QStringLiteral("CONTEUDO"), Condicao(QStringLiteral(" AND FILIAL = 1")));
    // Skipping empty parts makes an empty value an empty list instead of a list with one empty
    // code.
    return valor.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

bool Grava_Sugestoes_CFOP(const QString& finalidade, const QStringList& codigos)
{
    // An empty list is written as empty text, which Le_Sugestoes_CFOP reads back as an empty list.
    return ConfigGrava_Filial(
        Chave_Sugestao_CFOP(finalidade), codigos.join(QLatin1Char('|')), QString(), QStringLiteral("1"));
}

QList<CfopDisponivel> Cfops_Da_Finalidade(const QString& finalidade, const QString& filtro)
{
    QList<CfopDisponivel> lista;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_NATUREZA, NOME, CLASSIFICACAO, OBSERVACAO FROM NAT_OPER "
                                                "WHERE FINALIDADE = ? ORDER BY CODIGO_NATUREZA"),
        { finalidade });
    while (q.next()) {
        CfopDisponivel c = cfopDaConsulta(q, QStringLiteral("N"));
        // The filter runs here and not in the SQL because it works on the formatted text, not on
        // the decimal column.
        if (Passa_Filtro_CFOP(c.codigo, filtro))
            lista << c;
    }
    return lista;
}

std::optional<CfopDisponivel> Cfop_Por_Codigo(const QString& codigo)
{
    // Malformed text ends here, before it is converted to a decimal or sent to the database.
    if (!codigoValido(codigo))
        return std::nullopt;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_NATUREZA, NOME, CLASSIFICACAO, OBSERVACAO FROM NAT_OPER "
                                                "WHERE CODIGO_NATUREZA = ?"),
        { valorCodigo(codigo) });
    if (!q.next())
        return std::nullopt;
    // The row's finality is not compared with anything: "F" is set for whatever row the code
    // finds.
    return cfopDaConsulta(q, QStringLiteral("F"));
}

QString CFOP_Correspondente(const QString& codigo)
{
    // Only these four first digits have a counterpart. "5,202" becomes "6,202", while codes
    // starting with 3 or 7 give an empty result.
    static const QHash<QChar, QChar> outro = { { QLatin1Char('1'), QLatin1Char('2') }, { QLatin1Char('5'), QLatin1Char('6') },
        { QLatin1Char('2'), QLatin1Char('1') }, { QLatin1Char('6'), QLatin1Char('5') } };
    if (codigo.isEmpty() || !outro.contains(codigo[0]))
        return {};
    const QString correspondente = outro.value(codigo[0]) + codigo.mid(1);
    const auto achado = Cfop_Por_Codigo(correspondente);
    return achado ? achado->codigo : QString();
}

QString Reescreve_Pesquisa_CFOP(const QString& texto)
{
    // A text already in the form "5,202" matches neither rewrite and returns empty, so applying
    // the function to its own result changes nothing more.
    if (texto.contains(QLatin1Char('.')))
        return QString(texto).replace(QLatin1Char('.'), QLatin1Char(','));
    if (texto.size() == 4 && !texto.contains(QLatin1Char(',')) && Somente_Letras(texto).isEmpty())
        return texto.left(1) + QLatin1Char(',') + texto.mid(1);
    return {};
}

QString Localiza_CFOP_Por_Nome(const QString& texto)
{
    // The typed text is a value: "%", "_" and the escape itself are taken literally; a blank stands for any
    // run of characters.
    QString padrao;
    // "venda merc" becomes "VENDA%MERC"; a typed "10%" becomes "10\%", so its percent sign is
    // matched literally.
    for (const QChar c : texto.toUpper()) {
        if (c == QLatin1Char(' '))
            padrao += QLatin1Char('%');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            padrao += QLatin1Char('\\') + c;
        else
            padrao += c;
    }
    // The equality takes the text without escapes, the LIKE takes the escaped pattern. Empty text
    // gives "%%", which matches any non-null name, so the lowest code comes back.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 CODIGO_NATUREZA FROM NAT_OPER WHERE UPPER(NOME) = ? OR "
                                                "UPPER(NOME) LIKE ? ESCAPE '\\' ORDER BY CODIGO_NATUREZA"),
        { texto.toUpper(), QStringLiteral("%") + padrao + QStringLiteral("%") });
    return q.next() ? textoCodigo(CamposDaConsulta(q).decimal(0)) : QString();
}

void ListaSugestoesCFOP::carregar(const QStringList& codigos)
{
    // The loaded order is kept and only repeats are dropped; sorting waits for incluir or remover.
    m_codigos.clear();
    for (const QString& c : codigos) {
        if (!m_codigos.contains(c))
            m_codigos << c;
    }
}

void ListaSugestoesCFOP::incluir(const QString& codigo)
{
    if (!m_codigos.contains(codigo))
        m_codigos << codigo;
    // Sorting as text equals sorting by number because the codes share the fixed form "d,ddd". It
    // also runs when the code was already there.
    m_codigos.sort();
}

void ListaSugestoesCFOP::remover(const QString& codigo)
{
    m_codigos.removeAll(codigo);
    m_codigos.sort();
}

} // namespace pellurix
