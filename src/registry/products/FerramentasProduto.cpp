/*
 * Maintenance tools over the product and NCM tables: they clear bad barcodes, list duplicates,
 * build barcode, name and price lines, repair NCM codes and descriptions, and decide whether the
 * stock field may be edited. The tools that write open a UnidadeDeTrabalho, pass it to every write
 * and commit once at the end. They differ on errors: Limpa_Codigos_Barras_Invalidos and
 * Substitui_NCM_Invalidos leave without the commit, while Limpa_Descricoes_NCM and
 * Zera_NCM_Invalidos stop at the error and commit what was done.
 */
#include "registry/products/FerramentasProduto.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/Gtin.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Senhas.h"
#include "shared/texto/Texto.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

namespace pellurix {

namespace {
// The log is optional: an empty callback is skipped, so the tools call this without testing it.
void registrar(const LogFerramenta& log, const QString& linha)
{
    if (log)
        log(linha);
}

// %1 is the alias of the outer query's product. The count takes in that product itself when it is
// active, so 1 means that no other active product has the barcode.
const QString kDuplicados = QStringLiteral(
    "SELECT COUNT(P2.CODIGO) FROM PRODUTOS P2 WHERE COALESCE(P2.CODIGO_BARRA,'') <> '' AND P2.CODIGO_BARRA = "
    "%1.CODIGO_BARRA AND COALESCE(P2.DESATIVADO, '') <> 'S'");
} // namespace

std::optional<int> Limpa_Codigos_Barras_Invalidos(const LogFerramenta& log)
{
    // Read outside the try, so an error here reaches the caller instead of becoming nullopt. The
    // total only feeds the countdown in the log: with 500 products the third line says 497.
    const int total = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(CODIGO) FROM PRODUTOS")).toInt();
    int limpos = 0;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Limpar Codigos de Barras"));
        const TransacaoEmUso emUso(unidade);
        QSqlQuery q = Executa_Select(QStringLiteral("Select p.CODIGO, p.CODIGO_BARRA From PRODUTOS p"));
        int k = 0;
        while (q.next()) {
            ++k;
            const QString codigo = q.value(0).toString();
            registrar(log,
                QStringLiteral("PRODUTO processado : ") + codigo + QStringLiteral(" - Qtde produtos à processar:")
                    + QString::number(total - k));
            QString mensagem, digito;
            if (Valida_GTIN(q.value(1).toString(), mensagem, digito))
                continue;
            registrar(log, QStringLiteral("Limpando Código de barras do produto") + codigo);
            AlteraRegistro(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO_BARRA"), QStringLiteral(""),
                Condicao(QStringLiteral("Where CODIGO = ?"), { codigo }), unidade);
            ++limpos;
        }
        // The commit is reached only after every product was handled; an exception on the way
        // skips it and answers nullopt, which is not the same as 0, nothing to clean.
        unidade.commit();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return limpos;
}

QList<CodigoBarrasDuplicado> Verifica_Codigo_Barras_Duplicados()
{
    // "SEM GTIN" is a text that many products may share, so it is no duplicate. The inner count
    // includes the product itself, hence "> 1"; three active products with one barcode give three
    // rows, kept together by the order.
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT P1.CODIGO_BARRA, P1.CODIGO, P1.NOME FROM PRODUTOS P1 WHERE COALESCE(P1.CODIGO_BARRA,'') <> '' AND "
        "COALESCE(P1.DESATIVADO, '') <> 'S' AND COALESCE(P1.CODIGO_BARRA,'') <> 'SEM GTIN' AND (SELECT "
        "COUNT(P2.CODIGO) FROM PRODUTOS P2 WHERE COALESCE(P2.CODIGO_BARRA,'') <> '' AND "
        "COALESCE(P2.CODIGO_BARRA,'') <> 'SEM GTIN' AND P2.CODIGO_BARRA = P1.CODIGO_BARRA AND "
        "COALESCE(P2.DESATIVADO, '') <> 'S') > 1 ORDER BY 1, 2"));
    QList<CodigoBarrasDuplicado> duplicados;
    while (q.next())
        duplicados << CodigoBarrasDuplicado { q.value(0).toString(), q.value(1).toString(), q.value(2).toString() };
    return duplicados;
}

QStringList Relatorio_Codigos_Barras_Duplicados(const QList<CodigoBarrasDuplicado>& duplicados)
{
    QStringList linhas { QStringLiteral("Relação de Produtos com CÓDIGO DE BARRAS duplicado"), QString(50, u'-'),
        QStringLiteral("CÓDIGO BARRAS | CÓDIGO     | PRODUTO") };
    // The first two columns are padded and also cut to 14 and 12 characters, so the bars line up;
    // the name comes last and is left whole.
    for (const CodigoBarrasDuplicado& d : duplicados)
        linhas << d.codigoBarra.leftJustified(14, u' ', true) + QLatin1Char('|')
                + d.codigo.leftJustified(12, u' ', true) + QLatin1Char('|') + d.nome;
    return linhas;
}

