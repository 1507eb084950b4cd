/*
 * Lists purchases by filter, searches that list and lays out one purchase as printable text. A
 * filter becomes SQL text plus a list of positional values, and the rows read back become plain
 * structs, so the search runs in memory without a new query. The details text starts again from
 * the purchase key and is built from fixed-width templates in which a run of one letter marks a
 * field. One helper fills those runs, and the supplier block goes last into the same list of
 * lines. Branch and company name in that text come from the session and configuration, not from
 * the purchase row.
 */
#include "purchases/ConsultaCompras.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace pellurix::compras {

namespace {

// Width of the separator lines. The templates below are typed out to the same width by hand, so
// changing this constant alone moves the separators and leaves the rest of the text as it was.
constexpr int kLargura = 107;
const QString kMascaraValor = QStringLiteral("###,##0.00");

// A code that is blank or not a whole number answers false without a query. Blanks around it are
// ignored and leading zeros do not matter, so " 0012" looks up supplier 12.
bool fornecedorExiste(const QString& codigo)
{
    bool numero = false;
    const int c = codigo.trimmed().toInt(&numero);
    return numero
        && Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 1 FROM FORNECE WHERE CODIGO = ?"), { c }).toInt() == 1;
}

enum class Alinhamento { Esquerda, Direita, Centro };

// The template's longest run of the letter replaced by the value: left padded with blanks (never cut), right
// aligned and cut to the run, or centred.
QString preenche(QString linha, QChar letra, const QString& valor, Alinhamento alinhamento)
{
    // The scan keeps the longest run because the field letter may also occur in a label. In "[Vl.
    // ICMS ST..(+): HHHHHHHHHH]" the C of ICMS is a run of one, which cannot win over the ten
    // letters of the C field earlier in that line.
    qsizetype inicio = -1, tamanho = 0;
    for (qsizetype i = 0; i < linha.size();) {
        if (linha[i] != letra) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < linha.size() && linha[j] == letra)
            ++j;
        // Strictly greater, so of two runs with equal length the first one is filled.
        if (j - i > tamanho) {
            inicio = i;
            tamanho = j - i;
        }
        i = j;
    }
    // A template without the letter comes back unchanged, and the value is silently left out.
    if (inicio < 0)
        return linha;
    const int largura = int(tamanho);
    const QString texto = alinhamento == Alinhamento::Direita ? Completa_Espacos_Esquerda(valor, largura)
        : alinhamento == Alinhamento::Centro                  ? Centraliza_Texto(valor, largura)
                                                              : valor.leftJustified(largura, QLatin1Char(' '));
    return linha.replace(inicio, tamanho, texto);
}

QString valorTexto(const Decimal& v)
{
    return formatarComMascara(v, kMascaraValor);
}

