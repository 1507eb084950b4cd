/*
 * Reads sale and register tables into rows of text keyed by column name, then derives from them
 * what a taken-over document needs: item names, payment plans, the CFOP text and the PIS/COFINS
 * default. The queries here all run through Linhas_Documento, so converting values to text happens
 * in one place and numbers and dates are parsed back only on request. No state is kept between
 * calls. The PIS/COFINS pair splits the work: one function fills a single item, the other shows
 * the notice about the whole document.
 */
#include "nfe/entry/DocumentoOrigemNF.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::nfe {

Decimal LinhaDocumento::decimal(const QString& coluna) const
{
    QString texto = this->texto(coluna).trimmed();
    // A stored "12,50" becomes "12.50" before parsing. A column the row does not have yields empty
    // text and therefore also 0, so a misspelt name goes unnoticed.
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(texto).value_or(Decimal());
}

QDate LinhaDocumento::data(const QString& coluna) const
{
    // Only the first 10 characters count, so "05/03/2024 10:15:00" gives 5 March 2024. Text in
    // another layout gives an invalid QDate.
    return QDate::fromString(texto(coluna).left(10), QStringLiteral("dd/MM/yyyy"));
}

QList<LinhaDocumento> Linhas_Documento(const QString& sql, const QVariantList& valores)
{
    QList<LinhaDocumento> linhas;
    QSqlQuery q = Executa_Select(sql, valores);
    const QSqlRecord registro = q.record();
    while (q.next()) {
        LinhaDocumento linha;
        // Names are stored in upper case because texto() upper-cases the name it looks up. If a
        // join returns two columns of the same name, the later one replaces the earlier, so such
        // columns need aliases.
        for (int i = 0; i < registro.count(); ++i)
            linha.m_valores.insert(registro.fieldName(i).toUpper(), textoDoCampo(q, i));
        linhas.append(linha);
    }
    return linhas;
}

LinhaDocumento Linha_Documento(const QString& sql, const QVariantList& valores)
{
    const QList<LinhaDocumento> linhas = Linhas_Documento(sql, valores);
    // The whole result has been read by now, which is why callers wanting one row put FIRST 1 in
    // the SQL.
    return linhas.isEmpty() ? LinhaDocumento() : linhas.first();
}

QString Texto_CFOP(const QString& armazenado)
{
    QString texto = armazenado.trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    // Going through a number restores the trailing zeros: "5,1" is parsed as 5.1 and comes out as
    // "5,100". Unreadable text counts as zero and gives an empty result.
    const Decimal valor = Decimal::parse(texto).value_or(Decimal());
    if (valor.isZero())
        return QString();
    return valor.toString(3).replace(QLatin1Char('.'), QLatin1Char(','));
}

ProdutoDocumentoNF Produto_Documento_NF(const QString& codigo, int filial)
{
    // Either row may come back empty, for an unknown product or one without taxes for this branch;
    // its getters then give empty text or 0.
    return { Linha_Documento(QStringLiteral("SELECT * FROM PRODUTOS WHERE CODIGO = ?"), { codigo }),
        Linha_Documento(QStringLiteral("SELECT * FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?"),
            { codigo, filial }) };
}

QString Grade_Documento(qint64 chave, const QString& produto, int ordem)
{
    const QString sql = ordem > 0
        ? QStringLiteral("SELECT FIRST 1 DESCRICAO FROM VEN_GRADE WHERE CHAVE_TABELA = ? AND COD_PRODUTO = ? AND "
                         "ORDEM_PRODUTO = ?")
        : QStringLiteral("SELECT FIRST 1 DESCRICAO FROM VEN_GRADE WHERE CHAVE_TABELA = ? AND COD_PRODUTO = ? "
                         "ORDER BY ORDEM_PRODUTO");
    QVariantList valores { chave, produto };
    // The third value is bound only when the SQL chosen above has a third placeholder; the two
    // conditions must stay the same.
    if (ordem > 0)
        valores << ordem;
    return Linha_Documento(sql, valores).texto(QStringLiteral("DESCRICAO")).trimmed();
}