QStringList Linhas_Terminal_GERTEC()
{
    // A barcode shared by two or more active products leaves all of them out, since the reader
    // could not tell which price to show. Unlike the duplicates list, this one makes no exception
    // for "SEM GTIN".
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT P.CODIGO_BARRA, P.NOME, (SELECT FIRST 1 COALESCE(PR.PRECO_VENDA,0) FROM PCO_PROD PR "
                       "WHERE PR.CODIGO_PRODUTO = P.CODIGO_PRODUTO AND COALESCE(PR.PRECO_VENDA, 0) <> 0 ORDER BY "
                       "PR.CHAVE) AS PCO_VENDA FROM PRODUTOS P WHERE COALESCE(CODIGO_BARRA, '') <> '' AND "
                       "COALESCE(P.DESATIVADO, '') <> 'S' AND (")
        + kDuplicados.arg(QStringLiteral("P")) + QStringLiteral(") <= 1 ORDER BY 2"));
    QStringList linhas;
    while (q.next()) {
        const Decimal preco = decimalDoCampo(q, 2);
        // A product whose price is zero or less gets no line.
        if (preco <= Decimal())
            continue;
        linhas << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                + formatarComMascara(preco.arredondado(4, Arredondamento::MeioParaCima), QStringLiteral(",0.00"))
                + QLatin1Char('|');
    }
    return linhas;
}

int Conta_NCM_Invalidos()
{
    // While NCM has rows, a product with a null code is not counted, because NOT IN gives unknown
    // for null; an empty text is counted. The two tools that replace invalid codes use this same
    // condition.
    return Consulta_Valor_SQL(QStringLiteral("SELECT count(P.CODIGO) as qtd FROM PRODUTOS P WHERE P.CODIGO_MERCOSUL "
                                             "NOT IN (SELECT N.COD_NCM FROM NCM N)"))
        .toInt();
}

bool NCM_Generico_Valido(const QString& digitado)
{
    // Only a whole registered NCM: a pattern ("8471%") would be written as it stands into every product.
    static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
    // Blanks around the code are accepted, so Substitui_NCM_Invalidos must trim in the same way
    // before writing. The table is read only when the text is eight digits.
    const QString ncm = digitado.trimmed();
    return oitoDigitos.match(ncm).hasMatch()
        && Executa_Select(QStringLiteral("SELECT FIRST 1 N.COD_NCM FROM NCM N WHERE N.COD_NCM = ?"), { ncm }).next();
}

// The result is the error text, so nullopt means success. The check is repeated here, and because
// the new code is a registered one, the products changed no longer count as invalid.
std::optional<QString> Substitui_NCM_Invalidos(const QString& digitado)
{
    if (!NCM_Generico_Valido(digitado))
        return QStringLiteral("O NCM informado é inválido.");
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Substituir NCMs Invalidos"));
        Executa_SQL_Comando(QStringLiteral("UPDATE PRODUTOS P SET P.CODIGO_MERCOSUL = ? WHERE P.CODIGO_MERCOSUL NOT "
                                           "IN (SELECT N.COD_NCM FROM NCM N)"),
            unidade, { digitado.trimmed() });
        unidade.commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        return textoDoErro(e);
    }
}

bool Confere_Senha_Manutencao(const QString& digitada)
{
    const QString hash = Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QString::fromLatin1(kChaveSenhaManutencao), QStringLiteral("1"), false)
                             .trimmed();
    // Refuses when nothing was typed or when the setting does not pass E_Hash_Senha. The typed
    // text is put in capitals first, so the stored hash has to be made from the password in
    // capitals.
    return !digitada.isEmpty() && E_Hash_Senha(hash) && Confere_Hash_Senha(digitada.toUpper(), hash);
}

QString Troca_Acentos(const QString& texto)
{
    // The two strings are read by the same index and must keep the same length: a character added
    // to one needs its partner in the other. Double quotes become asterisks, the grave accent and
    // the apostrophe become blanks: AÇÃO "X" gives ACAO *X*.
    static const QString de = QStringLiteral("áàâäãÁÀÂÄÃéèêëÉÈÊËíìîïÍÌÎÏóòôöõÓÒÔÖÕúùûüÚÙÛÜçÇ\"“”`'");
    static const QString para = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcC***  ");
    QString resultado = texto;
    for (QChar& c : resultado)
        if (const qsizetype i = de.indexOf(c); i >= 0)
            c = para.at(i);
    return resultado;
}