// Eight characters, the width of the date fields it goes into. An invalid date gives an empty
// text, which the field then pads with blanks.
QString dataCurta(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// Quantities use a comma for the decimals and, unlike amounts, no mask: 2.5 prints as 2,5.
QString quantidadeTexto(const Decimal& v)
{
    return v.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// Codes are compared exactly, in upper case. Any other code gives an empty text and so a blank
// field.
QString nomeTipoPgto(const QString& t)
{
    if (t == QLatin1String("C"))
        return QStringLiteral("Cheque");
    if (t == QLatin1String("D"))
        return QStringLiteral("Dinheiro");
    if (t == QLatin1String("P"))
        return QStringLiteral("Duplicata");
    if (t == QLatin1String("F"))
        return QStringLiteral("Fat.Post.");
    return {};
}

// "[DUPLICATA.:   1.234,56 10/04/24]": the label padded with points, the value and the date.
QString entradaPagamento(const QString& rotulo, const Decimal& valor, const QDate& data)
{
    // The entry takes 31 characters: ten for the label, nine for the amount, eight for the date
    // and four for brackets, colon and gap. Three entries joined by seven blanks make 93 + 14 =
    // 107, the width of the separators.
    QString e = QStringLiteral("[AAAAAAAAAA:BBBBBBBBB_CCCCCCCC]");
    // The label is cut or padded to exactly ten before its blanks become points, so "DUPLICATA"
    // turns into "DUPLICATA." and an eleven-character label loses its last one. Blanks inside a
    // label become points as well.
    e = preenche(e, QLatin1Char('A'),
        rotulo.leftJustified(10, QLatin1Char(' '), true).replace(QLatin1Char(' '), QLatin1Char('.')),
        Alinhamento::Esquerda);
    e = preenche(e, QLatin1Char('B'), valorTexto(valor), Alinhamento::Direita);
    e = preenche(e, QLatin1Char('C'), dataCurta(data), Alinhamento::Esquerda);
    // The underscore holds the gap between amount and date until the fields are filled; one inside
    // a label would turn into a blank too.
    return e.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Reads columns of the query's current row by name, which suits the SELECT * statements here,
// whose column positions are not fixed. It keeps a reference, so the query must outlive it, and
// after each next() the same object reads the new row.
class Campos {
public:
    explicit Campos(const QSqlQuery& q)
        : m_q(q)
    {
    }
    QString texto(const char* c) const { return textoDoCampo(m_q, i(c)).trimmed(); }
    Decimal decimal(const char* c) const { return decimalDoCampo(m_q, i(c)); }
    QDate data(const char* c) const { return m_q.value(i(c)).toDate(); }

private:
    // The name is looked up again on each call. A column the query does not have gives -1, which
    // QSqlQuery answers with an invalid value rather than a failure.
    int i(const char* c) const { return m_q.record().indexOf(QString::fromLatin1(c)); }
    const QSqlQuery& m_q;
};

// Appends the issuer, employee and supplier lines to the details text. Issuer, employee and
// supplier code are written in every case, while address, tax number, e-mail and phone lines
// appear only when their leading field has a value, so the number of lines varies.
void blocoFornecedor(QStringList& l, const Campos& b)
{
    const int filial = sessao().iCodigoFilial;
    l << preenche(preenche(QStringLiteral("Emitente....: [AAA BBBBBBBBBBBBBBBBBBBBBBBBBBB]                             "
                                          "                              ]"),
                      QLatin1Char('A'), Completa_Zeros_Esquerda(QString::number(filial), 3), Alinhamento::Esquerda),
        QLatin1Char('B'), Le_Config_Empresa(QStringLiteral("NOME")), Alinhamento::Direita);
    // Without a user on the purchase no name is looked up: the line then shows code 000 and the
    // text saying that the information is not available.
    const QString usuario = b.texto("CODIGO_USUARIO");
    const QString funcionario = usuario.isEmpty()
        ? QString()
        : MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), usuario, QStringLiteral("NOME"));
    l << preenche(preenche(QStringLiteral("Funcionário.: [EEE FFFFFFFFFFFFFFFFFFFFFFFFFFF]                             "
                                          "                              ]"),
                      QLatin1Char('E'), Completa_Zeros_Esquerda(usuario.isEmpty() ? QStringLiteral("0") : usuario, 3),
                      Alinhamento::Esquerda),
        QLatin1Char('F'), usuario.isEmpty() ? QStringLiteral("Informação não disponível") : funcionario,
        Alinhamento::Esquerda);
    QSqlQuery f = Executa_Select(
        QStringLiteral("SELECT * FROM FORNECE WHERE CODIGO = ?"), { b.texto("CODIGO_FORNECEDOR").toInt() });
    // When the supplier is not registered, campo answers an empty text without reading the query,
    // which has no current row. The supplier line then shows its code with a blank name, and the
    // optional lines below drop out.
    const bool achou = f.next();
    const Campos c(f);
    const auto campo = [&](const char* nome) { return achou ? c.texto(nome) : QString(); };
    l << preenche(
        preenche(QStringLiteral("Fornecedor..: [GGGGGG HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
                                "HHHHHHHHHHHHHHHHHHHHHHHHHHHH]"),
            QLatin1Char('G'), Completa_Zeros_Esquerda(b.texto("CODIGO_FORNECEDOR"), 6), Alinhamento::Esquerda),
        QLatin1Char('H'), campo("NOME"), Alinhamento::Esquerda);
    if (!campo("ENDERECO").isEmpty()) {
        const QString resto = QStringLiteral(", ") + campo("BAIRRO") + QStringLiteral(", ") + campo("CIDADE")
            + QLatin1Char('-') + campo("ESTADO") + QStringLiteral(", ") + campo("CEP");
        QString endereco = campo("ENDERECO") + resto;
        // Left-aligned values are not cut, so a long address would push the closing bracket to the
        // right. The street gives way first, being reduced to ten characters while district, city,
        // state and postal code stay whole: a street of 50 with a rest of 45 makes 95 and becomes
        // 55. A very long rest can still exceed the field.
        if (endereco.size() >= 92)
            endereco = campo("ENDERECO").left(10) + resto;
        l << preenche(
            QStringLiteral("Endereco....: [JJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJ"
                           "JJJJJJJJJJJJJJJJJJJJJJ]"),
            QLatin1Char('J'), endereco, Alinhamento::Esquerda);
    }
    if (!campo("CGC_CPF").isEmpty())
        l << preenche(preenche(QStringLiteral("CPF/CNPJ....: [KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK]            [Ramo de "
                                              "Atividade: LLLLLLLLLLLLLLLLLLLLLLLLLLLL]"),
                          QLatin1Char('K'), campo("CGC_CPF"), Alinhamento::Esquerda),
            QLatin1Char('L'), campo("ATIVIDADE"), Alinhamento::Esquerda);
    if (!campo("EMAIL1").isEmpty())
        l << preenche(preenche(QStringLiteral("Emails......: [MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM], "
                                              "[NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN]"),
                          QLatin1Char('M'), campo("EMAIL1"), Alinhamento::Esquerda),
            QLatin1Char('N'), campo("EMAIL2"), Alinhamento::Esquerda);
    if (!campo("TELEFONE1").isEmpty())
        l << preenche(
            preenche(QStringLiteral("Fones.......: [OOOOOOOOOOOOOO]  [PPPPPPPPPPPPPP]                          "
                                    "                                ]"),
                QLatin1Char('O'), campo("TELEFONE1"), Alinhamento::Esquerda),
            QLatin1Char('P'), campo("TELEFONE2"), Alinhamento::Esquerda);
    l << QString();
}

} // namespace