QString Nome_Item_Documento(const ProdutoDocumentoNF& produto, const QString& grade)
{
    const QString nome = produto.produto.texto(QStringLiteral("NOME")).trimmed();
    return grade.isEmpty() ? nome : nome + QLatin1Char(' ') + grade;
}

QList<PlanoNF> Planos_Documento(qint64 chave)
{
    QList<PlanoNF> planos;
    // The LEFT JOIN keeps a plan whose code is absent from PLANOS_PG; it then has an empty name
    // but still its due date and value.
    for (const LinhaDocumento& linha : Linhas_Documento(
             QStringLiteral("SELECT P.CODIGO_PLANO, P.VENCIMENTO, P.VALOR, G.NOME FROM VEN_PLANO P LEFT JOIN "
                            "PLANOS_PG G ON G.CODIGO_PLANO = P.CODIGO_PLANO WHERE P.CHAVE_TABELA = ? ORDER BY P.ORDEM"),
             { chave }))
        planos.append({ linha.inteiro(QStringLiteral("CODIGO_PLANO")), linha.texto(QStringLiteral("NOME")).trimmed(),
            linha.data(QStringLiteral("VENCIMENTO")), Arredonda_Casas(2, linha.decimal(QStringLiteral("VALOR"))) });
    return planos;
}

void PisCofins_Documento_Recuperado(ItemNF& item)
{
    // Without control by CFOP only the CST is set; the item's rates stay as they were.
    if (Config_NF(QStringLiteral("NOTA_FISCAL_ELETRONICA_CONTROLAR_CST_PIS_COFINS_POR_CFOP")).trimmed()
        != QLatin1String("S")) {
        item.CST_PIS_COFINS = QStringLiteral("07");
        return;
    }
    // The nature is fixed at 5.102 because the right CFOP of each item is not yet known when a
    // document is taken over.
    const LinhaDocumento natureza = Linha_Documento(
        QStringLiteral("SELECT FIRST 1 CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
        { QStringLiteral("5.102") });
    item.CST_PIS_COFINS = natureza.texto(QStringLiteral("CST_PIS_COFINS")).trimmed();
    item.ALIQ_PIS = natureza.decimal(QStringLiteral("ALIQ_PIS"));
    item.ALIQ_COFINS = natureza.decimal(QStringLiteral("ALIQ_COFINS"));
    if (!item.CST_PIS_COFINS.isEmpty())
        return;
    ExibeMsg(t("Sua filial está configurada para |[Controlar CST do PIS/COFINS por CFOP], |no entanto não foi "
               "encontrado o CST do Pis/Cofins no |cadastro do CFOP informado(")
            + item.CFOP_ITENS + t("). |Será assumido então o CST 07. |Não esqueça de ver isto com seu contador. "),
        t("ERRO CST do Pis/Cofins"), MsgErro);
    item.CST_PIS_COFINS = QStringLiteral("07");
}

void Aviso_PisCofins_Recuperado(const QString& documento, const QString& dentroDa)
{
    // Same setting and same test as in PisCofins_Documento_Recuperado, so the notice appears only
    // when the items took their values from nature 5.102.
    if (Config_NF(QStringLiteral("NOTA_FISCAL_ELETRONICA_CONTROLAR_CST_PIS_COFINS_POR_CFOP")).trimmed()
        != QLatin1String("S"))
        return;
    ExibeMsg(t("Você acaba de recuperar ") + documento
            + t(", e assim como o CFOP, |você deve conferir tambêm o CST/Alíquotas do PIS/COFINS, |pois sua filial "
                "está configurada para |[Controlar CST do PIS/COFINS por CFOP]. |Foi assumido neste caso o "
                "[CST/Alíquotas do PIS/COFINS] |que está configurado no CFOP 5.102 . |OBS: Quando se recupera ")
            + dentroDa
            + t(" NF, |o sistema não sabe com exatidão qual |CST/Alíquotas do PIS/COFINS deve ser utilizado "
                "|automaticamente, pois não se sabe ainda neste momento |qual o CFOP correto de cada ítem. |Consulte "
                "sempre seu contador. "),
        t("AVISO CST do Pis/Cofins"), MsgInformacao);
}

} // namespace pellurix::nfe