int Limpa_Descricoes_NCM(const LogFerramenta& log)
{
    int alterados = 0;
    // The unit and the select stand outside the try, so a failure there reaches the caller; only
    // errors from the loop are swallowed.
    UnidadeDeTrabalho unidade(QStringLiteral("Limpar Descricoes NCM"));
    const TransacaoEmUso emUso(unidade);
    QSqlQuery q = Executa_Select(QStringLiteral("Select n.COD_NCM, n.DESCRICAO From NCM n"));
    // Whatever was done before an error is kept, as the tool always did.
    try {
        while (q.next()) {
            const QString antiga = q.value(1).toString();
            registrar(log, antiga);
            QString nova = Troca_Aspas_Por_Espaco(Troca_Acentos(antiga));
            // Removes only the unbroken run of hyphens at the start: "--Outros" becomes "Outros",
            // while a blank ends the run.
            while (nova.startsWith(QLatin1Char('-')))
                nova.remove(0, 1);
            // Unchanged descriptions are neither written nor counted, so the answer is the number
            // of rows altered.
            if (nova == antiga)
                continue;
            AlteraRegistro(QStringLiteral("NCM"), QStringLiteral("DESCRICAO"), nova,
                Condicao(QStringLiteral(" Where COD_NCM = ?"), { q.value(0) }), unidade);
            ++alterados;
        }
    } catch (const std::exception&) {
    }
    unidade.commit();
    return alterados;
}

int Zera_NCM_Invalidos(const LogFerramenta& log)
{
    int processados = 0;
    UnidadeDeTrabalho unidade(QStringLiteral("Zerar NCMs Invalidos"));
    const TransacaoEmUso emUso(unidade);
    try {
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT pr.codigo_mercosul FROM PRODUTOS pr WHERE "
                                                    "pr.codigo_mercosul NOT IN (SELECT N.COD_NCM FROM NCM N)"));
        while (q.next()) {
            const QString ncm = q.value(0).toString();
            registrar(log, QStringLiteral("Processando NCM : ") + ncm);
            // The update goes by the code, not by the product, so one pass changes every product
            // that has it. The select has one row per product, so the count is of rows read, not
            // of distinct codes.
            AlteraRegistro(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO_MERCOSUL"), QStringLiteral("00000000"),
                Condicao(QStringLiteral(" Where CODIGO_MERCOSUL = ?"), { ncm }), unidade);
            ++processados;
        }
    } catch (const std::exception&) {
    }
    registrar(log, QStringLiteral("Total de NCMs processados :") + QString::number(processados));
    unidade.commit();
    return processados;
}

QString Descricao_NCM_Nao_Usar()
{
    // The escaped underscores match only themselves; unescaped, each would match any character.
    return Consulta_Valor_SQL(QStringLiteral("SELECT DESCRICAO FROM NCM WHERE COD_NCM = '-0000000' AND DESCRICAO "
                                             "LIKE '%0\\_NAO\\_USAR%' ESCAPE '\\'"))
        .toString();
}

EdicaoEstoque Libera_Edicao_Estoque()
{
    const EdicaoEstoque fechada { false, QStringLiteral("Campo editável somente ao incluir novo produto ou clonar") };
    const QString cnpj
        = Somente_Digitos(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-Cgc"), false));
    // Without this test an entry of the list that has no digits would equal the empty CNPJ and
    // open the field.
    if (cnpj.isEmpty())
        return fechada;
    const QStringList firmas
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PRODUTOS-CNPJ_EDITAR_ESTOQUE"), false)
              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Entries are parted by ";", each one a CNPJ alone or CNPJ=yyyy-MM-dd. Only digits are
    // compared, so punctuation does not matter, and the first entry that matches decides.
    for (const QString& firma : firmas) {
        const QStringList partes = firma.trimmed().split(QLatin1Char('='));
        if (Somente_Digitos(partes.value(0)) != cnpj)
            continue;
        // No "=" means no time limit, and the text stays empty.
        if (partes.size() < 2)
            return { true, {} };
        const QDate limite = QDate::fromString(partes.value(1).trimmed(), Qt::ISODate);
        // The limit day itself is still open. A date that cannot be read, or nothing after the
        // "=", keeps the field closed.
        if (!limite.isValid() || plataforma::hoje() > limite)
            return fechada;
        return { true,
            QStringLiteral("Edição do estoque permitida até ") + limite.toString(QStringLiteral("dd/MM/yyyy"))
                + QLatin1Char('.') };
    }
    return fechada;
}

} // namespace pellurix