// Conditions are added in the same order as their values, because the placeholders are matched by
// position; a new condition must add its text and its values together. The outer join keeps
// purchases whose supplier is not registered, with a null name.
QString Sql_Filtra_Compras(const FiltroCompras& f, QVariantList& valores, bool& fornecedoresValidos)
{
    QString sql = QStringLiteral(
        "select COM_BASIC.*, FORNECE.NOME NomeFornecedor from COM_BASIC COM_BASIC left outer join FORNECE FORNECE "
        "on (COM_BASIC.CODIGO_FORNECEDOR = FORNECE.CODIGO) where (COM_BASIC.CHAVE_COMPRA is not null) "
        "and COM_BASIC.DATA between ? and ?");
    // The list is assigned, not extended, so whatever the caller had in it is lost. Both dates
    // belong to the period.
    valores = { f.de, f.ate };
    if (f.filial > 0) {
        sql += QStringLiteral(" and COM_BASIC.FILIAL = ?");
        valores << f.filial;
    }
    // Both codes must exist for the range to apply. Blank fields also count as not valid, so a
    // search without suppliers comes back with false and covers all of them.
    fornecedoresValidos = fornecedorExiste(f.fornecedorInicial) && fornecedorExiste(f.fornecedorFinal);
    if (fornecedoresValidos) {
        sql += QStringLiteral(" and COM_BASIC.CODIGO_FORNECEDOR between ? and ?");
        valores << f.fornecedorInicial.trimmed().toInt() << f.fornecedorFinal.trimmed().toInt();
    }
    // Todas adds no condition. A purchase stored with a null or empty TIPO counts as Compra, so
    // both cases are named, since a null would fail a plain comparison with 'NF'.
    if (f.tipo == TipoConsultaCompra::OrdemCompra)
        sql += QStringLiteral(" and TIPO = 'OC'");
    else if (f.tipo == TipoConsultaCompra::Compra)
        sql += QStringLiteral(" and ((TIPO = 'NF') or (TIPO is null) or (TIPO = ''))");
    return sql + QStringLiteral(" order by COM_BASIC.DATA, COM_BASIC.CHAVE_COMPRA");
}

