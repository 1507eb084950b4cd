/*
 * Builds the SQL and the choice lists for looking up CFOP codes in NAT_OPER, and checks the code
 * that was picked. A filter becomes one statement with its bound values, whose order must follow
 * the question marks in the text. Typed text takes another path: it is first classed as a code or
 * a name, then searched by pattern. Operation and destination narrow the codes by their first
 * digit, in the main query and in most choice lists alike. The last routines ask for an access
 * right and open the screen where suggested codes are configured.
 */
#include "registry/people_fiscal_finance/ConsultaCFOP.h"

#include "shared/config/Configuracao.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/seguranca/Acesso.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace pellurix {

namespace {
// CFOP_PESQUISA shows the code with a comma, 5.102 as 5,102, the form Reescreve_Busca_CFOP gives
// to typed text.
const QString kBase = QStringLiteral("select    N.* , REPLACE(CAST(N.CODIGO_NATUREZA AS VARCHAR(5)),'.',',') AS "
                                     "CFOP_PESQUISA from    NAT_OPER N ");
// Goes after each LIKE whose pattern passed through Escapa_Like, so that a typed wildcard is
// matched as a plain character.
const QString kEscape = QStringLiteral(" ESCAPE '\\'");

// The first digits the operation and the destination allow ("" when either allows every one).
QString digitos(int operacao, int destino)
{
    QString permitidos = QStringLiteral("123567");
    if (operacao == 1)
        permitidos = QStringLiteral("123");
    else if (operacao == 2)
        permitidos = QStringLiteral("567");
    const QString porDestino[]
        = { QStringLiteral("123567"), QStringLiteral("15"), QStringLiteral("26"), QStringLiteral("37") };
    // A destination outside 0 to 3 counts as 0, which keeps the index inside the array and
    // restricts nothing.
    const QString& destinos = porDestino[destino >= 0 && destino <= 3 ? destino : 0];
    QString ambos;
    for (const QChar c : permitidos)
        if (destinos.contains(c))
            ambos += c;
    return ambos;
}

// " AND ( substring(...) IN('5','6','7') ) " for each of the operation and destination that is chosen.
QString condicaoDigitos(int operacao, int destino, const QString& coluna)
{
    QString r;
    const auto condicao = [&coluna](const QString& d) {
        QStringList itens;
        for (const QChar c : d)
            itens << QLatin1Char('\'') + c + QLatin1Char('\'');
        return QStringLiteral(" AND ( substring( Trim(CAST(") + coluna
            + QStringLiteral(" AS VARCHAR(20))) from 1 for 1) IN(") + itens.join(QLatin1Char(','))
            + QStringLiteral(") ) ");
    };
    // Each condition is built with the other choice at 0, and the two are joined by AND. Operation
    // 2 with destination 2 gives IN('5','6','7') and IN('2','6'), so only codes starting with 6
    // remain. With neither chosen the result is empty and no digit is tested.
    if (operacao == 1 || operacao == 2)
        r += condicao(digitos(operacao, 0));
    if (destino >= 1 && destino <= 3)
        r += condicao(digitos(0, destino));
    return r;
}

// The bars make the match cover a whole entry of a bar-separated column: an item 10 finds |10| but
// not |101|.
QString entreBarras(const QString& item)
{
    return QStringLiteral("%|") + Escapa_Like(item) + QStringLiteral("|%");
}

QString ordem(bool alfabetica)
{
    return QStringLiteral(" order by ") + (alfabetica ? QStringLiteral("NOME") : QStringLiteral("CODIGO_NATUREZA"));
}

// Puts a fixed first choice ahead of the first column of each row, so the list has an entry even
// when the query finds nothing.
QStringList lista(const QString& primeiro, const QString& sql, const QVariantList& valores = {})
{
    QStringList r { primeiro };
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        r << q.value(0).toString();
    return r;
}

// Appends each value in the same step as its question mark. A condition added or moved here has to
// take its value along, or the later ones bind to the wrong place.
ConsultaSqlCFOP montar(const FiltroCFOP& f, const QStringList& sugeridos, const QString& alemDoFiltro)
{
    ConsultaSqlCFOP c;
    QString condicoes = condicaoDigitos(f.operacao, f.destino, QStringLiteral("CODIGO_NATUREZA"));
    if (f.finalidade != QLatin1String("TODAS")) {
        condicoes += QStringLiteral(" AND ( FINALIDADE = ? ) ");
        c.valores << f.finalidade;
    }
    if (f.aplicacao != QLatin1String("TODAS")) {
        condicoes += QStringLiteral(" AND ( APLICACAO = ? ) ");
        c.valores << f.aplicacao;
    }
    if (f.tipoTributacao != QLatin1String("TODOS")) {
        condicoes += QStringLiteral(" AND ( TIPO_TRIBUTACAO_NA_EMISSAO_NF LIKE ?") + kEscape + QStringLiteral(" ) ");
        c.valores << entreBarras(f.tipoTributacao);
    }
    if (f.natureza != QLatin1String("TODAS")) {
        condicoes += QStringLiteral(" AND ( NAT_OPER_COMPATIVEIS LIKE ?") + kEscape + QStringLiteral(" )");
        // The choices made by Naturezas_Consulta_CFOP read as code, dash and description; the
        // first three characters are taken as the code.
        c.valores << entreBarras(f.natureza.left(3));
    }
    // The suggestions belong to one purpose, so they are ignored while TODAS is chosen. The test
    // for an empty list also avoids IN (), which is not valid SQL.
    if (f.sugeridos && f.finalidade != QLatin1String("TODAS") && !sugeridos.isEmpty()) {
        QStringList marcas;
        for (const QString& s : sugeridos) {
            marcas << QStringLiteral("?");
            c.valores << Cfop_Armazenado(s);
        }
        condicoes
            += QStringLiteral(" AND CODIGO_NATUREZA IN (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(") ");
    }
    if (f.somenteAtivos)
        condicoes += QStringLiteral(" AND SITUACAO = 'ATIVO' ");
    // There is no neutral setting: the filter lists either the codes that issue an invoice or
    // those that do not.
    condicoes += f.emiteNf ? QStringLiteral(" AND EMITE_NF = 'SIM' ") : QStringLiteral(" AND EMITE_NF = 'NAO' ");
    if (!f.maisFiltros.isEmpty()) {
        QStringList partes;
        // One matching word is enough, since the parts are joined by OR, unlike the other
        // conditions.
        for (const QString& palavra : f.maisFiltros) {
            partes << QStringLiteral("(MAIS_FILTROS like ?") + kEscape + QLatin1Char(')');
            c.valores << entreBarras(palavra);
        }
        condicoes += QStringLiteral("AND (") + partes.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    // The test on NOME lets every later condition start with AND, and it drops rows with an empty
    // or null name. The parenthesis closes the whole filter before the OR terms that follow.
    c.sql = kBase + QStringLiteral("where    (NOME <> ''") + condicoes + QLatin1Char(')');
    // These codes stand outside the parenthesis, so they are listed even when the filter would
    // exclude them. The same code given twice does not repeat its row.
    for (const QString& cfop : { f.cfopSempreListado, alemDoFiltro }) {
        const QString armazenado = Cfop_Armazenado(cfop);
        if (armazenado.isEmpty())
            continue;
        c.sql += QStringLiteral(" or (N.CODIGO_NATUREZA = ?)");
        c.valores << armazenado;
    }
    c.sql += ordem(f.alfabetica);
    return c;
}

// Makes 5.102, 5,102 and 5102 compare equal, and ignores case.
QString semPontos(const QString& texto)
{
    QString r = texto.toUpper();
    r.remove(QLatin1Char('.'));
    r.remove(QLatin1Char(','));
    return r;
}
} // namespace

QStringList CFOPs_Sugeridos(const QString& finalidade)
{
    const QString valor = Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QStringLiteral("NF-CFOP_") + finalidade.toUpper(), QStringLiteral("1"), false);
    QStringList r;
    // Blank items are dropped and the others trimmed: "5102| |6102" gives two codes.
    for (const QString& item : valor.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            r << item.trimmed();
    return r;
}

ConsultaSqlCFOP Consulta_CFOP_Filtrada(const FiltroCFOP& filtro, const QStringList& sugeridos)
{
    return montar(filtro, sugeridos, {});
}

ConsultaSqlCFOP Consulta_CFOP_Com(const FiltroCFOP& filtro, const QStringList& sugeridos, const QString& cfop)
{
    return montar(filtro, sugeridos, cfop);
}

ConsultaSqlCFOP Consulta_CFOP_Banco(const QString& texto, bool alfabetica)
{
    ConsultaSqlCFOP c;
    if (Busca_Por_CFOP(texto)) {
        c.sql = kBase + QStringLiteral(" where    cast(codigo_natureza as VARCHAR(10) ) like ?") + kEscape;
        // The comma is turned into the point used in the column, so 5,102 is searched as %5.102%.
        c.valores << QStringLiteral("%") + Escapa_Like(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')))
                + QStringLiteral("%");
    } else {
        c.sql = kBase + QStringLiteral(" where    NOME like ?") + kEscape;
        // Blanks between the words match anything, as "%" did in the typed text.
        QStringList palavras;
        // Each word is escaped before the joining, so the % between words stays a wildcard: VENDA
        // MERC becomes %VENDA%MERC%. An empty text gives %%, which matches every name that is not
        // null.
        for (const QString& p : texto.split(QLatin1Char(' ')))
            palavras << Escapa_Like(p);
        c.valores << QStringLiteral("%") + palavras.join(QLatin1Char('%')) + QStringLiteral("%");
    }
    c.sql += ordem(alfabetica);
    return c;
}

QStringList Finalidades_Consulta_CFOP(int operacao, int destino)
{
    return lista(QStringLiteral("TODAS"),
        QStringLiteral("select N.FINALIDADE from NAT_OPER N where N.FINALIDADE is not null ")
            + condicaoDigitos(operacao, destino, QStringLiteral("N.CODIGO_NATUREZA"))
            + QStringLiteral(" group by 1 order by 1"));
}

QStringList Aplicacoes_Consulta_CFOP(int operacao, int destino, const QString& finalidade)
{
    QString sql = QStringLiteral("select N.APLICACAO from NAT_OPER N where N.APLICACAO is not null ");
    QVariantList valores;
    if (finalidade != QLatin1String("TODAS")) {
        sql += QStringLiteral(" and N.FINALIDADE = ? ");
        valores << finalidade;
    } else {
        sql += QStringLiteral(" and N.CODIGO_NATUREZA <> 0 ");
    }
    sql += condicaoDigitos(operacao, destino, QStringLiteral("N.CODIGO_NATUREZA"))
        + QStringLiteral(" group by 1 order by 1");
    return lista(QStringLiteral("TODAS"), sql, valores);
}

QStringList Tipos_Tributacao_CFOP()
{
    QStringList r { QStringLiteral("TODOS") };
    QSqlQuery q = Executa_Select(
        QStringLiteral("select N.TIPO_TRIBUTACAO_NA_EMISSAO_NF from NAT_OPER N group by 1 order by 1"));
    while (q.next()) {
        // Repeats are tested after the bars are removed, because SQL groups the raw values and |X|
        // and X would both arrive. A null reads as empty and is skipped.
        const QString tipo = q.value(0).toString().remove(QLatin1Char('|')).trimmed();
        if (!tipo.isEmpty() && !r.contains(tipo))
            r << tipo;
    }
    return r;
}

QStringList Naturezas_Consulta_CFOP(int operacao, int destino, const QString& finalidade)
{
    QString sql = QStringLiteral("select W.CODIGO || ' - ' || W.DESCRICAO from NAT_OPERACAO_NOVA W where "
                                 "W.DISPONIVEL_PARA_CRIAR_NOVO = 'NAO' ");
    QVariantList valores;
    QString porFinalidade;
    if (finalidade != QLatin1String("TODAS")) {
        sql += QStringLiteral(" and W.FINALIDADE = ? ");
        porFinalidade = QStringLiteral(" and N.FINALIDADE = ? ");
        // Bound twice: once for W and once for N inside the subquery, where porFinalidade is
        // added.
        valores << finalidade << finalidade;
    }
    // Offers a nature only when at least one CFOP of the chosen operation, destination and purpose
    // names it between bars.
    sql += QStringLiteral(" and exists (select 1 from NAT_OPER N where N.NAT_OPER_COMPATIVEIS like '%|' || "
                          "W.CODIGO || '|%' ")
        + condicaoDigitos(operacao, destino, QStringLiteral("N.CODIGO_NATUREZA")) + porFinalidade
        + QStringLiteral(") order by W.CODIGO");
    return lista(QStringLiteral("TODAS"), sql, valores);
}

// Text without a digit is returned unchanged, as a name. Otherwise points become commas, and four
// characters without a comma get one after the first: 5102 and 5.102 both give 5,102, while 510
// stays as it is.
QString Reescreve_Busca_CFOP(const QString& texto)
{
    static const QRegularExpression digito(QStringLiteral("[0-9]"));
    if (!texto.contains(digito))
        return texto;
    QString r = texto;
    r.replace(QLatin1Char('.'), QLatin1Char(','));
    if (r.size() == 4 && !r.contains(QLatin1Char(',')))
        r = r.left(1) + QLatin1Char(',') + r.mid(1);
    return r;
}

// Only the first character decides, so a text starting with 0 is searched as a name.
bool Busca_Por_CFOP(const QString& texto)
{
    return !texto.isEmpty() && texto.at(0) >= QLatin1Char('1') && texto.at(0) <= QLatin1Char('9');
}

bool Confere_Palavras_CFOP(const QString& digitado, const QString& textoDaLinha)
{
    const QString procurado = semPontos(digitado).trimmed();
    const QString linha = semPontos(textoDaLinha);
    if (procurado.isEmpty())
        return false;
    // A run of text found anywhere in the row is enough, even part of a word. Failing that, each
    // typed word must equal a whole word of the row, in any order: MERC VENDA finds VENDA DE MERC,
    // but MERC VEND does not.
    if (linha.contains(procurado))
        return true;
    const QStringList palavrasDaLinha = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : procurado.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!palavrasDaLinha.contains(p))
            return false;
    return true;
}

// Returns the messages joined, so an empty result means the code fits. The three tests are
// independent and can all report at once; an operation or destination outside its known values, or
// the purpose TODAS, skips its own test.
QString Confere_CFOP_Escolhido(
    const QString& cfop, int operacao, int destino, const QString& finalidade, const QString& finalidadeDoCfop)
{
    const QString c = QStringLiteral("O CFOP informado (") + cfop;
    QString destinoErrado;
    QString operacaoErrada;
    QString finalidadeErrada;
    if (destino >= 1 && destino <= 3
        && !(destino == 1      ? CFOP_Dentro_Estado(cfop)
                : destino == 2 ? CFOP_Fora_Estado(cfop)
                               : CFOP_Exterior(cfop))) {
        // The message names the destination the code really belongs to, not the one chosen; a code
        // neither in-state nor out-of-state is reported as EXTERIOR.
        if (CFOP_Dentro_Estado(cfop))
            destinoErrado = c
                + QStringLiteral(u") é para destino ESTADUAL. Retorne ao Destinatário e verifique a UF escolhida.||");
        else if (CFOP_Fora_Estado(cfop))
            destinoErrado = c
                + QStringLiteral(
                    u") é para destino INTERESTADUAL. Retorne ao Destinatário e verifique a UF escolhida.||");
        else
            destinoErrado = c
                + QStringLiteral(u") é para destino EXTERIOR. Retorne ao Destinatário e verifique a UF e País "
                                 u"escolhidos.||");
    }
    if (operacao == 2 && !CFOP_E_Saida(cfop))
        operacaoErrada = c
            + QStringLiteral(u") não pertence a uma operação de SAÍDA. Retorne ao Assistente e informe a operação "
                             u"correta.||");
    else if (operacao == 1 && !CFOP_E_Entrada(cfop))
        operacaoErrada = c
            + QStringLiteral(u") não pertence a uma operação de ENTRADA. Retorne ao Assistente e informe a operação "
                             u"correta.||");
    if (finalidade != QLatin1String("TODAS") && finalidadeDoCfop.trimmed() != finalidade)
        finalidadeErrada = c + QStringLiteral(" - ") + finalidadeDoCfop.trimmed() + QStringLiteral(u") não é de ")
            + finalidade + QStringLiteral(". Retorne ao assistente e altere a finalidade.");
    return destinoErrado + operacaoErrada + finalidadeErrada;
}

bool Configura_Sugeridos_Finalidade(const QString& finalidade, int operacao, int destino)
{
    // The right is asked before the screen opens; when refused, nothing opens and the caller gets
    // false.
    if (!Verifica_Acesso(QStringLiteral("COP_EDIT"), true))
        return false;
    Abre_Consulta({ QStringLiteral("TF_ConfigCFOP"),
        { { QStringLiteral("Finalidade"), finalidade }, { QStringLiteral("Operacao"), operacao },
            { QStringLiteral("Destino"), destino } },
        {} });
    return true;
}

bool Configura_Sugeridos_Da_Consulta(const FiltroCFOP& filtro)
{
    // The configuration screen numbers its choices differently: operation 2 becomes 0 and 1 stays
    // 1, destinations 1 and 2 become 0 and 1, and anything else, destination 3 included, is passed
    // as -1.
    const int operacao = filtro.operacao == 2 ? 0 : (filtro.operacao == 1 ? 1 : -1);
    const int destino = filtro.destino == 1 ? 0 : (filtro.destino == 2 ? 1 : -1);
    return Configura_Sugeridos_Finalidade(
        filtro.finalidade == QLatin1String("TODAS") ? QString() : filtro.finalidade, operacao, destino);
}

} // namespace pellurix