// Passes the supplier answer of Sql_Filtra_Compras straight to the caller, who should read it even
// when the list is empty. No match gives an empty list.
QList<LinhaConsultaCompra> Filtra_Compras(const FiltroCompras& filtro, bool& fornecedoresValidos)
{
    QVariantList valores;
    const QString sql = Sql_Filtra_Compras(filtro, valores, fornecedoresValidos);
    QSqlQuery q = Executa_Select(sql, valores);
    QList<LinhaConsultaCompra> r;
    while (q.next()) {
        const Campos c(q);
        LinhaConsultaCompra l;
        // Keys and codes are read as text and then converted, so a null or non-numeric column
        // becomes 0.
        l.chave = c.texto("CHAVE_COMPRA").toLongLong();
        l.data = c.data("DATA");
        l.numeroDoc = c.texto("NUMERO_DOC");
        l.chaveNFe = c.texto("CHAVE_NF_E");
        l.codigoFornecedor = c.texto("CODIGO_FORNECEDOR").toInt();
        l.nomeFornecedor = c.texto("NOMEFORNECEDOR");
        l.filial = c.texto("FILIAL").toInt();
        l.tipoPgto = c.texto("TIPO_PGTO");
        // Any TIPO other than OC is shown as a purchase, whereas the Compra filter accepts just
        // NF, null and empty. A row with another type therefore appears under Todas but not under
        // Compra.
        l.tipo = c.texto("TIPO") == QLatin1String("OC") ? QStringLiteral("Ordem de Compra") : QStringLiteral("Compra");
        l.totalProdutos = c.decimal("VR_TOTAL_PRODUTOS");
        l.totalNF = c.decimal("VALOR_TOTAL_NF");
        l.frete = c.decimal("FRETE");
        l.freteCif = c.decimal("FRETE_CIF");
        l.seguro = c.decimal("SEGURO");
        l.despesas = c.decimal("DESPESAS_ACESSORIAS");
        l.desconto = c.decimal("DESCONTO");
        l.obs = c.texto("OBS");
        r << l;
    }
    return r;
}

// Goes through the whole list once, because the rows stand in date order and not in the order of
// the searched column. The result is an index into the list as given, valid only while that list
// is unchanged.
int Busca_Compra(const QList<LinhaConsultaCompra>& linhas, BuscaCompra busca, const QString& texto)
{
    const QString procurado = texto.trimmed().toUpper();
    if (procurado.isEmpty() || busca == BuscaCompra::Nenhuma)
        return -1;
    if (busca == BuscaCompra::NumeroCompra && Somente_Digitos(procurado) != procurado)
        return -1;
    int achada = -1;
    // The text a row is compared by. Document numbers are upper-cased like the search text, so
    // letter case does not matter there, while the NF-e key is compared as stored.
    const auto chaveDe = [&](const LinhaConsultaCompra& l) -> QString {
        switch (busca) {
        case BuscaCompra::NumeroDoc:
            return l.numeroDoc.toUpper();
        case BuscaCompra::ChaveNFe:
            return l.chaveNFe;
        default:
            return QString::number(l.chave);
        }
    };
    for (int i = 0; i < linhas.size(); ++i) {
        const QString valor = chaveDe(linhas[i]);
        if (!valor.startsWith(procurado))
            continue;
        // The first in the column's order: numbers by value, texts alphabetically.
        const bool antes = achada < 0
            || (busca == BuscaCompra::NumeroCompra ? linhas[i].chave < linhas[achada].chave
                                                   : valor < chaveDe(linhas[achada]));
        // With rows 102 and 15 and the text "1", a search by purchase number ends on 15, the
        // smaller value, but the same texts as document numbers end on "102", which sorts before
        // "15". On a tie the earlier row stays.
        if (antes)
            achada = i;
    }
    return achada;
}

// Works from the key alone and reads purchase, items and payments afresh. A key without a purchase
// gives an empty text, which a caller can tell apart from a purchase without items, whose frame
// and totals are still printed.
QString Monta_Resumo_Compra(qint64 chave)
{
    QSqlQuery cab = Executa_Select(QStringLiteral("SELECT * FROM COM_BASIC WHERE CHAVE_COMPRA = ?"), { chave });
    if (!cab.next())
        return {};
    const Campos b(cab);
    QStringList l;
    const int filial = sessao().iCodigoFilial;
    const QString apelido = MostraCampo_Txt(
        QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(filial), QStringLiteral("APELIDO"));
    QString cabecalho = QStringLiteral(
        "[Nr Compra:++++++++++++++]   [Nr NF:XXXXXXXXXXXX]   [Filial ************************]            [%%%%%%%%]");
    cabecalho = preenche(cabecalho, QLatin1Char('+'), QString::number(chave), Alinhamento::Esquerda);
    cabecalho = preenche(cabecalho, QLatin1Char('X'), b.texto("NUMERO_DOC"), Alinhamento::Esquerda);
    // Three digits, a dash and at most 20 characters of the short name make 24. The cut matters
    // because left-aligned values are not shortened by the field.
    cabecalho = preenche(cabecalho, QLatin1Char('*'),
        Completa_Zeros_Esquerda(QString::number(filial), 3) + QLatin1Char('-') + apelido.left(20),
        Alinhamento::Esquerda);
    l << preenche(cabecalho, QLatin1Char('%'), dataCurta(b.data("DATA")), Alinhamento::Esquerda);
    // The ruler gives the item columns: 2 + 12 + 6 + 64 + 9 + 9 characters and five blanks make
    // 107. The item template further down has to keep the same widths.
    const QString traco = QStringLiteral(
        "== ============ ====== ================================================================ ========= =========");
    l << traco
      << QStringLiteral("IT |  Codigo  | |Qtde| |                                   Descricao                  | "
                        "|Vr.Unit| |Vr.Tot.|")
      << traco;
    QSqlQuery itens = Executa_Select(QStringLiteral("SELECT CI.ORDEM, CI.CODIGO_PRODUTO, CI.QTDE, CI.VR_UNITARIO_NF, "
                                                    "(CI.QTDE * CI.VR_UNITARIO_NF) AS VALOR_TOTAL FROM COM_ITENS CI "
                                                    "WHERE CI.CHAVE_COMPRA = ? ORDER BY CI.ORDEM"),
        { chave });
    // Counts item lines, not units: two lines with quantities 5 and 10 print a total of 2.
    int quantidadeItens = 0;
    while (itens.next()) {
        ++quantidadeItens;
        const QString codigo = itens.value(1).toString().trimmed();
        QString linha = QStringLiteral("AA BBBBBBBBBBBB CCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD"
                                       "DDDDDDDD EEEEEEEEE FFFFFFFFF");
        linha = preenche(
            linha, QLatin1Char('A'), Completa_Zeros_Esquerda(itens.value(0).toString(), 2), Alinhamento::Esquerda);
        linha = preenche(linha, QLatin1Char('B'), codigo, Alinhamento::Centro);
        linha = preenche(linha, QLatin1Char('C'), quantidadeTexto(decimalDoCampo(itens, 2)), Alinhamento::Centro);
        // The name is fetched with one look-up per item line. It is left-aligned and so not cut: a
        // name longer than the column shifts the amounts after it.
        linha = preenche(linha, QLatin1Char('D'),
            MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME")),
            Alinhamento::Esquerda);
        linha = preenche(linha, QLatin1Char('E'), valorTexto(decimalDoCampo(itens, 3)), Alinhamento::Direita);
        l << preenche(linha, QLatin1Char('F'), valorTexto(decimalDoCampo(itens, 4)), Alinhamento::Direita);
    }
    l << QString(kLargura, QLatin1Char('='));
    const QString tipoPgto = b.texto("TIPO_PGTO");
    QStringList entradas;
    if (tipoPgto == QLatin1String("P")) {
        QSqlQuery d = Executa_Select(
            QStringLiteral("SELECT VALOR, DATA_VENCIMENTO FROM DUP_PAG WHERE NUMERO_COMPRA = ? ORDER BY CHAVE_DUP_PAG"),
            { chave });
        while (d.next())
            entradas << entradaPagamento(QStringLiteral("DUPLICATA"), decimalDoCampo(d, 0), d.value(1).toDate());
        // Takes full groups of three and leaves the remainder to the line after the loop. With
        // seven entries it writes 0 to 2 and 3 to 5, and the last line gets entry 6.
        for (int i = 0; i + 3 <= entradas.size(); i += 3)
            l << entradas.mid(i, 3).join(QString(7, QLatin1Char(' ')));
        // When the count is a multiple of three, zero included, nothing remains and this adds an
        // empty line.
        l << entradas.mid(entradas.size() - entradas.size() % 3).join(QString(7, QLatin1Char(' ')));
    } else {
        // Other payment types have no instalments to list, so a single entry carries the invoice
        // total and the purchase date.
        l << entradaPagamento(
            tipoPgto == QLatin1String("F") ? QStringLiteral("FAT.POSTER.") : QStringLiteral("DINHEIRO"),
            b.decimal("VALOR_TOTAL_NF"), b.data("DATA"));
    }
    l << QString(kLargura, QLatin1Char('-'));
    // Fills one amount field from a column of the purchase row. The left half of a line must
    // already be filled in the text handed over.
    const auto total = [&](QString linha, QChar letra, const char* coluna) {
        return preenche(linha, letra, valorTexto(b.decimal(coluna)), Alinhamento::Direita);
    };
    // The totals column starts after 75 characters. Lines with text on the left reach the same
    // place by their own padding, such as 34 + 41 or 22 + 53, so a change to a label's length
    // needs a change to its padding.
    const QString margem(75, QLatin1Char(' '));
    l << total(preenche(QStringLiteral("Tot. qtd itens: AAAAAA") + QString(53, QLatin1Char(' '))
                       + QStringLiteral("| [Sub-Total....(=): BBBBBBBBBB]"),
                   QLatin1Char('A'), QString::number(quantidadeItens), Alinhamento::Esquerda),
        QLatin1Char('B'), "VR_TOTAL_PRODUTOS");
    l << total(margem + QStringLiteral("| [Descontos....(-): DDDDDDDDDD]"), QLatin1Char('D'), "DESCONTO");
    const QDate data = b.data("DATA");
    l << total(preenche(QStringLiteral("[Data Entrada........: CCCCCCCCCC]") + QString(41, QLatin1Char(' '))
                       + QStringLiteral("| [Vl. ICMS ST..(+): HHHHHHHHHH]"),
                   QLatin1Char('C'), data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                   Alinhamento::Direita),
        QLatin1Char('H'), "ICMS_SUBSTITUICAO");
    l << total(preenche(QStringLiteral("[Tipo Pagto..........: JJJJJJJJJJ]") + QString(41, QLatin1Char(' '))
                       + QStringLiteral("| [Vl. IPI......(+): IIIIIIIIII]"),
                   QLatin1Char('J'), nomeTipoPgto(tipoPgto), Alinhamento::Direita),
        QLatin1Char('I'), "VALOR_IPI");
    l << total(preenche(QStringLiteral("[Tipo Doc............: LLLLLLLLLL]") + QString(41, QLatin1Char(' '))
                       + QStringLiteral("| [Vl. Frete....(+): FFFFFFFFFF]"),
                   QLatin1Char('L'), b.texto("TIPO_DOC"), Alinhamento::Direita),
        QLatin1Char('F'), "FRETE");
    QString linhaChave
        = QStringLiteral("[Chave NF............: MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM]       | [Vl. "
                         "Seguro...(+): NNNNNNNNNN]");
    const QString chaveNFe = b.texto("CHAVE_NF_E");
    // Without a key the field shrinks to ten blanks, and its bracket closes under those of the
    // lines above. The 34 blanks after it replace the rest of the 44 letters, so the totals column
    // does not move.
    if (chaveNFe.isEmpty())
        linhaChave.replace(QString(44, QLatin1Char('M')) + QLatin1Char(']'),
            QString(10, QLatin1Char(' ')) + QLatin1Char(']') + QString(34, QLatin1Char(' ')));
    else
        linhaChave = preenche(linhaChave, QLatin1Char('M'), chaveNFe, Alinhamento::Direita);
    l << total(linhaChave, QLatin1Char('N'), "SEGURO");
    l << total(preenche(QStringLiteral("[Nr Pedido...........: KKKKKKKKKK]") + QString(41, QLatin1Char(' '))
                       + QStringLiteral("| [Vl. Desp. Ac.(+): EEEEEEEEEE]"),
                   QLatin1Char('K'), b.texto("NUMERO_PEDIDO"), Alinhamento::Direita),
        QLatin1Char('E'), "DESPESAS_ACESSORIAS");
    l << total(margem + QStringLiteral("| [Total Compra.(=): GGGGGGGGGG]"), QLatin1Char('G'), "VALOR_TOTAL_NF");
    l << QString();
    l << QString(kLargura, QLatin1Char('-'));
    blocoFornecedor(l, b);
    return l.join(QLatin1Char('\n'));
}

} // namespace pellurix::compras
